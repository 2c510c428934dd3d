// The dialog's file-system model: the tree, its item-model interface, the
// merge of listings, the root folder, rename, new folder and delete.
#include "filedialog/model/QorvaFileSystemModel.h"

#include "filedialog/model/DisplayPaths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr int ColumnCount = 5;

QString lastPart(const QString& absolutePath)
{
    const QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QStringLiteral("/") : parts.last();
}

} // namespace

QorvaFileSystemModel::QorvaFileSystemModel(QObject* parent) : QAbstractItemModel(parent)
{
    m_delayedSortTimer.setSingleShot(true);
    m_delayedSortTimer.setInterval(0);
    setObjectName(QStringLiteral("QorvaFileSystemModel"));
    m_mergeTimer.setSingleShot(true);
    m_mergeTimer.setInterval(0);
    connect(&m_mergeTimer, &QTimer::timeout, this, &QorvaFileSystemModel::mergePendingListings);
    m_retranslateTimer.setSingleShot(true);
    m_retranslateTimer.setInterval(0);
    connect(&m_retranslateTimer, &QTimer::timeout, this, &QorvaFileSystemModel::retranslate);
    connect(&m_gatherer, &QorvaFileInfoGatherer::newListOfFiles, this, &QorvaFileSystemModel::queueListing);
    connect(&m_gatherer, &QorvaFileInfoGatherer::directoryLoaded, this,
            &QorvaFileSystemModel::gathererLoaded);
    connect(&m_gatherer, &QorvaFileInfoGatherer::ImageInfosRead, this, &QorvaFileSystemModel::imageInfosRead);
    connect(&m_gatherer, &QorvaFileInfoGatherer::nameResolved, this, &QorvaFileSystemModel::_q_resolvedName);
    connect(&m_delayedSortTimer, &QTimer::timeout, this, &QorvaFileSystemModel::_q_performDelayedSort,
            Qt::QueuedConnection);
}

QorvaFileSystemModel::~QorvaFileSystemModel()
{
    // The worker hands listings to this model until it has ended.
    m_gatherer.StopWork();
}

// ---- nodes and indexes ----

QorvaFileSystemModel::QorvaFileSystemNode* QorvaFileSystemModel::node(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || !index.internalPointer()) return &m_root;
    return static_cast<QorvaFileSystemNode*>(index.internalPointer());
}

QorvaFileSystemModel::QorvaFileSystemNode* QorvaFileSystemModel::node(const QString& path, bool) const
{
    if (path.isEmpty() || path == QLatin1String("/") || path.startsWith(QLatin1Char(':'))) return &m_root;
    const QString absolute = path == m_rootDir.path() ? m_rootDir.absolutePath() : QDir(path).absolutePath();
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto* self = const_cast<QorvaFileSystemModel*>(this);
    QorvaFolderNode* folder = &m_root;
    QorvaFileSystemNode* current = &m_root;
    QString elementPath = QStringLiteral("/");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (!folder) return &m_root; // a file in the middle of the path
        elementPath += part;
        if (folder->Contains(part)) {
            current = folder->Child(part);
        } else {
            QString lookup = elementPath;
            if (lookup.endsWith(QLatin1Char(':'))) lookup += QLatin1Char('/');
            const QFileInfo info(lookup);
            if (!info.exists()) return &m_root;
            current = self->addNode(folder, info);
            if (filtersAcceptsNode(current) && !current->visible) self->addVisibleFiles(folder, {part});
        }
        folder = current->IsDir() ? static_cast<QorvaFolderNode*>(current) : nullptr;
        if (!elementPath.endsWith(QLatin1Char('/'))) elementPath += QLatin1Char('/');
    }
    return current;
}

