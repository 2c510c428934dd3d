// The completion model and completer of the file-name field.
#include "filedialog/model/CompleterModel.h"

#include "filedialog/model/QorvaFileSystemModel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Presents one folder of the file system model as a flat, one-column list that QCompleter can
// search. Counts and data are looked up in the source under the stored root index, and a root
// change swaps the path and that index together inside one model reset.
CompleterModel::CompleterModel(QObject* parent, QorvaFileSystemModel* source)
    : QAbstractItemModel(parent), m_source(source)
{
    connect(m_source, &QorvaFileSystemModel::rootPathChanged, this, &CompleterModel::OnRootPathChanged);
    m_rootPath = m_source->rootPath();
    m_rootIndex = m_source->index(m_rootPath);
}

void CompleterModel::OnRootPathChanged(const QString& path)
{
    // A repeated path causes no reset, which would invalidate the indexes held by the completer.
    if (path == m_rootPath) return;
    beginResetModel();
    m_rootPath = path;
    m_rootIndex = m_source->index(path);
    endResetModel();
}

int CompleterModel::rowCount(const QModelIndex&) const
{
    return m_source->rowCount(m_rootIndex);
}

int CompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QModelIndex CompleterModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex CompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

QVariant CompleterModel::data(const QModelIndex& index, int role) const
{
    // Indexes made here carry only row and column, so the source's index is rebuilt from them
    // under the current root.
    return m_source->data(m_source->index(index.row(), index.column(), m_rootIndex), role);
}

QorvaCompleter::QorvaCompleter(QAbstractItemModel* model, QObject* parent) : QCompleter(model, parent) {}

QString QorvaCompleter::pathFromIndex(const QModelIndex& index) const
{
    if (!index.model()) return QString();
    return index.data(37).toString();
}

QStringList QorvaCompleter::splitPath(const QString& path) const
{
    // "a/b" stays one piece, so QCompleter does not descend into "a".
    return {path};
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
