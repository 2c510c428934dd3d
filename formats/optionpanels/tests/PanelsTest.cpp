// The panels of the layered document, BMP, HDR, JPEG, PNG and PSD options:
// check boxes enabled by the data, ticked by the used options and marked
// while their loss is set; clicks that change the options and report the
// losses; the description of the data; the format's own controls; the
// texts after a change of the interface language.
#include "formats/core/tests/TestFormat.h"
#include "formats/optionpanels/SaveOptionsBMP.h"
#include "formats/optionpanels/SaveOptionsHDR.h"
#include "formats/optionpanels/SaveOptionsJpeg.h"
#include "formats/optionpanels/SaveOptionsPNG.h"
#include "formats/optionpanels/SaveOptionsPSD.h"
#include "formats/optionpanels/SaveOptionsQorva.h"
#include "formats/optionpanels/tests/PanelTestApplication.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/FileSaveOptionsHDR.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/options/FileSaveOptionsTiff.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTranslator>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Widgets load the system's font configuration, which keeps a cache block the
// leak checker cannot see freed; that block is not ours to release. One
// definition serves the whole test program.
extern "C" const char* __lsan_default_suppressions()
{
    // One suppression stands on each line. The part after "leak:" is matched against the names in
    // the stack of a leak, here the font library and the offscreen platform plugin.
    return "leak:libfontconfig.so\nleak:libqoffscreen.so\n";
}
#endif

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;

