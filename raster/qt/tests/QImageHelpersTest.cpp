// Tests of the Qt image helpers: the quick reduction and its sized forms,
// channel pictures per sample type, thumbnail sizes and contents, the sRGB
// to profile conversion and resource cursors (which need a GUI application).
#include "raster/qt/QImageHelpers.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cGammaTable.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;
using Qorva::SizeT;
using Qorva::CMM::cProfile;

namespace {

// Pixmaps and cursors need a GUI application; offscreen unless told otherwise.
// It lives until the process ends: the offscreen platform leaves its screen
// behind when the application is destroyed.
using GuiEnvironment = Qorva::TestSupport::ApplicationEnvironment<QGuiApplication>;
// GoogleTest takes ownership of the registered environment and sets it up before the first test,
// so nothing here deletes it.
testing::Environment* const guiEnvironment = testing::AddGlobalTestEnvironment(
    new GuiEnvironment("raster_qt_tests", GuiEnvironment::OffscreenUnlessChosen));

// The pixel is stored as a raw word in the image's own format. For a premultiplied format the
// caller passes components already multiplied by alpha, as in 0x80402010, where none exceeds the
// alpha 0x80.
QImage filledImage(int w, int h, QImage::Format format, QRgb pixel)
{
    QImage image(w, h, format);
    image.fill(pixel);
    return image;
}

// Reads the stored 32 bits directly, because QImage::pixel() reports RGB32 pixels as opaque and
// converts premultiplied ones. Valid only for formats of 32 bits per pixel.
std::uint32_t word(const QImage& image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// Averages each of the four bytes on its own and rounds down: 0xFF and 0x02 give 257 / 2 = 128.
// Each sum is halved before it is shifted back, so no carry reaches the neighbouring byte.
std::uint32_t mean(std::uint32_t p, std::uint32_t q)
{
    std::uint32_t r = 0;
    for (int k = 0; k < 4; ++k)
        r |= ((((p >> (8 * k)) & 0xFF) + ((q >> (8 * k)) & 0xFF)) / 2) << (8 * k);
    return r;
}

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

// ---- quick reduction ----

TEST(CheatScaled, FourByFourToTwoByTwoAveragesInTwoStages)
{
    // Every byte of each 2 x 2 block holds 0, 1 (first row) and 2, 3 (second).
    QImage image(4, 4, QImage::Format_ARGB32);
    // Multiplying by 0x01010101 copies the small value into all four bytes, so alpha goes through
    // the same averaging as the colours. The pixel at (1, 1) becomes 0x03030303.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<std::uint32_t*>(image.scanLine(y))[x] =
                0x01010101u * std::uint32_t((y % 2) * 2 + x % 2);
    const QImage small = CheatScaled(image, 2, 2);
    ASSERT_EQ(small.size(), QSize(2, 2));
    EXPECT_EQ(small.format(), QImage::Format_ARGB32);
    // Both stages have to round down. Rounding up would give avg(1, 3) = 2, and so would rounding
    // the plain mean 1.5 to nearest.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(word(small, x, y), 0x01010101u); // avg(avg(0, 1), avg(2, 3)) = avg(0, 2) = 1
}

TEST(CheatScaled, ExactHalvingUsesEachTwoByTwoBlock)
{
    // 130 x 66 of varied words, halved: each pixel from its own block, alpha averaged too.
    QImage image(130, 66, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<std::uint32_t*>(image.scanLine(y))[x] =
                std::uint32_t(x * 2654435761u ^ y * 40503u);
    const QImage half = CheatScaled(image, 65, 33);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 65; ++x) {
            // The pairs of each row are averaged first and the two row results second. Rounding at
            // each stage shows: the bytes 0, 1 over 1, 2 give avg(0, 1) = 0, whereas their sum 4
            // divided by 4 would give 1.
            const std::uint32_t expected =
                mean(mean(word(image, 2 * x, 2 * y), word(image, 2 * x + 1, 2 * y)),
                     mean(word(image, 2 * x, 2 * y + 1), word(image, 2 * x + 1, 2 * y + 1)));
            ASSERT_EQ(word(half, x, y), expected) << x << "," << y;
        }
}

TEST(CheatScaled, EnlargementRepeatsSourcePixels)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 0, 0));
    image.setPixel(1, 0, qRgb(20, 0, 0));
    image.setPixel(0, 1, qRgb(30, 0, 0));
    image.setPixel(1, 1, qRgb(40, 0, 0));
    const QImage big = CheatScaled(image, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(big.pixel(x, y), image.pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(CheatScaled, ColumnsAndRowsRoundTheirThreeQuarterTapsApart)
{
    // 3 pixels to 256, step 3: the column tap at (3 x 3) / 4 + 170 x 3 = 512
    // reads pixel 2, the row tap at 3 / 2 + 3 / 4 + 170 x 3 = 511 pixel 1.
    QImage row(3, 1, QImage::Format_RGB32), column(1, 3, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        row.setPixel(i, 0, qRgb(40 * i, 0, 0));
        column.setPixel(0, i, qRgb(40 * i, 0, 0));
    }
    // Positions are in 256ths of a source pixel, hence 512 is pixel 2 and 511 still pixel 1. Along
    // the row the two taps fall on reds 40 and 80 and give 60; along the column both stay in pixel
    // 1 and give 40.
    EXPECT_EQ(word(CheatScaled(row, 256, 1), 170, 0), mean(row.pixel(1, 0), row.pixel(2, 0)));
    EXPECT_EQ(word(CheatScaled(column, 1, 256), 0, 170), column.pixel(0, 1));
}

TEST(CheatScaled, DegenerateSizesAndFormats)
{
    // Target sides below one are raised to one, so the result is a real image and not a null one.
    EXPECT_EQ(CheatScaled(filledImage(5, 5, QImage::Format_RGB32, 0xFF102030u), 0, -5).size(), QSize(1, 1));
    EXPECT_TRUE(CheatScaled(QImage(), 4, 4).isNull());
    EXPECT_TRUE(CheatScaled_ToWidth(QImage(), 4).isNull());
    EXPECT_TRUE(CheatScaled_FitToSize(QImage(), 4).isNull());
    // Formats other than the two 32-bit ones are converted first.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3)});
    indexed.fill(0);
    const QImage rgb = CheatScaled(indexed, 2, 2);
    EXPECT_EQ(rgb.format(), QImage::Format_RGB32);
    EXPECT_EQ(rgb.pixel(1, 1), qRgb(1, 2, 3));
    // A premultiplied source ends in plain ARGB32, while the opaque palette above ended in RGB32.
    const QImage withAlpha =
        CheatScaled(filledImage(4, 4, QImage::Format_ARGB32_Premultiplied, 0x80402010u), 2, 2);
    EXPECT_EQ(withAlpha.format(), QImage::Format_ARGB32);
}

struct FitCase
{
    int w, h, size, ew, eh;
};

class FitToSize : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitToSize, GivesTheLongerSideTheSize)
{
    const FitCase& c = GetParam();
    const QImage out =
        CheatScaled_FitToSize(filledImage(c.w, c.h, QImage::Format_RGB32, 0xFF808080u), c.size);
    EXPECT_EQ(out.size(), QSize(c.ew, c.eh));
}

// The shorter side follows the ratio: 300 x 200 at 150 gives 200 x 150 / 300 = 100. This form also
// enlarges, 100 x 50 to 300 x 150. For 1000 x 3 at 100 the height would be 0.3 but is kept at 1.
INSTANTIATE_TEST_SUITE_P(Sizes, FitToSize,
                         testing::Values(FitCase{300, 200, 150, 150, 100}, FitCase{200, 300, 150, 100, 150},
                                         FitCase{200, 200, 150, 150, 150}, FitCase{150, 100, 150, 150, 100},
                                         FitCase{100, 50, 300, 300, 150}, FitCase{1000, 3, 100, 100, 1}));

TEST(CheatScaled, FitToSizeKeepsAnImageOfTheRightSizeAsItIs)
{
    const QImage rgb = filledImage(150, 100, QImage::Format_RGB32, 0xFF808080u);
    // Equal cache keys mean that both images share one pixel buffer, so the source itself is
    // returned. A deep copy with identical pixels would have another key.
    EXPECT_EQ(CheatScaled_FitToSize(rgb, 150).cacheKey(), rgb.cacheKey());
    QImage indexed(150, 100, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0)});
    indexed.fill(0);
    EXPECT_EQ(CheatScaled_FitToSize(indexed, 150).format(), QImage::Format_Indexed8);
}

