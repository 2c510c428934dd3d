// The hand-vectorised all-8-bit blend runs against the scalar kernel: the
// exact-division substitutes over their whole input ranges, and every path of
// every vector build over random and extreme samples, with run lengths that
// leave scalar tails.
#include "blend/normal/BlendRow8.h"
#include "blend/normal/BlendKernel.h"
#include "blend/normal/BlendRow8Impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#if defined(__SSE2__)

namespace {

using namespace Qorva::DataStorage;
using Qorva::SizeT;
using V = BlendRow8::Sse2;
using K = BlendRow8::Row8<V>;

std::uint16_t lane(__m128i v, int i)
{
    alignas(16) std::uint16_t out[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), v);
    return out[i];
}

std::uint32_t lane32(__m128i v, int i)
{
    alignas(16) std::uint32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), v);
    return out[i];
}

// Every pair a, b of 16-bit values: the lane split equals the scalar quotient.
TEST(BlendRow8Division, MulDiv65535MatchesIntegerDivisionForEveryPair)
{
    const __m128i offsets = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    std::uint64_t mismatches = 0;
    for (std::uint32_t a = 0; a <= 65535; ++a) {
        const __m128i va = _mm_set1_epi16(static_cast<short>(a));
        for (std::uint32_t b0 = 0; b0 <= 65535; b0 += 8) {
            const __m128i got =
                K::mulDiv65535(va, _mm_add_epi16(_mm_set1_epi16(static_cast<short>(b0)), offsets));
            // Compare against the scalar form for the whole vector at once.
            alignas(16) std::uint16_t want[8];
            for (int i = 0; i < 8; ++i)
                want[i] = static_cast<std::uint16_t>((a * (b0 + i) + 32767u) / 65535u);
            const __m128i diff = _mm_xor_si128(got, _mm_load_si128(reinterpret_cast<const __m128i*>(want)));
            mismatches += _mm_movemask_epi8(_mm_cmpeq_epi16(diff, _mm_setzero_si128())) != 0xffff;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// Every N <= ar with 0 < ar <= 65535: the float quotient with its remainder
// test equals ((N * 65535) / ar + 127) / 257.
TEST(BlendRow8Division, StoreQuotientMatchesIntegerDivisionForEveryNumerator)
{
    std::uint64_t mismatches = 0;
    for (std::uint32_t ar = 1; ar <= 65535; ++ar) {
        const __m128i var = _mm_set1_epi32(static_cast<int>(ar));
        for (std::uint32_t n0 = 0; n0 <= ar; n0 += 4) {
            const __m128i vn = _mm_setr_epi32(int(n0), int(n0 + 1), int(n0 + 2), int(n0 + 3));
            const __m128i got = K::storeQuotient(vn, var);
            for (std::uint32_t i = 0; i < 4 && n0 + i <= ar; ++i) {
                const std::uint32_t q = (n0 + i) * 65535u / ar;
                mismatches += lane32(got, int(i)) != (q + 127u) / 257u;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// The same through the reciprocal of ar that the multi-channel runs share:
// the processor's estimate, and the correctly rounded one.
TEST(BlendRow8Division, ReciprocalQuotientMatchesIntegerDivisionForEveryNumerator)
{
    std::uint64_t mismatches = 0;
    for (std::uint32_t ar = 1; ar <= 65535; ++ar) {
        const __m128 fa = _mm_set1_ps(float(ar));
        const __m128 fa127 = _mm_mul_ps(fa, _mm_set1_ps(-127.0f));
        for (const __m128 rcp : {_mm_rcp_ps(fa), _mm_div_ps(_mm_set1_ps(1.0f), fa)}) {
            for (std::uint32_t n0 = 0; n0 <= ar; n0 += 4) {
                const __m128i vn = _mm_setr_epi32(int(n0), int(n0 + 1), int(n0 + 2), int(n0 + 3));
                const __m128i got = K::storeQuotientRcp(vn, fa, fa127, rcp);
                for (std::uint32_t i = 0; i < 4 && n0 + i <= ar; ++i) {
                    const std::uint32_t q = (n0 + i) * 65535u / ar;
                    mismatches += lane32(got, int(i)) != (q + 127u) / 257u;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(BlendRow8Division, Div255MatchesIntegerDivisionUpToTheLerpMaximum)
{
    for (std::uint32_t n = 0; n <= 65152; ++n)
        ASSERT_EQ(lane(K::div255(_mm_set1_epi16(static_cast<short>(n))), 0), n / 255u) << n;
    for (std::uint32_t n = 0; n <= 65535; ++n)
        ASSERT_EQ(lane(K::div255Any(_mm_set1_epi16(static_cast<short>(n))), 0), n / 255u) << n;
}

// Every pair of 8-bit values widened by 257.
TEST(BlendRow8Division, MulDiv8MatchesTheWidenedProductForEveryPair)
{
    for (std::uint32_t x = 0; x < 256; ++x) {
        for (std::uint32_t y = 0; y < 256; ++y) {
            const __m128i got = K::mulDiv8(_mm_set1_epi16(short(x)), _mm_set1_epi16(short(y)));
            ASSERT_EQ(lane(got, 0), (x * 257u * y * 257u + 32767u) / 65535u) << x << " " << y;
        }
    }
}

struct Build
{
    const char* name;
    const BlendRow8::Detail::Table* table;
};

std::vector<Build> builds()
{
    std::vector<Build> b{{"sse2", &BlendRow8::Detail::tableSse2()}};
#if defined(LARKFEN_BLEND_HAVE_AVX2)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        b.push_back({"avx2", &BlendRow8::Detail::tableAvx2()});
#endif
    return b;
}

// Random samples with a quarter of them forced to 0 or 255, so that zero
// and full alphas (and the kept backdrop) are common.
std::vector<std::uint8_t> samples(std::mt19937& rng, std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (auto& x : v) {
        const std::uint32_t r = rng();
        x = (r & 7) == 0 ? 0 : (r & 7) == 1 ? 255 : static_cast<std::uint8_t>(r >> 8);
    }
    return v;
}

// The scalar kernel on one sample: runs shorter than a vector never enter
// the vector code.
std::uint8_t scalar(int path, std::uint8_t coeff, std::uint8_t x1, std::uint8_t a1, std::uint8_t x2,
                    std::uint8_t a2)
{
    std::uint8_t d = 0;
    BlendKernel<-1, -1, -1, -1>::run(path, coeff, &d, &x1, &a1, &x2, &a2, SizeT<int>(1, 1));
    return d;
}

// Runs the vector build's function for a path; the uniform factors come from
// a2[0] as the kernel computes them.
std::size_t runBuild(const BlendRow8::Detail::Table& t, int path, std::uint8_t c, std::uint8_t* d,
                     const std::uint8_t* x1, const std::uint8_t* a1, const std::uint8_t* x2,
                     const std::uint8_t* a2, std::size_t n)
{
    const std::uint8_t uniform8 = productSample<-1>(a2[0], c);
    switch (path) {
    case 1:
        return t.blendUniform(d, x1, a1, x2, static_cast<std::uint16_t>(uniform8 * 257u), n);
    case 2:
        return t.blendUnit(d, x1, a1, x2, a2, n);
    case 3:
        return t.lerpUnit(d, x1, x2, a2, n);
    case 4:
        return t.lerpUniform(d, x1, x2, uniform8, n);
    case 5:
        return t.lerpGeneral(d, x1, x2, a2, c, n);
    default:
        return t.blendGeneral(d, x1, a1, x2, a2, c, n);
    }
}

class BlendRow8Paths : public ::testing::TestWithParam<int>
{
};

// 2^20 random samples per coefficient and path; paths 1 and 4 read a2[0]
// only, so their runs are short and many.
TEST_P(BlendRow8Paths, EveryBuildMatchesTheScalarKernel)
{
    const int path = GetParam();
    const bool uniform = path == 1 || path == 4;
    const std::size_t run = uniform ? 37 : 4096 + 13;
    std::mt19937 rng(static_cast<unsigned>(path) + 11);
    for (const Build& b : builds()) {
        for (const int c : {0, 1, 128, 204, 254, 255}) {
            for (int rep = 0; rep < (1 << 20) / int(run) / 6; ++rep) {
                const auto x1 = samples(rng, run), a1 = samples(rng, run), x2 = samples(rng, run),
                           a2 = samples(rng, run);
                std::vector<std::uint8_t> d(run, 0);
                const std::size_t done = runBuild(*b.table, path, std::uint8_t(c), d.data(), x1.data(),
                                                  a1.data(), x2.data(), a2.data(), run);
                ASSERT_EQ(done % 8, 0u);
                ASSERT_GT(done, run - 17);
                for (std::size_t i = 0; i < done; ++i) {
                    const std::uint8_t want =
                        scalar(path, std::uint8_t(c), x1[i], a1[i], x2[i], uniform ? a2[0] : a2[i]);
                    ASSERT_EQ(d[i], want) << b.name << " coefficient " << c << " sample " << i << ": x1 "
                                          << int(x1[i]) << " a1 " << int(a1[i]) << " x2 " << int(x2[i])
                                          << " a2 " << int(uniform ? a2[0] : a2[i]);
                }
                for (std::size_t i = done; i < run; ++i)
                    ASSERT_EQ(d[i], 0) << "the tail is the caller's";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, BlendRow8Paths, ::testing::Values(0, 1, 2, 3, 4, 5));

// Paths 0 to 2 over three channels sharing the alphas equal the one-channel
// runs channel by channel, in every build; the third channel is written in
// place over its backdrop colour.
TEST(BlendRow8Channels, EveryBuildMatchesTheOneChannelRuns)
{
    constexpr std::size_t run = 4096 + 13;
    std::mt19937 rng(23);
    for (const Build& b : builds()) {
        for (const int path : {0, 1, 2}) {
            for (const int c : {0, 1, 128, 204, 255}) {
                const auto a1 = samples(rng, run), a2 = samples(rng, run);
                std::vector<std::uint8_t> x1[3], x2[3], d[3], want[3];
                for (int k = 0; k < 3; ++k) {
                    x1[k] = samples(rng, run);
                    x2[k] = samples(rng, run);
                    want[k].assign(run, 0);
                    runBuild(*b.table, path, std::uint8_t(c), want[k].data(), x1[k].data(), a1.data(),
                             x2[k].data(), a2.data(), run);
                    d[k].assign(run, 0);
                }
                d[2] = x1[2];
                std::uint8_t* dp[3] = {d[0].data(), d[1].data(), d[2].data()};
                const std::uint8_t* x1p[3] = {x1[0].data(), x1[1].data(), d[2].data()};
                const std::uint8_t* x2p[3] = {x2[0].data(), x2[1].data(), x2[2].data()};
                const std::uint8_t uniform8 = productSample<-1>(a2[0], std::uint8_t(c));
                const std::size_t done =
                    path == 1   ? b.table->blendUniformChannels(dp, x1p, a1.data(), x2p,
                                                                std::uint16_t(uniform8 * 257u), 3, run)
                    : path == 2 ? b.table->blendUnitChannels(dp, x1p, a1.data(), x2p, a2.data(), 3, run)
                                : b.table->blendGeneralChannels(dp, x1p, a1.data(), x2p, a2.data(),
                                                                std::uint8_t(c), 3, run);
                ASSERT_GT(done, run - 17);
                for (int k = 0; k < 3; ++k)
                    for (std::size_t i = 0; i < done; ++i)
                        ASSERT_EQ(d[k][i], want[k][i]) << b.name << " path " << path << " coefficient " << c
                                                       << " channel " << k << " sample " << i;
            }
        }
    }
}

// Every x1, a1, x2 with the source alpha factors that matter most: the 16-bit
// blend of path 1 over its whole 8-bit input cube.
TEST(BlendRow8Blend, UniformPathMatchesScalarOverEveryColourAndBackdropAlpha)
{
    const BlendRow8::Detail::Table& t = *builds().back().table;
    std::vector<std::uint8_t> x1(256), a1(256), x2(256), d(256);
    for (const int s8 : {1, 77, 128, 254}) {
        for (int b = 0; b < 256; ++b) {
            for (int x = 0; x < 256; ++x) {
                for (int i = 0; i < 256; ++i) {
                    x1[i] = std::uint8_t(x);
                    a1[i] = std::uint8_t(b);
                    x2[i] = std::uint8_t(i);
                }
                ASSERT_EQ(
                    t.blendUniform(d.data(), x1.data(), a1.data(), x2.data(), std::uint16_t(s8 * 257), 256),
                    256u);
                for (int i = 0; i < 256; ++i) {
                    const std::uint8_t a2 = std::uint8_t(s8);
                    ASSERT_EQ(d[i], scalar(1, 255, x1[i], a1[i], x2[i], a2))
                        << "s " << s8 << " x1 " << x << " a1 " << b << " x2 " << i;
                }
            }
        }
    }
}

} // namespace

#endif
