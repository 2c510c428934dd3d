// Resampling: the halving forms with their edge pairs, nearest mapping,
// bicubic weights, identity and clamping, and the refusals.
#include "pixels/scale/ScaleData.h"

#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;

namespace {

// Opens a write cursor for a single element and closes it on return. The literal 64 has to match
// the channel's tile side: x = 65, y = 0 is column 1 of tile 1.
template <class T> void put(DataChannel& ch, int x, int y, T v)
{
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    reinterpret_cast<T*>(w.data())[(y % 64) * 64 + x % 64] = v;
}

// Read counterpart of put(), with the same tile arithmetic; T must be the channel's sample type,
// as the bytes are reinterpreted.
template <class T> T get(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return reinterpret_cast<const T*>(r.data())[(y % 64) * 64 + x % 64];
}

// Declared without a body, so using a type that has no specialisation below fails at link time.
template <class T> int typeOf();
template <> int typeOf<std::uint8_t>()
{
    return ChannelTypeUInt8;
}
template <> int typeOf<std::uint16_t>()
{
    return ChannelTypeUInt16;
}
template <> int typeOf<float>()
{
    return ChannelTypeFloat;
}
template <> int typeOf<double>()
{
    return ChannelTypeDouble;
}

} // namespace

// Positions 0.25, 2.5 and 5 cover an uneven split, the symmetric midpoint and a whole position.
TEST(ScaleData, BicubicWeightsMatchTheKernel)
{
    auto w = ns_Bicubic::makeWeights(1, 0.25f, 100);
    EXPECT_EQ(w.index, 0);
    EXPECT_FLOAT_EQ(w.weight[0], -0.10546875f);
    EXPECT_FLOAT_EQ(w.weight[1], 0.87890625f);
    EXPECT_FLOAT_EQ(w.weight[2], 0.26171875f);
    EXPECT_FLOAT_EQ(w.weight[3], -0.03515625f);
    // Index 0 puts the first tap at offset -1, outside the source.
    EXPECT_TRUE(w.border);
    auto h = ns_Bicubic::makeWeights(1, 2.5f, 100);
    EXPECT_EQ(h.index, 2);
    EXPECT_FLOAT_EQ(h.weight[0], -0.09375f);
    EXPECT_FLOAT_EQ(h.weight[1], 0.59375f);
    EXPECT_FLOAT_EQ(h.weight[2], 0.59375f);
    EXPECT_FLOAT_EQ(h.weight[3], -0.09375f);
    EXPECT_FALSE(h.border);
    // At a whole position the outer kernel is 0 at distances 1 and 2 and the inner one is 1 at 0,
    // so the comparisons can be exact.
    auto z = ns_Bicubic::makeWeights(5, 1.f, 100);
    EXPECT_EQ(z.weight[0], 0.f);
    EXPECT_EQ(z.weight[1], 1.f);
    EXPECT_EQ(z.weight[2], 0.f);
    EXPECT_EQ(z.weight[3], 0.f);
}

namespace {

// Values run from 1 to 200, so they fit 8 bits and a written element is never confused with an
// untouched 0. Steps of 7 and 13 make neighbours differ, so a read that is off by one shows up.
template <class T> DataChannel ramp(int w, int h, int type)
{
    DataChannel ch(SizeT<int>(w, h), type);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put<T>(ch, x, y, T((x * 7 + y * 13) % 200 + 1));
    return ch;
}

} // namespace

TEST(ScaleData, HalfAverageFullBlocksEdgePairsAndCorner)
{
    // source 5 x 3: full blocks in columns 0-3 / rows 0-1, a vertical pair at
    // column 4, horizontal pairs in row 2 and a copied corner.
    DataChannel src(SizeT<int>(5, 3), ChannelTypeUInt8), dst(SizeT<int>(3, 2), ChannelTypeUInt8);
    const std::uint8_t v[3][5] = {{1, 2, 10, 20, 7}, {2, 2, 30, 40, 8}, {5, 6, 9, 12, 99}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            put<std::uint8_t>(src, x, y, v[y][x]);
    // The destination is the source rectangle halved with its ends rounded up: 5 columns give 3
    // and 3 rows give 2.
    ASSERT_TRUE(scaleData<HalfAverage>(&dst, &src, R(0, 0, 3, 2), R(0, 0, 5, 3)));
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 0), 1);  // (1+2+2+2) >> 2, no rounding term
    EXPECT_EQ(get<std::uint8_t>(dst, 1, 0), 25); // (10+20+30+40) >> 2
    EXPECT_EQ(get<std::uint8_t>(dst, 2, 0), 8);  // (7+8+1) >> 1
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 1), 6);  // (5+6+1) >> 1
    EXPECT_EQ(get<std::uint8_t>(dst, 1, 1), 11); // (9+12+1) >> 1
    EXPECT_EQ(get<std::uint8_t>(dst, 2, 1), 99); // corner copied
}

