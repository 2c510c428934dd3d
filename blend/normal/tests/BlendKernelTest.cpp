// The blend kernels sample by sample: fixed vectors that pin every path's
// rounding for 8-bit, 16-bit and float results, and the properties that hold
// for whole ranges of inputs.
#include "blend/normal/tests/BlendTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace BlendTest;

namespace {

// Serves both as an input sample and as an expected result. NaN compares unequal to everything,
// itself included, so an expectation of NaN needs its own branch in the test.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One sample with its four inputs, the path and the exact result. Values are in the units of their
// own type: 0 to 255 for code -1, 0 to 65535 for code -2, and plain numbers with 1.0 as full for
// code -3. So a 16-bit 1000 stored as an 8-bit result is expected as 4, since (1000 + 127) / 257
// is 4 in integers.
struct Vector
{
    // Shown through SCOPED_TRACE when the vector fails, so a distinct name is what leads back to
    // its row.
    const char* name;
    int r, x1, x2, a2; // type codes; A1 has X1's type
    // Paths 0 to 5 each make their own assumptions: 1 and 4 take one source alpha for the whole
    // run, 2 and 3 a coefficient of one, and 3 to 5 an opaque backdrop. The vectors with 7 and -3
    // pin that a number outside that range gives the same result as path 0.
    int path;
    // The working type is the widest of the X1, X2 and A2 types, so the same strength is written
    // differently from row to row: one is 255 when all inputs are 8-bit, 65535 as soon as one is
    // 16-bit, and 1.0 as soon as one is float.
    double coeff; // the working coefficient, in the working type
    // Listed in the order blendOne takes them. vx1 and va1 are both in the type x1, vx2 in x2 and
    // va2 in a2.
    double vx1, va1, vx2, va2;
    // Pins the rounding the kernel really does, which need not be the nearest value. An 8-bit 200
    // as float is expected as 0.784313798, one float step above 0.784313738, the float nearest to
    // 200 / 255. Replacing a conversion by a mathematically equal one can therefore fail here.
    double expected;
};

// Float expectations are written with nine significant digits, which name one
// single-precision value exactly.
const Vector kVectors[] = {
    // 8-bit results. Both alphas 0: the backdrop colour stored straight.
    {"r8_bothAlphasZero_x1_16bit_path0", -1, -2, -2, -2, 0, 65535, 1000, 0, 5, 0, 4},
    {"r8_bothAlphasZero_x1_16bit_path1", -1, -2, -2, -2, 1, 65535, 1000, 0, 5, 0, 4},
    {"r8_bothAlphasZero_x1_16bit_path2", -1, -2, -2, -2, 2, 65535, 1000, 0, 5, 0, 4},
    {"r8_bothAlphasZero_x1_float_half", -1, -3, -3, -3, 0, 1.0, 0.5, 0, 0.3, 0, 128},
    // Out-of-range floats saturate instead of wrapping.
    {"r8_bothAlphasZero_x1_float_above_one_saturates", -1, -3, -3, -3, 2, 1.0, 1.2, 0, 0.3, 0, 255},
    {"r8_bothAlphasZero_x1_float_negative_saturates", -1, -3, -3, -3, 1, 1.0, -0.1, 0, 0.3, 0, 0},
    // Full source alpha, float blend: a 16-bit source colour passes through float.
    {"r8_fullSource_float_blend_x2_129", -1, -2, -2, -3, 2, 1.0, 500, 0, 129, 1.0, 1},
    {"r8_fullSource_float_blend_x2_129_opaque", -1, -2, -2, -3, 2, 1.0, 500, 65535, 129, 1.0, 1},
    // Small 16-bit source alphas lose precision to the premultiplied rounding.
    {"r8_path0_coeff1_a2_1_x2_127", -1, -1, -1, -1, 0, 1, 9, 0, 127, 1, 0},
    {"r8_path0_coeff1_a2_1_x2_128", -1, -1, -1, -1, 0, 1, 9, 0, 128, 1, 255},
    {"r8_path2_a1_1_a2_0_x1_32767", -1, -2, -2, -2, 2, 65535, 32767, 1, 9, 0, 0},
    {"r8_path2_a1_1_a2_0_x1_32768", -1, -2, -2, -2, 2, 65535, 32768, 1, 9, 0, 255},
    // Paths 0 and 1 round the same alpha differently.
    {"r8_path0_source_alpha_25801", -1, -1, -1, -1, 0, 128, 200, 128, 50, 200, 115},
    {"r8_path1_source_alpha_25700", -1, -1, -1, -1, 1, 128, 200, 128, 50, 200, 116},
    {"r8_path7_runs_general", -1, -1, -1, -1, 7, 128, 200, 128, 50, 200, 115},
    {"r8_path_negative_runs_general", -1, -1, -1, -1, -3, 128, 200, 128, 50, 200, 115},
    {"r8_path3_lerp8", -1, -1, -1, -1, 3, 255, 10, 255, 250, 128, 130},
    {"r8_path4_lerp8", -1, -1, -1, -1, 4, 255, 10, 255, 250, 128, 130},
    {"r8_path5_lerp8", -1, -1, -1, -1, 5, 255, 10, 255, 250, 128, 130},
    {"r8_path3_lerp8_swapped", -1, -1, -1, -1, 3, 255, 250, 255, 10, 128, 130},
    {"r8_path4_lerp8_swapped", -1, -1, -1, -1, 4, 255, 250, 255, 10, 128, 130},
    {"r8_path5_lerp8_swapped", -1, -1, -1, -1, 5, 255, 250, 255, 10, 128, 130},
    {"r8_path3_lerp16", -1, -2, -2, -2, 3, 65535, 1000, 65535, 60000, 32768, 119},
    {"r8_path3_lerp16_swapped", -1, -2, -2, -2, 3, 65535, 60000, 65535, 1000, 32768, 119},
    {"r8_path4_factor_reduced_to_8bit", -1, -1, -1, -2, 4, 65535, 10, 255, 250, 40000, 157},
    {"r8_path5_lerp16", -1, -1, -1, -2, 5, 65535, 10, 255, 250, 40000, 156},
    {"r8_float_blend", -1, -3, -3, -3, 0, 1.0, 0.2, 0.5, 0.8, 0.5, 153},
    // A float lerp factor outside 0..1 saturates; NaN counts as 0.
    {"r8_path3_float_factor_above_one_saturates", -1, -1, -1, -3, 3, 1.0, 77, 255, 200, 1.5, 200},
    {"r8_path3_float_factor_nan_keeps_x1", -1, -1, -1, -3, 3, 1.0, 77, 255, 200, kNaN, 77},
    {"r8_nan_alpha_float_blend_gives_zero", -1, -3, -3, -3, 0, 1.0, 0.2, 0.5, 0.8, kNaN, 0},

    // 16-bit results.
    {"r16_bothAlphasZero_x1_8bit", -2, -1, -1, -1, 0, 255, 200, 0, 9, 0, 51400},
    {"r16_bothAlphasZero_x1_16bit", -2, -2, -2, -2, 1, 65535, 1000, 0, 9, 0, 1000},
    {"r16_bothAlphasZero_x1_float_half", -2, -3, -3, -3, 2, 1.0, 0.5, 0, 0.1, 0, 32768},
    {"r16_bothAlphasZero_x1_float_above_one_saturates", -2, -3, -3, -3, 0, 1.0, 1.2, 0, 0.1, 0, 65535},
    {"r16_bothAlphasZero_x1_float_negative_saturates", -2, -3, -3, -3, 0, 1.0, -0.1, 0, 0.1, 0, 0},
    {"r16_bothAlphasZero_x1_float_nan", -2, -3, -3, -3, 0, 1.0, kNaN, 0, 0.1, 0, 0},
    {"r16_fullSource_16bit_blend", -2, -2, -2, -2, 2, 65535, 500, 7000, 12345, 65535, 12345},
    {"r16_fullSource_8bit_blend", -2, -1, -1, -1, 2, 255, 3, 100, 77, 255, 19789},
    {"r16_fullSource_float_blend", -2, -3, -3, -3, 2, 1.0, 0.1, 0.2, 0.9, 1.0, 58982},
    {"r16_fullSource_float_blend_x2_16bit", -2, -3, -2, -3, 2, 1.0, 0.1, 0.2, 129, 1.0, 129},
    {"r16_transparent_backdrop_small_alpha_8bit", -2, -1, -1, -1, 2, 255, 9, 0, 100, 1, 25755},
    {"r16_transparent_backdrop_small_alpha_below_half", -2, -2, -2, -2, 2, 65535, 9, 0, 32767, 1, 0},
    {"r16_transparent_backdrop_small_alpha_half", -2, -2, -2, -2, 2, 65535, 9, 0, 32768, 1, 65535},
    {"r16_coeff0_path0_16bit", -2, -2, -2, -2, 0, 0, 12345, 1000, 9, 9, 12320},
    {"r16_coeff0_path0_8bit", -2, -1, -1, -1, 0, 0, 100, 1, 9, 9, 25755},
    {"r16_coeff0_path0_transparent_backdrop", -2, -2, -2, -2, 0, 0, 12345, 0, 9, 9, 12345},
    {"r16_coeff0_path5_keeps_x1", -2, -2, -2, -2, 5, 0, 12345, 65535, 9, 9, 12345},
    {"r16_path0_16bit", -2, -2, -2, -2, 0, 32768, 10000, 40000, 50000, 50000, 30104},
    {"r16_float_blend", -2, -3, -3, -3, 0, 1.0, 0.2, 0.5, 0.8, 0.5, 39321},
    {"r16_path0_source_alpha_25801", -2, -1, -1, -1, 0, 128, 200, 128, 50, 200, 29657},
    {"r16_path1_source_alpha_25700", -2, -1, -1, -1, 1, 128, 200, 128, 50, 200, 29718},
    {"r16_path3_lerp8", -2, -1, -1, -1, 3, 255, 10, 255, 250, 128, 33410},
    {"r16_path4_lerp8", -2, -1, -1, -1, 4, 255, 10, 255, 250, 128, 33410},
    {"r16_path5_lerp8", -2, -1, -1, -1, 5, 255, 10, 255, 250, 128, 33410},
    {"r16_path4_lerp8_swapped", -2, -1, -1, -1, 4, 255, 250, 255, 10, 128, 33410},
    {"r16_path3_lerp16", -2, -2, -2, -2, 3, 65535, 1000, 65535, 60000, 32768, 30500},
    {"r16_path3_lerp16_swapped", -2, -2, -2, -2, 3, 65535, 60000, 65535, 1000, 32768, 30500},
    {"r16_path4_factor_reduced_to_8bit", -2, -1, -1, -2, 4, 65535, 10, 255, 250, 40000, 40349},
    {"r16_path5_lerp16", -2, -1, -1, -2, 5, 65535, 10, 255, 250, 40000, 40217},
    {"r16_path3_float_factor_above_one_saturates", -2, -1, -1, -3, 3, 1.0, 77, 255, 200, 1.5, 51400},
    {"r16_path3_float_factor_nan_keeps_x1", -2, -1, -1, -3, 3, 1.0, 77, 255, 200, kNaN, 19789},
    {"r16_path7_runs_general", -2, -2, -2, -2, 7, 32768, 10000, 40000, 50000, 50000, 30104},

    // Float results.
    {"rf_bothAlphasZero_x1_8bit_direct_k8", -3, -1, -1, -1, 0, 255, 200, 0, 9, 0, 0.784313798},
    {"rf_bothAlphasZero_x1_8bit_float_blend", -3, -1, -3, -3, 0, 1.0, 200, 0, 0.5, 0, 0.784313798},
    {"rf_bothAlphasZero_x1_16bit", -3, -2, -2, -2, 2, 65535, 1000, 0, 9, 0, 0.0152590219},
    {"rf_bothAlphasZero_x1_float_kept", -3, -3, -3, -3, 0, 1.0, 1.2, 0, 0.4, 0, 1.2},
    {"rf_bothAlphasZero_x1_float_negative_kept", -3, -3, -3, -3, 1, 1.0, -0.1, 0, 0.4, 0, -0.1},
    {"rf_bothAlphasZero_x1_negative_zero_kept", -3, -3, -3, -3, 2, 1.0, -0.0, 0, 0.4, 0, -0.0},
    {"rf_bothAlphasZero_x1_nan_kept", -3, -3, -3, -3, 0, 1.0, kNaN, 0, 0.4, 0, kNaN},
    {"rf_fullSource_16bit_blend", -3, -2, -2, -2, 2, 65535, 500, 7000, 12345, 65535, 0.188372627},
    {"rf_fullSource_float_blend_exact", -3, -3, -3, -3, 2, 1.0, 0.5, 0.1, 0.9, 1.0, 0.899999976},
    {"rf_fullSource_float_blend_ar_below_one", -3, -3, -3, -3, 2, 1.0, 0.5, 0.3, 0.9, 1.0, 0.900000036},
    {"rf_transparent_backdrop_small_alpha_8bit", -3, -1, -1, -1, 2, 255, 9, 0, 100, 1, 0.392996103},
    {"rf_transparent_backdrop_small_alpha_below_half", -3, -2, -2, -2, 2, 65535, 9, 0, 32767, 1, 0.0},
    {"rf_transparent_backdrop_small_alpha_half", -3, -2, -2, -2, 2, 65535, 9, 0, 32768, 1, 1.0},
    {"rf_transparent_backdrop_float", -3, -3, -3, -3, 2, 1.0, 0.3, 0, 0.9, 0.7, 0.900000036},
    {"rf_coeff0_path0_16bit", -3, -2, -2, -2, 0, 0, 12345, 1000, 9, 9, 0.187991142},
    {"rf_coeff0_path0_8bit", -3, -1, -1, -1, 0, 0, 100, 1, 9, 9, 0.392996103},
    {"rf_coeff0_path0_float_kept", -3, -3, -3, -3, 0, 0.0, 0.3, 0.7, 0.5, 0.5, 0.300000012},
    {"rf_coeff0_path0_float_rounded", -3, -3, -3, -3, 0, 0.0, 0.9, 0.7, 0.5, 0.5, 0.900000036},
    {"rf_coeff0_path5_keeps_x1", -3, -2, -2, -2, 5, 0, 12345, 65535, 9, 9, 0.188372627},
    {"rf_path0_16bit", -3, -2, -2, -2, 0, 32768, 10000, 40000, 50000, 50000, 0.459357589},
    {"rf_float_blend", -3, -3, -3, -3, 0, 1.0, 0.2, 0.5, 0.8, 0.5, 0.600000024},
    {"rf_float_path0_half_coeff", -3, -3, -3, -3, 0, 0.5, 0.2, 0.5, 0.6, 0.5, 0.360000014},
    {"rf_float_path1_half_coeff", -3, -3, -3, -3, 1, 0.5, 0.2, 0.5, 0.6, 0.5, 0.360000014},
    {"rf_float_path4_half_coeff", -3, -3, -3, -3, 4, 0.5, 0.2, 0.5, 0.6, 0.5, 0.300000012},
    {"rf_path0_source_alpha_25801", -3, -1, -1, -1, 0, 128, 200, 128, 50, 200, 0.452536821},
    {"rf_path1_source_alpha_25700", -3, -1, -1, -1, 1, 128, 200, 128, 50, 200, 0.453467607},
    {"rf_path3_lerp8", -3, -1, -1, -1, 3, 255, 10, 255, 250, 128, 0.509803951},
    {"rf_path4_lerp8", -3, -1, -1, -1, 4, 255, 10, 255, 250, 128, 0.509803951},
    {"rf_path5_lerp8", -3, -1, -1, -1, 5, 255, 10, 255, 250, 128, 0.509803951},
    {"rf_path5_lerp8_swapped", -3, -1, -1, -1, 5, 255, 250, 255, 10, 128, 0.509803951},
    {"rf_path3_lerp16", -3, -2, -2, -2, 3, 65535, 1000, 65535, 60000, 32768, 0.465400159},
    {"rf_path3_lerp16_swapped", -3, -2, -2, -2, 3, 65535, 60000, 65535, 1000, 32768, 0.465400159},
    {"rf_path4_factor_reduced_to_8bit", -3, -1, -1, -2, 4, 65535, 10, 255, 250, 40000, 0.615686297},
    {"rf_path5_lerp16", -3, -1, -1, -2, 5, 65535, 10, 255, 250, 40000, 0.613672078},
    {"rf_path3_float_factor_above_one_saturates", -3, -1, -1, -3, 3, 1.0, 77, 255, 200, 1.5, 0.784313798},
    {"rf_path3_float_factor_nan_keeps_x1", -3, -1, -1, -3, 3, 1.0, 77, 255, 200, kNaN, 0.301960796},
    {"rf_path3_float_factor_16bit_saturates", -3, -2, -2, -3, 3, 1.0, 1000, 65535, 60000, 1.2, 0.915541291},
    // A NaN coefficient cannot reach the kernels through SetMasterCoeff (it
    // counts as 0); the kernel arithmetic itself still maps it like any NaN.
    {"rf_path4_nan_coeff_integer_lerp_keeps_x1", -3, -2, -2, -3, 4, kNaN, 1000, 65535, 60000, 0.5,
     0.0152590219},
    {"rf_path5_nan_coeff_float_lerp_nan", -3, -2, -2, -3, 5, kNaN, 1000, 65535, 60000, 0.5, kNaN},
    {"rf_float_path3_extrapolates_above", -3, -3, -3, -3, 3, 1.0, 0.2, 1.0, 0.6, 2.0, 1.00000012},
    {"rf_float_path3_extrapolates_below", -3, -3, -3, -3, 3, 1.0, 0.2, 1.0, 0.6, -1.0, -0.200000033},
    {"rf_float_path0_source_above_one", -3, -3, -3, -3, 0, 1.0, 0.2, 0.5, 1.5, 1.0, 1.5},
    {"rf_float_path0_negative_zeros_give_positive", -3, -3, -3, -3, 0, 1.0, -0.0, 0.5, -0.0, 0.5, 0.0},
    {"rf_float_path5_negative_zeros_give_positive", -3, -3, -3, -3, 5, 1.0, -0.0, 1.0, -0.0, 0.5, 0.0},
    {"rf_float_path7_runs_general", -3, -3, -3, -3, 7, 1.0, 0.2, 0.5, 0.8, 0.5, 0.600000024},
};

// One test per result type; every vector of that type reports by name.
class BlendVectorTest : public ::testing::TestWithParam<int>
{
};

// Runs the rows of the table whose result type is the test parameter. Integer results are compared
// as doubles, which hold every 8-bit and 16-bit value exactly; float results are compared bit by
// bit.
TEST_P(BlendVectorTest, GivesExactSamples)
{
    const int resultType = GetParam();
    int checked = 0;
    for (const Vector& v : kVectors) {
        if (v.r != resultType) continue;
        // The trace lasts until the end of this loop pass, so a failure names only its own vector.
        // The EXPECT macros let the remaining vectors run after one has failed.
        SCOPED_TRACE(v.name);
        ++checked;
        const double got = blendOne(v.r, v.x1, v.x2, v.a2, v.path, v.coeff, v.vx1, v.va1, v.vx2, v.va2);
        if (v.r != -3) {
            EXPECT_EQ(got, v.expected);
            continue;
        }
        // The expectation is a decimal held as a double, so both sides are narrowed to float
        // first. Comparing the doubles would fail on digits beyond single precision.
        const float g = static_cast<float>(got);
        const float e = static_cast<float>(v.expected);
        // Any NaN is accepted, because its sign and payload bits may differ. This has to come
        // before the bit comparison, which would tell one NaN from another.
        if (std::isnan(e)) {
            EXPECT_TRUE(std::isnan(g)) << g;
            continue;
        }
        // Comparing the bits separates -0.0 from 0.0, which == treats as equal. The table needs
        // that: a backdrop of -0.0 under two zero alphas is kept as -0.0, while blending two
        // negative zeros gives 0.0.
        std::uint32_t gb, eb;
        std::memcpy(&gb, &g, 4);
        std::memcpy(&eb, &e, 4);
        EXPECT_EQ(gb, eb) << "got " << g << " expected " << e;
    }
    // Guards against a filter that matches few or no rows, in which case the loop would pass
    // without testing anything. Each result type needs at least 21 vectors.
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(ResultTypes, BlendVectorTest, ::testing::Values(-1, -2, -3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // negative type codes are turned into words.
                             return std::string(info.param == -1 ? "u8" : info.param == -2 ? "u16" : "f32");
                         });

// With a full source alpha and a unit coefficient the 16-bit blend gives the
// source colour exactly, whatever the backdrop holds.
TEST(BlendKernelProperty, FullSourceAlphaGivesSourceInEveryIntegerBlend)
{
    // The result type changes only the last conversion. The blend itself is done in 16 bits for
    // 8-bit and for 16-bit inputs, so the same property is asked of all three.
    for (int r : {-1, -2, -3}) {
        // Steps of 5 and 3 both divide 255, so the backdrop colour and alpha reach 0 and 255 as
        // well as values between.
        for (int x1 = 0; x1 <= 255; x1 += 5)
            for (int a1 = 0; a1 <= 255; a1 += 3)
                for (int x2 : {0, 1, 77, 128, 254, 255}) {
                    // Path 0 multiplies the source alpha by the coefficient and path 2 takes it as
                    // it is. With a coefficient of 255, which stands for one, both must arrive at
                    // a full source alpha.
                    for (int path : {0, 2}) {
                        const double got = blendOne(r, -1, -1, -1, path, 255, x1, a1, x2, 255);
                        // An 8-bit colour widens to 16 bits by 257, because 255 * 257 is 65535; 77
                        // becomes 19789. The float case multiplies by the reciprocal instead of
                        // dividing, since the comparison is exact and a division may round to a
                        // neighbouring float.
                        const double want = r == -1   ? x2
                                            : r == -2 ? x2 * 257.0
                                                      : double(float(x2 * 257) * kInv65535);
                        ASSERT_EQ(got, want) << r << " " << x1 << " " << a1 << " " << x2;
                    }
                }
        for (int x1 = 0; x1 <= 65535; x1 += 4099)
            for (int a1 = 0; a1 <= 65535; a1 += 3001)
                for (int x2 : {0, 1, 12345, 32768, 65534, 65535}) {
                    const double got = blendOne(r, -2, -2, -2, 2, 65535, x1, a1, x2, 65535);
                    // Adding 127 before the division by 257 rounds to the nearest 8-bit value:
                    // 12345 gives 12472 / 257, which is 48. The 16-bit result is the source
                    // itself.
                    const double want = r == -1   ? (x2 + 127) / 257
                                        : r == -2 ? x2
                                                  : double(float(x2) * kInv65535);
                    ASSERT_EQ(got, want) << r << " " << x1 << " " << a1 << " " << x2;
                }
    }
}

// Holds for 8-bit results only. With X1 = 100 and A1 = 1 the premultiplied colour rounds to 101,
// and 101 * 65535 / 257 is 25755 instead of 25700. Going back to 8 bits absorbs the difference, as
// (25755 + 127) / 257 is 100 again.
TEST(BlendKernelProperty, ZeroCoefficientKeepsEightBitBackdropExactly)
{
    // Covers all 65536 pairs of colour and alpha. The source values 99 and 200 must leave no mark.
    for (int x1 = 0; x1 <= 255; ++x1)
        for (int a1 = 0; a1 <= 255; ++a1)
            ASSERT_EQ(blendOne(-1, -1, -1, -1, 0, 0, x1, a1, 99, 200), x1) << x1 << " " << a1;
}

// A transparent backdrop under a source alpha that is a multiple of 257 gives
// the source colour exactly in paths 1 and 2.
TEST(BlendKernelProperty, TransparentBackdropGivesSourceInPaths1And2)
{
    // Starts at 1 because with both alphas zero the result is the backdrop colour, here 40, and
    // not the source. An 8-bit alpha of 1 is already 257 in 16 bits, which keeps enough of the
    // colour to recover it; a 16-bit alpha of 1 would leave only 0 or full.
    for (int a2 = 1; a2 <= 255; a2 += 2)
        for (int x2 = 0; x2 <= 255; x2 += 3) {
            ASSERT_EQ(blendOne(-1, -1, -1, -1, 1, 255, 40, 0, x2, a2), x2) << a2 << " " << x2;
            ASSERT_EQ(blendOne(-1, -1, -1, -1, 2, 255, 40, 0, x2, a2), x2) << a2 << " " << x2;
        }
}

// Every path of every combination leaves samples outside the window alone,
// writes nothing for an empty size and handles a piece passed as one long run.
class BlendKernelShape : public ::testing::TestWithParam<int>
{
};

// The types are mixed on purpose, float result, 16-bit backdrop, 8-bit source colour and float
// source alpha, so a step taken in the wrong sample size would show as well.
TEST_P(BlendKernelShape, EmptySizeWritesNothing)
{
    const int path = GetParam();
    // Four bytes for each of 4096 samples fit the widest type, so a stray write within a 64 x 64
    // tile lands inside the buffer and is found by the check below.
    std::vector<std::uint8_t> d(4 * 4096, 0xAB), in(4 * 4096, 0x40);
    const auto run = runner(-3, -2, -1, -3);
    run(path, 0.5, d.data(), in.data(), in.data(), in.data(), in.data(), SizeT<int>(0, 5));
    run(path, 0.5, d.data(), in.data(), in.data(), in.data(), in.data(), SizeT<int>(5, 0));
    // Both sides are negative, so their product is 1. A test of the area alone would let this size
    // through.
    run(path, 0.5, d.data(), in.data(), in.data(), in.data(), in.data(), SizeT<int>(-1, -1));
    for (std::uint8_t b : d)
        ASSERT_EQ(b, 0xAB);
}

// Checks the long run against single samples first, then uses that verified result as the
// expectation for the window.
TEST_P(BlendKernelShape, LongRunAndWindowMatchSingleSamples)
{
    // Inputs vary along the run; a 4096 x 1 run and a 3 x 2 window must give
    // what the same samples give one at a time.
    const int path = GetParam();
    // 4096 is 64 x 64, a whole tile handed over as a single row.
    const int n = 4096;
    std::vector<std::uint8_t> x1(2 * n), a1(2 * n), x2(n), a2(4 * n), d(2 * n, 0);
    for (int i = 0; i < n; ++i) {
        put(-2, x1.data(), i, (i * 977) % 65536);
        // The inputs must meet what each path assumes. Paths 3 to 5 treat the backdrop as opaque,
        // and paths 1 and 4 use one source alpha for the whole run; with varying values there, the
        // run and the single samples would rightly differ.
        put(-2, a1.data(), i, path >= 3 ? 65535 : (i * 331) % 65536);
        put(-1, x2.data(), i, (i * 7) % 256);
        put(-3, a2.data(), i, (path == 1 || path == 4) ? 0.375 : (i % 97) / 96.0);
    }
    const auto run = runner(-2, -2, -1, -3);
    run(path, 0.75, d.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(n, 1));
    for (int i = 0; i < n; ++i) {
        // The inputs are read back from the buffers, so the single call sees the values as they
        // were stored, such as i / 96 already rounded to float. Both sides run the same path with
        // the same coefficient.
        const double want = blendOne(-2, -2, -1, -3, path, 0.75, get(-2, x1.data(), i), get(-2, a1.data(), i),
                                     get(-1, x2.data(), i), get(-3, a2.data(), i));
        ASSERT_EQ(get(-2, d.data(), i), want) << i;
    }

    std::vector<std::uint8_t> w(2 * n, 0xCD);
    // Rows are 64 samples apart, so sample 65 is row 1, column 1. The offsets are in bytes and
    // scale with each type: 2 per sample for the result and backdrop, 1 for the source colour and
    // 4 for the source alpha.
    run(path, 0.75, w.data() + 2 * 65, x1.data() + 2 * 65, a1.data() + 2 * 65, x2.data() + 65,
        a2.data() + 4 * 65, SizeT<int>(3, 2));
    for (int i = 0; i < n; ++i) {
        // Position relative to the window. Sample 65 gives row 0 and column 0, sample 129 starts
        // the second row, and anything in the first row or column of the tile comes out as -1.
        const int row = i / 64 - 1, col = i % 64 - 1;
        const bool inside = row >= 0 && row < 2 && col >= 0 && col < 3;
        if (inside)
            ASSERT_EQ(get(-2, w.data(), i), get(-2, d.data(), i)) << i;
        else
            ASSERT_EQ(w[2 * i], 0xCD) << i;
    }
}

// The result may be the same buffer as the backdrop colour, so a kernel has to read a sample of X1
// before it overwrites it.
TEST_P(BlendKernelShape, InPlaceOnBackdropMatchesSeparateResult)
{
    const int path = GetParam();
    const int n = 64 * 3;
    std::vector<std::uint8_t> x1(n), a1(n), x2(n), a2(n), d(n);
    for (int i = 0; i < n; ++i) {
        x1[i] = static_cast<std::uint8_t>(i * 5);
        a1[i] = path >= 3 ? 255 : static_cast<std::uint8_t>(i * 11);
        x2[i] = static_cast<std::uint8_t>(255 - i);
        a2[i] = (path == 1 || path == 4) ? 90 : static_cast<std::uint8_t>(i * 3);
    }
    const auto run = runner(-1, -1, -1, -1);
    // The separate result must be computed first, because the next call destroys the backdrop
    // colour both runs start from.
    run(path, 200, d.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64 * 3, 1));
    run(path, 200, x1.data(), x1.data(), a1.data(), x2.data(), a2.data(), SizeT<int>(64 * 3, 1));
    EXPECT_EQ(x1, d);
}

INSTANTIATE_TEST_SUITE_P(AllPaths, BlendKernelShape, ::testing::Values(0, 1, 2, 3, 4, 5));

} // namespace

