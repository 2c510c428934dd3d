// The blend terms of the separable modes in each working type: given the
// backdrop colour and alpha, the source colour and the source alpha already
// weakened by the coefficient (all in the working type), each returns the
// premultiplied result colour co that the combiner then divides by the union
// alpha. The order of operations and the roundings are part of each mode's
// results: every kernel, the scalar one and the vector rows alike, rounds
// exactly as written here.
#pragma once

#include "blend/modes/CombinerTags.h"

#include "pixels/processing/SampleArithmetic.h"

#include <cmath>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace CombinerMath {

// Rounded products of two samples in the integer working types.
inline std::uint32_t p8(std::uint32_t x, std::uint32_t y)
{
    return (x * y + 127u) / 255u;
}
inline std::uint32_t p16(std::uint32_t x, std::uint32_t y)
{
    return (x * y + 32767u) / 65535u;
}
// A product of three 8-bit samples rounded once. The rounding term is 32258
// (2 x 127 x 127), not half of 65025: such products round slightly down,
// which stored documents' composites depend on.
inline std::uint32_t t8(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return (x * y * z + 32258u) / 65025u;
}

} // namespace CombinerMath

// Indices of the modes that have hand-vectorised all-8-bit rows.
enum class CombinerRowMode : int
{
    None = -1,
    Darken = 0,
    Multiply = 1,
    Lighten = 2,
    Screen = 3,
};

template <class Tag> struct CombinerTerm;

// The base of every term without hand-vectorised rows: the scalar kernel
// computes all of its samples.
struct CombinerScalarTerm
{
    static constexpr CombinerRowMode row8 = CombinerRowMode::None;
};

// The 8-bit and 16-bit forms of a term whose integer arithmetic is one
// template over the full-scale value M (Term::integer<M>); none of these
// terms has vector rows.
template <class Term> struct CombinerIntegerTerm : CombinerScalarTerm
{
    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        return Term::template integer<255u>(x1, a1, x2, as);
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        return Term::template integer<65535u>(x1, a1, x2, as);
    }
};

template <> struct CombinerTerm<internalFuncMultiply>
{
    static constexpr CombinerRowMode row8 = CombinerRowMode::Multiply;

    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t cb = p8(x1, a1), cs = p8(x2, as);
        // The two products are added before their single rounding.
        const std::uint32_t s = ((255u - as) * cb + (255u - a1) * cs + 127u) / 255u;
        return s + p8(cs, cb);
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t cb = p16(x1, a1), cs = p16(x2, as);
        const std::uint32_t s = ((65535u - as) * cb + (65535u - a1) * cs + 32767u) / 65535u;
        return s + p16(cs, cb);
    }
    static float flt(float x1, float a1, float x2, float as)
    {
        const float cb = x1 * a1, cs = x2 * as;
        const float b = cb * cs;
        const float u = cb * (1.0f - as) + cs * (1.0f - a1);
        return b + u;
    }
};

// Darken and Lighten differ only in which of the two cross products they keep.
template <bool Lighter> struct CombinerMinMaxTerm
{
    static constexpr CombinerRowMode row8 = Lighter ? CombinerRowMode::Lighten : CombinerRowMode::Darken;

    static std::uint32_t pick(std::uint32_t m1, std::uint32_t m2)
    {
        return Lighter ? (m1 > m2 ? m1 : m2) : (m1 < m2 ? m1 : m2);
    }
    // In 8 bits every term is a product of three samples rounded once.
    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t s = ((255u - as) * x1 * a1 + (255u - a1) * x2 * as + 32258u) / 65025u;
        return s + pick(t8(x2, as, a1), t8(x1, a1, as));
    }
    // In 16 bits the premultiplied colours are rounded first.
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t cs = p16(x2, as), cb = p16(x1, a1);
        const std::uint32_t s = ((65535u - as) * cb + (65535u - a1) * cs + 32767u) / 65535u;
        return s + pick(p16(cs, a1), p16(cb, as));
    }
    // A tie or a NaN keeps the second product, the backdrop's.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float cs = x2 * as, cb = x1 * a1;
        const float m1 = a1 * cs + 0.0f, m2 = as * cb + 0.0f;
        const float m = Lighter ? (m1 > m2 ? m1 : m2) : (m1 < m2 ? m1 : m2);
        return (((1.0f - as) * cb + cs * (1.0f - a1)) + 0.0f) + m;
    }
};

