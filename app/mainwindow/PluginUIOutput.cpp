// What the main window hands to other components: the result to the print
// manager and to the publishing dialogs, and the filter's settings with a
// strokes file to a batch over a folder.
#include "app/mainwindow/PluginUI.h"

#include "app/batch/BatchRetouchThread.h"
#include "app/batchui/BatchProgressUI.h"
#include "app/batchui/LrkBatchUI.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/print/PrintMgr.h"
#include "color/planes/DataPyramid.h"
#include "document/model/DocumentData.h"
#include "pixels/identity/AppVars.h"
#include "publish/menu/PublishMenu.h"
#include "publish/services/FacebookPublisher.h"
#include "publish/services/FlickrPublisher.h"
#include "publish/services/PicasaPublisher.h"
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>

#include <memory>

using namespace Qorva;

namespace {

// Print and the publish preparation each refuse a second start while the
// first is inside (events are handled during the waits and the dialogs).
bool s_printing = false;
bool s_preparingPublish = false;

// Holds a flag for the length of a scope. The first Guard finds the flag clear, sets it and clears
// it on leaving. A nested one finds it set, so taken() is false and its destructor leaves the flag
// to the outer one. The flags are plain bools with no locking, so this works only among calls on
// one thread.
class Guard
{
public:
    // m_taken must read the flag before the body sets it; the initialiser list runs first, which
    // ensures that.
    explicit Guard(bool& flag) : m_flag(flag), m_taken(!flag) { m_flag = true; }
    ~Guard()
    {
        if (m_taken) m_flag = false;
    }
    bool taken() const { return m_taken; }

private:
    bool& m_flag;
    const bool m_taken;
};

// Qt stacks override cursors, so every set needs exactly one restore. Tying the pair to a block
// also takes the wait cursor away before a dialog or message box opens.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The connections are queued, so a handler, which opens a modal dialog, starts from the event loop
// after the button's own click handling has returned.
void PluginUI::buildShareMenu()
{
    m_publishMenu = new GUI::PublishMenu(btnShare);
    m_publishMenu->MakeMenu(btnShare);
    connect(m_publishMenu->facebookButton, &QAbstractButton::clicked, this, &PluginUI::OnFacebookClicked,
            Qt::QueuedConnection);
    connect(m_publishMenu->twitterButton, &QAbstractButton::clicked, this, &PluginUI::OnTwitterClicked,
            Qt::QueuedConnection);
    connect(m_publishMenu->flickrButton, &QAbstractButton::clicked, this, &PluginUI::OnFlickrClicked,
            Qt::QueuedConnection);
    connect(m_publishMenu->tumblrButton, &QAbstractButton::clicked, this, &PluginUI::OnTumblrClicked,
            Qt::QueuedConnection);
    connect(m_publishMenu->googleButton, &QAbstractButton::clicked, this, &PluginUI::OnGoogleClicked,
            Qt::QueuedConnection);
}

// With no document open, m_metaData keeps what it held before.
void PluginUI::takeDocumentMetaData()
{
    if (const Document::DocumentData* document = m_workspace.CurrentDocument().get())
        m_metaData = document->metaData();
}

// --- Print ---------------------------------------------------------------------

void PluginUI::getImageResolution(int& x, int& y)
{
    MainWindowSupport::printResolution(m_metaData.get(), physicalDpiX(), physicalDpiY(), x, y);
}

// Runs in fixed steps: wait for the transaction, check the result, hand it to the print manager,
// ask for options, print. Giving up before the last step, by a missing result or refused options,
// ends without a message; only a failed Print() shows one.
void PluginUI::my_btnPrint_clicked()
{
    const Guard guard(s_printing);
    if (!guard.taken() || !m_workspace.CurrentDocument().get()) return;
    checkAndWaitTransaction(false);

    const DataStorage::DataPyramid* result = m_workspace.SG_DataPyramid();
    if (!result || result->levelCount() < 1) return;
    const DataStorage::PyramidLevel& base = result->level(result->baseLevel());
    if (base.width() < 1 || base.height() < 1) return;

    // The manager is kept for later prints only once it has a printer. Without one the member
    // stays empty and the next click tries again.
    if (!m_printMgr) {
        SmartPtr<GUI::PrintMgr> manager(new GUI::PrintMgr);
        if (!manager->printer()) return;
        m_printMgr = manager;
    }

    // Must come before getImageResolution, which works from m_metaData.
    takeDocumentMetaData();
    bool ready;
    {
        setEnabled(false);
        const WaitCursor cursor;
        // The outcome is tested only after the block, so a failed SetSource still leaves the
        // window enabled and the cursor restored.
        ready = m_printMgr->SetSource(*result);
        int x = 0, y = 0;
        getImageResolution(x, y);
        m_printMgr->previewImage.setDotsPerMeterX(x);
        m_printMgr->previewImage.setDotsPerMeterY(y);
        setEnabled(true);
    }
    if (!ready || !m_printMgr->GetPrintOptions(this)) return;

    bool printed;
    {
        const WaitCursor cursor;
        m_printMgr->setDocumentName(m_workspace.Title());
        printed = m_printMgr->Print();
    }
    if (!printed)
        QMessageBox::critical(this, MainWindowSupport::productTitle(),
                              QCoreApplication::translate("PluginUI", "Printing failed"), QMessageBox::Ok);
}

// --- Publish ---------------------------------------------------------------------

bool PluginUI::PublishPrepareDP(DataStorage::DataPyramid& pyramid)
{
    // The guard covers the preparation alone: it is released on return, before publish() shows its
    // dialog. On every false return the caller's pyramid is left as it was.
    const Guard guard(s_preparingPublish);
    if (!guard.taken() || !m_workspace.CurrentDocument().get()) return false;
    checkAndWaitTransaction(false);
    const DataStorage::DataPyramid* result = m_workspace.SG_DataPyramid();
    // The document is checked a second time because events are handled during the wait, and one of
    // them may have closed it.
    if (!result || !m_workspace.CurrentDocument().get()) return false;
    pyramid = *result;
    takeDocumentMetaData();
    return true;
}

// Publisher needs a constructor taking this window, SetDataSource and exec. The metadata is read
// from m_metaData, which PublishPrepareDP has just refreshed, so the preparation has to come
// first.
template <class Publisher> void PluginUI::publish()
{
    DataStorage::DataPyramid pyramid;
    if (!PublishPrepareDP(pyramid)) return;
    Publisher dialog(this);
    dialog.SetDataSource(m_metaData, pyramid);
    dialog.exec();
}

void PluginUI::OnFacebookClicked()
{
    publish<Publish::FacebookPublisher>();
}

void PluginUI::OnTwitterClicked()
{
    publish<Publish::TwitterPublisher>();
}

void PluginUI::OnFlickrClicked()
{
    publish<Publish::FlickrPublisher>();
}

void PluginUI::OnTumblrClicked()
{
    publish<Publish::TumblrPublisher>();
}

void PluginUI::OnGoogleClicked()
{
    publish<Publish::PicasaPublisher>();
}

// --- Batch -------------------------------------------------------------------------

std::unique_ptr<BatchRetouchThread> PluginUI::makeBatchJob(const LrkBatchUI& settings)
{
    std::unique_ptr<BatchRetouchThread> job(new BatchRetouchThread);
    job->sourceDir = settings.sourceDir;
    job->targetDir = settings.targetDir;
    job->subdirScan = settings.subdirScan;
    job->saveMode = settings.saveMode;

    // The job's filter is its own: it takes the panel's "Fast Processing" and
    // the process-wide area-fill options, which pushing the panel's values has
    // just brought up to date. The batch thread reads them only after this.
    filter()->OnFilterValueChanged();
    job->filter.coarsening = filter()->coarseningValue();
    // optCore is shared by the whole process, so the value is taken here, before the thread is
    // started.
    job->filter.fillOptions = Document::Filters::optCore;

    // An unreadable mask is the one failure that gives nullptr, and showBatch names the mask file
    // in its message on that ground. A further reason to fail would need its own message.
    if (!BatchRetouchThread::readMask(settings.maskFile, job->mask)) return nullptr;
    return job;
}

// Asks for the settings, builds the job, then runs it under a modal progress dialog. The job stays
// owned here throughout; the dialog and the connections only borrow it.
void PluginUI::showBatch()
{
    std::unique_ptr<LrkBatchUI> settings(new LrkBatchUI(this));
    if (settings->exec() != QDialog::Accepted) return;

    std::unique_ptr<BatchRetouchThread> job = makeBatchJob(*settings);
    if (!job) {
        QMessageBox::critical(this, QStringLiteral("Larkfen"),
                              QStringLiteral("Read error of file:\n %1").arg(settings->maskFile),
                              QMessageBox::Ok);
        return;
    }

    std::unique_ptr<BatchProgressUI> progress(new BatchProgressUI(this));
    // The three-argument arg() fills all places in one pass, so a percent sign inside a name is
    // not taken for a placeholder.
    progress->setWindowTitle(
        QStringLiteral("%1 %2 v.%3")
            .arg(AppVars::companyName(), AppVars::applicationName(), AppVars::applicationVersion()));
    progress->setLabelIcon(QPixmap(QStringLiteral(":/appicon/Resources/Larkfen_64x64.png")));
    // The dialog is given the address of a member of the job, so the job has to outlive it.
    progress->setProgressData(&job->progress);

    BatchRetouchThread* thread = job.get();
    // The dialog starts the thread, and only from within exec(), when the connections below are
    // already made. A short batch therefore cannot finish before the dialog is listening.
    const QMetaObject::Connection started =
        connect(progress.get(), &BatchProgressUI::processStarted, thread, [thread] { thread->start(); });
    // finished is emitted in the worker thread, and the dialog lives in this one, so Qt queues the
    // call and the dialog is touched only from its own thread.
    const QMetaObject::Connection finished =
        connect(thread, &QThread::finished, progress.get(), &BatchProgressUI::processFinished);
    const QMetaObject::Connection labels =
        connect(thread, &BatchThread::setLabelText, progress.get(), &BatchProgressUI::setLabelText);
    const QMetaObject::Connection paused =
        connect(progress.get(), &BatchProgressUI::questionOpen, thread, &BatchThread::setPaused);
    progress->exec();
    // The dialog ends with the batch; a thread still winding down is waited
    // for before anything it uses goes.
    job->join();
    disconnect(started);
    disconnect(finished);
    disconnect(labels);
    disconnect(paused);

    // Read after the join, when the worker can no longer add to it. An empty report means no box
    // at all.
    const QString report = job->reportText();
    if (!report.isEmpty()) {
        QMessageBox box(QMessageBox::Information, QCoreApplication::translate("PluginUIClass", "Warning"),
                        report, QMessageBox::Ok, this);
        // Under the list of what was not processed: why, where an earlier
        // file of the same folder stopped it.
        box.setInformativeText(job->skippedText());
        box.exec();
    }

    // The dialog goes first, since it was given the address of job->progress.
    progress.reset();
    job->mask = DataStorage::DataChannel();
    job.reset();
    settings.reset();
}
