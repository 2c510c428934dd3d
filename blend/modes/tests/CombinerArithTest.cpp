// The arithmetic modes on chosen elements whose results are known to the last
// bit, with the complement flag clear and set: over an ink backdrop both
// colours are complemented in their own types and the result is complemented
// back in the result's type, so a float result differs in the last place
// from the complement of the integer quotient.
#include "blend/modes/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace CombinerTest;

namespace {

// A result left to the reference comparison.
const double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// One blend of a single element, filled by position, so the order of the members is part of every
// row below. Colours, alphas and results are written in the units of their own type: 0 to 255 for
// code -1, 0 to 65535 for code -2, and 1.0 as full for code -3.
struct ArithVector
{
    // Serves both as the printed form of a row and as the last part of its test name, so it must
    // be unique within one instantiation and hold only letters, digits and underscores. The same
    // name may return under another mode, since the instantiation prefix differs.
    const char* name;
    int mode;
    // There is no code for the backdrop alpha because it shares x1's; the factories stop on a
    // mismatch. The smallest of x1, x2 and a2 sets the working type, while r does not widen it:
    // codes -3, -1, -1, -1 still blend in 8 bits and only deliver a float.
    int r, x1, x2, a2;
    // Given as a float opacity, which the processor converts to its working type. In 8-bit work
    // 128/255 becomes 128, so a source alpha of 255 counts as 128.
    float coeff;
    // Held as doubles so that one row type can carry integer steps and float fractions alike. A
    // float colour may lie outside 0 to 1, as the saturation rows need, but an integer one must
    // fit the type its code names.
    double x1v, a1v, x2v, a2v;
    // The second value is the result with the complement flag set, in the same units and for the
    // same inputs. It is not simply full minus the first: Difference of 200 and 50 gives 150 plain
    // and 105 complemented, because 55 and 205 also differ by 150 and only that result is turned
    // back. Either may be kUnchecked.
    double want, wantComplemented;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArithVector. Without it a failing row would be printed as raw bytes.
void PrintTo(const ArithVector& v, std::ostream* os)
{
    *os << v.name;
}

// Runs one row through a real processor and returns the element it wrote as a double, in the units
// of the result type. Each call makes its own processor, so neither the coefficient nor the flag
// carries over from one run to the next.
double blendFlagged(const ArithVector& v, bool invert)
{
    // The x1 code is passed twice, for the backdrop colour and for its alpha, since the factory
    // asserts that the two are equal before it tests anything else.
    const SmartPtr<BaseDataProcessing> p = modeInfo(v.mode).factory(v.r, v.x1, v.x1, v.x2, v.a2);
    // The coefficient and the flag are state of the processor, not arguments of Do, so both must
    // be set before the blend. A new processor starts at full coefficient with the flag clear.
    p->SetMasterCoeff(v.coeff);
    p->invertColors = invert;
    // Four bytes hold one element of the widest type, a float; the 8-bit and 16-bit types use only
    // the first one or two.
    unsigned char d[4] = {}, bx1[4], ba1[4], bx2[4], ba2[4];
    put(v.x1, bx1, 0, v.x1v);
    // The backdrop alpha is stored with the code of the colour, matching the codes given to the
    // factory. Storing it in another width would make the processor read bytes that mean something
    // else.
    put(v.x1, ba1, 0, v.a1v);
    put(v.x2, bx2, 0, v.x2v);
    // The source alpha has its own code, which can differ from the source colour's:
    // Opaque8FloatAlpha stores a colour of 50 or 200 as one byte and an alpha of 1.0 as a float,
    // and that alone moves the blend to the float working type.
    put(v.a2, ba2, 0, v.a2v);
    p->Do(d, bx1, ba1, bx2, ba2, SizeT<int>(1, 1), 0);
    // The result must be read with the same code the factory was given for it, because the buffer
    // itself carries no type.
    return get(v.r, d, 0);
}

// All modes share this fixture, and each instantiation below adds the rows of one mode. A new row
// needs no new code, only a table entry with its two expected results.
class ArithVectors : public ::testing::TestWithParam<ArithVector>
{
};

// Both blends run for every row, even where one expected value is unchecked; the NaN tests only
// skip the comparison.
TEST_P(ArithVectors, GiveTheExactResultWithAndWithoutComplement)
{
    const ArithVector& v = GetParam();
    const double got = blendFlagged(v, false), gotComplemented = blendFlagged(v, true);
    // Float results are compared as the floats they are.
    if (!std::isnan(v.want)) {
        // The cast lets a row give a float as a short decimal: 0.588235319 is not a float value,
        // but rounds to the float nearest 150/255. Integer results lose nothing, as a float holds
        // every whole number up to 65535 exactly. No tolerance is allowed, so the failure message
        // prints hexadecimal digits to show a difference in the last bit.
        EXPECT_EQ(static_cast<float>(got), static_cast<float>(v.want)) << std::hexfloat << got;
    }
    // NaN is unequal to everything, itself included, so comparing against kUnchecked would fail
    // for every result. A NaN produced by the blend still fails wherever a value is expected.
    if (!std::isnan(v.wantComplemented)) {
        EXPECT_EQ(static_cast<float>(gotComplemented), static_cast<float>(v.wantComplemented))
            << std::hexfloat << gotComplemented;
    }
}

// In 8-bit work this becomes exactly 127, the largest coefficient that still rounds a source alpha
// of one step away: 1 x 127 / 255 is 0.498.
const float k127 = 127.0f / 255.0f;
// One step higher, 1 x 128 / 255 is 0.502 and rounds up to 1. It also serves as the half opacity
// of the 8-bit rows.
const float k128 = 128.0f / 255.0f;
// The float step of an 8-bit value.
const float k8 = 1.0f / 255.0f;

// Premultiplied values round to nearest, but the final integer division truncates. In
// ClearSourcePartialBackdrop 200 x 100 / 255 rounds to 78, and 78 x 255 / 100 = 198.9 gives 198;
// complemented, 55 x 100 / 255 rounds to 22, which gives 56, and 255 - 56 = 199. In HalfOpacity8
// the complemented parts 27.4 and 75.3 round separately to 27 and 75, so the result is 255 - 102 =
// 153, where rounding their sum would give 152.
INSTANTIATE_TEST_SUITE_P(
    Difference, ArithVectors,
    ::testing::Values(
        ArithVector{"Opaque8", Difference, -1, -1, -1, -1, 1.0f, 200, 255, 50, 255, 150, 105},
        ArithVector{"HalfOpacity8", Difference, -1, -1, -1, -1, k128, 200, 255, 50, 255, 175, 153},
        ArithVector{"SourceOnly8", Difference, -1, -1, -1, -1, 1.0f, 7, 0, 50, 255, 50, 50},
        ArithVector{"ClearSourcePartialBackdrop", Difference, -1, -1, -1, -1, 1.0f, 200, 100, 50, 0, 198,
                    199},
        ArithVector{"Opaque16Into8", Difference, -1, -2, -2, -2, 1.0f, 60000, 65535, 1000, 65535, 230, 25},
        ArithVector{"OpaqueFloatInto8", Difference, -1, -3, -3, -3, 1.0f, 0.8, 1.0, 0.2, 1.0, 153, 102},
        // Where the union alpha is zero the backdrop goes straight to the result type.
        ArithVector{"Clear16Into8_129", Difference, -1, -2, -2, -2, 1.0f, 129, 0, 5, 0, 0, 1},
        ArithVector{"Clear16Into8_130", Difference, -1, -2, -2, -2, 1.0f, 130, 0, 5, 0, 1, 1},
        ArithVector{"ClearFloatInto8", Difference, -1, -3, -3, -3, 1.0f, 0.5, 0, 0.1, 0, 128, 127},
        ArithVector{"ClearFloatInto16", Difference, -2, -3, -3, -3, 1.0f, 0.5, 0, 0.1, 0, 32768, 32767},
        ArithVector{"Clear8Into16", Difference, -2, -1, -1, -1, 1.0f, 200, 0, 9, 0, 51400, 51400},
        ArithVector{"Opaque16", Difference, -2, -2, -2, -2, 1.0f, 1000, 65535, 61000, 65535, 60000, 5535},
        ArithVector{"Equal16", Difference, -2, -2, -2, -2, 1.0f, 777, 65535, 777, 65535, 0, 65535},
        ArithVector{"Saturated16", Difference, -2, -2, -2, -2, 1.0f, 0, 65535, 65535, 65535, 65535, 0},
        ArithVector{"Faint16", Difference, -2, -2, -2, -2, 1.0f, 12345, 3, 9, 0, 21845, 21845},
        ArithVector{"Opaque8IntoFloat", Difference, -3, -1, -1, -1, 1.0f, 200, 255, 50, 255, 0.588235319,
                    0.411764681},
        ArithVector{"HalfOpacity8IntoFloat", Difference, -3, -1, -1, -1, k128, 200, 255, 50, 255, 0.686274529,
                    1.0f - 102.0f * k8},
        ArithVector{"Clear8IntoFloat", Difference, -3, -1, -1, -1, 1.0f, 200, 0, 1, 0, 0.784313798,
                    0.784313679},
        ArithVector{"OpaqueFloat", Difference, -3, -3, -3, -3, 1.0f, 0.8, 1.0, 0.2, 1.0, 0.600000024,
                    0.399999976},
        ArithVector{"MixedIntoFloat", Difference, -3, -1, -3, -3, 1.0f, 200, 255, 0.2, 1.0, 0.584313750,
                    kUnchecked},
        // A float colour out of range saturates in an integer result, never wraps.
        ArithVector{"ClearOutOfRangeInto8", Difference, -1, -3, -3, -3, 1.0f, 2.0, 0, 0.5, 0, 255, 255},
        ArithVector{"ClearNegativeInto16", Difference, -2, -3, -3, -3, 1.0f, -1.0, 0, 0.5, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

// Three terms are rounded one by one and then divided by the union alpha. For Faint8 that alpha is
// 100 + 60 - 24 = 136; the backdrop alone gives 9, the source alone 6 and the overlap, with colour
// 30 + 40, another 6, so 21 x 255 / 136 = 39.4 becomes 39. The colour sum is limited before it is
// weighted: complemented, 225 + 215 counts as 255, the terms are 67, 31 and 24, and 255 - 228 =
// 27.
INSTANTIATE_TEST_SUITE_P(
    LinearDodge, ArithVectors,
    ::testing::Values(ArithVector{"Partial8", LinearDodge, -1, -1, -1, -1, 1.0f, 100, 255, 50, 128, 125, 50},
                      ArithVector{"Faint8", LinearDodge, -1, -1, -1, -1, 1.0f, 30, 100, 40, 60, 39, 27},
                      ArithVector{"Saturated8", LinearDodge, -1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 255,
                                  45},
                      ArithVector{"Clear16Into8", LinearDodge, -1, -2, -2, -2, 1.0f, 129, 0, 5, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

// Complementing both colours leaves the exclusion value x + y - 2xy unchanged, so for opaque
// elements the flag just complements the result. Opaque8 has 250 - 78.4 = 171.6, rounded to 172,
// and 55 with 205 gives 260 - 88.4, the same 171.6, hence 255 - 172 = 83. White over 1234 gives
// 65535 - 1234 = 64301.
INSTANTIATE_TEST_SUITE_P(
    Exclusion, ArithVectors,
    ::testing::Values(
        ArithVector{"Opaque8", Exclusion, -1, -1, -1, -1, 1.0f, 200, 255, 50, 255, 172, 83},
        ArithVector{"Partial8", Exclusion, -1, -1, -1, -1, 1.0f, 100, 200, 50, 150, 98, 115},
        ArithVector{"Opaque16Into8", Exclusion, -1, -2, -2, -2, 1.0f, 60000, 65535, 1000, 65535, 230, 25},
        ArithVector{"SourceOnly8", Exclusion, -1, -1, -1, -1, 1.0f, 7, 0, 50, 255, 50, 50},
        ArithVector{"ClearSourcePartialBackdrop", Exclusion, -1, -1, -1, -1, 1.0f, 200, 100, 50, 0, 198, 199},
        ArithVector{"WhiteOverAnything16", Exclusion, -2, -2, -2, -2, 1.0f, 65535, 65535, 1234, 65535, 64301,
                    1234}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

// Subtract and Divide share the three rounded terms of Linear Dodge; their
// blend values are formed on the colours as complemented.
INSTANTIATE_TEST_SUITE_P(
    Subtract, ArithVectors,
    ::testing::Values(
        ArithVector{"Opaque8", Subtract, -1, -1, -1, -1, 1.0f, 200, 255, 50, 255, 150, 255},
        ArithVector{"Opaque8Darker", Subtract, -1, -1, -1, -1, 1.0f, 100, 255, 200, 255, 0, 155},
        ArithVector{"Opaque16", Subtract, -2, -2, -2, -2, 1.0f, 50000, 65535, 20000, 65535, 30000, 65535},
        ArithVector{"Partial16", Subtract, -2, -2, -2, -2, 1.0f, 54321, 40000, 12345, 30000, 40455,
                    kUnchecked},
        // A backdrop alpha of one step under a clear source: the premultiplied
        // backdrop rounds to 0 or to the union alpha, with the flag as without.
        ArithVector{"FaintBackdrop128", Subtract, -1, -1, -1, -1, 1.0f, 128, 1, 9, 0, 0, 255},
        ArithVector{"FaintBackdrop129", Subtract, -1, -1, -1, -1, 1.0f, 129, 1, 9, 0, 255, 255},
        // Coefficient 127 rounds a source alpha of one step to 0 (backdrop kept), 128 to 1.
        ArithVector{"Coeff127", Subtract, -1, -1, -1, -1, k127, 77, 0, 200, 1, 77, 77},
        ArithVector{"Coeff128", Subtract, -1, -1, -1, -1, k128, 77, 0, 200, 1, 255, 255},
        // Float working type: integer colours through the float factors.
        ArithVector{"Opaque8FloatAlpha", Subtract, -1, -1, -1, -3, 1.0f, 200, 255, 50, 1.0, 150, kUnchecked},
        ArithVector{"Opaque16FloatAlpha", Subtract, -2, -2, -2, -3, 1.0f, 50000, 65535, 20000, 1.0, 30000,
                    kUnchecked},
        ArithVector{"OpaqueFloat", Subtract, -3, -3, -3, -3, 1.0f, 0.75, 1.0, 0.25, 1.0, 0.5, kUnchecked},
        ArithVector{"OpaqueFloatInto16", Subtract, -2, -3, -3, -3, 1.0f, 0.75, 1.0, 0.25, 1.0, 32768,
                    kUnchecked},
        ArithVector{"OpaqueFloatInto8", Subtract, -1, -3, -3, -3, 1.0f, 0.75, 1.0, 0.25, 1.0, 128,
                    kUnchecked},
        ArithVector{"HalfAlphas", Subtract, -3, -3, -3, -3, 1.0f, 1.0, 0.5, 0.0, 0.5, 0.6666666865348816,
                    kUnchecked},
        ArithVector{"HalfCoeff", Subtract, -3, -3, -3, -3, 0.5f, 1.0, 0.5, 0.0, 1.0, 0.6666666865348816,
                    kUnchecked},
        ArithVector{"HalfAlphasInto16", Subtract, -2, -3, -3, -3, 1.0f, 1.0, 0.5, 0.0, 0.5, 43690,
                    kUnchecked},
        ArithVector{"HalfAlphasInto8", Subtract, -1, -3, -3, -3, 1.0f, 1.0, 0.5, 0.0, 0.5, 170, kUnchecked},
        // Where the union alpha is zero the backdrop goes from its own type
        // straight to the result's, complemented around the conversion.
        ArithVector{"Clear16IntoFloat", Subtract, -3, -2, -2, -2, 1.0f, 1, 0, 9, 0, 0x1.0001p-16, 0x1p-16},
        ArithVector{"Clear8IntoFloat", Subtract, -3, -1, -1, -1, 1.0f, 1, 0, 9, 0, 0x1.010102p-8, 0x1.01p-8},
        ArithVector{"ClearFloat", Subtract, -3, -3, -3, -3, 1.0f, 0.1, 0, 0.5, 0, 0.10000000149011612,
                    0.10000002384185791},
        ArithVector{"ClearFloatInto16", Subtract, -2, -3, -3, -3, 1.0f, 0.1, 0, 0.5, 0, 6554, 6553},
        ArithVector{"Clear16Into8_385", Subtract, -1, -2, -2, -2, 1.0f, 385, 0, 9, 0, 1, 2},
        ArithVector{"Clear16Into8_386", Subtract, -1, -2, -2, -2, 1.0f, 386, 0, 9, 0, 1, 2}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

// The value is backdrop over source, limited to full, so the flag can move a row across that
// limit. Opaque8 has 100 / 200, 127.5 truncated to 127; complemented it is 155 / 55, which is
// limited to 255 and turned back to 0. Opaque8Lighter goes the other way: 200 / 100 is limited to
// 255, while 55 / 155 gives 90 and so 165. In HalfSource the quotient 127 is weighted by 128 to
// 64, and the backdrop's share of 50 brings it to 114.
INSTANTIATE_TEST_SUITE_P(
    Divide, ArithVectors,
    ::testing::Values(
        ArithVector{"Opaque8", Divide, -1, -1, -1, -1, 1.0f, 100, 255, 200, 255, 127, 0},
        ArithVector{"Opaque8Lighter", Divide, -1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 255, 165},
        // Two blacks give B = 1 without a division.
        ArithVector{"BlackOverBlack", Divide, -1, -1, -1, -1, 1.0f, 0, 255, 0, 255, 255, 0},
        ArithVector{"BlackSource", Divide, -1, -1, -1, -1, 1.0f, 100, 255, 0, 255, 255, kUnchecked},
        ArithVector{"HalfSource", Divide, -1, -1, -1, -1, 1.0f, 100, 255, 200, 128, 114, kUnchecked},
        ArithVector{"HalfCoeff", Divide, -1, -1, -1, -1, k128, 100, 255, 200, 255, 114, kUnchecked},
        ArithVector{"Partial8", Divide, -1, -1, -1, -1, 1.0f, 60, 160, 200, 100, 91, kUnchecked},
        ArithVector{"FaintBackdrop128", Divide, -1, -1, -1, -1, 1.0f, 128, 1, 9, 0, 0, 255},
        ArithVector{"FaintBackdrop129", Divide, -1, -1, -1, -1, 1.0f, 129, 1, 9, 0, 255, 255},
        ArithVector{"Opaque16", Divide, -2, -2, -2, -2, 1.0f, 10000, 65535, 20000, 65535, 32767, 0},
        ArithVector{"Partial16", Divide, -2, -2, -2, -2, 1.0f, 12345, 40000, 54321, 30000, 22740, kUnchecked},
        ArithVector{"Partial16Into8", Divide, -1, -2, -2, -2, 1.0f, 12345, 40000, 54321, 30000, 88,
                    kUnchecked},
        // The float working type rounds the quotient half up where the integer ones truncate.
        ArithVector{"Opaque8FloatAlpha", Divide, -1, -1, -1, -3, 1.0f, 100, 255, 200, 1.0, 128, kUnchecked},
        ArithVector{"Opaque16FloatAlpha", Divide, -2, -2, -2, -3, 1.0f, 10000, 65535, 20000, 1.0, 32768,
                    kUnchecked},
        ArithVector{"OpaqueFloat", Divide, -3, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 0.5, kUnchecked},
        ArithVector{"OpaqueFloatInto16", Divide, -2, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 32768,
                    kUnchecked},
        ArithVector{"OpaqueFloatInto8", Divide, -1, -3, -3, -3, 1.0f, 0.25, 1.0, 0.5, 1.0, 128, kUnchecked},
        ArithVector{"LighterFloat", Divide, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 0.25, 1.0, 1.0, 0x1.555554p-2},
        ArithVector{"LighterFloatInto16", Divide, -2, -3, -3, -3, 1.0f, 0.5, 1.0, 0.25, 1.0, 65535, 21845},
        ArithVector{"LighterFloatInto8", Divide, -1, -3, -3, -3, 1.0f, 0.5, 1.0, 0.25, 1.0, 255, 85},
        ArithVector{"MuchLighterFloatInto8", Divide, -1, -3, -3, -3, 1.0f, 0.75, 1.0, 0.25, 1.0, 255, 170}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

// The unclipped plus: the weighted colours added whole and only the quotient
// limited; in float the sum passes the branch-free clamp, whose last-bit
// error a small union alpha magnifies.
INSTANTIATE_TEST_SUITE_P(
    PlusNoclip, ArithVectors,
    ::testing::Values(
        ArithVector{"Partial8", PlusNoclip, -1, -1, -1, -1, 1.0f, 100, 255, 50, 128, 125, 0},
        ArithVector{"Faint8", PlusNoclip, -1, -1, -1, -1, 1.0f, 100, 128, 50, 64, 100, 50},
        ArithVector{"Faint8HalfCoeff", PlusNoclip, -1, -1, -1, -1, k128, 100, 128, 50, 128, 100, 50},
        ArithVector{"SumAboveFull8", PlusNoclip, -1, -1, -1, -1, 1.0f, 204, 255, 204, 128, 255, kUnchecked},
        ArithVector{"SumAboveFull8Complemented", PlusNoclip, -1, -1, -1, -1, 1.0f, 51, 255, 51, 128,
                    kUnchecked, 0},
        ArithVector{"TwoSteps8", PlusNoclip, -1, -1, -1, -1, 1.0f, 200, 1, 200, 1, 255, kUnchecked},
        ArithVector{"OneStepSource8", PlusNoclip, -1, -1, -1, -1, 1.0f, 10, 255, 250, 1, 11, kUnchecked},
        ArithVector{"Opaque8Into16Alpha16", PlusNoclip, -2, -1, -1, -2, 1.0f, 100, 255, 50, 65535, 38550,
                    kUnchecked},
        ArithVector{"Opaque16", PlusNoclip, -2, -2, -2, -2, 1.0f, 50000, 65535, 40000, 65535, 65535, 24465},
        ArithVector{"Opaque16Below", PlusNoclip, -2, -2, -2, -2, 1.0f, 30000, 65535, 20000, 65535, 50000,
                    kUnchecked},
        ArithVector{"Opaque16Complemented", PlusNoclip, -2, -2, -2, -2, 1.0f, 10000, 65535, 20000, 65535,
                    30000, 0},
        ArithVector{"SumAboveFull16", PlusNoclip, -2, -2, -2, -2, 1.0f, 52428, 65535, 52428, 32768, 65535,
                    kUnchecked},
        ArithVector{"SumAboveFull16Complemented", PlusNoclip, -2, -2, -2, -2, 1.0f, 13107, 65535, 13107,
                    32768, kUnchecked, 0},
        ArithVector{"HalfAlphas16", PlusNoclip, -2, -2, -2, -2, 1.0f, 10000, 32768, 20000, 32768, 19999,
                    kUnchecked},
        ArithVector{"HalfCoeff16", PlusNoclip, -2, -2, -2, -2, 32768.0f / 65535.0f, 10000, 32768, 20000,
                    65535, 19999, kUnchecked},
        ArithVector{"TwoStepSource16", PlusNoclip, -2, -2, -2, -2, 1.0f, 5, 0, 40000, 2, 32767, kUnchecked},
        ArithVector{"Clear16Into8", PlusNoclip, -1, -2, -2, -2, 1.0f, 128, 0, 5, 0, 0, 1},
        ArithVector{"Clear16IntoFloat", PlusNoclip, -3, -2, -2, -2, 1.0f, 32768, 0, 5, 0, 0.50000763,
                    0.50000763},
        // Float working type.
        ArithVector{"NearlyOneFloat", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.9, 1.0, 0.2, 1.0, 0.99999994,
                    kUnchecked},
        ArithVector{"NearlyOneInto8", PlusNoclip, -1, -3, -3, -3, 1.0f, 0.9, 1.0, 0.2, 1.0, 255, kUnchecked},
        ArithVector{"OnePlusUlp", PlusNoclip, -3, -3, -3, -3, 1.0f, 1.0, 1.0, 0x1p-23, 1.0, 0.99999994,
                    kUnchecked},
        ArithVector{"OnePlusTwoUlps", PlusNoclip, -3, -3, -3, -3, 1.0f, 1.0, 1.0, 0x1p-22, 1.0, 1.0,
                    kUnchecked},
        ArithVector{"AllHalf", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.5, 0.5, 0.5, 0.5, 0.6666667, 0.3333333},
        ArithVector{"AllHalfInto16", PlusNoclip, -2, -3, -3, -3, 1.0f, 0.5, 0.5, 0.5, 0.5, 43690, 21845},
        ArithVector{"AllHalfInto8", PlusNoclip, -1, -3, -3, -3, 1.0f, 0.5, 0.5, 0.5, 0.5, 170, 85},
        ArithVector{"SumAboveOneFloat", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.8, 1.0, 0.8, 0.5, 1.0,
                    kUnchecked},
        ArithVector{"SumAboveOneInto8", PlusNoclip, -1, -3, -3, -3, 1.0f, 0.8, 1.0, 0.8, 0.5, 255,
                    kUnchecked},
        ArithVector{"ClearFloat", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.3, 0.0, 0.7, 0.0, 0.3, 0.3},
        ArithVector{"ClearTinyFloat", PlusNoclip, -3, -3, -3, -3, 1.0f, 1e-9, 0.0, 0.7, 0.0, 1e-9, 0.0},
        // An opaque backdrop under a clear source comes through the clamp.
        ArithVector{"ClearSource03", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.3, 1.0, 0.7, 0.0, 0.29999998,
                    0.29999995},
        ArithVector{"ClearSource01", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.1, 1.0, 0.7, 0.0, 0.100000024,
                    kUnchecked},
        ArithVector{"ClearSourceInto16", PlusNoclip, -2, -3, -3, -3, 1.0f, 0.3, 1.0, 0.7, 0.0, 19660,
                    kUnchecked},
        ArithVector{"ClearSourceInto8", PlusNoclip, -1, -3, -3, -3, 1.0f, 0.3, 1.0, 0.7, 0.0, 76, kUnchecked},
        ArithVector{"ZeroCoeffFloat", PlusNoclip, -3, -3, -3, -3, 0.0f, 0.3, 1.0, 0.7, 1.0, 0.29999998,
                    kUnchecked},
        // Nearly transparent elements: the clamp's error divided by a tiny union alpha.
        ArithVector{"Backdrop1e8", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.5, 1e-8, 0.7, 0.0, 0.0, 1.0},
        ArithVector{"Backdrop1e6", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.5, 1e-6, 0.7, 0.0, 0.47683716,
                    kUnchecked},
        ArithVector{"Backdrop1e4", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.5, 1e-4, 0.7, 0.0, 0.49978495,
                    kUnchecked},
        ArithVector{"Source1e8", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.9, 0.0, 0.5, 1e-8, 0.0, kUnchecked},
        ArithVector{"FaintBackdrop16", PlusNoclip, -2, -2, -3, -3, 1.0f, 32768, 1, 0.5, 0.0, 32767,
                    kUnchecked},
        ArithVector{"HalfCoeffFloat", PlusNoclip, -3, -3, -3, -3, 0.5f, 0.3, 0.5, 0.8, 1.0, 0.7333333,
                    kUnchecked},
        ArithVector{"HalfSourceFloat", PlusNoclip, -3, -3, -3, -3, 1.0f, 0.3, 0.5, 0.8, 0.5, 0.7333333,
                    kUnchecked},
        ArithVector{"Mixed8", PlusNoclip, -3, -1, -3, -3, 1.0f, 100, 128, 0.2, 0.25, 0.39402866, 0.19371581},
        ArithVector{"Mixed16", PlusNoclip, -3, -2, -3, -3, 1.0f, 30000, 40000, 0.6, 0.3, 0.6316998,
                    0.37991887}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

} // namespace
