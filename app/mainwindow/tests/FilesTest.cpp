// Opening, saving and closing through the main window with scripted file
// dialogs, small PNG files and layered TIFF files: the open entries, the start
// frame after a failed open, a document the filter rejects, a cancelled load,
// the title, the proposed save name, the question about unsaved changes, a
// save that cannot be written, and quitting while a load or a save runs.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/progressObject.h"
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerTypes.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileDialogs.h"
#include "formats/manager/FileFormatManager.h"
#include "gui/docking/ToolPalette.h"
#include "pixels/identity/AppVars.h"
#include "pixels/testsupport/OnModal.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace Qorva;
using Document::FileFormat::FileDialogs;
using Document::FileFormat::FileFormatBase;
using Document::FileFormat::SaveDialogRequest;
using MainWindowTest::clearSettings;

// Upper limit in milliseconds for the waits below. QTest::qWaitFor returns as soon as its
// condition holds, so the generous value costs time only when a test is about to fail.
constexpr int kWait = 60000;

// Replaces the file dialogs with a script. The object installs itself on construction and installs
// null on destruction, without restoring an earlier instance, so use one at a time. A test fills
// the answers beforehand and afterwards reads which paths and names were proposed; an empty script
// acts as a cancelled dialog.
class ScriptedDialogs : public FileDialogs
{
public:
    ScriptedDialogs() { Install(this); }
    ~ScriptedDialogs() override { Install(nullptr); }

    // Takes one entry from the front of loadAnswers per call. No entry left and an entry that is
    // an empty list both return false, as Cancel would; an entry may hold several paths, as when
    // several files are chosen.
    bool ExecLoadDialog(QWidget*, const Document::FileFormat::FileFormatManager&, const QString& path, bool,
                        QStringList& selected) override
    {
        // Recorded before the script is consulted, so a cancelled dialog is counted too and an
        // empty loadPaths proves that none was asked for.
        loadPaths << path;
        if (loadAnswers.empty()) return false;
        selected = loadAnswers.front();
        loadAnswers.pop_front();
        return !selected.isEmpty();
    }
    // Answers with saveTarget instead of the proposed name. The format manager builds the options
    // for that path, so the save that follows runs through the real format code.
    bool ExecSaveDialog(const SaveDialogRequest& request, FileFormatBase::OptionsPtr& options) override
    {
        // Folder and file name are joined into one string to compare: "/pictures" and "shot.tif"
        // are kept as "/pictures/shot.tif".
        saveNames << request.folder + QLatin1Char('/') + request.fileName;
        if (saveTarget.isEmpty()) return false;
        // The list is copied, so that a change the manager makes to it does not reach the
        // request's own list.
        Document::snapshots_t snapshots = *request.snapshots;
        options = request.manager->GetNativeSaveOptions(saveTarget, snapshots, *request.plane);
        // Options that come back null count as a cancelled dialog, even though a target was given.
        return bool(options);
    }

    // One entry per dialog, used up in order.
    std::deque<QStringList> loadAnswers;
    QStringList loadPaths;
    QStringList saveNames;
    // Unlike the load answers this is not used up: it holds for every later save until it is
    // changed, and empty means Cancel.
    QString saveTarget;
};