// ---- channel pictures ----

template <class T> struct SampleOf;
// Turns an 8-bit level into the same level of the sample type, so one set of expected pixels
// serves all four types. The primary template has no body, so a type without a specialisation
// fails to compile.
template <> struct SampleOf<std::uint8_t>
{
    static constexpr int type = ChannelTypeUInt8;
    static std::uint8_t of(int v8) { return std::uint8_t(v8); }
};
template <> struct SampleOf<std::uint16_t>
{
    static constexpr int type = ChannelTypeUInt16;
    // Multiplying by 257 repeats the byte in both halves: 128 becomes 0x8080 and 255 becomes
    // 65535, the full range.
    static std::uint16_t of(int v8) { return std::uint16_t(v8 * 257); }
};
template <> struct SampleOf<float>
{
    static constexpr int type = ChannelTypeFloat;
    static float of(int v8) { return float(v8) * (1.0f / 255.0f); }
};
template <> struct SampleOf<double>
{
    static constexpr int type = ChannelTypeDouble;
    static double of(int v8) { return double(v8) * (1.0 / 255.0); }
};

// Typed suites get an index in their name, such as ChannelPicture/0, so the plain test below can
// use the same name without a clash.
template <class T> class ChannelPicture : public testing::Test
{
};

using SampleTypes = testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(ChannelPicture, SampleTypes);

