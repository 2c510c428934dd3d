// The vector bodies of the all-8-bit blend-mode runs, written once over a
// small set of float-lane operations and compiled once per instruction set
// (CombinerRow8Sse2.cpp, CombinerRow8Avx2.cpp). Everything here sits in an
// unnamed namespace and uses nothing but intrinsics: a shared inline function
// built with AVX2 enabled could otherwise be picked by the linker for callers
// on processors without it.
//
// Every value of the 8-bit arithmetic is an integer below 2^24 (the largest,
// a sum of two products of three samples plus the rounding term, is at most
// 255^3 + 32258), so single-precision lanes hold them exactly and the sums and
// products of the scalar kernel come out exact. The integer divisions become:
// - n / d for the constants 255 and 65025: the truncated product with the
//   rounded reciprocal is within 2^-15 of the quotient (below 256), so it is
//   the floor or one off; the exact remainder n - q d (below 2^24) puts it right.
// - t * 255 / ar with t < ar <= 255: the correctly rounded quotient of two
//   exact integers is an integer exactly when the real one is, and otherwise
//   lies at least 1 / 255 from the next integer, far more than its rounding
//   error (2^-17 below 256), so truncating it gives the floor.
// The tests check each over its whole input range against integer division.
#pragma once

#if defined(__SSE2__)

#include "blend/modes/CombinerRow8.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace CombinerRow8 {
namespace {

// Four float lanes in an SSE2 register.
struct Sse2
{
    using F = __m128;
    static constexpr std::size_t lanes = 4;

    static F load(const std::uint8_t* p)
    {
        const __m128i z = _mm_setzero_si128();
        const __m128i b = _mm_loadu_si32(p);
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(b, z), z));
    }
    // Lanes hold integers 0..255.
    static void store(std::uint8_t* p, F v)
    {
        __m128i x = _mm_cvttps_epi32(v);
        x = _mm_packs_epi32(x, x);
        _mm_storeu_si32(p, _mm_packus_epi16(x, x));
    }
    static F loadU32(const std::uint32_t* p)
    {
        return _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static void storeU32(std::uint32_t* p, F v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_cvttps_epi32(v));
    }
    static F set1(float v) { return _mm_set1_ps(v); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F div(F a, F b) { return _mm_div_ps(a, b); }
    static F min(F a, F b) { return _mm_min_ps(a, b); }
    static F max(F a, F b) { return _mm_max_ps(a, b); }
    static F truncate(F a) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(a)); }
    static F ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F eq(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static F bitAnd(F mask, F a) { return _mm_and_ps(mask, a); }
    // mask ? a : b
    static F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
};

#if defined(__AVX2__)
// Eight float lanes.
struct Avx2
{
    using F = __m256;
    static constexpr std::size_t lanes = 8;

    static F load(const std::uint8_t* p)
    {
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static void store(std::uint8_t* p, F v)
    {
        const __m256i x = _mm256_cvttps_epi32(v);
        const __m128i w = _mm_packs_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w, w));
    }
    static F loadU32(const std::uint32_t* p)
    {
        return _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    static void storeU32(std::uint32_t* p, F v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_cvttps_epi32(v));
    }
    static F set1(float v) { return _mm256_set1_ps(v); }
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F div(F a, F b) { return _mm256_div_ps(a, b); }
    static F min(F a, F b) { return _mm256_min_ps(a, b); }
    static F max(F a, F b) { return _mm256_max_ps(a, b); }
    static F truncate(F a) { return _mm256_cvtepi32_ps(_mm256_cvttps_epi32(a)); }
    static F ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static F lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F eq(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static F bitAnd(F mask, F a) { return _mm256_and_ps(mask, a); }
    static F select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
};
#endif

