// Channel operations: fills, buffer transfers, copies with tile sharing and
// type conversion, monotone tests and tile-identity comparisons.
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/MonotoneCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

template <class T> struct TypeOf;
template <> struct TypeOf<std::uint8_t>
{
    static constexpr int value = ChannelTypeUInt8;
};
template <> struct TypeOf<std::uint16_t>
{
    static constexpr int value = ChannelTypeUInt16;
};
template <> struct TypeOf<float>
{
    static constexpr int value = ChannelTypeFloat;
};

template <class T> T patternValue(int x, int y)
{
    return static_cast<T>((x * 7 + y * 13 + (x ^ y)) % 251);
}

template <class T> DataChannel patterned(int width, int height)
{
    DataChannel c(SizeT<int>(width, height), TypeOf<T>::value);
    std::vector<T> buffer(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer[static_cast<std::size_t>(y) * width + x] = patternValue<T>(x, y);
    setData(c, c.bounds(), buffer.data(), static_cast<unsigned int>(width * sizeof(T)));
    return c;
}

template <class T> std::vector<T> contents(const DataChannel& c)
{
    std::vector<T> buffer(static_cast<std::size_t>(c.width()) * c.height());
    getData(c, c.bounds(), buffer.data(), static_cast<unsigned int>(c.width() * sizeof(T)));
    return buffer;
}

// Whether dest holds the elements of rect of a source (its contents before,
// sourceWidth wide) at point, and outside everywhere else.
template <class T>
::testing::AssertionResult copiedElementByElement(const DataChannel& dest, const std::vector<T>& before,
                                                  int sourceWidth, const RectT<int>& rect,
                                                  const PointT<int>& point, T outside)
{
    const std::vector<T> got = contents<T>(dest);
    for (int y = 0; y < dest.height(); ++y) {
        for (int x = 0; x < dest.width(); ++x) {
            const int sx = x - point.x + rect.left, sy = y - point.y + rect.top;
            const T want =
                rect.contains(sx, sy) ? before[static_cast<std::size_t>(sy) * sourceWidth + sx] : outside;
            const T have = got[static_cast<std::size_t>(y) * dest.width() + x];
            if (have != want)
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << +have << " for " << +want;
        }
    }
    return ::testing::AssertionSuccess();
}

TileDescriptor* sharedTileOf(int elementSize, const void* value)
{
    SmartPtr<TileDescriptor> t;
    MonotoneCache::getMonotone(t, elementSize, value);
    return t.get();
}

TEST(ChannelFill, OutsideChangesNothing)
{
    DataChannel c = patterned<std::uint8_t>(100, 70);
    DataChannel before(c);
    const unsigned char v = 9;
    c.fillRect(RectT<int>(100, 0, 200, 70), &v);
    c.fillRect(RectT<int>(-50, -50, 0, 10), &v);
    EXPECT_TRUE(c.fastIsClone(before));
}

TEST(ChannelFill, CoveredTilesBecomeSharedAndCutOnesAreWritten)
{
    const unsigned char v = 9;
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    c.fillRect(RectT<int>(0, 0, 100, 70), &v);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.pointer_by_number(i), sharedTileOf(1, &v));

    DataChannel d(SizeT<int>(100, 70), ChannelTypeUInt8);
    d.fillRect(RectT<int>(0, 0, 99, 70), &v);
    EXPECT_EQ(d.pointer_by_number(0), sharedTileOf(1, &v));
    EXPECT_EQ(d.pointer_by_number(2), sharedTileOf(1, &v));
    EXPECT_NE(d.pointer_by_number(1), sharedTileOf(1, &v));
    EXPECT_NE(d.pointer_by_number(3), sharedTileOf(1, &v));
    EXPECT_EQ(d.getElementT<std::uint8_t>(PointT<int>(98, 69)), 9);
    EXPECT_EQ(d.getElementT<std::uint8_t>(PointT<int>(99, 69)), 0);

    // Filling with the value a monotone tile already holds keeps its descriptor.
    TileDescriptor* t0 = d.pointer_by_number(0);
    d.fillRect(RectT<int>(0, 0, 10, 10), &v);
    EXPECT_EQ(d.pointer_by_number(0), t0);
}

TEST(ChannelTransfer, EmptyRectangleTransfersNothing)
{
    DataChannel c = patterned<std::uint8_t>(100, 70);
    unsigned char buffer[4] = {1, 2, 3, 4};
    getData(c, RectT<int>(10, 10, 10, 20), buffer, 4);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[3], 4);
}

