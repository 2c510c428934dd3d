// Tests of the Qt image bridge: layouts chosen in both directions, alpha
// handling, palettes, colour conversion through the default profiles and the
// pyramid level form. Images are 65 x 65 so that every transfer crosses a tile edge.
#include "raster/qt/QImageBridge.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/PyramidLevel.h"
#include "color/xform/cGammaTable.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::CMM::cProfile;

namespace {

// Sample coordinates run from 0 to 64 and a channel holds 65 * 65 = 4225 samples. Checks at (64,
// 64) or at index N * N - 1 therefore look at the far corner, the last sample a transfer reaches.
constexpr int N = 65;

// Repeatable samples in row order, index y * N + x. A step right adds 7 and a step down adds 13,
// modulo 256, so a shifted or transposed transfer shows up as wrong bytes. With seed 3 the sample
// at (1, 2) is 7 + 26 + 3 = 36.
std::vector<std::uint8_t> pattern(int seed)
{
    std::vector<std::uint8_t> v(size_t(N) * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            v[size_t(y) * N + x] = std::uint8_t((x * 7 + y * 13 + seed) & 0xFF);
    return v;
}

// A missing channel is recorded as a non-fatal failure and read as an empty vector, so the calling
// test fails but runs on.
std::vector<std::uint8_t> read8(const PixelPlane& plane, Channel id)
{
    const DataChannel* c = plane.channelReadOnly(id);
    EXPECT_NE(c, nullptr) << "channel " << id;
    return c ? readChannel<std::uint8_t>(*c) : std::vector<std::uint8_t>();
}

// The channel must already exist, as the pointer is dereferenced directly. The values are in the
// row order that pattern() makes.
void write8(PixelPlane& plane, Channel id, const std::vector<std::uint8_t>& values)
{
    fillChannel(*plane.channelReadWrite(id), values);
}

// For a missing channel the loop has nothing to visit and the result is true; the test still fails
// then, through the expectation inside read8().
bool uniform8(const PixelPlane& plane, Channel id, std::uint8_t value)
{
    for (std::uint8_t v : read8(plane, id))
        if (v != value) return false;
    return true;
}

// Entry i is the opaque gray of level i, so an index byte is at the same time its gray level. The
// import tests need exactly this table for an indexed image to become a Gray channel.
QVector<QRgb> rampTable()
{
    QVector<QRgb> t;
    for (int i = 0; i < 256; ++i)
        t.append(qRgb(i, i, i));
    return t;
}

// The bytes are written through scanLine() row by row because QImage pads its rows to 32 bits: 65
// index bytes take 68 in memory, so the image can't be filled as one run of N * N bytes.
QImage grayRampImage()
{
    QImage image(N, N, QImage::Format_Indexed8);
    image.setColorTable(rampTable());
    const std::vector<std::uint8_t> p = pattern(0);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            image.scanLine(y)[x] = p[size_t(y) * N + x];
    return image;
}

// Row 0 and column 0 have alpha 0 while most of their pixels still carry colour. Comparisons with
// this image therefore also require that the colour under fully transparent pixels survives. Alpha
// is x * y modulo 256, so (20, 20) gets 400 - 256 = 144.
QImage argbImage()
{
    QImage image(N, N, QImage::Format_ARGB32);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            image.setPixel(x, y, qRgba(x * 3, y * 3, (x + y) & 0xFF, (x * y) & 0xFF));
    return image;
}

// Each channel gets its own seed, so that two swapped channels can't pass for each other. Without
// a profile argument the plane has none.
PixelPlane rgbPlane(bool withAlpha, const cProfile::ptr_t& profile = cProfile::ptr_t())
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, withAlpha), ChannelTypeUInt8,
                     SizeT<int>(N, N), profile);
    write8(plane, ChannelRed, pattern(1));
    write8(plane, ChannelGreen, pattern(50));
    write8(plane, ChannelBlue, pattern(99));
    if (withAlpha) write8(plane, ChannelAlpha, pattern(7));
    return plane;
}

