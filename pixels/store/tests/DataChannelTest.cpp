// The tiled channel: construction, copy-on-write through the cursors, merging
// of monotone tiles and resizing.
#include "pixels/store/DataChannel.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/MonotoneCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using Cursor = DataChannel::TileReadWrite;

TileDescriptor* sharedTileOf(int elementSize, const void* value)
{
    SmartPtr<TileDescriptor> t;
    MonotoneCache::getMonotone(t, elementSize, value);
    return t.get(); // kept alive by the cache
}

TEST(DataChannel, HundredBySeventyHasTwoByTwoTiles)
{
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    EXPECT_EQ(c.tilesAcross(), 2);
    EXPECT_EQ(c.tilesDown(), 2);
    EXPECT_EQ(c.tileRect(3), RectT<int>(64, 64, 128, 128));
    // Element (99, 69) is element 5 * 64 + 35 of tile 3.
    {
        Cursor w(&c, 3);
        w.data()[5 * 64 + 35] = 77;
        w.data()[0] = 1;
    }
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(99, 69)), 77);
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(64, 64)), 1);
}

TEST(DataChannel, NewChannelIsOneSharedZeroTile)
{
    DataChannel c(SizeT<int>(300, 200), ChannelTypeUInt16);
    const std::uint16_t zero = 0;
    for (int i = 0; i < c.tileCount(); ++i) {
        EXPECT_EQ(c.pointer_by_number(i), sharedTileOf(2, &zero));
        EXPECT_TRUE(c.isTileMonotone(i));
        std::uint16_t v = 1;
        c.getTileMonotoneValue(i, &v);
        EXPECT_EQ(v, 0);
    }
    DataChannel empty(SizeT<int>(0, 10), ChannelTypeUInt8);
    EXPECT_EQ(empty.tileCount(), 0);
    DataChannel byDefault;
    EXPECT_EQ(byDefault.type(), -1);
    EXPECT_EQ(byDefault.elementSize(), 1);
    EXPECT_EQ(byDefault.tileCount(), 0);
}

TEST(DataChannel, ConstantChannelIsOneSharedTileOfItsValueUntilWritten)
{
    // 65 x 65: edge tiles cut by the border share the tile too.
    const std::uint16_t value = 0x1234;
    DataChannel c(SizeT<int>(65, 65), ChannelTypeUInt16, &value);
    ASSERT_EQ(c.tileCount(), 4);
    for (int i = 0; i < c.tileCount(); ++i)
        EXPECT_EQ(c.pointer_by_number(i), sharedTileOf(2, &value));
    EXPECT_EQ(c.getElementT<std::uint16_t>(PointT<int>(64, 64)), value);
    {
        Cursor w(&c, 3);
        reinterpret_cast<std::uint16_t*>(w.data())[0] = 7;
    }
    EXPECT_EQ(c.getElementT<std::uint16_t>(PointT<int>(64, 64)), 7);
    EXPECT_EQ(c.getElementT<std::uint16_t>(PointT<int>(63, 63)), value);
    EXPECT_EQ(c.pointer_by_number(0), sharedTileOf(2, &value));
    const std::uint16_t zero = 0;
    DataChannel zeros(SizeT<int>(10, 10), ChannelTypeUInt16, nullptr);
    EXPECT_EQ(zeros.pointer_by_number(0), sharedTileOf(2, &zero));
}