TEST(ChannelTransfer, PartOutsideTheChannelIsLeftAlone)
{
    DataChannel c = patterned<std::uint8_t>(10, 10);
    std::vector<unsigned char> buffer(4 * 4, 0xEE);
    getData(c, RectT<int>(8, 8, 12, 12), buffer.data(), 4);
    EXPECT_EQ(buffer[0], patternValue<std::uint8_t>(8, 8));
    EXPECT_EQ(buffer[1 * 4 + 1], patternValue<std::uint8_t>(9, 9));
    EXPECT_EQ(buffer[2], 0xEE);
    EXPECT_EQ(buffer[15], 0xEE);
}

TEST(ChannelTransfer, SetDataOfOneValueLeavesSharedTile)
{
    DataChannel c(SizeT<int>(128, 128), ChannelTypeUInt16);
    std::vector<std::uint16_t> buffer(64 * 64, 4242);
    setData(c, RectT<int>(64, 0, 128, 64), buffer.data(), 128);
    const std::uint16_t v = 4242;
    EXPECT_EQ(c.pointer_by_number(1), sharedTileOf(2, &v));
}

template <class T> class ChannelCopyTyped : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(ChannelCopyTyped, SampleTypes);

// Offsets across tile edges: every piece shape of the copy.
TYPED_TEST(ChannelCopyTyped, UnalignedCopyMatchesElementByElement)
{
    using T = TypeParam;
    const DataChannel source = patterned<T>(130, 129);
    for (const auto& [rect, point] : {std::pair{RectT<int>(0, 0, 65, 65), PointT<int>(1, 63)},
                                      std::pair{RectT<int>(63, 1, 130, 129), PointT<int>(0, 0)},
                                      std::pair{RectT<int>(-5, -5, 200, 200), PointT<int>(63, 1)},
                                      std::pair{RectT<int>(1, 1, 66, 66), PointT<int>(64, 64)}}) {
        DataChannel dest(SizeT<int>(150, 140), TypeOf<T>::value);
        const T marker = static_cast<T>(3);
        dest.fillRect(dest.bounds(), &marker);
        dest.copy(source, rect, point);
        const std::vector<T> got = contents<T>(dest);
        for (int y = 0; y < dest.height(); ++y) {
            for (int x = 0; x < dest.width(); ++x) {
                const int sx = x - point.x + rect.left, sy = y - point.y + rect.top;
                const bool copied = rect.contains(sx, sy) && source.bounds().contains(sx, sy);
                const T want = copied ? patternValue<T>(sx, sy) : marker;
                ASSERT_EQ(got[static_cast<std::size_t>(y) * dest.width() + x], want) << x << "," << y;
            }
        }
    }
}

// A copy by whole tiles whose rectangle sits a pixel inside the tile grid,
// as a layer's data bounds do: a cut tile stays the source's where the source
// already holds, around the part, the value the target keeps there, and is
// written otherwise; either way the result is the element-by-element copy,
// and a later write to the copy leaves the source alone.
TYPED_TEST(ChannelCopyTyped, AlignedCopyCutByTheRectangleSharesWhereTheSurroundingAgrees)
{
    using T = TypeParam;
    const RectT<int> rect(1, 1, 199, 129);
    const PointT<int> point(65, 1); // 64 to the right: whole tiles
    const T zero = 0, marker = 3;
    struct Case
    {
        bool clearRing;  // the source reads 0 outside rect
        bool markTarget; // the target holds marker instead of 0
        bool shares;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        DataChannel source = patterned<T>(200, 130);
        if (c.clearRing) {
            for (const RectT<int>& r : {RectT<int>(0, 0, 200, 1), RectT<int>(0, 129, 200, 130),
                                        RectT<int>(0, 0, 1, 130), RectT<int>(199, 0, 200, 130)})
                source.fillRect(r, &zero);
        }
        const std::vector<T> before = contents<T>(source);
        DataChannel dest(SizeT<int>(300, 130), TypeOf<T>::value);
        if (c.markTarget) dest.fillRect(dest.bounds(), &marker);
        dest.copy(source, rect, point);

        EXPECT_TRUE(copiedElementByElement<T>(dest, before, 200, rect, point, c.markTarget ? marker : zero))
            << "case " << c.clearRing << c.markTarget;
        // Destination columns 1 to 3 hold source columns 0 to 2; the rows
        // above and below the middle one are cut.
        for (int row : {0, 2})
            for (int column : {1, 2, 3})
                EXPECT_EQ(dest.pointer_by_number(row * 5 + column) ==
                              source.pointer_by_number(row * 4 + column - 1),
                          c.shares)
                    << row << "," << column;

        const T value = 9;
        dest.fillRect(RectT<int>(70, 2, 72, 4), &value);
        EXPECT_EQ(contents<T>(source), before);
    }
}

