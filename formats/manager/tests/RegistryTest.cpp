// The registry of the format descriptors, the choice of format for an
// extension and an action, the listings, and where the manager's warnings go.
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/FormatRegistry.h"
#include "formats/manager/tests/ManagerTestSupport.h"

#include "document/model/DocumentData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using Manager = FileFormatManager;
using MetaDataPtr = FileFormatBase::MetaDataPtr;

// The codec table of an unchanged default manager: one entry per extension, grouped by format in
// registration order. Four formats give two each (rw2 and raw, nef and nrw, jpg and jpeg, tif and
// tiff), so sixteen formats make twenty entries.
const QStringList kExtensions = {"crw", "cr2", "rw2", "raw", "orf", "nef", "nrw", "arw",  "srw", "pef",
                                 "raf", "dng", "kdc", "mos", "png", "bmp", "jpg", "jpeg", "tif", "tiff"};

QStringList tableExtensions(const Manager& manager)
{
    QStringList out;
    for (const Manager::CodecInfo& info : manager.CodecTable())
        out << info.extension;
    return out;
}

std::vector<int> formatTypes(const Manager& manager)
{
    std::vector<int> out;
    for (const FileFormatBase* format : manager.Formats())
        out.push_back(format->FileFormatType());
    return out;
}

TEST(RegistryTest, SixteenFormatsAndTwentyExtensionsInRegistrationOrder)
{
    Manager manager;
    EXPECT_EQ(formatTypes(manager),
              (std::vector<int>{9, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 3, 4}));
    EXPECT_EQ(tableExtensions(manager), kExtensions);
    for (const Manager::CodecInfo& info : manager.CodecTable())
        EXPECT_TRUE(QString::fromLatin1(info.format->SupportedExtensions()).contains("*." + info.extension));

    // Only the four image formats save, within their largest sides.
    QStringList saving;
    for (const FileFormatBase* format : manager.Formats()) {
        if (format->BaseCaps().testFlag(CapSave)) saving << format->Extension();
        EXPECT_EQ(format->DemosaicMode(), 2);
    }
    EXPECT_EQ(saving, (QStringList{"png", "bmp", "jpg", "tif"}));
    // Positions 13, 14 and 15 are BMP, JPEG and TIFF only while the registration order stands; a
    // GetCodec call before this point could move them.
    EXPECT_EQ(manager.Formats()[13]->MaxImageDimension(), 2147483647u);
    EXPECT_EQ(manager.Formats()[14]->MaxImageDimension(), 65535u);
    EXPECT_EQ(manager.Formats()[15]->MaxImageDimension(), 4294967295u);
    EXPECT_EQ(manager.Formats()[15]->BaseCaps(), BaseCapsFlags(0x6F));

    // The switched-off groups come in their places when asked for.
    Manager all(true, true, true, true, true);
    // The default sixteen are twelve raw and four image formats; the other groups add four. The
    // flags stand for the layered format, PSD, raw, images and HDR in that order, so the fourth
    // alone gives the four image formats.
    EXPECT_EQ(all.Formats().size(), 20u);
    EXPECT_EQ(all.Formats().front()->FileFormatType(), FileTypeQorva);
    EXPECT_EQ(all.Formats().back()->FileFormatType(), FileTypeHDR);
    EXPECT_EQ(Manager(false, false, false, true, false).Formats().size(), 4u);
}

TEST(RegistryTest, EveryFileTypeMakesExactlyOneFormatOfItsOwnType)
{
    // All groups on: a row whose case in the registry's switch is missing,
    // or makes another type's class, leaves a type without its format.
    const std::vector<FileFormatBase*> formats = CreateRegisteredFormats(true, true, true, true, true);
    std::vector<int> count(kFileTypeCount, 0);
    for (const FileFormatBase* format : formats) {
        const int type = format->FileFormatType();
        // Fatal checks, because the type is about to index the counts; a type out of range would
        // write outside the vector.
        ASSERT_GE(type, 0);
        ASSERT_LT(type, kFileTypeCount);
        ++count[std::size_t(type)];
    }
    for (FileFormatBase* format : formats)
        delete format;
    // A missing type shows as 0 and a doubled one as 2, so one comparison catches both.
    EXPECT_EQ(count, std::vector<int>(kFileTypeCount, 1));
}