TEST(DataChannel, TypeZeroThrows)
{
    try {
        DataChannel c(SizeT<int>(10, 10), 0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DataChannel with element size = 0");
    }
    DataChannel source(SizeT<int>(10, 10), ChannelTypeUInt8);
    EXPECT_THROW(DataChannel(source, 0), std::runtime_error);
}

TEST(DataChannel, SizesWhoseTileCountsWouldWrapAreRefused)
{
    const int most = std::numeric_limits<int>::max();
    struct Case
    {
        SizeT<int> size;
        bool fits;
    } cases[] = {
        {SizeT<int>(most - 63, 1), true},  // rounds up to exactly the largest int
        {SizeT<int>(most - 62, 1), false}, // one more wraps the rounding up
        {SizeT<int>(most, 1), false},      // the width of a damaged file's header
        {SizeT<int>(1, most), false},
        {SizeT<int>(46341 * 64, 46341 * 64), false}, // each side fits, their tile product does not
        {SizeT<int>(46340 * 64, 46340 * 64), true},
        {SizeT<int>(-5, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        EXPECT_EQ(DataChannel::sizeFits(c.size), c.fits);
        if (!c.fits) {
            EXPECT_THROW(DataChannel(c.size, ChannelTypeUInt8), std::length_error);
        }
    }
}

// The widest side the size check accepts: its tile columns, the last
// tile's square and the channel operations at its far end are counted
// without passing the largest int on the way.
TEST(DataChannel, WidestAcceptedSideIsCountedToItsLastElement)
{
    const int width = std::numeric_limits<int>::max() - 63;
    DataChannel c(SizeT<int>(width, 1), ChannelTypeUInt8);
    ASSERT_EQ(c.tilesAcross(), width / 64);
    EXPECT_EQ(c.tileRect(c.tileCount() - 1).right, width);
    const std::uint8_t value = 9;
    c.fillRect(RectT<int>(width - 2, 0, width, 1), &value);
    std::uint8_t row[4] = {};
    getData(c, RectT<int>(width - 4, 0, width, 1), row, sizeof row);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], 9);
    EXPECT_EQ(row[3], 9);
    std::uint8_t found = 0;
    EXPECT_TRUE(c.isMonotone(RectT<int>(width - 2, 0, width, 1), &found));
    EXPECT_EQ(found, 9);
    EXPECT_FALSE(c.isMonotone(RectT<int>(width - 64, 0, width, 1), &found));
}

TEST(DataChannel, TileAccessIsRangeChecked)
{
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    EXPECT_NO_THROW(c.pointer_by_number(3));
    EXPECT_THROW(c.pointer_by_number(4), std::out_of_range);
    EXPECT_THROW(c.pointer_by_number(-1), std::out_of_range);
}

TEST(DataChannel, WriteClonesOnlyTheWrittenTileAndLeavesTheCopyAlone)
{
    DataChannel a(SizeT<int>(200, 200), ChannelTypeUInt8);
    a.fillRect(RectT<int>(0, 0, 200, 200), nullptr);
    {
        Cursor w(&a, 0);
        for (int i = 0; i < 4096; ++i)
            w.data()[i] = static_cast<unsigned char>(i);
    }
    DataChannel b(a);
    for (int i = 0; i < a.tileCount(); ++i)
        EXPECT_EQ(a.pointer_by_number(i), b.pointer_by_number(i));
    {
        Cursor w(&b, 0);
        w.data()[10] = 200;
    }
    EXPECT_NE(a.pointer_by_number(0), b.pointer_by_number(0));
    for (int i = 1; i < a.tileCount(); ++i)
        EXPECT_EQ(a.pointer_by_number(i), b.pointer_by_number(i));
    EXPECT_EQ(a.getElementT<std::uint8_t>(PointT<int>(10, 0)), 10);
    EXPECT_EQ(b.getElementT<std::uint8_t>(PointT<int>(10, 0)), 200);
    EXPECT_EQ(b.getElementT<std::uint8_t>(PointT<int>(11, 0)), 11);
    // A private tile is written in place.
    TileDescriptor* own = b.pointer_by_number(0);
    {
        Cursor w(&b, 0);
        w.data()[11] = 1;
    }
    EXPECT_EQ(b.pointer_by_number(0), own);
}

TEST(DataChannel, ASpareTileBecomesTheCopyOfASharedTileOnly)
{
    // 200 x 64: four tiles of the shared zero tile, tile 1 then made private.
    DataChannel a(SizeT<int>(200, 64), ChannelTypeUInt16);
    {
        Cursor w(&a, 1);
        w.data()[0] = 5;
    }
    EXPECT_EQ(a.sharedTileCount(0, 4), 3);
    EXPECT_EQ(a.sharedTileCount(1, 1), 0);
    EXPECT_EQ(a.sharedTileCount(2, 10), 2); // clipped to the table
    DataChannel::TilePtr spares[2];
    a.allocTiles(2, spares);
    ASSERT_TRUE(spares[0] && spares[1]);
    TileDescriptor* const first = spares[0].get();
    {
        // A shared tile: the spare is taken and becomes the channel's tile.
        Cursor w(&a, 0, Cursor::LazyMonotone, Cursor::KeepContents, &spares[0]);
        EXPECT_FALSE(spares[0]);
        EXPECT_EQ(w.data()[7], 0); // the shared tile's zeros were copied in
        reinterpret_cast<std::uint16_t*>(w.data())[3] = 9;
    }
    EXPECT_EQ(a.pointer_by_number(0), first);
    EXPECT_EQ(a.getElementT<std::uint16_t>(PointT<int>(3, 0)), 9);
    TileDescriptor* const own = a.pointer_by_number(1);
    {
        // A private tile is written in place and the spare left alone.
        Cursor w(&a, 1, Cursor::LazyMonotone, Cursor::KeepContents, &spares[1]);
        EXPECT_TRUE(spares[1]);
        reinterpret_cast<std::uint16_t*>(w.data())[1] = 6;
    }
    EXPECT_EQ(a.pointer_by_number(1), own);
    EXPECT_EQ(a.getElementT<std::uint16_t>(PointT<int>(65, 0)), 6);
    EXPECT_EQ(a.sharedTileCount(0, 4), 2);
}

TEST(DataChannel, CursorsOpenedTogetherCopyTheSharedTilesAndWriteThePrivateOnesInPlace)
{
    // 256 x 64, 16-bit: tile 1 of 4s and tiles 2 and 3 of zeros shared with
    // a copy, tile 0 then made private with 3 at element 5; opened from tile
    // 0, contents kept but for tile 3.
    DataChannel a(SizeT<int>(256, 64), ChannelTypeUInt16);
    const std::uint16_t four = 4;
    a.tileFill(1, &four);
    const DataChannel copy(a);
    {
        Cursor w(&a, 0);
        reinterpret_cast<std::uint16_t*>(w.data())[5] = 3;
    }
    TileDescriptor* const own = a.pointer_by_number(0);
    {
        Cursor cursors[4];
        const Cursor::Contents contents[4] = {Cursor::KeepContents, Cursor::KeepContents,
                                              Cursor::KeepContents, Cursor::DiscardContents};
        Cursor::openMany(&a, 0, 4, Cursor::EagerMonotone, contents, cursors);
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(cursors[k].data()) << k;
            EXPECT_EQ(cursors[k].index(), k);
            EXPECT_EQ(cursors[k].strategy(), Cursor::EagerMonotone);
            EXPECT_EQ(a.pointer_by_number(k), cursors[k].descriptor()) << k;
        }
        EXPECT_EQ(cursors[0].descriptor(), own);
        EXPECT_EQ(reinterpret_cast<std::uint16_t*>(cursors[0].data())[5], 3);
        EXPECT_EQ(reinterpret_cast<std::uint16_t*>(cursors[1].data())[4095], 4);
        EXPECT_EQ(reinterpret_cast<std::uint16_t*>(cursors[2].data())[17], 0);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 4096; ++i)
                reinterpret_cast<std::uint16_t*>(cursors[k].data())[i] = std::uint16_t(k * 10 + (i & 1));
    }
    EXPECT_EQ(a.sharedTileCount(0, 4), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.getElementT<std::uint16_t>(PointT<int>(k * 64 + 1, 0)), k * 10 + 1);
        EXPECT_FALSE(a.isTileMonotone(k));
    }
    // The copy keeps what it shared.
    EXPECT_EQ(copy.getElementT<std::uint16_t>(PointT<int>(5, 0)), 0);
    EXPECT_EQ(copy.getElementT<std::uint16_t>(PointT<int>(64, 0)), 4);
    EXPECT_EQ(copy.getElementT<std::uint16_t>(PointT<int>(128, 0)), 0);

    Cursor beyond[2];
    const Cursor::Contents keep[2] = {Cursor::KeepContents, Cursor::KeepContents};
    EXPECT_THROW(Cursor::openMany(&a, 3, 2, Cursor::LazyMonotone, keep, beyond), std::out_of_range);
    EXPECT_THROW(Cursor::openMany(&a, -1, 2, Cursor::LazyMonotone, keep, beyond), std::out_of_range);
    EXPECT_FALSE(beyond[0].data());
}

