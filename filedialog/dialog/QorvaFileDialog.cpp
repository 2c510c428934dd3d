// The window core of the file dialog: construction and wiring, modes and
// options, folders and history, show and hide, and the lost-data line.
#include "filedialog/dialog/QorvaFileDialog.h"

#include "filedialog/dialog/DialogSettings.h"
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/CompleterModel.h"
#include "filedialog/model/MountWatcher.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/FileSideBar.h"
#include "filedialog/places/FileUrlModel.h"
#include "filedialog/places/HeaderWidget.h"
#include "formats/core/FileFormatTypes.h"
#include "formats/core/LostDataList.h"
#include "gui/kit/DetailColumns.h"
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"
#include "style/core/StyleHelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The process-wide folder of the last setDirectory: it outlives every dialog
// and goes into the saved state.
QString& LastVisitedDirectory()
{
    // The string is allocated once and deliberately has no owner: with no destructor at process
    // exit, a dialog torn down late can still read it while saving its state.
    static QString* path = new QString();
    return *path;
}

// The sort menu's two orders, by the order's number.
const char* const SortOrders[] = {QT_TRANSLATE_NOOP("FileFormat", "Sort Ascending"),
                                  QT_TRANSLATE_NOOP("FileFormat", "Sort Descending")};

// The label names what a click will do, not the present state: while the options are open it reads
// "Hide Options".
QString optionsButtonText(bool optionsShown)
{
    return optionsShown ? QCoreApplication::translate("FileFormat", "Hide Options")
                        : QCoreApplication::translate("FileFormat", "Show Options");
}

} // namespace

// The two strings are accepted but not used. The parent is kept a second time as m_placeOn, whose
// window openingPlace and resizeInPlace measure against. Widgets and actions come first because
// setOptions and setFilter, among others, dereference the model and the menu actions.
QorvaFileDialog::QorvaFileDialog(QWidget* parent, const QString&, const QString&)
    : QDialog(parent), m_provider(this), m_form(new Ui_QorvaFileDialogClass), m_placeOn(parent)
{
    m_form->setupUi(this);
    m_form->buttonBox->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    createWidgets();
    createMenuActions();
    m_extendedLog = DialogSettings::applicationBool("SaveExtendedLog", false);

    QSettings store(QSettings::UserScope, QStringLiteral("QorvaShared"), QString());
    store.beginGroup(QStringLiteral("FileDialog"));
    // Only a state that was really restored yields a known position. Without one the dialog has no
    // place of its own yet, and openingPlace centres it over the parent's window.
    if (restoreState(store.value(QStringLiteral("Options")).toByteArray())) {
        m_rememberedPosition = pos();
        m_positionKnown = true;
    }
}

// The order matters here. The state is saved while the form and the model still exist, and the
// inner scope ends the QSettings object so that it is flushed before the teardown. Then the
// loaders stop, and only after that do the model and the form go.
QorvaFileDialog::~QorvaFileDialog()
{
    {
        QSettings store(QSettings::UserScope, QStringLiteral("QorvaShared"), QString());
        store.beginGroup(QStringLiteral("FileDialog"));
        store.setValue(QStringLiteral("Options"), saveState());
    }
    // The worker calls back into the dialog (size, log) until it has stopped.
    m_provider.StopJobContext();
    // The model is a child of the dialog and would otherwise be deleted by the base class, after
    // the members are gone. It may hold a pointer to m_provider, which is a member, so it has to
    // go while that is alive.
    delete m_model;
    m_model = nullptr;
    // This frees only the struct of widget pointers. The widgets themselves are children of the
    // dialog and are deleted by the base class.
    delete m_form;
}