// Presses the button of the next modal dialog that has it (a message box or
// the question about changes) and keeps its title and texts.
struct BoxAnswer
{
    // The callback searches each modal dialog for a button with the wanted label. Ampersands are
    // removed on both sides, so "&Save" and "Save" match whichever way the dialog marks its
    // shortcut. A dialog without such a button is left untouched, which lets two of these objects
    // with different labels wait for two dialogs in turn.
    explicit BoxAnswer(const QString& button)
        : modal([this, button](QWidget* dialog) {
              // Only one press for each object: title and text stay those of the first dialog that
              // matched, and a later dialog needs an object of its own.
              if (answered) return;
              QStringList texts;
              // A message box puts its own text first, so text is the message itself. Any other
              // dialog gives its first label that is not empty, and value(0) gives an empty string
              // when there is none.
              if (auto* box = qobject_cast<QMessageBox*>(dialog)) texts << box->text();
              for (QLabel* label : dialog->findChildren<QLabel*>())
                  if (!label->text().isEmpty()) texts << label->text();
              for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                  if (QString(b->text()).remove(QLatin1Char('&')) ==
                      QString(button).remove(QLatin1Char('&'))) {
                      // Everything is noted before the click, because the click can close the
                      // dialog and let the code waiting on it go on.
                      answered = true;
                      title = dialog->windowTitle();
                      text = texts.value(0);
                      b->click();
                      return;
                  }
          })
    {
    }
    bool answered = false;
    QString title;
    QString text;
    // Declared last, so the members its callback writes to are constructed before it and destroyed
    // after it.
    Qorva::TestSupport::OnModal<QWidget> modal;
};

// Closes every modal dialog that comes up while it lives and keeps the
// texts: where nothing may be shown, a shown box must not block the test.
struct DialogWatch
{
    // An entry is added for every dialog handled, even one with an empty title, so shown.isEmpty()
    // means that none came up. The text is read before close().
    DialogWatch()
        : modal([this](QWidget* dialog) {
              auto* box = qobject_cast<QMessageBox*>(dialog);
              shown << (box ? box->text() : dialog->windowTitle());
              dialog->close();
          })
    {
    }
    QStringList shown;
    Qorva::TestSupport::OnModal<QWidget> modal;
};

// Gives each test a shown window, an empty temporary folder and scripted dialogs. The dialogs are
// a member and thus installed before SetUp makes the window. TearDown destroys the window while
// folder and dialogs still exist.
class Files : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the window is made, so that a load path or a recent file left by another
        // test cannot influence this one.
        clearSettings();
        ASSERT_TRUE(folder.isValid());
        w.reset(new PluginUI);
        w->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { w.reset(); }

    // Writes a colour gradient as PNG into the test's folder and returns its full path; the same
    // name again overwrites the file. Larger sizes are for the tests that must catch a load or a
    // save still running.
    QString photo(const QString& name, int width = 60, int height = 40)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // At the default 60 x 40 the highest values are 59 * 4 = 236 and 39 * 5 = 195. In wider or
        // taller pictures qRgb keeps the low eight bits, so the gradient starts over, at x = 64
        // for red.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, 90));
        const QString path = folder.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // qWaitFor handles events while it waits, which the end of a load needs in order to arrive. It
    // also returns at once when no load has started, so start the load first.
    bool waitLoaded()
    {
        return QTest::qWaitFor([] { return !PluginUI::isLoading(); }, kWait);
    }
    // Opens a file as the desktop would ask for it and expects a document. The ASSERT lines leave
    // only this helper: after a failure the calling test still goes on. Where a message box is
    // expected, the tests post the event themselves, with the answer prepared.
    void openFile(const QString& path)
    {
        QCoreApplication::postEvent(w.get(), new QFileOpenEvent(path));
        // Delivers the posted event now. Until it is handled isLoading() is still false, and the
        // wait below would end before the load began.
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitLoaded());
        ASSERT_NE(w->workSpace().CurrentDocument().get(), nullptr);
    }
    // One undoable change of the open document.
    void change()
    {
        Document::WorkSpace& ws = w->workSpace();
        ws.BeginTransaction(QStringLiteral("Rename"), QString(), Document::BusyCommand);
        // The layer is found through the document tree, since the id a loaded file's layer
        // receives is not known here.
        ws.SetLayerName(ws.CurrentDocument()->root()->children().front()->id(), QStringLiteral("x"));
        ws.Commit();
        // The tests about unsaved changes rest on this, so it is checked at the source.
        ASSERT_TRUE(ws.IsChangedStatus());
    }
    // Read from the settings, not from the window: this is the path that later dialogs start from.
    // A missing key gives an empty string.
    QString loadPathSetting() const
    {
        return MainWindowSupport::settings().value(QStringLiteral("currentLoadPath")).toString();
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<PluginUI> w;
};

