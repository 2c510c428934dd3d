// The item model behind the file dialog's views: a lazily listed tree of the
// file system below "/" with five columns (name, size, kind, date and image
// properties), sorting and filtering of the shown folder, rename, new folder
// and delete.
#pragma once

#include "filedialog/model/QorvaFileInfoGatherer.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRegExp>
#include <QTimer>

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QLocale;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Roles beyond Qt's that the dialog, completer, side bar and views share.
enum QorvaFileSystemRole
{
    FilePathRole = 33,
    FileNameRole = 34,
    FilePermissions = 35,
    DisplayPathRole = 36,
    RelativePathRole = 37,
};

// Whether two names in a folder are the same entry: exact on case-sensitive
// volumes, except that the extension matches ignoring case.
bool EqualFiles(const QString& a, const QString& b, Qt::CaseSensitivity cs);

// Lives on the GUI thread, as do all its nodes. Nodes taken out of the tree
// stay alive until the model ends, since views may hold indexes to them.
class QorvaFileSystemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    class QorvaFolderNode;

    class QorvaFileSystemNode
    {
    public:
        QorvaFileSystemNode(const QFileInfo& info, QorvaFolderNode* parent);
        // A node made with the gatherer's information of its file.
        QorvaFileSystemNode(PFileExtInfo info, QorvaFolderNode* parent);
        virtual ~QorvaFileSystemNode();

        virtual bool IsDir() const { return false; }
        virtual int NumChildren() const { return 0; }
        virtual QorvaFileSystemNode* Child(const QString&) const { return nullptr; }
        virtual QString VisibleChildren(int) const { return QString(); }
        virtual int VisibleChildrenCount() const { return 0; }
        virtual int VisibleLocation(const QString&) const { return -1; }
        virtual bool Contains(const QString&) const { return false; }
        virtual std::shared_ptr<const ImageInfoStruct> ImageInfo() const { return nullptr; }
        virtual QIcon icon() const { return info->icon; }
        virtual qint64 size() const { return 0; }
        virtual QString type() const { return info->kind; }
        virtual QDateTime lastModified() const { return info->fileInfo.lastModified(); }

        // The last non-empty part of the absolute path; "/" for the root.
        // Cached: the sort compares it n log n times.
        const QString& keyName() const { return m_key; }
        void setInfo(PFileExtInfo newInfo);

        QorvaFolderNode* parent;
        bool visible = false;
        PFileExtInfo info;
        // Position in the parent's visible list while visible; kept by the folder.
        int visiblePos = -1;
        // Position in the parent's children, the order the listing added them.
        int childOrder = 0;

    private:
        QString m_key;
    };

    class QorvaFileNode : public QorvaFileSystemNode
    {
    public:
        using QorvaFileSystemNode::QorvaFileSystemNode;
        std::shared_ptr<const ImageInfoStruct> ImageInfo() const override { return info->imageInfo(); }
        qint64 size() const override { return info->fileInfo.size(); }
    };

    // Children are kept in the order they were added, with an index by
    // normalised name beside them, so that lookups and merges of large
    // folders never scan the children.
    class QorvaFolderNode : public QorvaFileSystemNode
    {
    public:
        QorvaFolderNode(const QFileInfo& info, QorvaFolderNode* parent);
        QorvaFolderNode(PFileExtInfo info, QorvaFolderNode* parent);

        bool IsDir() const override { return true; }
        int NumChildren() const override { return m_index.size(); }
        QorvaFileSystemNode* Child(const QString& name) const override;
        QString VisibleChildren(int i) const override;
        int VisibleChildrenCount() const override { return visibleChildren.size(); }
        int VisibleLocation(const QString& name) const override;
        bool Contains(const QString& name) const override { return m_index.contains(key(name)); }

        // Adds the pair after dropping any child of a matching name.
        void addChild(const QString& name, QorvaFileSystemNode* node);
        // Takes the matching child out of the children (not of the visible list).
        QorvaFileSystemNode* takeChild(const QString& name);
        // The children in the order they were added.
        std::vector<std::pair<QString, QorvaFileSystemNode*>> children() const;
        QString key(const QString& name) const;
        // Counts every change of the children, so that a merge can tell the
        // folder was left alone since its last one.
        unsigned generation() const { return m_generation; }

        // Visible list: names and nodes in display order.
        void appendVisible(const QString& name, QorvaFileSystemNode* node);
        void insertVisible(int at, const QString& name, QorvaFileSystemNode* node);
        void removeVisibleAt(int at);
        void clearVisible();

        QStringList visibleChildren;
        std::vector<QorvaFileSystemNode*> visibleNodes;
        bool populated = false;
        int unsortedFrom = -1;
        // The children added since the last sort, and what that sort was by:
        // while the column and the filters stay, a listing's new batch is
        // sorted alone and merged into the visible list instead of sorting
        // the whole folder again for every batch.
        std::vector<QorvaFileSystemNode*> addedSinceSort;
        int sortedColumn = -1;
        unsigned sortedFilters = 0;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;

    private:
        void renumberVisibleFrom(int at);

        std::vector<std::pair<QString, QorvaFileSystemNode*>> m_children; // null node: taken out
        int m_taken = 0;
        unsigned m_generation = 0;
        QHash<QString, int> m_index; // normalised name -> position in m_children
    };

    class QorvaRootNode : public QorvaFolderNode
    {
    public:
        QorvaRootNode();
    };

    explicit QorvaFileSystemModel(QObject* parent = nullptr);
    ~QorvaFileSystemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(const QString& path, int column = 0) const;
    QModelIndex index(const QorvaFileSystemNode* node) const;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QorvaFileSystemNode* node(const QModelIndex& index) const;
    QorvaFileSystemNode* node(const QString& path, bool fetch = true) const;
    bool isDir(const QModelIndex& index) const;
    QString filePath(const QModelIndex& index) const;
    QString rootPath() const;
    QDir rootDirectory() const;
    QModelIndex setRootPath(const QString& path);
    QModelIndex mkdir(const QModelIndex& parent, const QString& name);
    bool remove(const QModelIndex& index);

    QString size(const QModelIndex& index) const;
    QString type(const QModelIndex& index) const;
    QString time(const QModelIndex& index) const;
    // The locale of the interface language, so that dates read like the
    // texts around them: the system's own where it speaks that language (its
    // country's ways kept), or where the application names no language.
    static QLocale displayLocale();
    QString imageSize(const QModelIndex& index) const;
    QString name(const QModelIndex& index) const;
    QIcon icon(const QModelIndex& index) const;
    QFile::Permissions permissions(const QModelIndex& index) const;

    void setReadOnly(bool enable) { m_readOnly = enable; }
    bool isReadOnly() const { return m_readOnly; }
    void setIconProvider(QFileIconProvider* provider) { m_gatherer.setIconProvider(provider); }
    QFileIconProvider* iconProvider() const { return m_gatherer.iconProvider(); }
    void setResolveSymlinks(bool enable) { m_gatherer.setResolveSymlinks(enable); }
    bool resolveSymlinks() const { return m_gatherer.resolveSymlinks(); }

    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const { return m_filters; }
    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const;
    void setNameFilterDisables(bool enable);
    bool nameFilterDisables() const { return m_nameFilterDisables; }

    QVariant RootNodeData(int role) const;
    // Asks the icon provider again for every entry's kind text, in the
    // language now in use, and has the views show it and the new headers.
    void retranslate();
    QorvaFileInfoGatherer& gatherer() { return m_gatherer; }

    // The sort's building blocks, public for the sorter and the tests.
    bool filtersAcceptsNode(const QorvaFileSystemNode* node) const;
    bool passNameFilters(const QorvaFileSystemNode* node) const;
    int translate(const QorvaFolderNode* folder, int i) const;
    void sortChildren(int column, const QModelIndex& parent);