// The sRGB transfer curve from linear light (0 to 1) to a byte, rounded to nearest. Below the
// threshold the curve is a straight line. Light 0.216 gives about 0.502, which is the byte 128.
int srgbOfLight(double y)
{
    const double v = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
    return int(v * 255 + 0.5);
}

cProfile::ptr_t registryProfile(const char* name)
{
    return ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

// White point and primaries are those of sRGB and only the tone curves differ, so neutral colours
// stay neutral and a conversion to or from sRGB amounts to the transfer curve. Expected values can
// be worked out by hand: sRGB 128 is 0.216 in light, and 0.216 * 255 is 55.
cProfile::ptr_t linearRGBProfile()
{
    Qorva::CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const Qorva::CMM::sCIExyYTriple primaries{
        {0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    Qorva::CMM::cGammaTable curves[3];
    const float one = 1.0f;
    for (Qorva::CMM::cGammaTable& c : curves)
        c.Build(1024, 1, &one);
    return cProfile::CreateRGB(&white, &primaries, curves);
}

} // namespace

// ---- QImage to plane ----

TEST(QImage2DataStorage, GrayRampIndexedBecomesGrayPlaneWithSameBytes)
{
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, grayRampImage(), /*intoPlane=*/false, /*addAlpha=*/false));
    // The first argument of ChannelSet is the number of channel ids that follow it.
    EXPECT_EQ(plane.channelSet(7), ChannelSet(1, ChannelGray));
    EXPECT_EQ(plane.channelType(ChannelGray), ChannelTypeUInt8);
    EXPECT_EQ(read8(plane, ChannelGray), pattern(0));
}

TEST(QImage2DataStorage, GrayRampWithAddAlphaGetsOpaqueAlpha)
{
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, grayRampImage(), false, /*addAlpha=*/true));
    EXPECT_EQ(plane.channelSet(7), ChannelSet(2, ChannelGray, ChannelAlpha));
    EXPECT_EQ(read8(plane, ChannelGray), pattern(0));
    EXPECT_TRUE(uniform8(plane, ChannelAlpha, 255));
}

// An all-gray table that is not the ramp carries colours, not levels.
TEST(QImage2DataStorage, OtherColourTablesBecomeRGBAFromTheTable)
{
    QImage image = grayRampImage();
    QVector<QRgb> table;
    // The table runs backwards, so a level taken from the index and one looked up in the table
    // differ. Only index 5 is transparent, and the pattern does contain it: at (28, 5) the sum is
    // 196 + 65 = 261, which wraps to 5.
    for (int i = 0; i < 256; ++i)
        table.append(qRgba(255 - i, 255 - i, 255 - i, i == 5 ? 0 : 255));
    image.setColorTable(table);
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, image, false, true));
    EXPECT_EQ(plane.channelSet(7), ChannelSet::standardChannels(ColorSpaceRGB, true));
    const std::vector<std::uint8_t> index = pattern(0), red = read8(plane, ChannelRed),
                                    alpha = read8(plane, ChannelAlpha);
    for (size_t i = 0; i < index.size(); ++i) {
        // Index 5 must arrive as red 250 with alpha 0: the table's colour is kept even where the
        // pixel is transparent.
        ASSERT_EQ(red[i], 255 - index[i]) << i;
        ASSERT_EQ(alpha[i], index[i] == 5 ? 0 : 255) << i;
    }
}