TEST_F(Files, AFileOpenEventOpensWithoutDialogAndTheTitleShowsTheDocument)
{
    const QString path = photo(QStringLiteral("photo.png"));
    openFile(path);
    EXPECT_TRUE(dialogs.loadPaths.isEmpty());
    // The title holds the file name, then colour mode, bits per channel and the size, here the
    // default 60 x 40 of photo().
    EXPECT_EQ(
        w->windowTitle(),
        QStringLiteral("QORVA Larkfen v.%1 - photo.png (RGB/8, 60x40)").arg(AppVars::applicationVersion()));
    EXPECT_EQ(loadPathSetting(), path);
    EXPECT_TRUE(w->mainView->isVisible());
    EXPECT_TRUE(w->actionSet()->fileSaveAction()->isEnabled());
    EXPECT_TRUE(w->actionSet()->runAction()->isEnabled());
    EXPECT_TRUE(w->btnStrokeSave->isEnabled());
    EXPECT_EQ(w->workSpace().Filter().get(), static_cast<Document::WorkSpaceFilter*>(w->filter()));
    // Opening attaches the filter, and that must not count as a change, or closing an untouched
    // picture would ask a question.
    EXPECT_FALSE(w->workSpace().IsChangedStatus());
}

TEST_F(Files, AFailedFirstOpenKeepsTheStartFrameAndTheLastGoodPath)
{
    const QString good = photo(QStringLiteral("good.png"));
    // A known path is stored first, so that the check at the end can tell "left alone" from "never
    // written".
    MainWindowSupport::settings().setValue(QStringLiteral("currentLoadPath"), good);
    const QString bad = folder.path() + QStringLiteral("/bad.png");
    {
        // The block closes the file, so its bytes are on disk before the load reads them.
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no picture at all");
    }
    // Made before the event is posted: the box can come up as soon as events are handled, and it
    // needs someone to press its button.
    BoxAnswer ok(QStringLiteral("OK"));
    QCoreApplication::postEvent(w.get(), new QFileOpenEvent(bad));
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(ok.title, QStringLiteral("QORVA Larkfen v.%1").arg(AppVars::applicationVersion()));
    EXPECT_FALSE(ok.text.isEmpty());
    EXPECT_FALSE(w->mainView->isVisible());
    EXPECT_EQ(w->mainStart->frameStyle(), QFrame::Box | QFrame::Plain);
    EXPECT_EQ(loadPathSetting(), good);
    EXPECT_FALSE(w->actionSet()->fileSaveAction()->isEnabled());
}

TEST_F(Files, OnlyFilesThatOpenedGoIntoRecentFiles)
{
    const auto recent = [] {
        return MainWindowSupport::settings().value(QStringLiteral("recentFiles")).toStringList();
    };
    // A zero-byte JPEG, text named as a TIFF, and a PNG cut after its signature.
    const struct
    {
        const char* name;
        // A byte array and not a plain string, so that a file of zero bytes and one with an exact
        // length can be described.
        QByteArray bytes;
    } broken[] = {
        {"empty.jpg", QByteArray()},
        {"notes.tif", QByteArray("just some text, no picture")},
        {"cut.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
    };
    for (const auto& c : broken) {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // A new one in each round, because an answer presses its button once only.
        BoxAnswer ok(QStringLiteral("OK"));
        QCoreApplication::postEvent(w.get(), new QFileOpenEvent(path));
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitLoaded());
        EXPECT_FALSE(ok.text.isEmpty()) << c.name;
        EXPECT_FALSE(recent().contains(path)) << c.name;
    }
    const QString good = photo(QStringLiteral("good.png"));
    openFile(good);
    // The whole list is compared, so this also shows that none of the three broken files got in.
    EXPECT_EQ(recent(), QStringList(good));

    // A saved file is not an opened one: the list stays as it was.
    dialogs.saveTarget = folder.path() + QStringLiteral("/saved.png");
    change();
    ASSERT_TRUE(w->saveImageAndWait());
    EXPECT_TRUE(QFileInfo::exists(dialogs.saveTarget));
    EXPECT_EQ(recent(), QStringList(good));
}

