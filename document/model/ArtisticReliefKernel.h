// The arithmetic of one point of the artistic layer's relief pass (lighting
// of the paint and the texture, composite of the paint over the background)
// and the row loop that runs it in vector lanes, compiled once per
// instruction set (ArtisticReliefRows.cpp, ArtisticReliefRowsAvx2.cpp) and
// used point by point by the rendering itself. Everything here sits in an
// unnamed namespace and calls no shared inline function: a copy built with
// AVX2 enabled could otherwise be picked by the linker for callers on
// processors without it. No build of this file may contract multiplications
// and additions (no FMA): every build computes the same values.
#pragma once

#include "document/model/ArtisticReliefRows.h"

#include <cstdint>

namespace Qorva {
namespace Document {
namespace ArtisticRelief {
namespace {

constexpr int Side = 64;

inline float minf(float a, float b)
{
    return b < a ? b : a;
}

inline float maxf(float a, float b)
{
    return a < b ? b : a;
}

// Half away from zero.
inline int rnd(float v)
{
    return v < 0 ? int(v - 0.5f) : int(v + 0.5f);
}

inline std::uint8_t toByte(float v)
{
    const int i = rnd(v);
    return std::uint8_t(i < 0 ? 0 : (i > 255 ? 255 : i));
}

// Unit length when the squared length is at least 1e-5, otherwise fallback.
inline Vec3 normalised(const Vec3& v, const Vec3& fallback)
{
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(q >= 1e-5f)) return fallback;
    const float inv = 1.0f / __builtin_sqrtf(q);
    return Vec3{v.x * inv, v.y * inv, v.z * inv};
}

// Shades a colour in 0..1 with the unit normal n: only the luma changes.
// Inlined into the per-point code, which calls it up to twice a point.
__attribute__((always_inline)) inline void shade(const Vec3& n, const Vec3& light, float rgb[3])
{
    const float nl = n.x * light.x + n.y * light.y + n.z * light.z;
    const float k = nl >= 0 ? 0.5f * (nl - 0.6f) : -0.3f;
    const float sp = maxf(0.0f, 2.0f * maxf(nl, 0.0f) * n.z - light.z);
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    float y = 0.299f * r + 0.587f * g + 0.114f * b;
    const float cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
    const float cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
    y += k;
    if (sp > 0) {
        // sp^32 by five squarings: within a few ulps of powf, and it runs
        // for every painted point.
        float s = sp * sp;
        s *= s;
        s *= s;
        s *= s;
        s *= s;
        y += s * minf(1.0f - y, 0.8f * y);
    }
    rgb[0] = minf(1.0f, maxf(0.0f, y + 1.402f * cr));
    rgb[1] = minf(1.0f, maxf(0.0f, y - 0.34414f * cb - 0.71414f * cr));
    rgb[2] = minf(1.0f, maxf(0.0f, y + 1.772f * cb));
}

// The integer quotient of num (0..130050) and den (1..255) through a float
// reciprocal, corrected by one where rounding put it off: a hardware divide
// per channel and point would dominate the composite.
inline int divide(int num, int den)
{
    int q = int(float(num) * (1.0f / float(den)));
    if (q * den > num)
        --q;
    else if ((q + 1) * den <= num)
        ++q;
    return q;
}

// One point of the relief pass: the paint shaded with its normal over the
// background, shaded with the texture's normal, composited in integers.
// Relief: the texture has a relief (textureRough > 0); Texture: the
// background is shaded at all; Paint: paint is present. tx and ty are the
// texture's height differences, depth its 255 / textureRough; l, r, u and d
// the paint bump's neighbours; f and paint the paint's alpha and colour, g
// and back the background's. out receives alpha, red, green and blue.
template <bool Relief, bool Texture, bool Paint>
__attribute__((always_inline)) inline void
renderPoint(const Vec3& light, float tx, float ty, float depth, float l, float r, float u, float d, int f,
            int g, const int paint[3], const int back[3], std::uint8_t out[4])
{
    Vec3 tn{0, 0, 1};
    if (Relief) tn = normalised(Vec3{tx, ty, depth}, Vec3{0, 0, 1});
    int p[3] = {0, 0, 0};
    if (Paint) {
        Vec3 pn = normalised(Vec3{l - r, u - d, 1.0f}, Vec3{l - r, u - d, 1.0f});
        if (Relief) pn = normalised(Vec3{pn.x + tn.x, pn.y + tn.y, pn.z + tn.z - 1.0f}, Vec3{0, 0, 1});
        float rgb[3] = {paint[0] / 255.0f, paint[1] / 255.0f, paint[2] / 255.0f};
        shade(pn, light, rgb);
        for (int i = 0; i < 3; ++i)
            p[i] = f > 0 ? toByte(rgb[i] * 255.0f) : 0;
    }
    int b[3] = {back[0], back[1], back[2]};
    if (Texture) {
        float rgb[3] = {back[0] / 255.0f, back[1] / 255.0f, back[2] / 255.0f};
        shade(tn, light, rgb);
        for (int i = 0; i < 3; ++i)
            b[i] = toByte(rgb[i] * 255.0f);
    }
    // Without background or under opaque paint the paint stands alone. Both
    // results are formed so that the choice is a select; a is above 0
    // wherever the composite is chosen.
    const bool alone = g == 0 || f == 255;
    const int a = f + g - (f * g) / 255;
    const int divisor = a > 0 ? a : 1;
    out[0] = std::uint8_t(alone ? f : a);
    for (int i = 0; i < 3; ++i) {
        const int mixed = divide((b[i] * (255 - f) * g) / 255 + p[i] * f, divisor);
        out[1 + i] = std::uint8_t(alone ? p[i] : (mixed < 255 ? mixed : 255));
    }
}

// The points of one row, lane by lane: the arithmetic of renderPoint for
// each point, which the compiler runs in vector lanes (square roots and
// divisions included, so the values do not change). The arrays are
// parameters of their own so that the compiler knows them apart.
template <bool Relief, bool Texture, bool Paint>
__attribute__((noinline)) void
renderLanes(int n, const Vec3 light, float depth, const float* __restrict tx, const float* __restrict ty,
            const float* __restrict c, const std::uint8_t* __restrict pa, const std::uint8_t* __restrict pr,
            const std::uint8_t* __restrict pg, const std::uint8_t* __restrict pb,
            const std::uint8_t* __restrict ba, const std::uint8_t* __restrict br,
            const std::uint8_t* __restrict bg, const std::uint8_t* __restrict bb,
            std::uint8_t* __restrict out)
{
    constexpr int Plane = Side * Side;
    for (int i = 0; i < n; ++i) {
        const int paint[3] = {Paint ? pr[i] : 0, Paint ? pg[i] : 0, Paint ? pb[i] : 0};
        const int back[3] = {br[i], bg[i], bb[i]};
        std::uint8_t point[4];
        renderPoint<Relief, Texture, Paint>(light, Relief ? tx[i] : 0.0f, Relief ? ty[i] : 0.0f, depth,
                                            Paint ? c[i - 1] : 0.0f, Paint ? c[i + 1] : 0.0f,
                                            Paint ? c[i - Side] : 0.0f, Paint ? c[i + Side] : 0.0f,
                                            Paint ? pa[i] : 0, ba[i], paint, back, point);
        for (int k = 0; k < 4; ++k)
            out[k * Plane + i] = point[k];
    }
}

template <bool Relief, bool Texture, bool Paint> void renderPoints(const sReliefRow& row)
{
    renderLanes<Relief, Texture, Paint>(row.count, row.light, row.depth, row.tx, row.ty, row.bump,
                                        row.paint[0], row.paint[1], row.paint[2], row.paint[3], row.back[0],
                                        row.back[1], row.back[2], row.back[3], row.out);
}

// Keep in step with sReliefRowKernels: one entry per combination that occurs.
inline sReliefRowKernels makeKernels()
{
    sReliefRowKernels k;
    k.reliefPaint = &renderPoints<true, true, true>;
    k.relief = &renderPoints<true, true, false>;
    k.texturePaint = &renderPoints<false, true, true>;
    k.texture = &renderPoints<false, true, false>;
    k.paint = &renderPoints<false, false, true>;
    return k;
}

} // namespace
} // namespace ArtisticRelief
} // namespace Document
} // namespace Qorva