template <> struct CombinerTerm<internalFuncDarken> : CombinerMinMaxTerm<false>
{
};
template <> struct CombinerTerm<internalFuncLighten> : CombinerMinMaxTerm<true>
{
};

// Screen forms co = cb + cs - cb cs directly.
template <> struct CombinerTerm<internalFuncScreen>
{
    static constexpr CombinerRowMode row8 = CombinerRowMode::Screen;

    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t cb = p8(x1, a1), cs = p8(x2, as);
        return cb + cs - p8(cs, cb);
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using namespace CombinerMath;
        const std::uint32_t cb = p16(x1, a1), cs = p16(x2, as);
        return cb + cs - p16(cs, cb);
    }
    static float flt(float x1, float a1, float x2, float as)
    {
        const float cb = a1 * x1 + 0.0f, cs = x2 * as + 0.0f;
        return (cb + cs) - (cb * cs + 0.0f);
    }
};

// Color Burn and Color Dodge divide by a colour, so their blend terms are
// formed from the unpremultiplied samples and only their branches are decided
// on the premultiplied ones (cs against 0, cb against ab, cs against as), as
// the working type rounds them. Integer ratios round half up; the caps keep
// them at full scale. Both integer working types share one body over the full
// scale M.
namespace CombinerMath {

template <std::uint32_t M> inline std::uint32_t pm(std::uint32_t x, std::uint32_t y)
{
    return (x * y + M / 2) / M;
}

} // namespace CombinerMath

// Burn forms m = full x (1 - B) and subtracts its share of the product of
// the alphas: co = T + p - p m. Where cs rounds to 0 no ratio is formed; B is
// 1 only where cb rounds back to ab (a white or transparent backdrop, or a
// very faint one just below white).
template <>
struct CombinerTerm<internalFuncColorBurn> : CombinerIntegerTerm<CombinerTerm<internalFuncColorBurn>>
{
    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::pm;
        const std::uint32_t p = pm<M>(as, a1), cb = pm<M>(x1, a1), cs = pm<M>(as, x2);
        std::uint32_t m;
        if (cs != 0) {
            // cs > 0 means x2 >= 1.
            const std::uint32_t ratio = ((M - x1) * M + x2 / 2) / x2;
            m = ratio < M ? ratio : M;
        } else {
            m = cb == a1 ? 0u : M;
        }
        // The two products are added before their single rounding.
        const std::uint32_t t = ((M - as) * cb + (M - a1) * cs + M / 2) / M;
        return t + p - pm<M>(m, p);
    }
    // A NaN cs counts as not zero and a NaN ratio passes the cap, so NaNs
    // reach the result.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float p = as * a1 + 0.0f;
        const float cb = a1 * x1 + 0.0f, cs = x2 * as + 0.0f;
        if (!(cs == 0.0f)) {
            const float ratio = (1.0f - x1) / x2;
            const float m = ratio > 1.0f ? 1.0f : ratio;
            return ((((1.0f - as) * cb + (1.0f - a1) * cs) + 0.0f) + p) - (p * m + 0.0f);
        }
        if (a1 == cb) return ((1.0f - as) * cb + 0.0f) + p;
        return (1.0f - as) * cb + 0.0f;
    }
};

// Dodge takes the ratio only where cs stays below as, which stands for a
// source colour below white; 1 - Cs is then never zero. A white source gives
// B = 1 over a visible backdrop colour and 0 over a black one. In 8 bits the
// alpha term is one rounding of the three-sample product ab as B; in 16 bits
// it is B times the already rounded product of the alphas.
template <>
struct CombinerTerm<internalFuncColorDodge> : CombinerIntegerTerm<CombinerTerm<internalFuncColorDodge>>
{
    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::pm;
        const std::uint32_t p = pm<M>(a1, as), cb = pm<M>(x1, a1), cs = pm<M>(x2, as);
        const std::uint32_t t = ((M - as) * cb + (M - a1) * cs + M / 2) / M;
        if (cs < as) {
            const std::uint32_t d = M - x2;
            const std::uint32_t q = (M * x1 + d / 2) / d;
            const std::uint32_t b = q < M ? q : M;
            if constexpr (M == 255u)
                return t + CombinerMath::t8(a1, as, b);
            else
                return t + pm<M>(b, p);
        }
        return cb != 0 ? t + p : t;
    }
    // Ordered tests: a NaN cs takes no ratio, a NaN cb counts as visible and a
    // NaN ratio passes the cap.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float p = as * a1;
        const float cb = a1 * x1 + 0.0f, cs = x2 * as + 0.0f;
        if (as > cs) {
            const float ratio = x1 / (1.0f - x2);
            const float b = ratio > 1.0f ? 1.0f : ratio;
            return (p * b + 0.0f) + (((1.0f - as) * cb + (1.0f - a1) * cs) + 0.0f);
        }
        if (!(cb == 0.0f)) return (((1.0f - as) * cb + (1.0f - a1) * cs) + 0.0f) + (p + 0.0f);
        return (1.0f - a1) * cs + 0.0f;
    }
};

