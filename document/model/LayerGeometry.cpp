// Moves, transforms and normalisation of the rasters of a document: raster
// layer planes, the masks of all layer kinds and selection rasters. All three
// follow one placement rule, so that after anything but the offset-only fast
// move a raster sits on the tile grid and covers at least the document.
#include "document/model/LayerGeometry.h"

#include "color/bridge/ColorManagedCopy.h"
#include "color/planes/ContainerCopy.h"
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/sDocXForm.h"
#include "pixels/base/Region.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/AffineResampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Matrix = tAffineTransform<double>;

namespace {

// Must stay a power of two, because alignDown and the placement functions turn it into a bit mask.
constexpr int TileSide = 64;
constexpr int AllChannels =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;
// Coordinates beyond this cannot be placed: the union with the document and
// the alignment must still fit in int.
constexpr double CoordinateLimit = 1 << 29;

// Rounds towards negative infinity for negative values too, which a division would not do: 70
// gives 64, and -10 gives -64. Offsets left of or above the document depend on this.
int alignDown(int c)
{
    return c & ~(TileSide - 1);
}

// An empty data rectangle stands for the whole raster, whose own corner is (0, 0), so its
// coordinates must not be used as a position.
PointT<int> leftTopOrOrigin(const RectT<int>& r)
{
    return r.isEmpty() ? PointT<int>(0, 0) : r.topLeft();
}

// Copies rect of source to point in target, as much of it as lands inside target.
template <class CopyFn>
void copyClipped(const SizeT<int>& targetSize, const RectT<int>& rect, const PointT<int>& point, CopyFn copy)
{
    const RectT<int> placed(point.x, point.y, point.x + rect.width(), point.y + rect.height());
    // The point may be negative or beyond the target, as happens when cropping. With rect (10, 0,
    // 110, 50), point (-20, 0) and a target 200 wide and 100 high, kept is (0, 0, 80, 50).
    const RectT<int> kept = placed & RectT<int>(0, 0, targetSize.width, targetSize.height);
    if (kept.isEmpty()) return;
    // Shifts the kept part back into source coordinates. In the example above the shift is 10 -
    // (-20) = 30, so the source columns 30 to 110 are copied to column 0.
    const RectT<int> from = kept.translated(rect.left - point.x, rect.top - point.y);
    copy(from, kept.topLeft());
}

// The bounds stored after a move: the data's new place, clipped to the
// document when the raster was cropped to it.
RectT<int> movedBounds(const RectT<int>& data, const sRasterPlacement& p, bool crop,
                       const SizeT<int>& documentSize)
{
    RectT<int> b(p.at.x, p.at.y, p.at.x + data.width(), p.at.y + data.height());
    if (crop) b = b & RectT<int>(0, 0, documentSize.width, documentSize.height);
    return b;
}

// Tells whether a planned placement would leave the raster as it is. All three values must agree:
// size and offset may match while the data still has to shift inside the raster. For empty data
// the expected position is the origin, as PlaceMovedRaster then places the whole raster.
bool samePlacement(const sRasterPlacement& p, const SizeT<int>& size, const PointT<int>& offset,
                   const RectT<int>& data)
{
    return p.size == size && p.offset == offset && p.at == leftTopOrOrigin(data);
}

// A new 8-bit raster of the placement's size holding data of the old one.
SharedPtr<DataChannel> movedChannel(const DataChannel& old, const RectT<int>& data, const sRasterPlacement& p)
{
    // Allocates a separate raster, so the old one stays readable during the copy and its other
    // holders see no change.
    SharedPtr<DataChannel> moved(
        SmartPtr<DataChannel>(new DataChannel(p.size, DataStorage::ChannelTypeUInt8)));
    if (!data.isEmpty())
        copyClipped(p.size, data, p.at,
                    [&](const RectT<int>& r, const PointT<int>& at) { moved.data()->copy(old, r, at); });
    return moved;
}

// The move procedure of an 8-bit raster (mask or selection): false when
// nothing changes; otherwise the new raster, offset and bounds to install.
struct ChannelMove
{
    SharedPtr<DataChannel> raster;
    PointT<int> offset;
    RectT<int> bounds;
};

// Plans and copies but installs nothing; the caller sets raster, offset and bounds together, since
// the new offset and bounds describe the new raster alone. Passing the same point as current and
// moved turns the move into a normalisation. On false, out is left untouched.
bool moveChannel(const DataChannel& old, const RectT<int>& data, const PointT<int>& current,
                 const PointT<int>& moved, bool crop, const SizeT<int>& documentSize, ChannelMove& out)
{
    const sRasterPlacement p = PlaceMovedRaster(data, old.size(), moved, crop, documentSize);
    if (samePlacement(p, old.size(), current, data)) return false;
    out.raster = movedChannel(old, data, p);
    out.offset = p.offset;
    out.bounds = movedBounds(data, p, crop, documentSize);
    return true;
}

// CropToDocument wins over Fast: shifting the offset cannot cut pixels off, so a cropped move has
// to build a new raster even when Fast is set.
bool isFastOnly(eXFormStrategy strategy)
{
    return (int(strategy) & (CropToDocument | Fast)) == Fast;
}

// M of the transform: source raster coordinates to document coordinates of
// the result, through the source's placement and the form.
Matrix sourceToDocument(const PointT<int>& sourceOffset, bool placed, const sDocXForm& form)
{
    // In these products the leftmost factor is applied first: raster coordinates are shifted by
    // the offset, made relative to the corner of contentsRect, then mapped by the form. Without
    // data the source's offset is left out.
    const Matrix g = placed ? Matrix::translation(sourceOffset.x, sourceOffset.y) : Matrix();
    const Matrix t = Matrix::translation(-form.contentsRect.left, -form.contentsRect.top);
    return g * t * form.matrix;
}

// Zeroes everything of channel outside keep, in whole tiles where possible
// (the resampling writes keep afterwards).
void clearOutside(DataChannel& channel, const RectT<int>& keep)
{
    // Call this before resampling, not after it: the widening below can reach into keep and zero
    // pixels there, which the resampling then has to write again.
    tRegion<int> outside(channel.bounds());
    outside.Exclude(keep);
    const double zero = 0; // zero bytes are zero in every sample type
    for (const RectT<int>& r : outside.rects) {
        // Left and top round down, right and bottom round up. A span from 70 to 130 becomes 64 to
        // 192, while an edge already on the grid stays put. The intersection that follows trims
        // tiles overhanging the channel.
        RectT<int> wide(alignDown(r.left), alignDown(r.top), alignDown(r.right + TileSide - 1),
                        alignDown(r.bottom + TileSide - 1));
        wide = wide & channel.bounds();
        if (!wide.isEmpty()) channel.fillRect(wide, &zero);
    }
}

// The common plan of the three transforms; false when nothing is to be done
// at all (not even the offset changes).
struct TransformPlan
{
    // The mapped data in document coordinates; destination is the same rectangle in the
    // coordinates of the target raster.
    RectT<int> box;
    sRasterPlacement place;
    Matrix toSource; // target raster coordinates to source raster coordinates
    RectT<int> destination;
};

// On false the callers return without touching raster or offset. The plan may be partly filled by
// then, because the placement is worked out before the matrix is inverted, so it must not be used.
bool planTransform(const RectT<int>& data, const PointT<int>& sourceOffset, const sDocXForm& form,
                   const SizeT<int>& documentSize, eXFormStrategy strategy, TransformPlan& plan)
{
    if (form.IsEmpty()) return false;
    const Matrix m = sourceToDocument(sourceOffset, !data.isEmpty(), form);
    if (!PlaceTransformedRaster(data, m, strategy.testFlag(CropToDocument), documentSize, plan.box,
                                plan.place))
        return false;
    Matrix inverse;
    // Resampling walks the target and looks up the source, so a matrix that flattens the image,
    // such as a scale of 0 in one direction, cannot be carried out.
    if (!InvertMatrix(m, inverse)) return false;
    // Adding the target's offset takes a target pixel to the document, and the inverse takes it on
    // to the source raster. With an offset of (-64, 0), target pixel (64, 0) is document point (0,
    // 0).
    plan.toSource = Matrix::translation(plan.place.offset.x, plan.place.offset.y) * inverse;
    // With CropToDocument this rectangle can begin at negative coordinates or run past the raster,
    // because at is not clipped.
    plan.destination = RectT<int>(plan.place.at.x, plan.place.at.y, plan.place.at.x + plan.box.width(),
                                  plan.place.at.y + plan.box.height());
    return true;
}

void resampleChannel(const DataChannel& source, DataChannel& target, const TransformPlan& plan,
                     eXFormStrategy strategy)
{
    const std::uint8_t fill = 0;
    // For transforms Fast chooses bilinear over bicubic sampling, with or without CropToDocument.
    // This differs from moves, where Fast alone means changing just the offset.
    if (strategy.testFlag(Fast))
        DataStorage::bilinearTransform<std::uint8_t>(source, target, plan.destination, plan.toSource, nullptr,
                                                     fill);
    else
        DataStorage::bicubicTransform<std::uint8_t>(source, target, plan.destination, plan.toSource, nullptr,
                                                    fill);
}

template <class T>
void resamplePlaneAs(const PixelPlane& source, PixelPlane& target, const TransformPlan& plan,
                     eXFormStrategy strategy)
{
    const T* noFill = nullptr;
    if (strategy.testFlag(Fast))
        DataStorage::bilinearTransform<T>(source, target, plan.destination, plan.toSource, nullptr, noFill);
    else
        DataStorage::bicubicTransform<T>(source, target, plan.destination, plan.toSource, nullptr, noFill);
}

void resamplePlane(const PixelPlane& source, PixelPlane& target, const TransformPlan& plan,
                   eXFormStrategy strategy)
{
    // The template argument has to match the stored sample type, as the resampling reads and
    // writes the samples as T.
    switch (source.commonType()) {
    case DataStorage::ChannelTypeUInt8:
        resamplePlaneAs<std::uint8_t>(source, target, plan, strategy);
        break;
    case DataStorage::ChannelTypeUInt16:
        resamplePlaneAs<std::uint16_t>(source, target, plan, strategy);
        break;
    case DataStorage::ChannelTypeFloat:
        resamplePlaneAs<float>(source, target, plan, strategy);
        break;
    default:
        break; // no resampling for other sample types
    }
}

// The transform of an 8-bit raster (mask or selection). Reuses target when it
// is exclusive, of the new size and not the source itself.
template <class Install, class SetOffset>
void transformChannel(const DataChannel& source, const RectT<int>& data, const PointT<int>& sourceOffset,
                      SharedPtr<DataChannel>& target, const sDocXForm& form, const SizeT<int>& documentSize,
                      eXFormStrategy strategy, Install install, SetOffset setOffset)
{
    TransformPlan plan;
    // A form that is empty, cannot be placed or cannot be inverted leaves the target's raster and
    // offset as they were.
    if (!planTransform(data, sourceOffset, form, documentSize, strategy, plan)) return;
    // An empty size, for example from cropping to an empty document, leaves no pixels to compute;
    // the offset is still set below.
    if (!plan.place.size.isEmpty()) {
        const DataChannel* own = target.constData();
        // Writing in place is allowed under all of these conditions together: a shared raster
        // would change for its other holders, and resampling a raster onto itself would read
        // pixels already overwritten.
        const bool reuse = own && own->size() == plan.place.size && !target.isShared() && own != &source;
        if (reuse) {
            DataChannel* t = target.data();
            // The old contents are still in the reused raster, so whatever the new image does not
            // cover must be zeroed first.
            clearOutside(*t, plan.destination);
            resampleChannel(source, *t, plan, strategy);
        } else {
            SharedPtr<DataChannel> fresh(
                SmartPtr<DataChannel>(new DataChannel(plan.place.size, DataStorage::ChannelTypeUInt8)));
            resampleChannel(source, *fresh.data(), plan, strategy);
            // Installed after the resampling, so the owner does not hold a half-written raster.
            install(fresh);
        }
    }
    setOffset(plan.place.offset);
}

// A plane without Alpha has no opacity bounds; its whole plane is data.
RectT<int> planeData(const Layer& layer, const PixelPlane& plane)
{
    return plane.hasChannel(DataStorage::ChannelAlpha) ? layer.OpacityBounds() : plane.bounds();
}

bool sameProfile(const PixelPlane& plane, const DocumentData& document)
{
    // Compares the profile objects, not their contents: two separate objects with equal contents
    // count as different and make InitValidation rebuild the plane.
    return plane.profile().get() == document.profile().get();
}

} // namespace

