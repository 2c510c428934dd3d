// The artistic layer and its content object: copying, re-framing and
// resampling of the paint, and the layer's geometry, which keeps the paint in
// step with the visual plane so that a later render shows the same picture.
#include "document/model/ArtisticLayer.h"

#include "color/bridge/ColorManagedCopy.h"
#include "color/planes/ContainerCopy.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGeometry.h"
#include "document/model/LayerVisitor.h"
#include "document/model/PropertyPanels.h"
#include "raster/transform/AffineResampling.h"

#include <QColor>

#include <cstdint>

namespace Qorva {
namespace Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Matrix = tAffineTransform<double>;

namespace {

// Used wherever a raster is rebuilt in its own format, so that no group of channels is lost on the
// way. The format test in InitValidation() names its two groups itself and leaves the user
// channels out.
constexpr int AllChannels =
    DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra | DataStorage::ChannelFilterUser;

bool hasExtent(const PixelPlane* p)
{
    return p && p->width() > 0 && p->height() > 0;
}

bool hasExtent(const DataChannel* c)
{
    return c && c->width() > 0 && c->height() > 0;
}

// An empty rectangle counts as lying at the origin whatever its corner says, so that the tests for
// "nothing changed" have one fixed value to compare with.
PointT<int> leftTopOrOrigin(const RectT<int>& r)
{
    return r.isEmpty() ? PointT<int>(0, 0) : r.topLeft();
}

// Copies rect of a source of sourceBounds to point in a target of
// targetSize, as much of it as lies in both.
template <class CopyFn>
void copyClipped(const RectT<int>& sourceBounds, const SizeT<int>& targetSize, const RectT<int>& rect,
                 const PointT<int>& point, CopyFn copy)
{
    // Example: a source of 100 x 100, rect (-10, 0, 50, 40), point (5, 5) and a target of 30 x 30.
    // The cut to the source gives (0, 0, 50, 40); the 10 columns lost on the left move the target
    // point to (15, 5).
    const RectT<int> from = rect & sourceBounds;
    if (from.isEmpty()) return;
    const PointT<int> at(point.x + from.left - rect.left, point.y + from.top - rect.top);
    const RectT<int> placed(at.x, at.y, at.x + from.width(), at.y + from.height());
    // Continued: the piece would cover (15, 5, 65, 45), of which the target keeps (15, 5, 30, 30).
    const RectT<int> kept = placed & RectT<int>(0, 0, targetSize.width, targetSize.height);
    if (kept.isEmpty()) return;
    // The kept part is shifted back into source coordinates, here to (0, 0, 15, 25), and copied to
    // (15, 5). Both cuts thus leave each pixel at the distance from point that it had from rect's
    // corner.
    copy(kept.translated(from.left - at.x, from.top - at.y), kept.topLeft());
}

// The plane's data: the whole plane when it has no Alpha to bound it.
RectT<int> visualData(const Layer& layer, const PixelPlane& plane)
{
    return plane.hasChannel(DataStorage::ChannelAlpha) ? layer.OpacityBounds() : plane.bounds();
}

bool isFastOnly(eXFormStrategy strategy)
{
    // True for Fast without CropToDocument. Fast together with CropToDocument gives false, because
    // a crop has to change the raster and a new offset alone cannot do that.
    return (int(strategy) & (CropToDocument | Fast)) == Fast;
}

template <class T>
void resampleChannelAs(const DataChannel& source, DataChannel& target, const RectT<int>& rect,
                       const Matrix& m)
{
    DataStorage::bicubicTransform<T>(source, target, rect, m, nullptr, T(0));
}

// A new channel of size resampled from source; left unfilled for a sample
// type the transform does not handle.
ArtisticLayer::sDataHolder::ChannelPtr resampledChannel(const DataChannel& source, const SizeT<int>& size,
                                                        const RectT<int>& rect, const Matrix& m)
{
    ArtisticLayer::sDataHolder::ChannelPtr fresh(SmartPtr<DataChannel>(new DataChannel(size, source.type())));
    switch (source.type()) {
    case DataStorage::ChannelTypeUInt8:
        resampleChannelAs<std::uint8_t>(source, *fresh.data(), rect, m);
        break;
    case DataStorage::ChannelTypeUInt16:
        resampleChannelAs<std::uint16_t>(source, *fresh.data(), rect, m);
        break;
    case DataStorage::ChannelTypeFloat:
        resampleChannelAs<float>(source, *fresh.data(), rect, m);
        break;
    default:
        break;
    }
    return fresh;
}

template <class T>
void resamplePlaneAs(const PixelPlane& source, PixelPlane& target, const RectT<int>& rect, const Matrix& m,
                     bool bilinear)
{
    const T* defaultFill = nullptr;
    if (bilinear)
        DataStorage::bilinearTransform<T>(source, target, rect, m, nullptr, defaultFill);
    else
        DataStorage::bicubicTransform<T>(source, target, rect, m, nullptr, defaultFill);
}

// By the source's common sample type; other types are not resampled.
void resamplePlane(const PixelPlane& source, PixelPlane& target, const RectT<int>& rect, const Matrix& m,
                   bool bilinear)
{
    switch (source.commonType()) {
    case DataStorage::ChannelTypeUInt8:
        resamplePlaneAs<std::uint8_t>(source, target, rect, m, bilinear);
        break;
    case DataStorage::ChannelTypeUInt16:
        resamplePlaneAs<std::uint16_t>(source, target, rect, m, bilinear);
        break;
    case DataStorage::ChannelTypeFloat:
        resamplePlaneAs<float>(source, target, rect, m, bilinear);
        break;
    default:
        break;
    }
}

} // namespace

ArtisticLayer::sDataHolder::sDataHolder() : backColor1(QColor(Qt::white)), backColor2(QColor(Qt::lightGray))
{
}

// The fields are listed by hand here and in swap(). One left out here would fall back to its
// default as soon as a shared holder is copied for writing. The paint members are handles, so this
// copies no paint pixels.
ArtisticLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(other), visualPlane(other.visualPlane), backType(other.backType),
      textureScale(other.textureScale), textureRough(other.textureRough), textureBump(other.textureBump),
      colorOpacity(other.colorOpacity), backColor1(other.backColor1), backColor2(other.backColor2),
      colorTrans(other.colorTrans), paintColor(other.paintColor), paintBump(other.paintBump),
      paintDamp(other.paintDamp)
{
}

ArtisticLayer::sDataHolder::~sDataHolder() = default;

// The reference count is not exchanged: it belongs to the object and its handles, not to the
// content.
void ArtisticLayer::sDataHolder::swap(sDataHolder& other)
{
    visualPlane.swap(other.visualPlane);
    std::swap(backType, other.backType);
    std::swap(textureScale, other.textureScale);
    std::swap(textureRough, other.textureRough);
    textureBump.swap(other.textureBump);
    std::swap(colorOpacity, other.colorOpacity);
    backColor1.swap(other.backColor1);
    backColor2.swap(other.backColor2);
    std::swap(colorTrans, other.colorTrans);
    paintColor.swap(other.paintColor);
    paintBump.swap(other.paintBump);
    paintDamp.swap(other.paintDamp);
}

// Re-frames the paint without resampling: each raster is replaced by one of the given size that
// holds rect's pixels at point. The visual plane is left alone; the caller must re-frame it with
// the same three values, or paint and picture drift apart.
void ArtisticLayer::sDataHolder::UpdateInternal(const SizeT<int>& size, const RectT<int>& rect,
                                                const PointT<int>& point)
{
    // A size without area drops all the paint, so no raster of zero width or height is created.
    if (size.width < 1 || size.height < 1) {
        paintColor = PlanePtr();
        paintBump = ChannelPtr();
        paintDamp = ChannelPtr();
        return;
    }
    if (const PixelPlane* old = paintColor.constData(); hasExtent(old)) {
        // The new plane takes the old one's format and profile, so the paint's samples are copied
        // and not converted.
        PlanePtr fresh(
            SmartPtr<PixelPlane>(new PixelPlane(old->pixelFormat(AllChannels), size, old->profile())));
        const ChannelSet channels = old->channelSet(AllChannels);
        copyClipped(old->bounds(), size, rect, point, [&](const RectT<int>& r, const PointT<int>& at) {
            DataStorage::copy(*fresh.data(), *old, channels, r, at);
        });
        // Assigned only after the copy, because old points into the raster that this handle still
        // keeps alive.
        paintColor = fresh;
    }
    for (ChannelPtr* item : {&paintBump, &paintDamp}) {
        const DataChannel* old = item->constData();
        // A missing or empty item stays as it is, whereas the resampling overload below drops it.
        if (!hasExtent(old)) continue;
        ChannelPtr fresh(SmartPtr<DataChannel>(new DataChannel(size, old->type())));
        copyClipped(old->bounds(), size, rect, point,
                    [&](const RectT<int>& r, const PointT<int>& at) { fresh.data()->copy(*old, r, at); });
        *item = fresh;
    }
}

// Builds this holder's paint from the source's by resampling. The matrix leads from a pixel of the
// new raster back to one of the source, and rect is the part of the new raster to fill. The
// strategy is not read: paint is resampled with the bicubic transform in any case.
void ArtisticLayer::sDataHolder::UpdateInternal(const sDataHolder* source, const SizeT<int>& size,
                                                const RectT<int>& rect, const Matrix& matrix, eXFormStrategy)
{
    if (!source || size.width < 1 || size.height < 1) {
        paintColor = PlanePtr();
        paintBump = ChannelPtr();
        paintDamp = ChannelPtr();
        return;
    }
    // Held so that the source's rasters outlive their replacement here when
    // source is this holder.
    const PlanePtr sourceColor = source->paintColor;
    const ChannelPtr sourceBump = source->paintBump;
    const ChannelPtr sourceDamp = source->paintDamp;

    // An item the source lacks is dropped here too, so that no paint raster
    // keeps the old extent beside a visual plane of the new one.
    if (const PixelPlane* old = sourceColor.constData(); hasExtent(old)) {
        PlanePtr fresh(
            SmartPtr<PixelPlane>(new PixelPlane(old->pixelFormat(AllChannels), size, old->profile())));
        // Bicubic here too, since the picture is rendered again from this paint; bilinear serves
        // only the fast path of Transform(), which leaves the paint alone.
        resamplePlane(*old, *fresh.data(), rect, matrix, /*bilinear=*/false);
        paintColor = fresh;
    } else {
        paintColor = PlanePtr();
    }
    const DataChannel* bump = sourceBump.constData();
    paintBump = hasExtent(bump) ? resampledChannel(*bump, size, rect, matrix) : ChannelPtr();
    const DataChannel* damp = sourceDamp.constData();
    paintDamp = hasExtent(damp) ? resampledChannel(*damp, size, rect, matrix) : ChannelPtr();
}

// Blanks the paint but keeps its rasters, their size and their format. Taking them through data()
// separates them from a holder that shares them, so a copied layer keeps its paint. The visual
// plane still shows the old picture afterwards.
void ArtisticLayer::sDataHolder::ClearPaint()
{
    const double zero = 0; // zero bytes are zero in every sample type
    if (paintColor) {
        PixelPlane* plane = paintColor.data();
        for (DataStorage::Channel id : plane->channelSet(AllChannels))
            plane->channelReadWrite(id)->fillRect(plane->bounds(), &zero);
    }
    for (ChannelPtr* item : {&paintBump, &paintDamp})
        if (*item) {
            DataChannel* c = item->data();
            c->fillRect(c->bounds(), &zero);
        }
}

ArtisticLayer::ArtisticLayer()
{
    setObjectName(QStringLiteral("ArtisticLayer"));
}

// Both layers hold the same content object until one of them takes it through
// rwDataHolder().data(), which gives the writer a copy of its own.
ArtisticLayer::ArtisticLayer(const ArtisticLayer& other) : Layer(other), m_holder(other.m_holder) {}

ArtisticLayer::~ArtisticLayer() = default;

Scriptable* ArtisticLayer::Clone() const
{
    return new ArtisticLayer(*this);
}

QWidget* ArtisticLayer::MakePropertyUI(const void*) const
{
    return PropertyPanels::MakeArtistic(this);
}

void ArtisticLayer::DoOpacityBounds(const RectT<int>* dirty) const
{
    DoPlaneOpacityBounds(m_holder ? &m_holder->visualPlane : nullptr, dirty);
}

// The reference points into the holder and must not be kept across a write to this layer. The
// geometry methods below take a copy of the plane first.
const PixelPlane& ArtisticLayer::RasterPlane() const
{
    return m_holder ? m_holder->visualPlane : Layer::RasterPlane();
}

void ArtisticLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitArtisticLayer(this);
}