// Hard Light and Overlay share their blend term H = ab as B: 2 cb cs on the
// multiply branch, ab as - 2 (as - cs)(ab - cb) on the screen branch. Both
// forms are symmetric in backdrop and source, so the modes differ only in
// which premultiplied colour decides the branch: the source's (Hard Light) or
// the backdrop's (Overlay). The rounded quotient is doubled, never the
// product, and the screen branch may round to H = -1, which must not be
// clamped: the weighted sum beside it is then at least 1.
template <bool OnBackdrop> struct CombinerContrastTerm : CombinerIntegerTerm<CombinerContrastTerm<OnBackdrop>>
{
    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::pm;
        const std::uint32_t p = pm<M>(a1, as), cb = pm<M>(x1, a1), cs = pm<M>(x2, as);
        const bool multiply = OnBackdrop ? 2u * cb <= a1 : 2u * cs <= as;
        const std::int32_t h = multiply ? 2 * std::int32_t(pm<M>(cb, cs))
                                        : std::int32_t(p) - 2 * std::int32_t(pm<M>(as - cs, a1 - cb));
        // The two products are added before their single rounding.
        const std::uint32_t s = ((M - as) * cb + (M - a1) * cs + M / 2) / M;
        return std::uint32_t(std::int32_t(s) + h);
    }
    // Ordered test: a NaN on either side takes the screen branch. The factor
    // 2 is exact, so H has its one rounding in the final subtraction.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float p = a1 * as + 0.0f;
        const float cb = x1 * a1 + 0.0f, cs = x2 * as + 0.0f;
        const bool multiply = OnBackdrop ? a1 >= cb + cb : as >= cs + cs;
        float h;
        if (multiply) {
            const float m = cb * cs + 0.0f;
            h = m + m;
        } else {
            const float d = (as - cs) * (a1 - cb) + 0.0f;
            h = p - 2.0f * d;
        }
        return ((((1.0f - as) * cb) + ((1.0f - a1) * cs)) + 0.0f) + h;
    }
};

template <> struct CombinerTerm<internalFuncHardLight> : CombinerContrastTerm<false>
{
};
template <> struct CombinerTerm<internalFuncOverlay> : CombinerContrastTerm<true>
{
};

// Soft Light is evaluated in float in every working type: its dark-backdrop
// branch is a cubic and its light one a square root, neither of which an
// integer form would round the same way. The cases are decided on the
// premultiplied colours (source against half its alpha, backdrop against a
// quarter of its own); a NaN fails every test and ends in the square-root
// case.
namespace CombinerMath {

inline float softLightNumerator(float cbu, float ab, float csu, float as)
{
    const float cb = ab * cbu, cs = csu * as, cs2 = cs + cs;
    float t;
    if (as >= cs2) {
        t = ((cs2 - as) * (1.0f - cbu) + as) * cb;
    } else if (cs2 > as && ab >= 4.0f * cb) {
        // 16 Cb^3 - 12 Cb^2 + 3 Cb, i.e. D - Cb for the cubic D.
        const float q = 4.0f * cbu;
        const float pl = (q * (1.0f + q)) * (cbu - 1.0f) + cbu * 7.0f;
        t = (cb * as) + (((cs2 - as) * ab) * pl);
    } else {
        t = (cb * as) + (((cs2 - as) * ab) * (std::sqrt(cbu) - cbu));
    }
    return ((((1.0f - as) * cb) + ((1.0f - ab) * cs)) + 0.0f) + t;
}

} // namespace CombinerMath