// A tile that the rectangle cuts only where the target channel ends has no
// element around its part: the source's tile is shared whatever it holds
// and whatever the target kept, and the copy still reads element by element.
TYPED_TEST(ChannelCopyTyped, AlignedCopyToTheTargetsBorderSharesTheEdgeTiles)
{
    using T = TypeParam;
    const DataChannel source = patterned<T>(200, 130);
    const std::vector<T> before = contents<T>(source);
    const RectT<int> rect(1, 1, 199, 129);
    const PointT<int> point(65, 1);
    const T marker = 3;
    for (bool markTarget : {false, true}) {
        // Ends where the moved rectangle ends: 263 wide, 129 high.
        DataChannel dest(SizeT<int>(263, 129), TypeOf<T>::value);
        if (markTarget) dest.fillRect(dest.bounds(), &marker);
        dest.copy(source, rect, point);
        EXPECT_TRUE(copiedElementByElement<T>(dest, before, 200, rect, point, markTarget ? marker : T(0)));
        // Tile (4, 1) ends at the right border, tile (4, 2) at the bottom one
        // too; tile (4, 0) is cut above its part and (1, 1) left of it.
        EXPECT_EQ(dest.pointer_by_number(1 * 5 + 4), source.pointer_by_number(1 * 4 + 3));
        EXPECT_EQ(dest.pointer_by_number(2 * 5 + 4), source.pointer_by_number(2 * 4 + 3));
        EXPECT_NE(dest.pointer_by_number(0 * 5 + 4), source.pointer_by_number(0 * 4 + 3));
        EXPECT_NE(dest.pointer_by_number(1 * 5 + 1), source.pointer_by_number(1 * 4 + 0));
        const T value = 9;
        dest.fillRect(RectT<int>(260, 70, 262, 72), &value);
        EXPECT_EQ(contents<T>(source), before);
        EXPECT_EQ(dest.getElementT<T>(PointT<int>(261, 71)), value);
    }
}

// Rows of cut tiles longer than one run of new tiles: every private copy
// still gets a tile of its own and the right elements, and none of the
// source's tiles is written.
TEST(ChannelCopy, AlignedCopyWithLongRowsOfCutTilesMatchesElementByElement)
{
    const DataChannel source = patterned<std::uint8_t>(64 * 70 + 10, 70);
    const std::vector<std::uint8_t> before = contents<std::uint8_t>(source);
    const RectT<int> rect(1, 1, source.width() - 1, source.height() - 1);
    const PointT<int> point(65, 65); // a tile right and down: whole tiles
    DataChannel dest(SizeT<int>(source.width() + 128, 200), ChannelTypeUInt8);
    dest.copy(source, rect, point);
    const std::vector<std::uint8_t> got = contents<std::uint8_t>(dest);
    for (int y = 0; y < dest.height(); ++y) {
        for (int x = 0; x < dest.width(); ++x) {
            const int sx = x - 64, sy = y - 64;
            const std::uint8_t want = rect.contains(sx, sy) ? patternValue<std::uint8_t>(sx, sy) : 0;
            ASSERT_EQ(got[static_cast<std::size_t>(y) * dest.width() + x], want) << x << "," << y;
        }
    }
    // Tile rows 1 and 2 are cut above and below: their tiles are the copy's own.
    for (int row = 1; row < 3; ++row)
        for (int column = 1; column <= 70; ++column)
            ASSERT_EQ(dest.pointer_by_number(row * dest.tilesAcross() + column)->refCount(), 1)
                << row << "," << column;
    EXPECT_EQ(contents<std::uint8_t>(source), before);
}

