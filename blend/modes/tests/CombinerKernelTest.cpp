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

// One blend of a single element: the types, the coefficient, the inputs and the result to expect.
// The tables fill it by position, so swapping two neighbouring fields of the same type, such as x2
// and a2, would still compile and quietly change what each row tests.
struct Vector
{
    // The name becomes the last part of the test name, so it has to be unique within its table and
    // made of letters, digits and underscores. That is why a value such as 0.375 is spelled 0_375
    // in a name.
    const char* name;
    int mode;
    // Type codes: -1 is 8 bits with 255 as one, -2 is 16 bits with 65535 as one, -3 is float. The
    // backdrop alpha has no code of its own and its values follow the scale of x1: in
    // MixedTypesMeet a1 is 100 out of 255 while a2 is 65535. The result type does not choose the
    // precision of the blend. MultiplyOpaque16 has 8-bit inputs, so 128 times 128 is first rounded
    // to 64 and then widened to 64 * 257 = 16448, where a 16-bit product would come out near
    // 16512.
    int r, x1, x2, a2;
    // The coefficient scales the source alpha, and in an integer working type the scaled values
    // are rounded before the blend. In Screen204 the coefficient 10/255 turns an opaque source
    // into alpha 10, the colour 200 becomes 200 * 10 / 255 = 7.84, rounded to 8, and dividing by
    // the alpha gives 8 * 255 / 10 = 204, not the 200 that went in.
    float coeff;
    // A double holds every 8-bit, 16-bit and float value exactly, so one struct serves all types.
    // Each value is on the scale of its own type, and one row may mix scales: in
    // BPartialFloatRoute a1 is 153, which is 0.6 of 255, while a2 is given directly as 0.4.
    double x1v, a1v, x2v, a2v;
    // The expected value is on the scale of the result type and belongs to one combination of
    // types, not to the ideal formula. BPartial8, BPartial16Route and BPartialFloatRoute describe
    // the same colours and alphas, yet the first expects 61 and the other two 62, because the
    // alpha type moves the blend to a wider working type. Such differences are the point of the
    // rows and must not be evened out.
    double want;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Vector. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Vector& v, std::ostream* os)
{
    *os << v.name;
}

class CombinerVectors : public ::testing::TestWithParam<Vector>
{
};

// Each row blends one element and is compared for equality, since a tolerance would hide the order
// of roundings that the rows pin down. In H200Under100 the product 200 * 100 / 255 = 78.43 is
// rounded to 78 and then doubled to 156, while doubling first would give 156.86 and so 157. In
// BFaint200 the premultiplied backdrop 200 * 1 / 255 rounds to 1, equal to its alpha, and counts
// as white, so the result is 1. With colour 127 it rounds to 0 and the result is 0.
TEST_P(CombinerVectors, GivesTheExactResult)
{
    const Vector& v = GetParam();
    const double got =
        blendOne(modeInfo(v.mode).factory, v.r, v.x1, v.x2, v.a2, v.coeff, v.x1v, v.a1v, v.x2v, v.a2v);
    // Float results are compared as floats because the tables give short decimals. The literal
    // 0.2509804 is not, as a double, the same number as the float nearest to 64 / 255, so a
    // comparison in double would fail although both round to the same float.
    if (v.r == -3) {
        // The wanted decimals need just enough digits to select the right float. S02Under075Cubic
        // shows where one comes from: for a backdrop of 0.2 the cubic gives ((16 * 0.2 - 12) * 0.2
        // + 4) * 0.2 = 0.448, and 0.2 + (2 * 0.75 - 1) * (0.448 - 0.2) = 0.324.
        const float g = static_cast<float>(got);
        // Hexadecimal output shows every bit. The default six digits would print both 0.45237955
        // and 0.45237952 as 0.45238, and DarkenEqualColours depends on telling these two apart.
        // Equality never holds for a NaN and cannot see the sign of a zero, so those float results
        // are tested separately in CombinerFloatSpecials.
        EXPECT_EQ(g, static_cast<float>(v.want)) << std::hexfloat << g;
    } else {
        // Integer results are whole numbers that a double holds exactly, so no conversion is
        // needed. Off-by-one values are deliberate. In LightenClear99, 100 * 128 / 255 = 50.2
        // rounds to 50, and 50 * 255 / 128 = 99.6 loses its fraction and gives 99. In
        // OScreenTermMinusOne8 the blend term is 1 - 2 = -1 and the backdrop term is 2, so the sum
        // is 1, and 1 * 255 / 68 = 3.75 gives 3. Clamping the negative term to zero would give 7
        // instead.
        EXPECT_EQ(got, v.want);
    }
}

// Coefficients that give the working coefficients 200 and 128 in 8 bits.
const float k200 = 200.0f / 255.0f;
// The other side of the rounding step: a source alpha of 1 becomes 127 / 255 = 0.498 and rounds to
// 0. In Coeff127 the backdrop alpha is 0 as well, so the union alpha is zero and the backdrop
// colour 10 is kept.
const float k127 = 127.0f / 255.0f;
// Here a source alpha of 1 becomes 128 / 255 = 0.502 and rounds to 1. The union alpha is then 1,
// the source colour 20 * 1 / 255 rounds to 0, and Coeff128 gives 0 where Coeff127 gives 10.
const float k128 = 128.0f / 255.0f;
// Used as an input only. As a wanted float it could never match, because a NaN is unequal to
// itself, so the rows that use it have integer results, where it is stored as 0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Multiply89 traced: the backdrop 200 * 128 / 255 rounds to 100, the source over the uncovered 127
// gives 50, the product 100 * 100 / 255 gives 39, and the union alpha of 255 leaves 89. In
// DarkenRoundsDown the product 1 * 255 * 128 = 32640 plus 32258 stays below 65025 and gives 0,
// while adding 32512 would give 1. Narrowing from 16 to 8 bits is not plain rounding either: 129 /
// 257 is just above one half, yet Narrow129 expects 0, and the step to 1 comes at 130.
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