TEST(DataChannel, AVariedMarkEndsWithItsTile)
{
    // Tile 0 written varied and marked so by its cursor and a copy; the
    // cursor then moves to tile 1 and the copy is assigned tile 2, both
    // written all 7s: they merge.
    DataChannel c(SizeT<int>(192, 64), ChannelTypeUInt8);
    {
        Cursor w(&c, 0, Cursor::EagerMonotone);
        std::memset(w.data(), 7, 4096);
        w.data()[9] = 8;
        w.markVaried();
        Cursor other(w);
        other.markVaried();
        w.switchTo(1);
        std::memset(w.data(), 7, 4096);
        other = Cursor(&c, 2, Cursor::EagerMonotone);
        std::memset(other.data(), 7, 4096);
    }
    const unsigned char seven = 7;
    EXPECT_FALSE(c.isTileMonotone(0));
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(9, 0)), 8);
    EXPECT_EQ(c.pointer_by_number(1), sharedTileOf(1, &seven));
    EXPECT_EQ(c.pointer_by_number(2), sharedTileOf(1, &seven));
}

TEST(DataChannel, EagerWriteOfOneValueBecomesTheSharedTile)
{
    DataChannel c(SizeT<int>(128, 128), ChannelTypeUInt8);
    {
        Cursor w(&c, 0, Cursor::EagerMonotone);
        std::memset(w.data(), 7, 4096);
    }
    const unsigned char seven = 7;
    DataChannel other(SizeT<int>(128, 128), ChannelTypeUInt8);
    other.tileFill(1, &seven);
    EXPECT_EQ(c.pointer_by_number(0), other.pointer_by_number(1));
}

