// The orientation step against the orientation table and a per-pixel mapping
// over planes that cross tile edges, for every sample type; the pixel-aspect
// step's size rule and its channel rule.
#include "formats/raw/CameraSensor.h"

#include "color/planes/DataPalette.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

template <class T> constexpr int sampleType();
template <> constexpr int sampleType<unsigned char>()
{
    return ChannelTypeUInt8;
}
template <> constexpr int sampleType<unsigned short>()
{
    return ChannelTypeUInt16;
}
template <> constexpr int sampleType<float>()
{
    return ChannelTypeFloat;
}
template <> constexpr int sampleType<double>()
{
    return ChannelTypeDouble;
}

template <class T> std::vector<T> readAll(const DataChannel& channel)
{
    std::vector<T> out(std::size_t(channel.width()) * channel.height());
    getData(channel, channel.bounds(), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

template <class T> void writeAll(DataChannel& channel, const std::vector<T>& values)
{
    setData(channel, channel.bounds(), values.data(), unsigned(channel.width() * sizeof(T)));
}

// Distinct per pixel and channel for the wider types; 8-bit wraps, which the
// wider types make up for since all four share one walker.
template <class T> T sample(int x, int y, int w, int id)
{
    return T((x + y * w + id * 1000) % (std::is_same<T, unsigned char>::value ? 251 : 60000));
}

// Where source (x, y) of a w x h plane lands, by the orientation table.
PointT<int> landing(unsigned short code, int x, int y, int w, int h)
{
    switch (code) {
    case 2:
        return PointT<int>(w - 1 - x, y);
    case 3:
        return PointT<int>(w - 1 - x, h - 1 - y);
    case 4:
        return PointT<int>(x, h - 1 - y);
    case 5:
        return PointT<int>(y, x);
    case 6:
        return PointT<int>(h - 1 - y, x);
    case 7:
        return PointT<int>(h - 1 - y, w - 1 - x);
    case 8:
        return PointT<int>(y, w - 1 - x);
    default:
        return PointT<int>(x, y);
    }
}

template <class T> class RotateTyped : public ::testing::Test
{
};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float, double>;
TYPED_TEST_SUITE(RotateTyped, SampleTypes);

// 3 x 2 gray plane with rows (a b c) and (d e f): every code against the table.
TYPED_TEST(RotateTyped, SmallPlaneFollowsTheOrientationTable)
{
    using T = TypeParam;
    struct Case
    {
        unsigned short code;
        int w, h;
        const char* rows; // destination rows, one letter a pixel
    };
    const Case cases[] = {
        {0, 3, 2, "abcdef"}, {2, 3, 2, "cbafed"}, {3, 3, 2, "fedcba"},
        {4, 3, 2, "defabc"}, {5, 2, 3, "adbecf"}, {6, 2, 3, "daebfc"},
        {7, 2, 3, "fcebda"}, {8, 2, 3, "cfbead"}, {9, 3, 2, "abcdef"},
    };
    const ProfilePtr profile = CMM::cProfile::Create_sRGB();
    for (const Case& c : cases) {
        PixelPlane plane(ChannelSet(1, ChannelGray), sampleType<T>(), SizeT<int>(3, 2), profile);
        writeAll<T>(*plane.channelReadWrite(ChannelGray), {T('a'), T('b'), T('c'), T('d'), T('e'), T('f')});
        const DataChannel* before = plane.channelReadOnly(ChannelGray);

        CameraSensor::Rotate(plane, c.code);

        ASSERT_EQ(plane.size(), SizeT<int>(c.w, c.h)) << "code " << c.code;
        EXPECT_NE(plane.channelReadOnly(ChannelGray), before) << "code " << c.code << ": a new plane";
        EXPECT_EQ(plane.profile(), profile);
        EXPECT_EQ(plane.commonType(), sampleType<T>());
        const std::vector<T> got = readAll<T>(*plane.channelReadOnly(ChannelGray));
        std::string letters;
        for (T v : got)
            letters += char(v);
        EXPECT_EQ(letters, c.rows) << "code " << c.code;
    }
}

// Code 1 is no step at all: the same channel objects, nothing copied.
TEST(Rotate, CodeOneLeavesThePlaneUntouched)
{
    PixelPlane plane(ChannelSet(2, ChannelRed, ChannelAlpha), ChannelTypeUInt16, SizeT<int>(70, 5));
    writeAll<unsigned short>(*plane.channelReadWrite(ChannelRed), std::vector<unsigned short>(350, 9));
    const DataChannel* red = plane.channelReadOnly(ChannelRed);
    const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha);
    const TileDescriptor* tile = red->pointer_by_number(0);

    CameraSensor::Rotate(plane, 1);

    EXPECT_EQ(plane.size(), SizeT<int>(70, 5));
    EXPECT_EQ(plane.channelReadOnly(ChannelRed), red);
    EXPECT_EQ(plane.channelReadOnly(ChannelAlpha), alpha);
    EXPECT_EQ(plane.channelReadOnly(ChannelRed)->pointer_by_number(0), tile);
}

// 130 x 67 RGBA plus mask and a user channel (two tiles across, two down, partial
// tiles at the right and bottom): every element of every channel lands where
// the table says, for every code 0 to 9.
TYPED_TEST(RotateTyped, PartialTilesMatchThePerPixelMapping)
{
    using T = TypeParam;
    const int w = 130, h = 67;
    const ChannelSet set(6, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask, ChannelUser0);
    const ProfilePtr profile = CMM::cProfile::Create_sRGB();
    PixelPlane source(set, sampleType<T>(), SizeT<int>(w, h), profile);
    for (Channel id : set) {
        std::vector<T> values(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                values[std::size_t(y) * w + x] = sample<T>(x, y, w, id);
        writeAll<T>(*source.channelReadWrite(id), values);
    }

    for (unsigned short code = 0; code <= 9; ++code) {
        PixelPlane plane(source);
        CameraSensor::Rotate(plane, code);
        const bool turned = code >= 5 && code <= 8;
        ASSERT_EQ(plane.size(), turned ? SizeT<int>(h, w) : SizeT<int>(w, h)) << "code " << code;
        EXPECT_EQ(plane.profile(), profile);
        ASSERT_EQ(plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser), set);
        for (Channel id : set) {
            const std::vector<T> got = readAll<T>(*plane.channelReadOnly(id));
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const PointT<int> p = landing(code, x, y, w, h);
                    wrong += got[std::size_t(p.y) * plane.width() + p.x] != sample<T>(x, y, w, id);
                }
            EXPECT_EQ(wrong, 0) << "code " << code << ", channel " << int(id);
        }
        // The source plane's channels were only read.
        EXPECT_EQ(readAll<T>(*source.channelReadOnly(ChannelRed))[1], sample<T>(1, 0, w, ChannelRed));
    }
}

