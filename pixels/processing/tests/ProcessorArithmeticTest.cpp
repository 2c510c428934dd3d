// The processor interface defaults, the sample conversions and the two-input
// arithmetic processors (product, product with complement, minimum, maximum,
// alpha union, saturating add) for every triple of 8-bit, 16-bit and float.
#include "pixels/base/SmartPtr.h"
#include "pixels/processing/AlphaUnion8.h"
#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/DataProcessing_add_sat.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_invert_mul.h"
#include "pixels/processing/DataProcessing_max.h"
#include "pixels/processing/DataProcessing_min.h"
#include "pixels/processing/DataProcessing_mul.h"
#include "pixels/processing/SampleArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A processor with only the required member: shows the base's defaults.
struct BareProcessor : BaseDataProcessing
{
    int ArgumentType(int) const override { return 0; }
};

// A non-null pointer marks an input as monotone (one value everywhere) and points at that value,
// while null marks one that varies. The base answers -1, a monotone result, when no pointer is
// null, and 0 otherwise. It is checked for one to five inputs, because each count is a separate
// way to call MonotoneHint.
TEST(ProcessorInterface, DefaultHintIsMonotoneOnlyWhenEveryInputIs)
{
    BareProcessor p;
    int v = 0;
    EXPECT_EQ(p.MonotoneHint(&v), -1);
    EXPECT_EQ(p.MonotoneHint(nullptr), 0);
    EXPECT_EQ(p.MonotoneHint(&v, nullptr), 0);
    EXPECT_EQ(p.MonotoneHint(nullptr, &v), 0);
    EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 0);
    EXPECT_EQ(p.MonotoneHint(&v, &v), -1);
    EXPECT_EQ(p.MonotoneHint(&v, &v, &v), -1);
    EXPECT_EQ(p.MonotoneHint(&v, nullptr, &v), 0);
    EXPECT_EQ(p.MonotoneHint(&v, &v, &v, &v), -1);
    EXPECT_EQ(p.MonotoneHint(&v, &v, &v, nullptr), 0);
    EXPECT_EQ(p.MonotoneHint(&v, &v, &v, &v, &v), -1);
    EXPECT_EQ(p.MonotoneHint(&v, &v, &v, &v, nullptr), 0);
    // The null moves to the first place here, so a default that looked at the last pointer alone
    // would not pass.
    EXPECT_EQ(p.MonotoneHint(nullptr, &v, &v, &v, &v), 0);
}

TEST(ProcessorInterface, NewProcessorHoldsZeroCoefficientAndKeepsAnyValueGiven)
{
    BareProcessor p;
    EXPECT_EQ(p.masterCoeff, 0.0f);
    EXPECT_FALSE(p.invertColors);
    EXPECT_FALSE(p.ForceMonotoneHint());
    // The base stores the coefficient as given, so 2.5 and -1 come back unclamped. Limiting to
    // 0..1 is left to the derived processors that keep a working coefficient.
    p.SetMasterCoeff(2.5f);
    EXPECT_EQ(p.masterCoeff, 2.5f);
    p.SetMasterCoeff(-1.0f);
    EXPECT_EQ(p.masterCoeff, -1.0f);
}

TEST(ProcessorInterface, SharedProcessorIsDeletedWithItsLastReference)
{
    // The SmartPtr takes over the raw pointer and holds the one reference, so nothing here deletes
    // the processor by hand. The distinct types -1, -2 and -3 would expose swapped template
    // arguments.
    SmartPtr<BaseDataProcessing> p(new DataProcessing_mul<-1, -2, -3>());
    EXPECT_EQ(p->refCount(), 1);
    // Index 0 is the destination, 1 and 2 are the inputs. An index outside that range, negative
    // ones included, gives 0 rather than a type code.
    EXPECT_EQ(p->ArgumentType(0), -1);
    EXPECT_EQ(p->ArgumentType(1), -2);
    EXPECT_EQ(p->ArgumentType(2), -3);
    EXPECT_EQ(p->ArgumentType(3), 0);
    EXPECT_EQ(p->ArgumentType(-1), 0);
}

// ---- Sample conversions -------------------------------------------------