TEST(DataChannel, VisibleEdgeOfOneValueBecomesTheSharedTileWhateverTheStrategy)
{
    const unsigned char five = 5;
    for (Cursor::MonotoneStrategy s : {Cursor::LazyMonotone, Cursor::EagerMonotone}) {
        DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
        {
            Cursor w(&c, 3, s);
            for (int y = 0; y < 6; ++y)
                std::memset(w.data() + y * 64, 5, 36);
        }
        EXPECT_EQ(c.pointer_by_number(3), sharedTileOf(1, &five)) << s;
    }
}

TEST(DataChannel, LazyWriteWithEqualEndsIsTestedLaterAndStaysPrivate)
{
    DataChannel c(SizeT<int>(128, 128), ChannelTypeUInt8);
    {
        Cursor w(&c, 0);
        std::memset(w.data(), 3, 4096);
        w.data()[2000] = 4;
    }
    TileDescriptor* t = c.pointer_by_number(0);
    EXPECT_EQ(t->rawMonotoneState(), TileDescriptor::Unknown);
    EXPECT_FALSE(c.isTileMonotone(0));
    EXPECT_EQ(c.pointer_by_number(0), t);
    EXPECT_EQ(t->rawMonotoneState(), TileDescriptor::NotMonotone);

    // Ends that differ leave the tile not monotone at once.
    {
        Cursor w(&c, 1);
        std::memset(w.data(), 3, 4096);
        w.data()[4095] = 4;
    }
    EXPECT_EQ(c.pointer_by_number(1)->rawMonotoneState(), TileDescriptor::NotMonotone);

    // A lazily written tile of one value is merged by its first reader.
    {
        Cursor w(&c, 2);
        std::memset(w.data(), 9, 4096);
    }
    const unsigned char nine = 9;
    EXPECT_NE(c.pointer_by_number(2), sharedTileOf(1, &nine));
    EXPECT_TRUE(c.isTileMonotone(2));
    EXPECT_EQ(c.pointer_by_number(2), sharedTileOf(1, &nine));
}

