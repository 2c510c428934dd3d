// The application's own modal open and save dialog: its own file-system model
// shown in list, detail and thumbnail views, a places side bar that follows
// mounts, back and forward through a history, typed names with completion,
// name filters, a line listing what a save in the chosen format would lose,
// file operations, and a layout kept across runs.
#pragma once

#include "filedialog/dialog/FileIconProvider.h"

#include <QByteArrayList>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QActionGroup;
class QItemSelection;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace Qorva {
namespace Document {
namespace FileFormat {

class CompleterModel;
class HeaderWidget;
class MountSource;
class MountWatcher;
class QorvaCompleter;
class QorvaFileSystemModel;
class Ui_QorvaFileDialogClass;

// The filter-text parser: capture 1 the display text, capture 2 the patterns.
extern const char* qt_file_dialog_filter_reg_exp;
QStringList qt_make_filter_list(const QString& filter);
QStringList qt_clean_filter_list(const QString& filter);
QStringList qt_strip_filters(const QStringList& filters);

// The file mode that lists folders only (4), which Qt 5 keeps under a
// deprecated name.
constexpr QFileDialog::FileMode DirectoryOnlyMode = QFileDialog::FileMode(4);

// GUI thread only, except SaveExtendedLog and ThumbnailSize, which the
// thumbnail worker calls: the log switch is fixed after construction and the
// size is read from the header widget's value.
class QorvaFileDialog : public QDialog
{
    Q_OBJECT

public:
    // The bits of Qt's file-dialog options; four have an effect here.
    enum Option
    {
        ShowDirsOnly = 0x1,
        DontResolveSymlinks = 0x2,
        DontConfirmOverwrite = 0x4,
        DontUseNativeDialog = 0x10,
        ReadOnly = 0x20,
        HideNameFilterDetails = 0x40,
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum ViewMode
    {
        Detail = 0,
        List = 1,
        Thumbnails = 2,
    };

    // The caption and the folder are accepted and ignored: the saved state
    // and the fronts decide both.
    QorvaFileDialog(QWidget* parent, const QString& caption = QString(),
                    const QString& directory = QString());
    ~QorvaFileDialog() override;

    QFileDialog::AcceptMode acceptMode() const { return m_acceptMode; }
    void setAcceptMode(QFileDialog::AcceptMode mode);
    QFileDialog::FileMode fileMode() const { return m_fileMode; }
    void setFileMode(QFileDialog::FileMode mode);
    QDir::Filters filterForMode(QDir::Filters filters) const;

    Options options() const { return m_options; }
    bool testOption(Option option) const { return m_options.testFlag(option); }
    void setOption(Option option, bool on = true);
    void setOptions(Options options);
    void setConfirmOverwrite(bool enabled) { setOption(DontConfirmOverwrite, !enabled); }
    bool confirmOverwrite() const { return !testOption(DontConfirmOverwrite); }
    void setNameFilterDetailsVisible(bool visible) { setOption(HideNameFilterDetails, !visible); }
    bool isNameFilterDetailsVisible() const { return !testOption(HideNameFilterDetails); }
    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const;
    void setDefaultSuffix(const QString& suffix) { m_defaultSuffix = suffix; }
    QString defaultSuffix() const { return m_defaultSuffix; }

    void setDirectory(const QString& directory);
    QDir directory() const;
    QStringList history() const;
    void setHistory(const QStringList& paths);
    void setSidebarUrls(const QList<QUrl>& urls);
    QList<QUrl> sidebarUrls() const;
    static void setLastVisitedDirectory(const QString& path);
    static QString lastVisitedDirectory();
    static QString getEnvironmentVariable(const QString& s);
    static long maxNameLength(const QString& path);
    bool removeDirectory(QString path);

    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const { return m_nameFilters; }
    void selectNameFilter(const QString& filter);
    QStringList selectedFiles() const;
    QStringList typedFiles() const;
    QStringList addDefaultSuffixToFiles(const QStringList& names) const;
    void selectFile(const QString& filename);

    void setViewMode(ViewMode mode);
    ViewMode viewMode() const;
    QAbstractItemView* currentView() const;
    QLineEdit* lineEdit() const;
    HeaderWidget* header() const;
    QToolButton* buttonOptions() const;
    // The options button says what a click on it does: it reads "Show
    // Options" with its arrow down while the save options are hidden, "Hide
    // Options" with its arrow up while they are shown, in the language of
    // the moment.
    void setOptionsShown(bool shown);
    bool optionsShown() const { return m_optionsShown; }
    // Gives the dialog the height, or as much of it as its room holds, about
    // the middle it had at the height `from`: the save options unfold and
    // fold without the dialog leaving the window it stands over or the
    // screen. The room is the screen's free area, within the window's frame
    // while the dialog's middle stands over the window; the dialog is moved
    // into it, its title bar first where it cannot all fit. Made shorter
    // again after it grew, it goes back where it stood before, moved as far
    // as the user moved it since. A hidden dialog opens there next.
    void resizeInPlace(int height, int from);
    int MinThumbnailSize() const;
    int MaxThumbnailSize() const;
    int ThumbnailSize() const;
    bool itemViewKeyboardEvent(QKeyEvent* event);
    void emitFilesSelected(const QStringList& files);

    QByteArray saveState() const;
    bool restoreState(const QByteArray& state);
    void SaveExtendedLog(const QString& text) const;