TYPED_TEST(ChannelPicture, ColourScaledBySampleAcrossTiles)
{
    // 65 x 65: sample 255 left of column 64, 128 in column 64 (the next tile), 0 in the last row.
    DataChannel channel(SizeT<int>(65, 65), SampleOf<TypeParam>::type);
    std::vector<TypeParam> values(65 * 65);
    // The row is tested first, so the corner (64, 64) is 0 and not 128. With 64-pixel tiles the
    // 65th row and column fall in partly filled tiles.
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            values[size_t(y) * 65 + x] = SampleOf<TypeParam>::of(y == 64 ? 0 : x == 64 ? 128 : 255);
    fillChannel(channel, values);
    QImage image;
    DataChannel2QImage(image, &channel, QColor(255, 128, 0), false);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(65, 65));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 128, 0, 255));
    EXPECT_EQ(image.pixel(63, 63), qRgba(255, 128, 0, 255));
    // (255 x 128 + 127) / 255 = 128 and (128 x 128 + 127) / 255 = 64.
    EXPECT_EQ(image.pixel(64, 0), qRgba(128, 64, 0, 255));
    EXPECT_EQ(image.pixel(64, 63), qRgba(128, 64, 0, 255));
    EXPECT_EQ(image.pixel(10, 64), qRgba(0, 0, 0, 255));
}

TEST(ChannelPicture, MissingOrEmptyChannelGivesNullImage)
{
    // The image starts non-null, so the test fails if the call merely returns without resetting
    // it. For the same reason it is made anew before the second call.
    QImage image(3, 3, QImage::Format_RGB32);
    DataChannel2QImage(image, nullptr, Qt::white, false);
    EXPECT_TRUE(image.isNull());
    const DataChannel empty(SizeT<int>(0, 5), ChannelTypeUInt8);
    image = QImage(3, 3, QImage::Format_RGB32);
    DataChannel2QImage(image, &empty, Qt::white, false);
    EXPECT_TRUE(image.isNull());
}

// ---- thumbnails ----

struct ThumbCase
{
    int w, h, size, ew, eh;
};

class ChannelThumbnail : public testing::TestWithParam<ThumbCase>
{
};