// Finds a control of the options' panel by its object name, at any depth. A missing panel or
// control is recorded as a failure and gives null. The check is an EXPECT because a fatal
// assertion cannot stand in a function that returns a value, so a caller that could meet null has
// to test the result.
template <class T = QCheckBox> T* child(const FileSaveOptionsBase& options, const char* name)
{
    T* found = options.Panel() ? options.Panel()->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Reads the description of the data. The default name fits the forms that call it "label"; the
// JPEG and TIFF forms use other names. A missing label gives an empty text, so the comparison in
// the caller fails too instead of crashing.
QString labelText(const FileSaveOptionsBase& options, const char* name = "label")
{
    const QLabel* label = child<QLabel>(options, name);
    return label ? label->text() : QString();
}

// A panel made by the case and the text its label of the data must show.
struct LabelCase
{
    const char* name;
    // A factory rather than a finished object, so that the options and their panel are made when
    // the loop reaches the case. The loops take ownership of the result in a unique_ptr.
    std::function<FileSaveOptionsBase*()> make;
    // The object name of the label, which differs between the forms.
    const char* label;
    const char* text;
};

// Options read their stored choices from the application's settings when they are made, so each
// test starts with these empty and stores the keys it needs before it makes its options.
class PanelsTest : public ::testing::Test
{
protected:
    // The first use of settings() also makes the application, which has to exist before any widget
    // is created.
    void SetUp() override { settings().clear(); }
    void TearDown() override { settings().clear(); }
    // One settings object for the whole process, which is why it is cleared on both sides of a
    // test.
    static QSettings& settings() { return PanelTest::app().settings; }

    // The options get its address. As a member of the fixture it outlives the options made in a
    // test body.
    test::ScriptedFormat format;
};

// A box is enabled when the data have the feature, ticked when the stored choice keeps it as well,
// and marked when the feature is there but not kept. The losses that belong to the four boxes are
// worked out anew, while other bits given at the start stay.
TEST_F(PanelsTest, CheckBoxesFollowTheDataTheUsedOptionsAndTheLosses)
{
    // PSD: four boxes; the stored used options and the data features vary
    struct Case
    {
        const char* name;
        // What the data contain, as a mask: 0x22 is alpha and layers, and 0x2e holds all four
        // features.
        int features;
        bool storedUsed; // every "FileOptions/PSD/Used..." key
        // The losses handed to the constructor. In the last case 0x180 belongs to none of the
        // boxes and has to survive: 0x180 with 0x2 for alpha and 0x40 for layers gives 0x1c2.
        int lostBefore;
        // per box (alpha, profile, exif, layers): enabled, ticked, icon
        bool enabled[4];
        bool ticked[4];
        const char* icon[4];
        // The loss of layers is 0x40 although the feature is 0x20, so with nothing kept the
        // features 0x2e become the losses 0x4e, not 0x2e.
        int lostAfter;
    };
    const Case cases[] = {
        {"everything present and kept",
         0x2e,
         true,
         0x0,
         {true, true, true, true},
         {true, true, true, true},
         {"none", "none", "none", "none"},
         0x0},
        {"everything present, nothing kept",
         0x2e,
         false,
         0x0,
         {true, true, true, true},
         {false, false, false, false},
         {"warning", "warning", "warning", "warning"},
         0x4e},
        {"nothing present, stored kept",
         0x0,
         true,
         0x0,
         {false, false, false, false},
         {false, false, false, false},
         {"none", "none", "none", "none"},
         0x0},
        {"nothing present, stale losses cleared",
         0x0,
         false,
         0x4e,
         {false, false, false, false},
         {false, false, false, false},
         {"none", "none", "none", "none"},
         0x0},
        {"only alpha and layers present",
         0x22,
         false,
         0x180,
         {true, false, false, true},
         {false, false, false, false},
         {"warning", "none", "none", "warning"},
         0x1c2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the options are made, since they read the keys while being constructed.
        // All four keys are written in each round, so no value of the round before is left.
        for (const char* key : {"UsedAlpha", "UsedProfile", "UsedExif", "UsedLayers"})
            settings().setValue(QStringLiteral("FileOptions/PSD/") + QLatin1String(key), c.storedUsed);
        FileSaveOptionsPSD options(&format, ColorSpaceRGB, ChannelTypeUInt8, BaseCapsFlags(c.features),
                                   LostFeaturesFlags(c.lostBefore), 1, /*withPanel=*/true);
        // Fatal, because without a panel of the right type the checks of the boxes mean nothing.
        ASSERT_NE(qobject_cast<SaveOptionsPSD*>(options.Panel()), nullptr);
        const char* names[] = {"chAlpha", "chProfile", "chExif", "chLayers"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(names[i]);
            QCheckBox* box = child(options, names[i]);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isEnabled(), c.enabled[i]);
            EXPECT_EQ(box->isChecked(), c.ticked[i]);
            // iconOf gives C strings, so their contents have to be compared and not their
            // addresses.
            EXPECT_STREQ(PanelTest::iconOf(box), c.icon[i]);
        }
        EXPECT_EQ(int(options.LostFeatures()), c.lostAfter);
    }
}

// Goes through the four combinations of alpha in the data and the stored choice. The box is ticked
// when both are true and marked when the data have alpha that is not kept; without alpha the
// stored value changes nothing.
TEST_F(PanelsTest, TransparencyBoxFollowsTheDataWhateverIsStored)
{
    // PNG, stored used alpha true and false, data with and without alpha
    struct Case
    {
        bool dataAlpha;
        bool storedUsedAlpha;
        bool enabled;
        bool ticked;
        const char* icon;
    };
    const Case cases[] = {{false, true, false, false, "none"},
                          {false, false, false, false, "none"},
                          {true, true, true, true, "none"},
                          {true, false, true, false, "warning"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "data alpha " << c.dataAlpha << ", stored " << c.storedUsedAlpha);
        settings().setValue(QStringLiteral("FileOptions/PNG/UsedAlpha"), c.storedUsedAlpha);
        // Both branches are spelled as BaseCapsFlags so that the conditional has one type.
        FileSaveOptionsPNG options(&format, ColorSpaceRGB, ChannelTypeUInt8,
                                   c.dataAlpha ? BaseCapsFlags(CapTransparency) : BaseCapsFlags(),
                                   LostFeaturesFlags(), true);
        QCheckBox* box = child(options, "chAlpha");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isEnabled(), c.enabled);
        EXPECT_EQ(box->isChecked(), c.ticked);
        EXPECT_STREQ(PanelTest::iconOf(box), c.icon);
    }
}