// The bounds are marked dirty on every call, since the layer cannot see what the caller writes.
// Code that knows the new bounds has to set them after this call, not before.
ArtisticLayer::HolderPtr& ArtisticLayer::rwDataHolder()
{
    SetDirtyOpacityBounds();
    return m_holder;
}

void ArtisticLayer::SetDataHolder(const HolderPtr& holder)
{
    m_holder = holder;
    SetDirtyOpacityBounds();
}

void ArtisticLayer::swap(ArtisticLayer& other)
{
    Layer::swap(other);
    m_holder.swap(other.m_holder);
}

// Null without a holder. Otherwise the holder becomes this layer's own and the bounds become
// dirty, even if the caller then writes nothing.
PixelPlane* ArtisticLayer::rwRasterPlane()
{
    return m_holder ? &rwDataHolder().data()->visualPlane : nullptr;
}

// Either only the offset changes, or the raster is re-framed around its data and the paint follows
// with the same size, rectangle and point. Each paint pixel therefore stays under its visual
// pixel.
void ArtisticLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize,
                              eXFormStrategy strategy)
{
    const PointT<int> moved(offset().x + delta.x, offset().y + delta.y);
    if (isFastOnly(strategy) || !m_holder) {
        SetOffset(moved);
        return;
    }
    // A copy sharing the channels: stays readable while the holder's plane is
    // replaced, and takes no reference that would force the holder's copy.
    const PixelPlane plane = m_holder->visualPlane;
    // Read before rwDataHolder() below marks the bounds dirty.
    const RectT<int> data = visualData(*this, plane);
    const bool crop = strategy.testFlag(CropToDocument);
    const sRasterPlacement p = PlaceMovedRaster(data, plane.size(), moved, crop, documentSize);
    // Returning here, before rwDataHolder(), spares a shared holder its copy and keeps the bounds
    // valid when size, offset and data position would all stay the same.
    if (p.size == plane.size() && p.offset == offset() && p.at == leftTopOrOrigin(data)) return;

    sDataHolder* holder = rwDataHolder().data();
    holder->UpdateInternal(p.size, data, p.at);
    PixelPlane fresh(plane.pixelFormat(AllChannels), p.size, plane.profile());
    if (!data.isEmpty()) {
        const ChannelSet channels = plane.channelSet(AllChannels);
        copyClipped(plane.bounds(), p.size, data, p.at, [&](const RectT<int>& r, const PointT<int>& at) {
            DataStorage::copy(fresh, plane, channels, r, at);
        });
    }
    // The old plane leaves with fresh at the end of the method; the copy in plane has kept its
    // channels readable until here.
    holder->visualPlane.swap(fresh);
    SetOffset(p.offset);
    // The data keeps its size and only changes place: data (10, 20, 40, 60) put at (0, 0) gives
    // (0, 0, 30, 40). With a crop to a document of 20 x 100 that becomes (0, 0, 20, 40).
    RectT<int> bounds(p.at.x, p.at.y, p.at.x + data.width(), p.at.y + data.height());
    if (crop) bounds = bounds & RectT<int>(0, 0, documentSize.width, documentSize.height);
    // Without Alpha nothing is set, as visualData() then takes the whole plane and never asks for
    // the bounds.
    if (holder->visualPlane.hasChannel(DataStorage::ChannelAlpha)) SetOpacityBounds(bounds, /*valid=*/true);
}