TEST(QImage2DataStorage, RGB32BecomesRGBAWithFullAlphaWhateverTheAlphaBytes)
{
    // Made over foreign memory whose alpha bytes are 0: still opaque pixels.
    std::vector<std::uint32_t> memory(size_t(N) * N);
    // The multiplication scatters the values over the colour bits, and the mask then clears the
    // top byte, so any alpha copied from memory would read 0 instead of 255.
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = std::uint32_t(i * 2654435761u) & 0x00FFFFFFu;
    // This constructor wraps the buffer without copying it, so memory has to outlive the image.
    // The stride is given explicitly as 65 * 4 = 260 bytes.
    const QImage image(reinterpret_cast<const uchar*>(memory.data()), N, N, N * 4, QImage::Format_RGB32);
    // The alpha channel is expected for both values of the flag; for an RGB32 source addAlpha =
    // false doesn't leave it out.
    for (bool addAlpha : {false, true}) {
        PixelPlane plane;
        ASSERT_TRUE(QImage2DataStorage(plane, image, false, addAlpha));
        EXPECT_EQ(plane.channelSet(7), ChannelSet::standardChannels(ColorSpaceRGB, true));
        EXPECT_TRUE(uniform8(plane, ChannelAlpha, 255));
        const std::vector<std::uint8_t> green = read8(plane, ChannelGreen);
        for (size_t i = 0; i < memory.size(); ++i)
            ASSERT_EQ(green[i], (memory[i] >> 8) & 0xFF) << i;
    }
}

TEST(QImage2DataStorage, PremultipliedArrivesUnpremultiplied)
{
    QImage image(N, N, QImage::Format_ARGB32_Premultiplied);
    // This overload of fill() stores the word as it stands, so 40, 80 and 120 are the
    // premultiplied bytes themselves.
    image.fill(qRgba(40, 80, 120, 128)); // premultiplied: (80, 160, 240) at alpha 128
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, image, false, true));
    EXPECT_TRUE(uniform8(plane, ChannelAlpha, 128));
    const std::uint8_t red = read8(plane, ChannelRed)[0], blue = read8(plane, ChannelBlue)[N * N - 1];
    // Dividing the alpha out gives 40 * 255 / 128 = 79.7 and 120 * 255 / 128 = 239.1. The
    // tolerance of 1 leaves room for rounding either way.
    EXPECT_NEAR(red, 80, 1);
    EXPECT_NEAR(blue, 240, 1);
}

TEST(QImage2DataStorage, NewPlaneDropsTheOldProfileAndPalette)
{
    // The plane starts with a palette, a profile and another size, so each of the checks below can
    // only hold if the import replaced what was there.
    PixelPlane plane(DataPalettePtr(new DataPalette), SizeT<int>(3, 3), registryProfile("*sRGB"));
    ASSERT_TRUE(plane.profile());
    ASSERT_TRUE(QImage2DataStorage(plane, argbImage(), false, true));
    EXPECT_FALSE(plane.profile());
    EXPECT_FALSE(plane.palette());
    EXPECT_EQ(plane.size().width, N);
    const QImage back = [&] {
        QImage i;
        DataStorage2QImage(i, plane, false);
        return i;
    }();
    // For ARGB32 the comparison covers all 32 bits of every pixel, so colours under alpha 0 count
    // as well.
    EXPECT_EQ(back, argbImage());
}

TEST(QImage2DataStorage, IntoPlaneKeepsLayoutAndProfileAndConvertsSampleType)
{
    // The plane is smaller than the image, so the import has to enlarge it, and it has 16-bit
    // samples, so the bytes have to be widened. The mask is an extra channel for which the image
    // has no data.
    PixelPlane plane(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask),
                     ChannelTypeUInt16, SizeT<int>(10, 10), registryProfile("*sRGB"));
    const std::uint16_t maskValue = 1234;
    plane.channelReadWrite(ChannelMask)->fillRect(plane.bounds(), &maskValue);
    // Taken before the import, so that the later comparison shows that the plane still holds the
    // same profile object.
    const cProfile::ptr_t profile = plane.profile();

    const QImage image = argbImage();
    ASSERT_TRUE(QImage2DataStorage(plane, image, /*intoPlane=*/true, false));
    EXPECT_EQ(plane.size().width, N);
    EXPECT_EQ(plane.profile(), profile);
    EXPECT_EQ(plane.channelType(ChannelRed), ChannelTypeUInt16);
    const std::vector<std::uint16_t> red = readChannel<std::uint16_t>(*plane.channelReadOnly(ChannelRed));
    const std::vector<std::uint16_t> alpha = readChannel<std::uint16_t>(*plane.channelReadOnly(ChannelAlpha));
    const std::vector<std::uint16_t> mask = readChannel<std::uint16_t>(*plane.channelReadOnly(ChannelMask));
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t i = size_t(y) * N + x;
            // Multiplying by 257 maps 0..255 exactly onto 0..65535: 128 becomes 32896 and 255
            // becomes 65535. The match is exact because sRGB pixels going into an sRGB plane keep
            // their values.
            ASSERT_EQ(red[i], qRed(image.pixel(x, y)) * 257) << x << "," << y;
            ASSERT_EQ(alpha[i], qAlpha(image.pixel(x, y)) * 257) << x << "," << y;
            // The image's alpha never reaches the mask; the kept part keeps its value.
            ASSERT_EQ(mask[i], x < 10 && y < 10 ? maskValue : 0) << x << "," << y;
        }
}

