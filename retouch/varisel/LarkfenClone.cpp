// The clone data of the clone-type brushes and their mix into the layer.
#include "retouch/varisel/LarkfenClone.h"

#include "blend/normal/DataProcessing_blend.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/tileutils/MirroredCopy.h"
#include "raster/transform/ScaleDataBoxed.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

FlipModes flipModes(int flags)
{
    FlipModes m;
    if (flags & LarkfenClone::FlipHorizontal) m |= FlipHorizontal;
    if (flags & LarkfenClone::FlipVertical) m |= FlipVertical;
    return m;
}

// A plain cast would round toward zero and shift pixels left of or above an anchor: -0.5 must give
// -1, not 0.
int floorToInt(float v)
{
    return static_cast<int>(std::floor(v));
}

// Rounds outward to 64-pixel tiles for coordinates from 0 up: 70 to 130 becomes 64 to 192.
// Division truncates toward zero, so a left edge of -10 becomes 0.
RectT<int> alignedToTiles(const RectT<int>& r)
{
    return RectT<int>(r.left / 64 * 64, r.top / 64 * 64, (r.right + 63) / 64 * 64, (r.bottom + 63) / 64 * 64);
}

// The offset is where the channel's origin lies in result coordinates, so result pixel p reads
// channel pixel p - offset.
DataProcessingArgument argument(const DataChannel* channel, PointT<int> offset = PointT<int>(0, 0))
{
    DataProcessingArgument a;
    a.channel = channel;
    a.offset = offset;
    return a;
}

} // namespace

LarkfenClone::LarkfenClone() = default;

LarkfenClone::~LarkfenClone() = default;

// Works backwards: q is the source rectangle that lands on rect. With scale 2, destination anchor
// 100 and source anchor 40, a left edge of 110 gives 10 / 2 + 40 = 45.
void LarkfenClone::makeData(const RectT<int>& rect, const PixelPlane& source, PixelPlane& destination)
{
    const PointT<int>& src = sourceAnchor;
    const PointT<int>& dst = destinationAnchor;
    const float m = dataScale;
    RectT<int> q;
    if (m == 1.f)
        q = rect.translated(src.x - dst.x, src.y - dst.y);
    else
        q = RectT<int>(floorToInt(float(rect.left - dst.x) / m + float(src.x)),
                       floorToInt(float(rect.top - dst.y) / m + float(src.y)),
                       floorToInt(float(rect.right - dst.x) / m + float(src.x)),
                       floorToInt(float(rect.bottom - dst.y) / m + float(src.y)));
    // The size is taken before mirroring because the flips below overwrite the edges and rebuild
    // the far one from it.
    const int qw = q.right - q.left, qh = q.bottom - q.top;
    // Mirrors the half-open range around the anchor's edge: with src.y 50, rows 60 to 70 become 30
    // to 40. This only moves the rectangle; flipCopy reverses the pixels inside it.
    if (flipFlags & FlipVertical) {
        q.top = 2 * src.y - q.bottom;
        q.bottom = q.top + qh;
    }
    if (flipFlags & FlipHorizontal) {
        q.left = 2 * src.x - q.right;
        q.right = q.left + qw;
    }
    // Nothing is written when the mapped area misses the source, so destination keeps what it
    // held.
    if ((q & source.bounds()).isEmpty()) return;
    const FlipModes flips = flipModes(flipFlags);

    if (m == 1.f) {
        for (const Channel id : workingChannels) {
            if (!source.hasChannel(id) || !destination.hasChannel(id)) continue;
            const RectT<int> written =
                RectT<int>(rect.left, rect.top, rect.left + qw, rect.top + qh) & destination.bounds();
            if (written.isEmpty()) continue;
            flipCopy(*destination.channelReadWrite(written, id), *source.channelReadOnly(id), q,
                     rect.topLeft(), flips);
        }
        return;
    }

    // Size of q after reduction by the whole factor k, rounded up: scale 0.3 gives k = 3, and a q
    // 213 wide gives 71. Above scale 1 it stays unset, which is harmless since only scales up to
    // 0.5 read it.
    SizeT<int> boxed;
    if (m <= 1.f) {
        const int k = static_cast<int>(std::floor(1.f / m));
        boxed = SizeT<int>((qw + k - 1) / k, (qh + k - 1) / k);
    }
    const SizeT<int> rectSize(rect.right - rect.left, rect.bottom - rect.top);
    for (const Channel id : workingChannels) {
        if (!source.hasChannel(id) || !destination.hasChannel(id)) continue;
        const DataChannel* from = source.channelReadOnly(id);
        DataChannel* to = destination.channelReadWrite(rect, id);
        DataChannel mirrored;
        DataChannel* target = to;
        RectT<int> targetRect = rect;
        // The scalers take no flip, so a mirrored result is first scaled into a temporary of
        // rect's size with its origin at 0, then flipped into place.
        if (flips) {
            mirrored = DataChannel(rectSize, to->type());
            target = &mirrored;
            targetRect = mirrored.bounds();
        }
        // Above half size bicubic alone is used. At 0.5 a 64-wide rect has q 128 wide, the box
        // result is exactly 64 and one pass is enough. At 0.3 q is 213 wide, so it is boxed to 71
        // and bicubic covers the rest down to 64.
        if (m > 0.5f)
            scaleData<Bicubic>(target, from, targetRect, q);
        else if (rectSize.width == boxed.width && rectSize.height == boxed.height)
            scaleData(Box, target, from, targetRect, q);
        else {
            DataChannel reduced(boxed, from->type());
            scaleData(Box, &reduced, from, reduced.bounds(), q);
            scaleData<Bicubic>(target, &reduced, targetRect, reduced.bounds());
        }
        if (flips) flipCopy(*to, mirrored, mirrored.bounds(), rect.topLeft(), flips);
    }
}