// Example without crop: data (10, 10, 110, 60), offset (-30, 5) and a document of 200 by 100. The
// data moves to (-20, 15, 80, 65), and its union with the document is (-20, 0, 200, 100).
sRasterPlacement PlaceMovedRaster(const RectT<int>& data, const SizeT<int>& rasterSize,
                                  const PointT<int>& offset, bool crop, const SizeT<int>& documentSize)
{
    const RectT<int> r = data.isEmpty() ? RectT<int>(0, 0, rasterSize.width, rasterSize.height) : data;
    const RectT<int> m = r.translated(offset);
    sRasterPlacement p;
    if (crop) {
        p.offset = PointT<int>(0, 0);
        p.size = documentSize;
        // May be negative or outside the document; copyClipped and movedBounds do the cutting.
        p.at = m.topLeft();
        return p;
    }
    // Taking the minimum with 0 keeps the raster's offset at or below zero, so the document's
    // origin lies inside the raster or on its edge.
    const RectT<int> u(std::min(m.left, 0), std::min(m.top, 0), std::max(m.right, documentSize.width),
                       std::max(m.bottom, documentSize.height));
    p.offset = u.topLeft();
    p.size = u.size();
    p.at = PointT<int>(m.left - u.left, m.top - u.top);
    // The distance from the grid line at or before the offset, from 0 to 63 even for negative
    // offsets. In the example -20 & 63 is 44, as -64 + 44 = -20.
    const int dx = p.offset.x & (TileSide - 1);
    const int dy = p.offset.y & (TileSide - 1);
    // Offset, size and position change by the same amount, so the data keeps its place in the
    // document. The example ends with offset (-64, 0), size 264 by 100 and position (44, 15): -64
    // + 44 is -20 again.
    p.offset = PointT<int>(p.offset.x - dx, p.offset.y - dy);
    p.size = SizeT<int>(p.size.width + dx, p.size.height + dy);
    p.at = PointT<int>(p.at.x + dx, p.at.y + dy);
    return p;
}

