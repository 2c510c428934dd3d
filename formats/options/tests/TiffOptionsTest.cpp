// The TIFF options' limits from the image: whole, strips or tiles, the rows a
// strip may hold, the compressions offered, and the division keys that are
// written but never read.
#include "formats/core/tests/TestFormat.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/options/tests/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using Tiff = FileSaveOptionsTiff;

// Each test runs against a fresh application object whose settings are emptied first, so an
// options object starts from its defaults plus whatever the test stored. A test stores its keys,
// builds options through make() and reads their public fields. Options read the settings when
// built and write them back when destroyed, so keys go in before make(), and written values are
// checked after the object's scope ends.
class TiffOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must precede the application, whose settings member is opened while it is constructed.
        OptionsTest::usePrivateSettingsFolder();
        app = std::make_unique<QorvaApplication>(OptionsTest::argc(), OptionsTest::argv());
        app->settings.clear();
    }
    // The test body's options are gone by now, so clearing also removes what their destruction
    // wrote.
    void TearDown() override
    {
        app->settings.clear();
        // Qt allows one application object at a time, so this one goes before the next SetUp makes
        // another.
        app.reset();
    }

    // The default features lack CapTransparency, so alpha is not kept unless a test passes other
    // flags.
    std::unique_ptr<Tiff> make(ColorSpace space, ChannelType type, SizeT<int> size,
                               BaseCapsFlags features = BaseCapsFlags(CapProfile))
    {
        return std::make_unique<Tiff>(&format, space, type, size, features, LostFeaturesFlags(), false);
    }

    std::unique_ptr<QorvaApplication> app;
    test::ScriptedFormat format;
};

TEST_F(TiffOptionsTest, DivisionAndRowsPerStripFollowTheImage)
{
    struct Case
    {
        const char* name;
        ColorSpace space;
        ChannelType type;
        SizeT<int> size;
        // 0 means that not even one row fits, or that no row size can be computed; strips are then
        // refused.
        uint32_t maxRows;
        // True below 5,000,000 pixels, whatever the row limit says.
        bool whole;
        // 0 is whole, 1 strips, 2 tiles; tiles are expected only where both others are ruled out.
        int division;
    };
    // The row limits fit 33,554,432 bytes divided by the bytes of one row, rounded down and capped
    // at 320. Colour spaces other than Indexed count one channel more than their colours: 16-bit
    // RGB 60,000 wide takes 60,000 * 4 * 2 = 480,000 bytes a row, which gives 69. At 8,388,609
    // wide a row of four bytes per pixel is 4 bytes over, so the limit is 0. The last area,
    // 4,900,000,000 pixels, exceeds 32 bits.
    const Case cases[] = {
        {"4,999,696 pixels are written whole", ColorSpaceRGB, ChannelTypeUInt8, {2236, 2236}, 320, true, 0},
        {"5,000,000 pixels in strips", ColorSpaceRGB, ChannelTypeUInt8, {2000, 2500}, 320, false, 1},
        {"4,999,999 pixels still whole", ColorSpaceGray, ChannelTypeUInt8, {4999999, 1}, 3, true, 0},
        {"8-bit RGB 3000 wide: 2796 limited to 320",
         ColorSpaceRGB,
         ChannelTypeUInt8,
         {3000, 10},
         320,
         true,
         0},
        {"16-bit RGB 60,000 wide", ColorSpaceRGB, ChannelTypeUInt16, {60000, 100}, 69, false, 1},
        {"8-bit RGB 600,000 wide", ColorSpaceRGB, ChannelTypeUInt8, {600000, 1}, 13, true, 0},
        {"8-bit RGB 8,388,609 wide is tiled", ColorSpaceRGB, ChannelTypeUInt8, {8388609, 1}, 0, false, 2},
        {"CMYK counts five channels", ColorSpaceCMYK, ChannelTypeUInt8, {30000, 1}, 223, true, 0},
        {"gray float counts two of four bytes", ColorSpaceGray, ChannelTypeFloat, {100000, 1}, 41, true, 0},
        {"Lab double", ColorSpaceLab, ChannelTypeDouble, {10000, 1000}, 104, false, 1},
        {"Indexed counts one channel", ColorSpaceIndexed, ChannelTypeUInt8, {200000, 1}, 167, true, 0},
        {"0 wide gets no strips, no division by zero", ColorSpaceRGB, ChannelTypeUInt8, {0, 10}, 0, true, 0},
        {"no colour space gets no strips", ColorSpaceNone, ChannelTypeUInt8, {5000, 5000}, 0, false, 2},
        {"huge area without overflow", ColorSpaceRGB, ChannelTypeUInt8, {70000, 70000}, 119, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = make(c.space, c.type, c.size);
        EXPECT_EQ(options->maxRowsPerStrip, c.maxRows);
        EXPECT_EQ(options->stripsAllowed, c.maxRows != 0);
        EXPECT_EQ(options->wholeAllowed, c.whole);
        EXPECT_EQ(options->division, c.division);
        // The minimum stays 1 even where strips are refused and the maximum is 0.
        EXPECT_EQ(options->minRowsPerStrip, 1u);
    }
}

TEST_F(TiffOptionsTest, JpegOnlyForEightBitDataWhoseAlphaIsNotKept)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        BaseCapsFlags features;
        bool storedUsedAlpha;
        // A bit mask: 31 and 15 differ by 16, the bit for JPEG.
        int allowed;
        int bitsPerSample;
    };
    // Alpha counts as kept only with both CapTransparency and the stored UsedAlpha; the first row
    // stores true without the capability and still gets JPEG.
    const Case cases[] = {
        {"8-bit without alpha", ChannelTypeUInt8, BaseCapsFlags(CapProfile), true, 31, 8},
        {"8-bit with alpha kept", ChannelTypeUInt8, BaseCapsFlags(CapTransparency), true, 15, 8},
        {"8-bit with alpha dropped", ChannelTypeUInt8, BaseCapsFlags(CapTransparency), false, 31, 8},
        {"16-bit", ChannelTypeUInt16, BaseCapsFlags(CapProfile), false, 15, 16},
        {"float", ChannelTypeFloat, BaseCapsFlags(), false, 15, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, since the settings are not cleared between rows and the options
        // read the key on construction.
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/UsedAlpha"), c.storedUsedAlpha);
        const auto options = make(ColorSpaceRGB, c.type, {100, 100}, c.features);
        EXPECT_EQ(options->allowedCompressions, c.allowed);
        EXPECT_EQ(options->bitsPerSample, c.bitsPerSample);
        EXPECT_EQ(options->colorSpace, ColorSpaceRGB);
    }
}

