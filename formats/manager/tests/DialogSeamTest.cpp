// The dialog entry points through the seam that the file dialogs implement:
// what a save dialog is proposed, and what a cancelled dialog means.
#include "formats/manager/FileDialogs.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/ManagerTestSupport.h"
#include "formats/manager/tests/RawRowsFormat.h"
#include "pixels/identity/Locations.h"

#include "document/model/DocumentData.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using Manager = FileFormatManager;
using MetaDataPtr = FileFormatBase::MetaDataPtr;

// The dialogs' parent; a null one names the widget overloads.
QWidget* const kNoParent = nullptr;

// Answers each dialog from a script and keeps what it was asked.
class ScriptedDialogs : public FileDialogs
{
public:
    // Install receives this object as soon as it is built, so a test creates its ScriptedDialogs
    // before the manager call that should ask it.
    ScriptedDialogs() { Install(this); }

    struct LoadAnswer
    {
        bool accepted;
        QStringList selected;
    };
    // Consumed from the front, one entry per load dialog, so a test queues its answers in the
    // order the dialogs will appear.
    std::deque<LoadAnswer> loadAnswers;
    bool acceptSave = false;

    // Grows in step with multiple: the same index in both describes the same load dialog.
    std::vector<QString> loadPaths;
    std::vector<bool> multiple;
    // Holds the latest request only. Its plane and snapshots are pointers to the caller's objects,
    // so compare them as addresses while those objects still live.
    SaveDialogRequest saveRequest;
    int saveDialogs = 0;

    bool ExecLoadDialog(QWidget*, const FileFormatManager&, const QString& path, bool multi,
                        QStringList& selected) override
    {
        loadPaths.push_back(path);
        multiple.push_back(multi);
        // An exhausted script counts as a cancel, so a caller that asks again after each failed
        // load comes to an end instead of looping.
        if (loadAnswers.empty()) return false;
        // Copied, because pop_front destroys the element that front refers to.
        const LoadAnswer answer = loadAnswers.front();
        loadAnswers.pop_front();
        // Filled in even for a refused answer, which lets a test check that the names of a
        // cancelled dialog are ignored.
        selected = answer.selected;
        return answer.accepted;
    }
    bool ExecSaveDialog(const SaveDialogRequest& request, FileFormatBase::OptionsPtr& options) override
    {
        saveRequest = request;
        ++saveDialogs;
        // The request is recorded and counted before this check, so a test can inspect a proposal
        // that was then refused.
        if (!acceptSave || !request.proposed) return false;
        const SizeT<int> size = request.plane->size();
        options =
            request.proposed->CreateSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::ChannelTypeUInt8,
                                                size, BaseCapsFlags(), LostFeaturesFlags());
        return true;
    }
};

// Builds a single snapshot without a name whose document carries the format hint in its metadata.
snapshots_t documentWithHint(const QString& fileFormat)
{
    shared_ptr<DocumentData> document(new DocumentData);
    MetaDataPtr metadata(new MetaData);
    // An empty hint leaves the entry out altogether instead of storing a blank one.
    if (!fileFormat.isEmpty())
        metadata.data()->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", fileFormat);
    document.data()->SetMetaData(metadata);
    snapshots_t snapshots;
    snapshots.snapshots.append(SnapshotInfo(document, QString()));
    return snapshots;
}

TEST(DialogSeamTest, SaveDialogProposals)
{
    struct Case
    {
        const char* name;
        QString path;
        QString hint;
        QString folder;
        QString fileName;
        // Compared with FileFormatType() of the proposed format. The hint "tif" gives 4 when the
        // path is empty, but with IMG_1.JPEG the result is 3, so a usable extension outranks the
        // hint.
        int proposed;
    };
    const Case cases[] = {
        {"empty path: documents folder and the format read", "", "tif", Locations::userDocumentsFolder(), "",
         4},
        {"empty path without a hint: the first that saves", "", "", Locations::userDocumentsFolder(), "", 2},
        {"raw extension: PNG", "/photos/day/IMG_1.cr2", "tif", "/photos/day", "IMG_1.cr2", 2},
        {"its own extension", "/photos/day/IMG_1.JPEG", "tif", "/photos/day", "IMG_1.JPEG", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New in each round, so saveDialogs starts from 0 and acceptSave is false.
        ScriptedDialogs dialogs;
        Manager manager;
        snapshots_t snapshots = documentWithHint(c.hint);
        const DataStorage::PixelPlane plane = test::gradientPlane(10, 10);
        // The scripted refusal yields null options; what matters here is the request left behind
        // in dialogs.
        EXPECT_FALSE(manager.GetSaveOptions(kNoParent, c.path, snapshots, plane));
        ASSERT_EQ(dialogs.saveDialogs, 1);
        EXPECT_EQ(dialogs.saveRequest.folder, c.folder);
        EXPECT_EQ(dialogs.saveRequest.fileName, c.fileName);
        ASSERT_NE(dialogs.saveRequest.proposed, nullptr);
        EXPECT_EQ(dialogs.saveRequest.proposed->FileFormatType(), c.proposed);
        // Address checks: the dialog must receive the caller's own objects, not copies of them.
        EXPECT_EQ(dialogs.saveRequest.manager, &manager);
        EXPECT_EQ(dialogs.saveRequest.snapshots, &snapshots);
        EXPECT_EQ(dialogs.saveRequest.plane, &plane);
    }
}

TEST(DialogSeamTest, AcceptedSaveDialogGivesItsOptionsAndClearsTheError)
{
    ScriptedDialogs dialogs;
    dialogs.acceptSave = true;
    Manager manager;
    manager.SetSilentMode(true);
    snapshots_t none;
    // A failing load puts an error in place first; otherwise the empty LastError at the end would
    // prove nothing.
    EXPECT_FALSE(manager.LoadData(nullptr, "xyz", none, nullptr));
    ASSERT_FALSE(manager.LastError().isEmpty());
    MetaDataPtr metadata(new MetaData);
    const Manager::OptionsPtr options =
        manager.GetSaveOptions(kNoParent, "/photos/a.png", test::gradientPlane(10, 10), metadata);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->Format()->FileFormatType(), FileTypePNG);
    EXPECT_EQ(dialogs.saveRequest.metadata.get(), metadata.get());
    // This overload takes metadata in place of snapshots, so the request carries no snapshots.
    EXPECT_EQ(dialogs.saveRequest.snapshots, nullptr);
    EXPECT_TRUE(manager.LastError().isEmpty());
}

