// The file dialog's three views, the sort menu that mirrors the detail
// header, column visibility, and the file operations of the context menu.
#include "filedialog/dialog/QorvaFileDialog.h"

#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/HeaderWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The mode values are not the stack's page numbers: Detail is 0 but sits on page 1, and List is 1
// but sits on page 0. Each mode therefore goes through its own slot, and a value other than Detail
// or List ends up at the thumbnails.
void QorvaFileDialog::setViewMode(ViewMode mode)
{
    if (mode == Detail)
        _q_showDetailsView();
    else if (mode == List)
        _q_showListView();
    else
        _q_showThumbView();
}

// The common part of the three view slots. Page, button and view must belong together, since
// nothing here checks that they match.
void QorvaFileDialog::showView(int page, QToolButton* button, QAbstractItemView* view)
{
    Ui_QorvaFileDialogClass& ui = *m_form;
    // setDown changes only the pressed look and emits no click, so the view slots are not entered
    // again from here.
    for (QToolButton* b : {ui.listModeButton, ui.detailModeButton, ui.thumbModeButton})
        b->setDown(b == button);
    ui.m_Header->setVisible(page == 2);
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(ui.listView), static_cast<QAbstractItemView*>(ui.treeView),
          static_cast<QAbstractItemView*>(ui.thumbView)})
        if (v != view) v->hide();
    // Turning the page does not bring back a view that was hidden explicitly by an earlier switch,
    // so it has to be shown itself.
    view->show();
    ui.stackedWidget->setCurrentIndex(page);
    view->doItemsLayout();
    // The columns are fitted to the view once it has its size.
    if (view == ui.treeView) m_fitColumnsTimer.start();
}

void QorvaFileDialog::_q_showListView()
{
    showView(0, m_form->listModeButton, m_form->listView);
}

void QorvaFileDialog::_q_showDetailsView()
{
    showView(1, m_form->detailModeButton, m_form->treeView);
}

void QorvaFileDialog::_q_showThumbView()
{
    showView(2, m_form->thumbModeButton, m_form->thumbView);
}

// The action's data is the column number. Choosing a column starts in ascending order, whatever
// the order was before.
void QorvaFileDialog::_q_sort(QAction* action)
{
    m_form->treeView->header()->setSortIndicator(action->data().toInt(), Qt::AscendingOrder);
}