// In the integer working types the fractions are the integer samples (the
// source alpha after the coefficient) times the reciprocal of full scale; the
// float numerator is rounded half up to an integer, which the combiner then
// compares with and divides by the integer union alpha.
template <>
struct CombinerTerm<internalFuncSoftLight> : CombinerIntegerTerm<CombinerTerm<internalFuncSoftLight>>
{
    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        const float k = M == 255u ? kInv255 : kInv65535;
        const float co =
            CombinerMath::softLightNumerator(float(x1) * k, float(a1) * k, float(x2) * k, float(as) * k);
        // co is never negative for samples within range, so adding a half rounds.
        return std::uint32_t(std::int32_t(co * float(M) + 0.5f));
    }
    static float flt(float x1, float a1, float x2, float as)
    {
        return CombinerMath::softLightNumerator(x1, a1, x2, as);
    }
};

// Difference in premultiplied form, co = cs + cb - 2 min(cs ab, cb as); the
// arithmetic modes work on complemented colours over an ink backdrop.
template <>
struct CombinerTerm<internalFuncDifference> : CombinerIntegerTerm<CombinerTerm<internalFuncDifference>>
{
    static constexpr bool complements = true;

    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::pm;
        const std::uint32_t cb = pm<M>(x1, a1), cs = pm<M>(x2, as);
        const std::uint32_t p = pm<M>(cs, a1), q = pm<M>(cb, as);
        // p <= cs and q <= cb, so the difference is never negative.
        return cs + cb - 2u * (q <= p ? q : p);
    }
    // A NaN product keeps q.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float cb = x1 * a1 + 0.0f, cs = x2 * as + 0.0f;
        const float p = cs * a1 + 0.0f, q = cb * as + 0.0f;
        const float m = p < q ? p : q;
        return (cb + cs) + (-2.0f * m);
    }
};

// Exclusion: co = (as cb + ab cs - 2 cb cs) + ((1 - as) cb + (1 - ab) cs).
// In the integer types the doubled product is divided once and truncated
// (at full width: in 16 bits it passes 2^32), the uncovered parts are summed
// exactly and rounded once.
template <>
struct CombinerTerm<internalFuncExclusion> : CombinerIntegerTerm<CombinerTerm<internalFuncExclusion>>
{
    static constexpr bool complements = true;

    template <std::uint32_t M>
    static std::uint32_t integer(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::pm;
        const std::uint32_t cb = pm<M>(x1, a1), cs = pm<M>(x2, as);
        const std::uint64_t d = (2ull * cb * cs) / M;
        const std::uint32_t u = ((M - as) * cb + (M - a1) * cs + M / 2) / M;
        return static_cast<std::uint32_t>(std::uint64_t(pm<M>(cb, as)) + pm<M>(cs, a1) - d + u);
    }
    static float flt(float x1, float a1, float x2, float as)
    {
        const float cb = x1 * a1, cs = x2 * as;
        const float t = ((as * cb) + (a1 * cs)) - ((cs + cs) * cb);
        const float u = (cb * (1.0f - as)) + (cs * (1.0f - a1));
        return t + u;
    }
};

// Linear Dodge: co = as ab B + cb ab (1 - as) + cs as (1 - ab) with
// B = min(Cb + Cs, 1) of the unpremultiplied colours. In 8 bits each term is
// a product of three samples, the two coverage terms rounded together; in 16
// bits B is scaled by the backdrop alpha before the source alpha.
template <> struct CombinerTerm<internalFuncPlus> : CombinerScalarTerm
{
    static constexpr bool complements = true;

    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        const std::uint32_t s = x1 + x2;
        const std::uint32_t b = s < 255u ? s : 255u;
        const std::uint32_t t1 = CombinerMath::t8(as, a1, b);
        const std::uint32_t t2 = (x1 * a1 * (255u - as) + x2 * as * (255u - a1) + 32258u) / 65025u;
        return t1 + t2;
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::p16;
        const std::uint32_t s = x1 + x2;
        const std::uint32_t b = s < 65535u ? s : 65535u;
        const std::uint32_t t1 = p16(as, p16(a1, b));
        const std::uint32_t sum = p16(as, x2) * (65535u - a1) + p16(a1, x1) * (65535u - as);
        return t1 + (sum + 32767u) / 65535u;
    }
    // The clamp of B to 0..1 is formed without a branch, so a NaN sum
    // reaches the result.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float s = x1 + x2;
        const float p = s + std::fabs(s);
        const float b = ((2.0f + p) - std::fabs(p - 2.0f)) * 0.25f;
        return ((b * a1) * as) + (((x1 * a1) * (1.0f - as)) + ((x2 * as) * (1.0f - a1)));
    }
};

