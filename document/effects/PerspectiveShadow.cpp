// Perspective Shadow: the figure projected from its foot row onto the ground,
// blurred by a recursive Gaussian whose horizontal deviation grows with the
// distance from the foot, and faded towards the far end.
#include "document/effects/EffectSupport.h"
#include "document/effects/LayerEffects.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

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

// Far from the figure the filter's tails decay into subnormal numbers, on
// which the processor's arithmetic is many times slower (it made up most of
// the blur's time). They lie far below anything a sample can show, so they
// count as zero while the filter runs; the thread's own setting is restored.
class FlushSubnormals
{
public:
#if defined(__SSE2__)
    FlushSubnormals() : m_saved(_mm_getcsr())
    {
        _mm_setcsr(m_saved | FlushToZero | DenormalsAreZero);
    }
    ~FlushSubnormals()
    {
        _mm_setcsr(m_saved);
    }

private:
    static constexpr unsigned int FlushToZero = 0x8000, DenormalsAreZero = 0x0040;
    unsigned int m_saved;
#endif
};

// The rows are filtered this many at a time, side by side: each row has its
// own deviation, but the rows are independent, so the same step of all of
// them runs in vector lanes instead of one long dependency chain per row.
constexpr int RowLanes = 16;

// The coefficients of the rows of one block, one lane each.
struct LaneCoefficients
{
    alignas(64) float B[RowLanes];
    alignas(64) float b1[RowLanes];
    alignas(64) float b2[RowLanes];
    alignas(64) float b3[RowLanes];
    alignas(64) float all[RowLanes];
    alignas(64) float last2[RowLanes];

    void set(int lane, const Recursive& k)
    {
        B[lane] = k.B;
        b1[lane] = k.b1;
        b2[lane] = k.b2;
        b3[lane] = k.b3;
        all[lane] = k.b1 + k.b2 + k.b3;
        last2[lane] = k.b2 + k.b3;
    }
};

// One forward and one backward pass over RowLanes sequences of n >= 3 values
// in place, value i of lane l at p[i * RowLanes + l]. Each lane performs the
// operations of a single sequence in their order, so the results do not
// depend on the neighbouring lanes.
void recursiveLanes(float* p, int n, const LaneCoefficients& k)
{
    constexpr int L = RowLanes;
    for (int l = 0; l < L; ++l)
        p[L + l] = k.B[l] * p[L + l] + k.all[l] * p[l];
    for (int l = 0; l < L; ++l)
        p[2 * L + l] = k.B[l] * p[2 * L + l] + k.b1[l] * p[L + l] + k.last2[l] * p[l];
    for (int i = 3; i < n; ++i) {
        float* x = p + size_t(i) * L;
        for (int l = 0; l < L; ++l)
            x[l] = k.B[l] * x[l] + k.b1[l] * x[l - L] + k.b2[l] * x[l - 2 * L] + k.b3[l] * x[l - 3 * L];
    }
    float* last = p + size_t(n - 1) * L;
    for (int l = 0; l < L; ++l)
        last[l - L] = k.B[l] * last[l - L] + k.all[l] * last[l];
    for (int l = 0; l < L; ++l)
        last[l - 2 * L] = k.B[l] * last[l - 2 * L] + k.b1[l] * last[l - L] + k.last2[l] * last[l];
    for (int i = n - 4; i >= 0; --i) {
        float* g = p + size_t(i) * L;
        for (int l = 0; l < L; ++l)
            g[l] = k.B[l] * g[l] + k.b1[l] * g[l + L] + k.b2[l] * g[l + 2 * L] + k.b3[l] * g[l + 3 * L];
    }
}