TEST_P(ChannelThumbnail, HasTheSizeAndTheLevel)
{
    const ThumbCase& c = GetParam();
    DataChannel channel(SizeT<int>(c.w, c.h), ChannelTypeUInt16);
    // The sample is passed by address, so the variable must have the channel's own type. 200 x 257
    // = 51400 comes back as 8-bit 200.
    const std::uint16_t level = 200 * 257;
    channel.fillRect(channel.bounds(), &level);
    QImage out;
    ASSERT_TRUE(ThumbnailToQImage(out, &channel, Qt::white, c.size));
    ASSERT_EQ(out.size(), QSize(c.ew, c.eh));
    EXPECT_EQ(out.pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(out.pixel(c.ew - 1, c.eh - 1), qRgb(200, 200, 200));
}

// Thumbnails shrink but do not enlarge: a size of 4000 leaves 1000 x 500 as it is. For 10 x 1000
// at 100 the width is 10 x 100 / 1000 = 1.
INSTANTIATE_TEST_SUITE_P(Sizes, ChannelThumbnail,
                         testing::Values(ThumbCase{1000, 500, 100, 100, 50},
                                         ThumbCase{1000, 500, 600, 600, 300},
                                         ThumbCase{1000, 500, 1000, 1000, 500},
                                         ThumbCase{1000, 500, 4000, 1000, 500},
                                         ThumbCase{10, 1000, 100, 1, 100},
                                         ThumbCase{500, 1000, 256, 128, 256}, ThumbCase{65, 65, 30, 30, 30}));

TEST(ChannelThumbnail, StrongReductionSamplesThenAverages)
{
    // Vertical stripes four pixels wide, reduced 8:1: sampling at twice the
    // size picks one pixel per stripe, the 2 x 2 average then mixes a black
    // and a white one, so every column is mid gray.
    DataChannel channel(SizeT<int>(800, 400), ChannelTypeUInt8);
    std::vector<std::uint8_t> values(800 * 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x)
            values[size_t(y) * 800 + x] = (x / 4) % 2 ? 255 : 0;
    fillChannel(channel, values);
    QImage out;
    ASSERT_TRUE(ThumbnailToQImage(out, &channel, Qt::white, 100));
    ASSERT_EQ(out.size(), QSize(100, 50));
    // Taking one pixel in eight would land on stripes of one colour and give solid black or white.
    // Two neighbouring stripes give (0 + 255) / 2 = 127, and the tolerance of 1 leaves room for
    // rounding.
    for (int x = 0; x < 100; ++x)
        ASSERT_NEAR(qRed(out.pixel(x, 25)), 127, 1) << x;
}

TEST(ChannelThumbnail, SizeBelowOneGivesNullImage)
{
    DataChannel channel(SizeT<int>(100, 100), ChannelTypeUInt8);
    QImage out(2, 2, QImage::Format_RGB32);
    // A size of 0 counts as success with a null result, so callers have to test the image as well
    // as the returned flag.
    EXPECT_TRUE(ThumbnailToQImage(out, &channel, Qt::white, 0));
    EXPECT_TRUE(out.isNull());
}

TEST(PlaneThumbnail, OneGrayChannelIsTheChannelInWhite)
{
    PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(300, 130),
                     ManagerCMM_Profile()->Get(QStringLiteral("*Gray22")));
    std::vector<std::uint8_t> values(300 * 130);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = std::uint8_t(i * 31);
    fillChannel(*plane.channelReadWrite(ChannelGray), values);
    QImage fromPlane, fromChannel;
    ASSERT_TRUE(ThumbnailToQImage(fromPlane, plane, 64));
    ASSERT_TRUE(ThumbnailToQImage(fromChannel, plane.channelReadOnly(ChannelGray), Qt::white, 64));
    // Equality holds only if the plane's gray profile leaves the levels as they are, because the
    // channel call is given no profile.
    EXPECT_EQ(fromPlane, fromChannel);
}

