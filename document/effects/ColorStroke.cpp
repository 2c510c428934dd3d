// Color Stroke: a band measured as a true distance from the outline where
// the layer's alpha crosses the threshold, located to a fraction of a pixel
// from the alphas on both sides of it, and its combiner.
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/ContainerCopy.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {

using namespace DataStorage;
using namespace EffectDetail;

namespace {

template <class T> struct SampleTraits;
template <> struct SampleTraits<unsigned char>
{
    static constexpr ChannelType type = ChannelTypeUInt8;
    static constexpr float max = 255.0f;
};
template <> struct SampleTraits<unsigned short>
{
    static constexpr ChannelType type = ChannelTypeUInt16;
    static constexpr float max = 65535.0f;
};
template <> struct SampleTraits<float>
{
    static constexpr ChannelType type = ChannelTypeFloat;
    static constexpr float max = 1.0f;
};

// Integer samples: negatives and NaN to 0, truncated, saturated.
template <class T> T toSample(float v)
{
    if (!(v > 0.0f)) return T(0);
    if (v >= SampleTraits<T>::max + 1.0f) return T(SampleTraits<T>::max);
    return T(v);
}
template <> float toSample<float>(float v)
{
    if (!(v > 0.0f)) return 0.0f;
    return std::min(v, 1.0f);
}

struct StrokeGeometry
{
    float a; // extent of the band
    int c;   // radius of the outline search
    int r;   // reach: radius and smoothing
};

StrokeGeometry strokeGeometry(const ColorStroke::EffectParams& p)
{
    StrokeGeometry g;
    g.a = p.position == 1 ? (float(p.size) + 1.0f) * 0.5f : float(p.size);
    // Stored sizes beyond any plane are bounded before they enter region arithmetic.
    g.c = boundedReach(std::isfinite(g.a) ? (long long)g.a : 0LL);
    g.r = boundedReach((long long)g.c + (long long)p.smooth);
    return g;
}

// A change moves the outline pixels next to it, whose points reach c further
// and whose band the blur spreads by smooth: one pixel beyond the reach.
int changeReach(const StrokeGeometry& g)
{
    return g.r + 1;
}

// The outline search around a block reads the neighbours of outline pixels
// up to c away from it.
int searchMargin(const StrokeGeometry& g)
{
    return g.c + 1;
}

// Every pixel that re-rendering the change reads. The stroke's combiner
// writes the layer's cached alpha under the band, so the cache must be
// rebuilt from the layer wherever the rendering reads it, not only where the
// stroke changes: the dirty region covers the whole read.
int readReach(const StrokeGeometry& g)
{
    return boundedReach((long long)changeReach(g) + (g.r - g.c) + searchMargin(g));
}

// Moves a window read over `inner` (stride inner width) into place inside
// `outer` (stride outer width), zero around it.
void spreadInto(float* data, const RectT<int>& inner, const RectT<int>& outer)
{
    const int iw = inner.width(), ow = outer.width();
    if (inner.isEmpty()) {
        std::fill(data, data + size_t(ow) * outer.height(), 0.0f);
        return;
    }
    // Back to front, so that no row is overwritten before it moves.
    for (int y = outer.bottom - 1; y >= outer.top; --y) {
        float* dst = data + size_t(y - outer.top) * ow;
        if (y < inner.top || y >= inner.bottom) {
            std::fill(dst, dst + ow, 0.0f);
            continue;
        }
        const float* src = data + size_t(y - inner.top) * iw;
        const int shift = inner.left - outer.left;
        std::memmove(dst + shift, src, size_t(iw) * sizeof(float));
        std::fill(dst, dst + shift, 0.0f);
        std::fill(dst + shift + iw, dst + ow, 0.0f);
    }
}

} // namespace

ColorStrokeParams::ColorStrokeParams()
    : EffectParamBlock(new ColorStroke::StrokeCombiner), color(QColor(Qt::black))
{
}

LayerCombiner* ColorStrokeParams::copyCombiner(const LayerCombiner& combiner)
{
    return new ColorStroke::StrokeCombiner(combiner);
}

ColorStroke::ColorStroke() = default;

void ColorStroke::EvalLayerDirty(const RectT<int>&, tRegion<int>& region, const ChannelSet& blendChannels,
                                 ChannelSet& channels) const
{
    channels |= blendChannels;
    if (region.isEmpty()) return;
    const StrokeGeometry g = strokeGeometry(params);
    const int n = std::max(2 * g.r, readReach(g));
    if (region.rects.size() == 1) {
        region = tRegion<int>(grown(region.rects.front(), n));
        return;
    }
    tRegion<int> out;
    for (const RectT<int>& r : region.rects)
        out.Include(grown(r, n));
    region = out;
}

void ColorStroke::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source,
                        PixelPlane& result, RectT<int>& bounds, sBufferMgr& pool) const
{
    const StrokeGeometry g = strokeGeometry(params);
    bounds = grown(bounds, g.r);
    if (!source.hasChannel(ChannelAlpha)) return;
    switch (source.commonType()) {
    case ChannelTypeUInt8:
        DoStroke<unsigned char>(region, bounds, source, result, params, pool);
        break;
    case ChannelTypeUInt16:
        DoStroke<unsigned short>(region, bounds, source, result, params, pool);
        break;
    case ChannelTypeFloat:
        DoStroke<float>(region, bounds, source, result, params, pool);
        break;
    default:
        break;
    }
}

