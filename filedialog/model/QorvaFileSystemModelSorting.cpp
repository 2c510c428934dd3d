// Which entries the shown folder lists, which are enabled, and their order:
// the entry and name filters, the item flags, the sort by column with its
// delayed request, and the translation of rows in descending order.
#include "filedialog/model/QorvaFileSystemModel.h"

#include <algorithm>
#include <iterator>

namespace Qorva {
namespace Document {
namespace FileFormat {

using Node = QorvaFileSystemModel::QorvaFileSystemNode;

namespace {

// Ascending order by one column; equal entries keep the listing's order.
bool lessThan(int column, const Node* a, const Node* b)
{
    // Strict less-than for the stable sort: two entries for which neither call returns true are
    // equal and stay in listing order. Descending order is not made here; translate() mirrors the
    // rows instead.
    switch (column) {
    case 0:
        return a->keyName().compare(b->keyName(), Qt::CaseInsensitive) < 0;
    case 1:
        // Folders come before files in ascending order, so the mirrored descending view puts them
        // last.
        if (a->IsDir() != b->IsDir()) return a->IsDir();
        return a->size() < b->size();
    case 2:
        return a->type() < b->type();
    case 3:
        return a->lastModified() < b->lastModified();
    // Order is folders, then entries with image information, then the rest. Images compare by bits
    // per pixel, then pixel count, then width: 8 bits times 3 samples gives 24 and comes before 16
    // times 3, which is 48. The products are taken in 64 bits so that large dimensions do not
    // overflow an int.
    case 4: {
        if (a->IsDir() != b->IsDir()) return a->IsDir();
        const auto ia = a->ImageInfo();
        const auto ib = b->ImageInfo();
        if (bool(ia) != bool(ib)) return bool(ia);
        // Both pointers are null here, so the entries are equal, and the code below may
        // dereference both.
        if (!ia) return false;
        const qint64 bitsA = qint64(ia->bitsPerSample) * ia->samplesPerPixel;
        const qint64 bitsB = qint64(ib->bitsPerSample) * ib->samplesPerPixel;
        if (bitsA != bitsB) return bitsA < bitsB;
        const qint64 pixelsA = qint64(ia->width) * ia->height;
        const qint64 pixelsB = qint64(ib->width) * ib->height;
        if (pixelsA != pixelsB) return pixelsA < pixelsB;
        return ia->width < ib->width;
    }
    default:
        return false;
    }
}

} // namespace

bool QorvaFileSystemModelSorter::compareNodes(const Node* l, const Node* r) const
{
    // The swapped arguments turn "before" into "after". The sorter's operator() swaps them once
    // more, so the algorithms end up with lessThan(a, b).
    return lessThan(m_column, r, l);
}

bool QorvaFileSystemModel::filtersAcceptsNode(const QorvaFileSystemNode* n) const
{
    const QDir::Filters f = m_filters;
    const QDir::Filters permissionBits = QDir::Readable | QDir::Writable | QDir::Executable;
    // Permission bits restrict the list only when one or two of the three are set; none or all
    // three means no restriction.
    const bool filterPermissions = (f & permissionBits) && (f & permissionBits) != permissionBits;
    const QFile::Permissions p = n->info->permissions;
    const QFileInfo& info = n->info->fileInfo;

    const QString key = n->keyName();
    const bool isDot = key == QLatin1String(".") || key == QLatin1String("..");
    if (!(f & QDir::Hidden) && !isDot && info.isHidden()) return false;
    // exists() follows a link, so this drops links whose target is gone unless System is set.
    if (!(f & QDir::System) && info.isSymLink() && !info.exists()) return false;

    const bool isDir = n->IsDir();
    if (isDir && !(f & (QDir::Dirs | QDir::AllDirs))) return false;
    if (!isDir && !(f & QDir::Files)) return false;
    if ((f & QDir::NoSymLinks) && info.isSymLink()) return false;
    // An entry is dropped for having a permission whose bit is not set. With Readable alone, an
    // entry its owner may write or execute is left out.
    if (filterPermissions) {
        if (!(f & QDir::Readable) && (p & QFile::ReadUser)) return false;
        if (!(f & QDir::Writable) && (p & QFile::WriteUser)) return false;
        if (!(f & QDir::Executable) && (p & QFile::ExeUser)) return false;
    }
    if ((f & QDir::NoDotAndDotDot) && isDot) return false;
    // While name filters only disable, a mismatch stays listed here and flags() takes away its
    // enabled state.
    return m_nameFilterDisables || passNameFilters(n);
}

bool QorvaFileSystemModel::passNameFilters(const QorvaFileSystemNode* n) const
{
    if (m_nameFilters.isEmpty()) return true;
    // AllDirs exempts folders from the patterns, so that the user can still browse through them.
    if (n->IsDir() && (m_filters & QDir::AllDirs)) return true;
    const QString key = n->keyName();
    for (const QRegExp& pattern : m_nameFilters)
        if (pattern.exactMatch(key)) return true;
    return false;
}

Qt::ItemFlags QorvaFileSystemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (!index.isValid()) return f;
    const QorvaFileSystemNode* n = node(index);
    const bool passes = passNameFilters(n);
    if (!m_nameFilterDisables || passes) {
        f |= Qt::ItemIsDragEnabled;
        if (!m_readOnly && index.column() == 0 && (n->info->permissions & QFile::WriteUser)) {
            f |= Qt::ItemIsEditable;
            if (n->IsDir()) f |= Qt::ItemIsDropEnabled;
        }
    }
    if (m_nameFilterDisables && !passes) f &= ~Qt::ItemIsEnabled;
    return f;
}

void QorvaFileSystemModel::setFilter(QDir::Filters filters)
{
    if (filters == m_filters) return;
    m_filters = filters;
    ++m_filterGeneration;
    // Rebuilds the patterns, because their case sensitivity comes from the filters just stored.
    // nameFilters() returns a new list, so clearing the member does not empty the argument.
    setNameFilters(nameFilters());
    m_forceSort = true;
    requestSort();
}

void QorvaFileSystemModel::setNameFilters(const QStringList& filters)
{
    const Qt::CaseSensitivity cs =
        (m_filters & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    m_nameFilters.clear();
    for (const QString& pattern : filters)
        m_nameFilters << QRegExp(pattern, cs, QRegExp::Wildcard);
    // Makes the next sortChildren() rebuild the visible list from all children instead of merging
    // under outdated filters.
    ++m_filterGeneration;
    // Without this, sort() would return early, as column and order are unchanged.
    m_forceSort = true;
    requestSort();
}

QStringList QorvaFileSystemModel::nameFilters() const
{
    QStringList patterns;
    for (const QRegExp& pattern : m_nameFilters)
        patterns << pattern.pattern();
    return patterns;
}

void QorvaFileSystemModel::setNameFilterDisables(bool enable)
{
    if (enable == m_nameFilterDisables) return;
    m_nameFilterDisables = enable;
    ++m_filterGeneration;
    m_forceSort = true;
    requestSort();
}

int QorvaFileSystemModel::translate(const QorvaFolderNode* folder, int i) const
{
    // The visible list is stored ascending, and descending order only mirrors positions. With five
    // entries row 0 maps to 4; with unsortedFrom at 3, rows 0 to 2 map to 2, 1, 0 while 3 and 4
    // stay put. The mapping is its own inverse, so it converts in both directions.
    if (m_sortOrder == Qt::AscendingOrder) return i;
    const int u = folder->unsortedFrom;
    if (u == -1) return folder->VisibleChildrenCount() - i - 1;
    return i < u ? u - i - 1 : i;
}

void QorvaFileSystemModel::sort(int column, Qt::SortOrder order)
{
    if (order == m_sortOrder && column == m_sortColumn && !m_forceSort) return;
    emit layoutAboutToBeChanged();
    const QModelIndexList oldList = persistentIndexList();
    // Persistent indexes are remembered by node and column, since the rows are about to change.
    std::vector<std::pair<QorvaFileSystemNode*, int>> saved;
    saved.reserve(oldList.size());
    for (const QModelIndex& idx : oldList)
        saved.emplace_back(node(idx), idx.column());

    // A mere change of direction needs no sorting, only the new m_sortOrder for translate().
    const bool orderOnly = column == m_sortColumn && order != m_sortOrder && !m_forceSort;
    if (!orderOnly) {
        sortChildren(column, m_rootSet ? index(rootPath()) : QModelIndex());
        m_sortColumn = column;
        m_forceSort = false;
    }
    m_sortOrder = order;

    QModelIndexList newList;
    newList.reserve(oldList.size());
    for (const auto& entry : saved) {
        // The new list needs one entry for each old one, in the same order, so an entry that has
        // no valid index now gets an invalid one rather than being skipped.
        const QModelIndex idx = entry.first == &m_root ? QModelIndex() : index(entry.first);
        newList << (idx.isValid() ? createIndex(idx.row(), entry.second, entry.first) : QModelIndex());
    }
    changePersistentIndexList(oldList, newList);
    emit layoutChanged();
}

void QorvaFileSystemModel::sortChildren(int column, const QModelIndex& parent)
{
    QorvaFileSystemNode* parentNode = node(parent);
    if (!parentNode->IsDir() || parentNode->NumChildren() == 0) return;
    auto* folder = static_cast<QorvaFolderNode*>(parentNode);
    const QorvaFileSystemModelSorter sorter(column);
    // The image properties arrive after the listing and change that column's
    // order of entries already shown, so it is always sorted whole.
    const bool mergeAdded = column != 4 && folder->sortedColumn == column &&
                            folder->sortedFilters == m_filterGeneration && folder->unsortedFrom == -1;
    // Merging needs a visible list already sorted by this column and under these filters, with no
    // unsorted tail.
    if (mergeAdded) {
        std::vector<QorvaFileSystemNode*> added;
        added.reserve(folder->addedSinceSort.size());
        // An added child may since have been shown, taken out or replaced by another node of its
        // name; the lookup keeps only the node the folder still holds.
        for (QorvaFileSystemNode* child : folder->addedSinceSort)
            if (!child->visible && folder->Child(child->keyName()) == child && filtersAcceptsNode(child))
                added.push_back(child);
        // Rejected children can be forgotten too: a filter change forces the whole sort, which
        // starts from all children again.
        folder->addedSinceSort.clear();
        if (added.empty()) return;
        // What a whole stable sort gives: the shown entries were listed
        // before the added ones, and the merge takes them first among equals.
        std::stable_sort(added.begin(), added.end(), sorter);
        std::vector<QorvaFileSystemNode*> merged;
        merged.reserve(folder->visibleNodes.size() + added.size());
        std::merge(folder->visibleNodes.begin(), folder->visibleNodes.end(), added.begin(), added.end(),
                   std::back_inserter(merged), sorter);
        // Cleared only after the merge, which reads the visible nodes. Shown a, c and added b, d
        // become a, b, c, d in one linear pass.
        folder->clearVisible();
        for (QorvaFileSystemNode* child : merged)
            folder->appendVisible(child->keyName(), child);
        return;
    }
    std::vector<QorvaFileSystemNode*> accepted;
    // Children come in the order they were added, which the stable sort keeps among equals.
    const auto children = folder->children();
    accepted.reserve(children.size());
    folder->clearVisible();
    for (const auto& pair : children)
        if (filtersAcceptsNode(pair.second)) accepted.push_back(pair.second);
    std::stable_sort(accepted.begin(), accepted.end(), sorter);
    // Records what the list is now sorted by, so that the next batch can be merged.
    folder->unsortedFrom = -1;
    folder->addedSinceSort.clear();
    folder->sortedColumn = column;
    folder->sortedFilters = m_filterGeneration;
    for (QorvaFileSystemNode* child : accepted)
        folder->appendVisible(child->keyName(), child);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