TEST(QImage2DataStorage, IntoPlaneConvertsIntoThePlanesProfileAndSparesTheMask)
{
    // Linear-light RGB with a mask: sRGB 128 lands near 21.6 % in linear light.
    PixelPlane plane(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask),
                     ChannelTypeUInt8, SizeT<int>(1, 1), linearRGBProfile());
    // The 1 x 1 plane holds a single mask sample. After the plane has grown to 65 x 65, index 0
    // must still be 77, while the neighbour at index 1 is new area and must read 0.
    const std::uint8_t maskValue = 77;
    plane.channelReadWrite(ChannelMask)->fillRect(plane.bounds(), &maskValue);
    QImage image(N, N, QImage::Format_ARGB32);
    image.fill(qRgba(128, 128, 128, 200));
    ASSERT_TRUE(QImage2DataStorage(plane, image, /*intoPlane=*/true, false));
    // 0.216 * 255 is about 55. Pixels copied without a conversion would give 128 here.
    EXPECT_NEAR(read8(plane, ChannelRed)[0], 55, 2);
    EXPECT_NEAR(read8(plane, ChannelBlue)[N * N - 1], 55, 2);
    // Alpha has to stay at exactly 200: it is coverage, not colour, and mustn't go through the
    // tone curve.
    EXPECT_TRUE(uniform8(plane, ChannelAlpha, 200));
    const std::vector<std::uint8_t> mask = read8(plane, ChannelMask);
    EXPECT_EQ(mask[0], maskValue);
    EXPECT_EQ(mask[1], 0);
}

TEST(QImage2DataStorage, IntoPlaneFromGrayImageLeavesThePlanesAlpha)
{
    // The registry's gray profile has the exponent 2.0: level 128 is 25.2 % in linear light.
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(N, N),
                     linearRGBProfile());
    // The plane already has the image's size, so no new area appears and the whole alpha channel
    // can be compared with this value afterwards.
    const std::uint8_t alphaBefore = 77;
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &alphaBefore);
    QImage image(N, N, QImage::Format_Indexed8);
    image.setColorTable(rampTable());
    image.fill(128);
    ASSERT_TRUE(QImage2DataStorage(plane, image, true, false));
    // (128 / 255) squared is 0.252, and times 255 that is 64. If the gray level were taken as sRGB
    // the result would be 55, outside the tolerance, so the check tells the two source curves
    // apart.
    EXPECT_NEAR(read8(plane, ChannelRed)[0], 64, 2);
    EXPECT_NEAR(read8(plane, ChannelBlue)[N * N - 1], 64, 2);
    // A gray image names no alpha: the plane's Alpha is left as it was.
    EXPECT_TRUE(uniform8(plane, ChannelAlpha, alphaBefore));
}

TEST(QImage2DataStorage, NullImageGivesEmptyPlane)
{
    // The plane starts filled, so a size of 0 x 0 shows that a null image empties it. That counts
    // as success, not as a failed conversion.
    PixelPlane plane = rgbPlane(true);
    ASSERT_TRUE(QImage2DataStorage(plane, QImage(), false, true));
    EXPECT_EQ(plane.width(), 0);
    EXPECT_EQ(plane.height(), 0);
}