// The row pass, then the column pass, of the anisotropic filter. The column
// pass runs forward as soon as a block of rows is filtered, while those rows
// are still in cache, and backward through a ring of four rows; each finished
// row goes to sink(y, row), from the last row up to the first, so that the
// caller can take it without another sweep over the image. width and height
// are at least 3; the intermediate image holds the forward column values.
template <class S, class Sink>
void anisotropicBlur(int width, int height, const S* input, float verticalSigma, float topSigma,
                     float bottomSigma, float* intermediate, Sink&& sink)
{
    constexpr int L = RowLanes;
    const FlushSubnormals flush;
    const size_t w = size_t(width);
    auto rowOf = [&](int y) { return intermediate + size_t(y) * w; };
    const Recursive k = coefficients(verticalSigma);
    const float all = k.b1 + k.b2 + k.b3, last2 = k.b2 + k.b3;

    std::vector<float> lanes(w * L);
    LaneCoefficients rowK;
    for (int r0 = 0; r0 < height; r0 += L) {
        const int rows = std::min(L, height - r0);
        // Lanes past the last row repeat it; their results are not used.
        const S* in[L];
        for (int l = 0; l < L; ++l) {
            const int i = r0 + std::min(l, rows - 1);
            rowK.set(l, coefficients((float(height - 1 - i) * topSigma + float(i) * bottomSigma) /
                                     float(height - 1)));
            in[l] = input + size_t(i) * w;
        }
        // Transposed in squares of L x L, which stay in the first-level cache.
        for (size_t x0 = 0; x0 < w; x0 += L) {
            const size_t x1 = std::min(w, x0 + L);
            for (int l = 0; l < L; ++l)
                for (size_t x = x0; x < x1; ++x)
                    lanes[x * L + size_t(l)] = float(in[l][x]);
        }
        recursiveLanes(lanes.data(), width, rowK);
        for (size_t x0 = 0; x0 < w; x0 += L) {
            const size_t x1 = std::min(w, x0 + L);
            for (int l = 0; l < rows; ++l) {
                float* out = rowOf(r0 + l);
                for (size_t x = x0; x < x1; ++x)
                    out[x] = lanes[x * L + size_t(l)];
            }
        }
        // Forward down the columns, in place: row y of f replaces row y.
        for (int y = std::max(r0, 1); y < r0 + rows; ++y) {
            float* f = rowOf(y);
            const float* p1 = rowOf(y - 1);
            if (y == 1) {
                for (size_t x = 0; x < w; ++x)
                    f[x] = k.B * f[x] + all * p1[x];
            } else if (y == 2) {
                const float* p2 = rowOf(0);
                for (size_t x = 0; x < w; ++x)
                    f[x] = k.B * f[x] + k.b1 * p1[x] + last2 * p2[x];
            } else {
                const float *p2 = rowOf(y - 2), *p3 = rowOf(y - 3);
                for (size_t x = 0; x < w; ++x)
                    f[x] = k.B * f[x] + k.b1 * p1[x] + k.b2 * p2[x] + k.b3 * p3[x];
            }
        }
    }

    // Backward up the columns; the three rows below the current one are all
    // it needs, so they are kept in a ring instead of a second image.
    std::vector<float> ring(4 * w);
    auto ringRow = [&](int y) { return ring.data() + size_t(y & 3) * w; };
    for (int y = height - 1; y >= 0; --y) {
        float* g = ringRow(y);
        const float* f = rowOf(y);
        const float* g1 = ringRow(y + 1);
        if (y == height - 1) {
            std::copy(f, f + w, g);
        } else if (y == height - 2) {
            for (size_t x = 0; x < w; ++x)
                g[x] = k.B * f[x] + all * g1[x];
        } else if (y == height - 3) {
            const float* g2 = ringRow(y + 2);
            for (size_t x = 0; x < w; ++x)
                g[x] = k.B * f[x] + k.b1 * g1[x] + last2 * g2[x];
        } else {
            const float *g2 = ringRow(y + 2), *g3 = ringRow(y + 3);
            for (size_t x = 0; x < w; ++x)
                g[x] = k.B * f[x] + k.b1 * g1[x] + k.b2 * g2[x] + k.b3 * g3[x];
        }
        sink(y, static_cast<const float*>(g));
    }
}

} // namespace

