// Sample-type conversion of runs and blocks: every pair of sample types against
// a reference written from the conversion rules, exhaustive round trips, the
// saturation of float samples stored into integers, layouts and unsupported pairs.
#include "pixels/convert/ConvertMemory.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

using Qorva::TestSupport::MessageCapture;

// 1/255 and 1/65535 rounded to float, written as literals so that the reference does not depend on
// the division in the kernels.
const float r8 = 0.003921568859368563f;
const float r16 = 1.5259021893143654e-05f;

int sizeOf(int type)
{
    return 1 << ~type;
}

// One sample of any type held as a double (every 8-bit, 16-bit and float value is exact in a double).
double readSample(const unsigned char* p, int type)
{
    switch (type) {
    case -1:
        return *p;
    case -2: {
        // Copied out bytewise because the tests place samples at odd addresses, where
        // dereferencing a typed pointer would be undefined.
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case -3: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: {
        double v;
        std::memcpy(&v, p, 8);
        return v;
    }
    }
}

// For the integer types the value must already lie in range, since converting an out-of-range
// double to an integer is undefined. A float store rounds: 0.3 is not kept exactly, so the tests
// read the sample back before working out what to expect.
void writeSample(unsigned char* p, int type, double value)
{
    switch (type) {
    case -1:
        *p = static_cast<unsigned char>(value);
        break;
    case -2: {
        const std::uint16_t v = static_cast<std::uint16_t>(value);
        std::memcpy(p, &v, 2);
        break;
    }
    case -3: {
        const float v = static_cast<float>(value);
        std::memcpy(p, &v, 4);
        break;
    }
    default:
        std::memcpy(p, &value, 8);
        break;
    }
}

// Float rounding of the rules: y = x * max, y + 0.5 (y - 0.5 below 0), truncated, in the source precision;
// then saturated to the integer range, NaN giving 0.
template <class F> double roundedToInteger(F x, F maxValue)
{
    // NaN has to leave first: both comparisons in the final line are false for it, so it would
    // come back as NaN instead of 0.
    if (std::isnan(x)) return 0;
    const F y = x * maxValue;
    // Negative values take another route than in the kernel but end at the same place. For x = -1
    // and a maximum of 255, this gives -255.5, truncated to -255 and saturated to 0; the kernel
    // gets -254.5 and clamps that to 0.
    const F t = y < F(0) ? F(y - F(0.5)) : F(y + F(0.5));
    const double r = std::trunc(static_cast<double>(t));
    return r < 0 ? 0 : r > double(maxValue) ? double(maxValue) : r;
}

// The expected result of converting v (a value of srcType) into dstType, written from the rules.
double expected(int dstType, int srcType, double v)
{
    if (dstType == srcType) return v;
    // Joins both types into one two-digit key, source first: 8-bit to 16-bit is -1 * 10 - 2 = -12.
    // This is the reverse of the argument order, which puts the destination first.
    switch (srcType * 10 + dstType) {
    case -12: // 8 -> 16
        return v * 257;
    case -21: // 16 -> 8
        return std::floor((v + 127) / 257);
    // The multiplication is done in float and only its result is widened, because a product formed
    // in double could differ from the kernel's in the last bit.
    case -13:
        return double(float(v) * r8);
    case -23:
        return double(float(v) * r16);
    case -14:
        return v * (1.0 / 255);
    case -24:
        return v * (1.0 / 65535);
    case -31:
        return roundedToInteger<float>(float(v), 255.f);
    case -32:
        return roundedToInteger<float>(float(v), 65535.f);
    case -41:
        return roundedToInteger<double>(v, 255.0);
    case -42:
        return roundedToInteger<double>(v, 65535.0);
    // Widening float to double is exact, so the value stays as it is; the opposite direction below
    // rounds to the nearest float.
    case -34:
        return v;
    case -43:
        return double(float(v));
    }
    // Records a failure and carries on, so a pair without a reference can't pass unnoticed.
    ADD_FAILURE() << "no reference for " << srcType << " -> " << dstType;
    return 0;
}

// Values of each source type, in range and (for the float types) out of range.
std::vector<double> sourceValues(int type)
{
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    switch (type) {
    case -1:
        return {0, 1, 2, 127, 128, 129, 200, 254, 255};
    // These lie around the steps of the 16-bit to 8-bit rule: 129 gives 256 / 257 = 0 and 130
    // gives 257 / 257 = 1. 51400 is 200 * 257, the widened form of 200.
    case -2:
        return {0, 1, 128, 129, 130, 256, 257, 32767, 32768, 51400, 65534, 65535};
    // 1.0019 and 1.0021 straddle the point where rounding passes 255: they scale to about 255.48
    // and 255.54, and the second would round to 256 without saturation. 65536 and 1e10 scale
    // beyond the 32-bit integer range, so they depend on the clamp coming before the integer
    // conversion.
    default:
        return {0.0,         0.25,      0.5,       0.75,        1.0,          1.0 / 255,      0.3,
                0.999,       1e-9,      -1e-9,     -0.001,      -0.5,         -1.0,           1.0019,
                1.0021,      1.5,       2.0,       255.5,       65536.0,      1e10,           -1e10,
                inf,         -inf,      nan,       1e30,        -0.0,         0.5 / 255,      1.5 / 65535,
                0.5 / 65535, 0.9999999, 1.0000001, 254.5 / 255, 255.49 / 255, 65534.5 / 65535};
    }
}

// NaN compares unequal to itself and needs its own test. Zeros of either sign count as equal,
// which matters because the reference can return -0 for small negative input.
bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The names become part of test names, so they must hold only letters, digits and underscores, and
// must differ between types.
std::string typeName(int t)
{
    switch (t) {
    case -1:
        return "U8";
    case -2:
        return "U16";
    case -3:
        return "Float";
    default:
        return "Double";
    }
}

// Destination first, as in the arguments of convertMemory.
struct Pair
{
    int dst, src;
};

class ConvertPair : public ::testing::TestWithParam<Pair>
{
};

// Counts down from -1 to -4 on both sides, giving 16 pairs; the four with equal types cover the
// block copies.
std::vector<Pair> allPairs()
{
    std::vector<Pair> p;
    for (int d = -1; d >= -4; --d)
        for (int s = -1; s >= -4; --s)
            p.push_back({d, s});
    return p;
}

} // namespace

