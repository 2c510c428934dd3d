// The application's main window: the top bar, the retouching filter's tool
// palette docked on the left, the image window in the middle and, on the
// right, the navigator, the filter's parameter panel and the hint panel. It
// owns the open document's workspace, the filter, the action set with the
// menu bar, the load and save threads with their progress and a silent
// format manager, and wires them to each other.
#pragma once

#include "app/mainparts/Ui_PluginUIClass.h"
#include "app/mainparts/s_actionDef.h"
#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "document/workspace/WorkSpace.h"
#include "pixels/base/SmartPtr.h"

#include <QPointer>

#include <QKeySequence>

#include <list>
#include <memory>
#include <utility>
#include <vector>

class FileLoadThread;
class QAbstractButton;
class LrkBatchUI;
class MessageBoxSink;
class FileSaveThread;
class QMenu;
class QDropEvent;
class QMimeData;
class QThread;
class TLarkfenActionSet;
class progressObject;

namespace Qorva {
class BatchRetouchThread;
namespace DataStorage {
class DataPyramid;
}
namespace DataView {
class ImageWindowWidget;
class NavigatorWidget;
} // namespace DataView
namespace Document {
class EvalProgressBar;
class MetaData;
class WorkSpaceFilter;
namespace FileFormat {
class FileFormatManager;
}
namespace Filters {
class LarkfenUI;
}
} // namespace Document
namespace GUI {
class ColumnScrollArea;
class PrintMgr;
class PublishMenu;
class ToolPalette;
} // namespace GUI
} // namespace Qorva

// GUI thread only. The workspace is a member; the filter is shared with the
// workspace while attached; the progress object, the threads, the format
// manager and the action set are children of the window. The destructor
// stops the threads, stores the window's state and detaches the view and
// the filter from the workspace before any of them goes.
class PluginUI : public Qorva::GUI::QorvaMainWindow, public Ui::PluginUIClass
{
    Q_OBJECT

public:
    explicit PluginUI(QWidget* parent = nullptr);
    ~PluginUI() override;

    // --- Recent files and drops -------------------------------------------
    // The menu of recently opened files, rebuilt when the list or the
    // number to show changed since it was built.
    QMenu* recentFilesMenu();
    // Records a file being opened as the most recent entry.
    void addRecentFile(const QString& path);
    // Takes a file off the list, as when it no longer exists.
    void removeRecentFile(const QString& path);
    // Exactly one local file whose extension the format manager loads.
    bool shouldAcceptDrop(const QMimeData* data) const;

    // --- Commands ------------------------------------------------------------
    void checkUndoRedo();
    // Returns once the workspace has no transaction open and is not busy,
    // handling events other than user input meanwhile.
    void checkAndWaitTransaction(bool unused);
    void SetExpressMode(bool express);
    // enable false with panelsOnly: the panels are disabled while the
    // filter works (Stop stays available); without it the whole window.
    void setEnableGui(bool enable, bool panelsOnly);
    void SetTabFilter(const Qorva::SmartPtr<Qorva::Document::WorkSpaceFilter>& filter, bool waitTransaction);
    void SetWidgetParamUI(QWidget* panel, const QString& name);
    void updateBrushSize(int delta);
    void updatePaletteStyle(Qorva::GUI::ToolPalette* palette);
    void makeWindowTitle();

    // --- Opening, saving and closing ------------------------------------------
    // Opens the file, or lets the user choose one when the path is empty or
    // the file is gone; the outcome arrives through loadFinishEvent.
    void loadImage(const QString& path);
    // Starts saving the result through the save dialog; the outcome arrives
    // through saveFinishEvent.
    void saveImage();
    // saveImage, then waits for the save thread handling events other than
    // user input: true when the user let the save run and it was written.
    bool saveImageAndWait();
    // Asks about unsaved changes; true when the caller may go on.
    bool checkReadyAndQuest();
    // Stops a running load, lets a running save finish and asks about
    // unsaved changes; true when the window may close.
    bool closeQuest();
    void processURLS(const QMimeData* data);
    // Whether a load or a save is being chosen or runs.
    static bool isLoading();
    static bool isSaving();

    // --- Print and publish ----------------------------------------------------
    // The print resolution in dots per metre: the document's own when its
    // metadata has one, else the screen's.
    void getImageResolution(int& x, int& y);
    // A shared copy of the result to publish; false without a document or
    // while another preparation runs.
    bool PublishPrepareDP(Qorva::DataStorage::DataPyramid& pyramid);

    // --- Batch ----------------------------------------------------------------
    // The job for the batch dialog's choices, with the window filter's own
    // option and the marks of the chosen strokes file; null when that file
    // cannot be read.
    std::unique_ptr<Qorva::BatchRetouchThread> makeBatchJob(const LrkBatchUI& settings);