// A reader on another thread merges lazily written tiles of one value into
// the shared tile of that value, replacing their table entries, while this
// thread copies the channel (as a plane made private for writing does):
// every copy holds live tiles of the written value.
TEST(DataChannelThreads, CopiesTakenWhileAnotherThreadMergesTilesReadTheirValues)
{
    DataChannel c(SizeT<int>(1024, 1024), ChannelTypeUInt8);
    const int tiles = c.tileCount();
    for (int round = 0; round < 16; ++round) {
        const unsigned char value = static_cast<unsigned char>(round + 1);
        for (int i = 0; i < tiles; ++i) {
            Cursor w(&c, i);
            std::memset(w.data(), value, 4096);
        }
        ASSERT_EQ(c.pointer_by_number(tiles - 1)->rawMonotoneState(), TileDescriptor::Unknown);
        std::thread reader([&] {
            for (int i = tiles - 1; i >= 0; --i)
                (void)c.isTileMonotone(i);
        });
        std::vector<DataChannel> copies;
        for (int k = 0; k < 8; ++k)
            copies.emplace_back(c);
        reader.join();
        for (const DataChannel& copy : copies)
            for (int i = 0; i < tiles; ++i) {
                const RectT<int> r = copy.tileRect(i);
                ASSERT_EQ(copy.getElementT<std::uint8_t>(PointT<int>(r.left + 5, r.top + 7)), value) << i;
            }
    }
}

TEST(DataChannel, CursorsOutsideTheTableAreInvalid)
{
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    DataChannel::TileReadOnly none(&c, -1);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.data(), nullptr);
    DataChannel::TileReadOnly past(&c, 4);
    EXPECT_FALSE(past.valid());
    EXPECT_EQ(past.data(), nullptr);
    DataChannel::TileReadOnly r(&c, 2);
    ASSERT_TRUE(r.valid());
    const unsigned char* before = r.data();
    r.switchTo(2);
    EXPECT_EQ(r.data(), before);
    r.switchTo(9);
    EXPECT_EQ(r.index(), -1);
    EXPECT_FALSE(r.valid());
    Cursor w(&c, 7);
    EXPECT_FALSE(w.valid());
    EXPECT_EQ(w.data(), nullptr);
}

TEST(DataChannel, CopiedWriteCursorsShareOnePinUntilTheLastGoes)
{
    DataChannel c(SizeT<int>(64, 64), ChannelTypeUInt8);
    {
        Cursor w(&c, 0, Cursor::EagerMonotone);
        std::memset(w.data(), 6, 4096);
        {
            Cursor second(w);
            EXPECT_EQ(w.descriptor()->writePins(), 2);
        }
        // The copy went first: the tile stays private, not yet tested.
        EXPECT_EQ(w.descriptor()->writePins(), 1);
    }
    const unsigned char six = 6;
    EXPECT_EQ(c.pointer_by_number(0), sharedTileOf(1, &six));
}