// Cut tiles of every kind in rows longer than one group: source tiles of the
// value the target keeps (shared), of another value, or still to be settled,
// and target tiles holding elements of their own (kept outside the part).
TEST(ChannelCopy, AlignedCopyOfMixedCutTilesMatchesElementByElement)
{
    DataChannel source = patterned<std::uint8_t>(64 * 40 + 10, 200);
    const std::uint8_t zero = 0, five = 5;
    for (int column = 0; column < source.tilesAcross() - 1; ++column) {
        const RectT<int> square(column * 64, 0, column * 64 + 64, 64);
        if (column % 4 == 1) source.fillRect(square, &zero);
        if (column % 4 == 2) source.fillRect(square, &five);
        if (column % 4 == 3) {
            // Ends of one value, a middle that differs: the lazy test leaves it unknown.
            DataChannel::TileReadWrite w(&source, column, DataChannel::TileReadWrite::LazyMonotone);
            std::memset(w.data(), 7, 64);
            std::memset(w.data() + 4096 - 64, 7, 64);
        }
    }
    ASSERT_EQ(source.pointer_by_number(3)->rawMonotoneState(), TileDescriptor::Unknown);
    const std::vector<std::uint8_t> sourceBefore = contents<std::uint8_t>(source);
    DataChannel dest(SizeT<int>(source.width() + 64, 200), ChannelTypeUInt8);
    std::vector<std::uint8_t> own(64 * 8, 0);
    for (std::size_t k = 0; k < own.size(); ++k)
        own[k] = static_cast<std::uint8_t>(k * 5 + 1);
    for (int column = 0; column < dest.tilesAcross(); column += 3)
        setData(dest, RectT<int>(column * 64, 192, column * 64 + 64, 200), own.data(), 64);
    const std::vector<std::uint8_t> destBefore = contents<std::uint8_t>(dest);

    const RectT<int> rect(1, 1, source.width() - 1, source.height() - 1);
    dest.copy(source, rect, PointT<int>(65, 1));

    const std::vector<std::uint8_t> got = contents<std::uint8_t>(dest);
    for (int y = 0; y < dest.height(); ++y) {
        for (int x = 0; x < dest.width(); ++x) {
            const int sx = x - 64, sy = y;
            const std::size_t at = static_cast<std::size_t>(y) * dest.width() + x;
            const std::uint8_t want = rect.contains(sx, sy)
                                          ? sourceBefore[static_cast<std::size_t>(sy) * source.width() + sx]
                                          : destBefore[at];
            ASSERT_EQ(got[at], want) << x << "," << y;
        }
    }
    EXPECT_EQ(dest.pointer_by_number(2), source.pointer_by_number(1));
    EXPECT_EQ(contents<std::uint8_t>(source), sourceBefore);
}

TEST(ChannelCopy, AlignedWholeTilesAreSharedUnalignedAreNot)
{
    const DataChannel source = patterned<std::uint8_t>(256, 256);
    DataChannel a(SizeT<int>(256, 256), ChannelTypeUInt8);
    a.copy(source, RectT<int>(0, 0, 128, 128), PointT<int>(64, 128));
    // Source tiles 0, 1, 4, 5 land on destination tiles 9, 10, 13, 14.
    EXPECT_EQ(a.pointer_by_number(9), source.pointer_by_number(0));
    EXPECT_EQ(a.pointer_by_number(10), source.pointer_by_number(1));
    EXPECT_EQ(a.pointer_by_number(13), source.pointer_by_number(4));
    EXPECT_EQ(a.pointer_by_number(14), source.pointer_by_number(5));

    // Up and to the left by a tile: source tiles 9 to 11 and 13 to 15 land
    // on destination tiles 4 to 6 and 8 to 10.
    DataChannel up(SizeT<int>(256, 256), ChannelTypeUInt8);
    up.copy(source, RectT<int>(64, 128, 256, 256), PointT<int>(0, 64));
    for (int row = 1; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(up.pointer_by_number(row * 4 + column),
                      source.pointer_by_number(row * 4 + 4 + column + 1))
                << row << "," << column;
    EXPECT_EQ(up.pointer_by_number(0), up.pointer_by_number(15)); // untouched: both the zero tile
    EXPECT_EQ(up.getElementT<std::uint8_t>(PointT<int>(0, 64)), patternValue<std::uint8_t>(64, 128));

    DataChannel b(SizeT<int>(256, 256), ChannelTypeUInt8);
    b.copy(source, RectT<int>(0, 0, 128, 128), PointT<int>(1, 0));
    for (int i = 0; i < b.tileCount(); ++i)
        for (int j = 0; j < source.tileCount(); ++j)
            EXPECT_NE(b.pointer_by_number(i), source.pointer_by_number(j));
    EXPECT_EQ(b.getElementT<std::uint8_t>(PointT<int>(1, 0)), patternValue<std::uint8_t>(0, 0));
    EXPECT_EQ(b.getElementT<std::uint8_t>(PointT<int>(128, 127)), patternValue<std::uint8_t>(127, 127));
}

TEST(ChannelCopy, BetweenSampleTypesScalesValues)
{
    DataChannel bytes(SizeT<int>(100, 70), ChannelTypeUInt8);
    const unsigned char full = 255;
    bytes.fillRect(RectT<int>(0, 0, 64, 64), &full); // a monotone source tile
    {
        DataChannel::TileReadWrite w(&bytes, 1);
        w.data()[0] = 255;
        w.data()[1] = 1;
    }
    DataChannel words(SizeT<int>(100, 70), ChannelTypeUInt16);
    words.copy(bytes, bytes.bounds(), PointT<int>(0, 0));
    EXPECT_EQ(words.getElementT<std::uint16_t>(PointT<int>(5, 5)), 65535);
    EXPECT_EQ(words.getElementT<std::uint16_t>(PointT<int>(64, 0)), 65535);
    EXPECT_EQ(words.getElementT<std::uint16_t>(PointT<int>(65, 0)), 257);
    DataChannel back(SizeT<int>(100, 70), ChannelTypeUInt8);
    back.copy(words, words.bounds(), PointT<int>(0, 0));
    EXPECT_EQ(back.getElementT<std::uint8_t>(PointT<int>(65, 0)), 1);
}

TEST(ChannelCopy, WithinOneTileOfOneChannelReadsTheOldElements)
{
    DataChannel c = patterned<std::uint8_t>(64, 1);
    c.copy(c, RectT<int>(0, 0, 10, 1), PointT<int>(1, 0));
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(0, 0)), patternValue<std::uint8_t>(0, 0));
    for (int x = 1; x <= 10; ++x)
        EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(x, 0)), patternValue<std::uint8_t>(x - 1, 0));
}