    // --- Parts -----------------------------------------------------------------
    Qorva::Document::WorkSpace& workSpace() { return m_workspace; }
    Qorva::Document::Filters::LarkfenUI* filter() const;
    Qorva::GUI::ToolPalette* toolPalette() const { return m_toolPalette; }
    Qorva::GUI::ColumnScrollArea* parameterArea() const { return m_paramArea; }
    TLarkfenActionSet* actionSet() const { return m_actionSet; }
    Qorva::DataView::ImageWindowWidget* imageWindow() const { return m_imageWindow; }
    Qorva::DataView::NavigatorWidget* navigator() const { return m_navigator; }
    Qorva::Document::FileFormat::FileFormatManager* formatManager() const { return m_formatManager; }
    progressObject* progress() const { return m_progress; }
    Qorva::Document::EvalProgressBar* progressBar() const { return m_progressBar; }
    FileLoadThread* loadThread() const { return m_loadThread; }
    FileSaveThread* saveThread() const { return m_saveThread; }
    bool isExpress() const { return m_express; }
    // Null until the first print.
    Qorva::GUI::PrintMgr* printManager() const { return m_printMgr.get(); }
    Qorva::GUI::PublishMenu* publishMenu() const { return m_publishMenu; }
    // What the print resolution and the publishers read of the document: its
    // metadata as of the last print or publish (null before).
    const Qorva::Document::shared_ptr<Qorva::Document::MetaData>& metaData() const { return m_metaData; }

public slots:
    void setLang(const QString& code);
    void showOption();
    void zoomIn();
    void zoomOut();
    void showStroke(bool show);
    void doUndo();
    void doRedo();
    void run();
    void hotBrushDec();
    void hotBrushInc();
    void my_btnFileLoad_clicked();
    void my_btnFileSave_clicked();
    void my_btnPrint_clicked();
    void loadFinishEvent();
    void saveFinishEvent();
    void my_btnStrokeLoad_clicked();
    void my_btnStrokeSave_clicked();
    void showBatch();
    void OnFacebookClicked();
    void OnTwitterClicked();
    void OnFlickrClicked();
    void OnTumblrClicked();
    void OnGoogleClicked();
    void zoomFitToView();
    void zoomScaleToOne();
    void OnWorkSpaceBusyChanged();
    void OnWorkSpaceChanges(int changes);
    void initSetTabTool();
    void OnPanelResize();
    void initTooltipTools();
    void my_btnExpress_clicked();
    void my_btnAdvanced_clicked();
    void OnOpenRecentTriggered();
    void OnStopActionTriggered(bool checked);
    void OnShowAboutTriggered(bool checked);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Accepts the drag or drop as a copy, or refuses one that offers no copy.
    static bool acceptAsCopy(QDropEvent* event);
    void buildTopBar();
    void buildParameterArea();
    void applyColours();
    void buildFilterAndPalette();
    void buildModeButtons();
    void setButtonIcons();
    void bindActions();
    void fillHotKeys();
    // Keys for the top bar's commands that the menus do not hold, and F10
    // for the menu bar.
    void bindCommandKeys();
    // Appends each command key to its button's tool tip, once.
    void showCommandKeys();
    void buildShareMenu();
    void buildWorkers();
    void connectWorkspace();
    void showHint(const QString& html);
    // The checked tool's hint, when a photograph is open with a filter on it.
    void showToolHint();
    void limitParameterArea(QWidget* panel);
    // Flattens a loaded document that is not one raster layer into a single
    // snapshot named like the chosen one.
    void flattenLoaded(Qorva::Document::snapshots_t& loaded);
    // Runs a publisher's dialog on a shared copy of the result.
    template <class Publisher> void publish();
    // The open document's metadata becomes the window's.
    void takeDocumentMetaData();
    // Handles events other than user input until the thread ends; a close
    // asked for meanwhile is taken up once the wait is over.
    void waitForThread(QThread* thread);

    // The top bar's buttons with the key that reaches each. First, so that
    // it outlives the workspace, whose end still delivers posted calls.
    std::vector<std::pair<QAbstractButton*, QKeySequence>> m_commandKeys;
    Qorva::SmartPtr<Qorva::Document::WorkSpaceFilter> m_filter;
    Qorva::GUI::ToolPalette* m_toolPalette = nullptr;
    Qorva::GUI::ColumnScrollArea* m_paramArea = nullptr;
    progressObject* m_progress = nullptr;
    Qorva::Document::EvalProgressBar* m_progressBar = nullptr;
    FileLoadThread* m_loadThread = nullptr;
    FileSaveThread* m_saveThread = nullptr;
    Qorva::Document::FileFormat::FileFormatManager* m_formatManager = nullptr;
    // Before the workspace, which points to it until its end.
    std::unique_ptr<MessageBoxSink> m_messageSink;
    Qorva::Document::WorkSpace m_workspace;
    bool m_express = true;
    // The first switch applies its mode whatever the flag holds.
    bool m_expressApplied = false;
    // The busy bit last seen, the guard of OnWorkSpaceChanges and the first
    // show: one window per program, so they live with it.
    bool m_busyBit = false;
    bool m_changesGuard = false;
    bool m_shownOnce = false;
    bool m_recentBuilt = false;
    // Set while waitForThread handles events; a close event arriving then
    // is put off until the wait ends.
    bool m_waiting = false;
    bool m_closePending = false;
    // Whether the last save thread wrote its file, read once it finished.
    bool m_lastSaveWritten = false;
    int m_recentBuiltCount = 0;
    QPointer<QMenu> m_recentMenu;
    // The window's records in the hot-key list, taken out with the window
    // whose buttons and actions they point to.
    std::list<s_actionDef>::iterator m_hotKeysBegin;
    std::size_t m_hotKeyCount = 0;
    TLarkfenActionSet* m_actionSet = nullptr;
    Qorva::DataView::ImageWindowWidget* m_imageWindow = nullptr;
    Qorva::DataView::NavigatorWidget* m_navigator = nullptr;
    Qorva::SmartPtr<Qorva::GUI::PrintMgr> m_printMgr;
    Qorva::GUI::PublishMenu* m_publishMenu = nullptr;
    Qorva::Document::shared_ptr<Qorva::Document::MetaData> m_metaData;
};