TEST(SampleConversions, WideningReachesExactlyOneAndZero)
{
    // The template arguments name the destination first, then the source: -1 is 8-bit, -2 is
    // 16-bit and -3 is float. Swapping them still compiles for many calls but converts the other
    // way.
    EXPECT_EQ((convertSample<-3, -1>(255)), 1.0f);
    EXPECT_EQ((convertSample<-3, -2>(65535)), 1.0f);
    EXPECT_EQ((convertSample<-3, -1>(0)), 0.0f);
    EXPECT_EQ((convertSample<-3, -2>(0)), 0.0f);
    // Widening 8 to 16 bits multiplies by 257, and 255 * 257 = 65535, so full stays full without
    // any rounding.
    EXPECT_EQ((convertSample<-2, -1>(255)), 65535);
    // The rule multiplies by the rounded reciprocal; it is not a division.
    EXPECT_EQ((convertSample<-3, -1>(3)), 3.0f * (1.0f / 255.0f));
}

TEST(SampleConversions, NarrowingSixteenToEightRoundsByQuotient)
{
    // Both sides of a step are listed. The rule is (in + 127) / 257 in integers: 129 gives 256 /
    // 257 = 0 and 130 gives 257 / 257 = 1. At the top, 65407 gives 65534 / 257 = 254 and 65408
    // gives 65535 / 257 = 255.
    struct Case
    {
        std::uint16_t in;
        std::uint8_t out;
    } cases[] = {{129, 0}, {130, 1}, {386, 1}, {387, 2}, {65407, 254}, {65408, 255}, {65535, 255}};
    for (const Case& c : cases)
        EXPECT_EQ((convertSample<-1, -2>(c.in)), c.out) << c.in;
}

TEST(SampleConversions, FloatToIntegerRoundsHalfAwayAndSaturates)
{
    // Each input is checked against both integer types. 0.5 lies exactly on a half step in both:
    // 127.5 becomes 128 and 32767.5 becomes 32768. NaN has no nearest integer and is defined to
    // give 0.
    struct Case
    {
        float in;
        int out8;
        int out16;
    } cases[] = {
        {0.5f, 128, 32768},
        {1.0f, 255, 65535},
        {0.0f, 0, 0},
        {-0.0f, 0, 0},
        // Out of range: saturated instead of keeping the low bits.
        {1.5f, 255, 65535},
        {1.2f, 255, 65535},
        {-0.5f, 0, 0},
        {-0.1f, 0, 0},
        {kNaN, 0, 0},
        {std::numeric_limits<float>::infinity(), 255, 65535},
        {-std::numeric_limits<float>::infinity(), 0, 0},
        {1.0e10f, 255, 65535},
        // Just below a half step.
        {0.5f / 255.0f - 1e-6f, 0, 128},
    };
    for (const Case& c : cases) {
        // The streamed input identifies the failing row. EXPECT lets the remaining rows run, so
        // one bad limit does not hide another.
        EXPECT_EQ((convertSample<-1, -3>(c.in)), c.out8) << c.in;
        EXPECT_EQ((convertSample<-2, -3>(c.in)), c.out16) << c.in;
    }
}

TEST(SampleConversions, EveryIntegerRoundTripsThroughFloat)
{
    // Scaling by a rounded reciprocal leaves a tiny float error, which must stay under half an
    // integer step for the value to return unchanged. Running through the whole range proves that
    // for both widths.
    for (int v = 0; v <= 255; ++v)
        ASSERT_EQ((convertSample<-1, -3>(convertSample<-3, -1>(std::uint8_t(v)))), v);
    for (int v = 0; v <= 65535; ++v)
        ASSERT_EQ((convertSample<-2, -3>(convertSample<-3, -2>(std::uint16_t(v)))), v);
}

TEST(SampleConversions, IntegerProductsRoundToNearest)
{
    // 128 * 128 / 255 is 64.25 and rounds to 64, while 1 * 1 / 255 rounds to 0. Full times full
    // must stay full, or repeated products would darken opaque samples.
    EXPECT_EQ(productSample<-1>(128, 128), 64);
    EXPECT_EQ(productSample<-1>(255, 255), 255);
    EXPECT_EQ(productSample<-1>(1, 255), 1);
    EXPECT_EQ(productSample<-1>(1, 1), 0);
    EXPECT_EQ(productSample<-2>(65535, 65535), 65535);
    // The reference is computed in double. A tie cannot occur, since a * b / 255 never ends in
    // exactly one half with an odd divisor, so the way lround treats halves does not affect the
    // result.
    for (int a = 0; a <= 255; ++a)
        for (int b = 0; b <= 255; ++b)
            ASSERT_EQ(productSample<-1>(a, b), std::lround(a * b / 255.0)) << a << " " << b;
}