// Builds one model and hangs three views, the sidebar and the completer on it. The model therefore
// comes first, and the list view must have its model before the other two views can borrow its
// selection.
void QorvaFileDialog::createWidgets()
{
    Ui_QorvaFileDialogClass& ui = *m_form;
    const bool noThumbnails = DialogSettings::applicationBool("DisableThumbnails", false);

    m_model = new QorvaFileSystemModel(this);
    // With thumbnails disabled the provider is not installed in the model, though its signals are
    // still connected further down.
    if (!noThumbnails) m_model->setIconProvider(&m_provider);
    m_model->setNameFilterDisables(true);
    m_model->setReadOnly(false);

    // Must precede the list of places, which asks m_mountWatcher for its source.
    watchMounts(systemMountSource());

    connect(m_model, &QorvaFileSystemModel::fileRenamed, this, &QorvaFileDialog::_q_fileRenamed);
    connect(m_model, &QorvaFileSystemModel::rootPathChanged, this, &QorvaFileDialog::_q_pathChanged);
    connect(m_model, &QorvaFileSystemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int, int) { _q_rowsInserted(parent); });

    // Volumes go first and the user's folders after them. OnVolumeMounted counts on the volumes
    // standing as one run at the head of the list.
    QList<QUrl> places = VolumeUrls(m_mountWatcher->source());
    for (const QString& folder :
         {Locations::userDocumentsFolder(), Locations::userPicturesFolder(), Locations::userDesktopFolder()})
        places.append(QUrl::fromLocalFile(folder));
    ui.sidebar->init(m_model, places);
    connect(ui.sidebar, &FileSideBar::goToUrl, this, &QorvaFileDialog::_q_goToUrl);

    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &QorvaFileDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QorvaFileDialog::reject);

    ui.lookInCombo->init(this);
    connect(ui.lookInCombo, &QComboBox::textActivated, this, &QorvaFileDialog::_q_goToDirectory);
    // A typed path leads to _q_goToDirectory and is not added to the list by the combo box itself.
    ui.lookInCombo->setInsertPolicy(QComboBox::NoInsert);
    ui.lookInCombo->setDuplicatesEnabled(false);

    ui.fileNameEdit->init(this);
    ui.fileNameLabel->setBuddy(ui.fileNameEdit);
    auto* completerModel = new CompleterModel(this, m_model);
    connect(m_model, &QorvaFileSystemModel::rootPathChanged, completerModel,
            &CompleterModel::OnRootPathChanged);
    m_completer = new QorvaCompleter(completerModel, this);
    m_completer->setCompletionRole(RelativePathRole);
    ui.fileNameEdit->setCompleter(m_completer);
    // Qt calls slots in the order they were connected, so the completion sees a changed name
    // before the accept button is updated.
    connect(ui.fileNameEdit, &QLineEdit::textChanged, this, &QorvaFileDialog::_q_autoCompleteFileName);
    connect(ui.fileNameEdit, &QLineEdit::textChanged, this, &QorvaFileDialog::_q_updateOkButton);
    connect(ui.fileNameEdit, &QLineEdit::returnPressed, this, &QorvaFileDialog::accept);

    ui.fileTypeCombo->setDuplicatesEnabled(false);
    ui.fileTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui.fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both signals of this box come only from a user's choice, so selecting a filter from code
    // neither applies it nor emits filterSelected through these connections.
    connect(ui.fileTypeCombo, QOverload<int>::of(&QComboBox::activated), this,
            &QorvaFileDialog::_q_useNameFilter);
    connect(ui.fileTypeCombo, &QComboBox::textActivated, this, &QorvaFileDialog::filterSelected);

    // Shared by the three views. The Delete shortcut is limited to the view and its children, so
    // that pressing Delete in the name field edits the text instead of deleting a file, and so
    // that the three equal shortcuts do not compete.
    auto viewWiring = [this](QAbstractItemView* view) {
        connect(view, &QAbstractItemView::activated, this, &QorvaFileDialog::_q_enterDirectory);
        connect(view, &QWidget::customContextMenuRequested, this, &QorvaFileDialog::_q_showContextMenu);
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Delete")), view);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &QorvaFileDialog::_q_deleteCurrent);
    };

    ui.listView->init(this);
    ui.listView->setModel(m_model);
    viewWiring(ui.listView);

    ui.treeView->init(this);
    ui.treeView->setModel(m_model);
    QHeaderView* treeHeader = ui.treeView->header();
    const QFontMetrics metrics(font());
    const char* samples[] = {"wwwwwwwwwwwwwwwwwwwwwwwwww", "128.88 GB", "mp3Folder", "10/29/81 02:02PM",
                             "100000 x 100000 x 10000"};
    // Starting widths only, one sample text per column in the model's order: the fourth, at index
    // 3, is a date, the same column fitColumns treats as one. The double bound keeps the loop
    // inside both the samples and the header.
    for (int i = 0; i < 5 && i < treeHeader->count(); ++i)
        treeHeader->resizeSection(i, metrics.horizontalAdvance(QLatin1String(samples[i])));
    // The columns then fit what the language and the listed entries need,
    // and again where the view's width no longer holds them (a scroll bar
    // across it comes or goes).
    m_fitColumnsTimer.setSingleShot(true);
    // Starting a running timer restarts it, so a burst of inserted rows or changed data leads to a
    // single fit, 50 ms after the last signal, rather than one per signal.
    m_fitColumnsTimer.setInterval(50);
    connect(&m_fitColumnsTimer, &QTimer::timeout, this, &QorvaFileDialog::fitColumns);
    connect(m_model, &QorvaFileSystemModel::rowsInserted, &m_fitColumnsTimer,
            QOverload<>::of(&QTimer::start));
    connect(m_model, &QorvaFileSystemModel::dataChanged, &m_fitColumnsTimer, QOverload<>::of(&QTimer::start));
    connect(ui.treeView->horizontalScrollBar(), &QScrollBar::rangeChanged, &m_fitColumnsTimer,
            QOverload<>::of(&QTimer::start));
    treeHeader->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_headerGroup = new QActionGroup(this);
    m_headerGroup->setExclusive(false);
    // Starts at 1, so the name column is not offered for hiding. As a result the action at
    // position i belongs to column i + 1, which retranslateTexts relies on.
    for (int column = 1; column < m_model->columnCount(); ++column) {
        auto* action = new QAction(m_model->headerData(column, Qt::Horizontal).toString(), m_headerGroup);
        action->setCheckable(true);
        action->setChecked(true);
        treeHeader->addAction(action);
    }
    connect(m_headerGroup, &QActionGroup::triggered, this, &QorvaFileDialog::_q_showHeader);

    // All three views work on one selection model, so a selection survives a change of view and
    // the dialog needs to listen to one object only. setModel gives a view a new selection model,
    // so the swap has to follow it.
    QItemSelectionModel* shared = ui.listView->selectionModel();
    QItemSelectionModel* own = ui.treeView->selectionModel();
    ui.treeView->setSelectionModel(shared);
    // A view does not delete the selection model that setSelectionModel replaces, so it is freed
    // here.
    delete own;
    viewWiring(ui.treeView);
    connect(ui.treeView, &FileDialogTreeView::SendIndex, m_model, &QorvaFileSystemModel::OnGetIndex);
    connect(m_model, &QorvaFileSystemModel::UpdateIndex, ui.treeView,
            QOverload<const QModelIndex&>::of(&QAbstractItemView::update));

    auto* sortColumns = new QActionGroup(this);
    sortColumns->setExclusive(true);
    // Each action carries its column number as data. The two orders below carry 0 and 1 in the
    // same way, so the number alone does not tell a column from an order; the separator between
    // them does.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        auto* action = new QAction(m_model->headerData(column, Qt::Horizontal).toString(), sortColumns);
        action->setCheckable(true);
        action->setData(column);
        m_sortMenu.addAction(action);
    }
    m_sortMenu.addSeparator();
    auto* sortOrders = new QActionGroup(this);
    sortOrders->setExclusive(true);
    for (int order = 0; order < 2; ++order) {
        auto* action = new QAction(QCoreApplication::translate("FileFormat", SortOrders[order]), sortOrders);
        action->setCheckable(true);
        action->setData(order);
        m_sortMenu.addAction(action);
    }
    ui.toolButtonSort->setMenu(&m_sortMenu);
    // The triggered signal follows a user's choice, not setChecked, so marking the current column
    // or order from code does not start another sort.
    connect(sortColumns, &QActionGroup::triggered, this, &QorvaFileDialog::_q_sort);
    connect(sortOrders, &QActionGroup::triggered, this, &QorvaFileDialog::_q_sortOrder);
    connect(treeHeader, &QHeaderView::sortIndicatorChanged, this,
            &QorvaFileDialog::_q_OnSortIndicatorChanged);
    // Called once by hand, since the signal reports only later changes and the menu has to match
    // the header from the start.
    _q_OnSortIndicatorChanged(treeHeader->sortIndicatorSection(), treeHeader->sortIndicatorOrder());

    ui.thumbView->setModel(m_model);
    ui.thumbView->init(this);
    own = ui.thumbView->selectionModel();
    ui.thumbView->setSelectionModel(shared);
    delete own;
    viewWiring(ui.thumbView);

    // Queued although both ends live on the GUI thread. The path changes inside setRootPath, in
    // the middle of setDirectory; the provider hears of it once the event loop runs again, when
    // all three views have their new root.
    connect(this, &QorvaFileDialog::pathChanged, &m_provider, &FileIconProvider::OnChangePath,
            Qt::QueuedConnection);
    // The thumbnail round trip: the view names the files it shows, the provider loads them and
    // announces each by path, the model turns the path into an index, and the view repaints that
    // one cell.
    connect(ui.thumbView, &FileDialogThumbView::SendFileList, &m_provider, &FileIconProvider::OnGetPaths);
    connect(&m_provider, &FileIconProvider::UpdateThumbnail, m_model,
            &QorvaFileSystemModel::OnUpdateThumbnail);
    connect(m_model, &QorvaFileSystemModel::UpdateThumbIndex, ui.thumbView,
            QOverload<const QModelIndex&>::of(&QAbstractItemView::update));

    connect(shared, &QItemSelectionModel::selectionChanged, this, &QorvaFileDialog::_q_selectionChanged);
    connect(shared, &QItemSelectionModel::currentChanged, this, &QorvaFileDialog::_q_currentChanged);

    ui.splitter->setStretchFactor(1, 7);
    createToolButtons();
}

