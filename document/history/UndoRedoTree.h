// The undo history of a workspace: whole document versions in a tree of
// groups (the root and nested isolation groups), kept in two complete states
// so that the state before the last change can be flipped back.
#pragma once

#include "document/history/UndoRedo.h"

#include <QString>

#include <vector>

namespace Qorva {
namespace Document {

// A plain class embedded in the workspace; GUI thread only. Every structural
// change first copies the active state's group structure (never the versions)
// into a new tree, so the other state keeps the tree from before the change.
class UndoRedoTree
{
public:
    using DocumentPtr = UndoRedo::DocumentPtr;
    using DataHolder = UndoRedo::DataHolder;

    // One complete history state.
    struct sState
    {
        void swap(sState& other);

        UndoRedo::Ptr root;
        // The state's active group.
        unsigned groupId = 0;
        // The position of the active group saved while the state is not in
        // use; -2 when none is saved and the group's own position applies.
        int position = -2;
        // The operation that produced this state.
        QString name;
    };

    UndoRedoTree();
    UndoRedoTree(const UndoRedoTree& other);
    ~UndoRedoTree();
    void swap(UndoRedoTree& other);

    // Navigation and queries.
    UndoRedo* ActiveGroup(sState& state);
    const UndoRedo* ActiveGroup(const sState& state) const;
    const DocumentPtr& ActualDocument() const;
    const DocumentPtr& ActiveInitDocument() const;
    const DocumentPtr& InitDocument() const;
    bool GetUndoPosition(unsigned& groupId, int& position) const;
    bool GetRedoPosition(unsigned& groupId, int& position) const;
    bool GetUndoPosition(const UndoRedo* group, unsigned& groupId, int& position) const;
    bool GetRedoPosition(const UndoRedo* group, unsigned& groupId, int& position) const;
    bool SetPosition(unsigned groupId, int position, bool exclusive);
    void GetActivePath(std::vector<UndoRedo*>& path) const;
    void GetPathFor(unsigned groupId, std::vector<UndoRedo*>& path) const;
    UndoRedo* FindGroup(unsigned groupId) const;
    UndoRedo* GetParent(const UndoRedo* child, int& index) const;
    DataHolder* GroupAsEntry(const UndoRedo* group) const;

    // States and flip.
    void ExclusiveState_Tree(const QString& name);
    void ExclusiveState_Position();
    bool CanFlipState() const;
    bool FlipState();
    QString ToFlipTextInfo() const;

    // Transactions: the entry's document is the version at the start.
    void BeginTransaction(const DataHolder& entry);
    void Commit(const DocumentPtr& document);
    void Rollback(DocumentPtr& document);
    bool InTransaction() const { return m_inTransaction; }

    // Limit and deletion; a limit of 0 or less means none.
    void SetMaxSize(int maxSize);
    int MaxSize() const { return m_limit; }
    void CheckLimitSize(UndoRedo* group);
    void InternalDelete(UndoRedo* group, int from, int to);
    void DeleteToEnd(UndoRedo* group, int from);
    void Delete(int from, int to);

    // Isolation groups.
    unsigned CreateIsolationGroup(const QString& name, const QString& info, const char* className,
                                  UndoRedo::eIsolationSyncMode mode);
    void EndIsolationGroup(unsigned groupId, bool keep);
    void CollapseIsolationGroup(unsigned groupId);

    // Checkpoints, snapshot lists and purging.
    bool CreateSnapshot(const QString& name, bool autoSave);
    bool RenameSnapshot(const QString& name);
    void GetSnapshots(snapshots_t& snapshots, bool skipWhileInTransaction) const;
    const DocumentPtr& Init(const snapshots_t& snapshots);
    bool CanPurge() const;
    void Purge();

    const sState& activeState() const { return m_states[m_active]; }
    const sState& otherState() const { return m_states[1 - m_active]; }
    bool isNewest() const { return m_newest; }

private:
    sState& active() { return m_states[m_active]; }
    sState& other() { return m_states[1 - m_active]; }
    // Deletes from the metadata of the entry's version the per-attachment
    // working data of tools and filters.
    static void purgeWorkingData(DataHolder& entry);

    int m_limit = -1;
    sState m_states[2];
    int m_active = 0;
    bool m_newest = true;
    bool m_inTransaction = false;
    DataHolder m_pending;
};

} // namespace Document
} // namespace Qorva