TEST(SampleConversions, FloatClampKeepsItsRoundings)
{
    // These are exact comparisons on purpose. The result for 0.1f is slightly above the input, so
    // replacing floatClamp01 with std::clamp, which returns in-range values unchanged, would alter
    // stored float results.
    EXPECT_EQ(floatClamp01(1.5f), 1.0f);
    EXPECT_EQ(floatClamp01(-0.2f), 0.0f);
    EXPECT_EQ(floatClamp01(0.0000000001f), 0.0f);
    EXPECT_EQ(floatClamp01(0.1f), 0.100000024f);
    EXPECT_EQ(floatClamp01(0.99999994f), 1.0f);
    EXPECT_TRUE(std::isnan(floatClamp01(kNaN)));
    // Infinity becomes NaN here, unlike in the float to integer conversion, where it saturates to
    // full. The two must not be exchanged for inputs that may be infinite.
    EXPECT_TRUE(std::isnan(floatClamp01(std::numeric_limits<float>::infinity())));
}

TEST(SampleConversions, WorkingCoefficientFromMaster)
{
    // The master coefficient is scaled to the sample type and rounded: 0.3 * 255 = 76.5 gives 77,
    // and 0.998 * 65535 = 65403.93 gives 65404. Values outside 0..1 are limited first.
    EXPECT_EQ(workingCoefficient<-1>(0.5f), 128);
    EXPECT_EQ(workingCoefficient<-2>(0.5f), 32768);
    EXPECT_EQ(workingCoefficient<-1>(0.3f), 77);
    EXPECT_EQ(workingCoefficient<-2>(0.3f), 19661);
    EXPECT_EQ(workingCoefficient<-1>(0.998f), 254);
    EXPECT_EQ(workingCoefficient<-2>(0.998f), 65404);
    EXPECT_EQ(workingCoefficient<-1>(kNaN), 0);
    EXPECT_EQ(workingCoefficient<-1>(1.5f), 255);
    EXPECT_EQ(workingCoefficient<-2>(-2.0f), 0);
    EXPECT_EQ(workingCoefficient<-3>(1.5f), 1.0f);
    EXPECT_EQ(workingCoefficient<-3>(-2.0f), 0.0f);
    // The float coefficient keeps NaN, whereas the 8-bit one turns it into 0. A NaN master
    // therefore behaves differently depending on the sample type.
    EXPECT_TRUE(std::isnan(workingCoefficient<-3>(kNaN)));
}

// ---- Exact values ------------------------------------------------------

template <class Proc, class TR, class TA, class TB> TR runOne(const Proc& p, TA a, TB b)
{
    // One element is processed with whatever selector and coefficient the processor already holds.
    // No hint is requested here, so a test that wants a special path must call MonotoneHint on the
    // same object beforehand. Passing {} as the processor gives a default-constructed one.
    TR r{};
    p.Do(&r, &a, &b, SizeT<int>(1, 1), 0);
    return r;
}

TEST(ProductProcessors, ExactValues)
{
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    EXPECT_EQ((runOne<DataProcessing_mul<-1, -1, -1>, u8>({}, u8(128), u8(128))), 64);
    // Full is the neutral factor: 255 * x / 255 must return x for each x, with no loss from
    // rounding.
    for (int x = 0; x <= 255; ++x) {
        ASSERT_EQ((runOne<DataProcessing_mul<-1, -1, -1>, u8>({}, u8(255), u8(x))), x);
    }
    EXPECT_EQ((runOne<DataProcessing_mul<-1, -1, -1>, u8>({}, u8(1), u8(1))), 0);
    EXPECT_EQ((runOne<DataProcessing_mul<-2, -2, -2>, u16>({}, u16(65535), u16(65535))), 65535);
    // 8-bit 128 widens to 32896; 32896 * 32768 gives the 16-bit 16448, then 64.
    EXPECT_EQ((runOne<DataProcessing_mul<-1, -1, -2>, u8>({}, u8(128), u16(32768))), 64);
    // The float of the 8-bit product, not (128/255)^2.
    EXPECT_EQ((runOne<DataProcessing_mul<-3, -1, -1>, float>({}, u8(128), u8(128))), 64.0f * kInv255);

    // The second input is complemented before multiplying: 200 * (255 - 55) / 255 = 156.86, stored
    // as 157. An input 2 of 0 therefore keeps input 1, and 255 clears it.
    EXPECT_EQ((runOne<DataProcessing_invert_mul<-1, -1, -1>, u8>({}, u8(200), u8(55))), 157);
    EXPECT_EQ((runOne<DataProcessing_invert_mul<-1, -1, -1>, u8>({}, u8(200), u8(0))), 200);
    EXPECT_EQ((runOne<DataProcessing_invert_mul<-1, -1, -1>, u8>({}, u8(200), u8(255))), 0);
    EXPECT_EQ((runOne<DataProcessing_invert_mul<-3, -3, -3>, float>({}, 0.5f, 0.25f)), 0.375f);
}

