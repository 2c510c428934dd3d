// The main window's opening, saving and closing: the routines every open
// entry leads to, the load and save threads' finish on the GUI thread, the
// question about unsaved changes and the close handling.
#include "app/mainwindow/PluginUI.h"

#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/core/QorvaApplication.h"
#include "app/mainparts/FileLoadThread.h"
#include "app/mainparts/FileSaveThread.h"
#include "app/mainparts/FileThreads.h"
#include "app/mainparts/progressObject.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "color/planes/PixelPlane.h"
#include "document/workspace/UserCommands.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFailureText.h"
#include "formats/manager/FileFormatManager.h"
#include "gui/docking/ToolPalette.h"
#include "gui/kit/CommonHelpers.h"
#include "gui/kit/RollupBar.h"
#include "pixels/identity/AppVars.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace Qorva;
using Document::FileFormat::FileFailureText;
using Document::FileFormat::FileFormatManager;

namespace {

const QString kCurrentLoadPath = QStringLiteral("currentLoadPath");

// One open and one save at a time in the whole program: each flag is set
// while its file is being chosen or its thread runs.
bool s_loading = false;
bool s_saving = false;

using MainWindowSupport::productTitle;

void processNonInputEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool PluginUI::isLoading()
{
    return s_loading;
}

bool PluginUI::isSaving()
{
    return s_saving;
}

// --- Entries ------------------------------------------------------------------

void PluginUI::my_btnFileLoad_clicked()
{
    loadImage(QString());
}

void PluginUI::OnOpenRecentTriggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) return;
    const QString path = action->data().toString();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        // A folder took the file's name: the entry is gone as a file, but
        // something of that name exists, so the box says what is there now,
        // and nothing is opened that would say it a second time.
        removeRecentFile(path);
        QMessageBox::warning(this, productTitle(),
                             QCoreApplication::translate("PluginUI",
                                                         "'%1' is now a folder, not a picture file. It is "
                                                         "taken off the list of recent files.")
                                 .arg(QDir::toNativeSeparators(path)),
                             QMessageBox::Ok);
        return;
    }
    if (!path.isEmpty() && !QFileInfo(path).isFile()) {
        // Said before the open dialog comes up in the last folder with the
        // name, where the user may look for the file under a new place.
        removeRecentFile(path);
        QMessageBox::warning(this, productTitle(),
                             QCoreApplication::translate("PluginUI",
                                                         "The file '%1' no longer exists: it may have been "
                                                         "moved, renamed or deleted. It is taken off the "
                                                         "list of recent files.")
                                 .arg(QDir::toNativeSeparators(path)),
                             QMessageBox::Ok);
    }
    loadImage(path);
}

void PluginUI::dropEvent(QDropEvent* e)
{
    if (e->mimeData()->hasUrls() && shouldAcceptDrop(e->mimeData()) && acceptAsCopy(e)) {
        processURLS(e->mimeData());
        return;
    }
    e->ignore();
}

void PluginUI::processURLS(const QMimeData* data)
{
    QStringList files;
    for (const QUrl& url : data->urls())
        files << url.toLocalFile();
    if (!files.isEmpty()) loadImage(files.first());
}

// --- Opening ------------------------------------------------------------------

void PluginUI::loadImage(const QString& path)
{
    if (!topRollup->isExpanded() && topRollup->popup() && topRollup->popup()->isVisible()) {
        topRollup->hidePopup();
        processNonInputEvents();
    }
    if (s_loading) return;
    s_loading = true;
    if (m_workspace.CurrentDocument().get() && !checkReadyAndQuest()) {
        s_loading = false;
        return;
    }

    QSettings& settings = MainWindowSupport::settings();
    QString file = path;
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        QString start = settings.value(kCurrentLoadPath).toString();
        // A file that is gone: the dialog opens in the last folder with its name.
        if (!start.isEmpty() && !file.isEmpty())
            start = QFileInfo(start).absolutePath() + QLatin1Char('/') + QFileInfo(file).fileName();
        const QStringList chosen = m_formatManager->GetOpenFileNames(this, start, true);
        file = chosen.size() == 1 ? chosen.first() : QString();
    }
    if (file.isEmpty()) {
        s_loading = false;
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnableGui(false, /*panelsOnly=*/true);
    if (mainView->isHidden()) {
        mainStart->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
        mainView->show();
    }
    m_progress->reset();
    m_imageWindow->SetProgressWidget(m_progressBar, 1000);

    m_loadThread->path = file;
    m_loadThread->manager = m_formatManager;
    m_loadThread->progress = m_progress;
    m_loadThread->result = false;
    m_loadThread->start(QThread::InheritPriority);
}