// Two write cursors on one tile, the first told what it wrote and closing
// last: the second's write, made by a cursor of its own or one opened with
// others, is kept whether it closed before or is the one still open, and the
// tile is not taken for the one value the first knew of.
TEST(DataChannel, ACursorToldWhatItWroteKeepsAnotherCursorsWrite)
{
    const unsigned char zero = 0;
    for (bool together : {false, true})
        for (bool secondTold : {false, true}) {
            SCOPED_TRACE(std::string(together ? "opened together" : "opened alone") +
                         (secondTold ? ", told" : ""));
            DataChannel c(SizeT<int>(64, 64), ChannelTypeUInt8);
            {
                Cursor first(&c, 0, Cursor::EagerMonotone);
                auto write = [&](Cursor& second) {
                    ASSERT_EQ(second.descriptor(), first.descriptor());
                    second.data()[1 * 64 + 36] = 7;
                    if (secondTold) second.wrote(RectT<int>(36, 1, 37, 2));
                };
                if (together) {
                    const Cursor::Contents keep = Cursor::KeepContents;
                    Cursor second;
                    Cursor::openMany(&c, 0, 1, Cursor::EagerMonotone, &keep, &second);
                    write(second);
                } else {
                    Cursor second(&c, 0, Cursor::EagerMonotone);
                    write(second);
                }
                first.data()[0] = 0;
                first.wrote(RectT<int>(0, 0, 1, 1));
            }
            EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(36, 1)), 7);
            EXPECT_NE(c.pointer_by_number(0), sharedTileOf(1, &zero));
        }
    // The other way round the second cursor, opened on a tile written
    // already, knows no value and reads what it closes on.
    DataChannel c(SizeT<int>(64, 64), ChannelTypeUInt8);
    {
        Cursor first(&c, 0, Cursor::EagerMonotone);
        Cursor second(&c, 0, Cursor::EagerMonotone);
        first.data()[5] = 7;
        first.wrote(RectT<int>(5, 0, 6, 1));
        first = Cursor();
        second.data()[0] = 0;
        second.wrote(RectT<int>(0, 0, 1, 1));
    }
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(5, 0)), 7);
    // A lone cursor told what it wrote still settles the tile it leaves one-valued.
    {
        Cursor alone(&c, 0, Cursor::EagerMonotone);
        alone.data()[5] = 0;
        alone.wrote(RectT<int>(5, 0, 6, 1));
    }
    EXPECT_EQ(c.pointer_by_number(0), sharedTileOf(1, &zero));
}

TEST(DataChannel, ResizeKeepsTilesAndNewElementsReadZero)
{
    DataChannel c(SizeT<int>(100, 70), ChannelTypeUInt8);
    std::vector<unsigned char> pattern(100 * 70);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i % 251 + 1);
    setData(c, RectT<int>(0, 0, 100, 70), pattern.data(), 100);
    TileDescriptor* old[4];
    for (int i = 0; i < 4; ++i)
        old[i] = c.pointer_by_number(i);
    c.resize(SizeT<int>(130, 70), true);
    EXPECT_EQ(c.tilesAcross(), 3);
    EXPECT_EQ(c.tilesDown(), 2);
    EXPECT_EQ(c.pointer_by_number(0), old[0]);
    EXPECT_EQ(c.pointer_by_number(1), old[1]);
    EXPECT_EQ(c.pointer_by_number(3), old[2]);
    EXPECT_EQ(c.pointer_by_number(4), old[3]);
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(99, 69)), pattern[69 * 100 + 99]);
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(100, 0)), 0);

    // A filled channel's edge tiles carry the value in their padding; what
    // becomes visible must read 0 all the same.
    DataChannel f(SizeT<int>(100, 70), ChannelTypeUInt8);
    const unsigned char five = 5;
    f.fillRect(RectT<int>(0, 0, 100, 70), &five);
    f.resize(SizeT<int>(130, 100), true);
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(99, 69)), 5);
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(100, 10)), 0);
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(127, 10)), 0);
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(10, 70)), 0);
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(120, 90)), 0);
    EXPECT_EQ(f.pointer_by_number(0), sharedTileOf(1, &five));

    // Without keep everything is zero.
    f.resize(SizeT<int>(10, 10), false);
    EXPECT_TRUE(f.isMonotone(nullptr));
    EXPECT_EQ(f.getElementT<std::uint8_t>(PointT<int>(9, 9)), 0);
}