bool PlaceTransformedRaster(const RectT<int>& data, const Matrix& matrix, bool crop,
                            const SizeT<int>& documentSize, RectT<int>& box, sRasterPlacement& placement)
{
    // The corners suffice because an affine map turns a rectangle into a parallelogram, whose
    // extremes lie at its corners.
    const double xs[4] = {double(data.left), double(data.right), double(data.right), double(data.left)};
    const double ys[4] = {double(data.top), double(data.top), double(data.bottom), double(data.bottom)};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = matrix.mapX(xs[i], ys[i]);
        const double y = matrix.mapY(xs[i], ys[i]);
        // Tested before the comparisons, since min, max and the limit check below do not reliably
        // catch a NaN.
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        // The first corner seeds the extremes; starting from 0 would wrongly draw the document's
        // origin into every box.
        minX = i ? std::min(minX, x) : x;
        maxX = i ? std::max(maxX, x) : x;
        minY = i ? std::min(minY, y) : y;
        maxY = i ? std::max(maxY, y) : y;
    }
    // Rounds outwards so that partly covered pixels are included: a span from 3.2 to 7.5 becomes 3
    // to 8.
    const double l = std::floor(minX), t = std::floor(minY), r = std::ceil(maxX), b = std::ceil(maxY);
    // Must precede the casts, because converting a double that does not fit in int is undefined.
    // Sides within 2^29 either way leave a box at most 2^30 wide, with room for the alignment.
    for (double v : {l, t, r, b})
        if (std::fabs(v) > CoordinateLimit) return false;
    box = RectT<int>(int(l), int(t), int(r), int(b));
    // Steps 3 to 5 of the move: a proper box, or the point it shrank to.
    const RectT<int> m = box;
    if (crop) {
        placement.offset = PointT<int>(0, 0);
        placement.size = documentSize;
        placement.at = m.topLeft();
        return true;
    }
    const RectT<int> u(std::min(m.left, 0), std::min(m.top, 0), std::max(m.right, documentSize.width),
                       std::max(m.bottom, documentSize.height));
    // Same grid alignment as in PlaceMovedRaster, done in one step. A box starting at x = 100
    // gives a left edge of 0, no shift and position 100.
    const int dx = u.left & (TileSide - 1);
    const int dy = u.top & (TileSide - 1);
    placement.offset = PointT<int>(u.left - dx, u.top - dy);
    placement.size = SizeT<int>(u.width() + dx, u.height() + dy);
    placement.at = PointT<int>(m.left - u.left + dx, m.top - u.top + dy);
    return true;
}