TEST(PlaneThumbnail, RGBAPlaneGivesARGB32OfTheTargetSize)
{
    for (int size : {100, 300, 1000}) {
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                         SizeT<int>(1000, 500));
        const std::uint8_t red = 250, alpha = 100, mask = 7;
        plane.channelReadWrite(ChannelRed)->fillRect(plane.bounds(), &red);
        plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &alpha);
        plane.addChannel(ChannelMask, ChannelTypeUInt8);
        plane.channelReadWrite(ChannelMask)->fillRect(plane.bounds(), &mask);
        QImage out;
        ASSERT_TRUE(ThumbnailToQImage(out, plane, size));
        EXPECT_EQ(out.format(), QImage::Format_ARGB32);
        EXPECT_EQ(out.size(), size >= 1000 ? QSize(1000, 500) : QSize(size, size / 2));
        // Green and blue were not filled and are expected as 0, and the mask must have no effect.
        // Red stays 250 beside alpha 100, which premultiplied storage could not hold, since there
        // red is at most the alpha.
        EXPECT_EQ(out.pixel(out.width() - 1, out.height() - 1), qRgba(250, 0, 0, 100));
    }
}

TEST(PlaneThumbnail, IndexedPlaneShowsItsPaletteColours)
{
    DataPalettePtr palette(new DataPalette);
    palette->count = 2;
    palette->entries[0] = qRgb(0, 0, 0);
    palette->entries[1] = qRgb(30, 60, 90);
    PixelPlane plane(palette, SizeT<int>(1000, 1000));
    plane.addChannel(ChannelAlpha, ChannelTypeUInt8);
    const std::uint8_t one = 1, opaque = 255;
    plane.channelReadWrite(ChannelIndexed)->fillRect(plane.bounds(), &one);
    // The expected qRgb value carries alpha 255, so the alpha channel is filled opaque to match
    // it.
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), &opaque);
    QImage out;
    ASSERT_TRUE(ThumbnailToQImage(out, plane, 100));
    ASSERT_EQ(out.size(), QSize(100, 100));
    EXPECT_EQ(out.pixel(50, 50), qRgb(30, 60, 90));
}

// ---- thumbnails of an area ----

struct AreaCase
{
    // The layer's position x, y is in canvas coordinates and may be negative or beyond the canvas.
    int canvasW, canvasH, size, layerW, layerH, x, y;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AreaCase. Without it a failing case is printed as raw bytes.
void PrintTo(const AreaCase& c, std::ostream* os)
{
    *os << c.canvasW << "x" << c.canvasH << " size " << c.size << ", " << c.layerW << "x" << c.layerH
        << " at " << c.x << "," << c.y;
}

class AreaThumbnail : public testing::TestWithParam<AreaCase>
{
};

// A layer of noise (colour and alpha) on a canvas, in a linear profile: the
// thumbnail of the canvas's area around the layer equals the thumbnail of a
// canvas-size copy of the layer, in every path (no reduction, the quick
// reduction alone, sampling first) and for layers across, beyond or on the
// canvas's edges.
TEST_P(AreaThumbnail, EqualsTheThumbnailOfACanvasCopy)
{
    const AreaCase& c = GetParam();
    const ChannelSet rgba = ChannelSet::standardChannels(ColorSpaceRGB, true);
    const cProfile::ptr_t profile = linearRGBProfile();
    for (const ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16}) {
        PixelPlane layer(rgba, type, SizeT<int>(c.layerW, c.layerH), profile);
        // A seed per channel gives each its own noise, so swapped channels would show as a
        // difference.
        unsigned seed = 1;
        for (Channel id : rgba) {
            const std::vector<std::uint8_t> bytes = noise(c.layerW, c.layerH, seed++);
            if (type == ChannelTypeUInt8) {
                fillChannel(*layer.channelReadWrite(id), bytes);
            } else {
                std::vector<std::uint16_t> words(bytes.size());
                // Adding 3 makes the low byte differ from the high one: 1 becomes 260, or 0x0104.
                // The cast wraps the top value, 255 x 257 + 3 = 65538, to 2; layer and canvas hold
                // the same words, so the comparison is unaffected.
                for (size_t i = 0; i < bytes.size(); ++i)
                    words[i] = std::uint16_t(bytes[i] * 257 + 3);
                fillChannel(*layer.channelReadWrite(id), words);
            }
        }
        PixelPlane canvas(rgba, type, SizeT<int>(c.canvasW, c.canvasH), profile);
        // Parts of the canvas that the layer does not reach stay as created, and the area
        // thumbnail has to give the same there. The target corner can be off the canvas, as with
        // -40, -17.
        for (Channel id : rgba)
            canvas.channelReadWrite(id)->copy(*layer.channelReadOnly(id), layer.bounds(),
                                              Qorva::PointT<int>(c.x, c.y));
        QImage expected, actual;
        ASSERT_TRUE(ThumbnailToQImage(expected, canvas, c.size));
        // The canvas rectangle is shifted into layer coordinates by minus the layer's position. A
        // layer at (1, 63) on 1000 x 700 gives (-1, -63, 999, 637).
        ASSERT_TRUE(ThumbnailToQImage(
            actual, layer, Qorva::RectT<int>(-c.x, -c.y, c.canvasW - c.x, c.canvasH - c.y), c.size));
        // Two null images compare equal, so the comparison below proves something only once this
        // holds.
        ASSERT_FALSE(actual.isNull());
        EXPECT_EQ(actual.format(), expected.format());
        EXPECT_EQ(actual, expected) << "type " << type;
    }
}

