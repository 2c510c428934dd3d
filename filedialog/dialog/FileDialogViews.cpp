#include "filedialog/dialog/FileDialogViews.h"

#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/FileUrlModel.h"
#include "filedialog/places/HeaderWidget.h"
#include "gui/kit/ListedNames.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItem>
#include <QStylePainter>
#include <QTimerEvent>
#include <QUrl>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The settings the three views share.
void commonViewSettings(QAbstractItemView* view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setDragDropMode(QAbstractItemView::DragOnly);
}

// The dialog sees a key first; the view only what the dialog leaves.
bool dialogTakesKey(QorvaFileDialog* dialog, QKeyEvent* event)
{
    return dialog && dialog->itemViewKeyboardEvent(event);
}

} // namespace

FileDialogListView::FileDialogListView(QWidget* parent) : QListView(parent) {}

void FileDialogListView::init(QorvaFileDialog* dialog)
{
    m_dialog = dialog;
    commonViewSettings(this);
    setViewMode(QListView::ListMode);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setItemDelegate(new GUI::ListedNameDelegate(this));
}

QSize FileDialogListView::sizeHint() const
{
    const int height = std::max(10, sizeHintForRow(0));
    return QSize(QAbstractScrollArea::sizeHint().width() * 2, height * 30);
}

void FileDialogListView::keyPressEvent(QKeyEvent* event)
{
    if (!dialogTakesKey(m_dialog, event)) QListView::keyPressEvent(event);
    event->accept();
}

FileDialogThumbView::FileDialogThumbView(QWidget* parent) : QListView(parent) {}

void FileDialogThumbView::init(QorvaFileDialog* dialog)
{
    m_dialog = dialog;
    commonViewSettings(this);
    setViewMode(QListView::IconMode);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Every cell is one grid cell, which bounds each item's size, so the
    // items look the same either way; without it the layout measures the
    // text of every item of a large folder before the first paint.
    setUniformItemSizes(true);
    // The names under the thumbnails are cut to their cells.
    setItemDelegate(new GUI::ListedNameDelegate(this));
    SetThumbnailSize(96);
    if (HeaderWidget* header = dialog ? dialog->header() : nullptr)
        connect(header, &HeaderWidget::valueChanged, this, &FileDialogThumbView::SetThumbnailSize);
    viewport()->adjustSize();
}

void FileDialogThumbView::SetThumbnailSize(int ts)
{
    setIconSize(QSize(ts, ts));
    setGridSize(QSize(ts + 20, ts + 20));
}

void FileDialogThumbView::setModel(QAbstractItemModel* model)
{
    disconnect(m_layoutChanged);
    QListView::setModel(model);
    // The model shows a folder's rows by sorting them in.
    if (model)
        m_layoutChanged =
            connect(model, &QAbstractItemModel::layoutChanged, this, &FileDialogThumbView::layOutNewRows);
}

void FileDialogThumbView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    layOutNewRows();
}

// After a change of its width the base view waits a tenth of a second
// before it lays out again, so that a resize by hand is laid out once;
// rows arriving meanwhile would wait it out too. With one cell size for
// every item the layout is cheap, and new rows are laid out at once.
void FileDialogThumbView::layOutNewRows()
{
    if (!m_newRowsLayout.isActive()) m_newRowsLayout.start(0, this);
}

void FileDialogThumbView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_newRowsLayout.timerId()) {
        QListView::timerEvent(event);
        return;
    }
    m_newRowsLayout.stop();
    // A hidden view lays out when it is shown, as the base view does.
    if (isVisible()) executeDelayedItemsLayout();
}

int FileDialogThumbView::sizeHintForColumn(int) const
{
    return gridSize().width();
}

int FileDialogThumbView::sizeHintForRow(int) const
{
    return gridSize().height();
}

QSize FileDialogThumbView::sizeHint() const
{
    const int height = std::max(10, gridSize().height());
    return QSize(QAbstractScrollArea::sizeHint().width() * 2, height * 2);
}

void FileDialogThumbView::keyPressEvent(QKeyEvent* event)
{
    if (!dialogTakesKey(m_dialog, event)) QListView::keyPressEvent(event);
    event->accept();
}

