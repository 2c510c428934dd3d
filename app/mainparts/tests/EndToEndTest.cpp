// A window set up by the form that follows the load and save protocol as the
// main window will, on a real photograph read through Qt's image reader: the
// load runs on the load thread and refuses a second load (and a save)
// meanwhile, the save runs on the save thread, and a window closed during a
// load stops it and waits for it.
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/FileThreads.h"
#include "app/mainparts/Ui_PluginUIClass.h"
#include "app/mainparts/progressObject.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/ProgressHelper.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/testsupport/QtImageFormat.h"
#include "pixels/planes/PixelPlane.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

const char* kPhotograph = "/usr/share/backgrounds/mate/nature/FreshFlower.jpg";

// Kept by the test, so that it outlives the window and its formats.
struct Gate
{
    std::atomic<bool> open{true};
    std::atomic<bool> waiting{false};
    std::atomic<bool> sawStop{false};
};

// Qt's JPEG reader behind a gate: a load waits at the gate, counting progress
// steps so that a cancel reaches it, until the test opens it.
class GatedJpegFormat : public testsupport::QtImageFormat
{
public:
    explicit GatedJpegFormat(Gate& gate_)
        : QtImageFormat("jpeg", FileTypeJPEG, "jpg", "JPEG (*.jpg *.jpeg)", CapSave), gate(gate_)
    {
    }

    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override
    {
        const bool passed = Guarded("GatedJpegFormat::LoadPlane", [&] {
            ProgressHelper helper(progress, 1000000);
            gate.waiting = true;
            while (!gate.open) {
                try {
                    helper.NextStep();
                } catch (...) {
                    gate.sawStop = true;
                    throw;
                }
                QThread::msleep(1);
            }
            return true;
        });
        gate.waiting = false;
        return passed && QtImageFormat::LoadPlane(device, out, profile, metadata, thumbnail, progress);
    }

    Gate& gate;
};

// The window as the main window builds it: the form, the progress object and
// its bar, both threads and a silent manager; one flag per thread, and a load
// and a save never at once since they share the manager.
class TestWindow : public Qorva::GUI::QorvaMainWindow, public Ui::PluginUIClass
{
public:
    explicit TestWindow(Gate& gate)
    {
        setupUi(this);
        setCentralWidget(centralWidget_);
        progress = new progressObject(this);
        progressBar = new QProgressBar(mainView);
        loadThread = new FileLoadThread(this);
        saveThread = new FileSaveThread(this);
        manager = new FileFormatManager(std::vector<FileFormatBase*>{new GatedJpegFormat(gate), testsupport::NewQtPngFormat()}, this);
        manager->SetSilentMode(true);
        QObject::connect(loadThread, &QThread::finished, this, [this] { loadFinishEvent(); }, Qt::QueuedConnection);
        QObject::connect(saveThread, &QThread::finished, this, [this] { saveFinishEvent(); }, Qt::QueuedConnection);
    }
    ~TestWindow() override { stopFileThreads(loadThread, saveThread); }

    bool loadImage(const QString& path)
    {
        if (loading || saving) return false;
        loading = true;
        startWork();
        loadThread->path = path;
        loadThread->manager = manager;
        loadThread->progress = progress;
        loadThread->result = false;
        loadThread->start(QThread::InheritPriority);
        return true;
    }

    bool saveImage(const QString& path)
    {
        if (loading || saving || !document) return false;
        snapshots_t snapshots;
        snapshots.snapshots << SnapshotInfo(document, QString());
        const FileFormatBase::OptionsPtr options = manager->GetNativeSaveOptions(path, snapshots, plane());
        if (!options) return false;
        saving = true;
        startWork();
        saveThread->manager = manager;
        saveThread->options = options;
        saveThread->progress = progress;
        saveThread->result = false;
        saveThread->start(QThread::InheritPriority);
        return true;
    }

    const Qorva::DataStorage::PixelPlane& plane() const
    {
        return document->root()->children().front()->RasterPlane();
    }

    progressObject* progress;
    QProgressBar* progressBar;
    FileLoadThread* loadThread;
    FileSaveThread* saveThread;
    FileFormatManager* manager;
    bool loading = false;
    bool saving = false;
    shared_ptr<DocumentData> document;
    QStringList messages;
    QString savedPath;

private:
    void startWork()
    {
        centralWidget_->setEnabled(false);
        progress->reset();
        mainView->SetProgressWidget(progressBar, 1000);
    }

