// The hand-vectorised all-16-bit blend runs against the scalar kernel: every
// path over random and extreme samples, out of place and in place, with run
// lengths that do not end on a whole vector, and the blend's quotient over
// every resulting alpha.
#include "blend/normal/BlendRow16.h"
#include "blend/normal/BlendKernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace Qorva::DataStorage;
using Qorva::SizeT;

const BlendRow16::Detail::Table* avx2()
{
#if defined(LARKFEN_BLEND_HAVE_AVX2)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return &BlendRow16::Detail::tableAvx2();
#endif
    return nullptr;
}

// Random samples with a third of them forced to the values where the
// arithmetic turns: 0, 1, the middle and the top.
std::vector<std::uint16_t> samples(std::mt19937& rng, std::size_t n)
{
    static const std::uint16_t edges[] = {0, 1, 2, 32767, 32768, 65534, 65535};
    std::vector<std::uint16_t> v(n);
    for (auto& x : v) {
        const std::uint32_t r = rng();
        x = (r % 3) == 0 ? edges[(r >> 2) % 7] : static_cast<std::uint16_t>(r >> 16);
    }
    return v;
}

// The scalar kernel on one sample: a run shorter than a vector never enters
// the vector code.
std::uint16_t scalar(int path, std::uint16_t coeff, std::uint16_t x1, std::uint16_t a1, std::uint16_t x2,
                     std::uint16_t a2)
{
    std::uint16_t d = 0;
    BlendKernel<-2, -2, -2, -2>::run(path, coeff, &d, &x1, &a1, &x2, &a2, SizeT<int>(1, 1));
    return d;
}

// The vector function of a path; the uniform factors come from a2[0] as the
// kernel computes them.
std::size_t runPath(const BlendRow16::Detail::Table& t, int path, std::uint16_t c, std::uint16_t* d,
                    const std::uint16_t* x1, const std::uint16_t* a1, const std::uint16_t* x2,
                    const std::uint16_t* a2, std::size_t n)
{
    const std::uint16_t uniform = productSample<-2>(a2[0], c);
    switch (path) {
    case 1:
        return t.blendUniform(d, x1, a1, x2, uniform, n);
    case 2:
        return t.blendUnit(d, x1, a1, x2, a2, n);
    case 3:
        return t.lerpUnit(d, x1, x2, a2, n);
    case 4:
        return t.lerpUniform(d, x1, x2, uniform, n);
    case 5:
        return t.lerpGeneral(d, x1, x2, a2, c, n);
    default:
        return t.blendGeneral(d, x1, a1, x2, a2, c, n);
    }
}

class BlendRow16Paths : public ::testing::TestWithParam<int>
{
};

// 2^20 samples per path; paths 1 and 4 read a2[0] only, so their runs are
// short and many.
TEST_P(BlendRow16Paths, Avx2BuildMatchesTheScalarKernel)
{
    const BlendRow16::Detail::Table* t = avx2();
    if (!t) GTEST_SKIP() << "no AVX2 on this processor";
    const int path = GetParam();
    const bool uniform = path == 1 || path == 4;
    const std::size_t run = uniform ? 37 : 4096 + 13;
    std::mt19937 rng(static_cast<unsigned>(path) + 5);
    for (const int c : {0, 1, 257, 32768, 40000, 65534, 65535}) {
        for (int rep = 0; rep < (1 << 20) / int(run) / 7; ++rep) {
            const auto x1 = samples(rng, run), a1 = samples(rng, run), x2 = samples(rng, run),
                       a2 = samples(rng, run);
            std::vector<std::uint16_t> d(run, 0);
            const std::size_t done = runPath(*t, path, std::uint16_t(c), d.data(), x1.data(), a1.data(),
                                             x2.data(), a2.data(), run);
            ASSERT_EQ(done, run);
            for (std::size_t i = 0; i < run; ++i) {
                const std::uint16_t a = uniform ? a2[0] : a2[i];
                ASSERT_EQ(d[i], scalar(path, std::uint16_t(c), x1[i], a1[i], x2[i], a))
                    << "coefficient " << c << " sample " << i << ": x1 " << x1[i] << " a1 " << a1[i] << " x2 "
                    << x2[i] << " a2 " << a;
            }
            // In place, over the backdrop colour: the last vector overlaps the
            // one before it and must still read the backdrop as it was.
            std::vector<std::uint16_t> inPlace = x1;
            runPath(*t, path, std::uint16_t(c), inPlace.data(), inPlace.data(), a1.data(), x2.data(),
                    a2.data(), run);
            ASSERT_EQ(inPlace, d) << "coefficient " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, BlendRow16Paths, ::testing::Values(0, 1, 2, 3, 4, 5));

// A run shorter than a vector is left whole to the scalar kernel; one of a
// vector and one sample more is computed whole.
TEST(BlendRow16Runs, ShortRunsAreLeftToTheCaller)
{
    const BlendRow16::Detail::Table* t = avx2();
    if (!t) GTEST_SKIP() << "no AVX2 on this processor";
    std::vector<std::uint16_t> x1(17, 1000), a1(17, 40000), x2(17, 50000), a2(17, 50000), d(17, 7);
    EXPECT_EQ(t->blendUnit(d.data(), x1.data(), a1.data(), x2.data(), a2.data(), 15), 0u);
    EXPECT_EQ(t->lerpUnit(d.data(), x1.data(), x2.data(), a2.data(), 15), 0u);
    EXPECT_EQ(d, std::vector<std::uint16_t>(17, 7));
    EXPECT_EQ(t->lerpUnit(d.data(), x1.data(), x2.data(), a2.data(), 17), 17u);
    EXPECT_EQ(d, std::vector<std::uint16_t>(17, scalar(3, 65535, 1000, 40000, 50000, 50000)));
}

// Over a transparent backdrop the resulting alpha is the source alpha s and
// the quotient is (s x2 / 65535) * 65535 / s: every s from 1 to 65535 with
// 64 source colours each, the extremes included.
TEST(BlendRow16Quotient, UnitPathOverATransparentBackdropMatchesForEverySourceAlpha)
{
    const BlendRow16::Detail::Table* t = avx2();
    if (!t) GTEST_SKIP() << "no AVX2 on this processor";
    constexpr std::size_t run = 64;
    std::vector<std::uint16_t> x1(run, 4321), a1(run, 0), x2(run), a2(run), d(run);
    for (std::size_t i = 0; i < run; ++i)
        x2[i] = i + 1 == run ? 65535 : static_cast<std::uint16_t>(i * 1031);
    for (std::uint32_t s = 1; s <= 65535; ++s) {
        a2.assign(run, static_cast<std::uint16_t>(s));
        ASSERT_EQ(t->blendUnit(d.data(), x1.data(), a1.data(), x2.data(), a2.data(), run), run);
        for (std::size_t i = 0; i < run; ++i)
            ASSERT_EQ(d[i], scalar(2, 65535, x1[i], 0, x2[i], std::uint16_t(s)))
                << "s " << s << " x2 " << x2[i];
    }
}

} // namespace