// 67 elements: more than any vector width, with a remainder, so the vector loop and its tail both run.
TEST_P(ConvertPair, ContiguousStridedAndBlockMatchTheRules)
{
    const Pair p = GetParam();
    const int ds = sizeOf(p.dst), ss = sizeOf(p.src);
    const std::vector<double> values = sourceValues(p.src);
    const int n = 67;
    // The extra byte leaves room for shifting the samples by one.
    std::vector<unsigned char> src(size_t(n) * ss + 1);
    for (int i = 0; i < n; ++i)
        writeSample(src.data() + 1 + size_t(i) * ss, p.src, values[size_t(i) % values.size()]);
    // Source at an odd address: callers' buffers need not be aligned.
    unsigned char* s = src.data() + 1;

    // The filler in byte 0 reveals a write before the start of the destination.
    std::vector<unsigned char> dst(size_t(n) * ds + 1, 0xAB);
    ASSERT_TRUE(convertMemory(dst.data() + 1, s, p.dst, p.src, n));
    for (int i = 0; i < n; ++i) {
        // Reads the stored sample instead of the entry in values, because the store may have
        // rounded it to float.
        const double v = readSample(s + size_t(i) * ss, p.src);
        const double got = readSample(dst.data() + 1 + size_t(i) * ds, p.dst);
        EXPECT_TRUE(sameValue(got, expected(p.dst, p.src, v)))
            << "element " << i << " value " << v << " gave " << got << " expected "
            << expected(p.dst, p.src, v);
    }
    EXPECT_EQ(dst[0], 0xAB);

    // The same elements read and written one channel of a wider pixel apart
    // give the same results: an odd pair of steps, and the channel of a
    // three- or four-sample pixel into or out of a packed run.
    for (auto [dk, sk] : {std::pair{3, 2}, {1, 3}, {1, 4}, {3, 1}, {4, 1}}) {
        // Steps are in bytes. The pair 3/2 matches no special case and takes the general strided
        // loop; the others have one packed side and take the fixed-step loops, or pickSamples8
        // when both types are 8-bit and the source is the wide side.
        const int dstStep = ds * dk, srcStep = ss * sk;
        std::vector<unsigned char> srcWide(size_t(n) * srcStep), dstWide(size_t(n) * dstStep, 0xCD);
        for (int i = 0; i < n; ++i)
            std::memcpy(srcWide.data() + size_t(i) * srcStep, s + size_t(i) * ss, size_t(ss));
        ASSERT_TRUE(convertMemory(dstWide.data(), srcWide.data(), p.dst, p.src, n, dstStep, srcStep));
        for (int i = 0; i < n; ++i) {
            // Compares bytes with the contiguous result checked above, which is stricter than
            // sameValue: the sign of a zero and the bits of a NaN must agree too.
            EXPECT_EQ(std::memcmp(dstWide.data() + size_t(i) * dstStep, dst.data() + 1 + size_t(i) * ds,
                                  size_t(ds)),
                      0)
                << "element " << i << " steps " << dk << "/" << sk;
            // The bytes up to the next element belong to other channels and must keep their
            // filler; with dk = 1 there are none.
            for (int b = ds; b < dstStep; ++b)
                EXPECT_EQ(dstWide[size_t(i) * dstStep + b], 0xCD);
        }
    }

    // As a packed block of 67 x 1 and of 1 x 67 (one element per row).
    std::vector<unsigned char> block(dst.size() - 1, 0);
    // The block has one element per row, and both strides equal the element size, so the rows are
    // folded into a single run of 67.
    ASSERT_TRUE(convertMemory2D(block.data(), s, p.dst, p.src, 1, n, ds, ss, ds, ss));
    EXPECT_EQ(std::memcmp(block.data(), dst.data() + 1, block.size()), 0);
}