TEST_F(PanelsTest, ClickingAnOptionReportsTheLossAndMarksTheBox)
{
    // JPEG, RGB data with alpha (a loss JPEG always has) and a profile
    FileSaveOptionsJpeg options(&format, ColorSpaceRGB, ChannelTypeUInt8,
                                BaseCapsFlags(CapTransparency | CapProfile), LostFeaturesFlags(), true);
    auto* panel = qobject_cast<SaveOptionsJpeg*>(options.Panel());
    ASSERT_NE(panel, nullptr);
    QSignalSpy spy(panel, &SaveOptionsJpeg::Attention);
    QCheckBox* profile = child(options, "chProfile");
    ASSERT_NE(profile, nullptr);
    // Nothing is stored at this point, so the tick shows that a profile in the data is kept by
    // default.
    ASSERT_TRUE(profile->isChecked());
    EXPECT_EQ(int(options.LostFeatures()), 0x2) << "made, the panel reports nothing yet";
    EXPECT_EQ(spy.count(), 0);

    // click() acts like the user and emits clicked as well as toggled. setChecked would emit
    // toggled alone and not reach a slot that waits for clicked.
    profile->click();
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the whole mask and not just the change: 0x2 for the alpha that JPEG drops
    // and 0x4 for the profile.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x6);
    EXPECT_STREQ(PanelTest::iconOf(profile), "warning");
    EXPECT_FALSE(options.UsedOptions() & 0x4);

    profile->click();
    ASSERT_EQ(spy.count(), 2);
    // With the profile kept again its 0x4 goes, while the 0x2 of the alpha stays, since no click
    // can bring that back.
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0x2);
    EXPECT_STREQ(PanelTest::iconOf(profile), "none");
    EXPECT_TRUE(options.UsedOptions() & 0x4);

    // Other controls never emit.
    child<QSpinBox>(options, "spinBoxQ")->setValue(33);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(PanelsTest, ProfileBoxShowsTheStandardProfileTheFileGetsAnyway)
{
    // RGB data whose profile is the standard one (no profile feature),
    // "UsedProfile" stored true: JPEG, PNG and TIFF still embed that profile,
    // so their boxes read ticked; PSD's box is left as it was.
    for (const char* key : {"Jpeg", "PNG", "Tiff", "PSD"})
        settings().setValue(QStringLiteral("FileOptions/%1/UsedProfile").arg(QLatin1String(key)), true);
    const BaseCapsFlags none;
    struct Case
    {
        const char* name;
        // The lambdas capture by reference and run inside this test, while format and none still
        // exist.
        std::function<FileSaveOptionsBase*()> make;
        bool ticked;
    };
    const Case cases[] = {
        {"JPEG",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         true},
        {"PNG",
         [&] { return new FileSaveOptionsPNG(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         true},
        {"TIFF",
         [&] {
             // The TIFF options also take the size of the image, from which they get their
             // division.
             return new FileSaveOptionsTiff(&format, ColorSpaceRGB, ChannelTypeUInt8, {64, 64}, none, {},
                                            true);
         },
         true},
        {"PSD",
         [&] { return new FileSaveOptionsPSD(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, 1, true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owned per round, so the options of one format and their panel are gone before the next
        // are made.
        std::unique_ptr<FileSaveOptionsBase> options(c.make());
        QCheckBox* profile = child(*options, "chProfile");
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->isChecked(), c.ticked);
        EXPECT_FALSE(profile->isEnabled()) << "the standard profile is no choice";
        EXPECT_STREQ(PanelTest::iconOf(profile), "none");
        // Holds for PSD too: its box is unticked, but data without a profile of their own cannot
        // lose one.
        EXPECT_EQ(int(options->LostFeatures() & LostProfile), 0);
    }
}

// The text names the colour space and bits that the format writes, which need not be those of the
// data: 16-bit gray reads "Gray 8" for JPEG, and float Lab reads "RGB 8" for PNG. The alpha mark
// follows the data, except for a PNG palette, which reads without it.
TEST_F(PanelsTest, TheDataIsDescribedAsEachFormatTakesIt)
{
    const BaseCapsFlags alpha(CapTransparency);
    const BaseCapsFlags none;
    const LabelCase cases[] = {
        {"JPEG keeps saying alpha although it drops it",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, alpha, {}, true); },
         "lbColorSpace", "RGB 8 (Alpha)"},
        {"JPEG gray of 16 bits is written as 8",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceGray, ChannelTypeUInt16, none, {}, true); },
         "lbColorSpace", "Gray 8"},
        {"JPEG CMYK",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceCMYK, ChannelTypeUInt8, none, {}, true); },
         "lbColorSpace", "CMYK 8"},
        {"JPEG Lab as RGB",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceLab, ChannelTypeUInt8, none, {}, true); },
         "lbColorSpace", "RGB 8"},
        {"PSD 8-bit Lab with alpha",
         [&] { return new FileSaveOptionsPSD(&format, ColorSpaceLab, ChannelTypeUInt8, alpha, {}, 1, true); },
         "label", "CIE Lab 8 (Alpha)"},
        {"layered document 16-bit gray",
         [&] { return new FileSaveOptionsQorva(&format, ColorSpaceGray, ChannelTypeUInt16, none, {}, true); },
         "label", "Gray 16"},
        {"layered document float Indexed reads RGB",
         [&] {
             return new FileSaveOptionsQorva(&format, ColorSpaceIndexed, ChannelTypeFloat, alpha, {}, true);
         },
         "label", "RGB 32 (Alpha)"},
        {"PNG 16-bit RGB",
         [&] { return new FileSaveOptionsPNG(&format, ColorSpaceRGB, ChannelTypeUInt16, none, {}, true); },
         "label", "RGB 16"},
        {"PNG Indexed with alpha is a palette",
         [&] {
             return new FileSaveOptionsPNG(&format, ColorSpaceIndexed, ChannelTypeUInt8, alpha, {}, true);
         },
         "label", "Palette 8"},
        {"PNG gray with alpha",
         [&] { return new FileSaveOptionsPNG(&format, ColorSpaceGray, ChannelTypeUInt8, alpha, {}, true); },
         "label", "Gray 8 (Alpha)"},
        {"PNG Lab with alpha",
         [&] { return new FileSaveOptionsPNG(&format, ColorSpaceLab, ChannelTypeFloat, alpha, {}, true); },
         "label", "RGB 8 (Alpha)"},
        {"BMP always reads RGB 8",
         [&] { return new FileSaveOptionsBMP(&format, ColorSpaceGray, ChannelTypeUInt16, alpha, {}, true); },
         "label", "RGB 8 (Alpha)"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<FileSaveOptionsBase> options(c.make());
        EXPECT_EQ(labelText(*options, c.label), QLatin1String(c.text));
    }
}