// The placements include empty layers, one wholly off the canvas at x = 2000 and one covering it
// entirely, 1200 x 900 at -100. At size 256 the canvas 1000 x 700 shrinks about 3.9:1 and 400 x
// 300 about 1.6:1, while 200 x 100 is not reduced.
INSTANTIATE_TEST_SUITE_P(
    Placements, AreaThumbnail,
    testing::Values(AreaCase{1000, 700, 256, 65, 65, 1, 63}, AreaCase{1000, 700, 256, 300, 200, -40, -17},
                    AreaCase{1000, 700, 256, 130, 90, 950, 650}, AreaCase{1000, 700, 256, 50, 50, 2000, 10},
                    AreaCase{1000, 700, 256, 0, 0, 10, 10}, AreaCase{1000, 700, 256, 0, 5, 10, 10},
                    AreaCase{200, 100, 256, 0, 5, 10, 10}, AreaCase{1000, 700, 256, 1200, 900, -100, -100},
                    AreaCase{1000, 1000, 100, 1, 1, 500, 500}, AreaCase{1000, 1000, 100, 3, 2, 999, 0},
                    AreaCase{300, 2000, 256, 70, 70, 200, 1900}, AreaCase{400, 300, 256, 65, 65, 63, 1},
                    AreaCase{400, 300, 256, 1, 1, 0, 299}, AreaCase{200, 100, 256, 65, 65, 150, 60}));

// A channel of one level but for a rectangle of noise: its thumbnail told
// that only the rectangle differs equals the thumbnail of a copy of the area,
// in 8 and 16 bits and whatever the size.
TEST(AreaThumbnail, ChannelBusyOnlyInARectangleEqualsACopy)
{
    for (const ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16}) {
        DataChannel channel(SizeT<int>(1000, 700), type);
        const std::uint8_t level8 = 77;
        const std::uint16_t level16 = 77 * 257 + 5;
        channel.fillRect(channel.bounds(), type == ChannelTypeUInt8 ? static_cast<const void*>(&level8)
                                                                    : static_cast<const void*>(&level16));
        DataChannel data(SizeT<int>(65, 65), type);
        const std::vector<std::uint8_t> bytes = noise(65, 65, 9);
        if (type == ChannelTypeUInt8) {
            fillChannel(data, bytes);
        } else {
            std::vector<std::uint16_t> words(bytes.begin(), bytes.end());
            // The largest word is 255 x 251 = 64005, so here the product fits 16 bits without
            // wrapping.
            for (auto& w : words)
                w = std::uint16_t(w * 251);
            fillChannel(data, words);
        }
        // Both rectangles are in the channel's coordinates. The busy one must enclose all the
        // noise, here 366 - 301 = 65 columns and as many rows, because the rest is taken as one
        // level.
        const Qorva::RectT<int> busy(301, 199, 366, 264), area(100, 50, 900, 650);
        channel.copy(data, data.bounds(), busy.topLeft());
        DataChannel copy(area.size(), type);
        // In the copy the noise starts at column 301 - 100 = 201, so it crosses the tile boundary
        // at 256 instead of 320. A result that depended on tile positions would differ.
        copy.copy(channel, area, Qorva::PointT<int>(0, 0));
        for (int size : {100, 256, 500, 800}) {
            QImage expected, actual;
            ASSERT_TRUE(ThumbnailToQImage(expected, &copy, QColor(200, 150, 255), size));
            ASSERT_TRUE(ThumbnailToQImage(actual, &channel, area, busy, QColor(200, 150, 255), size));
            EXPECT_EQ(actual, expected) << "type " << type << " size " << size;
        }
    }
}