TEST(DataChannel, ConvertingCopyScalesMonotoneAndWrittenTiles)
{
    DataChannel a(SizeT<int>(128, 64), ChannelTypeUInt8);
    const unsigned char full = 255;
    a.tileFill(0, &full);
    {
        Cursor w(&a, 1);
        for (int i = 0; i < 4096; ++i)
            w.data()[i] = static_cast<unsigned char>(i & 0xFF);
    }
    DataChannel b(a, ChannelTypeUInt16);
    EXPECT_EQ(b.type(), -2);
    const std::uint16_t white = 65535;
    EXPECT_EQ(b.pointer_by_number(0), sharedTileOf(2, &white));
    EXPECT_EQ(b.getElementT<std::uint16_t>(PointT<int>(64 + 3, 0)), 3 * 257);
    DataChannel same(a, ChannelTypeUInt8);
    EXPECT_TRUE(same.fastIsClone(a));
}

TEST(DataChannel, AssignmentAndSwapExchangeContents)
{
    DataChannel a(SizeT<int>(70, 70), ChannelTypeUInt8);
    DataChannel b(SizeT<int>(10, 10), ChannelTypeFloat);
    const unsigned char one = 1;
    a.fillRect(RectT<int>(0, 0, 70, 70), &one);
    b.swap(a);
    EXPECT_EQ(b.width(), 70);
    EXPECT_EQ(a.type(), -3);
    a = b;
    EXPECT_TRUE(a.fastIsClone(b));
    EXPECT_EQ(a.getElementT<std::uint8_t>(PointT<int>(69, 69)), 1);
}

} // namespace

// The bulk fill and peek used by the tile-walking drivers. 200 x 70 channel
// (4 x 2 tiles): a run over tiles 1-6 crossing the row end, the last value's
// tile carried between calls, a written tile that peeks as "ask the tile".
TEST(DataChannel, RunFillSharesTheCachedTileAndPeeksSettledValues)
{
    DataChannel c(SizeT<int>(200, 70), ChannelTypeUInt16);
    const std::uint16_t nine = 9, four = 4;
    DataChannel::TilePtr carried;
    c.tileFill(1, 6, &nine, carried);
    EXPECT_EQ(carried.get(), sharedTileOf(2, &nine));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(c.pointer_by_number(i), carried.get()) << i;
    EXPECT_EQ(c.pointer_by_number(0), sharedTileOf(2, nullptr));
    EXPECT_EQ(c.pointer_by_number(7), sharedTileOf(2, nullptr));
    // Every table entry and the carrier hold a reference; the cache holds one.
    EXPECT_EQ(carried->refCount(), 6 + 1 + 1);

    c.tileFill(2, &four, carried); // a new value asks the cache again
    EXPECT_EQ(carried.get(), sharedTileOf(2, &four));
    EXPECT_EQ(c.pointer_by_number(2), carried.get());
    EXPECT_EQ(sharedTileOf(2, &nine)->refCount(), 5 + 1);
    {
        Cursor w(&c, 3);
        w.data()[3] = 1; // inside the visible 8 columns of this edge tile
    }
    std::uint32_t values[32];
    const std::uint32_t mask = c.peekTileMonotoneValues(0, 32, values); // clipped to 8 tiles
    EXPECT_EQ(mask, 0xF7u);
    std::uint16_t v;
    std::memcpy(&v, &values[2], 2);
    EXPECT_EQ(v, 4);
    std::memcpy(&v, &values[6], 2);
    EXPECT_EQ(v, 9);
    EXPECT_TRUE(c.peekTileMonotoneValue(0, &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(c.peekTileMonotoneValue(3, &v));
    EXPECT_EQ(c.peekTileMonotoneValues(8, 4, values), 0u);
}