TEST(ChannelCopy, RegionFormsCopyEachRectangle)
{
    const DataChannel source = patterned<std::uint8_t>(100, 100);
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, 10, 10));
    region.Include(RectT<int>(50, 50, 60, 70));
    DataChannel viaSource(SizeT<int>(120, 120), ChannelTypeUInt8);
    copy(viaSource, source, region, PointT<int>(5, 7));
    DataChannel viaDest(SizeT<int>(120, 120), ChannelTypeUInt8);
    copy(viaDest, region.translated(PointT<int>(5, 7)), source, PointT<int>(5, 7));
    EXPECT_EQ(contents<std::uint8_t>(viaSource), contents<std::uint8_t>(viaDest));
    EXPECT_EQ(viaSource.getElementT<std::uint8_t>(PointT<int>(55, 57)), patternValue<std::uint8_t>(50, 50));
    EXPECT_EQ(viaSource.getElementT<std::uint8_t>(PointT<int>(30, 30)), 0);
}

TEST(ChannelMonotone, FreshIsZeroAndOneElementBreaksOnlyWhereItLies)
{
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    unsigned char v = 9;
    EXPECT_TRUE(c.isMonotone(&v));
    EXPECT_EQ(v, 0);
    {
        DataChannel::TileReadWrite w(&c, 3);
        w.data()[2 * 64 + 10] = 1; // element (74, 66)
    }
    EXPECT_FALSE(c.isMonotone(nullptr));
    EXPECT_FALSE(c.isMonotone(RectT<int>(70, 60, 80, 70), nullptr));
    v = 9;
    EXPECT_TRUE(c.isMonotone(RectT<int>(0, 0, 74, 70), &v));
    EXPECT_EQ(v, 0);
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, 10, 10));
    region.Include(RectT<int>(75, 66, 100, 70));
    EXPECT_TRUE(c.isMonotone(region, nullptr));
    region.Include(RectT<int>(74, 66, 75, 67));
    EXPECT_FALSE(c.isMonotone(region, nullptr));
}

