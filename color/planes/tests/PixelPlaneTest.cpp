// Planes: sharing, the two stages of copy-on-write, type bookkeeping and the
// comparisons by identity.
#include "color/planes/PixelPlane.h"

#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using R = Qorva::RectT<int>;

using namespace Qorva;
using namespace Qorva::DataStorage;

// Counts are rounded up, so 100 x 70 needs 2 x 2 tiles, with the right and bottom ones only partly
// used. A plane without a size has none.
TEST(PixelPlane, TileGridFollowsTheSize)
{
    PixelPlane p(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8, SizeT<int>(100, 70));
    EXPECT_EQ(p.tilesAcross(), 2);
    EXPECT_EQ(p.tilesDown(), 2);
    PixelPlane empty;
    EXPECT_EQ(empty.tilesAcross(), 0);
    EXPECT_EQ(empty.tilesDown(), 0);
}

TEST(PixelPlane, ASizeWhoseTileCountWouldWrapIsRefusedBeforeAnyChannelIsMade)
{
    // The width of a 2^31 - 1 wide file: (width + 63) / 64 would wrap.
    const SizeT<int> huge(std::numeric_limits<int>::max(), 1);
    // Widening 2^31 - 1 by 63 passes the range of int, so the size has to be checked before the
    // tile count is worked out.
    EXPECT_THROW(PixelPlane(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8, huge),
                 std::length_error);
    PixelPlane p(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(10, 10));
    EXPECT_THROW(p.resize(huge, /*keepData=*/false), std::length_error);
    // A refused resize leaves the plane at its old size.
    EXPECT_EQ(p.width(), 10);
}

namespace {

const ChannelSet RGB(3, ChannelRed, ChannelGreen, ChannelBlue);

// Opening a tile for writing first parts it from other owners, so a write through one channel does
// not show in another that shared the tile.
void put8(DataChannel& ch, int x, int y, std::uint8_t v)
{
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    w.data()[(y % 64) * 64 + x % 64] = v;
}

std::uint8_t get8(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return r.data()[(y % 64) * 64 + x % 64];
}

ProfilePtr makeProfile(unsigned int space)
{
    ProfilePtr p(new CMM::cProfile());
    p->SetColorSpace(space);
    return p;
}

} // namespace

TEST(PixelPlane, CommonTypeFollowsAddsAndDrops)
{
    PixelPlane p(RGB, ChannelTypeUInt16, SizeT<int>(65, 65));
    EXPECT_EQ(p.commonType(), ChannelTypeUInt16);
    p.addChannel(ChannelAlpha, ChannelTypeUInt8);
    // Zero stands for mixed types. The colour type leaves alpha out, so it still reports 16 bits,
    // and dropping alpha restores the common type.
    EXPECT_EQ(p.commonType(), 0);
    EXPECT_EQ(p.colorChannelType(), ChannelTypeUInt16);
    p.dropChannel(ChannelAlpha);
    EXPECT_EQ(p.commonType(), ChannelTypeUInt16);

    const DataChannel* red = p.channelReadOnly(ChannelRed);
    // Adding a channel that exists with the same type keeps the very same object. With another
    // type the channel is replaced, and the count stays 3.
    p.addChannel(ChannelRed, ChannelTypeUInt16);
    EXPECT_EQ(p.channelReadOnly(ChannelRed), red);
    p.addChannel(ChannelRed, ChannelTypeUInt8);
    EXPECT_EQ(p.channelType(ChannelRed), ChannelTypeUInt8);
    EXPECT_EQ(p.channelCount(), 3);
    EXPECT_TRUE(p.check());
    EXPECT_EQ(p.pixelFormat(7).count, 3);
}