// Icon, look and slot of the seven buttons come from one table, so a further button needs only a
// further row.
void QorvaFileDialog::createToolButtons()
{
    Ui_QorvaFileDialogClass& ui = *m_form;
    struct Button
    {
        QToolButton* button;
        QStyle::StandardPixmap icon;
        void (QorvaFileDialog::*slot)();
    };
    const Button buttons[] = {
        {ui.backButton, QStyle::SP_ArrowBack, &QorvaFileDialog::_q_navigateBackward},
        {ui.forwardButton, QStyle::SP_ArrowForward, &QorvaFileDialog::_q_navigateForward},
        {ui.toParentButton, QStyle::SP_FileDialogToParent, &QorvaFileDialog::_q_navigateToParent},
        {ui.newFolderButton, QStyle::SP_FileDialogNewFolder, &QorvaFileDialog::_q_createDirectory},
        {ui.listModeButton, QStyle::SP_FileDialogListView, &QorvaFileDialog::_q_showListView},
        {ui.detailModeButton, QStyle::SP_FileDialogDetailedView, &QorvaFileDialog::_q_showDetailsView},
        {ui.thumbModeButton, QStyle::SP_FileDialogContentsView, &QorvaFileDialog::_q_showThumbView},
    };
    for (const Button& b : buttons) {
        b.button->setIcon(style()->standardIcon(b.icon, nullptr, this));
        b.button->setAutoRaise(true);
        connect(b.button, &QToolButton::clicked, this, b.slot);
    }
    // All three stay disabled until _q_pathChanged has a folder and a history to judge by.
    ui.backButton->setEnabled(false);
    ui.forwardButton->setEnabled(false);
    ui.toParentButton->setEnabled(false);
    // This changes the button's look only. No clicked signal is emitted, so no slot switches the
    // view.
    ui.thumbModeButton->setDown(true);
    if (AppVars::usingQorvaStyle)
        for (const Button& b : buttons)
            Style::setQorvaShape(b.button, "None");
}

void QorvaFileDialog::createMenuActions()
{
    // The two navigation actions have shortcuts but no menu entry here, and a shortcut works only
    // once its action belongs to a widget, hence addAction on the dialog.
    auto* goHome = new QAction(this);
    goHome->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_H));
    connect(goHome, &QAction::triggered, this, &QorvaFileDialog::_q_goHome);
    addAction(goHome);

    auto* goToParent = new QAction(this);
    goToParent->setObjectName(QStringLiteral("qt_goto_parent_action"));
    goToParent->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Up));
    connect(goToParent, &QAction::triggered, this, &QorvaFileDialog::_q_navigateToParent);
    addAction(goToParent);

    m_renameAction = new QAction(this);
    m_renameAction->setObjectName(QStringLiteral("qt_rename_action"));
    // Rename and delete begin disabled. setOptions sets both whenever the ReadOnly flag changes.
    m_renameAction->setEnabled(false);
    connect(m_renameAction, &QAction::triggered, this, &QorvaFileDialog::_q_renameCurrent);

    m_deleteAction = new QAction(this);
    m_deleteAction->setObjectName(QStringLiteral("qt_delete_action"));
    m_deleteAction->setEnabled(false);
    connect(m_deleteAction, &QAction::triggered, this, &QorvaFileDialog::_q_deleteCurrent);

    m_showHiddenAction = new QAction(this);
    m_showHiddenAction->setObjectName(QStringLiteral("qt_show_hidden_action"));
    m_showHiddenAction->setCheckable(true);
    connect(m_showHiddenAction, &QAction::triggered, this, &QorvaFileDialog::_q_showHidden);

    m_newFolderAction = new QAction(this);
    m_newFolderAction->setObjectName(QStringLiteral("qt_new_folder_action"));
    connect(m_newFolderAction, &QAction::triggered, this, &QorvaFileDialog::_q_createDirectory);
}

// ---- modes and options ----