QModelIndex QorvaFileSystemModel::index(const QorvaFileSystemNode* n) const
{
    if (!n || n == &m_root || !n->parent || !n->visible) return QModelIndex();
    const QorvaFolderNode* folder = n->parent;
    int position = n->visiblePos;
    if (position < 0 || position >= int(folder->visibleNodes.size()) || folder->visibleNodes[position] != n)
        position = folder->VisibleLocation(n->keyName());
    if (position < 0) return QModelIndex();
    return createIndex(translate(folder, position), 0, const_cast<QorvaFileSystemNode*>(n));
}

QModelIndex QorvaFileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent)) return QModelIndex();
    QorvaFileSystemNode* parentNode = node(parent);
    if (!parentNode->IsDir()) return QModelIndex();
    auto* folder = static_cast<QorvaFolderNode*>(parentNode);
    const int position = translate(folder, row);
    if (position < 0 || position >= int(folder->visibleNodes.size())) return QModelIndex();
    return createIndex(row, column, folder->visibleNodes[position]);
}

QModelIndex QorvaFileSystemModel::index(const QString& path, int column) const
{
    QorvaFileSystemNode* n = node(path);
    const QModelIndex idx = index(n);
    if (!idx.isValid() || column == 0) return idx;
    return createIndex(idx.row(), column, n);
}

QModelIndex QorvaFileSystemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.model() != this) return QModelIndex();
    QorvaFileSystemNode* n = node(child);
    if (!n->parent || n->parent == &m_root) return QModelIndex();
    return index(n->parent);
}

int QorvaFileSystemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) return 0;
    if (!parent.isValid()) return m_root.VisibleChildrenCount();
    return node(parent)->VisibleChildrenCount();
}

int QorvaFileSystemModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() <= 0 ? ColumnCount : 0;
}

bool QorvaFileSystemModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0) return false;
    return node(parent)->IsDir();
}

bool QorvaFileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    QorvaFileSystemNode* n = node(parent);
    return n->IsDir() && !static_cast<QorvaFolderNode*>(n)->populated;
}

void QorvaFileSystemModel::fetchMore(const QModelIndex& parent)
{
    if (!m_rootSet) return;
    QorvaFileSystemNode* n = node(parent);
    if (!n->IsDir()) return;
    auto* folder = static_cast<QorvaFolderNode*>(n);
    if (folder->populated) return;
    folder->populated = true;
    m_gatherer.list(filePath(parent));
}

bool QorvaFileSystemModel::isDir(const QModelIndex& index) const
{
    return !index.isValid() || node(index)->IsDir();
}

QString QorvaFileSystemModel::filePath(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || !index.internalPointer()) return QStringLiteral("/");
    return node(index)->info->fileInfo.absoluteFilePath();
}

QString QorvaFileSystemModel::rootPath() const
{
    return m_rootEmpty ? QString() : m_rootDir.path();
}

QDir QorvaFileSystemModel::rootDirectory() const
{
    return m_rootDir;
}

// ---- data ----

QString QorvaFileSystemModel::size(const QModelIndex& index) const
{
    if (!index.isValid()) return QString();
    const QorvaFileSystemNode* n = node(index);
    if (n->IsDir()) return QStringLiteral("--");
    const qint64 bytes = n->size();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const qint64 kb = 1024, mb = kb * 1024, gb = mb * 1024, tb = gb * 1024;
    if (bytes >= tb)
        return QCoreApplication::translate("QFileSystemModel", "%1 TB")
            .arg(locale.toString(double(bytes) / double(tb), 'f', 3));
    if (bytes >= gb)
        return QCoreApplication::translate("QFileSystemModel", "%1 GB")
            .arg(locale.toString(double(bytes) / double(gb), 'f', 2));
    if (bytes >= mb)
        return QCoreApplication::translate("QFileSystemModel", "%1 MB")
            .arg(locale.toString(double(bytes) / double(mb), 'f', 1));
    if (bytes >= kb)
        return QCoreApplication::translate("QFileSystemModel", "%1 KB").arg(locale.toString(bytes >> 10));
    return QCoreApplication::translate("QFileSystemModel", "%1 bytes").arg(locale.toString(bytes));
}