template <class V> struct Row8
{
    using F = typename V::F;

    // floor(n / d) for exact integers n < 2^24 and d in {255, 65025}.
    static F floorDiv(F n, float d, float reciprocal)
    {
        const F fd = V::set1(d);
        const F q = V::truncate(V::mul(n, V::set1(reciprocal)));
        const F r = V::sub(n, V::mul(q, fd));
        const F one = V::set1(1.0f);
        return V::sub(V::add(q, V::bitAnd(V::ge(r, fd), one)), V::bitAnd(V::lt(r, V::set1(0.0f)), one));
    }
    static F div255(F n) { return floorDiv(n, 255.0f, 1.0f / 255.0f); }
    static F div65025(F n) { return floorDiv(n, 65025.0f, 1.0f / 65025.0f); }
    // (x y + 127) / 255
    static F p8(F x, F y) { return div255(V::add(V::mul(x, y), V::set1(127.0f))); }
    // floor(t * 255 / ar) for t < ar, ar >= 1
    static F quotient(F t, F ar) { return V::truncate(V::div(V::mul(t, V::set1(255.0f)), ar)); }

    // The premultiplied result colour co of CombinerTerm<...>::int8.
    template <CombinerRowMode M> static F term(F x1, F a1, F x2, F as)
    {
        const F k255 = V::set1(255.0f);
        if constexpr (M == CombinerRowMode::Darken || M == CombinerRowMode::Lighten) {
            const F k = V::set1(32258.0f);
            const F s = div65025(V::add(
                V::add(V::mul(V::mul(V::sub(k255, as), x1), a1), V::mul(V::mul(V::sub(k255, a1), x2), as)),
                k));
            const F m1 = div65025(V::add(V::mul(V::mul(x2, as), a1), k));
            const F m2 = div65025(V::add(V::mul(V::mul(x1, a1), as), k));
            return V::add(s, M == CombinerRowMode::Lighten ? V::max(m1, m2) : V::min(m1, m2));
        } else {
            const F cb = p8(x1, a1), cs = p8(x2, as);
            if constexpr (M == CombinerRowMode::Multiply) {
                const F s = div255(V::add(V::add(V::mul(V::sub(k255, as), cb), V::mul(V::sub(k255, a1), cs)),
                                          V::set1(127.0f)));
                return V::add(s, p8(cs, cb));
            } else {
                return V::sub(V::add(cb, cs), p8(cs, cb));
            }
        }
    }

    // What depends on the alphas alone, shared by the colour channels.
    struct Alphas
    {
        F a1, as, ar, arSafe, none;
    };

    template <bool Full> static Alphas alphas(F a1, F a2, F c)
    {
        Alphas a;
        a.a1 = a1;
        a.as = Full ? a2 : p8(a2, c);
        a.ar = V::sub(V::add(a1, a.as), p8(a1, a.as));
        // A zero ar keeps x1; its lanes divide by 1 instead of 0.
        a.arSafe = V::max(a.ar, V::set1(1.0f));
        a.none = V::eq(a.ar, V::set1(0.0f));
        return a;
    }

    template <CombinerRowMode M> static F colour(const Alphas& a, F x1, F x2)
    {
        const F t = term<M>(x1, a.a1, x2, a.as);
        const F r = V::select(V::ge(t, a.ar), V::set1(255.0f), quotient(t, a.arSafe));
        return V::select(a.none, x1, r);
    }

    template <CombinerRowMode M, bool Full> static F element(F x1, F a1, F x2, F a2, F c)
    {
        return colour<M>(alphas<Full>(a1, a2, c), x1, x2);
    }

    template <CombinerRowMode M, bool Full>
    static std::size_t loop(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                            const std::uint8_t* x2, const std::uint8_t* a2, F c, std::size_t n)
    {
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes)
            V::store(d + i,
                     element<M, Full>(V::load(x1 + i), V::load(a1 + i), V::load(x2 + i), V::load(a2 + i), c));
        return i;
    }

    template <CombinerRowMode M>
    static std::size_t run(std::uint8_t* d, const std::uint8_t* x1, const std::uint8_t* a1,
                           const std::uint8_t* x2, const std::uint8_t* a2, std::uint8_t coeff, std::size_t n)
    {
        const F c = V::set1(static_cast<float>(coeff));
        return coeff == 255 ? loop<M, true>(d, x1, a1, x2, a2, c, n)
                            : loop<M, false>(d, x1, a1, x2, a2, c, n);
    }

    template <CombinerRowMode M, bool Full>
    static std::size_t loopChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                    const std::uint8_t* a1, const std::uint8_t* const* x2,
                                    const std::uint8_t* a2, F c, int count, std::size_t n)
    {
        std::size_t i = 0;
        for (; i + V::lanes <= n; i += V::lanes) {
            const Alphas a = alphas<Full>(V::load(a1 + i), V::load(a2 + i), c);
            for (int k = 0; k < count; ++k)
                V::store(d[k] + i, colour<M>(a, V::load(x1[k] + i), V::load(x2[k] + i)));
        }
        return i;
    }

    template <CombinerRowMode M>
    static std::size_t runChannels(std::uint8_t* const* d, const std::uint8_t* const* x1,
                                   const std::uint8_t* a1, const std::uint8_t* const* x2,
                                   const std::uint8_t* a2, std::uint8_t coeff, int count, std::size_t n)
    {
        const F c = V::set1(static_cast<float>(coeff));
        return coeff == 255 ? loopChannels<M, true>(d, x1, a1, x2, a2, c, count, n)
                            : loopChannels<M, false>(d, x1, a1, x2, a2, c, count, n);
    }

    template <F (*Op)(F)> static void divideAll(const std::uint32_t* n, std::uint32_t* q, std::size_t count)
    {
        for (std::size_t i = 0; i + V::lanes <= count; i += V::lanes)
            V::storeU32(q + i, Op(V::loadU32(n + i)));
    }

    static void quotientAll(const std::uint32_t* t, const std::uint32_t* ar, std::uint32_t* q,
                            std::size_t count)
    {
        for (std::size_t i = 0; i + V::lanes <= count; i += V::lanes)
            V::storeU32(q + i, quotient(V::loadU32(t + i), V::loadU32(ar + i)));
    }

    static const Detail::Table* table()
    {
        static constexpr Detail::Table t{
            {&run<CombinerRowMode::Darken>, &run<CombinerRowMode::Multiply>, &run<CombinerRowMode::Lighten>,
             &run<CombinerRowMode::Screen>},
            {&runChannels<CombinerRowMode::Darken>, &runChannels<CombinerRowMode::Multiply>,
             &runChannels<CombinerRowMode::Lighten>, &runChannels<CombinerRowMode::Screen>},
            &divideAll<&div255>,
            &divideAll<&div65025>,
            &quotientAll,
            V::lanes};
        return &t;
    }
};

} // namespace
} // namespace CombinerRow8
} // namespace DataStorage
} // namespace Qorva

#endif