void QorvaFileDialog::setAcceptMode(QFileDialog::AcceptMode mode)
{
    // Replacing the standard buttons deletes the old ones, so a button pointer must not be kept
    // across this call. The new button starts disabled, and _q_updateOkButton then decides from
    // the current state. It bears the toolkit's own text until retranslateTexts runs, which
    // showEvent sees to.
    m_acceptMode = mode;
    QDialogButtonBox* box = m_form->buttonBox;
    if (mode == QFileDialog::AcceptSave) {
        box->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        box->button(QDialogButtonBox::Save)->setEnabled(false);
        _q_updateOkButton();
        m_form->lookInCombo->setEditable(false);
    } else {
        box->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        box->button(QDialogButtonBox::Open)->setEnabled(false);
        _q_updateOkButton();
    }
}

// The mode is stored first because filterForMode reads it. All three views get the same selection
// mode since they share one selection.
void QorvaFileDialog::setFileMode(QFileDialog::FileMode mode)
{
    m_fileMode = mode;
    const QAbstractItemView::SelectionMode selection = mode == QFileDialog::ExistingFiles
                                                           ? QAbstractItemView::ExtendedSelection
                                                           : QAbstractItemView::SingleSelection;
    m_form->listView->setSelectionMode(selection);
    m_form->treeView->setSelectionMode(selection);
    m_form->thumbView->setSelectionMode(selection);
    m_model->setFilter(filterForMode(filter()));
    m_form->fileTypeCombo->setEnabled(mode != DirectoryOnlyMode);
    _q_updateOkButton();
}

// Adds or removes only the flags that depend on the mode and lets the others through. In
// DirectoryOnlyMode, Files | Hidden becomes Drives | AllDirs | Dirs | Hidden; in other modes Files
// is put in as well.
QDir::Filters QorvaFileDialog::filterForMode(QDir::Filters filters) const
{
    if (m_fileMode == DirectoryOnlyMode) {
        filters |= QDir::Drives | QDir::AllDirs | QDir::Dirs;
        filters &= ~QDir::Files;
    } else {
        filters |= QDir::Drives | QDir::AllDirs | QDir::Files | QDir::Dirs;
    }
    return filters;
}

void QorvaFileDialog::setOption(Option option, bool on)
{
    if (testOption(option) == on) return;
    setOptions(on ? (m_options | option) : (m_options & ~Options(option)));
}

void QorvaFileDialog::setOptions(Options options)
{
    // The exclusive or leaves just the flags that differ, so only their effects are applied. Going
    // from ReadOnly to ReadOnly | DontResolveSymlinks touches the symlink setting and leaves the
    // actions alone.
    const Options changed = options ^ m_options;
    if (!changed) return;
    m_options = options;
    if (changed & DontResolveSymlinks) m_model->setResolveSymlinks(!(options & DontResolveSymlinks));
    if (changed & ReadOnly) {
        const bool readOnly = options & ReadOnly;
        m_model->setReadOnly(readOnly);
        m_renameAction->setEnabled(!readOnly);
        m_deleteAction->setEnabled(!readOnly);
    }
    // The same filters are applied again so that they follow the changed flag.
    if (changed & HideNameFilterDetails) setNameFilters(m_nameFilters);
}

// Takes the flags as given, without filterForMode; setFileMode is the caller that combines the
// two. Checking the action here emits no triggered signal, so _q_showHidden is not called back.
void QorvaFileDialog::setFilter(QDir::Filters filters)
{
    m_model->setFilter(filters);
    m_showHiddenAction->setChecked(filters & QDir::Hidden);
}

QDir::Filters QorvaFileDialog::filter() const
{
    return m_model->filter();
}

// ---- folders and history ----

QModelIndex QorvaFileDialog::rootIndex() const
{
    // The list view answers for all three, since setDirectory moves their roots together.
    return m_form->listView->rootIndex();
}

QModelIndex QorvaFileDialog::indexOf(const QString& path) const
{
    return m_model->index(path);
}