TEST(ChannelCompare, CloneAndDifferences)
{
    DataChannel a = patterned<std::uint8_t>(200, 130);
    DataChannel b(a);
    EXPECT_TRUE(a.fastIsClone(b));
    tRegion<int> none;
    a.fastAddDifferences(b, none);
    EXPECT_TRUE(none.isEmpty());
    {
        DataChannel::TileReadWrite w(&b, 5); // tile (1, 1) of 4 x 3
        w.data()[0] ^= 1;
    }
    EXPECT_FALSE(a.fastIsClone(b));
    tRegion<int> diff;
    a.fastAddDifferences(b, diff);
    EXPECT_EQ(diff.BoundsBox(), RectT<int>(64, 64, 128, 128));

    // Tiles that became the same monotone tile compare equal once merged.
    const unsigned char v = 4;
    DataChannel c(SizeT<int>(128, 64), ChannelTypeUInt8);
    DataChannel d(SizeT<int>(128, 64), ChannelTypeUInt8);
    c.tileFill(0, &v);
    {
        DataChannel::TileReadWrite w(&d, 0);
        std::memset(w.data(), 4, 4096);
    }
    EXPECT_TRUE(c.fastIsClone(d));

    DataChannel other(SizeT<int>(50, 50), ChannelTypeUInt8);
    tRegion<int> whole;
    a.fastAddDifferences(other, whole);
    EXPECT_EQ(whole.BoundsBox(), a.bounds());
    // The edge tile's square is clipped to the channel.
    tRegion<int> edge;
    {
        DataChannel::TileReadWrite w(&b, b.tileCount() - 1);
        w.data()[0] ^= 1;
    }
    a.fastAddDifferences(b, edge);
    EXPECT_EQ(edge.BoundsBox(), RectT<int>(64, 64, 200, 130));
}

// The tiles a comparison reports, in both directions (they must agree).
std::vector<int> reportedTiles(const DataChannel& a, const DataChannel& b)
{
    tRegion<int> ab, ba;
    a.fastAddDifferences(b, ab);
    b.fastAddDifferences(a, ba);
    std::vector<int> tiles, back;
    for (int i = 0; i < a.tileCount(); ++i) {
        const RectT<int> r = a.tileRect(i) & a.bounds();
        if (!(ab & r).isEmpty()) tiles.push_back(i);
        if (!(ba & r).isEmpty()) back.push_back(i);
    }
    EXPECT_EQ(tiles, back);
    return tiles;
}

// A copy remembers the tiles it wrote, so that comparing it with its source
// looks at those alone; every way of writing either side must still show.
TEST(ChannelCompare, CopyReportsWhatEitherSideWrote)
{
    const unsigned char v = 7;
    DataChannel a = patterned<std::uint8_t>(330, 200); // 6 x 4 tiles
    DataChannel b(a);
    EXPECT_TRUE(reportedTiles(a, b).empty());
    EXPECT_TRUE(b.fastIsClone(a));
    b.fillRect(RectT<int>(70, 1, 72, 3), &v); // tile 1, in part
    b.tileFill(8, &v);
    b.fillRect(RectT<int>(192, 128, 256, 192), &v);           // tile 15, whole
    b.copy(a, RectT<int>(0, 0, 64, 62), PointT<int>(5, 129)); // tiles 12 and 13
    EXPECT_EQ(reportedTiles(a, b), (std::vector<int>{1, 8, 12, 13, 15}));
    EXPECT_FALSE(b.fastIsClone(a));

    // A copy of the copy, written in its turn.
    DataChannel c(b);
    {
        DataChannel::TileReadWrite w(&c, 9);
        w.data()[0] ^= 1;
    }
    EXPECT_EQ(reportedTiles(b, c), (std::vector<int>{9}));

    // The source written after the copy: tile 8 is the source's own by now
    // and changes in place, tile 20 is shared and gets a private copy.
    {
        DataChannel::TileReadWrite w(&a, 8);
        w.data()[0] ^= 1;
    }
    a.tileFill(20, &v);
    EXPECT_EQ(reportedTiles(a, b), (std::vector<int>{1, 8, 12, 13, 15, 20}));

    // The source given other tiles altogether: nothing is shared any more.
    DataChannel d(a);
    a = patterned<std::uint8_t>(330, 200);
    std::vector<int> all;
    for (int i = 0; i < a.tileCount(); ++i)
        all.push_back(i);
    EXPECT_EQ(reportedTiles(a, d), all);
}

// Past a share of the table the copy stops listing its writes; the answer stays.
TEST(ChannelCompare, CopyThatWroteMostTilesStillReportsThem)
{
    const unsigned char v = 7;
    DataChannel a = patterned<std::uint8_t>(1100, 600); // 18 x 10 tiles
    DataChannel b(a);
    std::vector<int> written;
    for (int i = 0; i < b.tileCount(); i += 2) {
        b.tileFill(i, &v);
        written.push_back(i);
    }
    EXPECT_EQ(reportedTiles(a, b), written);
}

} // namespace