TEST(MinMaxProcessors, CompareWidenedValuesAndHandleNaN)
{
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    // Mixed widths are compared at 16 bits. 8-bit 128 widens to 32896, equal to the other input.
    // In the maximum below, 32897 wins but narrows to (32897 + 127) / 257 = 128, so the result
    // looks the same.
    EXPECT_EQ((runOne<DataProcessing_min<-1, -1, -2>, u8>({}, u8(128), u16(32896))), 128);
    EXPECT_EQ((runOne<DataProcessing_max<-1, -1, -2>, u8>({}, u8(128), u16(32897))), 128);
    // The order of the inputs matters for NaN: a NaN in input 1 is passed on, while a NaN in input
    // 2 is dropped and input 1 kept. Swapping the operands of the comparison would reverse this.
    EXPECT_TRUE(std::isnan(runOne<DataProcessing_min<-3, -3, -3>, float>({}, kNaN, 0.5f)));
    EXPECT_TRUE(std::isnan(runOne<DataProcessing_max<-3, -3, -3>, float>({}, kNaN, 0.5f)));
    EXPECT_EQ((runOne<DataProcessing_min<-3, -3, -3>, float>({}, 0.5f, kNaN)), 0.5f);
    EXPECT_EQ((runOne<DataProcessing_max<-3, -3, -3>, float>({}, 0.5f, kNaN)), 0.5f);
    // Out-of-range floats saturate when stored into integers.
    EXPECT_EQ((runOne<DataProcessing_max<-1, -3, -3>, u8>({}, 1.7f, 0.0f)), 255);
    EXPECT_EQ((runOne<DataProcessing_min<-2, -3, -3>, u16>({}, -0.3f, 0.0f)), 0);
}

TEST(AlphaUnion, ExactValues)
{
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    DataProcessing_alpha_blend<-1, -1, -1> p8;
    // MonotoneHint also chooses the selector that Do follows, so the call has an effect beyond its
    // return value and must come before Do on the same object.
    EXPECT_EQ(p8.MonotoneHint(nullptr, nullptr), 0); // coefficient full: selector 2
    // The union is a + b - a * b at 16 bits. 128 widens to 32896, so 65792 - 16513 = 49279, which
    // narrows to 192. The 16-bit destination below stores the 49279 directly.
    EXPECT_EQ((runOne<decltype(p8), u8>(p8, u8(128), u8(128))), 192);
    DataProcessing_alpha_blend<-2, -1, -1> p8to16;
    EXPECT_EQ(p8to16.MonotoneHint(nullptr, nullptr), 0);
    EXPECT_EQ((runOne<decltype(p8to16), u16>(p8to16, u8(128), u8(128))), 49279);
    DataProcessing_alpha_blend<-2, -2, -2> p16;
    EXPECT_EQ(p16.MonotoneHint(nullptr, nullptr), 0);
    EXPECT_EQ((runOne<decltype(p16), u16>(p16, u16(32768), u16(32768))), 49152);
    DataProcessing_alpha_blend<-3, -3, -3> pf;
    EXPECT_EQ(pf.MonotoneHint(nullptr, nullptr), 0);
    EXPECT_EQ((runOne<decltype(pf), float>(pf, 0.5f, 0.5f)), 0.75f);
    pf.SetMasterCoeff(0.5f);
    // The coefficient scales input 2 first: c * b = 0.25, so 0.5 + 0.25 - 0.125 = 0.625.
    EXPECT_EQ((runOne<decltype(pf), float>(pf, 0.5f, 0.5f)), 0.625f);

    // Selectors 1 and 4 reduce c·b to 8-bit precision first.
    DataProcessing_alpha_blend<-1, -1, -1> half;
    half.SetMasterCoeff(0.5f);
    EXPECT_EQ(half.workingCoeff, 128);
    // Without a hint, c * b is kept at 16 bits: (128 * 1 * 66049 + 32767) / 65535 = 129, and (129
    // + 127) / 257 narrows to 0.
    EXPECT_EQ((runOne<decltype(half), u8>(half, u8(0), u8(1))), 0);
    const u8 one = 1, zero = 0;
    // With input 2 declared monotone, c * b is rounded to 8 bits first: (128 * 1 + 127) / 255 = 1.
    // The same samples now give 1 instead of 0, so choosing a path is not purely a matter of
    // speed.
    EXPECT_EQ(half.MonotoneHint(nullptr, &one), 0);
    EXPECT_EQ((runOne<decltype(half), u8>(half, u8(0), u8(1))), 1);
    EXPECT_EQ(half.MonotoneHint(&zero, nullptr), 0);
    EXPECT_EQ((runOne<decltype(half), u8>(half, u8(0), u8(1))), 1);
}