TEST(ScaleData, HalfPickTakesOnlySourceValues)
{
    DataChannel src(SizeT<int>(2, 2), ChannelTypeUInt8), dst(SizeT<int>(1, 1), ChannelTypeUInt8);
    put<std::uint8_t>(src, 0, 0, 10);
    put<std::uint8_t>(src, 1, 0, 20);
    put<std::uint8_t>(src, 0, 1, 30);
    put<std::uint8_t>(src, 1, 1, 40);
    ASSERT_TRUE(scaleData<HalfPick>(&dst, &src, R(0, 0, 1, 1), R(0, 0, 2, 2)));
    // These keys stay below 2^16, so the salt alone gives index 1, the upper right sample.
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 0), 20);

    DataChannel fs(SizeT<int>(2, 2), ChannelTypeFloat), fd(SizeT<int>(1, 1), ChannelTypeFloat);
    // 65536 sets bit 16 of the key and flips the index from 1 to 0, the sample written here. The
    // other three samples are left at their initial 0 and add nothing to the hash.
    put<float>(fs, 0, 0, 65536.f);
    ASSERT_TRUE(scaleData<HalfPick>(&fd, &fs, R(0, 0, 1, 1), R(0, 0, 2, 2)));
    EXPECT_EQ(get<float>(fd, 0, 0), 65536.f);
}

TEST(ScaleData, HalvingRefusesRectanglesOutOfRelation)
{
    DataChannel src(SizeT<int>(8, 4), ChannelTypeUInt8), dst(SizeT<int>(4, 2), ChannelTypeUInt8);
    // Seven source columns need four destination columns; three would drop the odd one.
    EXPECT_FALSE(scaleData<HalfAverage>(&dst, &src, R(0, 0, 3, 2), R(0, 0, 7, 4)));
    EXPECT_FALSE(scaleData<HalfPick>(&dst, &src, R(0, 0, 3, 2), R(0, 0, 7, 4)));
    // These rectangles are in the 2:1 relation, so the sample type alone causes the refusal.
    DataChannel opaque(SizeT<int>(8, 4), 3), opaqueDst(SizeT<int>(4, 2), 3);
    EXPECT_FALSE(scaleData<HalfAverage>(&opaqueDst, &opaque, R(0, 0, 4, 2), R(0, 0, 8, 4)));
    EXPECT_FALSE(scaleData<Reserved3>(&dst, &src, R(0, 0, 4, 2), R(0, 0, 8, 4)));
    EXPECT_FALSE(scaleData<Reserved7>(&dst, &src, R(0, 0, 4, 2), R(0, 0, 8, 4)));
}

TEST(ScaleData, HalvingAMonotoneTileFillsItsValue)
{
    // 130 x 70 source: tiles cross both edges; the fill reaches only the covered part.
    DataChannel src(SizeT<int>(130, 70), ChannelTypeUInt16), dst(SizeT<int>(65, 35), ChannelTypeUInt16);
    const std::uint16_t seven = 7;
    src.fillRect(R(0, 0, 130, 70), &seven);
    // Guards the premise: without a monotone tile the test would pass through the ordinary
    // reduction and miss the fill.
    ASSERT_TRUE(src.isTileMonotone(0));
    ASSERT_TRUE(scaleData<HalfAverage>(&dst, &src, R(0, 0, 65, 35), R(0, 0, 130, 70)));
    std::uint16_t value = 0;
    // The narrow edge tiles matter most here: source columns 128 and 129 fill the single
    // destination column 64, and source rows 64 to 69 fill rows 32 to 34.
    EXPECT_TRUE(dst.isMonotone(R(0, 0, 65, 35), &value));
    EXPECT_EQ(value, 7);
}