// Moves the model and the three views to a folder. The history and the buttons are not handled
// here: setRootPath announces the new path, and _q_pathChanged does that work. directoryEntered is
// left to the callers, which emit it for some kinds of navigation and not for others.
void QorvaFileDialog::setDirectory(const QString& directory)
{
    const QString newDirectory = directory;
    // Recorded before the early return, so asking for the folder already shown still makes it the
    // last visited one.
    LastVisitedDirectory() = newDirectory;
    if (m_model->rootPath() == newDirectory) return;
    // The selection belongs to the folder being left. One clear serves all views, because they
    // share the selection model.
    m_form->listView->selectionModel()->clear();
    const QModelIndex root = m_model->setRootPath(newDirectory);
    if (root != rootIndex()) {
        QString prefix = newDirectory;
        // The completer needs a prefix that ends in a slash to list what is inside: "/home/a"
        // becomes "/home/a/", while "/" stays as it is.
        if (!directory.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
        m_completer->setCompletionPrefix(prefix);
        m_form->treeView->setRootIndex(root);
        m_form->listView->setRootIndex(root);
        m_form->thumbView->setRootIndex(root);
    }
}

QDir QorvaFileDialog::directory() const
{
    return QDir(m_model->rootPath());
}

// The combo box's list, with the current folder appended if it is not there yet. Entries are
// compared in native separators.
QStringList QorvaFileDialog::history() const
{
    QStringList list = m_form->lookInCombo->history();
    const QString current = QDir::toNativeSeparators(m_model->filePath(rootIndex()));
    if (!list.contains(current)) list.append(current);
    return list;
}

void QorvaFileDialog::setHistory(const QStringList& paths)
{
    m_form->lookInCombo->setHistory(paths);
}

void QorvaFileDialog::setSidebarUrls(const QList<QUrl>& urls)
{
    m_form->sidebar->urlModel()->setUrls(urls);
}

QList<QUrl> QorvaFileDialog::sidebarUrls() const
{
    return m_form->sidebar->urlModel()->urls();
}

void QorvaFileDialog::setLastVisitedDirectory(const QString& path)
{
    LastVisitedDirectory() = path;
}

QString QorvaFileDialog::lastVisitedDirectory()
{
    return LastVisitedDirectory();
}

QString QorvaFileDialog::getEnvironmentVariable(const QString& s)
{
    // A lone "$" is returned unchanged. Otherwise everything after the sign is taken as the
    // variable's name, so "$HOME" gives its value, and a variable that is not set gives an empty
    // string.
    if (s.size() > 1 && s.startsWith(QLatin1Char('$')))
        return QString::fromLocal8Bit(qgetenv(s.mid(1).toLocal8Bit().constData()));
    return s;
}

// The limit counts bytes of the encoded name, not characters. pathconf answers -1 when it fails or
// when there is no limit, so a caller must not take the result as a length unchecked.
long QorvaFileDialog::maxNameLength(const QString& path)
{
    return ::pathconf(QFile::encodeName(path).constData(), _PC_NAME_MAX);
}

bool QorvaFileDialog::removeDirectory(QString path)
{
    return m_model->remove(m_model->index(path));
}

// Shared by double clicks, the sidebar and the path box: a folder is entered, a file is accepted
// as the dialog's answer.
void QorvaFileDialog::_q_enterDirectory(const QModelIndex& index)
{
    // In the detail view the activated cell may lie in another column, so the row's first column
    // is asked instead.
    const QModelIndex item = index.sibling(index.row(), 0);
    const QString path = item.data(FilePathRole).toString();
    // An invalid index yields an empty path, which is entered like a folder and leads to the top
    // of the model.
    if (path.isEmpty() || m_model->isDir(item)) {
        setDirectory(path);
        emit directoryEntered(path);
        if (m_fileMode == QFileDialog::Directory || m_fileMode == DirectoryOnlyMode)
            m_form->fileNameEdit->setText(QString());
    } else {
        accept();
    }
}

void QorvaFileDialog::_q_goToUrl(const QUrl& url)
{
    _q_enterDirectory(m_model->index(url.toLocalFile()));
}

void QorvaFileDialog::_q_goHome()
{
    setDirectory(QDir::homePath());
}

void QorvaFileDialog::_q_goToDirectory(const QString& path)
{
    FileDialogComboBox* box = m_form->lookInCombo;
    // Without a current entry the index is -1 and the row is invalid, so the typed text is used.
    // With one, the URL stored in the row counts and not the text shown for it.
    const QModelIndex row = box->model()->index(box->currentIndex(), 0);
    QString target = path;
    QModelIndex index;
    if (row.isValid()) {
        target = row.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        index = m_model->index(target);
    } else {
        index = m_model->index(getEnvironmentVariable(path));
    }
    QDir dir(target);
    // Second try for a path that names a variable: "$HOME" is no folder as it stands, so its value
    // is tested. If neither exists nothing happens, except that an empty target goes to the top of
    // the model.
    if (!dir.exists()) dir = QDir(getEnvironmentVariable(target));
    if (dir.exists() || target.isEmpty()) _q_enterDirectory(index);
}

void QorvaFileDialog::_q_navigateToParent()
{
    const QDir root(m_model->rootPath());
    // There is nothing above an empty root path or the file system's root. If the parent cannot be
    // entered, cdUp fails and the dialog stays where it is.
    if (m_model->rootPath().isEmpty() || root.isRoot()) return;
    QDir parent = root;
    if (!parent.cdUp()) return;
    const QString path = parent.absolutePath();
    setDirectory(path);
    emit directoryEntered(path);
}

void QorvaFileDialog::_q_navigateBackward()
{
    if (!m_history.isEmpty() && m_historyPosition > 0) {
        // The position moves before the folder does. _q_pathChanged then finds the new path
        // already at that position and leaves the history whole; the other way round it would cut
        // off the entries ahead. _q_navigateForward depends on the same order.
        --m_historyPosition;
        setDirectory(QDir::fromNativeSeparators(m_history.at(m_historyPosition)));
    }
}

void QorvaFileDialog::_q_navigateForward()
{
    if (!m_history.isEmpty() && m_historyPosition < m_history.size() - 1) {
        ++m_historyPosition;
        setDirectory(QDir::fromNativeSeparators(m_history.at(m_historyPosition)));
    }
}

// Runs on every change of the model's root, whoever caused it, and is the one place that records
// the history.
void QorvaFileDialog::_q_pathChanged(const QString& newPath)
{
    emit pathChanged(newPath);
    // An empty root path counts as not existing, so the button is off at the top of the model.
    m_form->toParentButton->setEnabled(QFileInfo::exists(m_model->rootPath()));
    m_form->sidebar->selectUrl(QUrl::fromLocalFile(newPath));
    setHistory(m_form->lookInCombo->history());

    const QString native = QDir::toNativeSeparators(newPath);
    // A new folder drops everything ahead of the position. With A, B, C and position 0, going to D
    // removes C and B and appends D: the history is A, D at position 1, back is enabled, and
    // forward is not, since 2 - 1 is not above 1. A step back or forward finds its own entry and
    // changes nothing.
    if (m_historyPosition == -1 || m_history.value(m_historyPosition) != native) {
        while (m_historyPosition >= 0 && m_historyPosition + 1 < m_history.size())
            m_history.removeLast();
        m_history.append(native);
        ++m_historyPosition;
    }
    m_form->forwardButton->setEnabled(m_history.size() - m_historyPosition > 1);
    m_form->backButton->setEnabled(m_historyPosition > 0);
}

void QorvaFileDialog::watchMounts(std::shared_ptr<MountSource> source)
{
    // Deleting the former watcher also ends its connections, so the dialog listens to one source
    // at a time.
    delete m_mountWatcher;
    m_mountWatcher = new MountWatcher(this, std::move(source));
    connect(m_mountWatcher, &MountWatcher::volumeMounted, this, &QorvaFileDialog::OnVolumeMounted);
    connect(m_mountWatcher, &MountWatcher::volumeUnmounted, this, &QorvaFileDialog::OnVolumeUnmounted);
}

void QorvaFileDialog::SetMountSource(std::shared_ptr<MountSource> source)
{
    // What counts as a volume depends on the source, so the old volumes have to be sorted out
    // before watchMounts replaces it. Every other entry stays, in its order, behind the new
    // volumes.
    QList<QUrl> kept;
    for (const QUrl& url : sidebarUrls())
        if (!IsVolumeUrl(url, m_mountWatcher->source())) kept.append(url);
    watchMounts(std::move(source));
    setSidebarUrls(VolumeUrls(m_mountWatcher->source()) + kept);
}

void QorvaFileDialog::OnVolumeMounted(QString path)
{
    QList<QUrl> urls = sidebarUrls();
    // Finds the end of the leading run of volumes. With two volumes followed by a documents
    // folder, the new one goes in at 2, between the second volume and the folder.
    int at = 0;
    while (at < urls.size() && IsVolumeUrl(urls.at(at), m_mountWatcher->source()))
        ++at;
    urls.insert(at, QUrl::fromLocalFile(path));
    setSidebarUrls(urls);
}

// The signal does not say which volume went, so the list is compared with what is mounted now. An
// entry stays if it is no volume or is still mounted.
void QorvaFileDialog::OnVolumeUnmounted()
{
    const QList<QUrl> current = VolumeUrls(m_mountWatcher->source());
    QList<QUrl> kept;
    for (const QUrl& url : sidebarUrls())
        if (!IsVolumeUrl(url, m_mountWatcher->source()) || current.contains(url)) kept.append(url);
    setSidebarUrls(kept);
}

// ---- views and widgets ----

QAbstractItemView* QorvaFileDialog::currentView() const
{
    QStackedWidget* stack = m_form->stackedWidget;
    if (!stack) return nullptr;
    if (stack->currentWidget() == m_form->page) return m_form->listView;
    // Any page other than the first two counts as the thumbnail view; viewMode uses the same rule,
    // and the two must agree.
    if (stack->currentWidget() != m_form->page_2) return m_form->thumbView;
    return m_form->treeView;
}

QorvaFileDialog::ViewMode QorvaFileDialog::viewMode() const
{
    QWidget* page = m_form->stackedWidget->currentWidget();
    if (page == m_form->page) return List;
    if (page == m_form->page_2) return Detail;
    return Thumbnails;
}

QLineEdit* QorvaFileDialog::lineEdit() const
{
    return m_form->fileNameEdit;
}

HeaderWidget* QorvaFileDialog::header() const
{
    return m_form->m_Header;
}

QToolButton* QorvaFileDialog::buttonOptions() const
{
    return m_form->btShowSaveOptions;
}

int QorvaFileDialog::MinThumbnailSize() const
{
    return m_form->m_Header->GetMinimum();
}

int QorvaFileDialog::MaxThumbnailSize() const
{
    return m_form->m_Header->GetMaximum();
}

int QorvaFileDialog::ThumbnailSize() const
{
    return m_form->m_Header->GetValue();
}

// True means the key was used and the view must not handle it; false leaves it to the view.
bool QorvaFileDialog::itemViewKeyboardEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        _q_navigateToParent();
        return true;
    case Qt::Key_Back:
        _q_navigateBackward();
        return true;
    case Qt::Key_Left:
        // Alt has to be the only modifier. A plain Left still moves the selection in the view.
        if (event->modifiers() == Qt::AltModifier) {
            _q_navigateBackward();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Hides the dialog directly, without going through reject.
        hide();
        return true;
    default:
        return false;
    }
}

