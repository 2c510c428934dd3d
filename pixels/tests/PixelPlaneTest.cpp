// Planes: sharing, the two stages of copy-on-write, type bookkeeping and the
// comparisons by identity.
#include "pixels/PixelPlane.h"

#include "pixels/DataChannel.h"

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;

TEST(PixelPlane, TileGridFollowsTheSize)
{
    PixelPlane p(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8, SizeT<int>(100, 70));
    EXPECT_EQ(p.tilesAcross(), 2);
    EXPECT_EQ(p.tilesDown(), 2);
    PixelPlane empty;
    EXPECT_EQ(empty.tilesAcross(), 0);
    EXPECT_EQ(empty.tilesDown(), 0);
}
