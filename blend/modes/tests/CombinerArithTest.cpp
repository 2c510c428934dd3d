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

// A row whose complemented result is left to the reference comparison.
const double kUnchecked = std::numeric_limits<double>::quiet_NaN();

struct ArithVector
{
    const char* name;
    int mode;
    int r, x1, x2, a2;
    float coeff;
    double x1v, a1v, x2v, a2v;
    double want, wantComplemented;
};

void PrintTo(const ArithVector& v, std::ostream* os)
{
    *os << v.name;
}

double blendFlagged(const ArithVector& v, bool invert)
{
    const SmartPtr<BaseDataProcessing> p = modeInfo(v.mode).factory(v.r, v.x1, v.x1, v.x2, v.a2);
    p->SetMasterCoeff(v.coeff);
    p->invertColors = invert;
    unsigned char d[4] = {}, bx1[4], ba1[4], bx2[4], ba2[4];
    put(v.x1, bx1, 0, v.x1v);
    put(v.x1, ba1, 0, v.a1v);
    put(v.x2, bx2, 0, v.x2v);
    put(v.a2, ba2, 0, v.a2v);
    p->Do(d, bx1, ba1, bx2, ba2, SizeT<int>(1, 1), 0);
    return get(v.r, d, 0);
}

class ArithVectors : public ::testing::TestWithParam<ArithVector>
{
};

TEST_P(ArithVectors, GiveTheExactResultWithAndWithoutComplement)
{
    const ArithVector& v = GetParam();
    const double got = blendFlagged(v, false), gotComplemented = blendFlagged(v, true);
    if (std::isnan(v.wantComplemented)) {
        EXPECT_EQ(static_cast<float>(got), static_cast<float>(v.want));
        return;
    }
    if (v.r == -3) {
        EXPECT_EQ(static_cast<float>(got), static_cast<float>(v.want)) << std::hexfloat << got;
        EXPECT_EQ(static_cast<float>(gotComplemented), static_cast<float>(v.wantComplemented))
            << std::hexfloat << gotComplemented;
    } else {
        EXPECT_EQ(got, v.want);
        EXPECT_EQ(gotComplemented, v.wantComplemented);
    }
}

const float k128 = 128.0f / 255.0f;
// The float step of an 8-bit value.
const float k8 = 1.0f / 255.0f;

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

INSTANTIATE_TEST_SUITE_P(
    LinearDodge, ArithVectors,
    ::testing::Values(ArithVector{"Partial8", LinearDodge, -1, -1, -1, -1, 1.0f, 100, 255, 50, 128, 125, 50},
                      ArithVector{"Faint8", LinearDodge, -1, -1, -1, -1, 1.0f, 30, 100, 40, 60, 39, 27},
                      ArithVector{"Saturated8", LinearDodge, -1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 255,
                                  45},
                      ArithVector{"Clear16Into8", LinearDodge, -1, -2, -2, -2, 1.0f, 129, 0, 5, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ArithVector>& info) { return std::string(info.param.name); });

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

} // namespace
