// The TIFF panel: JPEG only where the data allows it, the JPEG set-up
// (interleaved pixels, rows per strip in multiples of 16, the quality group)
// and its undoing, the transparency choice that takes JPEG away, byte and
// pixel order.
#include "formats/core/tests/TestFormat.h"
#include "formats/optionpanels/SaveOptionsTiff.h"
#include "formats/optionpanels/tests/PanelTestApplication.h"
#include "formats/options/FileSaveOptionsTiff.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using Tiff = FileSaveOptionsTiff;

// Drives the TIFF save panel by clicking real widgets and checks that the options object behind it
// changes with them. Each test writes any stored values it needs, builds options with make(),
// looks up controls by object name with child(), and then reads the options' fields, the widget
// states or the Attention signal. Stored values must be in place before make(), because the
// options take their starting choices from the shared application settings. Destroyed options
// write their choices back there, so the fixture clears the settings around each test.
class TiffPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { settings().clear(); }
    // Options are locals of the test body, so they are destroyed before this runs and the values
    // they store on destruction are wiped too.
    void TearDown() override { settings().clear(); }
    static QSettings& settings() { return PanelTest::app().settings; }

    std::unique_ptr<Tiff> make(ChannelType type, BaseCapsFlags features, SizeT<int> size = {100, 100})
    {
        auto options =
            std::make_unique<Tiff>(&format, ColorSpaceRGB, type, size, features, LostFeaturesFlags(),
                                   /*withPanel=*/true);
        EXPECT_NE(qobject_cast<SaveOptionsTiff*>(options->Panel()), nullptr);
        return options;
    }
    // EXPECT is used because the ASSERT macros need a void function. A missing widget therefore
    // records a failure and still returns null, so a caller that wants to stop there must assert
    // on the pointer itself.
    template <class T = QRadioButton> static T* child(const Tiff& options, const char* name)
    {
        T* found = options.Panel() ? options.Panel()->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The options receive a pointer to this object. As a fixture member it outlives the options
    // created in a test body.
    test::ScriptedFormat format;
};

TEST_F(TiffPanelTest, JpegSetUpAndItsUndoing)
{
    // 8-bit RGB without alpha; rows per strip before JPEG, and the strip limit by width
    struct Case
    {
        uint32_t rows;
        int width;
        uint32_t maxRows;
        uint32_t jpegRows;
        bool stripsOffered;
    };
    // JPEG rounds the rows to the nearest multiple of 16, halves upwards and never below 16: 23
    // gives 16, 24 gives 32, and 7 gives 16 rather than 0. The last two rows cover wide images
    // with a low limit. There 40 stays 40 because 48 would exceed the maximum of 40, and 20 stays
    // 20 because a maximum of 13 leaves no room for even one 16-row strip.
    const Case cases[] = {
        {20, 100, 320, 16, true},   {24, 100, 320, 32, true},    {40, 100, 320, 48, true},
        {7, 100, 320, 16, true},    {23, 100, 320, 16, true},    {8, 100, 320, 16, true},
        {40, 209715, 40, 40, true}, {20, 600000, 13, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.width << " wide");
        const auto options = make(ChannelTypeUInt8, BaseCapsFlags(CapProfile), {c.width, 1});
        ASSERT_EQ(options->maxRowsPerStrip, c.maxRows);
        QRadioButton* jpeg = child(*options, "radioButtonJPEG");
        QRadioButton* planar = child(*options, "radioButtonPlanar");
        QSpinBox* rows = child<QSpinBox>(*options, "spinBoxRPS");
        QGroupBox* quality = child<QGroupBox>(*options, "groupBox_5");
        ASSERT_TRUE(jpeg && planar && rows && quality);
        EXPECT_TRUE(jpeg->isEnabled());
        EXPECT_FALSE(quality->isEnabled());
        // Per-channel pixels are chosen first so that the return to 1 after the JPEG click is a
        // visible change.
        planar->click();
        EXPECT_EQ(options->planar, 2);
        // Set directly and before the JPEG click, since the set-up rounds whatever value it finds
        // at that moment.
        options->rowsPerStrip = c.rows;

        jpeg->click();
        EXPECT_EQ(options->compression, 7);
        EXPECT_EQ(options->rowsPerStrip, c.jpegRows);
        EXPECT_EQ(options->minRowsPerStrip, 16u);
        EXPECT_EQ(options->planar, 1);
        EXPECT_TRUE(child(*options, "radioButtonContig")->isChecked());
        EXPECT_FALSE(planar->isEnabled());
        EXPECT_TRUE(quality->isEnabled());
        // Strips need a maximum of at least the JPEG minimum of 16, so the image with a limit of
        // 13 loses the choice.
        EXPECT_EQ(child(*options, "radioButtonS")->isEnabled(), c.stripsOffered);
        EXPECT_EQ(rows->minimum(), 16);
        EXPECT_EQ(rows->singleStep(), 16);

        // Leaving JPEG brings the minimum and the step back to 1. It also leaves LZW as the stored
        // choice, so the next case again starts with the quality group disabled.
        child(*options, "radioButtonLZW")->click();
        EXPECT_EQ(options->compression, 5);
        EXPECT_TRUE(planar->isEnabled());
        EXPECT_FALSE(quality->isEnabled());
        EXPECT_EQ(options->minRowsPerStrip, 1u);
        EXPECT_EQ(rows->minimum(), 1);
        EXPECT_EQ(rows->singleStep(), 1);
        EXPECT_EQ(child(*options, "radioButtonS")->isEnabled(), c.maxRows != 0);
    }
}

