/*
 * Checks the fixed-point products, the one-dimensional table interpolation with its reverse, and
 * the grid interpolation for each supported input count. Tables and grids are built so that the
 * right answer is known without a second implementation: identity ramps, linear grids, and random
 * grids read at their nodes. The grid tests construct a cIpol3D, ask CalcEvaluator for the routine
 * and call it through the member pointer. Random data comes from fixed seeds, so a failure can be
 * repeated.
 */
#include "color/cmm/FixedPoint.h"
#include "color/cmm/cIpol3D.h"
#include "color/cmm/cLinearIpol1D.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace Qorva::CMM;

namespace {

// Entry i is i * 257, which takes 255 to exactly 65535. The table is therefore a straight line,
// and interpolating it returns the input.
std::vector<std::uint16_t> Ramp256()
{
    std::vector<std::uint16_t> t(256);
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = std::uint16_t(i * 257);
    return t;
}

} // namespace

TEST(FixedPoint, ProductsRoundOnce)
{
    // In 15.16 format this is 1.5 * 1.5 = 2.25, or 0x24000; the next product is -0.5 * 0.5 =
    // -0.25.
    fixed15_16_t a{0x18000};
    a *= fixed15_16_t{0x18000};
    EXPECT_EQ(a.value, 0x24000);
    fixed15_16_t n{-0x8000};
    n *= fixed15_16_t{0x8000};
    EXPECT_EQ(n.value, -0x4000);
    // Past the 15.16 range a product keeps its sign at the limit.
    fixed15_16_t big{INT32_MAX};
    big *= fixed15_16_t{INT32_MAX};
    EXPECT_EQ(big.value, INT32_MAX);
    fixed15_16_t low{INT32_MIN};
    low *= fixed15_16_t{INT32_MAX};
    EXPECT_EQ(low.value, INT32_MIN);
    const vec3fixed_t v{{{0x10000}, {0x8000}, {0}}};
    const vec3wide_t r = mat33fixed_t::Unit() * v;
    EXPECT_EQ(r[0], 0x10000);
    EXPECT_EQ(r[1], 0x8000);
    EXPECT_EQ(r[2], 0);
    // A matrix product is left wide for its stage to clamp: rows of the
    // largest entries times the largest word pass 32 bits.
    mat33fixed_t m{};
    for (int j = 0; j < 3; ++j) {
        m[0][j].value = INT32_MAX;
        m[1][j].value = INT32_MIN;
    }
    const vec3fixed_t white{{{0x1FFFE}, {0x1FFFE}, {0x1FFFE}}};
    const vec3wide_t w = m * white;
    // The expected value adds the three products first and rounds once. Rounding each product
    // before adding could differ in the last bit. The result is about 1.29e10, well past 32 bits,
    // so a narrowed sum would fail.
    EXPECT_EQ(w[0], (3 * std::int64_t(INT32_MAX) * 0x1FFFE + 0x8000) >> 16);
    EXPECT_EQ(w[1], (3 * std::int64_t(INT32_MIN) * 0x1FFFE + 0x8000) >> 16);
    EXPECT_EQ(w[2], 0);
}

TEST(LinearIpol1D, IdentityTablesReturnInputs)
{
    const std::uint16_t two[2] = {0, 0xFFFF};
    const std::vector<std::uint16_t> ramp = Ramp256();
    const cLinearIpol1D p2(2), p256(256);
    // All 65536 words are tried because the result must be exact, not just close. With two entries
    // 0x8000 gets the rest 32769, and the rounding in Lerp brings it back to 32768. ASSERT stops
    // at the first miss instead of reporting thousands.
    for (int v = 0; v <= 0xFFFF; ++v) {
        ASSERT_EQ(p2.Eval016(std::uint16_t(v), two), v);
        ASSERT_EQ(p256.Eval016(std::uint16_t(v), ramp.data()), v);
        ASSERT_EQ(p256.EvalReverse016(std::uint16_t(v), ramp.data()), v);
    }
    const std::uint16_t odd[3] = {10, 20, 30000};
    // The top input has to give the last entry itself, without reading a fourth one.
    EXPECT_EQ(cLinearIpol1D(3).Eval016(0xFFFF, odd), 30000);
}

