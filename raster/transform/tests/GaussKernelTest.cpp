// Gaussian kernels: lengths, limits and the values of the worked sigmas.
#include "raster/transform/GaussKernel.h"

#include <gtest/gtest.h>

#include <numeric>

using Qorva::DataStorage::ns_FastBlur::BuildGaussKernel1D;

struct KernelCase
{
    // Sigma 0 is a valid input: its case expects the identity kernel 0, 1, 0.
    float sigma;
    int limit;
    size_t length;
    std::vector<float> values; // empty: only the length is checked
};

class GaussKernelTest : public testing::TestWithParam<KernelCase>
{
};

TEST_P(GaussKernelTest, LengthValuesAndSum)
{
    const KernelCase& c = GetParam();
    // Seven stale elements of 42 prove that the builder sets both length and contents: with sigma
    // 1 the length stays 7, so a leftover would spoil the sum.
    std::vector<float> k(7, 42.f);
    BuildGaussKernel1D(k, c.sigma, c.limit);
    // Fatal on mismatch, because the last loop indexes k by the positions of c.values.
    ASSERT_EQ(k.size(), c.length);
    EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-6);
    for (size_t i = 0; i < k.size(); ++i)
        EXPECT_EQ(k[i], k[k.size() - 1 - i]);
    for (size_t i = 0; i < c.values.size(); ++i)
        EXPECT_NEAR(k[i], c.values[i], 1e-6) << i;
}

// The expected lengths are 2r + 1 with r three sigma rounded up, at least 1 and at most limit / 2:
// sigma 10 gives 61, while sigma 50 is cut from 301 to 255.
INSTANTIATE_TEST_SUITE_P(
    Sigmas, GaussKernelTest,
    testing::Values(
        KernelCase{0.5f, 255, 5, {0.000264f, 0.106451f, 0.786571f, 0.106451f, 0.000264f}},
        KernelCase{
            1.f, 255, 7, {0.004433f, 0.054006f, 0.242036f, 0.399050f, 0.242036f, 0.054006f, 0.004433f}},
        KernelCase{0.2f, 255, 3, {}}, KernelCase{0.25f, 255, 3, {}}, KernelCase{0.f, 255, 3, {0.f, 1.f, 0.f}},
        KernelCase{10.f, 255, 61, {}}, KernelCase{50.f, 255, 255, {}}, KernelCase{1.f, 4, 5, {}},
        KernelCase{1.f, 2, 3, {}}, KernelCase{1.f, 1, 1, {1.f}}, KernelCase{1.f, 0, 1, {1.f}}));

TEST(GaussKernel, SmallSigmaPutsAlmostAllWeightInTheCentre)
{
    std::vector<float> k;
    BuildGaussKernel1D(k, 0.2f, 255);
    EXPECT_GT(k[1], 0.999f);
}