// Without a scale or flip there is nothing to compute, since mixDataOnMask reads the clone plane
// through an offset instead. The job kinds and the scale and flip test here must match its placed
// condition, or the mix would read data at the wrong position.
void LarkfenClone::maskApply()
{
    if (restore || (jobKind != JobVariselStroke && jobKind != JobCloneStampStroke) ||
        (dataScale == 1.f && flipFlags == 0) || pendingCloneRegion.isEmpty())
        return;
    const RectT<int> b = alignedToTiles(pendingCloneRegion.BoundsBox()) & cloneData.bounds();
    const int across = cloneData.tilesAcross();
    // The filter sizes the flags when the transaction begins; a short table
    // must not be read past its end.
    const std::size_t tiles =
        static_cast<std::size_t>(across) * static_cast<std::size_t>(cloneData.tilesDown());
    if (tileDone.size() < tiles) tileDone.resize(tiles, 0);
    const RectT<int> grid = tGrid<64u, 64u>::ElementRect2Nodes(b);
    if (!b.isEmpty()) {
        // The first call computes the whole bounding box at once without looking at the flags,
        // then marks every tile in it, including tiles the region itself may not touch. Later
        // calls fill only unmarked tiles. Nothing here clears firstDone or the flags, so anchors,
        // scale and flips must stay fixed while they are set.
        if (!firstDone) {
            makeData(b, basePlane, cloneData);
            for (int ty = grid.top; ty < grid.bottom; ++ty)
                for (int tx = grid.left; tx < grid.right; ++tx)
                    tileDone[static_cast<std::size_t>(ty) * across + tx] = 1;
            firstDone = true;
        } else {
            for (int ty = grid.top; ty < grid.bottom; ++ty)
                for (int tx = grid.left; tx < grid.right; ++tx) {
                    unsigned char& done = tileDone[static_cast<std::size_t>(ty) * across + tx];
                    if (done) continue;
                    // Edge tiles are clipped to the plane: in a plane 100 wide, tile 1 covers 64
                    // to 100.
                    makeData(RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & cloneData.bounds(),
                             basePlane, cloneData);
                    done = 1;
                }
        }
    }
    pendingCloneRegion.SetEmpty();
}