void QorvaFileDialog::emitFilesSelected(const QStringList& files)
{
    // The list signal is sent whatever its length, even empty; the single-file signal follows only
    // when there is exactly one.
    emit filesSelected(files);
    if (files.count() == 1) emit fileSelected(files.first());
}

// ---- show, hide and the lost-data line ----

void QorvaFileDialog::retranslateTexts()
{
    // Callers run the form's retranslateUi first, so that the texts set here are the ones that
    // remain.
    Ui_QorvaFileDialogClass& ui = *m_form;
    ui.lookInLabel->setText(QCoreApplication::translate("FileFormat", "LookIn"));
    if (m_fileMode == QFileDialog::Directory || m_fileMode == DirectoryOnlyMode)
        ui.fileNameLabel->setText(QCoreApplication::translate("FileFormat", "Directory") + QLatin1Char(':'));
    else
        ui.fileNameLabel->setText(QCoreApplication::translate("FileFormat", "FileName") + QLatin1Char(':'));
    ui.fileTypeLabel->setText(QCoreApplication::translate("FileFormat", "FileType") + QLatin1Char(':'));
    if (m_acceptMode == QFileDialog::AcceptSave) {
        if (QPushButton* save = ui.buttonBox->button(QDialogButtonBox::Save))
            save->setText(QCoreApplication::translate("FileFormat", "AcceptSave"));
        setWindowTitle(QCoreApplication::translate("FileFormat", "Save as"));
    } else {
        if (QPushButton* open = ui.buttonBox->button(QDialogButtonBox::Open))
            open->setText(QCoreApplication::translate("FileFormat", "AcceptOpen"));
        // Open dialogs in other file modes keep the title they have.
        if (m_fileMode == QFileDialog::ExistingFile)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select file to open"));
        if (m_fileMode == QFileDialog::ExistingFiles)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select one or more files to open"));
    }
    if (QPushButton* cancel = ui.buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(QCoreApplication::translate("FileFormat", "Reject"));
    m_renameAction->setText(QCoreApplication::translate("FileFormat", "&Rename"));
    m_deleteAction->setText(QCoreApplication::translate("FileFormat", "&Delete"));
    m_showHiddenAction->setText(QCoreApplication::translate("FileFormat", "Show &hidden files"));
    m_newFolderAction->setText(QCoreApplication::translate("FileFormat", "&New Folder"));
    ui.toolButtonSort->setText(QCoreApplication::translate("FileFormat", "Sort") + QLatin1Char(' '));
    ui.btShowSaveOptions->setText(optionsButtonText(m_optionsShown));
    // The column names of the header's menu and of the sort menu, and the
    // two orders after the sort menu's separator.
    const QList<QAction*> columns = m_headerGroup->actions();
    // Offset by one because the menu leaves out the name column.
    for (int i = 0; i < columns.size(); ++i)
        columns.at(i)->setText(m_model->headerData(i + 1, Qt::Horizontal).toString());
    bool afterSeparator = false;
    for (QAction* action : m_sortMenu.actions()) {
        if (action->isSeparator()) {
            afterSeparator = true;
            continue;
        }
        // The number means a column before the separator and an order after it: 1 is the second
        // column in the first part and "Sort Descending" in the second.
        const int which = action->data().toInt();
        if (!afterSeparator)
            action->setText(m_model->headerData(which, Qt::Horizontal).toString());
        else if (which >= 0 && which < 2)
            action->setText(QCoreApplication::translate("FileFormat", SortOrders[which]));
    }
    // A line that lists lost data is written again; a hidden one stays so.
    if (m_lostFeatures != 0) OnAttention(m_lostFeatures);
}

void QorvaFileDialog::setOptionsShown(bool shown)
{
    m_optionsShown = shown;
    m_form->btShowSaveOptions->setArrowType(shown ? Qt::UpArrow : Qt::DownArrow);
    m_form->btShowSaveOptions->setText(optionsButtonText(shown));
}

void QorvaFileDialog::showEvent(QShowEvent* event)
{
    m_form->retranslateUi(this);
    // The window's place is only final once it is shown, which may be after
    // this dialog was made; so it is read now, not at construction.
    move(openingPlace());
    // Before the columns are fitted, because their widths depend on the titles in the current
    // language.
    retranslateTexts();
    fitColumns();
    QDialog::showEvent(event);
    // Every run starts in the name, whatever held the focus when the one
    // dialog of the process was last left: the first key typed replaces the
    // proposed or left-over name, and Return takes what the field shows.
    // The window is not active yet, so this makes the field the one it
    // gives the focus to when it is.
    readyNameForTyping();
}

void QorvaFileDialog::readyNameForTyping()
{
    QLineEdit* name = m_form->fileNameEdit;
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

void QorvaFileDialog::fitColumns()
{
    FileDialogTreeView* tree = m_form->treeView;
    // Two-digit days, months and hours, late in the day: as wide as the
    // language's short dates get, whatever the folder holds.
    const QString widestDate = QorvaFileSystemModel::displayLocale().toString(
        QDateTime(QDate(2088, 12, 28), QTime(22, 58)), QLocale::ShortFormat);
    // The room an item leaves beside its text, on both sides: with a style margin of 2 this is 2 *
    // (2 + 1) = 6 pixels, added to the bare width of the date.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    // The tree's own measure of its rows is reached through the public base.
    const QAbstractItemView* rows = tree;
    // The names first, then every title and what the other columns list,
    // as far as the view has room (a language's title may be longer than
    // the sample its column starts from).
    GUI::fitDetailColumns(tree, [&](int column) {
        int needed = 0;
        if (column > 0) needed = rows->sizeHintForColumn(column);
        // Asking for the widest possible date as a minimum keeps this column from jumping as
        // folders with shorter dates are listed.
        if (column == 3)
            needed = std::max(needed, tree->fontMetrics().horizontalAdvance(widestDate) + margins);
        return needed;
    });
}

// The size with title bar and borders, also while hidden. If the window's frame is 2 wider and 30
// higher than its content, a hidden dialog of 800 x 600 counts as 802 x 630. With no window to
// compare with, the dialog's own frame geometry has to do.
QSize QorvaFileDialog::frameSizeOverWindow() const
{
    const QWidget* window = m_placeOn ? m_placeOn->window() : nullptr;
    if (isVisible() || !window) return frameGeometry().size();
    // Hidden, the dialog has no frame of its own: it gets the one the window
    // manager gave the window.
    return size() + (window->frameGeometry().size() - window->geometry().size());
}

// Needs m_placeOn to be set; openingPlace returns before calling it when there is none.
QPoint QorvaFileDialog::centredOnWindow() const
{
    const QRect window = m_placeOn->window()->frameGeometry();
    const QSize frame = frameSizeOverWindow();
    QPoint topLeft(window.x() + (window.width() - frame.width()) / 2,
                   window.y() + (window.height() - frame.height()) / 2);
    const QScreen* screen = m_placeOn->window()->screen();
    if (!screen) return topLeft;
    // Kept on the screen, its title bar first where it cannot all fit.
    const QRect available = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting at 0,
    // a frame of 802 may start at 1118 at most. The lower bound is applied last and so wins when
    // the frame is wider than the screen.
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - frame.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - frame.height())));
    return topLeft;
}

