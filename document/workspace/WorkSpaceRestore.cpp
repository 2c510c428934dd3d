// The history operations exposed on the workspace: isolation groups,
// checkpoints, purge and flip, and the restore that lets a toggle command
// reach its state by moving through the history instead of adding a step.
#include "document/workspace/WorkSpace.h"

#include "document/metadata/MetaData.h"

namespace Qorva {
namespace Document {

namespace {

// An entry name carries a display text and a tag; this returns the tag part, which a toggle
// command uses to recognise its own steps.
QString userTagOf(const UndoRedo::DataHolder& entry)
{
    return UndoRedo::DataHolder::ParseInfoText(entry.name, /*displayPart=*/false);
}

// True when the group is the outermost one of that state, not an isolation group opened inside it.
bool isRoot(const UndoRedoTree& tree, const UndoRedoTree::sState& state, const UndoRedo* group)
{
    (void)tree;
    return group && group == state.root.get();
}

} // namespace

unsigned WorkSpace::CreateIsolationGroup(const QString& name, const QString& info, const char* className,
                                         UndoRedo::eIsolationSyncMode mode)
{
    const unsigned id = m_history.CreateIsolationGroup(name, info, className, mode);
    SendWorkSpaceChanges(WSC_History);
    return id;
}

// Drops an open transaction and returns whether there was one, even if the document did not
// change. The change flags are only collected in m_deferred; nothing is sent from here.
bool WorkSpace::rollbackForGroupEnd()
{
    if (!InTransaction()) return false;
    // Keeps the abandoned version alive for the comparisons below, because Rollback replaces
    // m_document.
    DocumentPtr left = m_document;
    m_transactionStart.reset();
    m_history.Rollback(m_document);
    ResetThumbnailsStatistic();
    if (m_document != left) {
        m_deferred |= WSC_LayerTree | WSC_WholeDocument | WSC_History;
        takeActiveStateFrom(*m_document);
        const void* before =
            left && left->metaData() ? left->metaData()->GetSection("/QORVA").constObject() : nullptr;
        const void* after =
            m_document->metaData() ? m_document->metaData()->GetSection("/QORVA").constObject() : nullptr;
        // Compares the addresses of the metadata sections, not their content: the same object in
        // both versions means that the guides need not be sent again.
        if (m_imageWindow && before != after) GuidesToImageWindow();
    }
    return true;
}

void WorkSpace::EndIsolationGroup(unsigned id, bool keep)
{
    const UndoRedo* group = m_history.FindGroup(id);
    if (!group) {
        qCritical("WorkSpace::EndIsolationGroup: no group %u\n", id);
        return;
    }
    // Read now, because the group may no longer exist once EndIsolationGroup has run.
    const UndoRedo::eIsolationSyncMode mode = group->syncMode;
    // A refused begin inside the group closes with the real transaction.
    m_refusedBegins = 0;
    // The transaction has to be undone while its group is still open, before the history closes
    // it.
    const bool rolledBack = rollbackForGroupEnd();
    m_history.EndIsolationGroup(id, keep);
    if (mode == UndoRedo::SyncMergeOpen) m_clean = m_history.ActualDocument().constObject();
    UseUndoPosition();
    // Idle is reported last, when the new position is in effect, and only if a transaction was
    // really ended.
    if (rolledBack) EmitWorkSpaceBusy(false, BusyIdle);
}

void WorkSpace::CollapseIsolationGroup(unsigned id)
{
    m_history.CollapseIsolationGroup(id);
    SendWorkSpaceChanges(WSC_History);
}

void WorkSpace::PurgeUndoRedo()
{
    // Without anything to purge the method returns silently, so listeners get no empty history
    // change.
    if (!m_history.CanPurge()) return;
    m_history.Purge();
    SendWorkSpaceChanges(WSC_History);
}

void WorkSpace::UndoDelete(int from, int to)
{
    m_history.Delete(from, to);
    UseUndoPosition();
}

void WorkSpace::FlipUndoRedoState()
{
    m_history.FlipState();
    UseUndoPosition();
}

bool WorkSpace::CreateSnapshot(const QString& name, bool autoSave)
{
    EmitWorkSpaceBusy(true, BusyHeavyCommand);
    const bool ok = m_history.CreateSnapshot(name, autoSave);
    // Sent before the result is examined, so a failed checkpoint does not leave the workspace
    // busy.
    EmitWorkSpaceBusy(false, BusyIdle);
    if (ok) {
        m_clean = nullptr;
        SendWorkSpaceChanges(WSC_History | WSC_CurrentVersion);
    }
    return ok;
}

bool WorkSpace::RenameSnapshot(const QString& name)
{
    const bool ok = m_history.RenameSnapshot(name);
    if (ok) {
        m_clean = nullptr;
        SendWorkSpaceChanges(WSC_CurrentVersion | WSC_AnnounceNow);
    }
    return ok;
}

void WorkSpace::GetSnapshots(snapshots_t& list, bool skipWhileInTransaction) const
{
    m_history.GetSnapshots(list, skipWhileInTransaction);
    if (list.snapshots.isEmpty()) return;
    // An active index outside the list falls back to the last entry: with three snapshots and -1,
    // entry 2 receives the active state.
    const int i = list.activeIndex < 0 || list.activeIndex >= list.snapshots.size()
                      ? list.snapshots.size() - 1
                      : list.activeIndex;
    putActiveStateInto(list.snapshots[i].document);
}

// The test returns 1 for a document in the wanted state and 0 for one in the opposite state. True
// means that the state is already there or was reached by undo, redo or flip; false leaves the
// history untouched, and the caller has to make the change as a new step.
bool WorkSpace::SmartRestoreDocumentState(const QString& userTag, unsigned id, const void* data,
                                          StateTest test, WorkSpaceChangeFlags changes)
{
    if (userTag.isEmpty() || !test) return false;
    const UndoRedoTree::sState& active = m_history.activeState();
    const UndoRedo* g = m_history.ActiveGroup(active);
    if (!g) return false;
    const int p = g->position;
    const int n = g->count();
    const bool root = isRoot(m_history, active, g);
    auto testOf = [&](const UndoRedo::DataHolder& entry) { return test(entry.document, id, data); };
    // The entry at which the other flip state stands, wherever that is in its list; null if there
    // is none or if that state is inside an isolation group.
    auto otherTop = [&]() -> const UndoRedo::DataHolder* {
        if (!m_history.CanFlipState()) return nullptr;
        const UndoRedoTree::sState& other = m_history.otherState();
        const UndoRedo* og = m_history.ActiveGroup(other);
        if (!isRoot(m_history, other, og)) return nullptr;
        // A position below -1 means that the state records none, and the group's own position is
        // used. The value -1 itself is valid but stands before the first entry, so no entry is
        // returned.
        const int op = other.position >= -1 ? other.position : og->position;
        if (op < 0 || op >= og->count()) return nullptr;
        return &og->entries[size_t(op)];
    };
    // Stricter than otherTop: the other state must stand at its newest entry.
    auto otherAtEnd = [&]() -> const UndoRedo::DataHolder* {
        if (!m_history.CanFlipState()) return nullptr;
        const UndoRedoTree::sState& other = m_history.otherState();
        const UndoRedo* og = m_history.ActiveGroup(other);
        if (!isRoot(m_history, other, og)) return nullptr;
        const int op = other.position >= -1 ? other.position : og->position;
        if (op < 0 || op != og->count() - 1) return nullptr;
        return &og->entries[size_t(op)];
    };
    auto announceAnd = [&](int what) {
        // The caller's changes are announced before the move through the history, whose own
        // notifications follow.
        SendWorkSpaceChanges(changes);
        if (what == 0)
            Undo();
        else if (what == 1)
            Redo();
        else
            FlipUndoRedoState();
        return true;
    };
    if (root && p >= 0 && p < n) {
        const UndoRedo::DataHolder& current = g->entries[size_t(p)];
        // The newest step was made by the same command and shows the opposite state, so the
        // command is being toggled back. With three entries and position 2, a matching entry 1 is
        // reached by Undo instead of adding a fourth entry.
        if (p == n - 1 && userTagOf(current) == userTag && testOf(current) == 0) {
            if (const UndoRedo::DataHolder* other = otherTop(); other && testOf(*other) == 1)
                return announceAnd(2);
            if (p > 0) {
                const UndoRedo::DataHolder& before = g->entries[size_t(p - 1)];
                if (userTagOf(before) == userTag && testOf(before) == 1) return announceAnd(0);
            }
        }
        // Already in the wanted state: success without a move or a notification.
        if (testOf(current) == 1) return true;
    }
    if (const UndoRedo::DataHolder* other = otherAtEnd();
        other && userTagOf(*other) == userTag && testOf(*other) == 1)
        return announceAnd(2);
    // The counterpart of the undo above: after it the position is 1 of three entries, and toggling
    // once more finds the matching entry 2 and takes Redo.
    if (root && p >= 0 && p + 1 < n) {
        const UndoRedo::DataHolder& after = g->entries[size_t(p + 1)];
        if (userTagOf(after) == userTag && testOf(after) == 1) return announceAnd(1);
    }
    return false;
}

// Removes the tag from one entry that SmartRestoreDocumentState could match, so a later toggle
// does not recognise it as its own step. The candidates are tried in order: the newest current
// entry, the newest entry of the other state, the next redo entry.
void WorkSpace::ClearRestoreDocumentState()
{
    const UndoRedoTree::sState& active = m_history.activeState();
    // The const is cast away because the tag is edited in place; no history step is added and the
    // position stays.
    UndoRedo* g = const_cast<UndoRedo*>(m_history.ActiveGroup(active));
    if (!g) return;
    const int p = g->position;
    const int n = g->count();
    const bool root = g == active.root.get();
    if (root && p >= 0 && p == n - 1) {
        g->entries[size_t(p)].ClearUserTag();
        return;
    }
    if (m_history.CanFlipState()) {
        const UndoRedoTree::sState& other = m_history.otherState();
        UndoRedo* og = const_cast<UndoRedo*>(m_history.ActiveGroup(other));
        if (og && og == other.root.get()) {
            const int op = other.position >= -1 ? other.position : og->position;
            if (op >= 0 && op == og->count() - 1) {
                og->entries[size_t(op)].ClearUserTag();
                return;
            }
        }
    }
    // Reached when the current position is not the newest and the other state offered no entry;
    // the step that Redo would take loses its tag.
    if (root && p >= 0 && p + 1 < n) g->entries[size_t(p + 1)].ClearUserTag();
}

} // namespace Document
} // namespace Qorva