// The unclipped plus adds the two alpha-weighted colours, co = cb ab + cs as,
// with no blend term: only the quotient is limited. Each product rounds on
// its own and the sum is kept whole (up to twice full scale); the frame's
// comparison with the union alpha saturates it. In float the sum is limited
// to 0..1 first, by Linear Dodge's branch-free clamp.
template <> struct CombinerTerm<internalFuncPlusNoclip> : CombinerScalarTerm
{
    static constexpr bool complements = true;

    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        return CombinerMath::p8(x1, a1) + CombinerMath::p8(x2, as);
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        return CombinerMath::p16(a1, x1) + CombinerMath::p16(as, x2);
    }
    // The clamp may move a sum inside 0..1 by up to 2^-24, which a small
    // union alpha then magnifies; stored documents' composites depend on it.
    static float flt(float x1, float a1, float x2, float as)
    {
        const float t = ((a1 * x1) + 0.0f) + ((as * x2) + 0.0f);
        const float p = (0.0f + t) + std::fabs(t);
        return ((2.0f + p) - std::fabs(p - 2.0f)) * 0.25f;
    }
};

// Subtract and Divide share Linear Dodge's three terms, co = as ab B +
// cb ab (1 - as) + cs as (1 - ab), with their own B of the unpremultiplied
// colours: in 8 bits each term a product of three samples, the two coverage
// terms rounded together; in 16 bits B scaled by the backdrop alpha before
// the source alpha; in float each product formed in the order written.
template <class Blend> struct CombinerThreeTerm : CombinerScalarTerm
{
    static constexpr bool complements = true;

    static std::uint32_t int8(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        const std::uint32_t b = Blend::template integer<255u>(x1, x2);
        const std::uint32_t t1 = (x1 * a1 * (255u - as) + x2 * as * (255u - a1) + 32258u) / 65025u;
        return t1 + CombinerMath::t8(as, a1, b);
    }
    static std::uint32_t int16(std::uint32_t x1, std::uint32_t a1, std::uint32_t x2, std::uint32_t as)
    {
        using CombinerMath::p16;
        const std::uint32_t b = Blend::template integer<65535u>(x1, x2);
        // At most 65535 x 65535, so the rounding term still fits in 32 bits.
        const std::uint32_t u = p16(x2, as) * (65535u - a1) + p16(x1, a1) * (65535u - as);
        return (u + 32767u) / 65535u + p16(as, p16(a1, b));
    }
    static float flt(float x1, float a1, float x2, float as)
    {
        const float b = Blend::flt(x1, x2);
        const float t1 = ((b * a1) * as) + 0.0f;
        const float t2 = (x1 * a1) * (1.0f - as);
        const float t3 = (as * x2) * (1.0f - a1);
        return t1 + ((t2 + t3) + 0.0f);
    }
};

namespace CombinerMath {

// B = Cb - Cs where the backdrop is the lighter, else 0: the difference is
// formed only when it is positive, so it never wraps. A NaN gives 0.
struct SubtractBlend
{
    template <std::uint32_t M> static std::uint32_t integer(std::uint32_t cb, std::uint32_t cs)
    {
        return cs < cb ? cb - cs : 0u;
    }
    static float flt(float cb, float cs) { return cb > cs ? cb - cs : 0.0f; }
};

// B = 1 where Cb >= Cs (two blacks included), else Cb / Cs, truncated in the
// integer types; Cs is then above Cb and so never zero. A NaN takes the
// quotient.
struct DivideBlend
{
    template <std::uint32_t M> static std::uint32_t integer(std::uint32_t cb, std::uint32_t cs)
    {
        return cs <= cb ? M : (cb * M) / cs;
    }
    static float flt(float cb, float cs) { return cb >= cs ? 1.0f : cb / cs; }
};

} // namespace CombinerMath

template <> struct CombinerTerm<internalFuncSubtract> : CombinerThreeTerm<CombinerMath::SubtractBlend>
{
};
template <> struct CombinerTerm<internalFuncDivide> : CombinerThreeTerm<CombinerMath::DivideBlend>
{
};

} // namespace DataStorage
} // namespace Qorva