    QorvaFileSystemModel* model() const { return m_model; }
    FileIconProvider& thumbnailProvider() { return m_provider; }
    Ui_QorvaFileDialogClass* form() const { return m_form; }
    // Where the volumes come from (the system's mounts unless replaced): the
    // side bar's volume entries are rebuilt from the new source, and mounts
    // and unmounts are watched there from then on.
    void SetMountSource(std::shared_ptr<MountSource> source);
    MountWatcher* mountWatcher() const { return m_mountWatcher; }
    QMenu& sortMenu() { return m_sortMenu; }
    QAction* renameAction() const { return m_renameAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* newFolderAction() const { return m_newFolderAction; }
    QAction* showHiddenAction() const { return m_showHiddenAction; }
    int historyPosition() const { return m_historyPosition; }
    QStringList historyList() const { return m_history; }
    // The actions the context menu would show at position of the current
    // view's viewport; _q_showContextMenu runs a menu of them.
    QList<QAction*> contextMenuActions(const QPoint& position);

    // The tags a save in the chosen format leaves out: the lost-data warning
    // names the first few of them and counts the rest.
    void SetUnwrittenTags(const QByteArrayList& names);
    // The parts of the file a save in the chosen format leaves out, which
    // the warning names in the same way.
    void SetLeftOutParts(const QByteArrayList& parts);

public slots:
    void accept() override;
    void OnAttention(int lostFeatures);

signals:
    void fileSelected(const QString& file);
    void filterSelected(const QString& filter);
    void directoryEntered(const QString& directory);
    void currentChanged(const QString& path);
    void filesSelected(const QStringList& files);
    void pathChanged(const QString& newPath);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void _q_goHome();
    void _q_pathChanged(const QString& newPath);
    void _q_navigateBackward();
    void _q_navigateForward();
    void _q_navigateToParent();
    void _q_createDirectory();
    void _q_showListView();
    void _q_showDetailsView();
    void _q_showThumbView();
    void _q_showContextMenu(const QPoint& position);
    void _q_renameCurrent();
    void _q_deleteCurrent();
    void _q_showHidden();
    void _q_showHeader(QAction* action);
    void _q_updateOkButton();
    void _q_currentChanged(const QModelIndex& index);
    void _q_enterDirectory(const QModelIndex& index);
    void _q_goToDirectory(const QString& path);
    void _q_useNameFilter(int index);
    void _q_selectionChanged();
    void _q_goToUrl(const QUrl& url);
    void _q_autoCompleteFileName(const QString& text);
    void _q_rowsInserted(const QModelIndex& parent);
    void _q_fileRenamed(const QString& path, const QString& oldName, const QString& newName);
    void _q_sort(QAction* action);
    void _q_sortOrder(QAction* action);
    void _q_OnSortIndicatorChanged(int column, Qt::SortOrder order);
    void OnVolumeMounted(QString path);
    void OnVolumeUnmounted();

private:
    void createWidgets();
    void createToolButtons();
    void createMenuActions();
    void showView(int page, QToolButton* button, QAbstractItemView* view);
    QAbstractButton* okButton() const;
    QModelIndex rootIndex() const;
    QModelIndex indexOf(const QString& path) const;
    void retranslateTexts();
    void watchMounts(std::shared_ptr<MountSource> source);
    // The size of the dialog with its frame, the window's frame where it has
    // none of its own yet.
    QSize frameSizeOverWindow() const;
    QPoint centredOnWindow() const;
    // Where the frame opens: where it was last closed, taken along with the
    // window it stands over; centred over the window where that place lies
    // off the window or off the screen.
    QPoint openingPlace() const;
    void fitColumns();
    // The name field focused with all its text selected, so that the next
    // key typed replaces the name: at each show and after each box the
    // dialog raises over itself.
    void readyNameForTyping();

    QorvaFileSystemModel* m_model = nullptr;
    QorvaCompleter* m_completer = nullptr;
    QFileDialog::AcceptMode m_acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode m_fileMode = QFileDialog::AnyFile;
    QStringList m_nameFilters;
    QString m_defaultSuffix;
    QStringList m_history;
    int m_historyPosition = -1;
    QAction* m_showHiddenAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_newFolderAction = nullptr;
    FileIconProvider m_provider;
    Options m_options;
    // The frame's place when it was last closed, and the window's frame then;
    // a null window for a place of the saved state.
    QPoint m_rememberedPosition;
    QRect m_rememberedWindow;
    QMenu m_sortMenu;
    bool m_extendedLog = false;
    Ui_QorvaFileDialogClass* m_form = nullptr;
    // The window the dialog was made for: the process keeps one dialog
    // without a parent, and until it has a position of its own (a saved one,
    // or where it was last shown) it comes up centred on that window.
    QPointer<QWidget> m_placeOn;
    bool m_positionKnown = false;
    // Where the frame stood before the last growth, and where that growth
    // put it, while it has not been made shorter since.
    bool m_unfolded = false;
    QPoint m_foldedAt;
    QPoint m_unfoldedAt;
    // Fits the detail view's columns once a batch of rows has arrived.
    QTimer m_fitColumnsTimer;
    MountWatcher* m_mountWatcher = nullptr;
    QActionGroup* m_headerGroup = nullptr;
    bool m_optionsShown = false;
    // What the lost-data line lists, kept to write it again in another language.
    int m_lostFeatures = 0;
    QByteArrayList m_unwrittenTags;
    QByteArrayList m_leftOutParts;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QorvaFileDialog::Options)

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