void PluginUI::flattenLoaded(Document::snapshots_t& loaded)
{
    const Document::SnapshotInfo* chosen = activeSnapshot(loaded);
    const eLoadedDocument treatment = loadedDocumentTreatment(loaded);
    if (!chosen || treatment == eLoadedDocument::AsLoaded || treatment == eLoadedDocument::Damaged) return;

    Document::WorkSpace temporary;
    temporary.SetGenerateThumbnail(false);
    temporary.SetDocuments(loaded, QString(), true);
    if (treatment == eLoadedDocument::Rasterize)
        Document::UserCommands::RasterizeLayer(&temporary, temporary.GetActiveLayers(), QString());
    else
        Document::UserCommands::MergeLayer(&temporary, temporary.GetActiveLayers(),
                                           Document::UserCommands::MergeAll);
    Document::SnapshotInfo flat(temporary.CurrentDocument(), chosen->name);
    flat.SetActiveLayers(temporary.GetActiveLayers());
    Document::snapshots_t single;
    single.snapshots.append(flat);
    single.activeIndex = -1;
    loaded.swap(single);
}

void PluginUI::loadFinishEvent()
{
    m_loadThread->takeOverFinishedRun();
    m_imageWindow->SetProgressWidget(nullptr, 1000);
    QString error;
    bool succeeded = loadSucceeded(*m_loadThread);
    if (succeeded && loadedDocumentTreatment(m_loadThread->snapshots) == eLoadedDocument::Damaged) {
        // A format that answers success without a picture.
        succeeded = false;
        error = FileFailureText::Opening(m_loadThread->path, damagedFileText());
    }

    if (succeeded) {
        Document::snapshots_t& loaded = m_loadThread->snapshots;
        flattenLoaded(loaded);
        const QString title = QFileInfo(m_loadThread->path).fileName();
        // Stored only now: after a failed open, Save must still propose the
        // file the open document came from, and the recent files list only
        // files that can be opened again.
        MainWindowSupport::settings().setValue(kCurrentLoadPath, m_loadThread->path);

        SmartPtr<Document::WorkSpaceFilter> previous = m_workspace.Filter();
        m_workspace.SetFilter(SmartPtr<Document::WorkSpaceFilter>());
        m_workspace.SetDocuments(loaded, title, true);
        processNonInputEvents();

        const SmartPtr<Document::WorkSpaceFilter> toAttach = previous ? previous : m_filter;
        error = toAttach->IncompatibilityText(&m_workspace);
        const bool accepted = error.isEmpty();
        addRecentFile(m_loadThread->path);
        // The document is open; the user still learns what of it is missing.
        if (accepted) error = m_formatManager->LastWarning();
        if (accepted) {
            SetWidgetParamUI(toAttach->MakePropertyUI(), toAttach->Name());
            m_workspace.SetFilter(toAttach);
            processNonInputEvents();
            showToolHint();
        }
        m_toolPalette->setEnabled(accepted);
        if (QWidget* panel = m_filter->MakePropertyUI()) panel->setEnabled(accepted);
        btnShare->setEnabled(accepted);
        m_actionSet->fileSaveAction()->setEnabled(accepted);
        m_actionSet->printAction()->setEnabled(accepted);
        m_actionSet->runAction()->setEnabled(accepted);
        btnStrokeLoad->setEnabled(accepted);
        btnStrokeSave->setEnabled(accepted);
        makeWindowTitle();
        if (MainWindowSupport::settings().value(QStringLiteral("InitZoom"), false).toBool())
            zoomScaleToOne();
        else
            zoomFitToView();
        checkUndoRedo();
    } else {
        if (error.isEmpty() && !loadCanceled(*m_loadThread))
            error = FileFailureText::Opening(m_loadThread->path, m_formatManager->LastError());
        if (!m_workspace.CurrentDocument().get() && mainView->isVisible()) {
            mainView->hide();
            mainStart->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
    }

    if (!error.isEmpty()) QMessageBox::warning(this, productTitle(), error, QMessageBox::Ok);

    m_loadThread->progress = nullptr;
    m_loadThread->snapshots = Document::snapshots_t();
    setEnableGui(true, /*panelsOnly=*/true);
    // With a rejected document the palette stays off after the panels return.
    m_toolPalette->setEnabled(m_workspace.Filter() == m_filter);
    QApplication::restoreOverrideCursor();
    s_loading = false;
}

// --- Saving -------------------------------------------------------------------

void PluginUI::my_btnFileSave_clicked()
{
    saveImage();
}

void PluginUI::saveImage()
{
    if (s_saving) return;
    s_saving = true;
    if (!m_workspace.CurrentDocument().get()) {
        s_saving = false;
        return;
    }
    checkAndWaitTransaction(false);
    DataStorage::DataPyramid* result = m_workspace.SG_DataPyramid();
    if (!result) {
        s_saving = false;
        return;
    }
    const DataStorage::PixelPlane plane(*result);

    QString target = MainWindowSupport::settings().value(kCurrentLoadPath).toString();
    const QString suffix = QFileInfo(target).suffix();
    if (suffix.isEmpty() || !m_formatManager->IsSupportedExtension(suffix, FileFormatManager::SaveAction)) {
        const int dot = target.lastIndexOf(QLatin1Char('.'));
        // Only a dot of the file name counts, never one of a folder.
        const int slash = target.lastIndexOf(QLatin1Char('/'));
        if (dot > slash) target.truncate(dot);
        target += QStringLiteral(".tif");
    }

    Document::snapshots_t snapshots;
    m_workspace.GetSnapshots(snapshots, true);
    FileFormatManager::OptionsPtr options = m_formatManager->GetSaveOptions(this, target, snapshots, plane);
    if (!options) {
        m_progress->stop = true;
        s_saving = false;
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnableGui(false, /*panelsOnly=*/true);
    m_progress->reset();
    m_imageWindow->SetProgressWidget(m_progressBar, 1000);
    m_lastSaveWritten = false;
    m_saveThread->manager = m_formatManager;
    m_saveThread->options = options;
    m_saveThread->progress = m_progress;
    m_saveThread->result = false;
    m_saveThread->start(QThread::InheritPriority);
}

void PluginUI::saveFinishEvent()
{
    m_saveThread->takeOverFinishedRun();
    m_imageWindow->SetProgressWidget(nullptr, 1000);
    if (!saveCanceled(*m_saveThread)) {
        if (m_saveThread->result) {
            const QString saved = m_formatManager->LastSavedFile();
            MainWindowSupport::settings().setValue(kCurrentLoadPath, saved);
            m_workspace.ClearChangedStatus(QFileInfo(saved).fileName());
            makeWindowTitle();
            m_lastSaveWritten = true;
        } else {
            const QString target = m_saveThread->options ? m_saveThread->options->TargetPath() : QString();
            // The cause in the user's words first; the format's and the
            // system's own lines, often in English, only as the details.
            const FileFailureText::SavingFailure failure = FileFailureText::DescribeSaving(
                target, m_formatManager->LastError(), m_formatManager->LastSystemError());
            QMessageBox box(QMessageBox::Warning, productTitle(),
                            failure.reason.isEmpty() ? failure.heading
                                                     : failure.heading + QLatin1Char('\n') + failure.reason,
                            QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("saveFailure"));
            if (!failure.detail.isEmpty()) box.setDetailedText(failure.detail);
            // Without a default the details button, first in the focus chain,
            // would take the focus and Return; OK as the default takes both,
            // so that Return closes the box as it does every other one.
            box.setDefaultButton(QMessageBox::Ok);
            box.exec();
        }
    }
    m_saveThread->options.reset();
    m_saveThread->progress = nullptr;
    setEnableGui(true, /*panelsOnly=*/true);
    m_toolPalette->setEnabled(m_workspace.Filter() == m_filter);
    QApplication::restoreOverrideCursor();
    s_saving = false;
}

void PluginUI::waitForThread(QThread* thread)
{
    const bool outer = !m_waiting;
    m_waiting = true;
    processNonInputEvents();
    while (thread->isRunning()) {
        QThread::msleep(50);
        processNonInputEvents();
    }
    // isRunning() turns false before the thread emits finished(), so its
    // queued finish may not be posted yet; wait() returns only after it is.
    thread->wait();
    // The thread's queued finish runs here, not after a caller went on.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!outer) return;
    m_waiting = false;
    if (m_closePending) {
        m_closePending = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool PluginUI::saveImageAndWait()
{
    m_lastSaveWritten = false;
    saveImage();
    waitForThread(m_saveThread);
    // A save that could not be written must not let the caller close or
    // replace the document as if it were safe.
    return !m_progress->stop && m_lastSaveWritten;
}

// --- Closing ------------------------------------------------------------------

bool PluginUI::checkReadyAndQuest()
{
    if (!m_workspace.IsChangedStatus()) return true;
    switch (GUI::askSaveChanges(this, m_workspace.Title())) {
    case QMessageBox::Save:
        return saveImageAndWait();
    case QMessageBox::Discard:
        checkAndWaitTransaction(true);
        return true;
    default:
        return false;
    }
}

bool PluginUI::closeQuest()
{
    if (m_loadThread->isRunning()) {
        m_progress->stop = true;
        m_loadThread->wait();
    }
    if (m_saveThread->isRunning()) m_saveThread->wait();
    // The finished save decides whether the document still counts as changed.
    if (s_saving && !m_saveThread->isRunning()) QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!m_workspace.CurrentDocument().get()) return true;
    return checkReadyAndQuest();
}

void PluginUI::closeEvent(QCloseEvent* e)
{
    if (m_waiting) {
        // A wait for a thread is handling events: the question comes once it ends.
        m_closePending = true;
        e->ignore();
        return;
    }
    if (!closeQuest()) {
        e->ignore();
        return;
    }
    e->accept();
    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance()))
        app->quit();
    else
        QCoreApplication::quit();
}