// Registers one test per pair; the pair {-2, -1} is named U8ToU16.
INSTANTIATE_TEST_SUITE_P(AllTypePairs, ConvertPair, ::testing::ValuesIn(allPairs()),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                             return typeName(info.param.src) + "To" + typeName(info.param.dst);
                         });

TEST(ConvertMemory, EveryIntegerSurvivesFloatAndDoubleRoundTrips)
{
    std::vector<std::uint16_t> v16(65536), back16(65536);
    for (int i = 0; i < 65536; ++i)
        v16[size_t(i)] = static_cast<std::uint16_t>(i);
    std::vector<float> f(65536);
    std::vector<double> d(65536);
    // The round trip holds because the error of the scaled value stays near 0.01 even at 65535,
    // far below the half that would tip the rounding to a neighbour.
    ASSERT_TRUE(convertMemory(f.data(), v16.data(), -3, -2, 65536));
    ASSERT_TRUE(convertMemory(back16.data(), f.data(), -2, -3, 65536));
    EXPECT_EQ(back16, v16);
    ASSERT_TRUE(convertMemory(d.data(), v16.data(), -4, -2, 65536));
    ASSERT_TRUE(convertMemory(back16.data(), d.data(), -2, -4, 65536));
    EXPECT_EQ(back16, v16);

    std::vector<std::uint8_t> v8(256), back8(256);
    for (int i = 0; i < 256; ++i)
        v8[size_t(i)] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(convertMemory(f.data(), v8.data(), -3, -1, 256));
    ASSERT_TRUE(convertMemory(back8.data(), f.data(), -1, -3, 256));
    EXPECT_EQ(back8, v8);
    ASSERT_TRUE(convertMemory(d.data(), v8.data(), -4, -1, 256));
    ASSERT_TRUE(convertMemory(back8.data(), d.data(), -1, -4, 256));
    EXPECT_EQ(back8, v8);
    // Through 16-bit and back.
    ASSERT_TRUE(convertMemory(v16.data(), v8.data(), -2, -1, 256));
    // Widening gives v * 257, and narrowing gives (v * 257 + 127) / 257, which is v again: 200
    // becomes 51400, then 51527 / 257 = 200. This step comes last because it overwrites the start
    // of v16.
    ASSERT_TRUE(convertMemory(back8.data(), v16.data(), -1, -2, 256));
    EXPECT_EQ(back8, v8);
}

