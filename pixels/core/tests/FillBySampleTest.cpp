// Sample fills in runs, rows and strided rows, and the gcd helper.
#include "pixels/core/FillBySample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Qorva;

namespace {

// No sample written into a guarded buffer contains this byte (sampleOf gives 0x10 to 0x1B for the
// largest size, 12), so a byte that still has this value was not overwritten.
const unsigned char Guard = 0xEE;

// A sample of the given size whose bytes all differ, so that a misplaced byte shows.
std::vector<unsigned char> sampleOf(int size)
{
    std::vector<unsigned char> s(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        s[size_t(i)] = static_cast<unsigned char>(0x10 + i);
    return s;
}

} // namespace

class FillSizes : public ::testing::TestWithParam<int>
{
};

// Destination at an odd address, so multi-byte stores are unaligned.
TEST_P(FillSizes, RunRepeatsTheSampleAndStopsAtCount)
{
    // The count is odd, so a fill working in blocks of 2, 4 or 8 samples would have a remainder to
    // write.
    const int size = GetParam(), count = 67;
    const std::vector<unsigned char> s = sampleOf(size);
    // One guard byte before the run and two after it. For size 3 the samples take bytes 1 to 201
    // and the guards are 0, 202 and 203.
    std::vector<unsigned char> buf(size_t(size) * count + 3, Guard);
    fillBySample(buf.data() + 1, s.data(), size, count);
    EXPECT_EQ(buf[0], Guard);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(std::memcmp(buf.data() + 1 + size_t(i) * size, s.data(), size_t(size)), 0) << i;
    EXPECT_EQ(buf[size_t(size) * count + 1], Guard);
    EXPECT_EQ(buf[size_t(size) * count + 2], Guard);
}

TEST_P(FillSizes, RowsLeaveTheRestOfEachRowAlone)
{
    // Each row ends in a gap of 7 bytes: for size 3 the stride is 37, of which 30 are written.
    const int size = GetParam(), count = 10, rows = 5, stride = size * count + 7;
    const std::vector<unsigned char> s = sampleOf(size);
    std::vector<unsigned char> buf(size_t(stride) * rows, Guard);
    fillBySample2D(buf.data(), s.data(), size, count, rows, stride);
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < stride; ++b) {
            const unsigned char want = b < size * count ? s[size_t(b % size)] : Guard;
            ASSERT_EQ(buf[size_t(r) * stride + b], want) << r << "," << b;
        }
}

TEST_P(FillSizes, StridedRowsTouchOnlyTheSamples)
{
    // For size 4 the samples start 7 bytes apart and a row is 26 bytes: samples at 0, 7 and 14,
    // gaps of 3 bytes between them, and a tail from byte 21.
    const int size = GetParam(), count = 3, rows = 4, sampleStride = size + 3,
              stride = sampleStride * count + 5;
    const std::vector<unsigned char> s = sampleOf(size);
    std::vector<unsigned char> buf(size_t(stride) * rows, Guard);
    fillBySample2D(buf.data() + 1, s.data(), size, count, rows, sampleStride, stride);
    EXPECT_EQ(buf[0], Guard);
    // The rows start one byte into the buffer, so b stops before stride - 1; in the last row that
    // value would index one past the end.
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < stride - 1; ++b) {
            const int inSample = b % sampleStride;
            // The first condition excludes the tail: with size 4, byte 21 has remainder 0 and
            // would otherwise pass for the start of a fourth sample.
            const bool written = b < sampleStride * count && inSample < size;
            ASSERT_EQ(buf[size_t(r) * stride + 1 + b], written ? s[size_t(inSample)] : Guard)
                << r << "," << b;
        }
}

// Sizes 1, 2, 4 and 8 match integer widths; 3 and 12 do not.
INSTANTIATE_TEST_SUITE_P(SampleSizes, FillSizes, ::testing::Values(1, 2, 3, 4, 8, 12));

TEST(FillBySample, ThreeByteSampleFourTimes)
{
    const unsigned char s[3] = {1, 2, 3};
    unsigned char buf[14];
    std::memset(buf, Guard, sizeof buf);
    fillBySample(buf, s, 3, 4);
    const unsigned char want[14] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, Guard, Guard};
    EXPECT_EQ(std::memcmp(buf, want, sizeof want), 0);
}