TEST_F(TiffOptionsTest, DivisionKeysAreWrittenButNeverRead)
{
    // stored: tiles of 320 x 160, 99 rows per strip, division 2, for a small image
    app->settings.setValue(QStringLiteral("FileOptions/Tiff/Division"), 2);
    app->settings.setValue(QStringLiteral("FileOptions/Tiff/TileWidth"), 320);
    app->settings.setValue(QStringLiteral("FileOptions/Tiff/TileHeight"), 160);
    app->settings.setValue(QStringLiteral("FileOptions/Tiff/RowsPerStrip"), 99);
    {
        // The inner scope destroys the options at its end, which writes the values checked below.
        auto options = make(ColorSpaceRGB, ChannelTypeUInt8, {100, 100});
        // The defaults, not the stored 2, 320, 160 and 99, show that the keys were ignored.
        EXPECT_EQ(options->division, 0);
        EXPECT_EQ(options->tileWidth, 64u);
        EXPECT_EQ(options->tileHeight, 64u);
        EXPECT_EQ(options->rowsPerStrip, 20u);
        options->division = 1;
        options->tileWidth = 128;
        options->tileHeight = 32;
        options->rowsPerStrip = 48;
    }
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Tiff/Division")).toInt(), 1);
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Tiff/TileWidth")).toInt(), 128);
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Tiff/TileHeight")).toInt(), 32);
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Tiff/RowsPerStrip")).toInt(), 48);
    // Counts every key under the prefix, so adding or dropping a stored option changes this
    // number.
    EXPECT_EQ(app->settings.allKeys().filter(QStringLiteral("FileOptions/Tiff/")).size(), 12);

    // The keys now hold values the options wrote themselves (1, 128, 48), and a new object still
    // starts from the defaults.
    const auto next = make(ColorSpaceRGB, ChannelTypeUInt8, {100, 100});
    EXPECT_EQ(next->division, 0);
    EXPECT_EQ(next->tileWidth, 64u);
    EXPECT_EQ(next->rowsPerStrip, 20u);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