// ---- sRGB into a profile ----

TEST(ConvertQImage_sRGBtoProfile, ConvertsRowsInPlace)
{
    QImage image = filledImage(65, 3, QImage::Format_ARGB32, qRgba(128, 128, 128, 77));
    ConvertQImage_sRGBtoProfile(image, linearRGBProfile());
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    // The columns lie at the start and on both sides of a 64-pixel boundary. The tolerance of 2
    // allows for rounding in the transform, but alpha is not a colour and has to come back
    // exactly.
    for (int x : {0, 63, 64}) {
        EXPECT_NEAR(qRed(image.pixel(x, 2)), 55, 2);
        EXPECT_NEAR(qBlue(image.pixel(x, 2)), 55, 2);
        EXPECT_EQ(qAlpha(image.pixel(x, 2)), 77);
    }
}

TEST(ConvertQImage_sRGBtoProfile, NothingToConvertOrNullImage)
{
    const QImage original = filledImage(5, 5, QImage::Format_RGB32, qRgb(1, 128, 250));
    QImage image = original;
    ConvertQImage_sRGBtoProfile(image, ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
    EXPECT_EQ(image, original);
    image = original;
    ConvertQImage_sRGBtoProfile(image, cProfile::ptr_t());
    EXPECT_EQ(image, original);
    QImage null;
    ConvertQImage_sRGBtoProfile(null, linearRGBProfile());
    EXPECT_TRUE(null.isNull());
    // Another format is converted to 32 bits first.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3)});
    indexed.fill(0);
    // The change of format happens even without a profile, when there are no colours to convert.
    ConvertQImage_sRGBtoProfile(indexed, cProfile::ptr_t());
    EXPECT_EQ(indexed.format(), QImage::Format_RGB32);
}

// ---- resource cursors ----

namespace {

using Qorva::TestSupport::MessageCapture;

} // namespace

TEST(LoadResourceCursor, PrefersTheCursorsFolder)
{
    const QCursor cursor = LoadResourceCursor("both.png", 1, 2);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 2));
}

TEST(LoadResourceCursor, FallsBackToResourcesFolderWithCentreHotSpot)
{
    // A hot spot of -1, -1 asks for the centre: 12 / 2 = 6 and 10 / 2 = 5.
    const QCursor cursor = LoadResourceCursor("fallback.png", -1, -1);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(12, 10));
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 5));
}

TEST(LoadResourceCursor, MissingResourceGivesMessageAndArrow)
{
    MessageCapture log;
    const QCursor cursor = LoadResourceCursor("nowhere.png", 3, 3);
    const QStringList capturedCritical = log.critical();
    EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
    // front() on an empty list is undefined, so the count is asserted first. The newline at the
    // end is part of the expected message.
    ASSERT_EQ(capturedCritical.size(), 1);
    EXPECT_EQ(
        capturedCritical.front(),
        QStringLiteral("Resource nowhere.png not found (searched: :/cursors and :/cursors/Resources)\n"));
}