TEST(LinearIpol1D, To1516KeepsFraction)
{
    const std::uint16_t two[2] = {0, 0xFFFF};
    EXPECT_EQ(cLinearIpol1D(2).Eval016To1516(0xFFFF, two).value, 0xFFFF);
    EXPECT_EQ(cLinearIpol1D(2).Eval016To1516(0x8000, two).value, 0x8000);
}

TEST(LinearIpol1D, ReverseZerosAndPoles)
{
    const std::uint16_t startsHigh[4] = {100, 200, 300, 400};
    // No input reaches 0 in this table, as it starts at 100; the reverse answers with the lowest
    // input.
    EXPECT_EQ(cLinearIpol1D(4).EvalReverse016(0, startsHigh), 0);
    const std::uint16_t twoZeros[5] = {0, 0, 1000, 30000, 0xFFFF};
    EXPECT_EQ(cLinearIpol1D(5).EvalReverse016(0, twoZeros), 0);
    const std::uint16_t poles[5] = {0, 20000, 0xFFFF, 0xFFFF, 0xFFFF};
    // The three entries at 0xFFFF shorten the search: with D = 4 its upper end becomes 65535 / 4 +
    // 1 = 16384. The value 10000 lies in the first cell, inside that range.
    const std::uint16_t x = cLinearIpol1D(5).EvalReverse016(10000, poles);
    EXPECT_NEAR(cLinearIpol1D(5).Eval016(x, poles), 10000, 2);
    // A gamma-like table reverses to within one step of the true input.
    std::vector<std::uint16_t> g(1024);
    for (int i = 0; i < 1024; ++i)
        g[std::size_t(i)] = std::uint16_t(std::lround(65535 * std::pow(i / 1023.0, 2.2)));
    const cLinearIpol1D p(1024);
    for (int y = 1000; y < 65535; y += 997) {
        const std::uint16_t in = p.EvalReverse016(std::uint16_t(y), g.data());
        // Compares outputs, not inputs. Near white the curve rises by about 2.2 per input word, so
        // many values of y are hit by no word exactly.
        EXPECT_NEAR(p.Eval016(in, g.data()), y, 60) << y;
    }
}

TEST(Ipol3D, StridesAndRoutineChoice)
{
    const cIpol3D g(17, 3, 3, true);
    EXPECT_EQ(g.domain, 16);
    // The last input moves fastest: its step is the 3 outputs, and each earlier input multiplies
    // by 17 points, giving 51 and 867. The fourth entry, 14739, is the word count of the whole
    // grid.
    EXPECT_EQ(g.strides[0], 3);
    EXPECT_EQ(g.strides[1], 51);
    EXPECT_EQ(g.strides[2], 867);
    EXPECT_EQ(g.strides[3], 14739);
    EXPECT_TRUE(g.CalcEvaluator() == &cIpol3D::EvalTetrahedral16);
    EXPECT_TRUE(cIpol3D(17, 3, 3, false).CalcEvaluator() == &cIpol3D::Eval3Inputs);
    EXPECT_TRUE(cIpol3D(5, 1, 3, false).CalcEvaluator() == &cIpol3D::Eval1Input);
    EXPECT_TRUE(cIpol3D(5, 6, 3, false).CalcEvaluator() == &cIpol3D::Eval6Inputs);
    Qorva::TestSupport::MessageCapture messages;
    // Two and nine inputs have no routine, so the caller must test for null before calling through
    // the pointer.
    EXPECT_TRUE(cIpol3D(17, 2, 3, false).CalcEvaluator() == nullptr);
    EXPECT_TRUE(cIpol3D(17, 9, 3, false).CalcEvaluator() == nullptr);
    EXPECT_TRUE(messages.containsCritical("Unsupported restoration (2 channels)\n"));
    EXPECT_TRUE(messages.containsCritical("Unsupported restoration (9 channels)\n"));
}

// Parameters are the input count and whether the tetrahedral method is used.
class GridCorners : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