TEST(ScaleData, HalvingCrossesTileEdgesLikeAFlatReduction)
{
    // 131 x 67 at an offset: pairs cross the 64 boundary of the destination tiles.
    DataChannel src = ramp<std::uint8_t>(131, 67, ChannelTypeUInt8);
    DataChannel dst(SizeT<int>(66, 34), ChannelTypeUInt8);
    // Source column 130 and source row 66 have no partner, so destination column 65 and row 33
    // exercise the pair and corner cases beyond a tile edge.
    ASSERT_TRUE(scaleData<HalfAverage>(&dst, &src, R(1, 0, 66, 34), R(2, 0, 131, 67)));
    for (int y = 0; y < 34; ++y)
        for (int x = 1; x < 66; ++x) {
            // The source rectangle starts at 2 and the destination at 1, so doubling the channel
            // coordinate finds the block without an extra offset.
            const int sx = 2 * x, sy = 2 * y;
            const bool hasRight = sx + 1 < 131, hasBelow = sy + 1 < 67;
            int expect;
            auto s = [&](int xx, int yy) { return int(get<std::uint8_t>(src, xx, yy)); };
            if (hasRight && hasBelow)
                expect = (s(sx, sy) + s(sx + 1, sy) + s(sx, sy + 1) + s(sx + 1, sy + 1)) >> 2;
            else if (hasBelow)
                expect = (s(sx, sy) + s(sx, sy + 1) + 1) >> 1;
            else if (hasRight)
                expect = (s(sx, sy) + s(sx + 1, sy) + 1) >> 1;
            else
                expect = s(sx, sy);
            ASSERT_EQ(get<std::uint8_t>(dst, x, y), expect) << x << "," << y;
        }
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 0), 0); // outside the destination rectangle
}

// One reduction or enlargement of a single row; columns[x] is the source column that destination
// column x must take.
struct NearestCase
{
    int from, to;
    std::vector<int> columns;
};

class ScaleDataNearest : public ::testing::TestWithParam<NearestCase>
{
};

TEST_P(ScaleDataNearest, TakesTheSourceColumnOfEachCentre)
{
    const NearestCase& c = GetParam();
    DataChannel src(SizeT<int>(c.from, 1), ChannelTypeUInt8), dst(SizeT<int>(c.to, 1), ChannelTypeUInt8);
    // Starting at 10 keeps source values apart from the 0 of an element that was never written.
    for (int x = 0; x < c.from; ++x)
        put<std::uint8_t>(src, x, 0, std::uint8_t(10 + x));
    ASSERT_TRUE(scaleData<Nearest>(&dst, &src, R(0, 0, c.to, 1), R(0, 0, c.from, 1)));
    for (int x = 0; x < c.to; ++x)
        EXPECT_EQ(get<std::uint8_t>(dst, x, 0), 10 + c.columns[x]) << x;
}

// From 4 to 2 the centres map to 0.5 and 2.5, and both halves round up to 1 and 3. From 2 to 3
// they map to about -0.17, 0.5 and 1.17, giving 0, 1, 1.
INSTANTIATE_TEST_SUITE_P(Ratios, ScaleDataNearest,
                         ::testing::Values(NearestCase{4, 2, {1, 3}}, NearestCase{3, 2, {0, 2}},
                                           NearestCase{2, 4, {0, 0, 1, 1}}, NearestCase{2, 3, {0, 1, 1}}));

TEST(ScaleData, NearestLeavesElementsMappingOutsideTheChannel)
{
    // The source rectangle reaches 4 columns left of the channel.
    DataChannel src(SizeT<int>(4, 1), ChannelTypeUInt8), dst(SizeT<int>(8, 1), ChannelTypeUInt8);
    for (int x = 0; x < 4; ++x)
        put<std::uint8_t>(src, x, 0, std::uint8_t(50 + x));
    // Marks the destination with a value absent from the source, so skipped elements can be told
    // from written ones.
    for (int x = 0; x < 8; ++x)
        put<std::uint8_t>(dst, x, 0, 1);
    // Both rectangles are 8 wide, so the ratio is 1 and destination column x reads source column x
    // - 4; the first four have no source.
    ASSERT_TRUE(scaleData<Nearest>(&dst, &src, R(0, 0, 8, 1), R(-4, 0, 4, 1)));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(get<std::uint8_t>(dst, x, 0), 1) << x;
    for (int x = 4; x < 8; ++x)
        EXPECT_EQ(get<std::uint8_t>(dst, x, 0), 50 + x - 4) << x;
}