TEST_F(Files, ADropIsTakenAsACopyAndOpensTheFile)
{
    const QString path = photo(QStringLiteral("dropped.png"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A file manager offers copy and move; Shift held proposes the move.
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    // Confirms the starting point: Qt itself proposes the move here, so the copy seen afterwards
    // can only have been set by the window.
    ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(w.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    // The drop carries the same offer as the two events before it. Each event has to be turned
    // into a copy by itself, since each is a new object with its own action.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(waitLoaded());
    EXPECT_NE(w->workSpace().CurrentDocument().get(), nullptr);
    // The load read the file where it lies; the dropped original is still there.
    EXPECT_TRUE(QFileInfo::exists(path));

    // A drag that offers only a move is refused: the source would delete the file.
    QDragMoveEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
}

TEST_F(Files, AFileThatOpensOnlyInPartOpensAndSaysSo)
{
    // 60 x 40 with image data for 10 rows.
    const QString path = folder.path() + QStringLiteral("/cut.png");
    ASSERT_TRUE(MainWindowTest::writeShortPng(path, 60, 40, 10));
    BoxAnswer ok(QStringLiteral("OK"));
    QCoreApplication::postEvent(w.get(), new QFileOpenEvent(path));
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(ok.title, QStringLiteral("QORVA Larkfen v.%1").arg(AppVars::applicationVersion()));
    EXPECT_EQ(ok.text, FileFormatBase::IncompleteImageText());
    ASSERT_NE(w->workSpace().CurrentDocument().get(), nullptr);
    EXPECT_TRUE(w->mainView->isVisible());
    // A picture read in part counts as opened: its path is remembered, whereas a failed open keeps
    // the old one.
    EXPECT_EQ(loadPathSetting(), path);
    EXPECT_TRUE(w->actionSet()->fileSaveAction()->isEnabled());

    // A whole file after it opens without a word.
    DialogWatch watch;
    // The answer above has pressed its button and ignores further dialogs, so one that came up
    // here would be closed and recorded by the watch.
    openFile(photo(QStringLiteral("whole.png")));
    EXPECT_TRUE(watch.shown.isEmpty()) << qPrintable(watch.shown.join(QLatin1Char('|')));
}

TEST_F(Files, AMissingFileOpensTheDialogInTheLastFolderWithItsName)
{
    const QString last = photo(QStringLiteral("last.png"));
    MainWindowSupport::settings().setValue(QStringLiteral("currentLoadPath"), last);
    // The folder of this path does not exist. Only its file name is kept and joined to the folder
    // of the stored path, so the dialog starts at wanted.png beside last.png. With no answer
    // scripted it is then cancelled.
    w->loadImage(QStringLiteral("/gone/away/wanted.png"));
    ASSERT_EQ(dialogs.loadPaths.size(), 1);
    EXPECT_EQ(dialogs.loadPaths.first(), folder.path() + QStringLiteral("/wanted.png"));
    EXPECT_FALSE(PluginUI::isLoading());
    EXPECT_EQ(w->workSpace().CurrentDocument().get(), nullptr);

    // The choice of the dialog is opened; two files chosen open nothing.
    dialogs.loadAnswers.push_back({last, last});
    // The scripted dialog returns true here, as the list is not empty; it is the window that turns
    // down two files.
    w->my_btnFileLoad_clicked();
    EXPECT_FALSE(PluginUI::isLoading());
    dialogs.loadAnswers.push_back({last});
    w->my_btnFileLoad_clicked();
    ASSERT_TRUE(waitLoaded());
    EXPECT_NE(w->workSpace().CurrentDocument().get(), nullptr);
}

TEST_F(Files, ADoubleClickOpensOnlyOnTheEmptyStartArea)
{
    // No answer is scripted, so the dialog is cancelled and the start area stays empty; what
    // counts is that it was asked for.
    QTest::mouseDClick(w->mainStart, Qt::LeftButton, Qt::NoModifier, w->mainStart->rect().center());
    EXPECT_EQ(dialogs.loadPaths.size(), 1);

    openFile(photo(QStringLiteral("open.png")));
    // Sent straight to the window, at a point inside the start area given in the window's
    // coordinates. The count stays at 1 because the area now holds a document, and the open in
    // between used no dialog.
    QMouseEvent click(QEvent::MouseButtonDblClick, w->mainStart->mapTo(w.get(), QPoint(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &click);
    EXPECT_EQ(dialogs.loadPaths.size(), 1);
}

TEST_F(Files, ASecondOpenWhileOneLoadsDoesNothing)
{
    const QString path = photo(QStringLiteral("big.png"), 1200, 900);
    w->loadImage(path);
    // The picture is large enough to be still loading here; without this check the second call
    // could pass for the wrong reason.
    EXPECT_TRUE(PluginUI::isLoading());
    w->loadImage(QString());
    EXPECT_TRUE(dialogs.loadPaths.isEmpty());
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("big.png (RGB/8, 1200x900)")));
}

// One raster layer the filter cannot work on, written as a layered file:
// the document is shown as it is, the reason comes in the product's box, and
// every command that would work on it stays off.
TEST_F(Files, ARejectedDocumentIsShownWithItsReasonAndItsCommandsOff)
{
    const struct
    {
        const char* name;
        bool visible;
        std::uint32_t locks;
        const char* reason;
    } cases[] = {
        {"hidden.tif", false, 0, "Layer inaccessible"},
        {"locked.tif", true, Document::LockAll, "All layer data locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(c.name);
        {
            Document::RasterLayer* layer = WorkspaceTest::newRaster(1, SizeT<int>(50, 30), 120);
            layer->SetCommonVisible(c.visible);
            layer->SetLayerLocks(c.locks);
            // A separate workspace builds the file, and the block ends it before the window opens
            // the result. From the window only the format manager is borrowed.
            Document::WorkSpace ws;
            WorkspaceTest::open(ws, WorkspaceTest::newDocument(SizeT<int>(50, 30), {layer}));
            const DataStorage::PixelPlane plane(*ws.SG_DataPyramid());
            Document::snapshots_t snapshots;
            ws.GetSnapshots(snapshots, true);
            auto options = w->formatManager()->GetNativeSaveOptions(path, snapshots, plane);
            ASSERT_TRUE(options);
            // The layers with their visibility and locks kept, as the save
            // panel's layer choice does.
            options->SetFeatures(options->Features() | Document::FileFormat::CapLayers |
                                 Document::FileFormat::CapQorvaSpecific);
            // Like the features above, these flags are added with OR, so what the manager chose
            // for the format stays. Both settings name the layers and the program's own data;
            // without them the visibility and locks under test might not be in the file.
            options->SetUsedOptions(options->UsedOptions() |
                                    Document::FileFormat::FileSaveOptionsBase::UsedLayers |
                                    Document::FileFormat::FileSaveOptionsBase::UsedQorvaSpecific);
            // Comes after both sets of flags are changed, so that the format finishes the options
            // with the final choice.
            options->Format()->FinalizeSaveOptions(options, snapshots, plane);
            DataStorage::ProgressData progress;
            ASSERT_TRUE(w->formatManager()->Save(options, &progress))
                << w->formatManager()->LastError().toStdString();
        }

        BoxAnswer ok(QStringLiteral("OK"));
        QCoreApplication::postEvent(w.get(), new QFileOpenEvent(path));
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitLoaded());
        EXPECT_EQ(ok.title, QStringLiteral("QORVA Larkfen v.%1").arg(AppVars::applicationVersion()));
        EXPECT_EQ(ok.text, QLatin1String(c.reason));
        ASSERT_NE(w->workSpace().CurrentDocument().get(), nullptr);
        EXPECT_TRUE(w->mainView->isVisible());
        EXPECT_TRUE(
            w->windowTitle().contains(QStringLiteral("%1 (RGB/8, 50x30)").arg(QLatin1String(c.name))));
        // The document is open although no filter is attached, so "has a document" and "can be
        // worked on" are two separate states for the commands below.
        EXPECT_EQ(w->workSpace().Filter().get(), nullptr);
        EXPECT_FALSE(w->actionSet()->fileSaveAction()->isEnabled());
        EXPECT_FALSE(w->actionSet()->printAction()->isEnabled());
        EXPECT_FALSE(w->actionSet()->runAction()->isEnabled());
        EXPECT_FALSE(w->btnShare->isEnabled());
        EXPECT_FALSE(w->btnStrokeLoad->isEnabled());
        EXPECT_FALSE(w->btnStrokeSave->isEnabled());
        EXPECT_FALSE(w->toolPalette()->isEnabled());
    }

    // A document the filter takes afterwards brings the commands back.
    openFile(photo(QStringLiteral("fine.png")));
    EXPECT_EQ(w->workSpace().Filter().get(), static_cast<Document::WorkSpaceFilter*>(w->filter()));
    EXPECT_TRUE(w->actionSet()->fileSaveAction()->isEnabled());
    EXPECT_TRUE(w->actionSet()->runAction()->isEnabled());
    EXPECT_TRUE(w->toolPalette()->isEnabled());
}

// The loading photograph is large enough that its reader is still at work
// when Stop comes; whenever it comes, a stopped load counts as cancelled.
TEST_F(Files, ACancelledLoadShowsNoMessageAndKeepsTheStartFrame)
{
    const QString path = photo(QStringLiteral("large.png"), 1600, 1200);
    DialogWatch watch;
    w->loadImage(path);
    ASSERT_TRUE(PluginUI::isLoading());
    ASSERT_TRUE(w->actionSet()->stopAction()->isEnabled());
    w->actionSet()->stopAction()->trigger();
    // The flag is set within trigger() itself; the load has still to notice it and end, which the
    // next line waits for.
    EXPECT_TRUE(w->progress()->stop);
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->workSpace().CurrentDocument().get(), nullptr);
    EXPECT_FALSE(w->mainView->isVisible());
    EXPECT_EQ(w->mainStart->frameStyle(), QFrame::Box | QFrame::Plain);
    // The settings were cleared in SetUp, so an empty value means that the cancelled load stored
    // nothing.
    EXPECT_TRUE(loadPathSetting().isEmpty());
    EXPECT_FALSE(w->actionSet()->fileSaveAction()->isEnabled());

    // The window is ready for the next open.
    openFile(photo(QStringLiteral("next.png")));
    EXPECT_TRUE(watch.shown.isEmpty());
}

// closeQuest is what closing the window asks; the close itself would also
// quit the application, and every later modal dialog would return at once.
TEST_F(Files, QuittingDuringALoadStopsItAndLetsTheWindowClose)
{
    DialogWatch watch;
    w->loadImage(photo(QStringLiteral("large.png"), 1600, 1200));
    ASSERT_TRUE(PluginUI::isLoading());
    EXPECT_TRUE(w->closeQuest());
    // The thread has already ended when closeQuest returns, but isLoading() is cleared only when
    // the load's finish is handled, hence the wait after it.
    EXPECT_FALSE(w->loadThread()->isRunning());
    // The load's finish still arrives and finds it cancelled.
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->workSpace().CurrentDocument().get(), nullptr);
    EXPECT_TRUE(loadPathSetting().isEmpty());
}

// Quit while the changed document is being written: the window waits for the
// file, which then counts as saved, so no question comes.
TEST_F(Files, QuittingDuringASaveWaitsForItAndAsksNothing)
{
    openFile(photo(QStringLiteral("large.png"), 1600, 1200));
    change();
    const QString target = folder.path() + QStringLiteral("/written.png");
    dialogs.saveTarget = target;
    DialogWatch watch;
    // Returns while the file is still being written, unlike saveImageAndWait; the next check makes
    // sure that the quit really falls into the save.
    w->saveImage();
    ASSERT_TRUE(PluginUI::isSaving());
    EXPECT_TRUE(w->closeQuest());
    EXPECT_FALSE(w->saveThread()->isRunning());
    // No wait is needed here as after a load: closeQuest returns with the save fully finished, its
    // path stored and the document marked unchanged.
    EXPECT_FALSE(PluginUI::isSaving());
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->workSpace().IsChangedStatus());
    EXPECT_EQ(loadPathSetting(), target);
    // Reads the file back. A file that could not be decoded would give a null image with the size
    // 0 x 0.
    EXPECT_EQ(QImage(target).size(), QSize(1600, 1200));
}

