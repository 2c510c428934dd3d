// Compositing over white: the formula per sample type on a pixel in a tile
// of its own, untouched opaque tiles, and the alpha channel dropped.
#include "formats/core/FileFormatBase.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// 65 x 65: the pixel (64, 64) sits alone in the last tile.
template <class T> PixelPlane pixelOverOpaque(int type, T opaque, const T (&rgba)[4])
{
    // Tiles are 64 on a side, so 65 gives two by two tiles, and the last holds a single pixel.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), type, SizeT<int>(65, 65));
    // For the integer types the division drops the half: 255 gives 127 and 65535 gives 32767.
    const T grey = T(opaque / 2);
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue})
        plane.channelReadWrite(id)->fillRect(plane.bounds(), &grey);
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &opaque);
    // Right and bottom are exclusive, so this covers one pixel. It is filled after the whole
    // plane, or the grey would overwrite it.
    const RectT<int> pixel(64, 64, 65, 65);
    plane.channelReadWrite(ChannelRed)->fillRect(pixel, &rgba[0]);
    plane.channelReadWrite(ChannelGreen)->fillRect(pixel, &rgba[1]);
    plane.channelReadWrite(ChannelBlue)->fillRect(pixel, &rgba[2]);
    plane.channelReadWrite(ChannelAlpha)->fillRect(pixel, &rgba[3]);
    return plane;
}

template <class T> T sample(const PixelPlane& plane, int id, int x, int y)
{
    // T has to be the type the plane was made with, since the element is read as T.
    return plane.channelReadOnly(id)->getElementT<T>(PointT<int>(x, y));
}

TEST(UniteWithWhiteTest, EightBitHalfTransparentRed)
{
    const uint8_t red[4] = {255, 0, 0, 128};
    PixelPlane plane = pixelOverOpaque<uint8_t>(ChannelTypeUInt8, 255, red);
    // The copy shares its tiles with the plane, so it serves to show both which tiles were
    // rewritten and that a sharer sees no change.
    const PixelPlane before = plane;
    FileFormatBase::UniteWithWhite(plane);
    EXPECT_FALSE(plane.hasChannel(ChannelAlpha));
    // Each colour becomes c * a / 255 + (255 - a): red is 255 * 128 / 255 + 127 = 255, green and
    // blue are 0 + 127.
    EXPECT_EQ(sample<uint8_t>(plane, ChannelRed, 64, 64), 255);
    EXPECT_EQ(sample<uint8_t>(plane, ChannelGreen, 64, 64), 127);
    EXPECT_EQ(sample<uint8_t>(plane, ChannelBlue, 64, 64), 127);
    // Opaque pixels keep their value, and the opaque tiles stay shared.
    EXPECT_EQ(sample<uint8_t>(plane, ChannelGreen, 0, 0), 127);
    // The nearest pixel on the left lies in another tile and is opaque; its 127 is the grey of the
    // fill.
    EXPECT_EQ(sample<uint8_t>(plane, ChannelGreen, 63, 64), 127);
    // The same address in both planes means tile 0 was never written, as a write would have
    // separated it from the copy.
    EXPECT_EQ(plane.channelReadOnly(ChannelGreen)->pointer_by_number(0),
              before.channelReadOnly(ChannelGreen)->pointer_by_number(0));
    EXPECT_TRUE(before.hasChannel(ChannelAlpha)) << "the source plane keeps its alpha";
    EXPECT_EQ(sample<uint8_t>(before, ChannelGreen, 64, 64), 0) << "the source plane is not changed";
}

TEST(UniteWithWhiteTest, SixteenBitFormula)
{
    const uint16_t px[4] = {1000, 0, 65535, 32768};
    PixelPlane plane = pixelOverOpaque<uint16_t>(ChannelTypeUInt16, 65535, px);
    FileFormatBase::UniteWithWhite(plane);
    // In numbers, 1000 * 32768 / 65535 gives 500, and with 32767 of white added 33267. Multiplying
    // first matters, since 1000 / 65535 alone would be 0.
    EXPECT_EQ(sample<uint16_t>(plane, ChannelRed, 64, 64), uint16_t(1000u * 32768u / 65535u + 32767u));
    EXPECT_EQ(sample<uint16_t>(plane, ChannelGreen, 64, 64), 32767);
    EXPECT_EQ(sample<uint16_t>(plane, ChannelBlue, 64, 64), 65535);
}

TEST(UniteWithWhiteTest, FloatTransparentBecomesWhite)
{
    const float px[4] = {0.25f, 0.5f, 0.0f, 0.0f};
    PixelPlane plane = pixelOverOpaque<float>(ChannelTypeFloat, 1.0f, px);
    FileFormatBase::UniteWithWhite(plane);
    // With alpha 0 nothing of the colour remains, so three different inputs all end at 1.
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue})
        EXPECT_FLOAT_EQ(sample<float>(plane, id, 64, 64), 1.0f);
    EXPECT_FLOAT_EQ(sample<float>(plane, ChannelRed, 0, 0), 0.5f);
    EXPECT_FALSE(plane.hasChannel(ChannelAlpha));
}

TEST(UniteWithWhiteTest, DoubleQuarterAlpha)
{
    const double px[4] = {0.0, 1.0, 0.5, 0.25};
    PixelPlane plane = pixelOverOpaque<double>(ChannelTypeDouble, 1.0, px);
    FileFormatBase::UniteWithWhite(plane);
    ASSERT_FALSE(plane.hasChannel(ChannelAlpha));
    const DataChannel* green = plane.channelReadOnly(ChannelGreen);
    // The last tile holds only the pixel (64, 64), so its first element is that pixel.
    const int last = green->tileCount() - 1;
    DataChannel::TileReadOnly tile(plane.channelReadOnly(ChannelRed), last);
    // Red is 0 * 0.25 + 0.75, and blue below is 0.5 * 0.25 + 0.75 = 0.875.
    EXPECT_DOUBLE_EQ(reinterpret_cast<const double*>(tile.data())[0], 0.75);
    DataChannel::TileReadOnly blue(plane.channelReadOnly(ChannelBlue), last);
    EXPECT_DOUBLE_EQ(reinterpret_cast<const double*>(blue.data())[0], 0.875);
}

TEST(UniteWithWhiteTest, PlaneWithoutAlphaIsUnchanged)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(8, 8));
    const uint8_t v = 9;
    plane.channelReadWrite(ChannelRed)->fillRect(plane.bounds(), &v);
    const PixelPlane before = plane;
    FileFormatBase::UniteWithWhite(plane);
    // Still a clone of the copy taken before the call, so without alpha no channel was rewritten.
    EXPECT_TRUE(plane.fastIsClone(before));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