// The line is not needed: the rows are filtered in blocks of their own.
template <class S, class D>
void Bluring_fast_anisotropic(int width, int height, const S* input, D* output, float verticalSigma,
                              float topSigma, float bottomSigma, float* intermediate, float*, bool clamp)
{
    if (width < 3 || height < 3) return;
    const size_t w = size_t(width);
    // The input is read whole before the first output row is written, so
    // the two may be one array.
    anisotropicBlur(width, height, input, verticalSigma, topSigma, bottomSigma, intermediate,
                    [&](int y, const float* g) {
                        D* out = output + size_t(y) * w;
                        for (size_t x = 0; x < w; ++x)
                            out[x] = D(clamp ? std::min(std::max(g[x], 0.0f), 1.0f) : g[x]);
                    });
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
    // Only whether a row holds any alpha matters for the foot and the head:
    // look from each end for the first such row.
    auto rowHasAlpha = [&](int y) {
        const T* row = v + size_t(y) * W;
        return std::any_of(row, row + W, [](T a) { return a != T(0); });
    };
    int h0 = 0;
    while (h0 < H && !rowHasAlpha(h0))
        ++h0;
    int b = H - 1;
    while (b >= h0 && !rowHasAlpha(b))
        --b;
    if (h0 == H) b = -1;
    // No figure, no length (altitude 0, one row) or an altitude whose cosine
    // is rounding noise (90): the projection would divide by zero or scatter.
    if (b < 0 || k2 == 0.0f || std::fabs(ca) < 1e-6f) return noShadow();
    const float L = -k2 * float(b - h0) / ca;
    if (L == 0.0f || !std::isfinite(L)) return noShadow();

    // Every sample of F is written here, the ones that sample nothing as 0.
    const float lastX = float(W - 1);
    for (int y = 0; y < H; ++y) {
        const float sy = float(b) + float(y - b) * -ca / k2;
        const float shift = (sy - float(b)) * k1 / ca;
        const float y0f = std::floor(sy);
        float* out = F + size_t(y) * W;
        if (!(y0f >= 0.0f) || !(y0f + 1.0f < float(H))) {
            std::fill(out, out + W, 0.0f);
            continue;
        }
        const int y0 = int(y0f);
        const float fy = sy - y0f;
        const T* r0 = v + size_t(y0) * W;
        const T* r1 = r0 + W;
        for (int x = 0; x < W; ++x) {
            const float sx = float(x) + shift;
            // floor(sx) lies in 0..W - 2 exactly when sx lies in [0, W - 1),
            // and there truncation is the floor.
            if (!(sx >= 0.0f && sx < lastX)) {
                out[x] = 0.0f;
                continue;
            }
            const int x0 = int(sx);
            const float fx = sx - float(x0);
            out[x] = float(r0[x0]) * (1.0f - fx) * (1.0f - fy) + (1.0f - fy) * (float(r0[x0 + 1]) * fx) +
                     (1.0f - fx) * float(r1[x0]) * fy + float(r1[x0 + 1]) * fx * fy;
        }
    }

    const float spread = farSigma - nearSigma;
    const float top = float(b) * spread / L + nearSigma;
    const float bottom = nearSigma - spread * float(H - 1 - b) / L;
    float* intermediate = poolBlock<float>(pool, QStringLiteral("Float_buf2"), (unsigned long)count);
    poolBlock<float>(pool, QStringLiteral("Float_buf3"), (unsigned long)count);
    // The blurred rows are faded and converted as the blur finishes them,
    // which is the blur into F followed by the fading, without the sweeps
    // over F in between.
    const float k = float(params.damp) * 0.01f / L;
    anisotropicBlur(W, H, F, vertical, top, bottom, intermediate, [&](int y, const float* in) {
        const float fade = 1.0f - float(b - y) * k;
        T* out = v + size_t(y) * W;
        for (int x = 0; x < W; ++x)
            out[x] = ShadowSample<T>::from(fade * in[x]);
    });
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
