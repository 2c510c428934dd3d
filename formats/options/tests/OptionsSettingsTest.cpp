// The save options' settings: every key read with its default when the
// options are made and written when they go, stored values bounded by their
// rules, nothing touched without the application, and no write-back from
// options made on another thread.
#include "formats/core/tests/TestFormat.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "formats/options/FileSaveOptionsHDR.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/options/tests/TestApplication.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using Options = FileSaveOptionsBase;
using Field = std::function<QVariant(const Options&)>;

// Checks the round trip of the save options through the settings: values are read while the
// options are constructed and written back while they are destroyed. One table describes each
// options class by a maker and its keys with their defaults and fields, and the general tests loop
// over it. Tests put options in an inner scope or release them explicitly where the write-back is
// to be observed, then look at the settings or the file. The remaining tests cover fixed choices,
// options made or released on other threads, and runs without the application.
constexpr BaseCapsFlags kAllFeatures(0x7f);

// One key of a class's table: its default and the field it goes to.
struct Key
{
    const char* key;
    // Its type matters as much as its value: stored text is converted to this type before
    // comparing, and it decides whether a test flips a bool or picks another number.
    QVariant defaultValue;
    Field field;
};

struct OptionsClass
{
    const char* name;
    std::function<std::unique_ptr<Options>(const FileFormatBase*)> make;
    // The position of a class in the table is also used as an index by the test of hand-edited
    // values.
    std::vector<Key> keys;
};

// The cast is unchecked: a field function may only be applied to options made by the same table
// row.
template <class T> const T& as(const Options& o)
{
    return static_cast<const T&>(o);
}

Field used(uint32_t bit)
{
    // The bit is captured by value because the function outlives this call. Reducing the masked
    // number to bool lets it compare equal to a true or false default; 0x20 itself would not be a
    // bool.
    return [bit](const Options& o) { return QVariant(bool(o.UsedOptions() & bit)); };
}