TEST(FillBySample, NothingForEmptyCounts)
{
    const std::uint32_t s = 0x01020304;
    unsigned char buf[16];
    std::memset(buf, Guard, sizeof buf);
    // Zero and negative values are tried for the sample count and the row count; each must return
    // without writing. The calls with seven arguments use the strided form.
    fillBySample(buf, &s, 4, 0);
    fillBySample(buf, &s, 4, -2);
    fillBySample2D(buf, &s, 4, 0, 3, 8);
    fillBySample2D(buf, &s, 4, 2, 0, 8);
    fillBySample2D(buf, &s, 4, 2, -1, 8, 4);
    fillBySample2D(buf, &s, 4, -1, 2, 8, 4);
    for (unsigned char b : buf)
        EXPECT_EQ(b, Guard);
}

// A whole 16-bit tile: row stride 128 = 2 x 64, so the 64 rows are 8192 contiguous bytes.
TEST(FillBySample2D, ContiguousRowsFormOneRun)
{
    const std::uint16_t s = 0xBEEF;
    // The extra element at the end stays 0 unless the run goes past the tile's 4096 samples.
    std::vector<std::uint16_t> tile(64 * 64 + 1, 0);
    fillBySample2D(tile.data(), &s, 2, 64, 64, 128);
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(tile[size_t(i)], 0xBEEF) << i;
    EXPECT_EQ(tile[64 * 64], 0);
}

TEST(FillBySample2D, ByteRowsOfTenInRowsOf128)
{
    const unsigned char s = 7;
    std::vector<unsigned char> buf(128 * 3, Guard);
    fillBySample2D(buf.data(), &s, 1, 10, 3, 128);
    for (int r = 0; r < 3; ++r)
        for (int b = 0; b < 128; ++b)
            ASSERT_EQ(buf[size_t(r * 128 + b)], b < 10 ? 7 : Guard);
}

TEST(FillBySample2D, ByteSamplesFourApart)
{
    const unsigned char s = 9;
    std::vector<unsigned char> buf(16 * 2, Guard);
    // Three samples, 4 bytes apart, in rows of 16. Byte 12 would still fit in the row but stays
    // untouched, since the count sets the end, not the row stride.
    fillBySample2D(buf.data(), &s, 1, 3, 2, 4, 16);
    for (int r = 0; r < 2; ++r)
        for (int b = 0; b < 16; ++b)
            ASSERT_EQ(buf[size_t(r * 16 + b)], (b == 0 || b == 4 || b == 8) ? 9 : Guard) << r << "," << b;
}

// A sample stride equal to the size is the row form, including its gaps between rows.
TEST(FillBySample2D, StrideOfOneSampleIsTheRowForm)
{
    const std::uint32_t s = 0xA1B2C3D4;
    std::vector<std::uint32_t> a(4 * 6, 0), b(4 * 6, 0);
    // Rows of 24 bytes hold six elements, of which three are filled.
    fillBySample2D(a.data(), &s, 4, 3, 4, 4, 24);
    fillBySample2D(b.data(), &s, 4, 3, 4, 24);
    EXPECT_EQ(a, b);
    // Equality alone would also hold if both forms filled the gaps, so the first gap element is
    // checked by itself.
    EXPECT_EQ(a[3], 0u);
}

struct GcdCase
{
    int a, b, expected;
};

class Gcd : public ::testing::TestWithParam<GcdCase>
{
};

TEST_P(Gcd, Table)
{
    // Both argument orders must agree, also where one argument is 0 or negative.
    EXPECT_EQ(gcd(GetParam().a, GetParam().b), GetParam().expected);
    EXPECT_EQ(gcd(GetParam().b, GetParam().a), GetParam().expected);
}

// A zero gives the other number, and two zeros give 0, which a caller must not divide by. The
// result for -12 and 18 is positive.
INSTANTIATE_TEST_SUITE_P(Cases, Gcd,
                         ::testing::Values(GcdCase{12, 18, 6}, GcdCase{0, 7, 7}, GcdCase{0, 0, 0},
                                           GcdCase{65536, 65536, 65536}, GcdCase{17, 5, 1},
                                           GcdCase{64, 24, 8}, GcdCase{-12, 18, 6}));