TEST(PixelPlane, WritesGiveTheWriterItsOwnChannelObject)
{
    PixelPlane a(RGB, ChannelTypeUInt8, SizeT<int>(100, 70));
    put8(*a.channelReadWrite(ChannelRed), 1, 1, 42);
    const DataChannel* before = a.channelReadOnly(ChannelRed);
    PixelPlane b(a);
    EXPECT_EQ(b.channelReadOnly(ChannelRed), before);
    // The first stage gives b its own channel object while the tiles remain shared; the second
    // comes with put8, which copies just the tile it writes. That is why the old channel still
    // reads 42.
    DataChannel* own = b.channelReadWrite(ChannelRed);
    EXPECT_NE(own, before);
    EXPECT_EQ(a.channelReadOnly(ChannelRed), before);
    EXPECT_TRUE(own->fastIsClone(*before)); // tiles still shared
    put8(*own, 1, 1, 7);
    EXPECT_EQ(get8(*before, 1, 1), 42);

    // Whole overwrite of a shared channel: zeros; a partial one keeps the data.
    PixelPlane c(a);
    // A width of 99 leaves column 99 outside the rectangle, so the old pixels must be kept.
    EXPECT_EQ(get8(*c.channelWriteOnly(R(0, 0, 99, 70), ChannelRed), 1, 1), 42);
    PixelPlane d(a);
    // The rectangle covers all 100 x 70 pixels, so nothing old needs copying and the new channel
    // reads as 0, while a keeps its 42.
    EXPECT_EQ(get8(*d.channelWriteOnly(R(0, 0, 100, 70), ChannelRed), 1, 1), 0);
    EXPECT_EQ(get8(*a.channelReadOnly(ChannelRed), 1, 1), 42);
    // Not shared: returned with its data.
    PixelPlane e(RGB, ChannelTypeUInt8, SizeT<int>(10, 10));
    put8(*e.channelReadWrite(ChannelGreen), 2, 2, 9);
    EXPECT_EQ(get8(*e.channelWriteOnly(ChannelGreen), 2, 2), 9);
    // A channel the plane lacks gives null, which callers have to test for before use.
    EXPECT_EQ(e.channelReadWrite(ChannelAlpha), nullptr);
}

TEST(PixelPlane, PalettesAndProfilesAreComparedAsThePartSays)
{
    DataPalettePtr pal(new DataPalette);
    pal->count = 1;
    PixelPlane p(pal, SizeT<int>(10, 10));
    DataPalettePtr equal(new DataPalette(*pal));
    equal->entries[5] = 99; // beyond count: takes no part
    p.setPalette(equal);
    // Only entries below the count are compared, so the palettes are equal and the plane keeps its
    // first object.
    EXPECT_EQ(p.palette().get(), pal.get());

    ProfilePtr rgb = makeProfile(CMM::Sig('R', 'G', 'B', ' ')),
               gray = makeProfile(CMM::Sig('G', 'R', 'A', 'Y'));
    EXPECT_TRUE(isCompatible(p, rgb)); // indexed wants RGB
    PixelPlane color(RGB, ChannelTypeUInt8, SizeT<int>(10, 10));
    EXPECT_FALSE(isCompatible(color, gray));
    EXPECT_TRUE(isCompatible(color, rgb));
    // With no channels there is no colour space to contradict, so a gray profile fits too.
    EXPECT_TRUE(isCompatible(PixelPlane(), gray));

    PixelPlane copy(color);
    tRegion<int> out;
    copy.fastDifferent(color, out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(copy.fastIsClone(color));
    // The pixels are still shared, but a different profile alone makes the whole plane count as
    // different: 10 x 10 pixels, given as one tile of 64 x 64.
    copy.setProfile(rgb);
    copy.fastDifferent(color, out);
    EXPECT_EQ(out.rects, std::vector<R>{R(0, 0, 64, 64)});
    EXPECT_FALSE(copy.fastIsClone(color));
}

TEST(PixelPlane, ResizeKeepsSharedTilesOnlyWhenAsked)
{
    PixelPlane a(RGB, ChannelTypeUInt8, SizeT<int>(100, 70));
    put8(*a.channelReadWrite(ChannelRed), 5, 5, 3);
    PixelPlane b(a);
    // Growing from 100 to 130 adds a third tile column to b alone; a keeps its channels and its
    // size.
    b.resize(SizeT<int>(130, 70), true);
    EXPECT_EQ(b.tilesAcross(), 3);
    EXPECT_EQ(get8(*b.channelReadOnly(ChannelRed), 5, 5), 3);
    EXPECT_EQ(a.width(), 100);
    EXPECT_EQ(a.channelReadOnly(ChannelRed)->width(), 100);
    // Without keepData the old content is dropped, and (5, 5) reads 0 although it lies inside the
    // new size.
    b.resize(SizeT<int>(50, 50), false);
    EXPECT_EQ(get8(*b.channelReadOnly(ChannelRed), 5, 5), 0);
}

TEST(PixelPlane, SetDataTypeLeavesOpaqueChannels)
{
    PixelPlane p(RGB, ChannelTypeUInt8, SizeT<int>(10, 10));
    p.addChannel(ChannelUser0, 3);
    // False reports that a channel could not be converted. The others are converted all the same,
    // so a failed call still changes the plane.
    EXPECT_FALSE(p.setDataType(ChannelTypeFloat, true));
    EXPECT_EQ(p.channelType(ChannelRed), ChannelTypeFloat);
    EXPECT_EQ(p.channelType(ChannelUser0), 3);
    EXPECT_TRUE(p.setDataType(ChannelTypeUInt16, false));
    // The call returned true, yet the types are still mixed. The result therefore does not tell
    // that the plane has one type; commonType does.
    EXPECT_EQ(p.commonType(), 0);
}