// 8-bit RGB data with every feature, 100 x 100.
const std::vector<OptionsClass>& optionsClasses()
{
    // Built once and kept for the whole run, so pointers to its rows stay valid. New classes
    // belong at the end: the hand-edited cases refer to JPEG, PNG and TIFF as 2, 3 and 5.
    static const std::vector<OptionsClass> classes = {
        {"layered document",
         [](const FileFormatBase* f) {
             return std::make_unique<FileSaveOptionsQorva>(f, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                                           LostFeaturesFlags(), false);
         },
         {{"FileOptions/Qorva/UsedProfile", true, used(0x4)},
          {"FileOptions/Qorva/UsedExif", true, used(0x8)}}},
        {"BMP",
         [](const FileFormatBase* f) {
             // Gray, unlike the RGB of the other rows, because only gray bitmaps can be
             // compressed; with RGB a stored "Compress" of true would read as false.
             return std::make_unique<FileSaveOptionsBMP>(f, ColorSpaceGray, ChannelTypeUInt8, kAllFeatures,
                                                         LostFeaturesFlags(), false);
         },
         {{"FileOptions/BMP/UsedAlpha", true, used(0x2)},
          {"FileOptions/BMP/Compress", false,
           [](const Options& o) { return QVariant(as<FileSaveOptionsBMP>(o).compress); }},
          {"FileOptions/BMP/Flipped", false,
           [](const Options& o) { return QVariant(as<FileSaveOptionsBMP>(o).flipped); }}}},
        {"JPEG",
         [](const FileFormatBase* f) {
             return std::make_unique<FileSaveOptionsJpeg>(f, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                                          LostFeaturesFlags(), false);
         },
         {{"FileOptions/Jpeg/UsedProfile", true, used(0x4)},
          {"FileOptions/Jpeg/UsedExif", true, used(0x8)},
          {"FileOptions/Jpeg/Quality", 90,
           [](const Options& o) { return QVariant(int(as<FileSaveOptionsJpeg>(o).quality)); }}}},
        {"PNG",
         [](const FileFormatBase* f) {
             return std::make_unique<FileSaveOptionsPNG>(f, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                                         LostFeaturesFlags(), false);
         },
         {{"FileOptions/PNG/UsedAlpha", true, used(0x2)},
          {"FileOptions/PNG/UsedProfile", true, used(0x4)},
          {"FileOptions/PNG/Interlaced", false,
           [](const Options& o) { return QVariant(as<FileSaveOptionsPNG>(o).interlaced); }},
          {"FileOptions/PNG/Resolution", false,
           [](const Options& o) { return QVariant(as<FileSaveOptionsPNG>(o).resolution); }},
          {"FileOptions/PNG/Compression", 6,
           [](const Options& o) { return QVariant(as<FileSaveOptionsPNG>(o).compression); }}}},
        {"PSD",
         [](const FileFormatBase* f) {
             // The argument before the last is the PSD version, here 1.
             return std::make_unique<FileSaveOptionsPSD>(f, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                                         LostFeaturesFlags(), 1, false);
         },
         {{"FileOptions/PSD/UsedAlpha", true, used(0x2)},
          {"FileOptions/PSD/UsedProfile", true, used(0x4)},
          {"FileOptions/PSD/UsedExif", true, used(0x8)},
          {"FileOptions/PSD/UsedLayers", true, used(0x20)}}},
        {"TIFF",
         [](const FileFormatBase* f) {
             // TIFF options also take the image size, which the other classes do without.
             return std::make_unique<FileSaveOptionsTiff>(f, ColorSpaceRGB, ChannelTypeUInt8,
                                                          SizeT<int>(100, 100), kAllFeatures,
                                                          LostFeaturesFlags(), false);
         },
         {{"FileOptions/Tiff/UsedAlpha", true, used(0x2)},
          {"FileOptions/Tiff/UsedProfile", true, used(0x4)},
          {"FileOptions/Tiff/UsedExif", true, used(0x8)},
          {"FileOptions/Tiff/UsedLayers", true, used(0x20)},
          {"FileOptions/Tiff/Planar", 1,
           [](const Options& o) { return QVariant(int(as<FileSaveOptionsTiff>(o).planar)); }},
          {"FileOptions/Tiff/Quality", 100,
           [](const Options& o) { return QVariant(int(as<FileSaveOptionsTiff>(o).quality)); }},
          {"FileOptions/Tiff/Compression", 1,
           [](const Options& o) { return QVariant(int(as<FileSaveOptionsTiff>(o).compression)); }},
          {"FileOptions/Tiff/Format", 0x4949,
           [](const Options& o) { return QVariant(int(as<FileSaveOptionsTiff>(o).byteOrder)); }}}},
    };
    return classes;
}

// A stored value read back as the default's type, as a test compares it.
QVariant stored(QSettings& settings, const char* key, const QVariant& like)
{
    QVariant value = settings.value(QLatin1String(key));
    // Values from an INI file may come back as text, so "90" has to become the number 90 before it
    // is compared. A missing key is left invalid and so cannot pass for a stored false or 0.
    if (value.isValid()) value.convert(like.userType());
    return value;
}

class OptionsSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The private folder comes first, so that the application's settings, and the clear()
        // below, do not reach the user's own file.
        OptionsTest::usePrivateSettingsFolder();
        app = std::make_unique<QorvaApplication>(OptionsTest::argc(), OptionsTest::argv());
        app->settings.clear();
    }
    void TearDown() override
    {
        app->settings.clear();
        // Writes the emptied settings to disk while the application still exists, so the next test
        // does not find old keys there.
        app->settings.sync();
        app.reset();
    }

    // What the file on disk holds, read by a settings object of its own.
    QVariant onDisk(const char* key, const QVariant& like)
    {
        // Changes may still be waiting in memory; they are flushed before a second settings object
        // looks at the file.
        app->settings.sync();
        QSettings file(app->settings.fileName(), QSettings::IniFormat);
        return stored(file, key, like);
    }

    std::unique_ptr<QorvaApplication> app;
    test::ScriptedFormat format;
};