TEST_F(Files, SaveProposesATifForNamesThatCannotBeWritten)
{
    openFile(photo(QStringLiteral("shot.png")));
    // A raw extension is replaced, a missing one is added, and a dot in the folder name is not
    // taken for an extension: "/pic.tures/name" becomes "/pic.tures/name.tif". A PNG can be
    // written and keeps its name.
    const struct
    {
        const char* loaded;
        const char* proposed;
    } cases[] = {
        {"/pictures/shot.cr2", "/pictures/shot.tif"},
        {"/pictures/noextension", "/pictures/noextension.tif"},
        {"/pic.tures/name", "/pic.tures/name.tif"},
        {"/pictures/shot.png", "/pictures/shot.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        // The proposed name comes from this setting and not from the file opened above, so the
        // paths need not exist.
        MainWindowSupport::settings().setValue(QStringLiteral("currentLoadPath"), QLatin1String(c.loaded));
        dialogs.saveNames.clear();
        w->saveImage();
        ASSERT_EQ(dialogs.saveNames.size(), 1);
        EXPECT_EQ(dialogs.saveNames.first(), QLatin1String(c.proposed));
        // saveTarget is empty, so each dialog is cancelled and no save may start.
        EXPECT_FALSE(PluginUI::isSaving());
    }
}

TEST_F(Files, QuittingAsksAboutChanges)
{
    const QString path = photo(QStringLiteral("edit.png"));
    const QString target = folder.path() + QStringLiteral("/saved.png");
    openFile(path);
    change();
    dialogs.saveTarget = target;

    {
        // Each answer lives in its own block and is gone before the next question. The order
        // matters: Cancel and Don't save leave the document changed, so the question comes again,
        // while Save ends that and must be last.
        BoxAnswer cancel(QStringLiteral("Cancel"));
        EXPECT_FALSE(w->closeQuest());
        EXPECT_EQ(cancel.text, QStringLiteral("Do you want to save the changes to edit.png?"));
    }
    {
        BoxAnswer discard(QStringLiteral("&Don't save"));
        EXPECT_TRUE(w->closeQuest());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    {
        BoxAnswer save(QStringLiteral("&Save"));
        EXPECT_TRUE(w->closeQuest());
        // The file is there as soon as closeQuest returns: the answer Save waits for the writing
        // before the window may close.
        EXPECT_TRUE(QFileInfo::exists(target));
        EXPECT_FALSE(w->workSpace().IsChangedStatus());
        EXPECT_EQ(loadPathSetting(), target);
        EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" - saved.png (RGB/8, 60x40)")));
    }
    // Nothing changed since: no question.
    EXPECT_TRUE(w->closeQuest());
}