void Layer::TranslateMask(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy)
{
    if (!m_mask) return;
    const PointT<int> moved(m_maskOffset.x + delta.x, m_maskOffset.y + delta.y);
    // The raster and its opacity bounds stay valid, as the bounds are in raster coordinates. The
    // mask may now be off the grid or not cover the document, which InitValidation can put right
    // later.
    if (isFastOnly(strategy)) {
        SetMaskOffset(moved);
        return;
    }
    ChannelMove move;
    if (!moveChannel(*m_mask.constData(), MaskOpacityBounds(), m_maskOffset, moved,
                     strategy.testFlag(CropToDocument), documentSize, move))
        return;
    SetMask(move.raster);
    SetMaskOffset(move.offset);
    SetMaskOpacityBounds(move.bounds, /*valid=*/true);
}

void Layer::TransformMask(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                          eXFormStrategy strategy)
{
    // Both layers need a mask; a layer without one does not gain one here.
    if (!source || !source->m_mask || !m_mask) return;
    // Held here so that the source's mask outlives a replacement of ours.
    const MaskPtr sourceMask = source->m_mask;
    // If source is this layer, the pointer held above makes the mask shared, so transformChannel
    // builds a new raster instead of writing over its input.
    transformChannel(
        *sourceMask.constData(), source->MaskOpacityBounds(), source->m_maskOffset, rwMask(), form,
        documentSize, strategy, [&](const MaskPtr& fresh) { SetMask(fresh); },
        [&](const PointT<int>& o) { SetMaskOffset(o); });
}

