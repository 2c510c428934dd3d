// The vector bodies of the all-8-bit blend runs, written once over a small
// set of 16-bit-lane operations and compiled once per instruction set
// (BlendRow8Sse2.cpp, BlendRow8Avx2.cpp). Everything here sits in an unnamed
// namespace and uses nothing but intrinsics: a shared inline function built
// with AVX2 enabled could otherwise be picked by the linker for callers on
// processors without it.
//
// The exact integer quotients of the scalar kernel are kept bit for bit:
// - (a * b + 32767) / 65535 on 16-bit lanes splits the 32-bit product into
//   its halves; with n = a * b + 32767 = H * 65536 + L, the scalar identity
//   n / 65535 == (n + 1 + (n >> 16)) >> 16 becomes H + [H + L >= 65535].
//   Where both factors are 8-bit values widened by 257 it is
//   v + (2 v + 127) / 255 with v their 8-bit product (mulDiv8).
// - The final (((t1 + t2) * 65535) / ar + 127) / 257 equals
//   A = floor(255 N / ar + 127 / 257) with N = t1 + t2 <= ar. An estimate of
//   255 N / ar through the processor's reciprocal of ar (relative error at
//   most 1.5 * 2^-12, so less than 0.094 below 256), raised by 127 / 257 and
//   a margin of 0.1, truncates to A or A + 1; with the exact remainder
//   r = 255 N - t ar of that t (255 N, t ar and r are integers below 2^24,
//   exact in float), t is A + 1 exactly when 257 r < -127 ar, which 257 r
//   decides exactly: near -127 ar it is well below 2^24. No division.
// - n / 255 for n <= 65152 (the 8-bit interpolation) is (n + 1 + (n >> 8)) >> 8,
//   and for any 16-bit n it is (n * 0x8081) >> 23.
// The blend tests check each against the scalar kernel over its whole range.
#pragma once

#if defined(__SSE2__)

#include "blend/normal/BlendRow8.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {
namespace {

// Eight 16-bit lanes in an SSE2 register; a float half holds four lanes.
struct Sse2
{
    using U = __m128i;
    using F = __m128;
    static constexpr std::size_t lanes = 8;

