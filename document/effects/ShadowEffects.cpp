// Drop Shadow and Inner Shadow: the layer's alpha moved by the offset,
// blurred over `size` and pushed towards full coverage by the spread or, on
// its inverse, the choke.
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <QColor>

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {

using namespace DataStorage;
using namespace EffectDetail;

ShadowParams::ShadowParams() : EffectParamBlock(new LayerCombiner), color(QColor(Qt::black)) {}

GlowParams::GlowParams() : EffectParamBlock(new LayerCombiner), color(QColor(Qt::red)) {}

namespace {

struct ShadowGeometry
{
    PointT<int> offset;
    int size;
};

ShadowGeometry geometryOf(int angle, int distance, int size, const RectT<int>& plane)
{
    ShadowGeometry g;
    g.offset = boundedOffset(effectOffset(angle, distance));
    // A reach beyond the plane's extent spreads every pixel over the whole
    // plane already; bounding it keeps the scratch window finite.
    g.size = std::min(boundedReach(size), std::max(plane.width(), plane.height()));
    return g;
}

ShadowGeometry geometryOf(const ShadowParams& p, const RectT<int>& plane)
{
    return geometryOf(p.angle, p.distance, p.size, plane);
}

// A glow is a shadow that does not move.
ShadowGeometry geometryOf(const GlowParams& p, const RectT<int>& plane)
{
    return geometryOf(0, 0, p.size, plane);
}

// The changed region with the reach of its moved copy, clipped to the node.
template <class Params> void growByShadow(const Params& p, const RectT<int>& node, tRegion<int>& region)
{
    if (region.isEmpty()) return;
    const ShadowGeometry g = geometryOf(p, node);
    const tRegion<int> reach = grownClipped(region.translated(g.offset), g.size, node);
    for (const RectT<int>& r : reach.rects)
        region.Include(r);
    region = region & node;
}

// Renders the shaped alpha of S and the colour into the result.
void renderShadow(const ColorExchange& color, int spread, const ShadowGeometry& g, const tRegion<int>& S,
                  bool inner, const PixelPlane& source, PixelPlane& result, LayerEffect::sBufferMgr& pool)
{
    if (S.isEmpty()) return;
    const RectT<int> box = S.BoundsBox();
    const RectT<int> from(box.left - g.offset.x, box.top - g.offset.y, box.right - g.offset.x,
                          box.bottom - g.offset.y);
    const RectT<int> K = grown(from, g.size);
    const unsigned long count = (unsigned long)K.width() * (unsigned long)K.height();
    float* shape = poolBlock<float>(pool, QStringLiteral("Shadow_shape"), count);
    float* blurred = poolBlock<float>(pool, QStringLiteral("Shadow_blurred"), count);
    readAlpha(source, K, shape);
    const RectT<int> target(g.size, g.size, g.size + box.width(), g.size + box.height());
    blurWindow(shape, K.width(), K.height(), target, g.size, blurred, pool, QStringLiteral("Shadow_columns"));
    const OuterGlow_PP<float> mask{float(spread) * 0.01f};
    for (int y = target.top; y < target.bottom; ++y) {
        float* row = blurred + size_t(y) * K.width();
        for (int x = target.left; x < target.right; ++x)
            row[x] = inner ? mask(1.0f - row[x]) : mask(row[x]);
    }
    fillColour(result, S, color, source);
    writeAlpha(result, S, blurred, PointT<int>(K.left + g.offset.x, K.top + g.offset.y), K.width());
}

// Where each kind draws, with the result cleared where it must be empty;
// the changed region is not empty and the plane holds an alpha channel.
tRegion<int> shadedRegion(const DropShadow&, const tRegion<int>& region, const RectT<int>& bounds,
                          const ShadowGeometry& g, const PixelPlane& source, PixelPlane& result)
{
    const RectT<int> P = source.bounds();
    const tRegion<int> reach = grownClipped(region.translated(g.offset), g.size, P);
    const RectT<int> shadowBounds(bounds.left + g.offset.x - g.size, bounds.top + g.offset.y - g.size,
                                  bounds.right + g.offset.x + g.size, bounds.bottom + g.offset.y + g.size);
    // Beyond the moved and grown layer bounds the shadow is empty: cleared, not computed.
    const tRegion<int> S = (reach & shadowBounds) & P;
    const bool whole = region.rects.size() == 1 && region.rects.front().left == P.left &&
                       region.rects.front().top == P.top && region.rects.front().right == P.right &&
                       region.rects.front().bottom == P.bottom;
    clearAlpha(result, (whole ? tRegion<int>(P) : reach) ^ S);
    return S;
}

tRegion<int> shadedRegion(const InnerShadow&, const tRegion<int>& region, const RectT<int>& bounds,
                          const ShadowGeometry& g, const PixelPlane& source, PixelPlane&)
{
    // The changed pixels and where their shadow falls, both grown by the blur.
    // Changes outside the layer bounds count too: an erased part of the layer
    // still moves the shadow inside what remains. Only pixels inside the
    // bounds are ever seen, since the result blends under the layer's alpha.
    tRegion<int> moved = region.translated(g.offset);
    for (const RectT<int>& r : region.rects)
        moved.Include(r);
    return grownClipped(moved, g.size, source.bounds()) & bounds;
}

tRegion<int> shadedRegion(const OuterGlow&, const tRegion<int>& region, const RectT<int>& bounds,
                          const ShadowGeometry& g, const PixelPlane& source, PixelPlane& result)
{
    const RectT<int> P = source.bounds();
    const tRegion<int> reach = grownClipped(region, g.size, P);
    const tRegion<int> W = (reach & grown(bounds, g.size)) & P;
    // Beyond the grown layer bounds the glow is empty: every channel cleared.
    const tRegion<int> beyond = reach ^ W;
    if (!beyond.isEmpty()) {
        const PixelFormat all = source.pixelFormat(7);
        std::vector<unsigned char> zero(size_t(all.pixelSize) + 64, 0);
        fill(result, beyond, zero.data(), all);
    }
    return W;
}

tRegion<int> shadedRegion(const InnerGlow&, const tRegion<int>& region, const RectT<int>& bounds,
                          const ShadowGeometry& g, const PixelPlane& source, PixelPlane&)
{
    // As for Inner Shadow: changes outside the bounds (erased parts) still
    // change the glow inside them; only pixels inside the bounds are seen.
    return grownClipped(region, g.size, source.bounds()) & bounds;
}

} // namespace

template <class Self, class P, int Type, LayerEffect::ePriority Order>
void ShadowKind<Self, P, Type, Order>::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region,
                                                      const ChannelSet&, ChannelSet&) const
{
    growByShadow(this->params, bounds, region);
}

