// The link model of the places side bar.
#include "filedialog/places/FileUrlModel.h"

#include "filedialog/model/QorvaFileSystemModel.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Keeps one row per folder link and copies its name, icon and tool tip from the file-system model.
// Links enter through addUrls, which checks the folder, inserts a row, fills it through setUrl and
// records the path in m_watching. When the file-system model reports a change, dataChanged or
// layoutChanged finds the watched paths concerned, and changed writes their urls again through
// setData, which fetches the texts and icon anew. setFileSystemModel has to come first, since
// addUrls adds nothing without a model.
FileUrlModel::FileUrlModel(QObject* parent) : QStandardItemModel(parent) {}

void FileUrlModel::setFileSystemModel(QorvaFileSystemModel* model)
{
    if (model == m_fileSystemModel) return;
    if (m_fileSystemModel) disconnect(m_fileSystemModel, nullptr, this, nullptr);
    m_fileSystemModel = model;
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, &FileUrlModel::dataChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &FileUrlModel::layoutChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FileUrlModel::layoutChanged);
    }
    clear();
    // clear() drops the columns too. Without this one, index(row, 0) would be invalid for the rows
    // inserted later.
    insertColumns(0, 1);
}

void FileUrlModel::setUrls(const QList<QUrl>& list)
{
    removeRows(0, rowCount());
    m_watching.clear();
    addUrls(list, 0, true);
}

void FileUrlModel::addUrls(const QList<QUrl>& list, int row, bool move)
{
    if (row == -1) row = rowCount();
    row = qMin(row, rowCount());
    // Going backwards while inserting at one row keeps the list's order: x, y, z at row 0 go in as
    // z, y, x and read x, y, z. With move set, a url listed twice ends at the place of its first
    // mention.
    for (int i = list.count() - 1; i >= 0; --i) {
        const QUrl& url = list.at(i);
        if (!url.isValid() || url.scheme() != QLatin1String("file")) continue;
        if (move) {
            for (int j = 0; j < rowCount(); ++j) {
                if (index(j, 0).data(UrlRole).toUrl() == url) {
                    removeRow(j);
                    if (j <= row) --row;
                    break;
                }
            }
        }
        // Taking out row 0 while inserting at row 0 leaves row at -1, so it is raised to 0 again.
        row = qMax(row, 0);
        if (!m_fileSystemModel) continue;
        const QModelIndex dirIndex = m_fileSystemModel->index(url.toLocalFile());
        if (!m_fileSystemModel->isDir(dirIndex)) continue;
        // The root has no index but is a folder; anything else needs a valid index.
        if (!dirIndex.isValid() && url.toLocalFile() != QLatin1String("/")) continue;
        insertRows(row, 1);
        setUrl(index(row, 0), url, dirIndex);
        // The path is kept beside the index because the index can become invalid; layoutChanged
        // looks the folder up again by path.
        m_watching.append({QPersistentModelIndex(dirIndex), url.toLocalFile()});
    }
}

QList<QUrl> FileUrlModel::urls() const
{
    QList<QUrl> list;
    for (int i = 0; i < rowCount(); ++i)
        list << data(index(i, 0), UrlRole).toUrl();
    return list;
}

void FileUrlModel::setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex)
{
    // A url value takes the special branch of setData, which already fills name and icon; the code
    // below then refines them.
    setData(index, url, UrlRole);
    const QString path = url.toLocalFile();
    // The root has no valid index to read from, so its name and icon come from RootNodeData.
    if (path.isEmpty() || path == QLatin1String("/") || !dirIndex.isValid()) {
        setData(index, m_fileSystemModel->RootNodeData(Qt::DisplayRole), Qt::DisplayRole);
        setData(index, m_fileSystemModel->RootNodeData(Qt::DecorationRole), Qt::DecorationRole);
        return;
    }
    const QString newName =
        m_showFullPath ? dirIndex.data(36).toString() : dirIndex.data(Qt::DisplayRole).toString();
    QIcon newIcon = qvariant_cast<QIcon>(dirIndex.data(Qt::DecorationRole));
    if (newIcon.actualSize(QSize(32, 32)).width() < 32) {
        // A small icon gets a sharp 32-pixel version for the 24-pixel list.
        const QPixmap small = newIcon.pixmap(QSize(32, 32));
        if (!small.isNull()) newIcon.addPixmap(small.scaledToWidth(32, Qt::SmoothTransformation));
    }
    // Name and icon are written only when they differ, which spares the views needless change
    // signals. QIcon has no comparison operator, so the cache keys are compared.
    if (index.data(Qt::DisplayRole).toString() != newName) setData(index, newName, Qt::DisplayRole);
    const QIcon oldIcon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (oldIcon.cacheKey() != newIcon.cacheKey()) setData(index, newIcon, Qt::DecorationRole);
}