namespace {

// The shift and single-precision forms of the 16-bit blend's divisions agree
// with integer division (checked exhaustively once; here over the edges and a
// spread of denominators).
TEST(BlendMathDivision, MatchesIntegerDivision)
{
    using namespace Qorva::DataStorage::BlendMath;
    // Resulting alphas to divide by. Zero is left out, as the integer division used for comparison
    // is undefined for it.
    std::vector<std::uint32_t> dens;
    for (std::uint32_t ar = 1; ar <= 600; ++ar)
        dens.push_back(ar);
    // Steps of 251 from 601 end at 65359, so the two largest alphas are added by hand below.
    for (std::uint32_t ar = 601; ar <= 65535; ar += 251)
        dens.push_back(ar);
    dens.push_back(65534);
    dens.push_back(65535);
    // u stays at or below ar, so the quotient fits 16 bits, and u * 65535 is at most 4294836225,
    // which still fits 32 bits. The step is 1 for ar below 4096 and grows to 16 at 65535, which
    // limits the work per denominator.
    for (std::uint32_t ar : dens)
        for (std::uint32_t u = 0; u <= ar; u += 1 + ar / 4096)
            ASSERT_EQ(quotient65535(static_cast<std::uint16_t>(u), ar), (u * 65535u) / ar)
                << u << " / " << ar;
    // This product rounds to nearest, unlike the quotient above, which truncates: 1 * 32767 gives
    // 0 and 1 * 32768 gives 1. The largest sum, 65535 * 65535 + 32767, stays below 2^32. The last
    // factor in the list, a itself, adds the squares.
    for (std::uint32_t a = 0; a <= 65535; a += 7)
        for (std::uint32_t b : {0u, 1u, 2u, 257u, 32767u, 32768u, 65534u, 65535u, a})
            ASSERT_EQ(mulDiv65535(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)),
                      (a * b + 32767u) / 65535u)
                << a << " * " << b;
}

} // namespace