TEST(AlphaUnion, CoefficientLimitsAndStartValues)
{
    DataProcessing_alpha_blend<-1, -1, -2> p;
    EXPECT_EQ(p.masterCoeff, 1.0f);
    // The working coefficient has the type of input 2, here 16-bit, although the destination and
    // input 1 are 8-bit.
    EXPECT_EQ(p.workingCoeff, 65535);
    EXPECT_EQ(p.selector, 0);
    // A full or zero coefficient allows a shortcut even when neither input is monotone, so the
    // processor asks for its hint to be taken. At 0.5 there is no such shortcut.
    EXPECT_TRUE(p.ForceMonotoneHint());
    p.SetMasterCoeff(1.5f);
    // The master value is kept as set, and only the working value is limited, so reading
    // masterCoeff back does not show the coefficient in effect.
    EXPECT_EQ(p.masterCoeff, 1.5f);
    EXPECT_EQ(p.workingCoeff, 65535);
    p.SetMasterCoeff(-2.0f);
    EXPECT_EQ(p.workingCoeff, 0);
    EXPECT_TRUE(p.ForceMonotoneHint());
    p.SetMasterCoeff(0.5f);
    EXPECT_FALSE(p.ForceMonotoneHint());
}

// The division substitutes of the all-8-bit alpha union against the
// quotients they replace, each over its whole input range.
TEST(AlphaUnion8Substitutes, EqualTheQuotientsOverTheirWholeRange)
{
    using namespace AlphaUnion8;
    // The counter is 32 bits wide because a 16-bit one would wrap from 65535 to 0 and the loop
    // would never end.
    for (std::uint32_t n = 0; n <= 0xffff; ++n) {
        ASSERT_EQ(div255(static_cast<std::uint16_t>(n)), n / 255u) << n;
        ASSERT_EQ(narrow257(static_cast<std::uint16_t>(n)), (n + 127u) / 257u) << n;
    }
    for (std::uint32_t x = 0; x < 256; ++x)
        for (std::uint32_t y = 0; y < 256; ++y)
            ASSERT_EQ(mulDiv8(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)),
                      (257u * x * 257u * y + 32767u) / 65535u)
                << x << " " << y;
    // The union multiplies an 8-bit value widened by 257 with any 16-bit value.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t s = 0; s <= 0xffff; ++s) {
            // Up to 65535 * 65535 + 32767 = 4294868992, the reference still fits in 32 unsigned
            // bits. A signed int would overflow here.
            const std::uint32_t x = 257u * a;
            ASSERT_EQ(mulDiv65535(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(s)),
                      (x * s + 32767u) / 65535u)
                << a << " " << s;
        }
}