TEST_F(TiffPanelTest, StoredChoicesAreShownAndFollowTheControls)
{
    // stored: JPEG, quality 70, Motorola byte order, per-channel pixels
    settings().setValue(QStringLiteral("FileOptions/Tiff/Compression"), 7);
    settings().setValue(QStringLiteral("FileOptions/Tiff/Quality"), 70);
    settings().setValue(QStringLiteral("FileOptions/Tiff/Format"), 0x4D4D);
    settings().setValue(QStringLiteral("FileOptions/Tiff/Planar"), 2);
    const auto options = make(ChannelTypeUInt8, BaseCapsFlags(CapProfile));
    EXPECT_TRUE(child(*options, "radioButtonJPEG")->isChecked());
    EXPECT_EQ(options->rowsPerStrip, 16u) << "the JPEG set-up ran on the starting 20 rows";
    // The stored 2 is overridden, because the JPEG set-up also runs when JPEG comes from the
    // settings and not from a click.
    EXPECT_EQ(options->planar, 1) << "JPEG takes interleaved pixels";
    EXPECT_TRUE(child(*options, "radioButtonMM")->isChecked());
    EXPECT_EQ(child<QSpinBox>(*options, "spinBoxQ")->value(), 70);
    EXPECT_EQ(child<QSlider>(*options, "SliderQ")->value(), 70);
    EXPECT_TRUE(child<QGroupBox>(*options, "groupBox_5")->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(*options, "groupBox_7")->isHidden()) << "the division is not offered";

    child<QSlider>(*options, "SliderQ")->setValue(40);
    EXPECT_EQ(options->quality, 40u);
    child(*options, "radioButtonII")->click();
    EXPECT_EQ(options->byteOrder, 0x4949);
    // This has to come before the per-channel click: under JPEG that button is disabled, and
    // click() does nothing on a disabled button.
    child(*options, "radioButtonPB")->click();
    EXPECT_EQ(options->compression, 32773);
    child(*options, "radioButtonPlanar")->click();
    EXPECT_EQ(options->planar, 2);
    child(*options, "radioButtonNone")->click();
    EXPECT_EQ(options->compression, 1);
}

