// Perspective Shadow: the figure projected from its foot row onto the ground,
// blurred by a recursive Gaussian whose horizontal deviation grows with the
// distance from the foot, and faded towards the far end.
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/planes/PixelPlane.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {

using namespace DataStorage;
using namespace EffectDetail;

namespace {

template <class T> struct ShadowSample;
template <> struct ShadowSample<unsigned char>
{
    static constexpr ChannelType type = ChannelTypeUInt8;
    static unsigned char from(float v) { return !(v > 0.0f) ? 0 : v >= 256.0f ? 255 : (unsigned char)v; }
};
template <> struct ShadowSample<unsigned short>
{
    static constexpr ChannelType type = ChannelTypeUInt16;
    static unsigned short from(float v)
    {
        return !(v > 0.0f) ? 0 : v >= 65536.0f ? 65535 : (unsigned short)v;
    }
};
template <> struct ShadowSample<float>
{
    static constexpr ChannelType type = ChannelTypeFloat;
    static float from(float v) { return !(v > 0.0f) ? 0.0f : std::min(v, 1.0f); }
};

struct Recursive
{
    float B, b1, b2, b3;
};

Recursive coefficients(float sigma)
{
    // A negative deviation would drive b0 through 0; it blurs as none.
    if (!(sigma > 0.0f)) sigma = 0.0f;
    float q;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = float(3.97156 - 4.14554 * std::sqrt(double(1.0f - 0.26891f * sigma)));
    else
        q = 0.229541f * sigma;
    const float q2 = q * q, q3 = q2 * q;
    const float b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    Recursive c;
    c.b1 = (2.44413f * q + 2.85619f * q2 + 1.26661f * q3) / b0;
    c.b2 = -(1.4281f * q2 + 1.26661f * q3) / b0;
    c.b3 = 0.422205f * q3 / b0;
    c.B = 1.0f - (c.b1 + c.b2 + c.b3);
    return c;
}

// Forward into f, backward into g; n is at least 3.
void recursivePass(const float* x, int n, const Recursive& k, float* f, float* g)
{
    const float all = k.b1 + k.b2 + k.b3, last2 = k.b2 + k.b3;
    f[0] = x[0];
    f[1] = k.B * x[1] + all * f[0];
    f[2] = k.B * x[2] + k.b1 * f[1] + last2 * f[0];
    for (int i = 3; i < n; ++i)
        f[i] = k.B * x[i] + k.b1 * f[i - 1] + k.b2 * f[i - 2] + k.b3 * f[i - 3];
    g[n - 1] = f[n - 1];
    g[n - 2] = k.B * f[n - 2] + all * g[n - 1];
    g[n - 3] = k.B * f[n - 3] + k.b1 * g[n - 2] + last2 * g[n - 1];
    for (int i = n - 4; i >= 0; --i)
        g[i] = k.B * f[i] + k.b1 * g[i + 1] + k.b2 * g[i + 2] + k.b3 * g[i + 3];
}

} // namespace

template <class S, class D>
void Bluring_fast_anisotropic(int width, int height, const S* input, D* output, float verticalSigma,
                              float topSigma, float bottomSigma, float* intermediate, float* line, bool clamp)
{
    if (width < 3 || height < 3) return;
    const size_t w = size_t(width);
    std::vector<float> forward(size_t(std::max(width, height)));
    std::vector<float> row(w);
    for (int i = 0; i < height; ++i) {
        const float sigma = (float(height - 1 - i) * topSigma + float(i) * bottomSigma) / float(height - 1);
        const S* in = input + size_t(i) * w;
        for (size_t x = 0; x < w; ++x)
            row[x] = float(in[x]);
        recursivePass(row.data(), width, coefficients(sigma), forward.data(), line);
        std::copy(line, line + w, intermediate + size_t(i) * w);
    }
    // Every column has the one deviation: the columns run side by side along
    // the rows, each with the same arithmetic as on its own, so the inner
    // loops stream through memory.
    const Recursive k = coefficients(verticalSigma);
    const float all = k.b1 + k.b2 + k.b3, last2 = k.b2 + k.b3;
    auto rowOf = [&](int y) { return intermediate + size_t(y) * w; };
    // Forward in place: row y of f replaces row y of the intermediate.
    {
        float* f1 = rowOf(1);
        const float* f0 = rowOf(0);
        for (size_t x = 0; x < w; ++x)
            f1[x] = k.B * f1[x] + all * f0[x];
        float* f2 = rowOf(2);
        for (size_t x = 0; x < w; ++x)
            f2[x] = k.B * f2[x] + k.b1 * f1[x] + last2 * f0[x];
        for (int y = 3; y < height; ++y) {
            float* f = rowOf(y);
            const float *p1 = rowOf(y - 1), *p2 = rowOf(y - 2), *p3 = rowOf(y - 3);
            for (size_t x = 0; x < w; ++x)
                f[x] = k.B * f[x] + k.b1 * p1[x] + k.b2 * p2[x] + k.b3 * p3[x];
        }
    }
    // Backward in place as well, then out.
    {
        const int n = height;
        float* g2 = rowOf(n - 2);
        const float* g1 = rowOf(n - 1);
        for (size_t x = 0; x < w; ++x)
            g2[x] = k.B * g2[x] + all * g1[x];
        float* g3 = rowOf(n - 3);
        for (size_t x = 0; x < w; ++x)
            g3[x] = k.B * g3[x] + k.b1 * g2[x] + last2 * g1[x];
        for (int y = n - 4; y >= 0; --y) {
            float* g = rowOf(y);
            const float *p1 = rowOf(y + 1), *p2 = rowOf(y + 2), *p3 = rowOf(y + 3);
            for (size_t x = 0; x < w; ++x)
                g[x] = k.B * g[x] + k.b1 * p1[x] + k.b2 * p2[x] + k.b3 * p3[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        const float* g = rowOf(y);
        D* out = output + size_t(y) * w;
        for (size_t x = 0; x < w; ++x)
            out[x] = D(clamp ? std::min(std::max(g[x], 0.0f), 1.0f) : g[x]);
    }
}

template void Bluring_fast_anisotropic<float, float>(int, int, const float*, float*, float, float, float,
                                                     float*, float*, bool);

PerspectiveShadowParams::PerspectiveShadowParams()
    : EffectParamBlock(new LayerCombiner), color(QColor(Qt::black))
{
}

PerspectiveShadow::PerspectiveShadow() = default;

void PerspectiveShadow::EvalLayerDirty(const RectT<int>& bounds, tRegion<int>& region, const ChannelSet&,
                                       ChannelSet&) const
{
    region.Include(bounds);
}

void PerspectiveShadow::Apply(const tRegion<int>& region, const ChannelSet&, const PixelPlane& source,
                              PixelPlane& result, RectT<int>&, sBufferMgr& pool) const
{
    if (!source.hasChannel(ChannelAlpha)) return;
    switch (source.commonType()) {
    case ChannelTypeUInt8:
        DoPerspectiveShadow<unsigned char>(region, source, result, params, pool);
        break;
    case ChannelTypeUInt16:
        DoPerspectiveShadow<unsigned short>(region, source, result, params, pool);
        break;
    case ChannelTypeFloat:
        DoPerspectiveShadow<float>(region, source, result, params, pool);
        break;
    default:
        break;
    }
}

template <class T>
void DoPerspectiveShadow(const tRegion<int>&, const PixelPlane& source, PixelPlane& result,
                         const PerspectiveShadow::EffectParams& params, LayerEffect::sBufferMgr& pool)
{
    const int W = source.width(), H = source.height();
    if (W <= 0 || H <= 0) return;
    const RectT<int> P = source.bounds();
    const PixelFormat alphaFormat(ChannelSet(1, ChannelAlpha), ShadowSample<T>::type);
    const tRegion<int> whole(P);
    auto noShadow = [&] {
        const T zero = T(0);
        fill(result, whole, &zero, alphaFormat);
        fillColour(result, whole, params.color, source);
    };
    // The recursive filter needs three samples each way.
    if (params.angle == 90 || params.angle == 270 || W < 3 || H < 3) return noShadow();

    const float s = float(params.smooth) * 0.1f;
    const float vertical = 2.5f * s, nearSigma = 0.5f * s, farSigma = 25.0f * s;
    const size_t count = size_t(W) * size_t(H);
    T* v = poolBlock<T>(pool, QStringLiteral("Data_buf"), (unsigned long)count);
    getData(source, P, v, unsigned(W * sizeof(T)), alphaFormat);

    const float angle = float(double(params.angle) * M_PI / 180.0);
    const float altitude = float(double(params.altitude) * M_PI / 180.0);
    const float k1 = std::sin(angle) * std::sin(altitude);
    const float k2 = std::sin(altitude) * std::cos(angle);
    const float ca = std::cos(altitude);

    float* F = poolBlock<float>(pool, QStringLiteral("Float_buf"), (unsigned long)count);
    int b = -1, h0 = H;
    for (int y = 0; y < H; ++y) {
        const T* row = v + size_t(y) * W;
        float* out = F + size_t(y) * W;
        for (int x = 0; x < W; ++x) {
            out[x] = 0.0f;
            if (row[x] != T(0)) {
                b = std::max(b, y);
                h0 = std::min(h0, y);
            }
        }
    }
    // No figure, no length (altitude 0, one row) or an altitude whose cosine
    // is rounding noise (90): the projection would divide by zero or scatter.
    if (b < 0 || k2 == 0.0f || std::fabs(ca) < 1e-6f) return noShadow();
    const float L = -k2 * float(b - h0) / ca;
    if (L == 0.0f || !std::isfinite(L)) return noShadow();

    for (int y = 0; y < H; ++y) {
        const float sy = float(b) + float(y - b) * -ca / k2;
        const float shift = (sy - float(b)) * k1 / ca;
        const float y0f = std::floor(sy);
        if (!(y0f >= 0.0f) || !(y0f + 1.0f < float(H))) continue;
        const int y0 = int(y0f);
        const float fy = sy - y0f;
        const T* r0 = v + size_t(y0) * W;
        const T* r1 = r0 + W;
        float* out = F + size_t(y) * W;
        for (int x = 0; x < W; ++x) {
            const float sx = float(x) + shift;
            const float x0f = std::floor(sx);
            if (!(x0f >= 0.0f) || !(x0f + 1.0f < float(W))) continue;
            const int x0 = int(x0f);
            const float fx = sx - x0f;
            out[x] = float(r0[x0]) * (1.0f - fx) * (1.0f - fy) + (1.0f - fy) * (float(r0[x0 + 1]) * fx) +
                     (1.0f - fx) * float(r1[x0]) * fy + float(r1[x0 + 1]) * fx * fy;
        }
    }

    const float spread = farSigma - nearSigma;
    const float top = float(b) * spread / L + nearSigma;
    const float bottom = nearSigma - spread * float(H - 1 - b) / L;
    float* intermediate = poolBlock<float>(pool, QStringLiteral("Float_buf2"), (unsigned long)count);
    float* line = poolBlock<float>(pool, QStringLiteral("Float_buf3"), (unsigned long)count);
    Bluring_fast_anisotropic<float, float>(W, H, F, F, vertical, top, bottom, intermediate, line, false);

    const float k = float(params.damp) * 0.01f / L;
    for (int y = 0; y < H; ++y) {
        const float fade = 1.0f - float(b - y) * k;
        const float* in = F + size_t(y) * W;
        T* out = v + size_t(y) * W;
        for (int x = 0; x < W; ++x)
            out[x] = ShadowSample<T>::from(fade * in[x]);
    }
    result.channelWriteOnly(ChannelAlpha);
    setData(result, P, v, unsigned(W * sizeof(T)), alphaFormat);
    fillColour(result, whole, params.color, source);
}

template void DoPerspectiveShadow<unsigned char>(const tRegion<int>&, const PixelPlane&, PixelPlane&,
                                                 const PerspectiveShadow::EffectParams&,
                                                 LayerEffect::sBufferMgr&);
template void DoPerspectiveShadow<unsigned short>(const tRegion<int>&, const PixelPlane&, PixelPlane&,
                                                  const PerspectiveShadow::EffectParams&,
                                                  LayerEffect::sBufferMgr&);
template void DoPerspectiveShadow<float>(const tRegion<int>&, const PixelPlane&, PixelPlane&,
                                         const PerspectiveShadow::EffectParams&, LayerEffect::sBufferMgr&);

} // namespace Document
} // namespace Qorva