// Marks every text it is asked for, as another language would change it.
class MarkingTranslator : public QTranslator
{
public:
    // Ignores the context and wraps the source text, so "Profile" comes back as "<Profile>". A
    // text without the brackets has not been translated again.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    // A translator without a loaded file counts as empty, and installing an empty one sends no
    // language change. This answer makes the installation take effect.
    bool isEmpty() const override { return false; }
};

// A panel shown while the language changes: its form's texts and the
// description of the data read in the new language, and in the old one
// again when it comes back.
TEST_F(PanelsTest, EveryPanelFollowsALanguageChangeInItsTextsAndItsDescription)
{
    const BaseCapsFlags none;
    // HDR is left out, since its form has neither a profile box nor a description to compare.
    const LabelCase cases[] = {
        {"BMP",
         [&] { return new FileSaveOptionsBMP(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         "label", "RGB 8"},
        {"JPEG",
         [&] { return new FileSaveOptionsJpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         "lbColorSpace", "RGB 8"},
        {"PNG",
         [&] { return new FileSaveOptionsPNG(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         "label", "RGB 8"},
        {"PSD",
         [&] { return new FileSaveOptionsPSD(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, 1, true); },
         "label", "RGB 8"},
        {"layered document",
         [&] { return new FileSaveOptionsQorva(&format, ColorSpaceRGB, ChannelTypeUInt8, none, {}, true); },
         "label", "RGB 8"},
        {"TIFF",
         [&] {
             return new FileSaveOptionsTiff(&format, ColorSpaceRGB, ChannelTypeUInt8, {64, 64}, none, {},
                                            true);
         },
         "LabelCS", "RGB 8"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<FileSaveOptionsBase> options(c.make());
        qobject_cast<QWidget*>(options->Panel())->show();
        MarkingTranslator marking;
        QCoreApplication::installTranslator(&marking);
        // The language change reaches the widgets through posted events, so the panel keeps its
        // old texts until these are processed.
        QCoreApplication::processEvents();
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(child(*options, "chProfile")->text().toStdString(), "<Profile>");
        // The translated part is "RGB " with its trailing space, and the 8 is added untranslated,
        // hence the bracket before the number. It also shows that the panel writes the description
        // again after the form has put "*" there.
        EXPECT_EQ(labelText(*options, c.label).toStdString(), "<RGB >8");
        QCoreApplication::removeTranslator(&marking);
        QCoreApplication::processEvents();
        EXPECT_EQ(child(*options, "chProfile")->text().toStdString(), "Profile");
        EXPECT_EQ(labelText(*options, c.label).toStdString(), c.text);
    }
}

TEST_F(PanelsTest, JpegQualityAndPngCompressionControls)
{
    // Differs from the form's start value of 100, so setting it in the box is a change that the
    // slider gets to follow.
    settings().setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 55);
    FileSaveOptionsJpeg jpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, {}, {}, true);
    EXPECT_EQ(child<QSpinBox>(jpeg, "spinBoxQ")->value(), 55);
    EXPECT_EQ(child<QSlider>(jpeg, "SliderQ")->value(), 55) << "the slider follows the box";
    child<QSlider>(jpeg, "SliderQ")->setValue(80);
    EXPECT_EQ(jpeg.quality, 80u) << "the slider moves the box, which writes the options";

    // A stored -1: the box shows 0 and, changed from the form's 6, makes it the level.
    settings().setValue(QStringLiteral("FileOptions/PNG/Compression"), -1);
    FileSaveOptionsPNG png(&format, ColorSpaceRGB, ChannelTypeUInt8, {}, {}, true);
    // The box's minimum of 0 clamps the stored -1.
    EXPECT_EQ(child<QSpinBox>(png, "spinBoxCompr")->value(), 0);
    EXPECT_EQ(png.compression, 0);
    // Goes the same way as the JPEG quality: the slider sets the box, and the box's change writes
    // the level.
    child<QSlider>(png, "SliderCompr")->setValue(9);
    EXPECT_EQ(png.compression, 9);

    // Interlacing and resolution: always enabled, ticked by the options, no signal.
    settings().setValue(QStringLiteral("FileOptions/PNG/Interlaced"), true);
    // A new object, because a key stored now does not reach options that are already made.
    FileSaveOptionsPNG stored(&format, ColorSpaceRGB, ChannelTypeUInt8, {}, {}, true);
    QSignalSpy spy(qobject_cast<SaveOptionsPNG*>(stored.Panel()), &SaveOptionsPNG::Attention);
    QCheckBox* interlaced = child(stored, "chInterlaced");
    QCheckBox* resolution = child(stored, "chResolution");
    EXPECT_TRUE(interlaced->isChecked());
    // No resolution key is stored, so the box shows the default, which is off.
    EXPECT_FALSE(resolution->isChecked());
    EXPECT_TRUE(resolution->isEnabled());
    interlaced->click();
    resolution->click();
    EXPECT_FALSE(stored.interlaced);
    EXPECT_TRUE(stored.resolution);
    // Both clicks changed the options, but neither choice loses a feature of the data, so no loss
    // is reported.
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(PanelsTest, PngTransparencyChangesTheColourTypeButNotTheLabel)
{
    FileSaveOptionsPNG options(&format, ColorSpaceGray, ChannelTypeUInt8, BaseCapsFlags(CapTransparency), {},
                               true);
    QSignalSpy spy(qobject_cast<SaveOptionsPNG*>(options.Panel()), &SaveOptionsPNG::Attention);
    // In PNG, colour type 4 is gray with alpha and 0 is plain gray, so dropping the transparency
    // has to change the type with it.
    EXPECT_EQ(options.colorType, 4);
    child(options, "chAlpha")->click();
    EXPECT_EQ(options.colorType, 0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x2);
    // The label describes the data and not the file to be written, so it still mentions the alpha
    // after the click.
    EXPECT_EQ(labelText(options), QStringLiteral("Gray 8 (Alpha)"));
}

// A top-down bitmap cannot be compressed in the BMP format, so choosing one of the two has to
// clear the other, in the options as well as in the box.
TEST_F(PanelsTest, BitmapRunLengthAndTopDownRowsExcludeEachOther)
{
    // gray data: both boxes offered
    FileSaveOptionsBMP gray(&format, ColorSpaceGray, ChannelTypeUInt8, BaseCapsFlags(CapTransparency), {},
                            true);
    QCheckBox* compress = child(gray, "chCompress");
    QCheckBox* flip = child(gray, "chFlip");
    ASSERT_TRUE(compress && flip);
    EXPECT_TRUE(compress->isEnabled());
    EXPECT_FALSE(child(gray, "chProfile")->isEnabled()) << "a bitmap keeps no profile";
    compress->click();
    EXPECT_TRUE(gray.compress);
    // Compression is on at this point, so this click has to set flipped and take compress back;
    // the click on compress further down checks the opposite direction.
    flip->click();
    EXPECT_TRUE(gray.flipped);
    EXPECT_FALSE(gray.compress);
    EXPECT_FALSE(compress->isChecked());
    compress->click();
    EXPECT_TRUE(gray.compress);
    EXPECT_FALSE(gray.flipped);
    EXPECT_FALSE(flip->isChecked());
    // The alpha box is disabled for gray data, and click() on a disabled box does nothing.
    child(gray, "chAlpha")->click();
    EXPECT_EQ(gray.bitCount, 8) << "gray rows stay 8 bits";

    // RGB data with alpha: no run-length coding; transparency picks 32 or 24 bits
    settings().setValue(QStringLiteral("FileOptions/BMP/Compress"), true);
    // Run-length coding in BMP exists for palette rows of up to 8 bits, so the stored choice to
    // compress has to give way for RGB data.
    FileSaveOptionsBMP rgb(&format, ColorSpaceRGB, ChannelTypeUInt8, BaseCapsFlags(CapTransparency), {},
                           true);
    QSignalSpy spy(qobject_cast<SaveOptionsBMP*>(rgb.Panel()), &SaveOptionsBMP::Attention);
    EXPECT_FALSE(child(rgb, "chCompress")->isEnabled());
    EXPECT_FALSE(child(rgb, "chCompress")->isChecked());
    // Four channels of 8 bits make 32; without the alpha three are left, which makes 24.
    EXPECT_EQ(rgb.bitCount, 32);
    QCheckBox* alpha = child(rgb, "chAlpha");
    alpha->click();
    EXPECT_EQ(rgb.bitCount, 24);
    EXPECT_STREQ(PanelTest::iconOf(alpha), "warning");
    alpha->click();
    EXPECT_EQ(rgb.bitCount, 32);
    ASSERT_EQ(spy.count(), 2);
    // The first click drops the alpha and reports its loss, and the second takes it back and
    // reports an empty mask, so a receiver also learns when a loss is over.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0x0);
}

// Gray rows are 8 bits and hold no alpha: gray data with transparency find
// the alpha box off with its warning, and the loss stays whatever is stored.
TEST_F(PanelsTest, BitmapOfGrayDataWithAlphaShowsTheTransparencyLost)
{
    // Both stored values have to give the same result, since the data alone decide here.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(testing::Message() << "stored used alpha " << stored);
        settings().setValue(QStringLiteral("FileOptions/BMP/UsedAlpha"), stored);
        FileSaveOptionsBMP gray(&format, ColorSpaceGray, ChannelTypeUInt8, BaseCapsFlags(CapTransparency), {},
                                true);
        QCheckBox* alpha = child(gray, "chAlpha");
        ASSERT_NE(alpha, nullptr);
        EXPECT_FALSE(alpha->isEnabled());
        EXPECT_FALSE(alpha->isChecked());
        EXPECT_STREQ(PanelTest::iconOf(alpha), "warning");
        // The loss is set even with the choice stored as kept, because 8-bit gray rows have no
        // place for the alpha.
        EXPECT_EQ(int(gray.LostFeatures()), 0x2);
        EXPECT_EQ(gray.bitCount, 8);
    }
    // The loop leaves the stored choice at false, yet no loss appears: the warning needs alpha in
    // the data, and gray alone does not cause it.
    FileSaveOptionsBMP opaque(&format, ColorSpaceGray, ChannelTypeUInt8, BaseCapsFlags(), {}, true);
    EXPECT_EQ(int(opaque.LostFeatures()), 0);
    EXPECT_STREQ(PanelTest::iconOf(child(opaque, "chAlpha")), "none");
}

TEST_F(PanelsTest, LayeredDocumentAndHdrPanels)
{
    FileSaveOptionsQorva document(&format, ColorSpaceRGB, ChannelTypeUInt8, BaseCapsFlags(0x6e), {}, true);
    auto* panel = qobject_cast<SaveOptionsQorva*>(document.Panel());
    ASSERT_NE(panel, nullptr);
    // Asks the panel directly, because child() would record the expected absence as a failure.
    EXPECT_EQ(panel->findChild<QCheckBox*>(QStringLiteral("chAlpha")), nullptr);
    QSignalSpy spy(panel, &SaveOptionsQorva::Attention);
    child(document, "chExif")->click();
    ASSERT_EQ(spy.count(), 1);
    // Only the loss of the metadata is set: the data's other features in 0x6e, alpha among them,
    // are no loss for this document.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0x8);

    // The HDR panel has no controls, so nothing can make it emit.
    FileSaveOptionsHDR hdr(&format, ColorSpaceRGB, ChannelTypeFloat, BaseCapsFlags(0x6e),
                           LostFeaturesFlags(0x4), true);
    auto* hdrPanel = qobject_cast<SaveOptionsHDR*>(hdr.Panel());
    ASSERT_NE(hdrPanel, nullptr);
    // findChildren searches at every depth, so an empty list means no widget at all.
    EXPECT_TRUE(hdrPanel->findChildren<QWidget*>().isEmpty());
    // The size given by the form's setupUi; the panel has no layout and is not shown here, so
    // nothing changes it.
    EXPECT_EQ(hdrPanel->size(), QSize(143, 16));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