// Every input pair at every coefficient, on each path of the all-8-bit
// union, against the formulas computed with plain 32-bit quotients. The
// processor takes the widest vector build the machine has; the portable loop
// is checked against its results as well.
TEST(AlphaUnion8Substitutes, AllEightBitPathsMatchTheFormulaForEveryValue)
{
    // 65536 elements: row y holds a = x + 64 * (y % 4), b = y / 4.
    const SizeT<int> size(64, 1024);
    std::vector<std::uint8_t> a(65536), b(65536), r(65536);
    // The low byte of i becomes a and the high byte becomes b, so the 65536 elements hold each
    // pair exactly once.
    for (int i = 0; i < 65536; ++i) {
        a[i] = static_cast<std::uint8_t>(i & 255);
        b[i] = static_cast<std::uint8_t>(i >> 8);
    }
    // x + s may reach 131070, but subtracting the rounded product brings it back to at most 65535.
    // The arithmetic is unsigned 32-bit, so neither the sum nor x * s + 32767 overflows.
    const auto union16 = [](std::uint32_t x, std::uint32_t s) {
        return (x + s - (x * s + 32767u) / 65535u) & 0xffffu;
    };
    DataProcessing_alpha_blend<-1, -1, -1> p;
    DataProcessing_alpha_blend<-2, -1, -1> p16;
    std::vector<std::uint16_t> r16(65536);
    std::vector<std::uint8_t> portable(65536);
    for (std::uint32_t c = 0; c < 256; ++c) {
        // The working coefficient is written directly, bypassing SetMasterCoeff, so that each
        // 8-bit value is reached without depending on float rounding.
        p.workingCoeff = static_cast<std::uint8_t>(c);
        p16.workingCoeff = static_cast<std::uint8_t>(c);
        p.Do(r.data(), a.data(), b.data(), size, 0);
        p16.Do(r16.data(), a.data(), b.data(), size, 0);
        for (int i = 0; i < 65536; ++i) {
            // 66049 is 257 * 257: it widens both c and b to 16 bits in a single product. The
            // largest case, 255 * 255 * 66049 + 32767, still fits in 32 bits.
            const std::uint32_t s = (c * b[i] * 66049u + 32767u) / 65535u;
            const std::uint32_t want = union16(257u * a[i], s);
            ASSERT_EQ(r[i], (want + 127u) / 257u) << "c " << c << " a " << int(a[i]) << " b " << int(b[i]);
            ASSERT_EQ(r16[i], want) << "c " << c << " a " << int(a[i]) << " b " << int(b[i]);
        }
        // The last argument of unionRows depends on the factor: the 8-bit coefficient for Product,
        // the finished 16-bit factor for Uniform, and 0 for Input2, whose expected value involves
        // no coefficient.
        AlphaUnion8::unionRows<AlphaUnion8::Factor::Product>(portable.data(), a.data(), b.data(), size,
                                                             static_cast<std::uint16_t>(c));
        ASSERT_EQ(portable, r) << "c " << c;
        // Input 1 monotone 0: c·b in 8-bit.
        p.selector = DataProcessing_alpha_blend<-1, -1, -1>::ProductOfSecond;
        p.Do(r.data(), a.data(), b.data(), size, 0);
        // With input 1 zero everywhere the union reduces to c * b, so a takes no part in the
        // expected value even though the buffer passed in varies.
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(r[i], (c * b[i] + 127u) / 255u) << "c " << c << " b " << int(b[i]);
    }
    // Coefficient full and input 2 monotone (c·b0 in 8-bit precision).
    p.selector = DataProcessing_alpha_blend<-1, -1, -1>::FullCoefficient;
    p.Do(r.data(), a.data(), b.data(), size, 0);
    // The expected value contains no coefficient: input 2 is widened and used as it is.
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(r[i], (union16(257u * a[i], 257u * b[i]) + 127u) / 257u) << int(a[i]) << " " << int(b[i]);
    AlphaUnion8::unionRows<AlphaUnion8::Factor::Input2>(portable.data(), a.data(), b.data(), size, 0);
    ASSERT_EQ(portable, r);
    std::vector<std::uint8_t> b0(65536);
    // Steps of 5 and 3 shorten the run but still land on both ends, since 255 is a multiple of
    // each.
    for (std::uint32_t c = 0; c < 256; c += 5) {
        for (std::uint32_t v = 0; v < 256; v += 3) {
            // The selector is set by hand, so the buffer has to keep the promise that a hint would
            // have made: input 2 holds the same value in each element.
            std::fill(b0.begin(), b0.end(), static_cast<std::uint8_t>(v));
            p.workingCoeff = static_cast<std::uint8_t>(c);
            p.selector = DataProcessing_alpha_blend<-1, -1, -1>::MonotoneSecond;
            // 64 by 4 covers the first 256 elements, where a runs through 0 to 255 once. Later
            // elements of r keep earlier results, which is why the comparisons stop at 256.
            p.Do(r.data(), a.data(), b0.data(), SizeT<int>(64, 4), 0);
            // The product is rounded at 8 bits and only then widened. For v = 3 and c = 130, (390
            // + 127) / 255 = 2, so s = 514.
            const std::uint32_t s = 257u * ((v * c + 127u) / 255u);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(r[i], (union16(257u * a[i], s) + 127u) / 257u) << c << " " << v << " " << i;
            AlphaUnion8::unionRows<AlphaUnion8::Factor::Uniform>(
                portable.data(), a.data(), b0.data(), SizeT<int>(64, 4), static_cast<std::uint16_t>(s));
            ASSERT_TRUE(std::equal(r.begin(), r.begin() + 256, portable.begin())) << c << " " << v;
        }
    }
}