TEST_F(OptionsSettingsTest, EveryKeyStartsFromItsDefaultAndIsWrittenWhenUnused)
{
    // empty settings; options made and destroyed without a save
    for (const OptionsClass& c : optionsClasses()) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope sets the moment of the write-back: while the options live no key may
            // exist, and once the scope closes every key of the class must.
            const std::unique_ptr<Options> options = c.make(&format);
            for (const Key& k : c.keys)
                EXPECT_EQ(k.field(*options), k.defaultValue) << k.key;
            for (const Key& k : c.keys)
                EXPECT_FALSE(app->settings.contains(QLatin1String(k.key))) << k.key << ": written too early";
        }
        // Defaults are written too, even though nothing was changed or saved.
        for (const Key& k : c.keys)
            EXPECT_EQ(onDisk(k.key, k.defaultValue), k.defaultValue) << k.key;
    }
}

TEST_F(OptionsSettingsTest, StoredValuesStartTheNextOptionsAndChangesAreKept)
{
    for (const OptionsClass& c : optionsClasses()) {
        SCOPED_TRACE(c.name);
        // Every key holds a value other than its default; as a file read from
        // disk yields them, some are text.
        for (const Key& k : c.keys) {
            // A bool is flipped; a number becomes 3, or 5 when its default is 1. JPEG quality thus
            // goes from 90 to "3" and TIFF compression from 1 to "5", both values that their rules
            // accept.
            const QVariant other = k.defaultValue.userType() == QMetaType::Bool
                                       ? QVariant(!k.defaultValue.toBool())
                                       : QVariant(QString::number(k.defaultValue.toInt() == 1 ? 5 : 3));
            app->settings.setValue(QLatin1String(k.key), other);
        }
        // The general rule would store 5 for Planar and 3 for Format, which TIFF options replace
        // with their defaults. These two keys therefore get their other accepted values, 2 and
        // 0x4D4D.
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/Planar"), 2);
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/Format"), 0x4D4D);
        {
            const std::unique_ptr<Options> options = c.make(&format);
            for (const Key& k : c.keys) {
                // The expectation is taken from the settings themselves while the options are
                // alive, before their write-back can change them.
                QVariant expected = app->settings.value(QLatin1String(k.key));
                expected.convert(k.defaultValue.userType());
                EXPECT_EQ(k.field(*options), expected) << k.key;
            }
            // What the panel would change goes back on destruction.
            options->SetUsedProfile(true);
        }
        for (const Key& k : c.keys) {
            // UsedProfile was stored as false above, so true on disk can only come from the change
            // made to the options. A class without this key, such as BMP, has nothing to compare
            // here.
            if (QByteArray(k.key).endsWith("UsedProfile")) {
                EXPECT_EQ(onDisk(k.key, true), QVariant(true));
            }
        }
    }
}

