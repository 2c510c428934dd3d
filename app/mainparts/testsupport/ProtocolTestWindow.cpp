/*
 * Runs image loads and saves on two worker threads and brings their results back to the window's
 * own thread. loadImage and saveImage refuse while either flag is set; otherwise they raise their
 * flag, hand the thread its inputs and start it. The thread's finished signal then reaches the
 * matching finish handler, which reads the outcome, drops what the thread was given and lowers the
 * flag last. The gated JPEG format can hold a load in a polling loop, so that a test can act while
 * the load is under way.
 */
#include "app/mainparts/testsupport/ProtocolTestWindow.h"

#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/FileThreads.h"
#include "app/mainparts/progressObject.h"

#include "document/model/LayerGroup.h"
#include "formats/core/ProgressHelper.h"
#include "formats/manager/FileFormatManager.h"

#include <QProgressBar>
#include <QThread>

namespace MainPartsTest {

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

GatedJpegFormat::GatedJpegFormat(Gate& gate)
    : QtImageFormat("jpeg", FileTypeJPEG, "jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)", CapSave),
      m_gate(gate)
{
}

// The wait comes before the device is handed on, so decoding starts only once the gate is open and
// the guarded part has returned true.
bool GatedJpegFormat::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile,
                                MetaDataPtr& metadata, QImage* thumbnail, ProgressData* progress) const
{
    const bool passed = Guarded("GatedJpegFormat::LoadPlane", [&] {
        ProgressHelper helper(progress, 1000000);
        m_gate.waiting = true;
        while (!m_gate.open) {
            try {
                helper.NextStep();
            } catch (...) {
                // Noted for the test, then rethrown, so that Guarded and not this loop decides how
                // the load ends.
                m_gate.sawStop = true;
                throw;
            }
            QThread::msleep(1);
        }
        return true;
    });
    // Lowered so that a test waiting on this flag for its next load does not see this one.
    m_gate.waiting = false;
    return passed && QtImageFormat::LoadPlane(device, out, profile, metadata, thumbnail, progress);
}

ProtocolTestWindow::ProtocolTestWindow(Gate& gate)
{
    setupUi(this);
    setCentralWidget(centralWidget_);
    progress = new progressObject(this);
    // The image window places it over the view and shows it after a delay.
    progressBar = new QProgressBar(mainView);
    progressBar->hide();
    loadThread = new FileLoadThread(this);
    saveThread = new FileSaveThread(this);
    manager = new FileFormatManager(
        std::vector<FileFormatBase*>{new GatedJpegFormat(gate), testsupport::NewQtPngFormat()}, this);
    manager->SetSilentMode(true);
    // QThread emits finished from the worker thread. The queued connection moves the handler to
    // the window's thread, where it may touch widgets, and it runs only when that thread processes
    // events.
    QObject::connect(
        loadThread, &QThread::finished, this,
        [this] {
            loadThread->takeOverFinishedRun();
            loadFinishEvent();
        },
        Qt::QueuedConnection);
    QObject::connect(
        saveThread, &QThread::finished, this,
        [this] {
            saveThread->takeOverFinishedRun();
            saveFinishEvent();
        },
        Qt::QueuedConnection);
}

ProtocolTestWindow::~ProtocolTestWindow()
{
    // This must happen before the base destructors delete the child threads, because destroying a
    // QThread that still runs brings the program down.
    stopFileThreads(loadThread, saveThread);
}

bool ProtocolTestWindow::loadImage(const QString& path)
{
    if (loading || saving) return false;
    loading = true;
    startWork();
    loadThread->path = path;
    loadThread->manager = manager;
    loadThread->progress = progress;
    // Cleared so that the outcome of the previous run cannot pass for this one's.
    loadThread->result = false;
    loadThread->start(QThread::InheritPriority);
    return true;
}

bool ProtocolTestWindow::saveImage(const QString& path)
{
    if (loading || saving || !document) return false;
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(document, QString());
    const FileFormatBase::OptionsPtr options = manager->GetNativeSaveOptions(path, snapshots, plane());
    // The flag is raised only after this check: without a started thread, no finish handler would
    // come to lower it again.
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

// Needs a loaded document whose root has at least one child; neither is checked here, so saveImage
// tests the document first.
const Qorva::DataStorage::PixelPlane& ProtocolTestWindow::plane() const
{
    return document->root()->children().front()->RasterPlane();
}

void ProtocolTestWindow::startWork()
{
    centralWidget_->setEnabled(false);
    // Both callers get here before they start the thread, so the reset cannot disturb a run's own
    // progress.
    progress->reset();
    // A short load or save never flashes the bar.
    mainView->SetProgressWidget(progressBar, 1000);
}

void ProtocolTestWindow::endWork()
{
    mainView->SetProgressWidget(nullptr, 0);
    centralWidget_->setEnabled(true);
}

// A success replaces the document only if it can be used as loaded; otherwise the earlier document
// stays and a message is added. A canceled load adds no message.
void ProtocolTestWindow::loadFinishEvent()
{
    QString message;
    if (loadSucceeded(*loadThread)) {
        // Flattening belongs to the workspace; a photograph is one raster layer.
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
    // Lowered last: a load accepted earlier would have its progress pointer and snapshots wiped by
    // the lines above.
    loading = false;
}

// savedPath changes only on success, so after a failed or canceled save it still names the
// previous file.
void ProtocolTestWindow::saveFinishEvent()
{
    if (saveSucceeded(*saveThread))
        savedPath = manager->LastSavedFile();
    else if (!saveCanceled(*saveThread))
        messages << manager->LastError();
    saveThread->options = FileFormatBase::OptionsPtr();
    saveThread->progress = nullptr;
    endWork();
    saving = false;
}

} // namespace MainPartsTest