TEST(ConvertMemory, SixteenToEightForEveryValue)
{
    std::vector<std::uint16_t> v(65536);
    for (int i = 0; i < 65536; ++i)
        v[size_t(i)] = static_cast<std::uint16_t>(i);
    std::vector<std::uint8_t> out(65536);
    ASSERT_TRUE(convertMemory(out.data(), v.data(), -1, -2, 65536));
    // Checks the kernel's multiply and shift against the plain division. For 129 the kernel forms
    // 129 * 65281 + 8355585 = 16776834, just below 2^24, so the shift by 24 gives 0; for 130 it
    // forms 16842115 and gives 1.
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(out[size_t(i)], (i + 127) / 257) << i;
}

// Float samples in [0, 1] must round exactly as the rules say; sweep densely around every rounding boundary.
TEST(ConvertMemory, FloatToIntegerIsBitExactInRange)
{
    std::vector<float> xs;
    // (k + 0.5) / 65535 is the point where the 16-bit result changes from k to k + 1. The 8-bit
    // boundaries are among these points: (j + 0.5) / 255 equals the one for k = 257 * j + 128, so
    // j = 0 is met at k = 128.
    for (int k = 0; k <= 65535; ++k) {
        const float c = (float(k) + 0.5f) / 65535.f;
        // The closest floats on both sides of the boundary show an error of a single unit in the
        // last place.
        xs.push_back(std::nextafter(c, 0.f));
        xs.push_back(c);
        xs.push_back(std::nextafter(c, 2.f));
    }
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uni(0.f, 1.f);
    for (int i = 0; i < 100000; ++i)
        xs.push_back(uni(rng));
    std::vector<std::uint8_t> o8(xs.size());
    std::vector<std::uint16_t> o16(xs.size());
    ASSERT_TRUE(convertMemory(o8.data(), xs.data(), -1, -3, int(xs.size())));
    ASSERT_TRUE(convertMemory(o16.data(), xs.data(), -2, -3, int(xs.size())));
    for (size_t i = 0; i < xs.size(); ++i) {
        // The boundary for k = 65535 lies just above 1, where the kernel saturates at 65535 but
        // the unsaturated formula below can reach 65536.
        if (xs[i] > 1.f) continue;
        // Kept in float, since the rule rounds in the source precision and a double product could
        // fall on the other side of a boundary.
        const float y8 = xs[i] * 255.f, y16 = xs[i] * 65535.f;
        ASSERT_EQ(o8[i], static_cast<int>(y8 + 0.5f)) << xs[i];
        ASSERT_EQ(o16[i], static_cast<int>(y16 + 0.5f)) << xs[i];
    }
}