    static U load(const std::uint8_t* p)
    {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static void store(std::uint8_t* p, U v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
    }
    static U set1(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static U zero() { return _mm_setzero_si128(); }
    static U add(U a, U b) { return _mm_add_epi16(a, b); }
    static U sub(U a, U b) { return _mm_sub_epi16(a, b); }
    static U subSat(U a, U b) { return _mm_subs_epu16(a, b); }
    static U addSat(U a, U b) { return _mm_adds_epu16(a, b); }
    static U mullo(U a, U b) { return _mm_mullo_epi16(a, b); }
    static U mulhi(U a, U b) { return _mm_mulhi_epu16(a, b); }
    static U bitOr(U a, U b) { return _mm_or_si128(a, b); }
    static U bitXor(U a, U b) { return _mm_xor_si128(a, b); }
    static U bitAnd(U a, U b) { return _mm_and_si128(a, b); }
    static U andNot(U a, U b) { return _mm_andnot_si128(a, b); }
    static U eq(U a, U b) { return _mm_cmpeq_epi16(a, b); }
    static bool anySet(U a) { return _mm_movemask_epi8(a) != 0; }
    template <int k> static U shl(U a) { return _mm_slli_epi16(a, k); }
    template <int k> static U shr(U a) { return _mm_srli_epi16(a, k); }

    static U widenLo(U a) { return _mm_unpacklo_epi16(a, _mm_setzero_si128()); }
    static U widenHi(U a) { return _mm_unpackhi_epi16(a, _mm_setzero_si128()); }
    // Inverse of widenLo/widenHi for values that fit a signed 16-bit lane.
    static U narrow(U lo, U hi) { return _mm_packs_epi32(lo, hi); }
    static F toFloat(U a) { return _mm_cvtepi32_ps(a); }
    static U truncate(F a) { return _mm_cvttps_epi32(a); }
    static F fset1(float v) { return _mm_set1_ps(v); }
    static F fmul(F a, F b) { return _mm_mul_ps(a, b); }
    static F fsub(F a, F b) { return _mm_sub_ps(a, b); }
    // Within 1.5 * 2^-12 of 1 / a (relative) on every processor.
    static F frcp(F a) { return _mm_rcp_ps(a); }
    static U flt(F a, F b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
    static F fadd(F a, F b) { return _mm_add_ps(a, b); }
    // a b + c and c - a b, rounded after each step.
    static F fmuladd(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    static F fnegmuladd(F a, F b, F c) { return _mm_sub_ps(c, _mm_mul_ps(a, b)); }
    static U add32(U a, U b) { return _mm_add_epi32(a, b); }
};

#if defined(__AVX2__)
// Sixteen 16-bit lanes. The widening and narrowing work within each 128-bit
// half, so narrow(widenLo, widenHi) restores the lane order.
struct Avx2
{
    using U = __m256i;
    using F = __m256;
    static constexpr std::size_t lanes = 16;

    static U load(const std::uint8_t* p)
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void store(std::uint8_t* p, U v)
    {
        const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), packed);
    }
    static U set1(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static U zero() { return _mm256_setzero_si256(); }
    static U add(U a, U b) { return _mm256_add_epi16(a, b); }
    static U sub(U a, U b) { return _mm256_sub_epi16(a, b); }
    static U subSat(U a, U b) { return _mm256_subs_epu16(a, b); }
    static U addSat(U a, U b) { return _mm256_adds_epu16(a, b); }
    static U mullo(U a, U b) { return _mm256_mullo_epi16(a, b); }
    static U mulhi(U a, U b) { return _mm256_mulhi_epu16(a, b); }
    static U bitOr(U a, U b) { return _mm256_or_si256(a, b); }
    static U bitXor(U a, U b) { return _mm256_xor_si256(a, b); }
    static U bitAnd(U a, U b) { return _mm256_and_si256(a, b); }
    static U andNot(U a, U b) { return _mm256_andnot_si256(a, b); }
    static U eq(U a, U b) { return _mm256_cmpeq_epi16(a, b); }
    static bool anySet(U a) { return !_mm256_testz_si256(a, a); }
    template <int k> static U shl(U a) { return _mm256_slli_epi16(a, k); }
    template <int k> static U shr(U a) { return _mm256_srli_epi16(a, k); }

    static U widenLo(U a) { return _mm256_unpacklo_epi16(a, _mm256_setzero_si256()); }
    static U widenHi(U a) { return _mm256_unpackhi_epi16(a, _mm256_setzero_si256()); }
    static U narrow(U lo, U hi) { return _mm256_packs_epi32(lo, hi); }
    static F toFloat(U a) { return _mm256_cvtepi32_ps(a); }
    static U truncate(F a) { return _mm256_cvttps_epi32(a); }
    static F fset1(float v) { return _mm256_set1_ps(v); }
    static F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F fsub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F frcp(F a) { return _mm256_rcp_ps(a); }
    static U flt(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
    static F fadd(F a, F b) { return _mm256_add_ps(a, b); }
    // a b + c and c - a b, rounded once (every processor with AVX2 that the
    // library picks this build for has FMA).
    static F fmuladd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
    static F fnegmuladd(F a, F b, F c) { return _mm256_fnmadd_ps(a, b, c); }
    static U add32(U a, U b) { return _mm256_add_epi32(a, b); }

    // What the all-16-bit runs need beyond the above: sixteen samples as
    // they lie in memory, exact division and 32-bit products.
    static U load16(const std::uint16_t* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static void store16(std::uint16_t* p, U v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Inverse of widenLo/widenHi for any 16-bit values.
    static U narrowUnsigned(U lo, U hi) { return _mm256_packus_epi32(lo, hi); }
    static F fdiv(F a, F b) { return _mm256_div_ps(a, b); }
    static U set1_32(int v) { return _mm256_set1_epi32(v); }
    static U sub32(U a, U b) { return _mm256_sub_epi32(a, b); }
    static U mullo32(U a, U b) { return _mm256_mullo_epi32(a, b); }
    static U gt32(U a, U b) { return _mm256_cmpgt_epi32(a, b); }
};
#endif

template <class V> struct Row8
{
    using U = typename V::U;
    using F = typename V::F;

    // All ones where a >= b (unsigned).
    static U geMask(U a, U b) { return V::eq(V::subSat(b, a), V::zero()); }

    // An 8-bit value widened to 16 bits: v * 257.
    static U widen257(U v) { return V::bitOr(V::template shl<8>(v), v); }

    // (a * b + 32767) / 65535 on 16-bit lanes.
    static U mulDiv65535(U a, U b)
    {
        const U lo = V::mullo(a, b);
        // The low half of a * b + 32767 and its carry into the high half.
        const U l = V::add(lo, V::set1(32767));
        const U h = V::sub(V::mulhi(a, b), geMask(lo, V::set1(32769)));
        // h + l >= 65535 exactly when their saturating sum is 65535.
        return V::sub(h, V::eq(V::addSat(h, l), V::set1(0xffff)));
    }

    // floor(n / 255) for every 16-bit n.
    static U div255Any(U n) { return V::template shr<7>(V::mulhi(n, V::set1(0x8081))); }

    // (257 x * 257 y + 32767) / 65535 for 8-bit x and y, that is
    // v + (2 v + 127) / 255 with v = x y; with v = 255 k + r the quotient is
    // 2 k + [r >= 64] + [r >= 192], two divisions of 16-bit values by 255.
    static U mulDiv8(U x, U y)
    {
        const U v = V::mullo(x, y);
        return V::add(V::add(v, div255Any(V::add(v, V::set1(191)))), div255Any(V::add(v, V::set1(63))));
    }

    // floor(255 n / ar + 127 / 257) for four or eight 32-bit lanes, ar > 0,
    // with ar given as fa, -127 ar as fa127 (both exact in float) and the
    // processor's estimate of 1 / ar as rcp.
    static U storeQuotientRcp(U n32, F fa, F fa127, F rcp)
    {
        const F fn = V::fmul(V::toFloat(n32), V::fset1(255.0f));
        const U t = V::truncate(V::fmuladd(fn, rcp, V::fset1(127.0f / 257.0f + 0.1f)));
        const F r = V::fnegmuladd(V::toFloat(t), fa, fn);
        return V::add32(t, V::flt(V::fmul(r, V::fset1(257.0f)), fa127));
    }

    static U storeQuotient(U n32, U ar32)
    {
        const F fa = V::toFloat(ar32);
        return storeQuotientRcp(n32, fa, V::fmul(fa, V::fset1(-127.0f)), V::frcp(fa));
    }

    // The 16-bit source-over blend of 8-bit samples with the 16-bit source
    // alpha factor s, stored to 8 bits; x1 stays where both alphas are zero.
    static U blend(U x1, U a1, U x2, U s)
    {
        const U a1w = widen257(a1);
        const U ar = V::sub(V::add(a1w, s), mulDiv65535(a1w, s));
        const U cb = mulDiv8(x1, a1);
        const U t1 = mulDiv65535(cb, V::bitXor(s, V::set1(0xffff)));
        const U t2 = mulDiv65535(s, widen257(x2));
        const U n = V::add(t1, t2);
        const U none = V::eq(ar, V::zero());
        // A zero ar would divide 0 by 0; those lanes take x1 below.
        const U arSafe = V::sub(ar, none);
        const U out = V::narrow(storeQuotient(V::widenLo(n), V::widenLo(arSafe)),
                                storeQuotient(V::widenHi(n), V::widenHi(arSafe)));
        return V::bitOr(V::bitAnd(none, x1), V::andNot(none, out));
    }

    // What blend() computes from the alphas alone, shared by the channels.
    struct AlphaFactors
    {
        U a1, s, notS, none;
        F faLo, faHi, fa127Lo, fa127Hi, rcpLo, rcpHi;
    };

    static AlphaFactors alphaFactors(U a1, U s)
    {
        AlphaFactors f;
        f.a1 = a1;
        f.s = s;
        f.notS = V::bitXor(s, V::set1(0xffff));
        const U a1w = widen257(a1);
        const U ar = V::sub(V::add(a1w, s), mulDiv65535(a1w, s));
        f.none = V::eq(ar, V::zero());
        const U arSafe = V::sub(ar, f.none);
        f.faLo = V::toFloat(V::widenLo(arSafe));
        f.faHi = V::toFloat(V::widenHi(arSafe));
        f.fa127Lo = V::fmul(f.faLo, V::fset1(-127.0f));
        f.fa127Hi = V::fmul(f.faHi, V::fset1(-127.0f));
        f.rcpLo = V::frcp(f.faLo);
        f.rcpHi = V::frcp(f.faHi);
        return f;
    }

    // blend() of one channel with the shared factors: the same operations.
    // Without a lane of zero alphas (keepAny false) nothing of x1 is kept.
    template <bool keepAny> static U blendChannel(const AlphaFactors& f, U x1, U x2)
    {
        const U cb = mulDiv8(x1, f.a1);
        const U t1 = mulDiv65535(cb, f.notS);
        const U t2 = mulDiv65535(f.s, widen257(x2));
        const U n = V::add(t1, t2);
        const U out = V::narrow(storeQuotientRcp(V::widenLo(n), f.faLo, f.fa127Lo, f.rcpLo),
                                storeQuotientRcp(V::widenHi(n), f.faHi, f.fa127Hi, f.rcpHi));
        if (!keepAny) return out;
        return V::bitOr(V::bitAnd(f.none, x1), V::andNot(f.none, out));
    }

    template <class S>
    static std::size_t blendChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                     const std::uint8_t* a1, const std::uint8_t* const* x2, S sourceFactor,
                                     int count, std::size_t n)
    {
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes) {
            const AlphaFactors f = alphaFactors(V::load(a1 + i), sourceFactor(i));
            if (V::anySet(f.none)) {
                for (int c = 0; c < count; ++c)
                    V::store(d[c] + i, blendChannel<true>(f, V::load(x1[c] + i), V::load(x2[c] + i)));
            } else {
                for (int c = 0; c < count; ++c)
                    V::store(d[c] + i, blendChannel<false>(f, V::load(x1[c] + i), V::load(x2[c] + i)));
            }
        }
        return i;
    }

    static std::size_t blendGeneralChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                            const std::uint8_t* a1, const std::uint8_t* const* x2,
                                            const std::uint8_t* a2, std::uint8_t coeff, int count,
                                            std::size_t n)
    {
        const U c = V::set1(coeff);
        return blendChannels(
            d, x1, a1, x2, [&](std::size_t i) { return mulDiv8(c, V::load(a2 + i)); }, count, n);
    }

    static std::size_t blendUniformChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                            const std::uint8_t* a1, const std::uint8_t* const* x2,
                                            std::uint16_t s16, int count, std::size_t n)
    {
        const U s = V::set1(s16);
        return blendChannels(
            d, x1, a1, x2, [&](std::size_t) { return s; }, count, n);
    }

    static std::size_t blendUnitChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                         const std::uint8_t* a1, const std::uint8_t* const* x2,
                                         const std::uint8_t* a2, int count, std::size_t n)
    {
        return blendChannels(
            d, x1, a1, x2, [&](std::size_t i) { return widen257(V::load(a2 + i)); }, count, n);
    }

    // n / 255 for n <= 65152.
    static U div255(U n) { return V::template shr<8>(V::add(n, V::add(V::set1(1), V::template shr<8>(n)))); }

    // (x1 * 255 + (x2 - x1) * t + 127) / 255 = (x1 * (255 - t) + x2 * t + 127) / 255.
    static U lerp(U x1, U x2, U t)
    {
        const U n = V::add(V::add(V::mullo(x1, V::sub(V::set1(255), t)), V::mullo(x2, t)), V::set1(127));
        return div255(n);
    }

    static std::size_t blendGeneral(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                                    const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff,
                                    std::size_t n)
    {
        const U c = V::set1(coeff);
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes) {
            const U s = mulDiv8(c, V::load(a2 + i));
            V::store(d + i, blend(V::load(x1 + i), V::load(a1 + i), V::load(x2 + i), s));
        }
        return i;
    }