QString QorvaFileSystemModel::type(const QModelIndex& index) const
{
    return index.isValid() ? node(index)->type() : QString();
}

QString QorvaFileSystemModel::time(const QModelIndex& index) const
{
    if (!index.isValid()) return QString();
    return displayLocale().toString(node(index)->lastModified(), QLocale::ShortFormat);
}

QLocale QorvaFileSystemModel::displayLocale()
{
    const QCoreApplication* app = QCoreApplication::instance();
    const QString code = app ? app->property("currentLang").toString() : QString();
    if (code.isEmpty()) return QLocale::system();
    // The interface names Japanese "jp"; its locale is "ja".
    const QLocale language(code == QLatin1String("jp") ? QStringLiteral("ja") : code);
    if (language.language() == QLocale::system().language()) return QLocale::system();
    return language;
}

QString QorvaFileSystemModel::imageSize(const QModelIndex& index) const
{
    if (!index.isValid()) return QString();
    const auto info = node(index)->ImageInfo();
    if (!info) return QString();
    return QStringLiteral("%1 x %2 x %3")
        .arg(info->width)
        .arg(info->height)
        .arg(qint64(info->bitsPerSample) * info->samplesPerPixel);
}

QString QorvaFileSystemModel::name(const QModelIndex& index) const
{
    return index.isValid() ? node(index)->info->displayName : QString();
}

QIcon QorvaFileSystemModel::icon(const QModelIndex& index) const
{
    if (!index.isValid()) return QIcon();
    const QorvaFileSystemNode* n = node(index);
    const QIcon own = n->icon();
    if (!own.isNull()) return own;
    return iconProvider()->icon(n->IsDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
}

QFile::Permissions QorvaFileSystemModel::permissions(const QModelIndex& index) const
{
    QFile::Permissions p = node(index)->info->permissions;
    if (m_readOnly) p &= ~QFile::Permissions(0x2222);
    return p;
}

QVariant QorvaFileSystemModel::RootNodeData(int role) const
{
    if (role == Qt::DisplayRole) return GetDisplayName(QStringLiteral("/"));
    if (role == Qt::DecorationRole) return iconProvider()->icon(QFileIconProvider::Drive);
    return QVariant();
}

bool QorvaFileSystemModel::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) m_retranslateTimer.start();
    return QAbstractItemModel::event(event);
}

void QorvaFileSystemModel::retranslate()
{
    m_retranslateTimer.stop();
    // The kind texts were translated when each entry was met; entries met
    // before and after a switch would otherwise show two languages side by
    // side for as long as the model lives.
    QFileIconProvider* provider = iconProvider();
    bool changed = false;
    for (const auto& n : m_nodes) {
        FileExtInfo& info = *n->info;
        // A placeholder has no kind to translate.
        if (info.kind.isEmpty()) continue;
        QString kind = provider->type(info.fileInfo);
        if (kind == info.kind) continue;
        info.kind = std::move(kind);
        changed = true;
    }
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The dates are written the new language's way even where no kind changed.
    const auto textsChanged = [this](const QorvaFolderNode* folder) {
        const int rows = folder->VisibleChildrenCount();
        if (rows == 0) return;
        const QModelIndex parentIndex = index(folder);
        if (folder != &m_root && !parentIndex.isValid()) return;
        emit dataChanged(index(0, 2, parentIndex), index(rows - 1, 3, parentIndex));
    };
    textsChanged(&m_root);
    for (const auto& n : m_nodes)
        if (n->IsDir()) textsChanged(static_cast<const QorvaFolderNode*>(n.get()));
    if (!changed) return;
    if (m_sortColumn == 2) {
        m_forceSort = true;
        requestSort();
    }
}

