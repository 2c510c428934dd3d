// The places side bar over its link model.
#include "filedialog/places/FileSideBar.h"

#include "filedialog/places/FileUrlModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Shows the places as a list and emits goToUrl when the current row changes. init creates the link
// model and must run before selectUrl, which uses that model unchecked. A change of current row
// runs clicked, which emits the url and then calls selectUrl to mark the matching row. Removal by
// key or menu ends in removeEntry, and drags are let in only if the link model accepts them.
FileSideBar::FileSideBar(QWidget* parent) : QListView(parent) {}

FileSideBar::~FileSideBar() = default;

void FileSideBar::init(QorvaFileSystemModel* model, const QList<QUrl>& urls)
{
    setIconSize(QSize(24, 24));
    setUniformItemSizes(true);
    m_urlModel = new FileUrlModel(this);
    m_urlModel->setFileSystemModel(model);
    setModel(m_urlModel);
    // The selection model exists only once setModel has run, so this connection has to follow it.
    // It is also made before setCurrentIndex below, so selecting an enabled first row already
    // emits goToUrl.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FileSideBar::showContextMenu);
    m_urlModel->setUrls(urls);
    setCurrentIndex(m_urlModel->index(0, 0));
}

void FileSideBar::selectUrl(const QUrl& url)
{
    // clear() also resets the current index and so emits currentChanged. Left connected, that
    // would run clicked with an invalid index and emit an empty url.
    disconnect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
    selectionModel()->clear();
    for (int i = 0; i < m_urlModel->rowCount(); ++i) {
        const QModelIndex idx = m_urlModel->index(i, 0);
        if (idx.data(FileUrlModel::UrlRole).toUrl() == url) {
            // Only the selection is set, not the current index. A later click on this same row is
            // therefore a change again and emits goToUrl once more. If no row matches, nothing
            // stays selected.
            selectionModel()->select(idx, QItemSelectionModel::Select);
            break;
        }
    }
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
}

QSize FileSideBar::sizeHint() const
{
    if (model()) return QListView::sizeHintForIndex(model()->index(0, 0));
    return QAbstractScrollArea::sizeHint();
}

void FileSideBar::clicked(const QModelIndex& index)
{
    const QUrl url = model()->index(index.row(), 0).data(FileUrlModel::UrlRole).toUrl();
    emit goToUrl(url);
    selectUrl(url);
}

void FileSideBar::showContextMenu(const QPoint& position)
{
    const QModelIndex idx = indexAt(position);
    if (!idx.isValid()) return;
    QMenu menu(this);
    QAction* remove = new QAction(QCoreApplication::translate("FileFormat", "Remove"), this);
    if (idx.data(FileUrlModel::UrlRole).toUrl().path().isEmpty()) remove->setEnabled(false);
    connect(remove, &QAction::triggered, this, &FileSideBar::removeEntry);
    menu.addAction(remove);
    menu.exec(mapToGlobal(position));
    // The action belongs to the side bar, not to the menu, so without this one would pile up for
    // each menu opened. exec has returned by now, so a chosen removal is already done.
    delete remove;
}

void FileSideBar::removeEntry()
{
    // Removing a row shifts those below it: with rows 1 and 2 selected, the second is at row 1
    // after the first has gone. Persistent indexes follow that shift.
    QList<QPersistentModelIndex> indexes;
    for (const QModelIndex& idx : selectionModel()->selectedIndexes())
        indexes << idx;
    // Entries whose url has no path stay, matching the disabled menu action.
    for (const QPersistentModelIndex& idx : indexes)
        if (!idx.data(FileUrlModel::UrlRole).toUrl().path().isEmpty()) model()->removeRow(idx.row());
}

void FileSideBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_urlModel && m_urlModel->canDrop(event))
        QListView::dragEnterEvent(event);
    else
        event->ignore();
}

void FileSideBar::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

bool FileSideBar::event(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeEntry();
        return true;
    }
    return QListView::event(event);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