void Layer::InitValidation(const DocumentData* document) const
{
    // This const method changes the object through a const_cast, which is acceptable only while
    // there is no other holder to see the change.
    if (!document || refCount() > 1) return;
    Layer* self = const_cast<Layer*>(this);

    const PixelPlane& plane = RasterPlane();
    if (plane.channelCount() > 0 && !plane.profile())
        if (PixelPlane* writable = self->rwRasterPlane()) writable->setProfile(document->profile());

    if (m_mask) {
        // Current and target offset are the same, so the mask moves nowhere in the document; it is
        // rebuilt only if it is off the grid or does not cover the document.
        ChannelMove move;
        if (moveChannel(*m_mask.constData(), MaskOpacityBounds(), m_maskOffset, m_maskOffset,
                        /*crop=*/false, document->size(), move)) {
            self->SetMask(move.raster);
            self->SetMaskOffset(move.offset);
            SetMaskOpacityBounds(move.bounds, /*valid=*/true);
        }
    }

    const ChannelSet alphaAndMask(2, DataStorage::ChannelAlpha, DataStorage::ChannelMask);
    ChannelSet blend = m_blendChannels;
    // Remembered now, because taking over the document's channels below can lose the mask flag.
    const bool hadMask = blend.flags[DataStorage::ChannelMask];
    if (document->channelSet().incompleteColorSpace() != blend.incompleteColorSpace()) {
        ChannelSet rest = blend;
        rest -= alphaAndMask;
        // A set of nothing but Alpha and Mask names no colour space, so its mismatch with the
        // document is no reason to replace it.
        const bool onlyAlphaAndMask =
            blend.incompleteColorSpace() == DataStorage::ColorSpaceNone && rest.count == 0;
        if (!onlyAlphaAndMask) blend = document->channelSet();
    }
    const ChannelSet maskId(1, DataStorage::ChannelMask);
    // The mask flag survives only if the layer still has a mask. A layer that did not have the
    // flag is not given it here.
    if (hadMask) {
        if (m_mask)
            blend |= maskId;
        else
            blend -= maskId;
    }
    blend |= ChannelSet(1, DataStorage::ChannelAlpha);
    self->m_blendChannels = blend;

    const QString tag = genThumbnailTag(document, this);
    // The lock guards the two thumbnail lists; the tag is made beforehand to keep the locked
    // section short.
    std::lock_guard<std::mutex> lock(m_cacheLock);
    for (QList<QImage>* list : {&m_thumbnails.images(), &m_maskThumbnails.images()}) {
        // The first image speaks for its whole list: if it carries a tag, the list is left alone.
        // The empty test must come first, as an empty list has no first image.
        if (list->isEmpty() || !list->first().text(QStringLiteral("Thumbnail")).isEmpty()) continue;
        for (QImage& image : *list)
            image.setText(QStringLiteral("Thumbnail"), tag);
    }
}

void RasterLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy)
{
    const PointT<int> moved(offset().x + delta.x, offset().y + delta.y);
    if (isFastOnly(strategy) || !m_plane) {
        SetOffset(moved);
        return;
    }
    // Holds the old plane, so that the reference below stays valid after SetPlane replaces the
    // member.
    const PlanePtr old = m_plane;
    const PixelPlane& plane = *old.constData();
    const bool hasAlpha = plane.hasChannel(DataStorage::ChannelAlpha);
    const RectT<int> data = planeData(*this, plane);
    const bool crop = strategy.testFlag(CropToDocument);
    const sRasterPlacement p = PlaceMovedRaster(data, plane.size(), moved, crop, documentSize);
    if (samePlacement(p, plane.size(), offset(), data)) return;

    PlanePtr fresh(
        SmartPtr<PixelPlane>(new PixelPlane(plane.pixelFormat(AllChannels), p.size, plane.profile())));
    if (!data.isEmpty()) {
        // Includes the user channels, so a move carries over every channel that the filters
        // select, in unchanged format.
        const ChannelSet channels = plane.channelSet(AllChannels);
        copyClipped(p.size, data, p.at, [&](const RectT<int>& r, const PointT<int>& at) {
            DataStorage::copy(*fresh.data(), plane, channels, r, at);
        });
    }
    SetPlane(fresh);
    SetOffset(p.offset);
    // Without Alpha the data was taken to be the whole plane, so there are no opacity bounds to
    // record.
    if (hasAlpha) SetOpacityBounds(movedBounds(data, p, crop, documentSize), /*valid=*/true);
}

void RasterLayer::Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                            eXFormStrategy strategy)
{
    if (!source || !m_plane) return;
    // The source may be this very layer's plane holder: keep its plane alive.
    const PixelPlane sourcePlane = source->RasterPlane();
    // The reference is needed beside the copy, as the reuse test below compares addresses and the
    // copy has its own.
    const PixelPlane& real = source->RasterPlane();
    // A source without pixels ends the call before the offset is changed.
    if (real.width() <= 0 || real.height() <= 0) return;
    TransformPlan plan;
    if (!planTransform(planeData(*source, real), source->offset(), form, documentSize, strategy, plan))
        return;
    if (!plan.place.size.isEmpty()) {
        const PixelPlane* own = m_plane.constData();
        const bool reuse = own->size() == plan.place.size && !m_plane.isShared() && own != &real;
        if (reuse) {
            PixelPlane* target = rwPlane().data();
            // Zero Alpha is enough to hide what lies outside, so the colour channels may keep old
            // samples there.
            if (DataChannel* alpha = target->channelReadWrite(DataStorage::ChannelAlpha)) {
                clearOutside(*alpha, plan.destination);
            } else {
                // Without Alpha every channel is data: clear them all.
                for (DataStorage::Channel id : target->channelSet(AllChannels))
                    clearOutside(*target->channelReadWrite(id), plan.destination);
            }
            resamplePlane(sourcePlane, *target, plan, strategy);
        } else {
            PlanePtr fresh(SmartPtr<PixelPlane>(
                new PixelPlane(real.pixelFormat(AllChannels), plan.place.size, real.profile())));
            resamplePlane(sourcePlane, *fresh.data(), plan, strategy);
            SetPlane(fresh);
        }
    }
    SetOffset(plan.place.offset);
}

