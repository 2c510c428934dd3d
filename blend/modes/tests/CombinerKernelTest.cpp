// The blend-mode kernels on chosen elements whose results are known to the
// last bit: the roundings of each working type, the carried-over backdrop
// where the union alpha is zero, the conversions to each result type and the
// saturation of float values stored as integers. Then the kernel frame: the
// piece walk, empty pieces and blending in place.
#include "blend/modes/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace CombinerTest;

namespace {

struct Vector
{
    const char* name;
    int mode;
    int r, x1, x2, a2;
    float coeff;
    double x1v, a1v, x2v, a2v;
    double want;
};

void PrintTo(const Vector& v, std::ostream* os)
{
    *os << v.name;
}

class CombinerVectors : public ::testing::TestWithParam<Vector>
{
};

TEST_P(CombinerVectors, GivesTheExactResult)
{
    const Vector& v = GetParam();
    const double got =
        blendOne(modeInfo(v.mode).factory, v.r, v.x1, v.x2, v.a2, v.coeff, v.x1v, v.a1v, v.x2v, v.a2v);
    if (v.r == -3) {
        const float g = static_cast<float>(got);
        EXPECT_EQ(g, static_cast<float>(v.want)) << std::hexfloat << g;
    } else {
        EXPECT_EQ(got, v.want);
    }
}

// Coefficients that give the working coefficients 200 and 128 in 8 bits.
const float k200 = 200.0f / 255.0f;
const float k127 = 127.0f / 255.0f;
const float k128 = 128.0f / 255.0f;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Exact, CombinerVectors,
    ::testing::Values(
        // Opaque Multiply of 128 and 128 into each result type.
        Vector{"MultiplyOpaque8", Multiply, -1, -1, -1, -1, 1.0f, 128, 255, 128, 255, 64},
        Vector{"MultiplyOpaque16", Multiply, -2, -1, -1, -1, 1.0f, 128, 255, 128, 255, 16448},
        Vector{"MultiplyOpaqueFloat", Multiply, -3, -1, -1, -1, 1.0f, 128, 255, 128, 255, 0.2509804},
        Vector{"DarkenOpaque16", Darken, -2, -1, -1, -1, 1.0f, 100, 255, 50, 255, 12850},
        Vector{"DarkenOpaqueFloat", Darken, -3, -1, -1, -1, 1.0f, 100, 255, 50, 255, 0.19607845},
        Vector{"WhiteOnWhite", Multiply, -3, -1, -1, -1, 1.0f, 255, 255, 255, 255, 1.0},
        // Partly transparent backdrop, full and weakened source.
        Vector{"Multiply89", Multiply, -1, -1, -1, -1, 1.0f, 200, 128, 100, 255, 89},
        Vector{"Multiply101", Multiply, -1, -1, -1, -1, k200, 200, 128, 100, 255, 101},
        Vector{"Darken100", Darken, -1, -1, -1, -1, 1.0f, 200, 128, 100, 255, 100},
        Vector{"Darken111", Darken, -1, -1, -1, -1, k200, 200, 128, 100, 255, 111},
        Vector{"Darken28527", Darken, -2, -1, -1, -1, k200, 200, 128, 100, 255, 28527},
        // A transparent source still passes the backdrop through the premultiplied rounding.
        Vector{"MultiplyClearSource", Multiply, -1, -1, -1, -1, 1.0f, 200, 100, 50, 0, 198},
        Vector{"DarkenClearSource", Darken, -1, -1, -1, -1, 1.0f, 200, 100, 50, 0, 198},
        Vector{"DarkenZeroCoeff", Darken, -1, -1, -1, -1, 0.0f, 200, 100, 50, 255, 198},
        Vector{"LightenClear99", Lighten, -1, -1, -1, -1, 1.0f, 100, 128, 7, 0, 99},
        Vector{"LightenClearWith16BitSource", Lighten, -1, -1, -2, -1, 1.0f, 100, 128, 7, 0, 100},
        Vector{"LightenClearWithFloatSource", Lighten, -1, -1, -3, -3, 1.0f, 100, 128, 0.3, 0.0, 100},
        // Both alphas zero: the backdrop from its own type, never through the working type.
        Vector{"BothClear16", Multiply, -2, -1, -1, -1, 1.0f, 200, 0, 9, 0, 51400},
        Vector{"BothClearFloat", Darken, -3, -1, -1, -1, 1.0f, 200, 0, 9, 0, 0.7843138},
        Vector{"BothClear16BitIntoFloat", Darken, -3, -2, -2, -1, 1.0f, 51400, 0, 9, 0, 0.78431374},
        Vector{"Narrow129", Screen, -1, -2, -2, -2, 1.0f, 129, 0, 9, 0, 0},
        Vector{"Narrow130", Screen, -1, -2, -2, -2, 1.0f, 130, 0, 9, 0, 1},
        Vector{"Narrow129FloatWork", Screen, -1, -2, -1, -3, 1.0f, 129, 0, 9, 0.0, 0},
        Vector{"ByteThreeInto16FloatWork", Lighten, -2, -1, -3, -3, 1.0f, 3, 0, 0.2, 0.0, 771},
        Vector{"ByteThreeIntoFloat16Work", Screen, -3, -1, -1, -2, 1.0f, 3, 0, 9, 0, 0.011764707043766975},
        // Blended narrowing: 129 and 130 through an opaque 16-bit blend.
        Vector{"Blend129", Multiply, -1, -2, -2, -2, 1.0f, 129, 65535, 65535, 65535, 0},
        Vector{"Blend130", Lighten, -1, -2, -2, -2, 1.0f, 130, 65535, 0, 65535, 1},
        // Coefficient 127 rounds the source alpha of 1 to 0 (X1 kept), 128 to 1.
        Vector{"Coeff127", Multiply, -1, -1, -1, -1, k127, 10, 0, 20, 1, 10},
        Vector{"Coeff128", Multiply, -1, -1, -1, -1, k128, 10, 0, 20, 1, 0},
        Vector{"Screen161", Screen, -1, -1, -1, -1, 1.0f, 100, 255, 100, 255, 161},
        Vector{"Screen85", Screen, -1, -1, -1, -1, 1.0f, 100, 3, 9, 0, 85},
        Vector{"Screen204", Screen, -1, -1, -1, -1, 10.0f / 255.0f, 0, 0, 200, 255, 204},
        Vector{"ScreenClear16", Screen, -2, -1, -1, -1, 1.0f, 100, 128, 9, 0, 25443},
        Vector{"Screen999", Screen, -3, -2, -2, -2, 1.0f, 1000, 32768, 0, 0, 0.015243763104081154},
        // The three-sample products round with 32258, not half of 65025.
        Vector{"DarkenRoundsDown", Darken, -1, -1, -1, -1, 1.0f, 1, 255, 1, 128, 0},
        Vector{"LightenRoundsDown", Lighten, -3, -1, -1, -1, 1.0f, 0, 128, 1, 255, 0.0},
        Vector{"Lighten253", Lighten, -1, -1, -1, -1, 1.0f, 254, 255, 0, 128, 253},
        Vector{"LightenSumRounds", Lighten, -2, -1, -1, -1, 1.0f, 1, 255, 0, 127, 0},
        Vector{"Lighten150", Lighten, -3, -1, -1, -1, 1.0f, 100, 255, 200, 128, 0.5882353186607361},
        Vector{"Lighten16Work", Lighten, -3, -2, -2, -2, 1.0f, 1000, 65535, 30000, 32768, 0.2365148365497589},
        Vector{"Lighten999", Lighten, -2, -2, -2, -2, 1.0f, 1000, 32768, 9, 0, 999},
        Vector{"Lighten39999", Lighten, -2, -2, -2, -2, 32768.0f / 65535.0f, 9, 0, 40000, 65535, 39999},
        Vector{"MixedTypesMeet", Multiply, -2, -1, -2, -2, 1.0f, 200, 100, 12850, 65535, 11763},
        Vector{"MixedTypes8Bit", Multiply, -1, -1, -2, -2, 1.0f, 200, 128, 25700, 65535, 89},
        // Float working type.
        Vector{"MultiplyFloat", Multiply, -3, -3, -3, -3, 1.0f, 0.25, 0.5, 0.75, 0.5, 0.39583334},
        Vector{"MultiplyFloatHalf", Multiply, -3, -3, -3, -3, 0.5f, 0.2, 0.6, 0.9, 0.4, 0.27882352},
        Vector{"MultiplyFloatHalf8", Multiply, -1, -3, -3, -3, 0.5f, 0.2, 0.6, 0.9, 0.4, 71},
        Vector{"MultiplyFloatHalf16", Multiply, -2, -3, -3, -3, 0.5f, 0.2, 0.6, 0.9, 0.4, 18273},
        Vector{"MultiplyFloatSourceAlpha", Multiply, -1, -1, -1, -3, 0.5f, 128, 255, 128, 1.0, 96},
        Vector{"MultiplyKeepsInputConversion", Multiply, -3, -1, -1, -3, 1.0f, 3, 255, 255, 1.0, 0.011764707},
        // Equal colours need not come back: the smaller product is the source's.
        Vector{"DarkenEqualColours", Darken, -3, -3, -3, -3, 1.0f, 0.45237955, 0.5597724, 0.45237955,
               0.9242106, 0.45237952},
        Vector{"DarkenClearFloat", Darken, -3, -3, -3, -3, 1.0f, 0.9433567, 0.64897454, 0.5, 0.0, 0.94335663},
        Vector{"DarkenFloat16", Darken, -2, -2, -2, -2, 1.0f, 40000, 65535, 20000, 65535, 20000},
        Vector{"DarkenFloatAlpha16", Darken, -2, -2, -2, -3, 1.0f, 40000, 65535, 20000, 1.0, 20000},
        Vector{"DarkenHalfAlphas", Darken, -2, -3, -3, -3, 1.0f, 0.8, 0.5, 0.2, 0.5, 26214},
        Vector{"DarkenFloat51", Darken, -1, -3, -3, -3, 1.0f, 0.2, 1.0, 0.6, 1.0, 51},
        Vector{"LightenFloat153", Lighten, -1, -3, -3, -3, 1.0f, 0.2, 1.0, 0.6, 1.0, 153},
        Vector{"ScreenFloat173", Screen, -1, -3, -3, -3, 1.0f, 0.2, 1.0, 0.6, 1.0, 173},
        Vector{"ScreenFloat", Screen, -3, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 0.625},
        Vector{"LightenNegative", Lighten, -3, -3, -3, -3, 1.0f, -0.5, 1.0, -0.25, 1.0, -0.25},
        Vector{"ScreenHalfUp", Screen, -2, -3, -3, -3, 1.0f, 0.5, 1.0, 0.0, 1.0, 32768},
        Vector{"LightenZeroCoeffFloat", Lighten, -2, -3, -3, -3, 0.0f, 0.3, 1.0, 0.9, 1.0, 19661},
        Vector{"HalfUnitRounding", Multiply, -1, -3, -3, -3, 1.0f, 0.0019607842, 0.0, 0.5, 0.0, 1},
        // Float values stored as integers saturate; a NaN stores 0.
        Vector{"CarryNegativeInto8", Darken, -1, -3, -3, -3, 1.0f, -1.0, 0.0, 0.5, 0.0, 0},
        Vector{"CarryTwoInto8", Darken, -1, -3, -3, -3, 1.0f, 2.0, 0.0, 0.5, 0.0, 255},
        Vector{"CarryOneAndHalfInto16", Screen, -2, -3, -3, -3, 1.0f, 1.5, 0.0, 0.5, 0.0, 65535},
        Vector{"CarryInfinityInto8", Multiply, -1, -3, -3, -3, 1.0f, HUGE_VAL, 0.0, 0.5, 0.0, 255},
        Vector{"NaNSourceInto8", Multiply, -1, -3, -3, -3, 1.0f, 0.5, 1.0, kNaN, 1.0, 0},
        Vector{"NaNAlphaInto16", Lighten, -2, -3, -3, -3, 1.0f, 0.5, kNaN, 0.5, 1.0, 0}),
    [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

TEST(CombinerFloatSpecials, NaNAndSignedZeros)
{
    // A NaN source colour gives a NaN float result where the union alpha is not zero.
    EXPECT_TRUE(std::isnan(blendOne(&GetDataProcessing_multiply, -3, -3, -3, -3, 1.0f, 0.5, 1.0, kNaN, 1.0)));
    // A carried float backdrop keeps its bits, a negative zero included.
    const double kept = blendOne(&GetDataProcessing_screen, -3, -3, -3, -3, 1.0f, -0.0, 0.0, 0.5, 0.0);
    EXPECT_TRUE(std::signbit(kept));
    // Through the division a zero result is positive.
    for (int mode : {Darken, Multiply, Lighten, Screen}) {
        const double divided = blendOne(modeInfo(mode).factory, -3, -3, -3, -3, 1.0f, -0.0, 1.0, 0.0, 0.0);
        EXPECT_EQ(divided, 0.0) << modeInfo(mode).name;
        EXPECT_FALSE(std::signbit(divided)) << modeInfo(mode).name;
    }
}

// The frame shared by every kernel: rows 64 elements apart, nothing outside
// the piece written, a whole-tile-wide piece as one row, and in place.
class CombinerFrame : public ::testing::TestWithParam<int>
{
};

TEST_P(CombinerFrame, WalksThePieceOnlyAndBlendsInPlace)
{
    const ModeInfo& m = modeInfo(GetParam());
    std::mt19937 rng(11);
    std::vector<std::uint8_t> x1(4096), a1(4096), x2(4096), a2(4096);
    for (int i = 0; i < 4096; ++i) {
        x1[i] = std::uint8_t(rng());
        a1[i] = std::uint8_t(rng());
        x2[i] = std::uint8_t(rng());
        a2[i] = std::uint8_t(rng());
    }
    const SmartPtr<BaseDataProcessing> p = m.factory(-1, -1, -1, -1, -1);
    p->SetMasterCoeff(0.7f);
    // A 53 x 3 piece at (5, 2): elements outside it stay as they were.
    std::vector<std::uint8_t> d(4096, 7);
    const int at = 2 * 64 + 5;
    p->Do(d.data() + at, x1.data() + at, a1.data() + at, x2.data() + at, a2.data() + at, SizeT<int>(53, 3),
          0);
    for (int i = 0; i < 4096; ++i) {
        const int x = i % 64, y = i / 64;
        const bool inside = x >= 5 && x < 58 && y >= 2 && y < 5;
        if (!inside) {
            ASSERT_EQ(d[i], 7) << i;
        } else {
            std::uint8_t one;
            p->Do(&one, &x1[i], &a1[i], &x2[i], &a2[i], SizeT<int>(1, 1), 0);
            ASSERT_EQ(d[i], one) << i;
        }
    }
    // Empty pieces write nothing.
    std::vector<std::uint8_t> e(4096, 9);
    for (const SizeT<int> size : {SizeT<int>(0, 5), SizeT<int>(5, 0), SizeT<int>(-1, 3), SizeT<int>(3, -1)})
        p->Do(e.data(), x1.data(), a1.data(), x2.data(), a2.data(), size, 0);
    EXPECT_EQ(e, std::vector<std::uint8_t>(4096, 9));
    // A full tile as one row equals 64 rows, and blending into x1 itself equals a separate result.
    std::vector<std::uint8_t> rows(4096), one(4096), inPlace(x1);
    p->Do(rows.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64, 64), 0);
    p->Do(one.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(4096, 1), 0);
    p->Do(inPlace.data(), inPlace.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64, 64), 17);
    EXPECT_EQ(rows, one);
    EXPECT_EQ(rows, inPlace);
}

INSTANTIATE_TEST_SUITE_P(Modes, CombinerFrame, ::testing::Values(Darken, Multiply, Lighten, Screen),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(modeInfo(info.param).name);
                         });

} // namespace
