// What the options derive from the data: bits per pixel and run-length
// coding of bitmaps, the JPEG encoder's colour space, the PNG colour type
// and depth, and the depth of the layered document and PSD data.
#include "formats/core/tests/TestFormat.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/options/RecordList.h"
#include "formats/options/tests/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// Builds save options from a chosen colour space, channel type and feature set and compares what
// they work out with tables of expected numbers. The fixture keeps an application running whose
// settings supply the stored choices; a case stores its keys first and makes the options
// afterwards, because they are read during construction. The options are locals of the test
// bodies, so they are gone before the fixture drops the application. The record list needs no
// application and is tested by counting living records.
constexpr BaseCapsFlags kAlpha(CapTransparency);
// A feature set without transparency: the rows that pass it show that a stored UsedAlpha of true
// has no effect when the data has no alpha.
constexpr BaseCapsFlags kNoAlpha(CapProfile);

class DerivedValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to be chosen before the application is made, because the application
        // brings its settings object with it. Clearing then removes whatever earlier options wrote
        // back.
        OptionsTest::usePrivateSettingsFolder();
        app = std::make_unique<QorvaApplication>(OptionsTest::argc(), OptionsTest::argv());
        app->settings.clear();
    }
    void TearDown() override
    {
        // The settings are a member of the application, so they must be emptied before it is
        // destroyed.
        app->settings.clear();
        app.reset();
    }

    std::unique_ptr<QorvaApplication> app;
    test::ScriptedFormat format;
};