TEST_F(Files, ASaveThatCannotBeWrittenKeepsTheDocumentOpenAndChanged)
{
    openFile(photo(QStringLiteral("keep.png")));
    change();
    dialogs.saveTarget = folder.path() + QStringLiteral("/no/such/folder/out.png");
    // Two dialogs follow each other: this one answers the question, and the one in the block below
    // presses OK on the error that the failed save brings.
    BoxAnswer save(QStringLiteral("&Save"));
    // Starts as true, so the expected false can only come from the call.
    bool closes = true;
    {
        BoxAnswer ok(QStringLiteral("OK"));
        closes = w->checkReadyAndQuest();
        EXPECT_EQ(ok.title, QStringLiteral("QORVA Larkfen v.%1").arg(AppVars::applicationVersion()));
    }
    EXPECT_FALSE(closes);
    EXPECT_TRUE(w->workSpace().IsChangedStatus());
    EXPECT_FALSE(PluginUI::isSaving());

    // A cancelled save dialog shows nothing and keeps the changes too.
    dialogs.saveTarget.clear();
    // An empty target cancels the dialog. Both answers are used up or gone by now, so an
    // unexpected box would have nobody to close it.
    EXPECT_FALSE(w->saveImageAndWait());
    EXPECT_TRUE(w->workSpace().IsChangedStatus());
}