void RasterLayer::InitValidation(const DocumentData* document) const
{
    if (!document || refCount() > 1) return;
    // Runs first because it gives a plane without a profile the document's, which then need not
    // count as a format difference below.
    Layer::InitValidation(document);
    if (!m_plane) return;
    RasterLayer* self = const_cast<RasterLayer*>(this);
    const PlanePtr old = m_plane;
    const PixelPlane& plane = *old.constData();
    const bool hasAlpha = plane.hasChannel(DataStorage::ChannelAlpha);
    const RectT<int> data = planeData(*this, plane);
    const sRasterPlacement p =
        PlaceMovedRaster(data, plane.size(), offset(), /*crop=*/false, document->size());
    // Geometry and format are judged separately; either one calls for a new plane, but only a
    // geometry change moves the offset.
    const bool geometry = !samePlacement(p, plane.size(), offset(), data);
    const bool format = plane.commonType() != document->channelType() ||
                        plane.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra) !=
                            document->channelSet() ||
                        !sameProfile(plane, *document);
    if (!geometry && !format) return;

    // For a change of format alone, size and data position are kept, so the pixels stay where they
    // are under the unchanged offset.
    const SizeT<int> size = geometry ? p.size : plane.size();
    const PointT<int> at = geometry ? p.at : leftTopOrOrigin(data);
    PlanePtr fresh(SmartPtr<PixelPlane>(
        new PixelPlane(document->channelSet(), document->channelType(), size, document->profile())));
    if (!data.isEmpty())
        copyClipped(size, data, at, [&](const RectT<int>& r, const PointT<int>& to) {
            DataStorage::copy(*fresh.data(), plane, r, to);
        });
    self->SetPlane(fresh);
    if (geometry) self->SetOffset(p.offset);
    // Needs Alpha in both planes: the old one for data to be opacity bounds, the new one for them
    // to apply. No clipping is needed, as nothing was cropped.
    if (hasAlpha && fresh.constData()->hasChannel(DataStorage::ChannelAlpha))
        SetOpacityBounds(RectT<int>(at.x, at.y, at.x + data.width(), at.y + data.height()), /*valid=*/true);
}

void Selection::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, eXFormStrategy strategy)
{
    if (!m_raster) return;
    const PointT<int> moved(m_offset.x + delta.x, m_offset.y + delta.y);
    // Same shortcut as for masks: the pixels stay untouched and the raster may leave the grid.
    if (isFastOnly(strategy)) {
        SetOffset(moved);
        return;
    }
    ChannelMove move;
    if (!moveChannel(*m_raster.constData(), OpacityBounds(), m_offset, moved,
                     strategy.testFlag(CropToDocument), documentSize, move))
        return;
    SetRaster(move.raster);
    SetOffset(move.offset);
    SetOpacityBounds(move.bounds, /*valid=*/true);
}

void Selection::Transform(const Selection* source, const sDocXForm& form, const SizeT<int>& documentSize,
                          eXFormStrategy strategy)
{
    // Unlike a mask, this selection needs no raster of its own; transformChannel then creates one.
    if (!source || !source->m_raster) return;
    const RasterPtr sourceRaster = source->m_raster;
    transformChannel(
        *sourceRaster.constData(), source->OpacityBounds(), source->m_offset, m_raster, form, documentSize,
        strategy, [&](const RasterPtr& fresh) { SetRaster(fresh); },
        [&](const PointT<int>& o) { SetOffset(o); });
}

void Selection::InitValidation(const DocumentData* document) const
{
    if (!document || refCount() > 1 || !m_raster) return;
    Selection* self = const_cast<Selection*>(this);
    ChannelMove move;
    // As with masks, an unchanged offset and no crop make this a pure normalisation that adds room
    // and alignment but loses no data.
    if (!moveChannel(*m_raster.constData(), OpacityBounds(), m_offset, m_offset, /*crop=*/false,
                     document->size(), move))
        return;
    self->SetRaster(move.raster);
    self->SetOffset(move.offset);
    SetOpacityBounds(move.bounds, /*valid=*/true);
}

} // namespace Document
} // namespace Qorva