// Color Burn: the ratio (1 - Cb) / Cs rounded half up and capped in the
// integer working types, the branch on cs = 0 decided by the rounded cb.
INSTANTIATE_TEST_SUITE_P(
    ColorBurn, CombinerVectors,
    ::testing::Values(
        // 8-bit working type, opaque, full coefficient.
        Vector{"B128Under204", ColorBurn, -1, -1, -1, -1, 1.0f, 128, 255, 204, 255, 96},
        Vector{"B191Under128", ColorBurn, -1, -1, -1, -1, 1.0f, 191, 255, 128, 255, 127},
        Vector{"B191Under128Coeff128", ColorBurn, -1, -1, -1, -1, k128, 191, 255, 128, 255, 159},
        Vector{"B128Under128", ColorBurn, -1, -1, -1, -1, 1.0f, 128, 255, 128, 255, 2},
        Vector{"B64Under64Capped", ColorBurn, -1, -1, -1, -1, 1.0f, 64, 255, 64, 255, 0},
        Vector{"B0Under255", ColorBurn, -1, -1, -1, -1, 1.0f, 0, 255, 255, 255, 0},
        Vector{"BAll128", ColorBurn, -1, -1, -1, -1, 1.0f, 128, 128, 128, 128, 86},
        Vector{"BAll128Route16", ColorBurn, -1, -1, -1, -2, 1.0f, 128, 128, 128, 32896, 86},
        Vector{"BPartial8", ColorBurn, -1, -1, -1, -1, 1.0f, 51, 153, 179, 102, 61},
        Vector{"BPartial16Route", ColorBurn, -1, -1, -1, -2, 1.0f, 51, 153, 179, 26214, 62},
        Vector{"BPartialFloatRoute", ColorBurn, -1, -1, -1, -3, 1.0f, 51, 153, 179, 0.4, 62},
        Vector{"BWhiteOpaque", ColorBurn, -1, -1, -1, -1, 0.3f, 255, 255, 17, 99, 255},
        Vector{"BBlackSource", ColorBurn, -1, -1, -1, -1, 1.0f, 254, 255, 0, 255, 0},
        Vector{"BClearSource", ColorBurn, -1, -1, -1, -3, 1.0f, 128, 255, 0.3, 0.0, 128},
        // The rounded equality: a faint backdrop just below white counts as white.
        Vector{"BFaint200", ColorBurn, -1, -1, -1, -1, 1.0f, 200, 1, 0, 255, 1},
        Vector{"BFaint128", ColorBurn, -1, -1, -1, -1, 1.0f, 128, 1, 0, 255, 1},
        Vector{"BFaint127", ColorBurn, -1, -1, -1, -1, 1.0f, 127, 1, 0, 255, 0},
        Vector{"BFaint192", ColorBurn, -1, -1, -1, -1, 1.0f, 192, 2, 0, 255, 2},
        Vector{"BFaint191", ColorBurn, -1, -1, -1, -1, 1.0f, 191, 2, 0, 255, 0},
        Vector{"BFaint200Route16", ColorBurn, -1, -1, -1, -2, 1.0f, 200, 1, 0, 65535, 0},
        Vector{"BFaint200RouteFloat", ColorBurn, -1, -1, -1, -3, 1.0f, 200, 1, 0, 1.0, 0},
        // Coefficient 1: source alpha 127 rounds to 0 (backdrop kept), 128 to 1 (cs still 0).
        Vector{"BCoeffOneAlpha127", ColorBurn, -1, -1, -1, -1, 1.0f / 255.0f, 100, 0, 50, 127, 100},
        Vector{"BCoeffOneAlpha128", ColorBurn, -1, -1, -1, -1, 1.0f / 255.0f, 100, 0, 50, 128, 0},
        // All-8-bit inputs into wider results widen the 8-bit outcome.
        Vector{"BWiden16", ColorBurn, -2, -1, -1, -1, 1.0f, 128, 255, 204, 255, 24672},
        Vector{"BWidenFloat", ColorBurn, -3, -1, -1, -1, 1.0f, 128, 255, 204, 255, 0.3764706254005432},
        Vector{"BWiden16b", ColorBurn, -2, -1, -1, -1, 1.0f, 191, 255, 128, 255, 32639},
        Vector{"BWidenFloatb", ColorBurn, -3, -1, -1, -1, 1.0f, 191, 255, 128, 255, 0.49803924560546875},
        Vector{"BFloatAlphaIntoFloat", ColorBurn, -3, -1, -1, -3, 1.0f, 128, 255, 204, 1.0,
               0.3774510622024536},
        // 16-bit working type.
        Vector{"B16_49151", ColorBurn, -2, -2, -2, -2, 1.0f, 49151, 65535, 32768, 65535, 32767},
        Vector{"B16_49152", ColorBurn, -2, -2, -2, -2, 1.0f, 49152, 65535, 32768, 65535, 32769},
        Vector{"B16_24577", ColorBurn, -2, -2, -2, -2, 1.0f, 32768, 65535, 52429, 65535, 24577},
        Vector{"B16Capped", ColorBurn, -2, -2, -2, -2, 1.0f, 32768, 65535, 26214, 65535, 0},
        Vector{"B16Zero", ColorBurn, -2, -2, -2, -2, 1.0f, 0, 65535, 1, 65535, 0},
        Vector{"B16Coeff", ColorBurn, -2, -2, -2, -2, 0.5f, 49151, 65535, 32768, 65535, 40959},
        Vector{"B16Faint", ColorBurn, -2, -2, -2, -2, 1.0f, 65534, 1, 0, 65535, 1},
        Vector{"B16Faint2", ColorBurn, -2, -2, -2, -2, 1.0f, 65534, 2, 0, 65535, 2},
        Vector{"B16CoeffOneAlpha32767", ColorBurn, -2, -2, -2, -2, 1.0f / 65535.0f, 1000, 65535, 5, 32767,
               1000},
        Vector{"B16CoeffOneAlpha32768", ColorBurn, -2, -2, -2, -2, 1.0f / 65535.0f, 1000, 65535, 5, 32768,
               1000},
        Vector{"B16FloatAlpha", ColorBurn, -2, -2, -2, -3, 1.0f, 49151, 65535, 32768, 1.0, 32768},
        Vector{"B16FloatSource", ColorBurn, -2, -2, -3, -3, 1.0f, 49151, 65535, 0.5, 1.0, 32767},
        Vector{"B16From8Source16", ColorBurn, -2, -1, -2, -2, 1.0f, 191, 255, 32896, 65535, 32767},
        Vector{"B16From8Alpha16", ColorBurn, -2, -1, -1, -2, 1.0f, 191, 255, 128, 65535, 32767},
        Vector{"B16ClearOver8", ColorBurn, -2, -1, -1, -2, 1.0f, 128, 255, 9, 0, 32896},
        Vector{"B16FloatWork", ColorBurn, -2, -3, -3, -3, 1.0f, 0.75, 1.0, 0.5, 1.0, 32768},
        Vector{"B16FloatWorkCoeff", ColorBurn, -2, -3, -3, -3, 0.5f, 0.75, 1.0, 0.5, 1.0, 40959},
        Vector{"B16BothClear8", ColorBurn, -2, -1, -1, -3, 1.0f, 200, 0, 0.5, 0.0, 51400},
        Vector{"B16BothClearThird", ColorBurn, -2, -3, -3, -3, 1.0f, 1.0 / 3.0, 0.0, 0.5, 0.0, 21845},
        // Float results of the 16-bit working type.
        Vector{"BFloatOf16", ColorBurn, -3, -2, -2, -2, 1.0f, 49151, 65535, 32768, 65535,
               0.49999237060546875},
        Vector{"BFloatOf16Coeff", ColorBurn, -3, -2, -2, -2, 0.5f, 49151, 65535, 32768, 65535,
               0.6249942779541016},
        Vector{"BFloatOf16FloatAlpha", ColorBurn, -3, -2, -2, -3, 1.0f, 49151, 65535, 32768, 1.0, 0.5},
        Vector{"BFloatOf16FloatSource", ColorBurn, -3, -2, -3, -3, 1.0f, 49151, 65535, 0.5, 1.0,
               0.49999237060546875},
        Vector{"BFloatClearByteOne", ColorBurn, -3, -1, -2, -2, 1.0f, 1, 0, 9, 0, 0.003921568859368563},
        // 8-bit results over wider backdrops: the 16-to-8 reduction and the float rounding.
        Vector{"B8Of16Clear129", ColorBurn, -1, -2, -2, -2, 1.0f, 129, 0, 9, 0, 0},
        Vector{"B8Of16Clear130", ColorBurn, -1, -2, -2, -3, 1.0f, 130, 0, 0.5, 0.0, 1},
        Vector{"B8Of16Clear32768", ColorBurn, -1, -2, -2, -1, 1.0f, 32768, 0, 9, 0, 127},
        Vector{"B8Of16Clear65535", ColorBurn, -1, -2, -1, -2, 1.0f, 65535, 0, 9, 0, 255},
        Vector{"B8Of16TransparentSource", ColorBurn, -1, -2, -2, -2, 1.0f, 32768, 65535, 9, 0, 127},
        Vector{"B8Of16TransparentSourceFloat", ColorBurn, -1, -2, -3, -3, 1.0f, 32768, 65535, 0.3, 0.0, 128},
        Vector{"B8OfFloat", ColorBurn, -1, -3, -3, -3, 1.0f, 0.75, 1.0, 0.5, 1.0, 128},
        Vector{"B8OfFloatCoeff", ColorBurn, -1, -3, -3, -3, 0.5f, 0.75, 1.0, 0.5, 1.0, 159},
        Vector{"B8Of16_49151", ColorBurn, -1, -2, -2, -2, 1.0f, 49151, 65535, 32768, 65535, 127},
        Vector{"B8Of16_49152", ColorBurn, -1, -2, -2, -2, 1.0f, 49152, 65535, 32768, 65535, 128},
        Vector{"B8Of16Coeff", ColorBurn, -1, -2, -2, -2, 0.5f, 49151, 65535, 32768, 65535, 159},
        // Float working type.
        Vector{"BF_0_375", ColorBurn, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 0.8, 1.0, 0.375},
        Vector{"BF_0_5", ColorBurn, -3, -3, -3, -3, 1.0f, 0.75, 1.0, 0.5, 1.0, 0.5},
        Vector{"BF_0_625", ColorBurn, -3, -3, -3, -3, 0.5f, 0.75, 1.0, 0.5, 1.0, 0.625},
        Vector{"BFCapped", ColorBurn, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 0.4, 1.0, 0.0},
        Vector{"BFRatioOne", ColorBurn, -3, -3, -3, -3, 1.0f, 0.0, 1.0, 1.0, 1.0, 0.0},
        Vector{"BFNinth", ColorBurn, -3, -3, -3, -3, 1.0f, 0.2, 1.0, 0.9, 1.0, 0.11111104488372803},
        Vector{"BFAllHalf", ColorBurn, -3, -3, -3, -3, 1.0f, 0.5, 0.5, 0.5, 0.5, 0.3333333432674408},
        Vector{"BFPartial", ColorBurn, -3, -3, -3, -3, 1.0f, 0.2, 0.6, 0.7, 0.4, 0.24210529029369354},
        Vector{"BFWhiteHalfUnderBlack", ColorBurn, -3, -3, -3, -3, 1.0f, 1.0, 0.5, 0.0, 0.5,
               0.6666666865348816},
        Vector{"BFBlackHalf", ColorBurn, -3, -3, -3, -3, 1.0f, 0.3, 0.5, 0.0, 0.5, 0.10000000149011612},
        Vector{"BFClearUnderBlack", ColorBurn, -3, -3, -3, -3, 1.0f, 0.3, 0.0, 0.0, 0.5, 0.0},
        Vector{"BFSubnormalAlpha", ColorBurn, -3, -3, -3, -3, 1.0f, 0.6, 1.401298464324817e-45, 0.0, 1.0,
               1.401298464324817e-45},
        Vector{"BFTwiceSubnormalAlpha", ColorBurn, -3, -3, -3, -3, 1.0f, 0.6, 2.802596928649634e-45, 0.0, 1.0,
               0.0},
        Vector{"BFClearSourceRounds", ColorBurn, -3, -3, -3, -3, 1.0f, 0.05, 0.01, 0.5, 0.0,
               0.05000000447034836},
        Vector{"BFAboveWhite", ColorBurn, -3, -3, -3, -3, 1.0f, 1.5, 1.0, 0.7, 1.0, 1.0},
        Vector{"BFBelowBlack", ColorBurn, -3, -3, -3, -3, 1.0f, -0.2, 1.0, 0.7, 1.0, 0.0},
        Vector{"BFClear16", ColorBurn, -3, -2, -2, -3, 1.0f, 12345, 0, 0.5, 0.0, 0.1883726269006729},
        Vector{"BFClear8", ColorBurn, -3, -1, -1, -3, 1.0f, 200, 0, 0.5, 0.0, 0.7843137979507446},
        // Carried float backdrops saturate into integer results.
        Vector{"BCarry1_5Into8", ColorBurn, -1, -3, -3, -3, 1.0f, 1.5, 0.0, 0.5, 0.0, 255},
        Vector{"BCarry1_5Into16", ColorBurn, -2, -3, -3, -3, 1.0f, 1.5, 0.0, 0.5, 0.0, 65535},
        Vector{"BCarryNegativeInto16", ColorBurn, -2, -3, -3, -3, 1.0f, -0.2, 0.0, 0.5, 0.0, 0},
        Vector{"BCarryHalfInto8", ColorBurn, -1, -3, -3, -3, 1.0f, 0.5, 0.0, 0.5, 0.0, 128},
        Vector{"BNegativeQuotientSaturates", ColorBurn, -1, -1, -3, -3, 1.0f, 128, 255, 0.5, 2.0, 0}),
    [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

// Color Dodge: the ratio Cb / (1 - Cs) taken only where cs stays below as;
// in 8 bits the alpha term is the three-sample product rounded once.
INSTANTIATE_TEST_SUITE_P(
    ColorDodge, CombinerVectors,
    ::testing::Values(
        // Float working type into float results.
        Vector{"DFAllHalf", ColorDodge, -3, -3, -3, -3, 1.0f, 0.5, 0.5, 0.5, 0.5, 0.6666666865348816},
        Vector{"DFPartial", ColorDodge, -3, -3, -3, -3, 1.0f, 0.2, 0.6, 0.7, 0.4, 0.45263156294822693},
        Vector{"DFCapped", ColorDodge, -3, -3, -3, -3, 1.0f, 0.75, 1.0, 0.5, 1.0, 1.0},
        Vector{"DFQuarterUnderHalf", ColorDodge, -3, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 0.5},
        Vector{"DFWhiteSource", ColorDodge, -3, -3, -3, -3, 1.0f, 0.3, 1.0, 1.0, 1.0, 1.0},
        Vector{"DFWhiteOverBlack", ColorDodge, -3, -3, -3, -3, 1.0f, 0.0, 1.0, 1.0, 1.0, 0.0},
        Vector{"DFHalfWhiteSource", ColorDodge, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 1.0, 0.5, 0.75},
        Vector{"DFHalfCoefficient", ColorDodge, -3, -3, -3, -3, 0.5f, 0.5, 1.0, 0.5, 1.0, 0.75},
        Vector{"DFClearBackdrop", ColorDodge, -3, -3, -3, -3, 1.0f, 0.6, 0.0, 0.3, 1.0, 0.3},
        Vector{"DFClearSourceRounds", ColorDodge, -3, -3, -3, -3, 1.0f, 0.05, 0.01, 0.5, 0.0,
               0.05000000447034836},
        Vector{"DFClear16", ColorDodge, -3, -2, -2, -3, 1.0f, 65535, 0, 0.5, 0.0, 1.0},
        Vector{"DFClear8", ColorDodge, -3, -1, -1, -3, 1.0f, 128, 0, 0.5, 0.0, 0.501960813999176},
        Vector{"DFByteOne", ColorDodge, -3, -1, -1, -3, 1.0f, 1, 0, 0.5, 0.0, 0.003921568859368563},
        // 16-bit working type.
        Vector{"D16Ratio", ColorDodge, -2, -2, -2, -2, 1.0f, 16384, 65535, 32768, 65535, 32769},
        Vector{"D16Capped", ColorDodge, -2, -2, -2, -2, 1.0f, 32768, 65535, 32768, 65535, 65535},
        Vector{"D16Black", ColorDodge, -2, -2, -2, -2, 1.0f, 0, 65535, 0, 65535, 0},
        Vector{"D16One", ColorDodge, -2, -2, -2, -2, 1.0f, 1, 65535, 0, 65535, 1},
        Vector{"D16Coeff", ColorDodge, -2, -2, -2, -2, 0.5f, 16384, 65535, 32768, 65535, 24577},
        Vector{"D16CoeffCapped", ColorDodge, -2, -2, -2, -2, 0.5f, 32768, 65535, 32768, 65535, 49152},
        Vector{"D16WhiteSource", ColorDodge, -2, -2, -2, -2, 1.0f, 40000, 30000, 65535, 20000, 52501},
        Vector{"D16WhiteSourceBlack", ColorDodge, -2, -2, -2, -2, 1.0f, 0, 30000, 65535, 20000, 17400},
        Vector{"D16NearWhite", ColorDodge, -2, -2, -2, -2, 1.0f, 100, 65535, 65534, 65535, 65535},
        Vector{"D16Clear", ColorDodge, -2, -2, -2, -2, 1.0f, 1234, 0, 9, 0, 1234},
        Vector{"D16Clear8", ColorDodge, -2, -1, -1, -3, 1.0f, 77, 0, 0.5, 0.0, 19789},
        Vector{"D16ClearHalf", ColorDodge, -2, -3, -3, -3, 1.0f, 0.5, 0.0, 0.5, 0.0, 32768},
        Vector{"D16From16", ColorDodge, -2, -2, -2, -2, 1.0f, 25700, 51400, 38550, 46260, 49491},
        Vector{"D16From8Alpha16", ColorDodge, -2, -1, -1, -2, 1.0f, 100, 200, 150, 46260, 49491},
        // 8-bit working type into 16 bits: B times the exact product of the alphas.
        Vector{"D8Into16", ColorDodge, -2, -1, -1, -1, 1.0f, 100, 200, 150, 180, 49601},
        Vector{"D8Into16ExactProduct", ColorDodge, -2, -1, -1, -1, 1.0f, 128, 128, 0, 1, 32639},
        Vector{"D8Into16Ratio129", ColorDodge, -2, -1, -1, -1, 1.0f, 64, 255, 128, 255, 33153},
        Vector{"D16Ratio129", ColorDodge, -2, -1, -1, -2, 1.0f, 64, 255, 128, 65535, 33026},
        Vector{"D8Into16Coeff", ColorDodge, -2, -1, -1, -1, k128, 128, 255, 128, 255, 49344},
        Vector{"DFloatWorkInto16", ColorDodge, -2, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 32768},
        Vector{"DFloatWorkInto16Capped", ColorDodge, -2, -3, -3, -3, 1.0f, 0.75, 1.0, 0.5, 1.0, 65535},
        Vector{"DFloatWorkOver8Into16", ColorDodge, -2, -1, -3, -3, 1.0f, 64, 255, 0.5, 1.0, 32896},
        // Float results of the integer working types.
        Vector{"D8IntoFloat", ColorDodge, -3, -1, -1, -1, 1.0f, 100, 200, 150, 180, 0.7568628191947937},
        Vector{"D16IntoFloat", ColorDodge, -3, -2, -2, -2, 1.0f, 25700, 51400, 38550, 46260,
               0.7551842331886292},
        // 8-bit results, float working type.
        Vector{"D8FQuarter", ColorDodge, -1, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 128},
        Vector{"D8FPoint4", ColorDodge, -1, -3, -3, -3, 1.0f, 0.4, 1.0, 0.5, 1.0, 204},
        Vector{"D8FHalfExact", ColorDodge, -1, -3, -3, -3, 1.0f, 0.5, 1.0, 0.5, 1.0, 255},
        Vector{"D8FWhiteSource", ColorDodge, -1, -3, -3, -3, 1.0f, 0.3, 1.0, 1.0, 1.0, 255},
        Vector{"D8FWhiteOverBlack", ColorDodge, -1, -3, -3, -3, 1.0f, 0.0, 1.0, 1.0, 1.0, 0},
        Vector{"D8FClearBackdropWhite", ColorDodge, -1, -3, -3, -3, 1.0f, 0.7, 0.0, 1.0, 0.5, 255},
        Vector{"D8FHalfAlphas", ColorDodge, -1, -3, -3, -3, 1.0f, 0.5, 0.5, 0.25, 0.5, 120},
        Vector{"D8FHalfCoeff", ColorDodge, -1, -3, -3, -1, 0.5f, 0.5, 0.5, 0.25, 255, 120},
        Vector{"D8FClearHalf", ColorDodge, -1, -3, -3, -3, 1.0f, 0.5, 0.0, 0.5, 0.0, 128},
        Vector{"D8FClearQuarter", ColorDodge, -1, -3, -3, -3, 1.0f, 0.25, 0.0, 0.5, 0.0, 64},
        Vector{"D8FClear8", ColorDodge, -1, -1, -3, -3, 1.0f, 200, 0, 0.5, 0.0, 200},
        Vector{"D8FClear16_65407", ColorDodge, -1, -2, -3, -3, 1.0f, 65407, 0, 0.5, 0.0, 254},
        Vector{"D8FHalfUnit", ColorDodge, -1, -3, -3, -3, 1.0f, 0.0019607842, 1.0, 0.0, 1.0, 1},
        Vector{"D8FCarry1_5", ColorDodge, -1, -3, -3, -3, 1.0f, 1.5, 0.0, 0.5, 0.0, 255},
        // 8-bit results, integer working types.
        Vector{"D8BlackSource", ColorDodge, -1, -1, -1, -1, 1.0f, 77, 255, 0, 255, 77},
        Vector{"D8WhiteOverBlack", ColorDodge, -1, -1, -1, -1, 1.0f, 0, 255, 255, 255, 0},
        Vector{"D8WhiteSource", ColorDodge, -1, -1, -1, -1, 1.0f, 5, 255, 255, 255, 255},
        Vector{"D8Half1", ColorDodge, -1, -1, -1, -1, 1.0f, 1, 255, 128, 255, 2},
        Vector{"D8Half64", ColorDodge, -1, -1, -1, -1, 1.0f, 64, 255, 128, 255, 129},
        Vector{"D8Half126", ColorDodge, -1, -1, -1, -1, 1.0f, 126, 255, 128, 255, 253},
        Vector{"D8Half127", ColorDodge, -1, -1, -1, -1, 1.0f, 127, 255, 128, 255, 255},
        Vector{"D8Limit", ColorDodge, -1, -1, -1, -1, 1.0f, 200, 255, 128, 255, 255},
        Vector{"D8ClearSourceRounds", ColorDodge, -1, -1, -1, -1, 1.0f, 100, 3, 50, 0, 85},
        Vector{"D8CoeffOne", ColorDodge, -1, -1, -1, -1, 1.0f / 255.0f, 100, 3, 50, 100, 85},
        Vector{"D8NoRatioAt127", ColorDodge, -1, -1, -1, -1, 1.0f, 100, 255, 254, 127, 177},
        Vector{"D8RatioAt128", ColorDodge, -1, -1, -1, -1, 1.0f, 100, 255, 254, 128, 178},
        Vector{"D8Of16Black", ColorDodge, -1, -2, -2, -2, 1.0f, 257, 65535, 0, 65535, 1},
        Vector{"D8Of16Black32768", ColorDodge, -1, -2, -2, -2, 1.0f, 32768, 65535, 0, 65535, 127},
        Vector{"D8Of16WhiteOverBlack", ColorDodge, -1, -2, -2, -2, 1.0f, 0, 65535, 65535, 65535, 0},
        Vector{"D8Of16WhiteSource", ColorDodge, -1, -2, -2, -2, 1.0f, 1, 65535, 65535, 65535, 255},
        Vector{"D8Of16Ratio", ColorDodge, -1, -2, -2, -2, 1.0f, 16384, 65535, 32768, 65535, 128},
        Vector{"D8Of16Clear129", ColorDodge, -1, -2, -2, -2, 1.0f, 129, 0, 9, 0, 0},
        Vector{"D8Of16Clear130", ColorDodge, -1, -2, -2, -1, 1.0f, 130, 0, 9, 0, 1}),
    [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

// These cases cannot be rows of a table. A NaN never equals the wanted value, and -0.0 compares
// equal to 0.0, so the test asks for the NaN and for the sign bit directly.
TEST(CombinerFloatSpecials, NaNAndSignedZeros)
{
    // A NaN source colour gives a NaN float result where the union alpha is not zero.
    EXPECT_TRUE(std::isnan(blendOne(&GetDataProcessing_multiply, -3, -3, -3, -3, 1.0f, 0.5, 1.0, kNaN, 1.0)));
    // A carried float backdrop keeps its bits, a negative zero included.
    const double kept = blendOne(&GetDataProcessing_screen, -3, -3, -3, -3, 1.0f, -0.0, 0.0, 0.5, 0.0);
    // Both alphas are zero in this call, so the backdrop is carried over without being blended.
    // Only the sign bit can prove that, since an equality test would accept a positive zero as
    // well.
    EXPECT_TRUE(std::signbit(kept));
    // Through the division a zero result is positive.
    for (int mode : {Darken, Multiply, Lighten, Screen, ColorBurn, ColorDodge, Subtract, Divide}) {
        // The backdrop is again -0.0 but now opaque, so the union alpha is 1 and the carry-over no
        // longer applies. In IEEE arithmetic -0.0 + 0.0 is +0.0, which is how a sum of terms loses
        // the sign that the carried value keeps. The mode list belongs to this check, and each
        // factory in it has to accept float for all types.
        const double divided = blendOne(modeInfo(mode).factory, -3, -3, -3, -3, 1.0f, -0.0, 1.0, 0.0, 0.0);
        // Both checks are needed: this one accepts a zero of either sign, and the sign test below
        // would by itself accept a positive number that is not zero.
        EXPECT_EQ(divided, 0.0) << modeInfo(mode).name;
        EXPECT_FALSE(std::signbit(divided)) << modeInfo(mode).name;
    }
}

// The frame shared by every kernel: rows 64 elements apart, nothing outside
// the piece written, a whole-tile-wide piece as one row, and in place.
class CombinerFrame : public ::testing::TestWithParam<int>
{
};

// The kernel is compared with its own results for other piece shapes, not with known values, so
// this test covers how elements are visited and leaves the arithmetic to the tables. All buffers
// are 8-bit and hold one tile of 64 x 64 = 4096 elements.
TEST_P(CombinerFrame, WalksThePieceOnlyAndBlendsInPlace)
{
    const ModeInfo& m = modeInfo(GetParam());
    // The fixed seed makes every run use the same bytes, so a failing index can be reproduced.
    std::mt19937 rng(11);
    std::vector<std::uint8_t> x1(4096), a1(4096), x2(4096), a2(4096);
    for (int i = 0; i < 4096; ++i) {
        x1[i] = std::uint8_t(rng());
        a1[i] = std::uint8_t(rng());
        x2[i] = std::uint8_t(rng());
        a2[i] = std::uint8_t(rng());
    }
    // One object serves all the calls below, so a result must not depend on which pieces were
    // blended before it.
    const SmartPtr<BaseDataProcessing> p = m.factory(-1, -1, -1, -1, -1);
    // Set once, the coefficient has to hold for every later call, the one-element calls included,
    // or the comparisons would mix two strengths. A value below 1 also makes the scaling of the
    // source alpha matter.
    p->SetMasterCoeff(0.7f);
    // A 53 x 3 piece at (5, 2): elements outside it stay as they were.
    std::vector<std::uint8_t> d(4096, 7);
    // This is element 133. The same offset is added to the destination and to the four inputs,
    // because the elements are matched by position within the tile.
    const int at = 2 * 64 + 5;
    // The piece covers elements 133 to 185, 197 to 249 and 261 to 313. Between its rows lie 11
    // elements that must stay untouched: six at the end of one row and five at the start of the
    // next. The width of 53 is odd, so a kernel that works in groups of 2, 4, 8 or more has to
    // finish each row with a remainder and may not write past it.
    p->Do(d.data() + at, x1.data() + at, a1.data() + at, x2.data() + at, a2.data() + at, SizeT<int>(53, 3),
          0);
    for (int i = 0; i < 4096; ++i) {
        // Column and row follow from the fixed row length of 64. Element 185 is column 57 of row 2
        // and still inside, element 186 is column 58 and outside.
        const int x = i % 64, y = i / 64;
        // The upper bounds are exclusive: 5 + 53 = 58 and 2 + 3 = 5.
        const bool inside = x >= 5 && x < 58 && y >= 2 && y < 5;
        if (!inside) {
            // The value 7 was filled in beforehand to show writes outside the piece. The assertion
            // ends the test at the first wrong element instead of reporting thousands of them.
            ASSERT_EQ(d[i], 7) << i;
        } else {
            std::uint8_t one;
            // The expected value is the same blend done on this element alone. With a size of 1 x
            // 1 neither the neighbours nor the row step can play a part, so a difference points to
            // the walk over the larger piece.
            p->Do(&one, &x1[i], &a1[i], &x2[i], &a2[i], SizeT<int>(1, 1), 0);
            ASSERT_EQ(d[i], one) << i;
        }
    }
    // Empty pieces write nothing.
    std::vector<std::uint8_t> e(4096, 9);
    // Width and height are each tried at zero and at a negative value while the other stays
    // positive. A negative size counts as empty, so a loop in a kernel has to test for "less than"
    // and not for "not equal", which would run far outside the buffers.
    for (const SizeT<int> size : {SizeT<int>(0, 5), SizeT<int>(5, 0), SizeT<int>(-1, 3), SizeT<int>(3, -1)})
        p->Do(e.data(), x1.data(), a1.data(), x2.data(), a2.data(), size, 0);
    // The whole buffer is compared, because a wrong write for an empty piece need not land on its
    // first element.
    EXPECT_EQ(e, std::vector<std::uint8_t>(4096, 9));
    // A full tile as one row equals 64 rows, and blending into x1 itself equals a separate result.
    std::vector<std::uint8_t> rows(4096), one(4096), inPlace(x1);
    // This result is the common reference for the two comparisons at the end. It reads x1 itself,
    // which is still unchanged because the in-place call works on a copy.
    p->Do(rows.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64, 64), 0);
    // Rows lie 64 elements apart, so a piece as wide as the tile has no gaps and can be passed as
    // a single row of 4096. A kernel must therefore not assume that a width is at most 64, for
    // example by using a row buffer of that size.
    p->Do(one.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(4096, 1), 0);
    // The destination is also the backdrop here, so each backdrop element has to be read before
    // its result is written over it. The last argument is 17 where the other calls pass 0, and the
    // comparison below requires that this makes no difference to the result.
    p->Do(inPlace.data(), inPlace.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64, 64), 17);
    EXPECT_EQ(rows, one);
    EXPECT_EQ(rows, inPlace);
}

// Each mode listed here must have a factory that accepts 8 bits for all five types, since the test
// builds its processing that way. No expected values are needed to add a mode: PlusNoclip has no
// rows in the tables above and still runs through the whole test.
INSTANTIATE_TEST_SUITE_P(Modes, CombinerFrame,
                         ::testing::Values(Darken, Multiply, Lighten, Screen, ColorBurn, ColorDodge, Subtract,
                                           Divide, PlusNoclip),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The mode's name replaces the default numeric suffix, so a failure
                             // shows which mode it concerns. GoogleTest requires these names to be
                             // unique and free of spaces and punctuation, which the names in the
                             // mode table have to respect.
                             return std::string(modeInfo(info.param).name);
                         });

// Hard Light and Overlay: the doubled rounded products, the screen term of
// -1, equality in the branch test taking the multiply branch, and the float
// roundings into each result type. "B under S" is backdrop B, source S.
INSTANTIATE_TEST_SUITE_P(
    Contrast, CombinerVectors,
    ::testing::Values(
        Vector{"HNearOpaque", HardLight, -1, -1, -1, -1, 1.0f, 100, 255, 127, 254, 100},
        Vector{"HPartial", HardLight, -1, -1, -1, -1, 1.0f, 79, 63, 128, 112, 105},
        Vector{"HScreenTermMinusOne", HardLight, -1, -1, -1, -1, 1.0f, 49, 2, 138, 191, 134},
        Vector{"H200Under100", HardLight, -1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 156},
        Vector{"H200Under128", HardLight, -1, -1, -1, -1, 1.0f, 200, 255, 128, 255, 201},
        Vector{"HFloat08Under04", HardLight, -1, -3, -3, -3, 1.0f, 0.8, 1.0, 0.4, 1.0, 163},
        Vector{"HFloat08Under05", HardLight, -1, -3, -3, -3, 1.0f, 0.8, 1.0, 0.5, 1.0, 204},
        Vector{"HFloat08Under06", HardLight, -1, -3, -3, -3, 1.0f, 0.8, 1.0, 0.6, 1.0, 214},
        Vector{"HFloatNegative", HardLight, -3, -3, -3, -3, 1.0f, 0.5, 1.0, -0.5, 1.0, -0.5},
        Vector{"HFloatCapped", HardLight, -3, -3, -3, -3, 1.0f, 0.2, 1.0, 3.0, 1.0, 1.0},
        Vector{"O100Under200", Overlay, -1, -1, -1, -1, 1.0f, 100, 255, 200, 255, 156},
        Vector{"O127Under255", Overlay, -1, -1, -1, -1, 1.0f, 127, 255, 255, 255, 254},
        Vector{"O128Under0", Overlay, -1, -1, -1, -1, 1.0f, 128, 255, 0, 255, 1},
        Vector{"O200Under100", Overlay, -1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 189},
        Vector{"O100Under200Work16", Overlay, -1, -2, -2, -2, 1.0f, 25700, 65535, 51400, 65535, 157},
        Vector{"OEqualityMultiplies8", Overlay, -1, -1, -1, -1, 1.0f, 128, 254, 200, 255, 201},
        Vector{"OCapped", Overlay, -1, -1, -1, -1, 1.0f, 149, 1, 255, 178, 255},
        Vector{"OClearFrom16", Overlay, -1, -2, -1, -1, 1.0f, 40000, 0, 9, 0, 156},
        Vector{"OClearFrom16Low", Overlay, -1, -2, -1, -1, 1.0f, 130, 0, 9, 0, 1},
        Vector{"OThinBackdrop", Overlay, -1, -1, -1, -1, 1.0f, 100, 3, 9, 0, 85},
        Vector{"OThinBackdrop16", Overlay, -1, -2, -2, -2, 1.0f, 25700, 771, 2313, 0, 100},
        Vector{"OClearBackdropRoundsTwice", Overlay, -1, -1, -1, -1, 1.0f, 0, 0, 100, 200, 99},
        Vector{"OScreenTermMinusOne8", Overlay, -1, -1, -1, -1, 1.0f, 150, 5, 0, 64, 3},
        Vector{"OCoeff128", Overlay, -1, -1, -1, -1, 128.0f / 255.0f, 100, 255, 200, 255, 128},
        Vector{"O16Multiply", Overlay, -2, -2, -2, -2, 1.0f, 32767, 65535, 65535, 65535, 65534},
        Vector{"O16Screen", Overlay, -2, -2, -2, -2, 1.0f, 32768, 65535, 0, 65535, 1},
        Vector{"O16EqualityMultiplies", Overlay, -2, -2, -2, -2, 1.0f, 32767, 30518, 36826, 29612, 35359},
        Vector{"O8EqualityInto16", Overlay, -2, -1, -1, -1, 1.0f, 127, 200, 236, 20, 35209},
        Vector{"O16ScreenTermMinusOne", Overlay, -2, -2, -2, -2, 1.0f, 32831, 513, 0, 128, 26111},
        Vector{"O8ScreenTermMinusOne", Overlay, -2, -1, -1, -1, 1.0f, 128, 129, 0, 2, 31611},
        Vector{"O8Into16Alpha16", Overlay, -2, -1, -1, -2, 1.0f, 100, 255, 200, 65535, 40314},
        Vector{"O16ZeroCoeff", Overlay, -2, -2, -2, -2, 0.0f, 1000, 40000, 5000, 60000, 999},
        Vector{"OFloat04Under08", Overlay, -2, -3, -3, -3, 1.0f, 0.4, 1.0, 0.8, 1.0, 41942},
        Vector{"OFloat06Under08", Overlay, -2, -3, -3, -3, 1.0f, 0.6, 1.0, 0.8, 1.0, 55049},
        Vector{"OFloatHalfCoeff", Overlay, -2, -3, -3, -3, 0.5f, 0.75, 0.5, 0.5, 1.0, 43690},
        Vector{"OFloat8BitBackdrop", Overlay, -2, -1, -3, -3, 1.0f, 100, 255, 0.5, 1.0, 25700},
        // Soft Light: the product, cubic and square-root cases in float.
        Vector{"S05Under025", SoftLight, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 0.25, 1.0, 0.375},
        Vector{"S02Under075Cubic", SoftLight, -3, -3, -3, -3, 1.0f, 0.2, 1.0, 0.75, 1.0, 0.324000001},
        Vector{"S05Under075Root", SoftLight, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 0.75, 1.0, 0.603553414},
        Vector{"S025Under1", SoftLight, -3, -3, -3, -3, 1.0f, 0.25, 1.0, 1.0, 1.0, 0.5},
        Vector{"SPartialAlphas", SoftLight, -3, -3, -3, -3, 0.5f, 0.5, 0.5, 0.75, 1.0, 0.617851138},
        Vector{"SSourceAboveOne", SoftLight, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 1.5, 1.0, 0.914213538},
        Vector{"SNegativeBackdrop", SoftLight, -3, -3, -3, -3, 1.0f, -0.5, 1.0, 0.5, 0.0, -0.5}),
    [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

} // namespace