TEST_F(TiffPanelTest, SixteenBitDataNeverGetJpeg)
{
    // stored JPEG; 16-bit RGBA data
    settings().setValue(QStringLiteral("FileOptions/Tiff/Compression"), 7);
    const auto options = make(ChannelTypeUInt16, BaseCapsFlags(CapTransparency));
    QRadioButton* jpeg = child(*options, "radioButtonJPEG");
    EXPECT_FALSE(jpeg->isEnabled());
    // A stored compression that the data cannot use falls back to none at construction. Losing
    // JPEG while the panel is open falls back to Deflate instead, as
    // KeepingTransparencyTakesJpegAway shows.
    EXPECT_TRUE(child(*options, "radioButtonNone")->isChecked());
    EXPECT_EQ(options->compression, 1);
    EXPECT_EQ(child<QLabel>(*options, "LabelCS")->text(), QStringLiteral("RGB 16 (Alpha)"));
    child<QCheckBox>(*options, "chAlpha")->click();
    EXPECT_FALSE(options->UsedOptions() & 0x2);
    EXPECT_FALSE(jpeg->isEnabled()) << "dropping the alpha does not make 16 bits fit JPEG";
    // The mask is 31 when JPEG is allowed, so the missing 16 is the JPEG bit.
    EXPECT_EQ(options->allowedCompressions, 15);
}

TEST_F(TiffPanelTest, KeepingTransparencyTakesJpegAway)
{
    // 8-bit RGBA data, transparency kept
    const auto options = make(ChannelTypeUInt8, BaseCapsFlags(CapTransparency | CapProfile));
    auto* panel = qobject_cast<SaveOptionsTiff*>(options->Panel());
    // The spy is attached after construction, so it counts only signals caused by the clicks
    // below.
    QSignalSpy spy(panel, &SaveOptionsTiff::Attention);
    QCheckBox* alpha = child<QCheckBox>(*options, "chAlpha");
    QRadioButton* jpeg = child(*options, "radioButtonJPEG");
    ASSERT_TRUE(alpha->isChecked());
    EXPECT_FALSE(jpeg->isEnabled());
    EXPECT_EQ(options->allowedCompressions, 15);

    alpha->click();
    EXPECT_TRUE(jpeg->isEnabled());
    EXPECT_EQ(options->allowedCompressions, 31);
    EXPECT_STREQ(PanelTest::iconOf(alpha), "warning");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x2);

    jpeg->click();
    EXPECT_EQ(options->compression, 7);
    EXPECT_FALSE(child(*options, "radioButtonPlanar")->isEnabled());

    // Keeping alpha again while JPEG is selected forces another compression and undoes the whole
    // JPEG set-up, including the pixel order button, the quality group and the row minimum.
    alpha->click();
    EXPECT_TRUE(child(*options, "radioButtonDeflate")->isChecked());
    EXPECT_EQ(options->compression, 8);
    EXPECT_FALSE(jpeg->isEnabled());
    EXPECT_TRUE(child(*options, "radioButtonPlanar")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>(*options, "groupBox_5")->isEnabled());
    EXPECT_EQ(options->minRowsPerStrip, 1u);
    EXPECT_STREQ(PanelTest::iconOf(alpha), "none");
    // Two signals after three clicks: choosing JPEG reports nothing, and restoring alpha reports
    // an empty set of losses.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0x0);
}

TEST_F(TiffPanelTest, OptionBoxesReportTheirLosses)
{
    // all four parts present; profile, metadata and layers dropped one by one
    const auto options = make(ChannelTypeUInt8, BaseCapsFlags(0x6e));
    QSignalSpy spy(qobject_cast<SaveOptionsTiff*>(options->Panel()), &SaveOptionsTiff::Attention);
    child<QCheckBox>(*options, "chProfile")->click();
    child<QCheckBox>(*options, "chExif")->click();
    child<QCheckBox>(*options, "chLayers")->click();
    ASSERT_EQ(spy.count(), 3);
    // Each signal carries the full set of losses so far, not just the latest: 0x4, then 0x4 + 0x8
    // = 0xc, then 0xc + 0x40 = 0x4c.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x4);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0xc);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 0x4c);
    // Layers are 0x20 among the used options but 0x40 among the losses, so the two masks cannot be
    // subtracted from each other. Here 0x6e without 0x4, 0x8 and 0x20 leaves 0x42.
    EXPECT_EQ(options->UsedOptions(), 0x42u) << "alpha and private data stay";
    EXPECT_STREQ(PanelTest::iconOf(child<QCheckBox>(*options, "chLayers")), "warning");
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