bool FileUrlModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The type of the value decides here, not the role: changed passes a url with EditRole and it
    // is still stored under UrlRole. The writes below name the base class because passing the url
    // to this override again would recurse without end.
    if (value.type() != QVariant::Url) return QStandardItemModel::setData(index, value, role);
    const QUrl url = value.toUrl();
    const QModelIndex dirIndex =
        m_fileSystemModel ? m_fileSystemModel->index(url.toLocalFile()) : QModelIndex();
    if (m_fileSystemModel) {
        if (m_showFullPath) {
            QStandardItemModel::setData(index, dirIndex.data(36).toString(), Qt::EditRole);
        } else {
            QStandardItemModel::setData(index, dirIndex.data(33).toString(), Qt::ToolTipRole);
            // QStandardItem keeps one text for EditRole and DisplayRole, so this also sets the
            // name shown.
            QStandardItemModel::setData(index, dirIndex.data(Qt::DisplayRole).toString(), Qt::EditRole);
        }
        QStandardItemModel::setData(index, dirIndex.data(Qt::DecorationRole), Qt::DecorationRole);
    }
    QStandardItemModel::setData(index, url, UrlRole);
    return true;
}

Qt::ItemFlags FileUrlModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QStandardItemModel::flags(index);
    if (index.isValid()) {
        // Rows take no drops themselves, so a dragged folder lands between them. The invalid index
        // keeps its flags, which leaves the list as a whole open to drops.
        f &= ~(Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        if (index.data(Qt::DecorationRole).isNull()) f &= ~Qt::ItemIsEnabled;
    }
    return f;
}

QStringList FileUrlModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FileUrlModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> list;
    for (const QModelIndex& index : indexes)
        if (index.column() == 0) list << index.data(UrlRole).toUrl();
    auto* data = new QMimeData;
    data->setUrls(list);
    return data;
}

bool FileUrlModel::canDrop(QDragEnterEvent* event)
{
    if (!event->mimeData()->formats().contains(QStringLiteral("text/uri-list"))) return false;
    if (!m_fileSystemModel) return false;
    const QList<QUrl> list = event->mimeData()->urls();
    // One unfit url refuses the whole drag, whereas addUrls merely skips it. A url that is not a
    // local file gives an empty path and is refused too.
    for (const QUrl& url : list) {
        const QString path = url.toLocalFile();
        const QModelIndex idx = m_fileSystemModel->index(path);
        if (path.isEmpty() || (!idx.isValid() && path != QLatin1String("/")) ||
            !m_fileSystemModel->isDir(idx))
            return false;
    }
    return true;
}

bool FileUrlModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex&)
{
    if (!data->formats().contains(QStringLiteral("text/uri-list"))) return false;
    // A row of -1 appends, and a link already in the list is moved instead of doubled.
    addUrls(data->urls(), row, true);
    return true;
}

void FileUrlModel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    for (const auto& watched : m_watching) {
        const QModelIndex idx = watched.first;
        // A watched folder is refreshed when it lies inside the changed block under the same
        // parent: for rows 2 to 4, one at row 3 is. The root's invalid index has row -1 and so
        // falls outside any valid block.
        if (idx.row() >= topLeft.row() && idx.row() <= bottomRight.row() &&
            idx.column() >= topLeft.column() && idx.column() <= bottomRight.column() &&
            idx.parent() == parent)
            changed(watched.second);
    }
}

void FileUrlModel::layoutChanged()
{
    // The paths are copied first because m_watching is emptied and rebuilt with fresh indexes.
    QStringList paths;
    for (const auto& watched : m_watching)
        paths << watched.second;
    m_watching.clear();
    for (const QString& path : paths) {
        const QModelIndex newIndex = m_fileSystemModel->index(path);
        m_watching.append({QPersistentModelIndex(newIndex), path});
        // A path without a valid index stays watched but keeps its present name and icon, since
        // setData would overwrite them with empty values.
        if (newIndex.isValid()) changed(path);
    }
}

void FileUrlModel::changed(const QString& path)
{
    for (int i = 0; i < rowCount(); ++i) {
        const QModelIndex idx = index(i, 0);
        const QUrl url = idx.data(UrlRole).toUrl();
        if (url.toLocalFile() == path) setData(idx, url, Qt::EditRole);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