// A constant channel and a constant tile become the store's shared tile of
// their value, as a fill makes them, rather than private copies.
TEST(Rotate, UniformChannelsAndTilesStayShared)
{
    const int w = 128, h = 192; // whole tiles, so a source tile maps onto one destination tile
    PixelPlane plane(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt16, SizeT<int>(w, h));
    std::vector<unsigned short> gray(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gray[std::size_t(y) * w + x] = (x < 64 && y < 64) ? 4242 : (unsigned short)(x * 3 + y);
    writeAll(*plane.channelReadWrite(ChannelGray), gray);
    plane.channelReadWrite(ChannelAlpha)
        ->fillRect(RectT<int>(0, 0, w, h), std::vector<unsigned short>{65535}.data());

    // Reference tiles of the two values, held so the store keeps them.
    DataChannel reference(SizeT<int>(128, 64), ChannelTypeUInt16);
    const unsigned short opaque = 65535, constant = 4242;
    reference.tileFill(0, &opaque);
    reference.tileFill(1, &constant);

    CameraSensor::Rotate(plane, 6); // source tile (0, 0) lands on destination tile (2, 0)

    const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha);
    unsigned short value = 0;
    ASSERT_TRUE(alpha->isMonotone(&value));
    EXPECT_EQ(value, 65535);
    for (int i = 0; i < alpha->tileCount(); ++i)
        EXPECT_EQ(alpha->pointer_by_number(i), reference.pointer_by_number(0)) << "alpha tile " << i;
    const DataChannel* turned = plane.channelReadOnly(ChannelGray);
    ASSERT_EQ(turned->tilesAcross(), 3);
    EXPECT_EQ(turned->pointer_by_number(2), reference.pointer_by_number(1));
    EXPECT_FALSE(turned->isTileMonotone(0));
}