    static std::size_t blendUniform(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                                    const std::uint8_t* x2, std::uint16_t s16, std::size_t n)
    {
        const U s = V::set1(s16);
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes)
            V::store(d + i, blend(V::load(x1 + i), V::load(a1 + i), V::load(x2 + i), s));
        return i;
    }

    static std::size_t blendUnit(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                                 const std::uint8_t* x2, const std::uint8_t* a2, std::size_t n)
    {
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes)
            V::store(d + i,
                     blend(V::load(x1 + i), V::load(a1 + i), V::load(x2 + i), widen257(V::load(a2 + i))));
        return i;
    }

    static std::size_t lerpUnit(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2,
                                const std::uint8_t* a2, std::size_t n)
    {
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes)
            V::store(d + i, lerp(V::load(x1 + i), V::load(x2 + i), V::load(a2 + i)));
        return i;
    }

    static std::size_t lerpUniform(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2,
                                   std::uint8_t t8, std::size_t n)
    {
        const U t = V::set1(t8);
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes)
            V::store(d + i, lerp(V::load(x1 + i), V::load(x2 + i), t));
        return i;
    }

    static std::size_t lerpGeneral(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* x2,
                                   const std::uint8_t* a2, std::uint8_t coeff, std::size_t n)
    {
        const U c = V::set1(coeff);
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes) {
            // The 8-bit product (c * a2 + 127) / 255 of the working type.
            const U t = div255(V::add(V::mullo(c, V::load(a2 + i)), V::set1(127)));
            V::store(d + i, lerp(V::load(x1 + i), V::load(x2 + i), t));
        }
        return i;
    }

    static const Detail::Table& table()
    {
        static constexpr Detail::Table t{
            {&blendGeneral, &blendUniform, &blendUnit, &lerpUnit, &lerpUniform, &lerpGeneral},
            &blendGeneralChannels,
            &blendUniformChannels,
            &blendUnitChannels};
        return t;
    }
};

} // namespace
} // namespace BlendRow8
} // namespace DataStorage
} // namespace Qorva

#endif