TEST(DialogSeamTest, CancelledLoadDialogIsCanceledByUser)
{
    Manager manager;
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    // Without any dialogs installed, as with a cancelled one.
    EXPECT_FALSE(manager.LoadDataWithDialog(nullptr, "/photos", snapshots, nullptr));
    EXPECT_EQ(manager.LastError(), "Canceled by user");

    ScriptedDialogs dialogs;
    dialogs.loadAnswers.push_back({false, {}});
    DataStorage::PixelPlane plane;
    MetaDataPtr metadata;
    EXPECT_FALSE(manager.LoadPlaneWithDialog(nullptr, "/photos", plane, metadata, nullptr, nullptr));
    EXPECT_EQ(manager.LastError(), "Canceled by user");
    // Exactly one entry: the cancel is not followed by a second dialog, and the earlier load ran
    // before this object existed.
    EXPECT_EQ(dialogs.loadPaths, std::vector<QString>{"/photos"});
    EXPECT_EQ(dialogs.multiple, std::vector<bool>{false});
    EXPECT_TRUE(snapshots.snapshots.isEmpty());
}

TEST(DialogSeamTest, FailedChoiceShowsTheErrorAndAsksAgain)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.rows");
    {
        // The file is written by the format directly, without the manager. The inner scope closes
        // it, so buffered bytes are on disk before the load reads them.
        test::RawRowsFormat writer;
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        FileFormatBase::OptionsPtr options(
            new FileSaveOptionsBase(&writer, BaseCapsFlags(), LostFeaturesFlags()));
        options->SetPlane(test::gradientPlane(20, 20));
        options->SetTargetDevice(&file);
        ASSERT_TRUE(writer.Save(options, nullptr));
    }
    ScriptedDialogs dialogs;
    // The first choice names a file that was never created, so its load fails and the second
    // answer is needed.
    dialogs.loadAnswers.push_back({true, {dir.filePath("missing.rows")}});
    dialogs.loadAnswers.push_back({true, {good}});
    Manager manager({new test::RawRowsFormat()});
    // A spy records only signals emitted after it is constructed, so it has to come before the
    // load.
    QSignalSpy warnings(&manager, &Manager::ShowWarning);
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadDataWithDialog(nullptr, dir.path(), snapshots, nullptr));
    EXPECT_EQ(dialogs.loadPaths.size(), 2u);
    // One warning for the missing file and none for the good one.
    ASSERT_EQ(warnings.count(), 1);
    EXPECT_FALSE(warnings.at(0).at(1).toString().isEmpty());
    ASSERT_EQ(snapshots.snapshots.size(), 1);
    // The recorded name shows that the snapshot came from the second choice.
    EXPECT_EQ(snapshots.snapshots.front()
                  .document->metaData()
                  ->GetSection("/TMP/FileHints")
                  ->GetValue("OriginalFilename")
                  .toString(),
              good);
}

TEST(DialogSeamTest, OpenFileNamesAreTheDialogsChoice)
{
    ScriptedDialogs dialogs;
    dialogs.loadAnswers.push_back({true, {"/a.jpg", "/b.tif"}});
    // Refused yet carrying a name: the second call must still return an empty list.
    dialogs.loadAnswers.push_back({false, {"/ignored.jpg"}});
    Manager manager;
    EXPECT_EQ(manager.GetOpenFileNames(nullptr, "/photos", true), (QStringList{"/a.jpg", "/b.tif"}));
    EXPECT_EQ(manager.GetOpenFileNames(nullptr, "/photos", true), QStringList());
    EXPECT_EQ(dialogs.multiple, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