// ---- plane or level to QImage ----

TEST(DataStorage2QImage, EmptySourceGivesNullImage)
{
    // The output starts as a real image, and is made anew before the level form below, so that
    // isNull() proves that each call reset it.
    QImage image(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(DataStorage2QImage(image, PixelPlane(), true));
    EXPECT_TRUE(image.isNull());
    const PyramidLevel level;
    image = QImage(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(DataStorage2QImage(image, level, true));
    EXPECT_TRUE(image.isNull());
}

struct RGBProfileCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits only.
    const char* name;
    // Looked at before useLinear. With both false the plane gets no profile.
    bool useRegistry; // "*sRGB" from the registry
    bool useLinear;   // a linear-light RGB profile
    // Whether the red bytes must come through unchanged; otherwise more than half of them must
    // change.
    bool exact;
};

class RGBPlaneToImage : public testing::TestWithParam<RGBProfileCase>
{
};

// Planes without a profile and planes in the registry's sRGB must both give their bytes unchanged.
// Alpha is compared exactly in all cases, the converted one included.
TEST_P(RGBPlaneToImage, CopiesOrConverts)
{
    const RGBProfileCase& c = GetParam();
    const cProfile::ptr_t profile = c.useRegistry ? registryProfile("*sRGB")
                                    : c.useLinear ? linearRGBProfile()
                                                  : cProfile::ptr_t();
    const PixelPlane plane = rgbPlane(true, profile);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    const std::vector<std::uint8_t> red = read8(plane, ChannelRed), alpha = read8(plane, ChannelAlpha);
    int differing = 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t i = size_t(y) * N + x;
            ASSERT_EQ(qAlpha(image.pixel(x, y)), alpha[i]);
            // Counted instead of asserted per pixel, because a conversion leaves some levels as
            // they are: black and white map to themselves. The linear case therefore asks for more
            // than 4225 / 2 = 2112 changed pixels, not for all of them.
            differing += qRed(image.pixel(x, y)) != red[i];
        }
    if (c.exact)
        EXPECT_EQ(differing, 0);
    else
        EXPECT_GT(differing, N * N / 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RGBPlaneToImage,
                         testing::Values(RGBProfileCase{"NoProfile", false, false, true},
                                         RGBProfileCase{"RegistrySRGB", true, false, true},
                                         RGBProfileCase{"LinearRGB", false, true, false}),
                         [](const testing::TestParamInfo<RGBProfileCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(DataStorage2QImage, LinearRGBIsConvertedToSRGB)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(N, N),
                     linearRGBProfile());
    // The inverse of the import into a linear plane: 55 / 255 = 0.216 in light, which the sRGB
    // curve turns into 128.
    const std::uint8_t v = 55;
    for (Channel id : {ChannelRed, ChannelGreen, ChannelBlue})
        plane.channelReadWrite(id)->fillRect(plane.bounds(), &v);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, true));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_NEAR(qRed(image.pixel(64, 64)), 128, 2);
    EXPECT_NEAR(qGreen(image.pixel(0, 0)), 128, 2);
    EXPECT_EQ(qAlpha(image.pixel(33, 64)), 255);
}

TEST(DataStorage2QImage, GrayPlaneGivesIndexedRampImage)
{
    PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(N, N));
    write8(plane, ChannelGray, pattern(3));
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    // The table must be the full ramp, the same one by which an import recognises a gray image.
    EXPECT_EQ(image.colorTable(), rampTable());
    const std::vector<std::uint8_t> p = pattern(3);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            ASSERT_EQ(image.scanLine(y)[x], p[size_t(y) * N + x]);
}

TEST(DataStorage2QImage, GrayUniformlyOpaqueAlphaIsDropped)
{
    PixelPlane plane(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt16, SizeT<int>(N, N));
    // The gray level is the 16-bit form of 90, 257 * 90 = 23130, so narrowing it to a byte has to
    // give exactly 90. An alpha of 65535 throughout holds no information, which allows the plain
    // indexed format.
    const std::uint16_t full = 65535, level = 257 * 90;
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &full);
    plane.channelReadWrite(ChannelGray)->fillRect(plane.bounds(), &level);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.scanLine(64)[64], 90);
}