TEST_F(Files, MessagesOfFilesThatCannotBeOpenedOrSavedNameTheFileAndSayWhy)
{
    // An empty JPEG and a text named as a TIFF: the format's text, then the file and what is wrong with it.
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* why;
    } unreadable[] = {
        {"empty.jpg", QByteArray(), "is empty (0 bytes)"},
        {"notes.tif", QByteArray("shopping list: bread, milk\n"), "is not a picture"},
    };
    for (const auto& c : unreadable) {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(c.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        BoxAnswer ok(QStringLiteral("OK"));
        QCoreApplication::postEvent(w.get(), new QFileOpenEvent(path));
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitLoaded());
        // Waits for the text as well, instead of relying on the box having been answered by the
        // time the loading flag clears.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ok.text.isEmpty(); }, kWait)) << c.name;
        const QStringList lines = ok.text.split(QLatin1Char('\n'));
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(lines.size(), 2) << qPrintable(ok.text);
        EXPECT_EQ(lines[0], FileFormatBase::BadFileFormatText()) << c.name;
        EXPECT_TRUE(lines[1].contains(path)) << qPrintable(lines[1]);
        EXPECT_TRUE(lines[1].contains(QLatin1String(c.why))) << qPrintable(lines[1]);
    }

    // A folder that cannot be written, made so for root too: its parent is a file.
    openFile(photo(QStringLiteral("keep.png")));
    const QString blocking = folder.path() + QStringLiteral("/report.txt");
    {
        QFile file(blocking);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a file, not a folder");
    }
    dialogs.saveTarget = blocking + QStringLiteral("/out.png");
    BoxAnswer ok(QStringLiteral("OK"));
    // Started without waiting, so the end of the save and the answered box are awaited one after
    // the other.
    w->saveImage();
    ASSERT_TRUE(QTest::qWaitFor([] { return !PluginUI::isSaving(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ok.text.isEmpty(); }, kWait));
    const QStringList lines = ok.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << qPrintable(ok.text);
    // The file layer's own text stays first.
    EXPECT_FALSE(lines[0].isEmpty());
    // The message names the path element that is in the way, report.txt, and not merely the target
    // below it.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("'%1' is a file, not a folder").arg(blocking)))
        << qPrintable(lines[1]);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("'out.png'"))) << qPrintable(lines[1]);
    // A failed save leaves the document open, so the user can try another place.
    EXPECT_TRUE(w->workSpace().CurrentDocument().get());
}

} // namespace