    void endWork()
    {
        centralWidget_->setEnabled(true);
    }

    void loadFinishEvent()
    {
        mainView->SetProgressWidget(nullptr, 0);
        QString message;
        if (loadSucceeded(*loadThread)) {
            if (loadedDocumentTreatment(loadThread->snapshots) == eLoadedDocument::AsLoaded)
                document = activeSnapshot(loadThread->snapshots)->document;
            else
                message = damagedFileText();
        } else if (!loadCanceled(*loadThread)) {
            message = manager->LastError();
        }
        if (!message.isEmpty()) messages << message;
        loadThread->progress = nullptr;
        loadThread->snapshots = snapshots_t();
        endWork();
        loading = false;
    }

    void saveFinishEvent()
    {
        mainView->SetProgressWidget(nullptr, 0);
        if (saveSucceeded(*saveThread))
            savedPath = manager->LastSavedFile();
        else if (!saveCanceled(*saveThread))
            messages << manager->LastError();
        saveThread->options = FileFormatBase::OptionsPtr();
        saveThread->progress = nullptr;
        endWork();
        saving = false;
    }
};

bool waitWhile(const std::function<bool()>& busy)
{
    QElapsedTimer clock;
    clock.start();
    while (busy() && clock.elapsed() < 20000) QTest::qWait(5);
    return !busy();
}

TEST(EndToEnd, PhotographLoadsAndSavesOnTheThreadsAndAClosedWindowStopsItsLoad)
{
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage expected = QImage(kPhotograph).convertToFormat(QImage::Format_RGB32);

    Gate gate;
    QPointer<TestWindow> window = new TestWindow(gate);
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A load, held at the gate while a second load and a save are refused.
    gate.open = false;
    ASSERT_TRUE(window->loadImage(kPhotograph));
    EXPECT_FALSE(window->centralWidget_->isEnabled());
    ASSERT_TRUE(waitWhile([&] { return !gate.waiting; }));
    EXPECT_TRUE(window->loadThread->isRunning());
    EXPECT_FALSE(window->loadImage(kPhotograph)) << "a second load waits for the first";
    EXPECT_FALSE(window->saveImage(dir.filePath("early.png")));
    gate.open = true;
    ASSERT_TRUE(waitWhile([&] { return window->loading; }));
    EXPECT_TRUE(window->messages.isEmpty()) << qPrintable(window->messages.join('\n'));
    EXPECT_TRUE(window->centralWidget_->isEnabled());
    EXPECT_TRUE(window->loadThread->snapshots.snapshots.isEmpty()) << "the finish handler empties the thread";
    ASSERT_TRUE(window->document);
    EXPECT_EQ(window->plane().size(), Qorva::SizeT<int>(expected.width(), expected.height()));

    // The save, on the save thread, through the manager's temporary file.
    const QString target = dir.filePath("restored.png");
    ASSERT_TRUE(window->saveImage(target));
    EXPECT_FALSE(window->loadImage(kPhotograph)) << "no load while the save runs";
    ASSERT_TRUE(waitWhile([&] { return window->saving; }));
    EXPECT_TRUE(window->messages.isEmpty()) << qPrintable(window->messages.join('\n'));
    EXPECT_EQ(window->savedPath, target);
    const QImage saved = QImage(target).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved.pixel(100, 100), expected.pixel(100, 100)) << "PNG keeps what the JPEG decoded";
    EXPECT_FALSE(window->saveThread->options) << "the finish handler drops the options";

    // A load held at the gate when the window is closed: stopped and waited for.
    gate.open = false;
    gate.sawStop = false;
    ASSERT_TRUE(window->loadImage(kPhotograph));
    ASSERT_TRUE(waitWhile([&] { return !gate.waiting; }));
    QPointer<FileLoadThread> thread = window->loadThread;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window is gone";
    EXPECT_FALSE(thread) << "with its finished load thread";
    EXPECT_TRUE(gate.sawStop) << "the load saw the stop flag";
    QCoreApplication::processEvents();
}

} // namespace