template <class Self, class P, int Type, LayerEffect::ePriority Order>
void ShadowKind<Self, P, Type, Order>::Apply(const tRegion<int>& region, const ChannelSet&,
                                             const PixelPlane& source, PixelPlane& result, RectT<int>& bounds,
                                             LayerEffect::sBufferMgr& pool) const
{
    const RectT<int> plane = source.bounds();
    if (region.isEmpty() || plane.isEmpty() || !source.hasChannel(ChannelAlpha)) return;
    const P& p = this->params;
    const ShadowGeometry g = geometryOf(p, plane);
    const tRegion<int> S = shadedRegion(static_cast<const Self&>(*this), region, bounds, g, source, result);
    // The inner kinds lie over the layer, inside its shape, and shade the
    // complement of its alpha; the outer ones lie behind it.
    renderShadow(p.color, p.spread, g, S, /*inner=*/Order == LayerEffect::PriorityOver, source, result, pool);
}

template class ShadowKind<DropShadow, ShadowParams, EffectDropShadow, LayerEffect::PriorityBehind>;
template class ShadowKind<InnerShadow, ShadowParams, EffectInnerShadow, LayerEffect::PriorityOver>;
template class ShadowKind<OuterGlow, GlowParams, EffectOuterGlow, LayerEffect::PriorityBehind>;
template class ShadowKind<InnerGlow, GlowParams, EffectInnerGlow, LayerEffect::PriorityOver>;

DropShadow::DropShadow() = default;

InnerShadow::InnerShadow() = default;

OuterGlow::OuterGlow() = default;

InnerGlow::InnerGlow() = default;

} // namespace Document
} // namespace Qorva