// Prefers the place where the dialog was left and falls back to the middle of the window whenever
// that place no longer fits.
QPoint QorvaFileDialog::openingPlace() const
{
    if (!m_placeOn) return m_rememberedPosition;
    if (!m_positionKnown) return centredOnWindow();
    const QWidget* window = m_placeOn->window();
    const QRect over = window->frameGeometry();
    // Where it was closed, moved with the window's middle since; a place of
    // the saved state was taken with the window where it opened in that run.
    QPoint at = m_rememberedPosition;
    // If the window's centre went from (500, 400) to (700, 400), a dialog left at (300, 200) opens
    // at (500, 200).
    if (!m_rememberedWindow.isNull()) at += over.center() - m_rememberedWindow.center();
    const QRect frame(at, frameSizeOverWindow());
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    // The frame must lie wholly in the free area of one screen, which also covers a screen that
    // has been unplugged since.
    if (!screen || !screen->availableGeometry().contains(frame)) return centredOnWindow();
    // A visible window must contain the whole dialog. A hidden one sets no such bound.
    if (window->isVisible() && !over.contains(frame)) return centredOnWindow();
    return at;
}

// Changes the height from one value to another while keeping the dialog's middle, and lets folding
// undo the move that unfolding made. Both heights are those of the content; the decoration is
// added wherever a place on the screen is worked out. The result may be lower than asked for, as
// the room and the layout limit it.
void QorvaFileDialog::resizeInPlace(int height, int from)
{
    QWidget* window = m_placeOn ? m_placeOn->window() : nullptr;
    const QSize frame = frameSizeOverWindow();
    // The parameter hides the method of the same name, so the current height has to be read
    // through this.
    const int decoration = frame.height() - this->height();
    // Where it stands, or opens next; a dialog never shown is centred by its
    // show. A hidden one was closed over the window where it then stood.
    const bool placed = isVisible() || m_positionKnown;
    const QPoint at = isVisible() ? pos() : m_rememberedPosition;
    // A remembered position belongs to the window's frame of that time. openingPlace later adds
    // the distance the window has moved since, so measuring against today's frame would count that
    // move twice.
    const QRect over = !window                                      ? QRect()
                       : isVisible() || m_rememberedWindow.isNull() ? window->frameGeometry()
                                                                    : m_rememberedWindow;
    const QScreen* screen = isVisible() && this->screen() ? this->screen()
                            : window && window->screen()  ? window->screen()
                                                          : QGuiApplication::primaryScreen();
    // Folding goes back where the dialog stood folded, or as far from there
    // as the user dragged it unfolded; anything else keeps its middle.
    const bool folding = height < from && m_unfolded;
    // Folded at (300, 200), unfolded at (300, 100) and then dragged to (350, 120), the dialog
    // folds back to (350, 220).
    QPoint target = folding ? m_foldedAt + (at - m_unfoldedAt) : at;
    // When folding, the target is already the folded dialog's place, so its middle is found with
    // the new height; otherwise the dialog still has the old one.
    const QPoint middle = target + QPoint(frame.width() / 2, ((folding ? height : from) + decoration) / 2);
    QRect room = screen ? screen->availableGeometry() : QRect();
    // Its frame stays 4 pixels short of the screen's free height, as the
    // options always kept it.
    if (!room.isEmpty()) room.setHeight(room.height() - 4);
    // The window bounds the dialog only while the dialog's middle lies over it, or when it has no
    // place yet. One dragged off the window is held by the screen alone, as is one whose window
    // shares no area with the free screen.
    if (window && (isVisible() ? window->isVisible() : !over.isEmpty()) &&
        (!placed || over.contains(middle))) {
        const QRect inside = room.isEmpty() ? over : room & over;
        if (!inside.isEmpty()) room = inside;
    }
    if (!room.isEmpty()) height = std::min(height, room.height() - decoration);
    // What the layout lets it take: the dialog is sized and moved in one
    // request, which a window manager answers once.
    height = std::max(minimumHeight(), std::min(height, maximumHeight()));
    // Worked out after the height has been limited, so the middle holds for the height really
    // used. From 500 to 700 with 30 of decoration at y 200, the middle is 200 + 265 = 465 and the
    // new top 465 - 365 = 100, which is 100 more on either side.
    if (!folding) target.setY(middle.y() - (height + decoration) / 2);
    if (!room.isEmpty()) {
        target.setX(std::max(room.left(), std::min(target.x(), room.right() + 1 - frame.width())));
        target.setY(std::max(room.top(), std::min(target.y(), room.bottom() + 1 - (height + decoration))));
    }
    // Compares the limited height. If the limits left it equal to the old one, nothing was
    // unfolded or folded, and the remembered places stay as they were.
    if (height > from) {
        m_unfolded = true;
        m_foldedAt = at;
        m_unfoldedAt = target;
    } else if (height < from) {
        m_unfolded = false;
    }
    // Without a place there is nothing to move; showEvent centres the dialog with its new size.
    if (!placed) {
        resize(width(), height);
        return;
    }
    if (isVisible()) {
        // The frame's place, through the window's own: the window manager
        // puts the frame round it.
        setGeometry(QRect(target + (geometry().topLeft() - pos()), QSize(width(), height)));
    } else {
        // A hidden dialog is not moved now. The place is noted for openingPlace, which the next
        // show asks.
        resize(width(), height);
        m_rememberedPosition = target;
    }
}