template <class T>
void DoStroke(const tRegion<int>& region, RectT<int>& bounds, const PixelPlane& source, PixelPlane& result,
              const ColorStroke::EffectParams& params, LayerEffect::sBufferMgr& pool)
{
    const RectT<int> P = source.bounds();
    if (P.isEmpty() || region.isEmpty()) return;
    const StrokeGeometry g = strokeGeometry(params);
    const float a = g.a;
    const int c = g.c;
    const float M = SampleTraits<T>::max;
    const float t = float(params.border) * 0.01f * M;
    const int position = params.position;
    const PixelFormat alphaFormat(ChannelSet(1, ChannelAlpha), SampleTraits<T>::type);

    const tRegion<int> changed = grownClipped(region, changeReach(g), P);
    const tRegion<int> Q = (changed & grown(bounds, g.r)) & P;

    // Nothing of the change within reach of the layer: only the clearing.
    const tRegion<int> cleared = changed ^ Q;
    if (!cleared.isEmpty()) {
        const PixelFormat all = source.pixelFormat(7);
        std::vector<unsigned char> zero(size_t(all.pixelSize) + 64, 0);
        fill(result, cleared, zero.data(), all);
    }
    if (Q.isEmpty()) return;

    // Every pixel whose stroke the blur of Q reads.
    const int s = std::min(boundedReach(params.smooth), std::max(P.width(), P.height()));
    const RectT<int> K = grownClipped(Q, s, P).BoundsBox();
    PixelPlane* scratch = poolPlane(pool, QStringLiteral("tmp_pp"), SampleTraits<T>::type, source.size(),
                                    ChannelSet(1, ChannelAlpha));

    const int nx = (K.width() + 1023) / 1024, ny = (K.height() + 1023) / 1024;
    const int bw = nx && ny ? (K.width() + nx - 1) / nx : 1024;
    const int bh = nx && ny ? (K.height() + ny - 1) / ny : 1024;
    const int margin = searchMargin(g);
    for (int by = K.top; by < K.bottom; by += bh) {
        for (int bx = K.left; bx < K.right; bx += bw) {
            const RectT<int> G = RectT<int>(bx, by, bx + bw, by + bh) & K;
            const RectT<int> A = grown(G, margin) & P;
            const int wA = A.width(), hA = A.height();
            const size_t n = size_t(wA) * size_t(hA);
            T* data = poolBlock<T>(pool, QStringLiteral("Data_buf"), (unsigned long)n);
            unsigned char* L = poolBlock<unsigned char>(pool, QStringLiteral("Mask_buf"), (unsigned long)n);
            float* D = poolBlock<float>(pool, QStringLiteral("Float_buf"), (unsigned long)n);
            getData(source, A, data, unsigned(wA * sizeof(T)), alphaFormat);
            const bool outer = position == 2;
            for (size_t i = 0; i < n; ++i) {
                const bool in = float(data[i]) >= t;
                L[i] = (outer ? !in : in) ? 1 : 0;
                D[i] = a * a;
            }
            for (int y = 0; y < hA; ++y) {
                for (int x = 0; x < wA; ++x) {
                    const size_t i = size_t(y) * wA + x;
                    if (!L[i]) continue;
                    const size_t left = x > 0 ? i - 1 : i, right = x + 1 < wA ? i + 1 : i;
                    const size_t up = y > 0 ? i - wA : i, down = y + 1 < hA ? i + wA : i;
                    if (L[left] && L[right] && L[up] && L[down]) continue;
                    const float U = float(data[i]);
                    float V = 0.0f, X = 0.0f;
                    if (L[left] && !L[right])
                        V = (U - t) / (U - float(data[right]));
                    else if (!L[left] && L[right])
                        V = -(U - t) / (U - float(data[left]));
                    if (L[up] && !L[down])
                        X = (U - t) / (U - float(data[down]));
                    else if (!L[up] && L[down])
                        X = -(U - t) / (U - float(data[up]));
                    if (std::fabs(V) > 1e-6f && std::fabs(X) > 1e-6f) {
                        const float theta = std::atan(V / X);
                        const float s = std::sin(theta);
                        const float nv = float(double(X * s) * std::cos(double(theta)));
                        X = X * s * s;
                        V = nv;
                    }
                    const int y0 = std::max(0, y - c), y1 = std::min(hA - 1, y + c);
                    const int x0 = std::max(0, x - c), x1 = std::min(wA - 1, x + c);
                    for (int qy = y0; qy <= y1; ++qy) {
                        const float dy = float(qy - y) - X;
                        float* row = D + size_t(qy) * wA;
                        for (int qx = x0; qx <= x1; ++qx) {
                            const float dx = float(qx - x) - V;
                            row[qx] = std::min(row[qx], dx * dx + dy * dy);
                        }
                    }
                }
            }
            const float aa = a * a;
            for (size_t i = 0; i < n; ++i) {
                const float d2 = D[i];
                const float d = std::sqrt(d2);
                const float F = d > a - 1.0f ? std::max(a - d, 0.0f) : 1.0f;
                const float E = d < 1.0f ? std::max(1.0f - d, 0.0f) : 1.0f;
                float coverage = 0.0f;
                if (position == 1)
                    coverage = aa > d2 ? F : 0.0f;
                else if (position == 0 || position == 2)
                    coverage = L[i] ? (aa > d2 ? F : 0.0f) : (d2 < 1.0f ? E : 0.0f);
                data[i] = toSample<T>(coverage * M);
            }
            const T* first = data + size_t(G.top - A.top) * wA + (G.left - A.left);
            setData(*scratch, G, first, unsigned(wA * sizeof(T)), alphaFormat);
        }
    }

    fillColour(result, tRegion<int>(Q.BoundsBox()), params.color, source);
    if (params.smooth <= 0) {
        copy(*result.channelReadWrite(ChannelAlpha), *scratch, ChannelAlpha, Q, PointT<int>(0, 0));
        return;
    }
    // The truncated Gaussian of deviation smooth / 3 gives each pixel a value
    // of its own neighbourhood, so a partial re-render matches a whole one.
    const RectT<int> box = Q.BoundsBox();
    for (int top = box.top; top < box.bottom; top += 1024) {
        const RectT<int> band(box.left, top, box.right, std::min(top + 1024, box.bottom));
        const tRegion<int> part = Q & band;
        if (part.isEmpty()) continue;
        const RectT<int> W = grown(band, s);
        const unsigned long count = (unsigned long)W.width() * (unsigned long)W.height();
        float* window = poolBlock<float>(pool, QStringLiteral("Stroke_window"), count);
        float* soft = poolBlock<float>(pool, QStringLiteral("Stroke_blurred"), count);
        // The scratch plane may be larger than the layer: beyond it lies nothing.
        readAlpha(*scratch, W & P, window);
        spreadInto(window, W & P, W);
        const RectT<int> target(s, s, s + band.width(), s + band.height());
        blurWindow(window, W.width(), W.height(), target, s, soft, pool, QStringLiteral("Stroke_columns"));
        writeAlpha(result, part, soft, W.topLeft(), W.width());
    }
}