TEST_F(OptionsSettingsTest, HandEditedValuesAreBoundedByTheirRules)
{
    struct Case
    {
        const char* name;
        const char* key;
        QVariant storedValue;
        // Must follow the order of the table: 2 is JPEG, 3 is PNG and 5 is TIFF.
        int classIndex; // into optionsClasses()
        QVariant read;
    };
    // Some values are clamped and others replaced. A JPEG quality of -5 becomes 4294967291 as an
    // unsigned number and is cut to 100, while "high" converts to 0, which is allowed. For TIFF
    // compression "zip" also converts to 0, but that is no accepted code and gives 1. 65541 is
    // 65536 + 5, so its low 16 bits leave 5. PNG compression above 9 becomes 9, and below -1 it
    // becomes -1.
    const Case cases[] = {
        {"JPEG quality 150", "FileOptions/Jpeg/Quality", 150, 2, 100},
        {"JPEG quality -5, compared unsigned", "FileOptions/Jpeg/Quality", -5, 2, 100},
        {"JPEG quality -5 as text", "FileOptions/Jpeg/Quality", QStringLiteral("-5"), 2, 100},
        {"JPEG quality 0 stays", "FileOptions/Jpeg/Quality", 0, 2, 0},
        {"JPEG quality not a number converts to 0", "FileOptions/Jpeg/Quality", QStringLiteral("high"), 2, 0},
        {"TIFF compression not a number", "FileOptions/Tiff/Compression", QStringLiteral("zip"), 5, 1},
        {"PNG compression 12", "FileOptions/PNG/Compression", 12, 3, 9},
        {"PNG compression -1 stays", "FileOptions/PNG/Compression", -1, 3, -1},
        {"PNG compression -7 is the library default", "FileOptions/PNG/Compression", -7, 3, -1},
        {"PNG compression 0 stays", "FileOptions/PNG/Compression", QStringLiteral("0"), 3, 0},
        {"TIFF older deflate code", "FileOptions/Tiff/Compression", 32946, 5, 8},
        {"TIFF old-style JPEG code", "FileOptions/Tiff/Compression", 6, 5, 1},
        {"TIFF compression 2", "FileOptions/Tiff/Compression", 2, 5, 1},
        {"TIFF PackBits stays", "FileOptions/Tiff/Compression", 32773, 5, 32773},
        {"TIFF JPEG stays without a panel", "FileOptions/Tiff/Compression", 7, 5, 7},
        {"TIFF LZW as 16 bits of 65541", "FileOptions/Tiff/Compression", 65541, 5, 5},
        {"TIFF planar 3", "FileOptions/Tiff/Planar", 3, 5, 1},
        {"TIFF planar 2 stays", "FileOptions/Tiff/Planar", 2, 5, 2},
        {"TIFF format 0x1234", "FileOptions/Tiff/Format", 0x1234, 5, 0x4949},
        {"TIFF format MM stays", "FileOptions/Tiff/Format", 0x4D4D, 5, 0x4D4D},
        {"TIFF quality 250", "FileOptions/Tiff/Quality", 250, 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's options wrote back all their keys; clearing leaves the one key under
        // test, with the others at their defaults.
        app->settings.clear();
        app->settings.setValue(QLatin1String(c.key), c.storedValue);
        const OptionsClass& oc = optionsClasses()[c.classIndex];
        // Finds the table row of the key, whose field function reads the matching member of the
        // options.
        const Key* key = nullptr;
        for (const Key& k : oc.keys)
            if (qstrcmp(k.key, c.key) == 0) key = &k;
        // Stops the test before the pointer is used if the key and the class index do not belong
        // together.
        ASSERT_NE(key, nullptr);
        {
            const std::unique_ptr<Options> options = oc.make(&format);
            EXPECT_EQ(key->field(*options), c.read);
        }
        // By now the options are destroyed, so a stored quality of 150 must have been replaced by
        // 100 in the file as well.
        EXPECT_EQ(onDisk(c.key, c.read), c.read) << "the bounded value is what goes back";
    }
}

TEST_F(OptionsSettingsTest, FixedUsedOptionsIgnoreTheSettings)
{
    // used options that are no choice: stored "false" for every key of the class
    for (const char* key :
         {"FileOptions/Qorva/UsedProfile", "FileOptions/Qorva/UsedExif", "FileOptions/Jpeg/UsedProfile",
          "FileOptions/Jpeg/UsedExif", "FileOptions/Tiff/UsedAlpha", "FileOptions/Tiff/UsedLayers"})
        app->settings.setValue(QLatin1String(key), false);
    // 0x62 is 0x2 + 0x20 + 0x40. The profile (0x4) and Exif (0x8) bits are missing because their
    // keys were stored as false.
    FileSaveOptionsQorva document(&format, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures, LostFeaturesFlags(),
                                  false);
    EXPECT_EQ(document.UsedOptions(), 0x62u) << "alpha, layers and private data always, nothing else";
    // Has to be stored before the options are made, since a later change would not reach them.
    // Exif stays false, which leaves 0x4 as the only bit.
    app->settings.setValue(QStringLiteral("FileOptions/Jpeg/UsedProfile"), true);
    FileSaveOptionsJpeg jpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures, LostFeaturesFlags(),
                             false);
    EXPECT_EQ(jpeg.UsedOptions(), 0x4u) << "never alpha";
    // Alpha and layers are stored as false, while the profile and Exif keys are absent and default
    // to true: 0x4 + 0x8 + 0x40 = 0x4c.
    FileSaveOptionsTiff tiff(&format, ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(10, 10), kAllFeatures,
                             LostFeaturesFlags(), false);
    EXPECT_EQ(tiff.UsedOptions(), 0x4cu) << "private data always";
}