// A layer that is transparent everywhere must not turn into an opaque picture.
TEST(DataStorage2QImage, GrayUniformlyTransparentAlphaStaysTransparent)
{
    // Alpha is deliberately not written: the test relies on a new channel reading 0. Uniform alpha
    // alone is thus no reason to drop the channel; it also has to be opaque.
    PixelPlane plane(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt8, SizeT<int>(N, N));
    write8(plane, ChannelGray, pattern(0));
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    // Steps of 8 from 0 to 64 reach both the first and the last row and column, with 81 pixels
    // checked in place of 4225.
    for (int y = 0; y < N; y += 8)
        for (int x = 0; x < N; x += 8)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

TEST(DataStorage2QImage, GrayVaryingAlphaGoesThroughTheGrayToSRGBConverter)
{
    PixelPlane plane(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt8, SizeT<int>(N, N));
    write8(plane, ChannelGray, pattern(0));
    write8(plane, ChannelAlpha, pattern(9));
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    const std::vector<std::uint8_t> gray = pattern(0), alpha = pattern(9);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const QRgb p = image.pixel(x, y);
            const size_t i = size_t(y) * N + x;
            ASSERT_EQ(qAlpha(p), alpha[i]);
            // Neutral within the rounding of the white point adaptation, and
            // on the sRGB curve of the gray profile's light (exponent 2.0).
            ASSERT_NEAR(qRed(p), qGreen(p), 1);
            ASSERT_NEAR(qBlue(p), qGreen(p), 1);
            // Level 128 is 0.252 in the gray profile's light and comes out as sRGB 137. Copying
            // the gray byte into the three colours would give 128 and fail.
            ASSERT_NEAR(qGreen(p), srgbOfLight(std::pow(gray[i] / 255.0, 2.0)), 2) << x << "," << y;
        }
}

TEST(DataStorage2QImage, ForcedRGBOnGrayGivesOpaqueRGB32OrARGB32)
{
    for (bool withAlpha : {false, true}) {
        PixelPlane plane(withAlpha ? ChannelSet(2, ChannelGray, ChannelAlpha) : ChannelSet(1, ChannelGray),
                         ChannelTypeFloat, SizeT<int>(N, N));
        // White stays white whatever the gray curve is, so the expected 255 doesn't depend on the
        // profile and the test can concentrate on the formats and on float samples.
        const float level = 1.0f, opaque = 1.0f;
        plane.channelReadWrite(ChannelGray)->fillRect(plane.bounds(), &level);
        if (withAlpha) plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &opaque);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, plane, true));
        // With forced RGB an existing Alpha channel selects ARGB32 even though it is opaque
        // throughout. Only the unforced form drops such a channel and returns an indexed image.
        EXPECT_EQ(image.format(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < N; y += 16)
            for (int x = 0; x < N; x += 16) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
                ASSERT_NEAR(qRed(image.pixel(x, y)), 255, 1);
                ASSERT_NEAR(qBlue(image.pixel(x, y)), 255, 1);
            }
    }
}

// A mask or selection channel is not transparency.
TEST(DataStorage2QImage, MaskNeverReachesTheAlphaByte)
{
    // There is a mask with varying values but no Alpha, so the image has to be RGB32. The linear
    // profile makes the pixels go through a colour conversion rather than a plain copy.
    PixelPlane plane(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelMask), ChannelTypeUInt8,
                     SizeT<int>(N, N), linearRGBProfile());
    write8(plane, ChannelMask, pattern(4));
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, true));
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
}