template void DoStroke<unsigned char>(const tRegion<int>&, RectT<int>&, const PixelPlane&, PixelPlane&,
                                      const ColorStroke::EffectParams&, LayerEffect::sBufferMgr&);
template void DoStroke<unsigned short>(const tRegion<int>&, RectT<int>&, const PixelPlane&, PixelPlane&,
                                       const ColorStroke::EffectParams&, LayerEffect::sBufferMgr&);
template void DoStroke<float>(const tRegion<int>&, RectT<int>&, const PixelPlane&, PixelPlane&,
                              const ColorStroke::EffectParams&, LayerEffect::sBufferMgr&);

namespace {

template <class T>
void composeStrokeAlpha(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& mask, float opacity)
{
    const PixelFormat format(ChannelSet(1, ChannelAlpha), SampleTraits<T>::type);
    const float M = SampleTraits<T>::max;
    const float target = opacity * M;
    T alpha[64 * 64];
    T coverage[64 * 64];
    for (const RectT<int>& rect : region.rects) {
        const RectT<int> r = rect & dst.bounds() & mask.bounds();
        if (r.isEmpty()) continue;
        // Tile by tile, on the tile grid of the store.
        for (int ty = r.top & ~63; ty < r.bottom; ty += 64)
            for (int tx = r.left & ~63; tx < r.right; tx += 64) {
                const RectT<int> part = RectT<int>(tx, ty, tx + 64, ty + 64) & r;
                if (part.isEmpty()) continue;
                const unsigned stride = unsigned(part.width() * sizeof(T));
                getData(dst, part, alpha, stride, format);
                getData(mask, part, coverage, stride, format);
                const int count = part.width() * part.height();
                for (int i = 0; i < count; ++i) {
                    // Interpolated in sample units, so that no coverage keeps
                    // the alpha exactly and full coverage gives the opacity.
                    const float m = float(coverage[i]);
                    if (m <= 0.0f) continue;
                    const float a = float(alpha[i]);
                    const float v = m >= M ? target : a + (m / M) * (target - a);
                    alpha[i] = toSample<T>(v);
                }
                setData(dst, part, alpha, stride, format);
            }
    }
}

} // namespace

void ColorStroke::StrokeCombiner::Apply(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                                        const PointT<int>& srcOffset, const ChannelSet& channels,
                                        const DataChannel* mask, bool alphaFollowsSource) const
{
    if (BlendFunction f = Function())
        f(dst, region, src, srcOffset, channels, mask, alphaFollowsSource, 1.0f);
    if (!mask || !dst.hasChannel(ChannelAlpha) || region.isEmpty()) return;
    const PixelPlane coverage(*mask, ChannelAlpha);
    switch (dst.commonType()) {
    case ChannelTypeUInt8:
        composeStrokeAlpha<unsigned char>(dst, region, coverage, Opacity());
        break;
    case ChannelTypeUInt16:
        composeStrokeAlpha<unsigned short>(dst, region, coverage, Opacity());
        break;
    case ChannelTypeFloat:
        composeStrokeAlpha<float>(dst, region, coverage, Opacity());
        break;
    default:
        break;
    }
}

} // namespace Document
} // namespace Qorva