TEST(SaturatingAdd, ExactValues)
{
    using u8 = std::uint8_t;
    using u16 = std::uint16_t;
    EXPECT_EQ((runOne<DataProcessing_add_sat<-1, -1, -1>, u8>({}, u8(200), u8(100))), 255);
    // The sum is taken on widened values: 200 * 257 + 100 * 257 = 77100 exceeds 65535 and
    // saturates, while 100 + 100 gives 51400 below.
    EXPECT_EQ((runOne<DataProcessing_add_sat<-2, -1, -1>, u16>({}, u8(200), u8(100))), 65535);
    EXPECT_EQ((runOne<DataProcessing_add_sat<-2, -1, -1>, u16>({}, u8(100), u8(100))), 51400);
    EXPECT_EQ((runOne<DataProcessing_add_sat<-3, -3, -3>, float>({}, 0.7f, 0.6f)), 1.0f);
    // Adding zero still alters the float, because the sum shows the same rounding as
    // floatClamp01(0.1f).
    EXPECT_EQ((runOne<DataProcessing_add_sat<-3, -3, -3>, float>({}, 0.1f, 0.0f)), 0.100000024f);

    DataProcessing_add_sat<-1, -1, -1> half;
    half.SetMasterCoeff(0.5f);
    EXPECT_EQ(half.MonotoneHint(nullptr, nullptr), 0);
    // The coefficient 0.5 becomes 128, so input 2 contributes about 200 * 128 / 255 = 100.4 and
    // the stored sum is 200.
    EXPECT_EQ((runOne<decltype(half), u8>(half, u8(100), u8(200))), 200);
    EXPECT_EQ(half.selector, 0);
}

// ---- Hints ---------------------------------------------------------------

struct HintCase
{
    const char* name;
    // A null m1 or m2 means that input varies. The expected code is 0 for no shortcut, 1 or 2 for
    // a result equal to that input, and -1 for a monotone result.
    const void* m1;
    const void* m2;
    int expected;
};

// The case tables store addresses, so these values need to outlive them. They are floats because
// the pointers are untyped and each processor reads them as its own input type.
const float fZero = 0.0f, fNegZero = -0.0f, fHalf = 0.5f, fOne = 1.0f, fNaNv = kNaN;

TEST(ArithmeticHints, ProductMinMaxAndInvertProduct)
{
    DataProcessing_mul<-3, -3, -3> mul;
    DataProcessing_min<-3, -3, -3> mn;
    DataProcessing_max<-3, -3, -3> mx;
    DataProcessing_invert_mul<-3, -3, -3> imul;
    // Minimum shares this table because zero decides both operations for samples in 0..1: the
    // result equals the zero input. The zero checks come before the both-monotone one, so half
    // with zero gives 2, not -1.
    const HintCase mulCases[] = {
        {"input 1 zero, input 2 not monotone", &fZero, nullptr, 1},
        {"input 1 -0.0 counts as zero", &fNegZero, nullptr, 1},
        {"only input 1 monotone", &fHalf, nullptr, 0},
        {"input 2 zero", &fHalf, &fZero, 2},
        {"input 2 zero, input 1 not monotone", nullptr, &fZero, 2},
        {"both monotone", &fHalf, &fHalf, -1},
        {"input 2 monotone, input 1 not", nullptr, &fHalf, 0},
        {"a full input is no copy", &fOne, nullptr, 0},
        {"NaN is not zero", &fNaNv, nullptr, 0},
    };
    for (const HintCase& c : mulCases) {
        EXPECT_EQ(mul.MonotoneHint(c.m1, c.m2), c.expected) << c.name;
        EXPECT_EQ(mn.MonotoneHint(c.m1, c.m2), c.expected) << c.name;
    }
    // For the maximum the deciding value is full instead of zero, so a zero input earns no copy
    // here.
    const HintCase maxCases[] = {
        {"input 1 full", &fOne, nullptr, 1},
        {"input 2 full", nullptr, &fOne, 2},
        {"both monotone", &fZero, &fHalf, -1},
        {"only input 1 monotone", &fZero, nullptr, 0},
        {"input 2 monotone, input 1 not", nullptr, &fZero, 0},
    };
    for (const HintCase& c : maxCases)
        EXPECT_EQ(mx.MonotoneHint(c.m1, c.m2), c.expected) << c.name;
    // In a * (1 - b), a zero in either input leaves input 1, hence code 1 for both. A full input 2
    // makes the result zero everywhere, so it is monotone even when input 1 varies.
    const HintCase invertCases[] = {
        {"input 1 zero", &fZero, nullptr, 1},
        {"input 2 not monotone", &fHalf, nullptr, 0},
        {"input 2 zero", nullptr, &fZero, 1},
        {"input 2 full clears though input 1 is not monotone", nullptr, &fOne, -1},
        {"both monotone", &fHalf, &fHalf, -1},
        {"input 2 monotone, input 1 not", nullptr, &fHalf, 0},
    };
    for (const HintCase& c : invertCases)
        EXPECT_EQ(imul.MonotoneHint(c.m1, c.m2), c.expected) << c.name;
}

