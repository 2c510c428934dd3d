// Satin: the difference of two blurred copies of the layer's alpha, moved
// by the offset in opposite directions.
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/PixelPlane.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace Document {

using namespace DataStorage;
using namespace EffectDetail;

SatinParams::SatinParams() : EffectParamBlock(new LayerCombiner), color(QColor(Qt::black)) {}

Satin::Satin() = default;

namespace {

struct SatinGeometry
{
    PointT<int> d;
    int size;
};

SatinGeometry satinGeometry(const Satin::EffectParams& p, const RectT<int>& plane)
{
    SatinGeometry g;
    g.d = boundedOffset(effectOffset(p.angle, p.distance));
    g.size = std::min(boundedReach(p.size), std::max(plane.width(), plane.height()));
    return g;
}

// The region with both of its moved copies, grown by the blur, clipped.
tRegion<int> satinReach(const tRegion<int>& region, const SatinGeometry& g, const RectT<int>& clip)
{
    tRegion<int> all = region;
    for (const RectT<int>& r : region.translated(g.d).rects)
        all.Include(r);
    for (const RectT<int>& r : region.translated(PointT<int>(-g.d.x, -g.d.y)).rects)
        all.Include(r);
    return grownClipped(all, g.size, clip);
}

float fullScaleOf(int type)
{
    return type == ChannelTypeUInt8 ? 255.0f : type == ChannelTypeUInt16 ? 65535.0f : 1.0f;
}

} // namespace

void Satin::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet&,
                           ChannelSet&) const
{
    if (region.isEmpty()) return;
    region = satinReach(region, satinGeometry(params, bounds), bounds);
}

void Satin::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source, PixelPlane& result,
                  RectT<int>& bounds, sBufferMgr& pool) const
{
    const RectT<int> P = source.bounds();
    if (region.isEmpty() || P.isEmpty() || !source.hasChannel(ChannelAlpha)) return;
    const SatinGeometry g = satinGeometry(params, P);
    // The changed pixels and both places their copies move to. Changes outside
    // the layer bounds count too (an erased part still moves a copy inside);
    // only pixels inside the bounds are ever seen under the layer's alpha.
    const tRegion<int> W = satinReach(region, g, P) & bounds;
    if (W.isEmpty()) return;
    const RectT<int> box = W.BoundsBox();
    const int ax = std::abs(g.d.x), ay = std::abs(g.d.y);
    // The blurred alpha is needed at q + d and q - d for every q of the box.
    const RectT<int> blurred(box.left - ax, box.top - ay, box.right + ax, box.bottom + ay);
    const RectT<int> K = grown(blurred, g.size);
    const unsigned long count = (unsigned long)K.width() * (unsigned long)K.height();
    float* shape = poolBlock<float>(pool, QStringLiteral("Satin_shape"), count);
    float* soft = poolBlock<float>(pool, QStringLiteral("Satin_blurred"), count);
    readAlpha(source, K, shape);
    const RectT<int> target(g.size, g.size, g.size + blurred.width(), g.size + blurred.height());
    blurWindow(shape, K.width(), K.height(), target, g.size, soft, pool, QStringLiteral("Satin_columns"));
    // Integer planes keep the blurred copies as samples, so the difference is exact.
    const int type = source.channelType(ChannelAlpha);
    const float S = fullScaleOf(type);
    const bool integer = type == ChannelTypeUInt8 || type == ChannelTypeUInt16;
    float* mask =
        poolBlock<float>(pool, QStringLiteral("Satin_mask"), (unsigned long)box.width() * box.height());
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            float a = soft[size_t(y + g.d.y - K.top) * K.width() + (x + g.d.x - K.left)];
            float b = soft[size_t(y - g.d.y - K.top) * K.width() + (x - g.d.x - K.left)];
            if (integer) {
                a = std::round(a * S) / S;
                b = std::round(b * S) / S;
            }
            const float m = std::fabs(a - b);
            mask[size_t(y - box.top) * box.width() + (x - box.left)] = params.invert ? m : 1.0f - m;
        }
    fillColour(result, W, params.color, source);
    writeAlpha(result, W, mask, box.topLeft(), box.width());
}

} // namespace Document
} // namespace Qorva