QVariant QorvaFileSystemModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model()) return RootNodeData(role);
    if (index.model() != this) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0:
            return name(index);
        case 1:
            return size(index);
        case 2:
            return type(index);
        case 3:
            return time(index);
        case 4:
            return node(index)->IsDir() ? QVariant() : QVariant(imageSize(index));
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(icon(index)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(int(Qt::AlignRight)) : QVariant();
    case FilePathRole:
        return filePath(index);
    case FileNameRole:
        return name(index);
    case FilePermissions:
        return int(permissions(index));
    case DisplayPathRole:
        return GetDisplayPath(filePath(index));
    case RelativePathRole:
        return GetRelativePath(rootPath(), filePath(index));
    default:
        return QVariant();
    }
}

QVariant QorvaFileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::FontRole:
        if (section == m_sortColumn) {
            QFont font;
            font.setWeight(75);
            return font;
        }
        return QVariant();
    case Qt::DecorationRole:
        return QIcon();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft);
    case Qt::DisplayRole:
        if (orientation != Qt::Horizontal) return QVariant();
        switch (section) {
        case 0:
            return QCoreApplication::translate("QorvaFileSystemModel", "Name");
        case 1:
            return QCoreApplication::translate("QorvaFileSystemModel", "Size");
        case 2:
            return QCoreApplication::translate("QorvaFileSystemModel", "Kind", "Match OS X Finder");
        case 3:
            return QCoreApplication::translate("QorvaFileSystemModel", "Date Modified");
        case 4:
            return QCoreApplication::translate("QorvaFileSystemModel", "Image Properties");
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QStringList QorvaFileSystemModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* QorvaFileSystemModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes)
        if (index.column() == 0) urls << QUrl::fromLocalFile(filePath(index));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// ---- tree changes ----

QorvaFileSystemModel::QorvaFileSystemNode* QorvaFileSystemModel::addNode(QorvaFolderNode* folder,
                                                                         const QFileInfo& info) const
{
    // Made with the gatherer's information at once: a placeholder first
    // would cost every entry of a large folder a second path and name.
    PFileExtInfo ext = const_cast<QorvaFileInfoGatherer&>(m_gatherer).getInfo(info);
    const FileExtInfo* key = ext.get();
    std::unique_ptr<QorvaFileSystemNode> created;
    if (info.isDir())
        created.reset(new QorvaFolderNode(std::move(ext), folder));
    else
        created.reset(new QorvaFileNode(std::move(ext), folder));
    QorvaFileSystemNode* n = created.get();
    m_nodes.push_back(std::move(created));
    m_nodeOfInfo[key] = n;
    folder->addChild(n->keyName(), n);
    return n;
}

void QorvaFileSystemModel::setNodeInfo(QorvaFileSystemNode* n, PFileExtInfo info) const
{
    m_nodeOfInfo.erase(n->info.get());
    m_nodeOfInfo[info.get()] = n;
    n->setInfo(std::move(info));
}

void QorvaFileSystemModel::addVisibleFiles(QorvaFolderNode* folder, const QStringList& names) const
{
    auto* self = const_cast<QorvaFileSystemModel*>(this);
    const QModelIndex parentIndex = index(folder);
    const bool announce = folder == &m_root || parentIndex.isValid();
    const int count = folder->VisibleChildrenCount();
    if (announce) self->beginInsertRows(parentIndex, count, count + names.size() - 1);
    if (folder->unsortedFrom == -1) folder->unsortedFrom = count;
    for (const QString& name : names)
        if (QorvaFileSystemNode* child = folder->Child(name)) folder->appendVisible(name, child);
    if (announce) self->endInsertRows();
}

void QorvaFileSystemModel::removeNode(QorvaFolderNode* folder, const QString& name)
{
    const QModelIndex parentIndex = index(folder);
    const bool hidden = folder != &m_root && !parentIndex.isValid();
    const int v = folder->VisibleLocation(name);
    if (v >= 0 && !hidden) {
        const int row = translate(folder, v);
        beginRemoveRows(parentIndex, row, row);
    }
    folder->takeChild(name);
    if (v >= 0) {
        folder->removeVisibleAt(v);
        // Keeps the rows of the names appended after the last sort where they are.
        if (folder->unsortedFrom > v) --folder->unsortedFrom;
        if (!hidden) endRemoveRows();
    }
}