namespace {

// Four palette entries and indices cut down to 0..3, so that no sample points past the palette's
// count. The fixture serves both the indexed and the expanded output.
PixelPlane indexedPlane(bool withAlpha)
{
    DataPalettePtr palette(new DataPalette);
    palette->count = 4;
    palette->entries[0] = qRgb(255, 0, 0);
    palette->entries[1] = qRgb(0, 255, 0);
    palette->entries[2] = qRgb(0, 0, 255);
    // Three different components, so that a swapped byte order would be noticed; the entries above
    // have only 0 and 255.
    palette->entries[3] = qRgb(10, 20, 30);
    PixelPlane plane(palette, SizeT<int>(N, N));
    // The constructor from a palette is given no channel set, so the alpha channel has to be added
    // afterwards.
    if (withAlpha) plane.addChannel(ChannelAlpha, ChannelTypeUInt8);
    std::vector<std::uint8_t> index = pattern(0);
    for (std::uint8_t& i : index)
        i &= 3;
    write8(plane, ChannelIndexed, index);
    if (withAlpha) write8(plane, ChannelAlpha, pattern(11));
    return plane;
}

} // namespace

TEST(DataStorage2QImage, IndexedPlaneGivesIndexedImageWithThePalette)
{
    const PixelPlane plane = indexedPlane(false);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, plane, false));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    // The table must have the palette's own count, not be filled up to 256 entries.
    ASSERT_EQ(image.colorCount(), 4);
    EXPECT_EQ(image.color(3), qRgb(10, 20, 30));
    const std::vector<std::uint8_t> index = read8(plane, ChannelIndexed);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            ASSERT_EQ(image.scanLine(y)[x], index[size_t(y) * N + x]);
}

TEST(DataStorage2QImage, IndexedForcedToRGBIsExpandedThroughThePalette)
{
    for (bool withAlpha : {false, true}) {
        const PixelPlane plane = indexedPlane(withAlpha);
        QImage image;
        ASSERT_TRUE(DataStorage2QImage(image, plane, true));
        ASSERT_EQ(image.format(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const std::vector<std::uint8_t> index = read8(plane, ChannelIndexed), alpha = pattern(11);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const size_t i = size_t(y) * N + x;
                const QRgb p = image.pixel(x, y);
                // Colour and alpha are compared apart: the colour comes from the palette entry,
                // the alpha from the plane's Alpha channel, or 255 where there is none. The
                // palette's own alpha byte is masked out.
                ASSERT_EQ(p & 0xFFFFFFu, plane.palette()->entries[index[i]] & 0xFFFFFFu) << x << "," << y;
                ASSERT_EQ(qAlpha(p), withAlpha ? alpha[i] : 255) << x << "," << y;
            }
    }
}

TEST(DataStorage2QImage, PyramidLevelGivesTheSameImageAsItsPlane)
{
    const PixelPlane plane = rgbPlane(true);
    DataPyramid pyramid(plane);
    // A fatal check, since level(0) is used below and needs at least one level.
    ASSERT_GT(pyramid.levelCount(), 0);
    QImage fromPlane, fromLevel;
    ASSERT_TRUE(DataStorage2QImage(fromPlane, plane, true));
    ASSERT_TRUE(DataStorage2QImage(fromLevel, pyramid.level(0), true));
    EXPECT_EQ(fromLevel, fromPlane);
    // The reduced level is checked for its dimensions only, as its samples are not those of the
    // plane.
    if (pyramid.levelCount() > 1) {
        QImage half;
        ASSERT_TRUE(DataStorage2QImage(half, pyramid.level(1), true));
        EXPECT_EQ(half.size(), QSize(pyramid.level(1).width(), pyramid.level(1).height()));
    }
}

TEST(DataStorage2QImage, RoundTripOfARGB32IsExact)
{
    // Starts from an empty plane, so layout and sample type come from the image alone. As the
    // import leaves no profile behind, the way back does no colour conversion and the result can
    // be compared bit for bit.
    PixelPlane plane;
    ASSERT_TRUE(QImage2DataStorage(plane, argbImage(), false, true));
    QImage back;
    ASSERT_TRUE(DataStorage2QImage(back, plane, true));
    EXPECT_EQ(back, argbImage());
}