TEST_P(GridCorners, CornersAndNodesAreExact)
{
    const int inputs = std::get<0>(GetParam());
    const bool tetra = std::get<1>(GetParam());
    // Keeps the large grids small: eight inputs need 3^8 = 6561 nodes, where five points each
    // would need 390625.
    const int points = inputs > 5 ? 3 : 5;
    const int outputs = 3;
    const cIpol3D ip(points, inputs, outputs, tetra);
    std::size_t nodes = 1;
    for (int i = 0; i < inputs; ++i)
        nodes *= std::size_t(points);
    std::vector<std::uint16_t> grid(nodes * outputs);
    std::mt19937 rng(inputs * 7 + tetra);
    for (auto& w : grid)
        w = std::uint16_t(rng());
    const auto routine = ip.CalcEvaluator();
    ASSERT_TRUE(routine != nullptr);
    std::uint16_t in[8], out[16];
    // Full input on each axis selects the last node, so the output must equal the last three words
    // of the grid. Random contents make a read of a wrong node very likely to show.
    for (int i = 0; i < inputs; ++i)
        in[i] = 0xFFFF;
    (ip.*routine)(in, out, grid.data());
    for (int k = 0; k < outputs; ++k)
        EXPECT_EQ(out[k], grid[grid.size() - outputs + std::size_t(k)]);
    for (int i = 0; i < inputs; ++i)
        in[i] = 0;
    (ip.*routine)(in, out, grid.data());
    for (int k = 0; k < outputs; ++k)
        EXPECT_EQ(out[k], grid[std::size_t(k)]);
    // Inner nodes: the word nearest to node c lies a rest of at most 1/65536 past it.
    if (points == 5) {
        for (int i = 0; i < inputs; ++i)
            in[i] = std::uint16_t(std::lround((i % 5) * 65535 / 4.0));
        (ip.*routine)(in, out, grid.data());
        std::size_t node = 0;
        for (int i = 0; i < inputs; ++i)
            node = node * points + std::size_t(i % 5);
        for (int k = 0; k < outputs; ++k)
            EXPECT_NEAR(out[k], grid[node * outputs + std::size_t(k)], 3);
    }
}

// Three inputs appear twice, once for each method; two inputs are absent because CalcEvaluator has
// no routine for them.
INSTANTIATE_TEST_SUITE_P(AllRoutines, GridCorners,
                         ::testing::Values(std::make_tuple(1, false), std::make_tuple(3, false),
                                           std::make_tuple(3, true), std::make_tuple(4, false),
                                           std::make_tuple(5, false), std::make_tuple(6, false),
                                           std::make_tuple(7, false), std::make_tuple(8, false)));

TEST(Ipol3D, TrilinearAndTetrahedralAgreeOnLinearGrid)
{
    // A grid whose values are linear in the inputs: both methods give the same result.
    const int g = 9;
    std::vector<std::uint16_t> grid(std::size_t(g * g * g));
    for (int x = 0; x < g; ++x)
        for (int y = 0; y < g; ++y)
            for (int z = 0; z < g; ++z)
                grid[std::size_t((x * g + y) * g + z)] =
                    std::uint16_t((x * 3 + y * 2 + z) * 65535 / (6 * (g - 1)));
    const cIpol3D tri(g, 3, 1, false), tet(g, 3, 1, true);
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        const std::uint16_t in[3] = {std::uint16_t(rng()), std::uint16_t(rng()), std::uint16_t(rng())};
        std::uint16_t a, b;
        tri.Eval3Inputs(in, &a, grid.data());
        tet.EvalTetrahedral16(in, &b, grid.data());
        EXPECT_NEAR(a, b, 3);
        // The weights 3, 2 and 1 add up to 6, so the grid runs from 0 to exactly 65535. Its
        // entries are cut to whole words, hence the tolerance.
        const double expect = (in[0] * 3.0 + in[1] * 2.0 + in[2]) / 6.0;
        EXPECT_NEAR(a, expect, 8);
    }
}

TEST(Ipol3D, PatchIndexOnlyOnExactNodes)
{
    const cIpol3D g(33, 3, 3, false);
    const std::uint16_t last[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // The last node is 32 steps along each axis: 32 * (3 + 99 + 3267) = 107808.
    EXPECT_EQ(g.PatchLUTIndex(last, 3), 107808);
    const std::uint16_t first[3] = {0, 0, 0};
    EXPECT_EQ(g.PatchLUTIndex(first, 3), 0);
    // With 33 points the middle node lies at 32767.5, between two words, so 0x8000 misses it.
    const std::uint16_t half[3] = {0x8000, 0, 0};
    EXPECT_EQ(g.PatchLUTIndex(half, 3), -1);
    Qorva::TestSupport::MessageCapture messages;
    EXPECT_EQ(g.PatchLUTIndex(last, 2), -1);
    // -1 also means that no node was hit; only the message tells an unsupported input count apart.
    EXPECT_TRUE(messages.containsCritical("(internal) 2 Channels are not supported on PatchLUT\n"));
}