// Replaces this layer's content with the source's, transformed. The fast path resamples the visual
// plane alone. The full path resamples the paint and renders the picture from it, which is why it
// needs an artistic source with a holder, while the fast path accepts any kind of layer.
void ArtisticLayer::Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                              eXFormStrategy strategy)
{
    if (form.IsEmpty() || !source || !m_holder) return;
    const ArtisticLayer* artistic = qobject_cast<const ArtisticLayer*>(source);
    const bool fast = strategy.testFlag(Fast);
    // The paint can only be rebuilt from an artistic source with a holder.
    if (!fast && (!artistic || !artistic->m_holder)) return;
    // Held so that the source's plane and holder outlive a copy-on-write of ours.
    const HolderPtr sourceHolder = artistic ? artistic->m_holder : HolderPtr();
    // A copy, because source may be this very layer, whose plane is replaced below.
    const PixelPlane sourcePlane = source->RasterPlane();
    const RectT<int> data = visualData(*source, sourcePlane);
    // The leftmost factor acts first. If the source's own transform takes a pixel to (30, 20), a
    // contents corner of (10, 5) brings it to (20, 15), and a form that doubles sizes puts it at
    // (40, 30).
    const Matrix m = source->GetXForm(true).matrix *
                     Matrix::translation(-form.contentsRect.left, -form.contentsRect.top) * form.matrix;
    RectT<int> box;
    sRasterPlacement p;
    if (!PlaceTransformedRaster(data, m, strategy.testFlag(CropToDocument), documentSize, box, p)) return;
    Matrix inverse;
    // Placement and inverse are both settled before the holder is touched, so a transform that
    // fails leaves picture, paint and offset as they were.
    if (!InvertMatrix(m, inverse)) return;

    sDataHolder* holder = rwDataHolder().data();
    PixelPlane fresh(sourcePlane.pixelFormat(AllChannels), p.size, sourcePlane.profile());
    bool render = false;
    if (p.size.width > 0 && p.size.height > 0) {
        // The way back for a pixel of the new raster: the offset is added first, then the inverse
        // is applied. With the offset (40, 30) in the example above, pixel (0, 0) becomes (40, 30)
        // and returns to the source pixel it came from.
        const Matrix k = Matrix::translation(p.offset.x, p.offset.y) * inverse;
        const RectT<int> dst(p.at.x, p.at.y, p.at.x + box.width(), p.at.y + box.height());
        if (fast) {
            resamplePlane(sourcePlane, fresh, dst, k, /*bilinear=*/true);
        } else {
            holder->UpdateInternal(sourceHolder.constData(), p.size, dst, k, strategy);
            render = true;
        }
    }
    holder->visualPlane.swap(fresh);
    // Comes after the swap, since the area to render is taken from the new plane; the old one
    // would give the old extent.
    if (render) holder->UpdateRasterPlane(holder->visualPlane.bounds(), nullptr);
    // No bounds are set here, unlike after a move: resampling changes the pixels at the edges, so
    // the bounds stay dirty from rwDataHolder().
    SetOffset(p.offset);
}