// Keeps the column and changes only the direction: data 1 means descending, anything else
// ascending.
void QorvaFileDialog::_q_sortOrder(QAction* action)
{
    QHeaderView* header = m_form->treeView->header();
    header->setSortIndicator(header->sortIndicatorSection(),
                             action->data().toInt() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The way back from header to menu. It relies on the menu's layout: column actions first, each at
// its column's number, with ascending and descending as the last two. In a menu of 7 actions those
// are positions 5 and 6. Fewer than two actions would put the second-last position out of range.
void QorvaFileDialog::_q_OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    const QList<QAction*> actions = m_sortMenu.actions();
    if (actions.size() < 2) return;
    if (column >= 0 && column < actions.size() && !actions.at(column)->isChecked())
        actions.at(column)->setChecked(true);
    QAction* orderAction = order == Qt::DescendingOrder ? actions.last() : actions.at(actions.size() - 2);
    if (!orderAction->isChecked()) orderAction->setChecked(true);
}

void QorvaFileDialog::_q_showHeader(QAction* action)
{
    // Column 0 has no action and so cannot be hidden from this menu; the third action, at index 2,
    // controls section 3.
    const int section = m_headerGroup->actions().indexOf(action) + 1;
    m_form->treeView->header()->setSectionHidden(section, !action->isChecked());
}

// Besides collecting the actions it sets their enabled state for the item under the position. Over
// empty space rename and delete are left out; a null entry stands for a separator.
QList<QAction*> QorvaFileDialog::contextMenuActions(const QPoint& position)
{
    QAbstractItemView* view = currentView();
    const QModelIndex at = view->indexAt(position);
    // In the detail view the click may land in any column, so the row's first column is used.
    const QModelIndex index = at.sibling(at.row(), 0);
    QList<QAction*> actions;
    if (index.isValid()) {
        // Renaming or deleting an entry changes its folder, so the parent's write permission
        // counts, not the item's own. A parent without data reads as 0, which disables both
        // actions.
        const QFile::Permissions parentPermissions =
            QFile::Permissions(index.parent().data(FilePermissions).toInt());
        const bool writable = parentPermissions & QFile::WriteUser;
        m_renameAction->setEnabled(writable && !testOption(ReadOnly));
        m_deleteAction->setEnabled(writable && !testOption(ReadOnly));
        actions << m_renameAction << m_deleteAction << nullptr;
    }
    actions << m_showHiddenAction;
    if (m_form->newFolderButton->isVisible()) {
        m_newFolderAction->setEnabled(m_form->newFolderButton->isEnabled());
        actions << m_newFolderAction;
    }
    return actions;
}

// The position is in viewport coordinates. The menu lives only for this call and does not own the
// actions added to it.
void QorvaFileDialog::_q_showContextMenu(const QPoint& position)
{
    QAbstractItemView* view = currentView();
    QMenu menu(view);
    for (QAction* action : contextMenuActions(position)) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(view->viewport()->mapToGlobal(position));
}

void QorvaFileDialog::_q_renameCurrent()
{
    QAbstractItemView* view = currentView();
    // The current item is read from the list view even while another view is shown, which depends
    // on the views sharing one selection.
    const QModelIndex current = m_form->listView->selectionModel()->currentIndex();
    view->edit(current.sibling(current.row(), 0));
}

void QorvaFileDialog::_q_deleteCurrent()
{
    if (m_model->isReadOnly()) return;
    const QModelIndexList rows = m_form->listView->selectionModel()->selectedRows();
    // From the last to the first, because removing a row shifts only the rows after it.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QModelIndex index = rows.at(i);
        if (index == rootIndex()) continue;
        const QString path = index.data(FilePathRole).toString();
        const bool folder = m_model->isDir(index);
        const QFile::Permissions parentPermissions =
            QFile::Permissions(index.parent().data(FilePermissions).toInt());
        // Ends the whole run, not just this item: entries already removed stay removed and the
        // remaining ones are left alone.
        if (!(parentPermissions & QFile::WriteUser)) return;
        if (folder)
            removeDirectory(path);
        else
            m_model->remove(index);
    }
}

void QorvaFileDialog::_q_createDirectory()
{
    m_form->listView->selectionModel()->clearSelection();
    const QString base = QCoreApplication::translate("QFileDialog", "New Folder");
    const QDir folder(m_model->rootPath());
    // The first free name wins, numbered from 2 without a space: if "New Folder" and "New Folder2"
    // exist, the result is "New Folder3".
    QString name = base;
    for (int counter = 2; folder.exists(name); ++counter)
        name = base + QString::number(counter);
    const QModelIndex created = m_model->mkdir(rootIndex(), name);
    // When the folder could not be made there is nothing to select or edit; the old selection has
    // been cleared by then.
    if (!created.isValid()) return;
    QItemSelectionModel* selection = m_form->listView->selectionModel();
    if (!selection->isSelected(created))
        selection->select(created, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_form->treeView->setCurrentIndex(created);
    // Opens the name editor in the visible view, so the new folder can be named at once.
    currentView()->edit(created);
}

// Changes only the Hidden bit, so the other filters in force carry over.
void QorvaFileDialog::_q_showHidden()
{
    QDir::Filters filters = filter();
    if (m_showHiddenAction->isChecked())
        filters |= QDir::Hidden;
    else
        filters &= ~QDir::Hidden;
    setFilter(filters);
}

// In the folder modes the name field follows a rename, but only if it happened in the folder on
// display and the field still holds exactly the old name; other typed text is left as it is.
void QorvaFileDialog::_q_fileRenamed(const QString& path, const QString& oldName, const QString& newName)
{
    if (m_fileMode != QFileDialog::Directory && m_fileMode != DirectoryOnlyMode) return;
    if (path == m_model->rootPath() && m_form->fileNameEdit->text() == oldName)
        m_form->fileNameEdit->setText(newName);
}

void QorvaFileDialog::_q_rowsInserted(const QModelIndex&)
{
    // Rows arrive in batches while a folder is listed; the views follow the
    // model by themselves and the selection needs nothing here.
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