void QorvaFileSystemModel::requestSort()
{
    // Sooner than a listing's pending sort, if one waits.
    if (!m_delayedSortTimer.isActive() || m_delayedSortTimer.remainingTime() > 0) m_delayedSortTimer.start(0);
}

void QorvaFileSystemModel::requestListingSort()
{
    // A listing arrives in batches of a hundred names; sorting the folder
    // after each batch would make a large folder quadratic.
    constexpr qint64 period = 100;
    if (m_delayedSortTimer.isActive()) return;
    const qint64 since = m_sinceSort.isValid() ? m_sinceSort.elapsed() : period;
    m_delayedSortTimer.start(int(std::max<qint64>(0, period - since)));
}

// A partial listing of an ancestor must not drop the way to the shown folder:
// the name of the next folder on that way, if folder is on it.
QString QorvaFileSystemModel::exemptChild(const QorvaFolderNode* folder) const
{
    const auto it = std::find(m_rootPathNodes.begin(), m_rootPathNodes.end(), folder);
    if (it != m_rootPathNodes.end() && it != m_rootPathNodes.begin()) return (*(it - 1))->keyName();
    return QString();
}

namespace {

// Whether the two hold the same shared entry. A file information is one
// shared pointer: entries copied from one walk's list compare equal bytewise.
bool sameEntry(const QFileInfo& a, const QFileInfo& b)
{
    static_assert(sizeof(QFileInfo) == sizeof(void*), "a file information is one shared pointer");
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(QFileInfo)) == 0;
}

// Whether list starts with the first count entries of head, path for path.
template <typename List, typename Head> bool startsWith(const List& list, const Head& head, int count)
{
    if (count <= 0 || int(head.size()) < count || int(list.size()) < count) return false;
    // Successive lists of one walk share their entries: equal entries settle
    // most of them without building a path.
    for (int i = 0; i < count; ++i) {
        const QFileInfo& a = list.at(i);
        const QFileInfo& b = head.at(i);
        if (!sameEntry(a, b) && a.filePath() != b.filePath()) return false;
    }
    return true;
}

// Whether the listed entry is no longer what the node knows: a file replaced
// under its name (as a save replaces it) has a new date and size, and may be
// another picture altogether.
bool changedOnDisk(const QorvaFileSystemModel::QorvaFileSystemNode& node, const QFileInfo& listed)
{
    const QFileInfo& known = node.info->fileInfo;
    return known.isDir() != listed.isDir() || known.lastModified() != listed.lastModified() ||
           known.size() != listed.size();
}

// Entries merged in one step of a deferred merge: a few milliseconds of work.
constexpr int MergeChunk = 200;
// Entries the gatherer may be ahead of the merges before a list is merged
// while the walk waits: what is left to merge when the walk ends must not
// hold the GUI thread for long.
constexpr int MaxPendingEntries = 3000;

} // namespace

void QorvaFileSystemModel::_q_directoryChanged(const QString& directory, const QFileInfoList& listOfFiles)
{
    mergeListings(-1);
    mergeListing(directory, std::make_shared<std::vector<QFileInfo>>(listOfFiles.begin(), listOfFiles.end()),
                 listOfFiles.size());
}

bool QorvaFileSystemModel::extendsLastMerge(const QorvaFolderNode* folder, const Entries& entries, int count,
                                            const QString& exempt) const
{
    const LastMerge& last = m_lastMerge;
    if (last.folder != folder || last.generation != folder->generation() || last.exempt != exempt ||
        count < last.count)
        return false;
    // A walk's buffer is only ever appended to. A new walk after a finished
    // one is merged whole even when it lists the same names: it is what
    // tells the model that an entry changed on disk.
    return entries == last.entries || (!last.walkEnded && startsWith(*entries, *last.entries, last.count));
}