void FileDialogThumbView::paintEvent(QPaintEvent* event)
{
    if (!itemDelegate()) return;
    // The items the repaint meets, in row order (which is the view's flow
    // order); the list goes out reversed, so that the provider, which moves
    // each path to the front in turn, loads the first drawn first.
    QStringList paths;
    const QRect area = event->rect();
    if (model() && !area.isEmpty()) {
        const QModelIndex root = rootIndex();
        const int rows = model()->rowCount(root);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model()->index(row, modelColumn(), root);
            if (isIndexHidden(index)) continue;
            if (visualRect(index).intersects(area)) paths.prepend(index.data(FilePathRole).toString());
        }
    }
    emit SendFileList(paths);
    QListView::paintEvent(event);
}

FileDialogTreeView::FileDialogTreeView(QWidget* parent) : QTreeView(parent) {}

void FileDialogTreeView::init(QorvaFileDialog* dialog)
{
    m_dialog = dialog;
    commonViewSettings(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->setStretchLastSection(false);
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegateForColumn(0, new GUI::ListedNameDelegate(this));
    setUniformRowHeights(true);
}

QSize FileDialogTreeView::sizeHint() const
{
    const int height = std::max(10, sizeHintForRow(0));
    return QSize(header()->sizeHint().width() * 4, height * 30);
}

void FileDialogTreeView::keyPressEvent(QKeyEvent* event)
{
    if (!dialogTakesKey(m_dialog, event)) QTreeView::keyPressEvent(event);
    event->accept();
}

void FileDialogTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    emit SendIndex(index);
    QTreeView::drawRow(painter, option, index);
}

FileDialogComboBox::FileDialogComboBox(QWidget* parent) : QComboBox(parent) {}

void FileDialogComboBox::init(QorvaFileDialog* dialog)
{
    m_dialog = dialog;
    m_urlModel = new FileUrlModel(this);
    m_urlModel->setShowFullPath(true);
    m_urlModel->setFileSystemModel(dialog->model());
    setModel(m_urlModel);
}

void FileDialogComboBox::setHistory(const QStringList& paths)
{
    m_history = paths;
    QorvaFileSystemModel* model = m_dialog->model();
    const QUrl url = QUrl::fromLocalFile(model->index(model->rootPath()).data(FilePathRole).toString());
    QList<QUrl> urls;
    if (url.isValid() && !url.isEmpty()) urls.append(url);
    m_urlModel->setUrls(urls);
}

void FileDialogComboBox::fillPopupModel()
{
    QorvaFileSystemModel* model = m_dialog->model();
    m_urlModel->setUrls(QList<QUrl>());
    QList<QUrl> chain;
    for (QModelIndex index = model->index(model->rootPath()); index.isValid(); index = index.parent()) {
        const QUrl url = QUrl::fromLocalFile(index.data(FilePathRole).toString());
        if (url.isValid() && !url.isEmpty()) chain.append(url);
    }
    // The top of the model: the computer, shown with the model's root name.
    chain.append(QUrl::fromLocalFile(QStringLiteral("/")));
    m_urlModel->addUrls(chain, 0, /*move=*/true);

    QList<QUrl> recent;
    for (const QString& path : m_history) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (!recent.contains(url)) recent.prepend(url);
    }
    if (recent.isEmpty()) return;
    auto* heading = new QStandardItem(QStringLiteral("Recent Places"));
    heading->setFlags(heading->flags() & ~Qt::ItemIsEnabled);
    m_urlModel->appendRow(heading);
    m_urlModel->addUrls(recent, -1, /*move=*/false);
}

void FileDialogComboBox::showPopup()
{
    fillPopupModel();
    setCurrentIndex(0);
    QComboBox::showPopup();
}

void FileDialogComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect editRect =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int width = editRect.width() - option.iconSize.width() - 4;
    option.currentText = GUI::elideListedNames({option.currentText}, fontMetrics(), width).constFirst();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

FileDialogLineEdit::FileDialogLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FileDialogLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // Return has already been answered by returnPressed: accepting the key
    // keeps the dialog's default button from accepting a second time. Only
    // Escape goes on to the dialog, which cancels.
    if (event->key() != Qt::Key_Escape)
        event->accept();
    else
        event->ignore();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