// GetCodec both finds a format and changes the manager: the match trades places with the first
// format, in the format list and in the table, and later lookups and listings see the new order.
// Without a match nothing moves, even when a non-strict call falls back to the first format that
// can do the action: CRW for loading, PNG for saving.
TEST(RegistryTest, GetCodecCases)
{
    struct Case
    {
        const char* name;
        const char* extension;
        Manager::eAction action;
        // The picture's largest side, checked against the format's limit when saving: 65535 still
        // fits JPEG, 70000 does not. The loading cases pass 0.
        unsigned size;
        bool strict;
        int result; // the format's type, -1 for none
        std::vector<int> formatsAfter;
        QStringList tableFront; // the first entries of the table afterwards
    };
    const std::vector<int> fresh{9, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 3, 4};
    const Manager::eAction load = Manager::LoadAction, save = Manager::SaveAction;
    // For "raw" the Panasonic format at position 2 changes places with CRW at position 0, giving
    // 16, 10, 9. In the table its first entry, rw2, trades with crw, while raw itself stays
    // fourth.
    const Case cases[] = {
        // CRW takes JPEG's place in both lists.
        {"JPG strict",
         "JPG",
         load,
         0,
         true,
         3,
         {3, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 9, 4},
         {"jpg", "cr2"}},
        // The first entry of the format moves, not the matched one.
        {"jpeg moves jpg",
         "jpeg",
         load,
         0,
         true,
         3,
         {3, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 9, 4},
         {"jpg", "cr2"}},
        {"raw is Panasonic",
         "raw",
         load,
         0,
         true,
         16,
         {16, 10, 9, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 3, 4},
         {"rw2", "cr2", "crw", "raw"}},
        {"unknown, not strict", "xyz", load, 0, false, 9, fresh, {"crw", "cr2"}},
        {"unknown, strict", "xyz", load, 0, true, -1, fresh, {"crw", "cr2"}},
        {"empty extension", "", load, 0, false, 9, fresh, {"crw"}},
        {"jpg beyond the JPEG limit", "jpg", save, 70000, true, -1, fresh, {"crw"}},
        {"jpg at the JPEG limit",
         "jpg",
         save,
         65535,
         true,
         3,
         {3, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 9, 4},
         {"jpg"}},
        // Raw formats are never candidates for saving.
        {"cr2 save, not strict", "cr2", save, 100, false, 2, fresh, {"crw"}},
        {"cr2 save, strict", "cr2", save, 100, true, -1, fresh, {"crw"}},
        {"Tiff, any case",
         "TiFf",
         save,
         100000,
         true,
         4,
         {4, 10, 16, 13, 12, 8, 17, 14, 15, 7, 11, 18, 2, 1, 3, 9},
         {"tif", "cr2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, since a successful lookup reorders the lists and would
        // change the start of the next one.
        Manager manager;
        FileFormatBase* result = manager.GetCodec(c.extension, c.action, c.size, c.strict);
        if (c.result < 0) {
            EXPECT_EQ(result, nullptr);
        } else {
            ASSERT_NE(result, nullptr) << "expected type " << c.result;
            EXPECT_EQ(result->FileFormatType(), c.result);
        }
        EXPECT_EQ(formatTypes(manager), c.formatsAfter);
        EXPECT_EQ(tableExtensions(manager).mid(0, c.tableFront.size()), c.tableFront);
        EXPECT_EQ(tableExtensions(manager).size(), 20);
    }
}

TEST(RegistryTest, ListingsFollowTheCurrentOrder)
{
    Manager manager;
    EXPECT_EQ(manager.SupportedExtensions(Manager::SaveAction),
              (QStringList{"*.png", "*.bmp", "*.jpg *.jpeg", "*.tif *.tiff"}));
    EXPECT_EQ(manager.SupportedExtensions(Manager::LoadAction).size(), 16);
    EXPECT_EQ(manager.SupportedExtensions(Manager::LoadAction)[2], "*.rw2 *.raw");

    // Choosing TIFF for loading reorders the saving list too, as both follow the one format order.
    // TIFF trades places with CRW, which does not save, so PNG, BMP and JPEG keep their order
    // behind it.
    ASSERT_NE(manager.GetCodec("tif", Manager::LoadAction, 0, true), nullptr);
    EXPECT_EQ(manager.SupportedExtensions(Manager::SaveAction),
              (QStringList{"*.tif *.tiff", "*.png", "*.bmp", "*.jpg *.jpeg"}));

    const std::map<eFileType, QString> types = manager.GetFileTypesMap();
    EXPECT_EQ(types.size(), 16u);
    EXPECT_EQ(types.at(FileTypeJPEG), "jpg,jpeg");
    EXPECT_EQ(types.at(FileTypeNEF), "nef,nrw");
    EXPECT_EQ(types.at(FileTypeCRW), "crw");

    struct Case
    {
        const char* extension;
        Manager::eAction action;
        bool supported;
    };
    // The match ignores case, takes a second extension such as nrw as well as the first, and
    // refuses the empty one; nef is supported for loading but not for saving.
    const Case cases[] = {{"tif", Manager::SaveAction, true},  {"TIFF", Manager::SaveAction, true},
                          {"nef", Manager::SaveAction, false}, {"nef", Manager::LoadAction, true},
                          {"nrw", Manager::LoadAction, true},  {"", Manager::LoadAction, false},
                          {"xyz", Manager::LoadAction, false}};
    for (const Case& c : cases)
        EXPECT_EQ(manager.IsSupportedExtension(c.extension, c.action), c.supported) << c.extension;
}

TEST(RegistryTest, FilterWithoutParenthesesGivesNoExtensionButIsStillTried)
{
    std::vector<QString> tries;
    auto* odd = new test::ProbeFormat("odd", "Odd format *.odd", &tries);
    auto* open = new test::ProbeFormat("opn", "Unclosed (*.opn", &tries);
    auto* good = new test::ProbeFormat("abc", "Abc (*.abc *.abd)", &tries);
    Manager manager({odd, open, good});
    // Extensions are read from between the parentheses, so a filter without them, or with the
    // closing one missing, adds nothing to the table or the listing.
    EXPECT_EQ(tableExtensions(manager), (QStringList{"abc", "abd"}));
    EXPECT_FALSE(manager.IsSupportedExtension("odd", Manager::LoadAction));
    EXPECT_EQ(manager.GetCodec("odd", Manager::LoadAction, 0, true), nullptr);
    EXPECT_EQ(manager.SupportedExtensions(Manager::LoadAction), QStringList{"*.abc *.abd"});

    QTemporaryDir dir;
    const QString path = dir.filePath("file.odd");
    ASSERT_TRUE(test::writeFile(path, "0123456789"));
    snapshots_t snapshots;
    EXPECT_FALSE(manager.LoadData(path, snapshots, nullptr));
    // The extension finds no format, yet loading goes on to ask all three in list order, and only
    // then fails with the general error.
    EXPECT_EQ(tries, (std::vector<QString>{"odd", "opn", "abc"}));
    EXPECT_EQ(manager.LastError(), "Bad File Format");
}

TEST(RegistryTest, SettingsReachEveryFormat)
{
    Manager manager;
    // The mode the manager already holds is not handed out again.
    manager.Formats().back()->SetDemosaicMode(7);
    // Two is the mode a new manager starts with, so this call changes nothing and the 7 set behind
    // its back survives. The 5 below is a real change and overwrites it.
    manager.SetDemosaicMode(2);
    EXPECT_EQ(manager.Formats().back()->DemosaicMode(), 7);
    manager.SetDemosaicMode(5);
    manager.SetLoadingCapabilities(LoadCapSkipLayerCount);
    for (const FileFormatBase* format : manager.Formats()) {
        EXPECT_EQ(format->DemosaicMode(), 5);
        EXPECT_EQ(format->LoadingCapabilities(), LoadCapabilities(LoadCapSkipLayerCount));
    }
}

// The own layered format refuses a file that is not its own, and its native
// save writes the target and nothing beside it.
TEST(RegistryTest, LayeredFormatRefusesForeignFilesAndSavesItsOwn)
{
    QTemporaryDir dir;
    const QString document = dir.filePath("image.qorva");
    // The length is given because the literal holds a zero byte; without it QByteArray would stop
    // after three characters. The bytes start like a TIFF file, so the extension names one format
    // and the content another.
    ASSERT_TRUE(test::writeFile(document, QByteArray("II*\0", 4) + QByteArray(100, 'x')));
    Manager manager(/*qorva=*/true, /*psd=*/true, /*raw=*/true, /*images=*/true, /*hdr=*/true);
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    EXPECT_FALSE(manager.LoadData(document, snapshots, nullptr));
    EXPECT_EQ(manager.LastError(), "Bad File Format");
    EXPECT_TRUE(snapshots.snapshots.isEmpty());

    const QString target = dir.filePath("out.qorva");
    const Manager::OptionsPtr options =
        manager.GetNativeSaveOptions(target, test::gradientPlane(), FileFormatBase::MetaDataPtr());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->Format()->FileFormatType(), FileTypeQorva);
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();
    EXPECT_EQ(test::entries(dir.path()), (QStringList{"image.qorva", "out.qorva"}));
}

TEST(RegistryTest, WarningsOnlyWhenNotSilentAndOnTheManagersThread)
{
    Manager manager;
    QSignalSpy spy(&manager, &Manager::ShowWarning);
    snapshots_t snapshots;
    manager.SetSilentMode(true);
    EXPECT_FALSE(manager.LoadData(nullptr, "xyz", snapshots, nullptr));
    EXPECT_EQ(spy.count(), 0);

    manager.SetSilentMode(false);
    EXPECT_FALSE(manager.LoadData(nullptr, "xyz", snapshots, nullptr));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Error");
    EXPECT_EQ(spy.at(0).at(1).toString(), "Bad File Format");

    // The load fails on this thread too, but away from the manager's own thread it gives no
    // signal, so the count stays at 1. Joining first keeps the two threads from using the manager
    // and the snapshots at once.
    std::thread other([&] { manager.LoadData(nullptr, "xyz", snapshots, nullptr); });
    other.join();
    EXPECT_EQ(spy.count(), 1);
}

using Qorva::TestSupport::MessageCapture;

// Stands in for an application with a warning dialog and records what its slot receives. Q_OBJECT
// in a source file needs the moc include at the end of the file, or the class's meta-object code
// would be missing at link time.
class WarningApplication : public QCoreApplication
{
    Q_OBJECT
public:
    using QCoreApplication::QCoreApplication;
    QStringList shown;
public slots:
    // Like the application's slot: more parameters, all with defaults after the
    // title and the text, so the manager reaches its two-argument form.
    void show_dialog(const QString& title, const QString& text, int buttons = 1, int* result = nullptr)
    {
        shown << title + ": " + text;
        if (result) *result = buttons;
    }
};

TEST(RegistryTest, WarningsReachTheApplicationOnlyWhenItShowsThem)
{
    // QCoreApplication keeps references to argc and argv, so they are declared outside both blocks
    // and outlive both applications.
    int argc = 1;
    char name[] = "formats_manager_tests";
    char* argv[] = {name, nullptr};
    // Qt reports a failed connect by name only as a logged message, so an empty log is what shows
    // that no connection failed.
    MessageCapture log;
    {
        // An application without the slot: no connection, and no failed one.
        QCoreApplication plain(argc, argv);
        Manager manager;
        snapshots_t snapshots;
        manager.LoadData(nullptr, "xyz", snapshots, nullptr);
    }
    EXPECT_TRUE(log.all().isEmpty()) << qPrintable(log.all().join('\n'));
    {
        // The first application is gone by now, as Qt allows only one at a time; the manager,
        // declared after the application, is destroyed before it.
        WarningApplication app(argc, argv);
        Manager manager;
        snapshots_t snapshots;
        manager.LoadData(nullptr, "xyz", snapshots, nullptr);
        EXPECT_EQ(app.shown, QStringList{"Error: Bad File Format"});
        manager.SetSilentMode(true);
        manager.LoadData(nullptr, "xyz", snapshots, nullptr);
        EXPECT_EQ(app.shown.size(), 1);
    }
    EXPECT_TRUE(log.all().isEmpty()) << qPrintable(log.all().join('\n'));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva

#include "RegistryTest.moc"