void QorvaFileSystemModel::mergeListing(const QString& directory, const Entries& entries, int count)
{
    if (directory.isEmpty()) return;
    QorvaFileSystemNode* n = node(directory);
    if (!n->IsDir()) return;
    auto* folder = static_cast<QorvaFolderNode*>(n);
    const QString exempt = exemptChild(folder);
    // After the last merge the children were that list's entries (and the
    // exempt one); if nothing touched them since and this list extends it,
    // a full merge would drop nothing and add only the tail's new names.
    const std::vector<QFileInfo>& listOfFiles = *entries;
    const bool extendsLast = extendsLastMerge(folder, entries, count, exempt);
    const int from = extendsLast ? m_lastMerge.count : 0;
    // Keyed like the children, so that a.JPG listed after a.jpg keeps that child.
    QHash<QString, QString> toRemove;
    std::vector<std::pair<QString, QorvaFileSystemNode*>> children;
    if (!extendsLast) {
        children = folder->children();
        toRemove.reserve(int(children.size()));
        for (const auto& pair : children)
            toRemove.insert(folder->key(pair.first), pair.first);
    }
    m_gatherer.BeginImageJobBatch();
    for (int i = from; i < count; ++i) {
        const QFileInfo& info = listOfFiles.at(i);
        // The walk's file name is at hand; the path is split only for a root.
        QString name = info.fileName();
        if (name.isEmpty()) name = lastPart(info.absoluteFilePath());
        if (QorvaFileSystemNode* child = folder->Child(name)) {
            if (!extendsLast) toRemove.remove(folder->key(name));
            // Only the entry of that very name: on a case-sensitive volume
            // a.JPG beside a.jpg must not take over a.jpg's node.
            if (child->keyName() == name && changedOnDisk(*child, info)) refreshNode(folder, child, info);
        } else {
            addNode(folder, info);
        }
    }
    m_gatherer.EndImageJobBatch();
    if (!toRemove.isEmpty()) {
        for (const auto& pair : children) {
            if (!toRemove.contains(folder->key(pair.first))) continue;
            if (!exempt.isEmpty() && EqualFiles(pair.first, exempt, folder->caseSensitivity)) continue;
            removeNode(folder, pair.first);
        }
    }
    m_lastMerge.folder = folder;
    m_lastMerge.directory = directory;
    m_lastMerge.entries = entries;
    m_lastMerge.count = count;
    m_lastMerge.generation = folder->generation();
    m_lastMerge.exempt = exempt;
    m_lastMerge.walkEnded = false;
    m_forceSort = true;
    requestListingSort();
}

void QorvaFileSystemModel::refreshNode(QorvaFolderNode* folder, QorvaFileSystemNode* n,
                                       const QFileInfo& listed)
{
    if (n->IsDir() != listed.isDir()) {
        // A folder where a file was, or the other way round: another kind of
        // node, shown at the next sort like any new entry.
        removeNode(folder, n->keyName());
        addNode(folder, listed);
        return;
    }
    // Fresh information: date, size, kind and icon, and the image
    // properties and thumbnail read again.
    setNodeInfo(n, m_gatherer.getInfo(listed));
    const QModelIndex idx = index(n);
    if (idx.isValid()) emit dataChanged(idx, idx.sibling(idx.row(), ColumnCount - 1));
}

int QorvaFileSystemModel::pendingEntries() const
{
    int entries = 0;
    for (const PendingListing& pending : m_pendingListings) {
        entries += int(pending.entries->size());
        if (pending.entries == m_lastMerge.entries) entries -= m_lastMerge.count;
    }
    return entries;
}