TEST(ArithmeticHints, AlphaUnionRules)
{
    using u8 = std::uint8_t;
    const u8 z = 0, full = 255, mid = 100;
    DataProcessing_alpha_blend<-1, -1, -1> p;
    p.SetMasterCoeff(0.0f);
    // With a zero coefficient input 2 contributes nothing, so the result is input 1 whatever the
    // inputs hold. A full input 1 gives the same code, because 1 + s - s = 1.
    EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 1);
    p.SetMasterCoeff(0.5f);
    EXPECT_EQ(p.MonotoneHint(&full, nullptr), 1);
    EXPECT_EQ(p.MonotoneHint(&z, &z), 2); // c·0 is 0: input 2 itself
    EXPECT_EQ(p.MonotoneHint(&z, &mid), -1);
    EXPECT_EQ(p.selector, 3);
    // Clearing the selector makes the next selector check prove that the call in between wrote it,
    // instead of finding an old value.
    p.selector = 0;
    EXPECT_EQ(p.MonotoneHint(&mid, &z), 1);
    EXPECT_EQ(p.MonotoneHint(&mid, &full), -1); // coefficient not full
    EXPECT_EQ(p.selector, 1);
    p.selector = 0;
    p.SetMasterCoeff(1.0f);
    // Only at full coefficient does c * b equal b, so input 2 can be copied when input 1 is zero
    // or input 2 is full. At 0.5 the same pairs gave -1.
    EXPECT_EQ(p.MonotoneHint(&z, &mid), 2);
    EXPECT_EQ(p.MonotoneHint(&mid, &full), 2);
    EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 0);
    EXPECT_EQ(p.selector, 2);
}

TEST(ArithmeticHints, SaturatingAddRules)
{
    using u16 = std::uint16_t;
    const u16 z = 0, mid = 1000;
    DataProcessing_add_sat<-2, -2, -2> p;
    // At full coefficient a zero input leaves the other one unchanged, so its number is returned.
    EXPECT_EQ(p.MonotoneHint(&z, nullptr), 2);
    EXPECT_EQ(p.MonotoneHint(nullptr, &z), 1);
    EXPECT_EQ(p.MonotoneHint(&mid, &mid), -1);
    EXPECT_EQ(p.selector, 0);
    p.SetMasterCoeff(0.0f);
    EXPECT_EQ(p.MonotoneHint(nullptr, nullptr), 1);
    p.SetMasterCoeff(0.5f);
    EXPECT_EQ(p.MonotoneHint(nullptr, &z), 1);
    // Below full coefficient, a monotone non-zero input 2 selects path 2, where the scaled term is
    // the same for all elements.
    EXPECT_EQ(p.MonotoneHint(nullptr, &mid), 0);
    EXPECT_EQ(p.selector, 2);
    EXPECT_EQ(p.MonotoneHint(&mid, &mid), -1);
    EXPECT_EQ(p.selector, 2);
    // A zero input 1 takes precedence over a monotone input 2: the selector becomes 1. Since the
    // result is c * b and not b, the hint can no longer name input 2 as a copy.
    EXPECT_EQ(p.MonotoneHint(&z, &mid), -1);
    EXPECT_EQ(p.selector, 1);
    EXPECT_EQ(p.MonotoneHint(&z, nullptr), 0);
    EXPECT_EQ(p.selector, 1);

    DataProcessing_add_sat<-3, -3, -3> pf;
    // NaN compares equal to neither zero nor full, so a NaN coefficient must not force the hint.
    pf.SetMasterCoeff(kNaN);
    EXPECT_FALSE(pf.ForceMonotoneHint());
}

} // namespace