protected:
    // A language change reaches the model as a child of its dialog.
    bool event(QEvent* event) override;

signals:
    void rootPathChanged(const QString& newPath);
    void fileRenamed(const QString& path, const QString& oldName, const QString& newName);
    void UpdateIndex(const QModelIndex& index);
    void UpdateThumbIndex(const QModelIndex& index);
    void directoryChanged(const QString& path);

public slots:
    void OnGetIndex(const QModelIndex& index);
    void OnUpdateThumbnail(const QString& path);
    void _q_directoryChanged(const QString& directory, const QFileInfoList& listOfFiles);
    void _q_performDelayedSort();
    void _q_directoryLoaded(const QString& directory);
    void _q_fileUpdate(const QString& filePath);
    void _q_resolvedName(const QString& fileName, const QString& resolvedName);

private slots:
    // The gatherer's lists: kept and merged a part at a time on the GUI
    // thread's own schedule, so that the walk need not wait for each merge.
    void queueListing(const QString& directory, const QFileInfoList& listOfFiles);
    void mergePendingListings();
    void gathererLoaded(const QString& directory);
    // The readers' entries: found by their information, not by their path.
    void imageInfosRead(const std::vector<PFileExtInfo>& infos);

private:
    // A listing as the model keeps it: one buffer per walk that later lists
    // of the walk only append to, so that neither side copies a whole list
    // for each of its batches.
    using Entries = std::shared_ptr<std::vector<QFileInfo>>;
    // Merges the first count entries as if they were all of the listing.
    void mergeListing(const QString& directory, const Entries& entries, int count);
    // Merges pending lists until none is left, or for about budgetMs when it is not negative.
    void mergeListings(qint64 budgetMs);
    int pendingEntries() const;
    // Whether the first count entries of list extend the last merge into folder.
    bool extendsLastMerge(const QorvaFolderNode* folder, const Entries& entries, int count,
                          const QString& exempt) const;
    QorvaFileSystemNode* addNode(QorvaFolderNode* folder, const QFileInfo& info) const;
    // Gives n new information from the gatherer and indexes the node by it.
    void setNodeInfo(QorvaFileSystemNode* n, PFileExtInfo info) const;
    void addVisibleFiles(QorvaFolderNode* folder, const QStringList& names) const;
    void removeNode(QorvaFolderNode* folder, const QString& name);
    // Gives a listed entry that changed on disk fresh information, or a new
    // node when a file became a folder or a folder a file.
    void refreshNode(QorvaFolderNode* folder, QorvaFileSystemNode* n, const QFileInfo& listed);
    void requestSort();
    // For a listing's batches: at most ten sorts a second while names keep coming.
    void requestListingSort();
    QString exemptChild(const QorvaFolderNode* folder) const;
    static bool removeTree(const QString& path);

    QorvaFileInfoGatherer m_gatherer;
    // Every node ever made, owned here (the root is a member).
    mutable std::deque<std::unique_ptr<QorvaFileSystemNode>> m_nodes;
    mutable QorvaRootNode m_root;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortColumn = 0;
    QDir m_rootDir;
    bool m_rootSet = false;
    // The root path is empty (drives only); a QDir cannot hold an empty path.
    bool m_rootEmpty = false;
    bool m_forceSort = true;
    // Counts the changes of the entry and name filters: a folder sorted under
    // other filters is sorted whole again.
    unsigned m_filterGeneration = 1;
    QTimer m_delayedSortTimer;
    QElapsedTimer m_sinceSort;
    QDir::Filters m_filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    bool m_nameFilterDisables = true;
    QList<QRegExp> m_nameFilters;
    bool m_readOnly = true;
    std::vector<QorvaFileSystemNode*> m_rootPathNodes;
    // The node of each information the gatherer gave, so that a read entry
    // is found without walking its path. A node given new information keeps
    // its old entry until the address is reused; the lookup checks the node
    // still holds it.
    mutable std::unordered_map<const FileExtInfo*, QorvaFileSystemNode*> m_nodeOfInfo;
    QHash<QString, QString> m_resolvedNames;
    // The last listing merged: a walk's batches each repeat the ones before,
    // so a batch that extends it only has its tail to merge.
    struct LastMerge
    {
        const QorvaFolderNode* folder = nullptr;
        QString directory;
        Entries entries;
        // How many of the entries were merged.
        int count = 0;
        unsigned generation = 0;
        QString exempt;
        // The walk told the model it had ended: the next list of the folder
        // begins a new walk, never the continuation of this one.
        bool walkEnded = false;
    } m_lastMerge;
    // Lists from the gatherer not yet merged, first first; a list that
    // extends the last one of the same folder replaces it, since every list
    // of a walk repeats the ones before.
    struct PendingListing
    {
        QString directory;
        Entries entries;
    };
    std::deque<PendingListing> m_pendingListings;
    QTimer m_mergeTimer;
    // One retranslation for the several language changes of one switch
    // (every translator that is loaded again sends one).
    QTimer m_retranslateTimer;
};

// Orders the shown folder's children by one column, ascending.
class QorvaFileSystemModelSorter
{
public:
    explicit QorvaFileSystemModelSorter(int column) : m_column(column) {}
    // Whether l comes after r in ascending order.
    bool compareNodes(const QorvaFileSystemModel::QorvaFileSystemNode* l,
                      const QorvaFileSystemModel::QorvaFileSystemNode* r) const;
    // Whether a comes before b: the stable sort's less-than.
    bool operator()(const QorvaFileSystemModel::QorvaFileSystemNode* a,
                    const QorvaFileSystemModel::QorvaFileSystemNode* b) const
    {
        return compareNodes(b, a);
    }

private:
    int m_column;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