// Source 300 x 200 (5 x 4 tiles) into 70 x 65 (2 x 2 tiles), the source
// rectangle 10 columns left of the channel: every element is the source
// element under its centre, found in the right tile, or left alone.
TEST(ScaleData, NearestAcrossTilesTakesTheElementUnderEachCentre)
{
    DataChannel src(SizeT<int>(300, 200), ChannelTypeFloat), dst(SizeT<int>(70, 65), ChannelTypeFloat);
    // The value encodes both coordinates, so a wrong tile or row is visible in the failure
    // message. The largest, 299199, is exact in a float.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            put<float>(src, x, y, float(x * 1000 + y));
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 70; ++x)
            put<float>(dst, x, y, -1.f);
    // Destination columns 0 and 1 map to source columns -8 and -4 and keep their -1; column 2 is
    // the first to land inside, at 0. The rows lie wholly within the channel.
    const R from(-10, 5, 290, 199);
    ASSERT_TRUE(scaleData<Nearest>(&dst, &src, R(0, 0, 70, 65), from));
    // In single precision, as the scaler maps centres; halves round up.
    auto under = [](int i, int length, int sourceLength, int origin) {
        // The ratio is formed first and in float, in the same order as the scaler, so that
        // rounding near a half agrees. The centres are positive here, where floor of centre + 0.5
        // and the scaler's rounding match.
        const float centre = (float(i) + 0.5f) * (float(sourceLength) / float(length)) - 0.5f;
        return origin + int(std::floor(centre + 0.5f));
    };
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 70; ++x) {
            const int sx = under(x, 70, 300, from.left), sy = under(y, 65, 194, from.top);
            const float expected = sx < 0 ? -1.f : float(sx * 1000 + sy);
            ASSERT_EQ(expected, get<float>(dst, x, y)) << x << ", " << y;
        }
}

template <class T> class ScaleDataBicubic : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(ScaleDataBicubic, SampleTypes);

// At ratio 1 the weights are 0, 1, 0, 0 in both directions, so each sum is the source sample
// itself. A side of 65 puts the last row and column in a second tile, which makes the taps cross
// tile edges.
TYPED_TEST(ScaleDataBicubic, EqualSizesCopyExactly)
{
    using T = TypeParam;
    const int type = typeOf<T>();
    DataChannel src(SizeT<int>(65, 65), type), dst(SizeT<int>(65, 65), type);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            put<T>(src, x, y, std::is_same_v<T, double> ? T(x * 0.1 + y) : T((x * 3 + y * 5) % 250));
    ASSERT_TRUE(scaleData<Bicubic>(&dst, &src, R(0, 0, 65, 65), R(0, 0, 65, 65)));
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            const T s = get<T>(src, x, y);
            const T expect =
                std::is_same_v<T, double> ? T(float(s)) : s; // doubles come back in single precision
            ASSERT_EQ(get<T>(dst, x, y), expect) << x << "," << y;
        }
}

TEST(ScaleData, BicubicClampsOvershootAtASharpEdge)
{
    // Columns 0 to 3 are never written and read as 0, which forms the edge against the 255s that
    // follow. With a single row, all four vertical taps clamp to row 0.
    DataChannel src(SizeT<int>(8, 1), ChannelTypeUInt8), dst(SizeT<int>(32, 1), ChannelTypeUInt8);
    for (int x = 4; x < 8; ++x)
        put<std::uint8_t>(src, x, 0, 255);
    // The ratio is 0.25, so destination column x sits at source position x / 4.
    ASSERT_TRUE(scaleData<Bicubic>(&dst, &src, R(0, 0, 32, 1), R(0, 0, 8, 1)));
    // Taps beyond the channel's edge read the edge sample: the far right stays 255.
    EXPECT_EQ(get<std::uint8_t>(dst, 31, 0), 255);
    bool sawBoth = false;
    for (int x = 0; x < 32; ++x) {
        const int v = get<std::uint8_t>(dst, x, 0);
        EXPECT_TRUE(v >= 0 && v <= 255);
        // Looks for a positive element directly after a 0, which shows that the ramp was written;
        // it occurs between columns 12 and 13.
        sawBoth = sawBoth || (x > 0 && get<std::uint8_t>(dst, x - 1, 0) == 0 && v > 0);
    }
    EXPECT_EQ(get<std::uint8_t>(dst, 0, 0), 0);
    // The undershoot before the edge (taps 0, 0, 0, 255) clamps to 0 rather
    // than wrapping; the overshoot after it (taps 0, 255, 255, 255) to 255.
    EXPECT_EQ(get<std::uint8_t>(dst, 9, 0), 0);
    // Position 3.25 has taps 0, 0, 255, 255, so the sum is (0.26171875 - 0.03515625) * 255, about
    // 57.8, stored as 58.
    EXPECT_EQ(get<std::uint8_t>(dst, 13, 0), 58);
    EXPECT_EQ(get<std::uint8_t>(dst, 17, 0), 255);
    EXPECT_TRUE(sawBoth);
}