void QorvaFileSystemModel::queueListing(const QString& directory, const QFileInfoList& listOfFiles)
{
    // The gatherer's walk waits while this runs: keep it short, and keep no
    // reference to its list, which the walk goes on appending to.
    const Entries* walk = nullptr;
    if (!m_pendingListings.empty()) {
        if (m_pendingListings.back().directory == directory) walk = &m_pendingListings.back().entries;
    } else if (m_lastMerge.entries && m_lastMerge.directory == directory && !m_lastMerge.walkEnded) {
        walk = &m_lastMerge.entries;
    }
    if (walk && startsWith(listOfFiles, **walk, int((*walk)->size()))) {
        // The walk's next list: its new entries join the walk's buffer.
        std::vector<QFileInfo>& buffer = **walk;
        buffer.insert(buffer.end(), listOfFiles.begin() + int(buffer.size()), listOfFiles.end());
        if (m_pendingListings.empty()) m_pendingListings.push_back({directory, *walk});
    } else {
        m_pendingListings.push_back(
            {directory, std::make_shared<std::vector<QFileInfo>>(listOfFiles.begin(), listOfFiles.end())});
    }
    // A walk far ahead of the merges waits for some of them.
    if (pendingEntries() > MaxPendingEntries) mergeListings(2);
    if (!m_pendingListings.empty() && !m_mergeTimer.isActive()) m_mergeTimer.start();
}

void QorvaFileSystemModel::mergePendingListings()
{
    // Short turns: the gatherer's walk waits for the GUI thread at each of its lists.
    mergeListings(8);
    if (!m_pendingListings.empty()) m_mergeTimer.start();
}

void QorvaFileSystemModel::mergeListings(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_pendingListings.empty()) {
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs) return;
        PendingListing& front = m_pendingListings.front();
        const int size = int(front.entries->size());
        // A list that extends the last merge, or goes into a folder without
        // children, may be merged a part at a time: no part drops an entry
        // that a later part holds.
        int count = size;
        QorvaFileSystemNode* n = node(front.directory);
        if (n->IsDir()) {
            const auto* folder = static_cast<const QorvaFolderNode*>(n);
            if (extendsLastMerge(folder, front.entries, size, exemptChild(folder)))
                count = std::min(size, m_lastMerge.count + MergeChunk);
            else if (folder->NumChildren() == 0)
                count = std::min(size, MergeChunk);
        }
        if (count >= size) {
            const PendingListing done = std::move(front);
            m_pendingListings.pop_front();
            mergeListing(done.directory, done.entries, size);
        } else {
            mergeListing(front.directory, front.entries, count);
        }
    }
}

void QorvaFileSystemModel::gathererLoaded(const QString& directory)
{
    // Whoever hears that a walk ended sees all of it merged.
    mergeListings(-1);
    if (m_lastMerge.directory == directory) m_lastMerge.walkEnded = true;
    _q_directoryLoaded(directory);
}

QModelIndex QorvaFileSystemModel::setRootPath(const QString& newPath)
{
    const QDir newPathDir(newPath);
    m_rootSet = true;
    if (newPath == rootPath()) return index(rootPath());
    if (!newPath.isEmpty() && !newPathDir.exists()) return index(rootPath());

    const QString oldPath = rootPath();
    if (!oldPath.isEmpty() && oldPath != QLatin1String(".")) {
        m_gatherer.removePath(oldPath);
        QorvaFileSystemNode* old = node(oldPath);
        if (old->IsDir()) static_cast<QorvaFolderNode*>(old)->populated = false;
    }

    m_rootDir = newPathDir;
    m_rootEmpty = newPath.isEmpty();
    QModelIndex newRootIndex;
    if (!m_rootEmpty) newRootIndex = index(newPathDir.path());

    m_rootPathNodes.clear();
    for (QModelIndex idx = newRootIndex; idx.isValid(); idx = idx.parent())
        m_rootPathNodes.push_back(node(idx));

    fetchMore(newRootIndex);
    emit rootPathChanged(newPath);
    m_forceSort = true;
    requestSort();
    return newRootIndex;
}