void LarkfenClone::mixDataOnMask(RectT<int> rect, const DataChannel& mask, const PixelPlane& base,
                                 PixelPlane& clone, PixelPlane& destination)
{
    // Placed data already lies in destination coordinates and needs no offset. Otherwise source
    // anchor (10, 20) and destination anchor (110, 50) give offset (100, 30), and destination
    // pixel (115, 55) reads clone pixel (15, 25).
    const bool placed = restore || jobKind == JobVariselSolve ||
                        ((jobKind == JobVariselStroke || jobKind == JobCloneStampStroke) &&
                         (dataScale != 1.f || flipFlags != 0));
    const PointT<int> offset =
        placed ? PointT<int>(0, 0)
               : PointT<int>(destinationAnchor.x - sourceAnchor.x, destinationAnchor.y - sourceAnchor.y);
    // One result object serves every pass below: the region stays rect and only the channel is
    // switched before each run.
    DataProcessingResult result;
    result.region.Include(rect);
    result.fillOutside = false;
    const bool alphaLocked = (layerLocks & LockAlpha) != 0;

    // L = A + (C - A) M for one channel, M a fraction of its full scale.
    auto interpolate = [&](Channel id) {
        if (!base.hasChannel(id) || !clone.hasChannel(id) || !destination.hasChannel(id)) return;
        DataProcessingPtr ipol = GetDataProcessing_ipol3(destination.channelType(id), base.channelType(id),
                                                         clone.channelType(id), mask.type());
        if (!ipol) return;
        ipol->SetMasterCoeff(1.0f);
        result.channel = destination.channelReadWrite(rect, id);
        DataProcessing(*ipol, result, argument(base.channelReadOnly(id)),
                       argument(clone.channelReadOnly(id), offset), argument(&mask), nullptr);
    };

    // Without alpha beside colour each channel is interpolated on its own, and a locked alpha is
    // left out.
    if (!alphaWithColour) {
        for (const Channel id : workingChannels)
            if (!(alphaLocked && id == ChannelAlpha)) interpolate(id);
        return;
    }

    const DataChannel* baseAlpha = base.channelReadOnly(ChannelAlpha);
    if (!baseAlpha) return;
    const DataChannel* sourceAlpha = &mask;
    // A clone with its own alpha must cover less where it is transparent, so its alpha is
    // multiplied by the mask: half of each gives a quarter. Otherwise the mask alone is the
    // coverage.
    const ChannelSet cloneChannels = clone.channelSet(7);
    if (cloneChannels.flags[ChannelAlpha] && cloneChannels.count >= 2) {
        const DataChannel* cloneAlpha = clone.channelReadOnly(ChannelAlpha);
        if (scratch.size().width != clone.width() || scratch.size().height != clone.height() ||
            scratch.type() != cloneAlpha->type())
            scratch = DataChannel(clone.size(), cloneAlpha->type());
        DataProcessingPtr mul = GetDataProcessing_mul(scratch.type(), cloneAlpha->type(), mask.type());
        if (mul) {
            result.channel = &scratch;
            // The offset is used up here: scratch comes out in destination coordinates, so the
            // later passes read it without one. Only rect is fresh; the rest may be left from
            // earlier calls.
            DataProcessing(*mul, result, argument(cloneAlpha, offset), argument(&mask), nullptr);
            sourceAlpha = &scratch;
        }
    }

    // One blend serves every colour channel: their sample types are the planes' colour types.
    DataProcessingPtr blend;
    for (const Channel id : workingChannels) {
        if (id == ChannelAlpha || !base.hasChannel(id) || !clone.hasChannel(id) ||
            !destination.hasChannel(id))
            continue;
        if (!blend) {
            blend = GetDataProcessing_blend(destination.channelType(id), base.channelType(id),
                                            baseAlpha->type(), clone.channelType(id), sourceAlpha->type());
            if (!blend) return;
            blend->SetMasterCoeff(1.0f);
        }
        result.channel = destination.channelReadWrite(rect, id);
        DataProcessing(*blend, result, argument(base.channelReadOnly(id)), argument(baseAlpha),
                       argument(clone.channelReadOnly(id), offset), argument(sourceAlpha), nullptr);
    }

    // With alpha locked the colours above have still changed, but the destination's alpha stays as
    // it is.
    if (alphaLocked || !destination.hasChannel(ChannelAlpha)) return;
    // Restoring must also be able to lower alpha: base 1, clone 0 and a full mask give 0.
    // Interpolation therefore goes straight to the clone's alpha through the mask, not through
    // sourceAlpha.
    if (restore) {
        interpolate(ChannelAlpha);
        return;
    }
    DataProcessingPtr unite = GetDataProcessing_alpha_blend(destination.channelType(ChannelAlpha),
                                                            baseAlpha->type(), sourceAlpha->type());
    if (!unite) return;
    unite->SetMasterCoeff(1.0f);
    result.channel = destination.channelReadWrite(rect, ChannelAlpha);
    DataProcessing(*unite, result, argument(baseAlpha), argument(sourceAlpha), nullptr);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