TEST(ConvertMemory, WorkedValues)
{
    const std::uint16_t in16[] = {129, 130, 32768, 65535};
    std::uint8_t out8[4];
    ASSERT_TRUE(convertMemory(out8, in16, -1, -2, 4));
    // 32768 shows that the division truncates: 32768 + 127 = 32895 is one short of 128 * 257 =
    // 32896, so the result is 127.
    EXPECT_EQ(std::vector<int>(out8, out8 + 4), (std::vector<int>{0, 1, 127, 255}));

    const std::uint8_t v200 = 200, v255 = 255;
    std::uint16_t w;
    ASSERT_TRUE(convertMemory(&w, &v200, -2, -1, 1));
    EXPECT_EQ(w, 51400);
    float f;
    double d;
    ASSERT_TRUE(convertMemory(&f, &v255, -3, -1, 1));
    ASSERT_TRUE(convertMemory(&d, &v255, -4, -1, 1));
    // Exact equality is intended: r8 is slightly more than 1/255, yet 255 * r8 rounds to 1 in
    // float.
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 1.0);
    const std::uint8_t one = 1;
    ASSERT_TRUE(convertMemory(&f, &one, -3, -1, 1));
    // One times the reciprocal is the reciprocal itself, which ties the literal r8 to the kernel's
    // constant.
    EXPECT_EQ(f, r8);
    const std::uint16_t one16 = 1;
    ASSERT_TRUE(convertMemory(&f, &one16, -3, -2, 1));
    EXPECT_EQ(f, r16);

    const float fs[] = {0.5f, 0.25f, 0.75f, 1.0f};
    std::uint8_t o8[4];
    std::uint16_t o16[4];
    ASSERT_TRUE(convertMemory(o8, fs, -1, -3, 4));
    ASSERT_TRUE(convertMemory(o16, fs, -2, -3, 4));
    // 0.5 scales to 127.5, a tie that rounds up to 128; 0.25 gives 63.75 and 64, and 0.75 gives
    // 191.25 and 191.
    EXPECT_EQ(std::vector<int>(o8, o8 + 4), (std::vector<int>{128, 64, 191, 255}));
    EXPECT_EQ(o16[0], 32768);
    EXPECT_EQ(o16[3], 65535);
}

// Values above white stay white and values below black stay black, instead of wrapping around.
TEST(ConvertMemory, FloatOutOfRangeSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Results just past the maximum are the telling ones: 257 / 255 scales to 257, which would
    // wrap to 1 in 8 bits, and 1.0021 rounds to 256, which would wrap to 0.
    const float fs[] = {1.0021f,
                        1.5f,
                        2.0f,
                        257.f / 255.f,
                        1e30f,
                        inf,
                        -0.001f,
                        -0.5f,
                        -1.0f,
                        -inf,
                        std::numeric_limits<float>::quiet_NaN(),
                        -std::numeric_limits<float>::quiet_NaN()};
    const int n = int(sizeof fs / sizeof fs[0]);
    const std::vector<int> want8 = {255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0};
    const std::vector<int> want16 = {65535, 65535, 65535, 65535, 65535, 65535, 0, 0, 0, 0, 0, 0};
    std::uint8_t o8[n];
    std::uint16_t o16[n];
    ASSERT_TRUE(convertMemory(o8, fs, -1, -3, n));
    ASSERT_TRUE(convertMemory(o16, fs, -2, -3, n));
    EXPECT_EQ(std::vector<int>(o8, o8 + n), want8);
    EXPECT_EQ(std::vector<int>(o16, o16 + n), want16);

    // Widening the floats is exact, so the double kernels get the same inputs and must give the
    // same results.
    std::vector<double> ds(fs, fs + n);
    ASSERT_TRUE(convertMemory(o8, ds.data(), -1, -4, n));
    ASSERT_TRUE(convertMemory(o16, ds.data(), -2, -4, n));
    EXPECT_EQ(std::vector<int>(o8, o8 + n), want8);
    EXPECT_EQ(std::vector<int>(o16, o16 + n), want16);
}

struct BadPair
{
    int dst, src;
};

class UnsupportedPair : public ::testing::TestWithParam<BadPair>
{
};