TEST_F(DerivedValuesTest, BitmapBitCountAndRunLengthCoding)
{
    struct Case
    {
        const char* name;
        ColorSpace space;
        BaseCapsFlags features;
        bool storedUsedAlpha;
        int bitCount;
        bool canCompress;
        bool compress; // with "Compress" stored true
    };
    // Only gray can be run-length coded, so the stored "Compress" survives in the first row and
    // reads false in the others. For RGB the alpha choice decides the pixel size: 4 channels of 8
    // bits give 32, and 3 give 24 once UsedAlpha is stored false.
    const Case cases[] = {
        {"gray keeps the stored run-length choice", ColorSpaceGray, kAlpha, true, 8, true, true},
        {"RGB with alpha kept", ColorSpaceRGB, kAlpha, true, 32, false, false},
        {"RGB with alpha not kept", ColorSpaceRGB, kAlpha, false, 24, false, false},
        {"RGB without alpha", ColorSpaceRGB, kNoAlpha, true, 24, false, false},
        {"CMYK with alpha", ColorSpaceCMYK, kAlpha, true, 32, false, false},
        {"Lab", ColorSpaceLab, kNoAlpha, true, 24, false, false},
        {"Indexed with alpha", ColorSpaceIndexed, kAlpha, true, 32, false, false},
        {"no colour space", ColorSpaceNone, kAlpha, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Options write their values back when they are destroyed, so both keys are stored again
        // for each case instead of being inherited from the previous one.
        app->settings.setValue(QStringLiteral("FileOptions/BMP/UsedAlpha"), c.storedUsedAlpha);
        app->settings.setValue(QStringLiteral("FileOptions/BMP/Compress"), true);
        FileSaveOptionsBMP options(&format, c.space, ChannelTypeUInt8, c.features, LostFeaturesFlags(),
                                   false);
        EXPECT_EQ(options.bitCount, c.bitCount);
        EXPECT_EQ(options.canCompress, c.canCompress);
        EXPECT_EQ(options.compress, c.compress);
    }
}

TEST_F(DerivedValuesTest, JpegColorModeFollowsTheColourSpaceOnly)
{
    // Gray and CMYK have numbers of their own; Lab, Indexed and even a missing colour space share
    // the 2 of RGB. Neither the sample size nor the alpha feature may change the result.
    const std::pair<ColorSpace, int> cases[] = {{ColorSpaceGray, 1},    {ColorSpaceRGB, 2},
                                                {ColorSpaceCMYK, 4},    {ColorSpaceLab, 2},
                                                {ColorSpaceIndexed, 2}, {ColorSpaceNone, 2}};
    for (const auto& c : cases) {
        for (ChannelType type : {ChannelTypeUInt8, ChannelTypeUInt16}) {
            FileSaveOptionsJpeg options(&format, c.first, type, kAlpha, LostFeaturesFlags(), false);
            EXPECT_EQ(options.colorMode, c.second) << "colour space " << c.first << ", type " << type;
        }
    }
}

TEST_F(DerivedValuesTest, PngColorTypeAndDepth)
{
    struct Case
    {
        const char* name;
        ColorSpace space;
        ChannelType type;
        BaseCapsFlags features;
        bool storedUsedAlpha;
        int colorType;
        int bitDepth;
    };
    // In PNG colour types 2 stands for colour and 4 for alpha, so RGB with alpha gives 2 + 4 = 6
    // and gray with alpha gives 4. Palette data stays 3 whatever the alpha choice. Float samples
    // drop to 8 bits, while 16-bit samples keep their depth.
    const Case cases[] = {
        {"gray with alpha kept", ColorSpaceGray, ChannelTypeUInt8, kAlpha, true, 4, 8},
        {"gray with alpha not kept", ColorSpaceGray, ChannelTypeUInt8, kAlpha, false, 0, 8},
        {"gray without alpha", ColorSpaceGray, ChannelTypeUInt8, kNoAlpha, true, 0, 8},
        {"Indexed even with alpha", ColorSpaceIndexed, ChannelTypeUInt8, kAlpha, true, 3, 8},
        {"16-bit RGB without alpha", ColorSpaceRGB, ChannelTypeUInt16, kNoAlpha, true, 2, 16},
        {"16-bit RGB with alpha", ColorSpaceRGB, ChannelTypeUInt16, kAlpha, true, 6, 16},
        {"float RGB writes 8 bits", ColorSpaceRGB, ChannelTypeFloat, kNoAlpha, true, 2, 8},
        {"Lab with alpha", ColorSpaceLab, ChannelTypeUInt8, kAlpha, true, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settings.setValue(QStringLiteral("FileOptions/PNG/UsedAlpha"), c.storedUsedAlpha);
        FileSaveOptionsPNG options(&format, c.space, c.type, c.features, LostFeaturesFlags(), false);
        EXPECT_EQ(options.colorType, c.colorType);
        EXPECT_EQ(options.bitDepth, c.bitDepth);
        // The colour type does not replace the colour space: Lab data gets type 6 but still
        // reports Lab.
        EXPECT_EQ(options.colorSpace, c.space);
    }
    // The panel's alpha choice changes the type through UpdateColorType.
    FileSaveOptionsPNG options(&format, ColorSpaceRGB, ChannelTypeUInt8, kAlpha, LostFeaturesFlags(), false);
    // Set explicitly, so that the result does not depend on the value the last case left in the
    // settings. UpdateColorType follows each change because the type is derived from the current
    // choice.
    options.SetUsedAlpha(true);
    options.UpdateColorType();
    EXPECT_EQ(options.colorType, 6);
    options.SetUsedAlpha(false);
    options.UpdateColorType();
    EXPECT_EQ(options.colorType, 2);
}

TEST_F(DerivedValuesTest, DocumentAndPsdDepthFromTheChannelType)
{
    // Unlike PNG, these two formats keep float depths: 4-byte samples give 4 * 8 = 32 bits and
    // 8-byte samples give 64.
    const std::pair<ChannelType, int> depths[] = {
        {ChannelTypeUInt8, 8}, {ChannelTypeUInt16, 16}, {ChannelTypeFloat, 32}, {ChannelTypeDouble, 64}};
    for (const auto& d : depths) {
        FileSaveOptionsQorva document(&format, ColorSpaceLab, d.first, kAlpha, LostFeaturesFlags(), false);
        EXPECT_EQ(document.bitDepth, d.second);
        EXPECT_EQ(document.colorSpace, ColorSpaceLab);
        FileSaveOptionsPSD psb(&format, ColorSpaceCMYK, d.first, kAlpha, LostFeaturesFlags(), 2, false);
        EXPECT_EQ(psb.bitDepth, d.second);
        EXPECT_EQ(psb.colorSpace, ColorSpaceCMYK);
        EXPECT_EQ(psb.version, 2);
        // The options only hold these lists; they stay empty until a writing format adds records.
        EXPECT_TRUE(psb.layers.IsEmpty());
        EXPECT_TRUE(document.snapshots.IsEmpty());
    }
}

// A record that counts its living copies, standing for a writer's record.
struct CountedRecord
{
    // The declared copy constructor suppresses the implicit move, so a vector that moves its
    // elements copies them and the count stays exact.
    static int alive;
    CountedRecord() { ++alive; }
    CountedRecord(const CountedRecord&) { ++alive; }
    ~CountedRecord() { --alive; }
};
int CountedRecord::alive = 0;

TEST(RecordListTest, RecordsLiveUntilReleasedOrDestroyed)
{
    {
        RecordList<CountedRecord> list;
        EXPECT_TRUE(list.IsEmpty());
        // The first Records() call allocates the vector, and resize constructs three records in
        // it.
        list.Records().resize(3);
        EXPECT_FALSE(list.IsEmpty());
        EXPECT_EQ(CountedRecord::alive, 3);
        list.Release();
        EXPECT_EQ(CountedRecord::alive, 0);
        EXPECT_TRUE(list.IsEmpty());
        // Records() must work again after Release(), which left a null pointer. These two records
        // are left for the destructor at the end of the scope.
        list.Records().resize(2);
    }
    EXPECT_EQ(CountedRecord::alive, 0) << "destroying the list releases its records";
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