TEST_F(OptionsSettingsTest, TheHdrOptionsTouchNoSettings)
{
    {
        // The lost features passed in must come out unchanged, and no used option may be set
        // although the data offers every feature.
        FileSaveOptionsHDR hdr(&format, ColorSpaceRGB, ChannelTypeFloat, kAllFeatures,
                               LostFeaturesFlags(0x40), false);
        EXPECT_EQ(hdr.UsedOptions(), 0u);
        EXPECT_EQ(int(hdr.LostFeatures()), 0x40);
    }
    // Checked after the scope, so a write from the destructor would show as well. SetUp left the
    // settings empty, which makes any key a failure.
    EXPECT_TRUE(app->settings.allKeys().isEmpty());
}

TEST_F(OptionsSettingsTest, OptionsMadeOnAnotherThreadReadButNeverWriteBack)
{
    // stored quality 55; a batch forces 20 on its own thread
    app->settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 55);
    // Puts the 55 on disk before the worker's options open their own settings object.
    app->settings.sync();
    uint32_t readOnWorker = 0;
    std::thread worker([&] {
        FileSaveOptionsJpeg options(&format, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                    LostFeaturesFlags(), false);
        readOnWorker = options.quality;
        // The options die at the end of the lambda, still on the worker; the 20 is lost there
        // because they were not made on the application's thread.
        options.quality = 20;
    });
    // After the join the worker's result can be read without a race, and its options are certainly
    // destroyed.
    worker.join();
    EXPECT_EQ(readOnWorker, 55u);
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 55);
    EXPECT_EQ(onDisk("FileOptions/Jpeg/Quality", 0), QVariant(55));

    // Options of the save dialog released by the save thread still keep the
    // user's choice.
    auto dialogOptions = std::make_unique<FileSaveOptionsJpeg>(&format, ColorSpaceRGB, ChannelTypeUInt8,
                                                               kAllFeatures, LostFeaturesFlags(), false);
    dialogOptions->quality = 70;
    // The right to write is decided at construction, on the application's thread, so it holds
    // although the destructor runs on another one. The 70 is then visible through the
    // application's own settings object without a sync.
    std::thread saveThread([&] { dialogOptions.reset(); });
    saveThread.join();
    EXPECT_EQ(app->settings.value(QStringLiteral("FileOptions/Jpeg/Quality")).toInt(), 70);
}

TEST(OptionsWithoutApplicationTest, NothingIsReadOrWritten)
{
    // a plain application object; the settings file holds non-default values
    OptionsTest::usePrivateSettingsFolder();
    // This temporary object serves only to learn the file's path; the test then opens that path
    // explicitly as an INI file.
    const QString file =
        QSettings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName()).fileName();
    {
        // The scope ends before the bytes are read, because destroying the settings object flushes
        // its pending changes to the file.
        QSettings settings(file, QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("FileOptions/Jpeg/Quality"), 40);
        settings.setValue(QStringLiteral("FileOptions/PNG/Compression"), 2);
    }
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A file that could not be opened gives an empty array, and comparing empty with empty later
    // would prove nothing.
    ASSERT_FALSE(before.isEmpty());

    test::ScriptedFormat format;
    for (int withApplication = 0; withApplication < 2; ++withApplication) {
        SCOPED_TRACE(withApplication ? "plain QCoreApplication" : "no application object");
        // Declared outside the options' scope so that it outlives them, and inside the loop so
        // that it is gone before the next pass.
        std::unique_ptr<QCoreApplication> plain;
        if (withApplication)
            plain = std::make_unique<QCoreApplication>(OptionsTest::argc(), OptionsTest::argv());
        {
            FileSaveOptionsJpeg jpeg(&format, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                     LostFeaturesFlags(), false);
            FileSaveOptionsPNG png(&format, ColorSpaceRGB, ChannelTypeUInt8, kAllFeatures,
                                   LostFeaturesFlags(), false);
            // The defaults 90 and 6 must appear, not the 40 and 2 stored in the file.
            EXPECT_EQ(jpeg.quality, 90u);
            EXPECT_EQ(png.compression, 6);
            // Differs from both the default and the stored value, so a write-back would be sure to
            // change the file.
            jpeg.quality = 10;
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Comparing raw bytes also catches a rewrite that keeps the values but changes their order
        // or layout.
        EXPECT_EQ(f.readAll(), before);
    }
    // No fixture cleans up after this test, so it removes the file with its non-default values
    // itself.
    QFile::remove(file);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