// Brings the raster into the document's channels, sample type and profile and re-frames it around
// its data where needed. The method is const, so its changes go through self.
void ArtisticLayer::InitValidation(const DocumentData* document) const
{
    // A layer with more than one reference is left alone, as the change would show through the
    // other references too.
    if (!document || refCount() > 1) return;
    Layer::InitValidation(document);
    if (!m_holder) return;
    ArtisticLayer* self = const_cast<ArtisticLayer*>(this);
    const PixelPlane plane = m_holder->visualPlane;
    const RectT<int> data = visualData(*this, plane);
    // The placement is asked for the present offset and without a crop, so data outside the
    // document is kept.
    const sRasterPlacement p =
        PlaceMovedRaster(data, plane.size(), offset(), /*crop=*/false, document->size());
    const bool geometry = !(p.size == plane.size() && p.offset == offset() && p.at == leftTopOrOrigin(data));
    // Profiles are compared by object, not by content: an equal profile held in another object
    // also leads to a new plane.
    const bool format = plane.commonType() != document->channelType() ||
                        plane.channelSet(DataStorage::ChannelFilterColor | DataStorage::ChannelFilterExtra) !=
                            document->channelSet() ||
                        plane.profile().get() != document->profile().get();
    if (!geometry && !format) return;

    sDataHolder* holder = self->rwDataHolder().data();
    // Only new geometry touches the paint. A mere change of format leaves it in the format it has.
    if (geometry) holder->UpdateInternal(p.size, data, p.at);
    const SizeT<int> size = geometry ? p.size : plane.size();
    // When only the format changes, the data is copied to the place it already has, in a plane of
    // the same size.
    const PointT<int> at = geometry ? p.at : leftTopOrOrigin(data);
    PixelPlane fresh(document->channelSet(), document->channelType(), size, document->profile());
    if (!data.isEmpty())
        copyClipped(plane.bounds(), size, data, at, [&](const RectT<int>& r, const PointT<int>& to) {
            // This call names no channel set, unlike the copies above, because the two planes may
            // differ in channels, sample type and profile.
            DataStorage::copy(fresh, plane, r, to);
        });
    holder->visualPlane.swap(fresh);
    if (geometry) self->SetOffset(p.offset);
    // Asks the new plane for Alpha, not the old one. If the document brings an Alpha that the old
    // plane lacked, data was the whole plane, and so are the bounds set here.
    if (holder->visualPlane.hasChannel(DataStorage::ChannelAlpha))
        SetOpacityBounds(RectT<int>(at.x, at.y, at.x + data.width(), at.y + data.height()), /*valid=*/true);
}

} // namespace Document
} // namespace Qorva