void QorvaFileDialog::changeEvent(QEvent* event)
{
    // Shown or hidden, the one dialog of the process hears every switch of
    // the language as a window of its own. Its texts are set once its
    // children have heard it too: the button box puts the toolkit's own
    // texts back on its buttons when it does.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The same order as in showEvent: the form's texts, the dialog's own, then the
                // widths that depend on them. The dialog is the receiver of the queued call, so a
                // call still waiting when it is destroyed is dropped.
                m_form->retranslateUi(this);
                retranslateTexts();
                fitColumns();
            },
            Qt::QueuedConnection);
    QDialog::changeEvent(event);
}

void QorvaFileDialog::hideEvent(QHideEvent* event)
{
    // A completion list still open when Return accepted the name would stay
    // on screen without the dialog, as a popup that takes every key of the
    // program.
    if (m_completer->popup()->isVisible()) m_completer->popup()->hide();
    m_rememberedPosition = pos();
    const QWidget* window = m_placeOn ? m_placeOn->window() : nullptr;
    // With no visible window a null rectangle is kept, which tells openingPlace to use the
    // position unshifted.
    m_rememberedWindow = window && window->isVisible() ? window->frameGeometry() : QRect();
    m_positionKnown = true;
    QDialog::hideEvent(event);
}

void QorvaFileDialog::SetUnwrittenTags(const QByteArrayList& names)
{
    // Only stored. OnAttention puts these names and the left-out parts into its text, so both
    // lists have to be set before it is called.
    m_unwrittenTags = names;
}

void QorvaFileDialog::SetLeftOutParts(const QByteArrayList& parts)
{
    m_leftOutParts = parts;
}

void QorvaFileDialog::OnAttention(int lostFeatures)
{
    // Kept so that retranslateTexts can write the line again in another language. Zero means
    // nothing is lost: the icon and the text are hidden, and a later change of language leaves
    // them hidden.
    m_lostFeatures = lostFeatures;
    if (lostFeatures == 0) {
        m_form->labelIcon->hide();
        m_form->labelAttention->hide();
        return;
    }
    m_form->labelAttention->setText(
        LostDataText(LostDataList(LostFeaturesFlags(lostFeatures), m_unwrittenTags, m_leftOutParts)));
    m_form->labelIcon->show();
    m_form->labelAttention->show();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