TEST_P(UnsupportedPair, MessageFalseAndNothingWritten)
{
    const BadPair p = GetParam();
    // Set up ahead of the conversions so that their critical messages end up in it.
    MessageCapture capture;
    unsigned char src[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char dst[64];
    std::memset(dst, 0x5A, sizeof dst);
    // The source type comes first in the text although the destination comes first in the call,
    // and the newline belongs to the message.
    const QString message =
        QString("can't convert memory for src type: %1, dst type: %2\n").arg(p.src).arg(p.dst);

    // The entry points check the pair before they look for an empty run, so these four calls give
    // four messages, the one with count 0 included.
    EXPECT_FALSE(convertMemory(dst, src, p.dst, p.src, 2));
    EXPECT_FALSE(convertMemory(dst, src, p.dst, p.src, 0)); // even with nothing to do
    EXPECT_FALSE(convertMemory(dst, src, p.dst, p.src, 2, 8, 8));
    EXPECT_FALSE(convertMemory2D(dst, src, p.dst, p.src, 2, 2, 8, 8, 16, 16));
    ASSERT_EQ(capture.critical().size(), 4);
    for (const QString& m : capture.critical())
        EXPECT_EQ(m, message);
    for (unsigned char b : dst)
        EXPECT_EQ(b, 0x5A);
}

// Equal types are not enough: 0 and -5 are neither samples nor opaque sizes. Opaque elements of 4
// and 3 bytes don't match, and an opaque size does not mix with a sample type on either side.
INSTANTIATE_TEST_SUITE_P(Pairs, UnsupportedPair,
                         ::testing::Values(BadPair{-3, 4}, BadPair{0, 0}, BadPair{4, 3}, BadPair{-5, -5},
                                           BadPair{2, -1}, BadPair{-1, 2}, BadPair{-5, -1}));

TEST(ConvertMemory, OpaqueElementsAreCopiedWhole)
{
    const unsigned char src[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char dst[13];
    std::memset(dst, 0xEE, sizeof dst);
    ASSERT_TRUE(convertMemory(dst, src, 3, 3, 4));
    // Four elements of 3 bytes fill 12 bytes; the thirteenth is a guard against writing too far.
    EXPECT_EQ(std::memcmp(dst, src, 12), 0);
    EXPECT_EQ(dst[12], 0xEE);

    // Strided: elements of 3 bytes, 4 bytes apart in the destination.
    std::memset(dst, 0xEE, sizeof dst);
    // Elements start at bytes 0, 4 and 8, so bytes 3, 7 and 11 are gaps and byte 12 lies past the
    // end.
    ASSERT_TRUE(convertMemory(dst, src, 3, 3, 3, 4, 3));
    const unsigned char want[] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE, 7, 8, 9, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(dst, want, sizeof want), 0);
}

TEST(ConvertMemory, EmptyRunsAndBlocksWriteNothing)
{
    const std::uint8_t src[4] = {9, 9, 9, 9};
    std::uint16_t dst[4] = {7, 7, 7, 7};
    EXPECT_TRUE(convertMemory(dst, src, -2, -1, 0));
    EXPECT_TRUE(convertMemory(dst, src, -2, -1, -3));
    EXPECT_TRUE(convertMemory2D(dst, src, -2, -1, 0, 4, 2, 1, 8, 4));
    EXPECT_TRUE(convertMemory2D(dst, src, -2, -1, 4, 0, 2, 1, 8, 4));
    // A negative height must be caught before packed rows are folded, as the run would then have 4
    // * -1 = -4 elements.
    EXPECT_TRUE(convertMemory2D(dst, src, -2, -1, 4, -1, 2, 1, 8, 4));
    for (std::uint16_t v : dst)
        EXPECT_EQ(v, 7);
}

// A 65 x 65 piece of a 8-bit source buffer of stride 80 into a 16-bit destination of stride 160:
// the bytes between the destination rows stay untouched.
TEST(ConvertMemory2D, WiderStridesLeaveTheGapsAlone)
{
    const int w = 65, h = 65, srcStride = 80, dstStride = 160;
    std::vector<std::uint8_t> src(size_t(srcStride) * h);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<unsigned char> dst(size_t(dstStride) * h, 0x11);
    ASSERT_TRUE(convertMemory2D(dst.data(), src.data(), -2, -1, w, h, 2, 1, dstStride, srcStride));
    for (int y = 0; y < h; ++y)
        for (int b = 0; b < dstStride; ++b) {
            const unsigned char got = dst[size_t(y) * dstStride + b];
            // A row holds 2 * 65 = 130 bytes of samples and 30 of gap. Clearing the lowest bit of
            // b finds the start of its sample: bytes 4 and 5 both check the sample at byte 4, from
            // source column 2.
            if (b < 2 * w) {
                std::uint16_t v;
                std::memcpy(&v, &dst[size_t(y) * dstStride + (b & ~1)], 2);
                ASSERT_EQ(v, src[size_t(y) * srcStride + b / 2] * 257) << y << "," << b;
            } else {
                ASSERT_EQ(got, 0x11) << y << "," << b;
            }
        }
}

// One channel of an interleaved 4-channel float buffer, rows bottom-up (negative stride), into packed 8-bit.
TEST(ConvertMemory2D, StepsAndNegativeStrides)
{
    const int w = 5, h = 3;
    // The other channels hold -7, which converts to 0, so reading the wrong one shows up.
    std::vector<float> src(size_t(w) * 4 * h, -7.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[size_t(y * w + x) * 4 + 2] = float(y * w + x) / 14.f;
    std::vector<std::uint8_t> dst(size_t(w) * h);
    // A pixel takes 16 bytes and a row 80, so this points at byte 2 * 80 + 8 = 168, channel 2 of
    // the last row; the stride of -80 then walks upwards.
    const unsigned char* lastRow =
        reinterpret_cast<const unsigned char*>(src.data()) + size_t(h - 1) * w * 16 + 8;
    ASSERT_TRUE(convertMemory2D(dst.data(), lastRow, -1, -3, w, h, 1, 16, w, -w * 16));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Destination row 0 comes from source row 2, so its first element is 10 / 14, which
            // becomes 182.
            const float v = float((h - 1 - y) * w + x) / 14.f;
            EXPECT_EQ(dst[size_t(y * w + x)], static_cast<int>(v * 255.f + 0.5f)) << x << "," << y;
        }
}

// Equal types with packed rows in and out: one block copy; with gaps: row by row.
TEST(ConvertMemory2D, SameTypeBlocks)
{
    std::vector<std::uint16_t> src(64 * 64);
    // 31 is odd, so the 4096 values stay distinct after wrapping to 16 bits and a misplaced
    // element can't go unnoticed.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint16_t>(i * 31);
    std::vector<std::uint16_t> dst(64 * 64, 1);
    // 64 elements of 2 bytes equal the stride of 128, so the rows fold into one copy of 4096
    // elements.
    ASSERT_TRUE(convertMemory2D(dst.data(), src.data(), -2, -2, 64, 64, 2, 2, 128, 128));
    EXPECT_EQ(dst, src);

    std::vector<std::uint16_t> piece(70 * 3, 1);
    // The pointer offset counts elements, row 1 and column 1, while the strides count bytes. Each
    // row of 63 elements ends at the source row's edge, and the last 7 of the 70 destination
    // columns keep their 1.
    ASSERT_TRUE(convertMemory2D(piece.data(), src.data() + 64 + 1, -2, -2, 63, 3, 2, 2, 140, 128));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 70; ++x)
            EXPECT_EQ(piece[size_t(y * 70 + x)], x < 63 ? src[size_t((y + 1) * 64 + x + 1)] : 1)
                << x << "," << y;
}
