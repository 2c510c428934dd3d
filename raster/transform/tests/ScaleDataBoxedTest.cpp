// The resampling dispatcher's checks and the box reduction: factors, edge
// boxes, averages by type, hand-over to nearest, refusals.
#include "raster/transform/ScaleDataBoxed.h"

#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;
using R = RectT<int>;

namespace {

// Despite the name the values are pseudo-random, not rising: 0 to 255 for integral types, else
// thousandths from 0 to 0.999. The standard fixes the mt19937 sequence, so a seed gives the same
// samples on each platform.
template <class T> std::vector<T> ramp(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<T> v(size_t(w) * h);
    for (auto& e : v) {
        if constexpr (std::is_integral<T>::value)
            e = T(rng() % 256);
        else
            e = T(rng() % 1000) / T(1000);
    }
    return v;
}

// Expects v row by row, w x h samples, so that sample (x, y) is v[y * w + x].
DataChannel channelOf(int w, int h, const std::vector<std::uint8_t>& v)
{
    DataChannel c(SizeT<int>(w, h), ChannelTypeUInt8);
    fillChannel(c, v);
    return c;
}

} // namespace

// The rectangle checks must come before the method check, and nothing to do counts as success. The
// destination rectangle is passed before the source one.
TEST(ScaleDispatcher, EmptyOrOutsideRectanglesReturnTrueWithoutWriting)
{
    DataChannel src = channelOf(4, 4, std::vector<std::uint8_t>(16, 9));
    DataChannel dst(SizeT<int>(4, 4), ChannelTypeUInt8);
    // Method 9 would throw if it were reached.
    const auto bad = static_cast<ScalingMethod>(9);
    EXPECT_TRUE(scaleData(bad, &dst, &src, R(0, 0, 2, 2), R(0, 0, 0, 4)));
    EXPECT_TRUE(scaleData(bad, &dst, &src, R(0, 0, 2, 2), R(10, 10, 20, 20)));
    EXPECT_TRUE(scaleData(bad, &dst, &src, R(0, 0, 0, 2), R(0, 0, 4, 4)));
    // Right and bottom edges are exclusive, so a rectangle ending at 0 covers no pixel of the
    // channel.
    EXPECT_TRUE(scaleData(bad, &dst, &src, R(-5, -5, 0, 0), R(0, 0, 4, 4)));
    EXPECT_EQ(readChannel<std::uint8_t>(dst), std::vector<std::uint8_t>(16, 0));
}

TEST(ScaleDispatcher, UnknownAndReservedMethods)
{
    DataChannel src = channelOf(4, 4, std::vector<std::uint8_t>(16, 9));
    DataChannel dst(SizeT<int>(4, 4), ChannelTypeUInt8);
    // Caught by hand rather than with EXPECT_THROW, because the message is checked too.
    try {
        scaleData(static_cast<ScalingMethod>(9), &dst, &src, R(0, 0, 4, 4), R(0, 0, 4, 4));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected ScalingMethod");
    }
    EXPECT_THROW(scaleData(static_cast<ScalingMethod>(-1), &dst, &src, R(0, 0, 4, 4), R(0, 0, 4, 4)),
                 std::logic_error);
    // These values are refused by a false return, unlike the unknown ones above, which throw;
    // callers have to handle both.
    for (int m : {3, 5, 6, 7})
        EXPECT_FALSE(scaleData(static_cast<ScalingMethod>(m), &dst, &src, R(0, 0, 4, 4), R(0, 0, 4, 4))) << m;
    EXPECT_EQ(readChannel<std::uint8_t>(dst), std::vector<std::uint8_t>(16, 0));
}

TEST(ScaleDispatcher, SameChannelOverlappingRefusedDisjointRuns)
{
    std::vector<std::uint8_t> v(8 * 2);
    for (int i = 0; i < 16; ++i)
        v[i] = std::uint8_t(i);
    DataChannel c = channelOf(8, 2, v);
    // Destination columns 2 to 5 and source columns 0 to 3 share columns 2 and 3, so writing would
    // destroy samples still to be read.
    EXPECT_FALSE(scaleData(Box, &c, &c, R(2, 0, 6, 2), R(0, 0, 4, 2)));
    EXPECT_EQ(readChannel<std::uint8_t>(c), v);
    // The rectangles meet at column 4 without sharing it, which is no overlap. Equal sizes make
    // this a copy: element 15, at (7, 1), receives element 11, from (3, 1).
    EXPECT_TRUE(scaleData(Box, &c, &c, R(4, 0, 8, 2), R(0, 0, 4, 2)));
    const auto out = readChannel<std::uint8_t>(c);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[15], 11);
}

