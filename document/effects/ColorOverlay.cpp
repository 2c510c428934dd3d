/*
 * Paints one constant pixel, the overlay colour converted to the source's format and profile, over
 * the tile-aligned box around the requested region.
 */
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <QColor>

#include <vector>

namespace Qorva {
namespace Document {

using namespace DataStorage;

ColorOverlayParams::ColorOverlayParams() : EffectParamBlock(new LayerCombiner), color(QColor(Qt::red)) {}

ColorOverlay::ColorOverlay() = default;

void ColorOverlay::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source,
                         PixelPlane& result, RectT<int>& bounds, sBufferMgr&) const
{
    // The bounds are read but not grown, unlike in ColorStroke.
    const tRegion<int> clipped = region & bounds;
    if (clipped.isEmpty()) return;
    // Gaps between the region's rectangles get painted too; columns 70 to 130, for example, widen
    // to 64 to 192.
    const RectT<int> box = clipped.BoundsBox();
    // Whole tiles, so that the store keeps each covered tile as one constant.
    const RectT<int> tiles((box.left >> 6) << 6, (box.top >> 6) << 6, ((box.right + 63) >> 6) << 6,
                           ((box.bottom + 63) >> 6) << 6);
    const PixelFormat format = source.pixelFormat(7);
    if (format.count == 0) return;
    std::vector<unsigned char> pixel(size_t(format.pixelSize) + 64, 0);
    params.color.ConvertTo(format, source.profile(), pixel.data());
    // Rounding outward can pass the plane's edge, hence the second clip.
    fill(result, tiles & result.bounds(), pixel.data(), format);
}

} // namespace Document
} // namespace Qorva