bool QorvaFileSystemModel::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    if (!idx.isValid() || idx.column() != 0 || role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
        return false;
    const QString newName = value.toString();
    const QString oldName = idx.data(Qt::DisplayRole).toString();
    if (newName == oldName) return true;
    if (newName.isEmpty() || newName.contains(QDir::separator()) || newName.contains(QLatin1Char('/')))
        return false;
    const QString parentPath = filePath(parent(idx));
    QDir dir(parentPath);
    // Never over an existing entry, a dangling link included.
    const QFileInfo target(dir, newName);
    if (target.exists() || target.isSymLink()) return false;
    if (!dir.rename(oldName, newName)) return false;

    QorvaFileSystemNode* n = node(idx);
    QorvaFolderNode* folder = n->parent;
    const int v = folder->VisibleLocation(n->keyName());
    if (v >= 0 && v < folder->VisibleChildrenCount()) folder->removeVisibleAt(v);
    folder->takeChild(oldName);
    folder->addChild(newName, n);
    // The new name may belong elsewhere in the order: the next sort is whole.
    folder->sortedColumn = -1;
    setNodeInfo(n, m_gatherer.getInfo(QFileInfo(dir, newName)));
    if (v >= 0)
        folder->insertVisible(v, newName, n);
    else
        folder->appendVisible(newName, n);
    const QModelIndex renamed = index(n);
    emit dataChanged(renamed, renamed.sibling(renamed.row(), ColumnCount - 1));
    requestSort();
    emit fileRenamed(parentPath, oldName, newName);
    return true;
}

QModelIndex QorvaFileSystemModel::mkdir(const QModelIndex& parent, const QString& name)
{
    if (!parent.isValid()) return parent;
    QDir dir(filePath(parent));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !dir.mkdir(name)) return QModelIndex();
    QorvaFileSystemNode* parentNode = node(parent);
    if (!parentNode->IsDir()) return QModelIndex();
    auto* folder = static_cast<QorvaFolderNode*>(parentNode);
    QorvaFileSystemNode* created = addNode(folder, QFileInfo(dir, name));
    addVisibleFiles(folder, {created->keyName()});
    return index(created);
}

// Deletes bottom-up and never follows a link: a link is removed as a link.
// Hidden entries are left, as the listing of the folder leaves them.
bool QorvaFileSystemModel::removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    bool any = false;
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        any |= removeTree(path + QLatin1Char('/') + *it);
    any |= QDir().rmdir(path);
    return any;
}

bool QorvaFileSystemModel::remove(const QModelIndex& index)
{
    const QString path = filePath(index);
    m_gatherer.removePath(path);
    return removeTree(path);
}

// ---- slots ----

void QorvaFileSystemModel::OnGetIndex(const QModelIndex& index)
{
    m_gatherer.MoveToBegin(filePath(index));
}

void QorvaFileSystemModel::OnUpdateThumbnail(const QString& path)
{
    emit UpdateThumbIndex(index(path, 0));
}

void QorvaFileSystemModel::_q_directoryLoaded(const QString&)
{
    // A complete listing is sorted at once; only a walk still under way
    // waits for the next round.
    if (!m_delayedSortTimer.isActive()) return;
    m_delayedSortTimer.stop();
    _q_performDelayedSort();
}

void QorvaFileSystemModel::_q_performDelayedSort()
{
    m_sinceSort.restart();
    sort(m_sortColumn, m_sortOrder);
}

void QorvaFileSystemModel::_q_fileUpdate(const QString& path)
{
    emit UpdateIndex(index(path, 4));
}

void QorvaFileSystemModel::imageInfosRead(const std::vector<PFileExtInfo>& infos)
{
    for (const PFileExtInfo& info : infos) {
        const auto it = m_nodeOfInfo.find(info.get());
        if (it != m_nodeOfInfo.end() && it->second->info == info) {
            const QModelIndex idx = index(it->second);
            emit UpdateIndex(idx.isValid() ? createIndex(idx.row(), 4, it->second) : idx);
        } else {
            // Not one of this model's entries: found by its path, as any other.
            _q_fileUpdate(info->absolutePath);
        }
    }
}

void QorvaFileSystemModel::_q_resolvedName(const QString& fileName, const QString& resolvedName)
{
    m_resolvedNames.insert(fileName, resolvedName);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