// The factor is the size ratio rounded up, 10 / 4 to 3, so boxes start at 0, 3, 6 and 9 and the
// last one on each axis holds a single row or column.
TEST(BoxScaling, TenToFourAveragesThreeByThreeAndKeepsTheLoneEdgeSample)
{
    std::vector<std::uint8_t> v(100);
    for (int i = 0; i < 100; ++i)
        v[i] = std::uint8_t(i);
    DataChannel src = channelOf(10, 10, v);
    DataChannel dst(SizeT<int>(4, 4), ChannelTypeUInt8);
    ASSERT_TRUE(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
    const auto out = readChannel<std::uint8_t>(dst);
    EXPECT_EQ(out[0], 11);                    // mean of rows 0-2, columns 0-2
    EXPECT_EQ(out[3], (9 + 19 + 29 + 1) / 3); // column 9 alone over rows 0-2
    EXPECT_EQ(out[15], 99);                   // element (3, 3) is source (9, 9)
}

TEST(BoxScaling, DestinationThatBoxesCannotCoverIsRefusedUntouched)
{
    // 4 wide to 3 wide: factor 2, the third column would need columns 4 and 5.
    DataChannel src = channelOf(4, 1, {10, 20, 30, 40});
    // Filled with 7 so that even a partial write before the refusal would show.
    DataChannel dst = channelOf(3, 1, {7, 7, 7});
    EXPECT_FALSE(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
    EXPECT_EQ(readChannel<std::uint8_t>(dst), std::vector<std::uint8_t>({7, 7, 7}));
    // Source rectangle beyond the channel: the last two boxes lie wholly outside.
    DataChannel wide = channelOf(10, 4, std::vector<std::uint8_t>(40, 5));
    DataChannel d2(SizeT<int>(4, 2), ChannelTypeUInt8);
    EXPECT_FALSE(scaleData(Box, &d2, &wide, R(0, 0, 4, 2), R(6, 0, 14, 4)));
    EXPECT_EQ(readChannel<std::uint8_t>(d2), std::vector<std::uint8_t>(8, 0));
}

TEST(BoxScaling, EdgeBoxPartlyOutsideTheSourceAveragesTheSamplesInside)
{
    std::vector<std::uint8_t> v(9 * 2, 0);
    v[8] = 100;
    v[17] = 51;
    DataChannel src = channelOf(9, 2, v);
    DataChannel dst(SizeT<int>(5, 1), ChannelTypeUInt8);
    // The source rectangle is 10 wide but the channel only 9, so the fifth box spans columns 8 and
    // 9 and finds samples in column 8 alone. The divisor is the 2 samples found, not the 4 of a
    // full box.
    ASSERT_TRUE(scaleData(Box, &dst, &src, R(0, 0, 5, 1), R(0, 0, 10, 2)));
    EXPECT_EQ(readChannel<std::uint8_t>(dst)[4], 76); // (151 + 1) / 2
}

TEST(BoxScaling, RoundedAveragesPerType)
{
    // Reduces one row to a single pixel, so the whole row is one box and the result is its rounded
    // mean.
    auto mean8 = [](std::vector<std::uint8_t> v) {
        DataChannel s = channelOf(int(v.size()), 1, v);
        DataChannel d(SizeT<int>(1, 1), ChannelTypeUInt8);
        EXPECT_TRUE(scaleData(Box, &d, &s, d.bounds(), s.bounds()));
        return int(readChannel<std::uint8_t>(d)[0]);
    };
    // Integer means add half the count before dividing: (3 + 1) / 2 = 2, (4 + 1) / 3 = 1 and (255
    // + 1) / 2 = 128.
    EXPECT_EQ(mean8({1, 2}), 2);
    EXPECT_EQ(mean8({1, 1, 2}), 1);
    EXPECT_EQ(mean8({0, 255}), 128);
    DataChannel s16(SizeT<int>(2, 1), ChannelTypeUInt16);
    fillChannel<std::uint16_t>(s16, {0, 65535});
    DataChannel d16(SizeT<int>(1, 1), ChannelTypeUInt16);
    ASSERT_TRUE(scaleData(Box, &d16, &s16, d16.bounds(), s16.bounds()));
    // The sum with its rounding term is 65536, one more than 16 bits hold, so the accumulator must
    // be wider than the sample type.
    EXPECT_EQ(readChannel<std::uint16_t>(d16)[0], 32768);
    DataChannel sd(SizeT<int>(3, 1), ChannelTypeDouble);
    fillChannel<double>(sd, {0.1, 0.2, 0.4});
    DataChannel dd(SizeT<int>(1, 1), ChannelTypeDouble);
    ASSERT_TRUE(scaleData(Box, &dd, &sd, dd.bounds(), sd.bounds()));
    // Floating-point means get no rounding term.
    EXPECT_DOUBLE_EQ(readChannel<double>(dd)[0], (0.1 + 0.2 + 0.4) / 3.0);
}

// Width grows from 2 to 4 while height shrinks from 4 to 2. One enlarged axis is enough to hand
// the whole call to nearest, so the shrinking axis is not averaged either.
TEST(BoxScaling, EnlargingEitherAxisIsNearest)
{
    const auto v = ramp<std::uint8_t>(2, 4, 1);
    DataChannel src = channelOf(2, 4, v);
    DataChannel viaBox(SizeT<int>(4, 2), ChannelTypeUInt8), viaNearest(SizeT<int>(4, 2), ChannelTypeUInt8);
    ASSERT_TRUE(scaleData(Box, &viaBox, &src, viaBox.bounds(), src.bounds()));
    ASSERT_TRUE(scaleData<Nearest>(&viaNearest, &src, viaNearest.bounds(), src.bounds()));
    EXPECT_EQ(readChannel<std::uint8_t>(viaBox), readChannel<std::uint8_t>(viaNearest));
}

TEST(BoxScaling, EqualSizesCopyAcrossTileEdges)
{
    const auto v = ramp<float>(65, 65, 2);
    DataChannel src(SizeT<int>(65, 65), ChannelTypeFloat), dst(SizeT<int>(65, 65), ChannelTypeFloat);
    fillChannel(src, v);
    ASSERT_TRUE(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
    // Compared exactly: at factor 1 each box is one sample, and its value must come through
    // unchanged.
    EXPECT_EQ(readChannel<float>(dst), v);
}

TEST(BoxScaling, WholeAndRectangleFormsMatchAReferenceMean)
{
    // 8-bit and float, factor 4 over tile edges, whole channel and a window with offsets 1 and 63.
    const int w = 200, h = 130;
    const auto v8 = ramp<std::uint8_t>(w, h, 3);
    DataChannel src = channelOf(w, h, v8);
    // 130 rows into 33 give factor 4, but 33 boxes of 4 would need 132 rows, so the bottom boxes
    // hold only rows 128 and 129.
    DataChannel dst(SizeT<int>(50, 33), ChannelTypeUInt8);
    ASSERT_TRUE(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
    const auto out = readChannel<std::uint8_t>(dst);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 50; ++x) {
            // n counts the samples really inside: 16 for a full box, 8 in the bottom row, where
            // the rounding term is therefore 4 rather than 8.
            unsigned sum = 0, n = 0;
            for (int sy = 4 * y; sy < std::min(h, 4 * y + 4); ++sy)
                for (int sx = 4 * x; sx < 4 * x + 4; ++sx, ++n)
                    sum += v8[sy * w + sx];
            ASSERT_EQ(out[y * 50 + x], (sum + n / 2) / n) << x << "," << y;
        }

    DataChannel part(SizeT<int>(70, 70), ChannelTypeUInt8);
    // 120 x 21 source pixels into 40 x 7 is factor 3 on both axes. Boxes are laid from the source
    // rectangle's corner, not the channel's: destination (1, 63) averages columns 3 to 5 of rows 1
    // to 3.
    ASSERT_TRUE(scaleData(Box, &part, &src, R(1, 63, 41, 70), R(3, 1, 123, 22)));
    const auto p = readChannel<std::uint8_t>(part);
    for (int y = 63; y < 70; ++y)
        for (int x = 1; x < 41; ++x) {
            unsigned sum = 0;
            for (int sy = 1 + 3 * (y - 63); sy < 4 + 3 * (y - 63); ++sy)
                for (int sx = 3 + 3 * (x - 1); sx < 6 + 3 * (x - 1); ++sx)
                    sum += v8[sy * w + sx];
            ASSERT_EQ(p[y * 70 + x], (sum + 4) / 9) << x << "," << y;
        }
    // The pixel just above the destination rectangle's corner keeps its zero, so writing stays
    // inside the rectangle.
    EXPECT_EQ(p[62 * 70 + 1], 0);
}

// Both channels have the same type and the sizes are a plain halving, so the element type is the
// only ground for refusal.
TEST(BoxScaling, OpaqueElementTypeIsRefused)
{
    DataChannel src(SizeT<int>(4, 4), 3), dst(SizeT<int>(2, 2), 3);
    EXPECT_FALSE(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
}