// Channels of different sample types are each turned in their own type, and a
// palette goes with the plane.
TEST(Rotate, MixedTypesAndPaletteAreKept)
{
    PixelPlane plane(ChannelSet(1, ChannelRed), ChannelTypeUInt16, SizeT<int>(3, 2));
    plane.addChannel(ChannelMask, ChannelTypeUInt8);
    ASSERT_EQ(plane.commonType(), 0);
    writeAll<unsigned short>(*plane.channelReadWrite(ChannelRed), {1, 2, 3, 4, 5, 6});
    writeAll<unsigned char>(*plane.channelReadWrite(ChannelMask), {10, 20, 30, 40, 50, 60});
    const DataPalettePtr palette(new DataPalette());
    plane.setPalette(palette);

    CameraSensor::Rotate(plane, 8);

    ASSERT_EQ(plane.size(), SizeT<int>(2, 3));
    EXPECT_EQ(plane.channelType(ChannelRed), ChannelTypeUInt16);
    EXPECT_EQ(plane.channelType(ChannelMask), ChannelTypeUInt8);
    EXPECT_EQ(readAll<unsigned short>(*plane.channelReadOnly(ChannelRed)),
              (std::vector<unsigned short>{3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(readAll<unsigned char>(*plane.channelReadOnly(ChannelMask)),
              (std::vector<unsigned char>{30, 60, 20, 50, 10, 40}));
    EXPECT_EQ(plane.palette(), palette);
}

// Sizes: width * sx + 0.5 and height * sy + 0.5 in single precision, truncated.
TEST(AdjustToScale, SizeRuleAndChannelsAboveAlphaStayZero)
{
    struct Case
    {
        int w, h;
        float sx, sy;
        int nw, nh;
    };
    const Case cases[] = {
        {100, 100, 1.f, 1.5f, 100, 150}, // a pixel aspect of 1.5
        {5, 3, 1.f, 1.333f, 5, 4},       // 4.499 truncates to 4
        {130, 67, 0.5f, 2.f, 65, 134},   // both axes, across tile edges
        {7, 7, 0.05f, 1.f, 0, 7},        // 0.85 truncates to an empty width
    };
    const ProfilePtr profile = CMM::cProfile::Create_sRGB();
    for (const Case& c : cases) {
        const ChannelSet set(4, ChannelRed, ChannelAlpha, ChannelMask, ChannelUser3);
        PixelPlane plane(set, ChannelTypeUInt16, SizeT<int>(c.w, c.h), profile);
        const unsigned short level = 1000;
        for (Channel id : set)
            plane.channelReadWrite(id)->fillRect(plane.bounds(), &level);
        // A ramp in red, so the resampling has real work.
        std::vector<unsigned short> ramp(std::size_t(c.w) * c.h);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (unsigned short)(1000 + i % c.w);
        writeAll(*plane.channelReadWrite(ChannelRed), ramp);

        CameraSensor::AdjustToScale(plane, c.sx, c.sy);

        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
        ASSERT_EQ(plane.size(), SizeT<int>(c.nw, c.nh)) << label;
        EXPECT_EQ(plane.profile(), profile) << label;
        ASSERT_EQ(plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser), set)
            << label;
        for (Channel id : set)
            ASSERT_EQ(plane.channelReadOnly(id)->size(), plane.size()) << label;
        if (plane.size().isEmpty()) continue;
        unsigned short value = 0;
        EXPECT_TRUE(plane.channelReadOnly(ChannelAlpha)->isMonotone(&value)) << label;
        EXPECT_EQ(value, 1000) << label << ": alpha is resampled";
        for (Channel id : {ChannelMask, ChannelUser3}) {
            value = 1;
            EXPECT_TRUE(plane.channelReadOnly(id)->isMonotone(&value)) << label;
            EXPECT_EQ(value, 0) << label << ": channel " << int(id) << " is left 0";
        }
        const std::vector<unsigned short> red = readAll<unsigned short>(*plane.channelReadOnly(ChannelRed));
        EXPECT_GE(red.front(), 995) << label;
        EXPECT_LE(red.front(), 1005) << label;
        EXPECT_GT(red[std::size_t(c.nw) - 1], 1000 + (c.w - 1) / 2) << label << ": the ramp is kept";
    }
}

// Factors read from a damaged file must not reach the store as an absurd size.
TEST(AdjustToScale, UnholdableSizesAreRefusedWithThePlaneUnchanged)
{
    const float factors[][2] = {{std::numeric_limits<float>::quiet_NaN(), 1.f},
                                {1.f, std::numeric_limits<float>::infinity()},
                                {-2.f, 1.f},
                                {1e30f, 1.f}};
    for (const auto& f : factors) {
        PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(10, 10));
        const DataChannel* before = plane.channelReadOnly(ChannelGray);
        EXPECT_THROW(CameraSensor::AdjustToScale(plane, f[0], f[1]), std::length_error)
            << f[0] << " " << f[1];
        EXPECT_EQ(plane.size(), SizeT<int>(10, 10));
        EXPECT_EQ(plane.channelReadOnly(ChannelGray), before);
    }
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
