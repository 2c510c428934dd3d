// The undo history: navigation, the two states, transactions, the limit and
// deletion, isolation groups, checkpoints and snapshot lists.
#include "document/history/UndoRedoTree.h"

#include "document/metadata/MetaData.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <utility>

namespace Qorva {
namespace Document {

namespace {

// Isolation-group ids are unique in the process, across workspaces.
std::atomic<unsigned> s_isolationCounter{0};

// "Open", checkpoints and the auto-save entry count as tagged. An entry that carries a nested
// group does not: its constructor leaves the tag at HolderStep, so the limit and range deletion
// treat it like a plain step.
bool isTagged(const UndoRedo::DataHolder& entry)
{
    return entry.tag != UndoRedo::HolderStep;
}

// Undo and redo stop at steps and at "Open", never at a group without entries.
bool isTarget(const UndoRedo::DataHolder& entry)
{
    if (entry.tag != UndoRedo::HolderStep && entry.tag != UndoRedo::HolderOpen) return false;
    return !entry.group || entry.group->count() > 0;
}

const UndoRedo::DocumentPtr& emptyDocument()
{
    // Being static, it lets the functions that return a reference to a document pointer hand out a
    // null one without referring to a temporary.
    static const UndoRedo::DocumentPtr empty;
    return empty;
}

const QString kCheckpointInfo = QStringLiteral("components/checkpoint");
const QString kOpenName = QStringLiteral("Open");
const QString kAutoSaveName = QStringLiteral("Auto Save");
// Used only inside snapshot lists: GetSnapshots writes it and Init recognises it. The entry in the
// tree carries kAutoSaveName instead, so changing one side alone would turn a reloaded auto-save
// into an ordinary checkpoint.
const QString kAutoSaveListName = QStringLiteral("$AUTO_SAVE$");

} // namespace

void UndoRedoTree::sState::swap(sState& other)
{
    root.swap(other.root);
    std::swap(groupId, other.groupId);
    std::swap(position, other.position);
    name.swap(other.name);
}

UndoRedoTree::UndoRedoTree()
{
    m_states[0].root = UndoRedo::Ptr(new UndoRedo);
    // Both states start on the same root with equal group ids and positions, so CanFlipState is
    // false until something changes.
    m_states[1].root = m_states[0].root;
}

UndoRedoTree::UndoRedoTree(const UndoRedoTree& other)
    : m_limit(other.m_limit), m_active(other.m_active), m_newest(other.m_newest),
      m_inTransaction(other.m_inTransaction), m_pending(other.m_pending)
{
    m_states[0] = other.m_states[0];
    m_states[1] = other.m_states[1];
}

UndoRedoTree::~UndoRedoTree() = default;

void UndoRedoTree::swap(UndoRedoTree& other)
{
    std::swap(m_limit, other.m_limit);
    m_states[0].swap(other.m_states[0]);
    m_states[1].swap(other.m_states[1]);
    std::swap(m_active, other.m_active);
    std::swap(m_newest, other.m_newest);
    std::swap(m_inTransaction, other.m_inTransaction);
    m_pending.swap(other.m_pending);
}

// --- Navigation -------------------------------------------------------------

const UndoRedo* UndoRedoTree::ActiveGroup(const sState& state) const
{
    // Follows the current entries down from the root until the id matches. When the id is not on
    // that path, the result is the deepest group reached, not null; null comes back only for a
    // state without a root.
    const UndoRedo* g = state.root.get();
    while (g && g->id != state.groupId && g->position >= 0 && g->position < g->count() &&
           g->entries[g->position].group)
        g = g->entries[g->position].group.get();
    return g;
}

UndoRedo* UndoRedoTree::ActiveGroup(sState& state)
{
    // The const argument selects the const overload; without the cast the call would resolve to
    // this same method and recurse forever.
    return const_cast<UndoRedo*>(
        static_cast<const UndoRedoTree*>(this)->ActiveGroup(static_cast<const sState&>(state)));
}

// The reference points into the tree, in most cases into a vector element. A caller that goes on
// to change the history has to copy the pointer first.
const UndoRedoTree::DocumentPtr& UndoRedoTree::ActualDocument() const
{
    const UndoRedo* g = ActiveGroup(activeState());
    if (!g) return emptyDocument();
    if (g->position < 0 || g->position >= g->count()) return g->initDocument;
    return g->entries[g->position].document;
}

const UndoRedoTree::DocumentPtr& UndoRedoTree::ActiveInitDocument() const
{
    const UndoRedo* g = ActiveGroup(activeState());
    return g ? g->initDocument : emptyDocument();
}

const UndoRedoTree::DocumentPtr& UndoRedoTree::InitDocument() const
{
    // Either state would give the same answer: cloning carries initDocument along, and the places
    // that change it, Init and the merge at the end of EndIsolationGroup, assign the result to
    // both states.
    return m_states[0].root->initDocument;
}

bool UndoRedoTree::GetUndoPosition(unsigned& groupId, int& position) const
{
    return GetUndoPosition(ActiveGroup(activeState()), groupId, position);
}

bool UndoRedoTree::GetRedoPosition(unsigned& groupId, int& position) const
{
    return GetRedoPosition(ActiveGroup(activeState()), groupId, position);
}

// Searches backwards from the entry before the current one. With entries Open, step, checkpoint,
// step and position 3, index 2 is skipped as a checkpoint and the result is position 1. On failure
// the outputs are 0 and -1, which also occur as a root id and a real target position, so callers
// must test the return value.
bool UndoRedoTree::GetUndoPosition(const UndoRedo* g, unsigned& groupId, int& position) const
{
    groupId = 0;
    position = -1;
    if (!g) return false;
    // The min covers a position beyond the end; a position of -1 starts the loop at -2, so it does
    // not run.
    for (int p = std::min(g->position, g->count()) - 1; p >= 0; --p) {
        if (isTarget(g->entries[p])) {
            groupId = g->id;
            position = p;
            return true;
        }
    }
    // Inside an isolation group the group's initial version is the last undo
    // target; the root's history has no version before its first entry.
    if (g != activeState().root.get() && g->position >= 0) {
        groupId = g->id;
        position = -1;
        return true;
    }
    return false;
}

bool UndoRedoTree::GetRedoPosition(const UndoRedo* g, unsigned& groupId, int& position) const
{
    groupId = 0;
    position = -1;
    if (!g) return false;
    // From position -1, the group's initial version, the search starts at entry 0, so redo can
    // reach the first entry.
    for (int p = g->position + 1; p < g->count(); ++p) {
        if (isTarget(g->entries[p])) {
            groupId = g->id;
            position = p;
            return true;
        }
    }
    return false;
}

bool UndoRedoTree::SetPosition(unsigned groupId, int position, bool exclusive)
{
    // The previous position has to be saved in the other state before anything moves, because
    // after this call both states share one tree. FlipState passes false, since saving here would
    // overwrite the state it is switching to and from.
    if (exclusive) ExclusiveState_Position();
    sState& s = active();
    if (groupId == s.groupId) {
        UndoRedo* g = ActiveGroup(s);
        if (g && g->SetPosition(position)) {
            // The group itself now holds the right position, so any position saved in the state is
            // marked as not applying.
            s.position = -2;
            return true;
        }
        qCritical("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(groupId), position);
        return false;
    }

    std::vector<UndoRedo*> cur;
    std::vector<UndoRedo*> target;
    // The two paths are compared from the root down. With root and A active and root and B wanted,
    // the loop stops at i = 1: last is 0, the root is the common ancestor, and A is the outermost
    // group to leave.
    GetActivePath(cur);
    GetPathFor(groupId, target);
    if (target.empty() || target.back()->id != groupId) {
        // A group that is not in the tree: nothing to go to, nothing changed.
        qCritical("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(groupId), position);
        return false;
    }
    size_t i = 0;
    while (i < cur.size() && i < target.size() && cur[i] == target[i])
        ++i;
    // Both paths begin with the root of the active state, so i is at least 1 here and the
    // subtraction cannot wrap.
    const size_t last = i - 1;

    // Keeps the tree being replaced (and the raw pointers into it) alive
    // until the restored one is in place.
    UndoRedo::Ptr replaced;
    if (cur.size() > i) {
        // Leaving: the history from when the outermost left group was
        // created or entered comes back; what was done inside it is gone.
        UndoRedo* left = cur[i];
        replaced = s.root;
        // From here on cur and left point into the tree that was just taken out of the state; only
        // the pointer in replaced is sure to keep them valid for the lines below.
        s.root = left->savedHistory;
        const int p = left->savedParentPosition;
        s.groupId = cur[last]->id;
        left->savedParentPosition = -1;
        left->savedHistory = nullptr;
        UndoRedo* restored = ActiveGroup(s);
        if (!restored || !restored->SetPosition(p))
            qFatal("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(s.groupId), p);
        // The earlier target pointers belong to the replaced tree, so the path is looked up again
        // in the restored one.
        GetPathFor(groupId, target);
    }

    // Entering: each entered group remembers the whole tree and the parent's
    // position, so that leaving it again restores them.
    for (size_t k = last; k + 1 < target.size(); ++k) {
        UndoRedo* parent = target[k];
        UndoRedo* child = target[k + 1];
        const int j = parent->NestedIndex(child);
        // ActiveGroup and GetActivePath descend only through current entries, so the child can be
        // reached as the active group only when its parent stands on the child's entry. This is
        // set before cloning, so the saved tree has the parent there too.
        parent->position = j;
        child->savedParentPosition = j;
        child->savedHistory = s.root->CloneTree();
    }

    UndoRedo* g = target.back();
    // The tree may already have been replaced or entered, so a bad position can no longer be
    // refused by returning false as above. For a move to another group, the caller must pass a
    // position that group holds, or -1.
    if (!g->SetPosition(position))
        qFatal("UndoRedoTree::SetPosition: Invalid position( %d[%d] )\n", int(groupId), position);
    s.groupId = g->id;
    s.position = -2;
    return true;
}

// Takes the same walk as ActiveGroup but collects each group: the front is the root and the back
// is the active group. The raw pointers are owned by the tree and go stale when it is replaced.
void UndoRedoTree::GetActivePath(std::vector<UndoRedo*>& path) const
{
    path.clear();
    const sState& s = activeState();
    UndoRedo* g = s.root.get();
    while (g) {
        path.push_back(g);
        if (g->id == s.groupId || g->position < 0 || g->position >= g->count()) break;
        g = g->entries[g->position].group.get();
    }
}

// Descends by id and ignores current positions, so it also finds groups off the active path. When
// the id is unknown the path holds just the root, which is why SetPosition compares the id of the
// last element.
void UndoRedoTree::GetPathFor(unsigned groupId, std::vector<UndoRedo*>& path) const
{
    path.clear();
    UndoRedo* g = activeState().root.get();
    if (!g) return;
    path.push_back(g);
    while (path.back()->id != groupId) {
        UndoRedo* next = nullptr;
        for (const DataHolder& entry : path.back()->entries) {
            if (entry.group && entry.group->FindGroup(groupId)) {
                next = entry.group.get();
                break;
            }
        }
        if (!next) break;
        path.push_back(next);
    }
}

UndoRedo* UndoRedoTree::FindGroup(unsigned groupId) const
{
    return activeState().root->FindGroup(groupId);
}

UndoRedo* UndoRedoTree::GetParent(const UndoRedo* child, int& index) const
{
    index = -1;
    if (!child) return nullptr;
    std::vector<UndoRedo*> path;
    GetActivePath(path);
    // Groups on the active path are tried first; the search through the whole tree runs only when
    // none of them holds the child.
    for (UndoRedo* g : path) {
        index = g->NestedIndex(child);
        if (index >= 0) return g;
    }
    return activeState().root->GetParent(child, index);
}

UndoRedoTree::DataHolder* UndoRedoTree::GroupAsEntry(const UndoRedo* group) const
{
    int index = -1;
    UndoRedo* parent = GetParent(group, index);
    // Points into the parent's vector, so it is valid only until entries are added or removed
    // there. The root has no entry, which gives null.
    return parent ? &parent->entries[index] : nullptr;
}

// --- States and flip -----------------------------------------------------------

void UndoRedoTree::ExclusiveState_Tree(const QString& name)
{
    // The order matters: the other state first takes over the old tree and its position, then the
    // active state moves to a clone. Every raw group pointer fetched earlier now refers to the
    // other state's tree, so callers look their groups up again afterwards. Clones keep the group
    // ids, so groupId still resolves.
    ExclusiveState_Position();
    active().root = active().root->CloneTree();
    active().name = name;
}

void UndoRedoTree::ExclusiveState_Position()
{
    m_newest = true;
    sState& s = active();
    sState& o = other();
    o.root = s.root;
    o.groupId = s.groupId;
    const UndoRedo* g = ActiveGroup(s);
    // The two states now share one tree, in which a group has a single position. Saving it here is
    // what lets a flip return to it after the active state has moved.
    o.position = g ? g->position : -1;
    o.name = s.name;
    s.name = QStringLiteral("Position State");
}

bool UndoRedoTree::CanFlipState() const
{
    if (m_inTransaction) return false;
    const sState& a = m_states[0];
    const sState& b = m_states[1];
    // After a pure move the roots and groups are equal, but one state has a saved position such as
    // 3 and the other has -2, which is enough to count as a difference.
    return a.root != b.root || a.groupId != b.groupId || a.position != b.position;
}

bool UndoRedoTree::FlipState()
{
    if (!CanFlipState()) return false;
    m_newest = !m_newest;
    const UndoRedo* g = ActiveGroup(active());
    // Saved before switching because both states may share the tree. With the active state at 5
    // and 3 saved in the other, the flip stores 5 and moves the group to 3; the next flip stores 3
    // and moves it back to 5.
    active().position = g ? g->position : -1;
    m_active = 1 - m_active;
    sState& s = active();
    // A state copied from the active one saved no position of its own.
    int position = s.position;
    if (position == -2) {
        const UndoRedo* own = ActiveGroup(s);
        position = own ? own->position : -1;
    }
    return SetPosition(s.groupId, position, /*exclusive=*/false);
}

QString UndoRedoTree::ToFlipTextInfo() const
{
    if (!CanFlipState()) return QCoreApplication::translate("UndoRedo", "Flip State");
    // Both branches pick the operation of the newer state: flipping away from it undoes that
    // operation, and flipping towards it redoes it.
    const QString& name = m_newest ? activeState().name : otherState().name;
    const QString display = DataHolder::ParseInfoText(name, /*displayPart=*/true);
    QString context;
    QString source;
    UndoRedo::ParseTranslate(display, context, source);
    // translate takes plain char pointers, so the byte arrays are named variables that outlive the
    // call.
    const QByteArray contextBytes = context.toUtf8();
    const QByteArray sourceBytes = source.toUtf8();
    const QString translated = QCoreApplication::translate(contextBytes.constData(), sourceBytes.constData());
    const QString pattern = m_newest ? QCoreApplication::translate("UndoRedo", "Undo %1")
                                     : QCoreApplication::translate("UndoRedo", "Redo %1");
    return pattern.arg(translated);
}

// --- Transactions -----------------------------------------------------------

void UndoRedoTree::BeginTransaction(const DataHolder& entry)
{
    m_inTransaction = true;
    // The entry waits outside the tree until Commit, so a rollback has no history to repair. Its
    // document is the starting version, which Commit compares against and Rollback hands back.
    m_pending = entry;
}

void UndoRedoTree::Commit(const DocumentPtr& document)
{
    // A transaction that ends on the version it began with leaves no entry, keeps the redo tail
    // and does not touch the other state.
    if (document != m_pending.document) {
        m_pending.document = document;
        ExclusiveState_Tree(m_pending.name);
        UndoRedo* g = ActiveGroup(active());
        // The redo tail goes first, so that the limit is applied only to entries that remain. Both
        // calls may move the position, which is set again after the new entry is appended.
        DeleteToEnd(g, g->position + 1);
        CheckLimitSize(g);
        g->entries.push_back(m_pending);
        g->position = g->count() - 1;
    }
    m_pending = DataHolder();
    m_inTransaction = false;
}

void UndoRedoTree::Rollback(DocumentPtr& document)
{
    document = m_pending.document;
    m_pending = DataHolder();
    m_inTransaction = false;
}

// --- Limit and deletion -----------------------------------------------------

void UndoRedoTree::SetMaxSize(int maxSize)
{
    // Any value of 0 or less becomes -1, the one value CheckLimitSize takes as unlimited. Existing
    // entries are not trimmed here but when CheckLimitSize next runs, as in Commit and
    // CreateIsolationGroup.
    m_limit = maxSize <= 0 ? -1 : maxSize;
}

void UndoRedoTree::CheckLimitSize(UndoRedo* g)
{
    const int n = g->count();
    if (m_limit == -1 || m_limit > n) return;
    // The extra 1 makes room for the entry the caller is about to append. In a nested group with
    // three entries and a limit of 3, d is 1, so two remain and the new one makes three.
    int d = n - m_limit + 1;
    if (g != active().root.get()) {
        InternalDelete(g, 0, d - 1);
        return;
    }
    // In the root only plain steps count: "Open", checkpoints and the
    // auto-save entry are never removed by the limit.
    int start = 0;
    while (start < n && isTagged(g->entries[start])) {
        ++start;
        --d;
    }
    // Each tagged entry takes one off the number to delete. With Open, s1, s2, s3 and a limit of
    // 3, d starts at 2, Open lowers it to 1 and s1 is removed; after the append there are three
    // steps besides Open.
    for (int i = start; i < n && d > 0; ++i)
        if (isTagged(g->entries[i])) --d;
    if (d > 0) InternalDelete(g, start, start + d - 1);
}

void UndoRedoTree::InternalDelete(UndoRedo* g, int from, int to)
{
    if (from >= g->count()) return;
    from = std::max(from, 0);
    std::vector<DataHolder>& entries = g->entries;
    if (g != active().root.get()) {
        to = std::min(to, g->count() - 1);
        if (to >= from) entries.erase(entries.begin() + from, entries.begin() + to + 1);
        // The entry that moved into the gap becomes current, or the last one when the tail was
        // deleted. An emptied group gets -1, which makes its initial version current.
        g->position = std::min(from, g->count() - 1);
        return;
    }

    // In the root, tagged entries survive the deletion of a range.
    while (from < g->count() && isTagged(entries[from]))
        ++from;
    // Everything in the range was tagged, so neither the entries nor the position change.
    if (to < from) return;
    to = std::min(to, g->count() - 1);
    std::vector<DataHolder> kept;
    int next = from + 1;
    for (int i = from + 1; i <= to; ++i) {
        if (isTagged(entries[i])) {
            kept.push_back(entries[i]);
            next = i + 1;
        }
    }
    // Takes effect only when the range ends right before next; tagged entries directly behind it
    // then move together with the survivors. Deleting index 1 of Open, A, checkpoint, B also lifts
    // out the checkpoint, giving checkpoint, Open, B with position 1 on Open.
    while (next < g->count() && isTagged(entries[next])) {
        kept.push_back(entries[next]);
        ++to;
        ++next;
    }
    if (from < g->count())
        entries.erase(entries.begin() + from, entries.begin() + std::min(to, g->count() - 1) + 1);
    if (!kept.empty()) {
        // Survivors of a dropped redo tail go just before "Open".
        int at = from;
        for (int i = 0; i < from && i < g->count(); ++i) {
            if (entries[i].tag == UndoRedo::HolderOpen) {
                at = i;
                break;
            }
        }
        at = std::min(at, g->count());
        entries.insert(entries.begin() + at, kept.begin(), kept.end());
    }
    g->position = std::min(from, g->count() - 1);
}

void UndoRedoTree::DeleteToEnd(UndoRedo* g, int from)
{
    if (!g) return;
    if (from < g->count()) InternalDelete(g, from, g->count() - 1);
    // A redo tail dropped inside a nested group drops everything after that
    // group in every enclosing group too.
    int j = -1;
    // The recursion ends at the root, which has no parent. It runs even when this group had no
    // tail: with root entries Open, G, s, a new step inside G still removes s. The group must
    // belong to the active state's tree, since GetParent searches there.
    if (UndoRedo* parent = GetParent(g, j)) DeleteToEnd(parent, j + 1);
}

void UndoRedoTree::Delete(int from, int to)
{
    UndoRedo* g = ActiveGroup(active());
    if (!g || from < 0) return;
    const bool inRoot = g == active().root.get();
    if (inRoot && from < g->count() && g->entries[from].tag == UndoRedo::HolderOpen) return;

    ExclusiveState_Tree(QStringLiteral("Delete States"));
    // The pointer from before the call now belongs to the other state. inRoot stays correct
    // because the active group id has not changed.
    g = ActiveGroup(active());
    // InternalDelete would step over a tagged entry in the root, so deleting one on request is
    // done directly, and then only that single entry goes, whatever the end of the range.
    if (inRoot && from < g->count() && isTagged(g->entries[from])) {
        g->entries.erase(g->entries.begin() + from);
        g->position = std::min(from, g->count() - 1);
    } else {
        // An end before the start, such as -1, means everything from the start onwards.
        if (from > to) to = g->count() - 1;
        InternalDelete(g, from, to);
    }
    active().position = -2;
}

// --- Isolation groups -------------------------------------------------------

unsigned UndoRedoTree::CreateIsolationGroup(const QString& name, const QString& info, const char* className,
                                            UndoRedo::eIsolationSyncMode mode)
{
    UndoRedo::Ptr group(new UndoRedo);
    // The increment comes before the value is used, so the first group gets 1 and does not collide
    // with the root's id 0.
    group->id = ++s_isolationCounter;
    group->name = QString::fromLatin1(className ? className : "");
    group->syncMode = mode;
    group->initDocument = ActualDocument();
    const UndoRedo* current = ActiveGroup(active());
    group->savedParentPosition = current ? current->position : -1;
    // Cloned before the redo tail is dropped and the group's entry added, so throwing the group
    // away also brings that tail back.
    group->savedHistory = active().root->CloneTree();

    ExclusiveState_Tree(name);
    UndoRedo* p = ActiveGroup(active());
    DeleteToEnd(p, p->position + 1);
    CheckLimitSize(p);
    // The new group has no entries and position -1, so the current document is unchanged until
    // something is committed inside it.
    p->entries.push_back(DataHolder(group->initDocument, name, info, group));
    p->position = p->count() - 1;

    active().groupId = group->id;
    active().position = -2;
    if (mode == UndoRedo::SyncMergeOpen) other() = active();
    return group->id;
}

void UndoRedoTree::purgeWorkingData(DataHolder& entry)
{
    if (!entry.document || !entry.document->metaData()) return;
    const MetaDataSection::Ptr& tmp = entry.document->metaData()->GetSection("/TMP");
    if (!tmp) return;
    // Paths are gathered first because deleting sections during the loop would change the list
    // being walked. Other sections under "/TMP" stay, whereas CreateSnapshot removes all of
    // "/TMP".
    std::vector<QByteArray> doomed;
    for (const MetaDataSection::Ptr& sub : tmp->subsections())
        if (sub && (sub->name().startsWith("TOOL_") || sub->name().startsWith("FILTER_")))
            doomed.push_back("/TMP/" + sub->name());
    if (doomed.empty()) return;
    shared_ptr<MetaData> metaData = entry.document->metaData();
    for (const QByteArray& path : doomed)
        metaData.data()->DeleteSection(path.constData());
    entry.document.data()->SetMetaData(metaData);
}

void UndoRedoTree::EndIsolationGroup(unsigned groupId, bool keep)
{
    ExclusiveState_Tree(QStringLiteral("End Group"));
    std::vector<UndoRedo*> path;
    GetActivePath(path);
    size_t k = 0;
    // The index runs from the innermost group down to 1 and never reaches the root, so k staying 0
    // means the id is not on the active path.
    for (size_t i = path.size(); i-- > 1;) {
        if (path[i]->id == groupId) {
            k = i;
            break;
        }
    }
    if (k == 0) qFatal("Attempt ending not active isolation group: %d\n", int(groupId));
    UndoRedo* r = path[k];
    active().position = -2;
    // Read now because folding can delete the group's entry, and the group with it, before the
    // mode is needed again.
    const bool sync = r->syncMode == UndoRedo::SyncMergeOpen;

    if (keep) {
        // Groups still open inside the ended one are folded first, innermost outwards, so each
        // parent's current entry already has its final version when that parent is folded in turn.
        for (size_t j = path.size() - 1; j >= k; --j) {
            UndoRedo* parent = path[j - 1];
            UndoRedo* child = path[j];
            active().groupId = parent->id;
            // This can cascade: if the outer group's only entry was an untouched inner group,
            // removing it leaves the outer one at -1 as well, and the next pass removes its entry
            // too.
            if (child->position == -1) {
                // Nothing was done in the group: its entry goes, and with it
                // everything after it.
                DeleteToEnd(parent, parent->position);
            } else {
                child->savedParentPosition = -1;
                child->savedHistory = nullptr;
                const int at = parent->position;
                parent->entries[at].document = child->entries[child->position].document;
                // With child entries a, b, c and position 1, SyncKeepCurrent leaves a and b; the
                // other modes leave only a, since the version of b has just moved into the
                // parent's entry. At position 0 those modes empty the child, and its group is
                // dropped below.
                DeleteToEnd(child, child->syncMode == UndoRedo::SyncKeepCurrent ? child->position + 1
                                                                                : child->position);
                DataHolder& entry = parent->entries[at];
                if (child->count() == 0 || child->syncMode == UndoRedo::SyncFlatten) entry.group = nullptr;
                purgeWorkingData(entry);
            }
            if (j == k) break;
        }
        UndoRedo* root = active().root.get();
        // The merge needs exactly "Open" and the group's entry. An earlier step or a checkpoint in
        // the root makes the count larger, and the group's entry then stays separate.
        if (sync && active().groupId == 0 && root->count() == 2 &&
            root->entries[0].tag == UndoRedo::HolderOpen) {
            root->entries[0].document = root->entries[1].document;
            root->entries.erase(root->entries.begin() + 1);
            root->initDocument = root->entries[0].document;
            root->position = 0;
            other() = active();
        }
        return;
    }

    // Throwing the work away: the history from the group's start comes back.
    UndoRedo::Ptr replaced = active().root;
    active().root = r->savedHistory;
    // The path still points into the tree just replaced, which the local pointer above keeps
    // alive.
    active().groupId = path[k - 1]->id;
    const int p = r->savedParentPosition;
    r->savedParentPosition = -1;
    r->savedHistory = nullptr;
    UndoRedo* restored = ActiveGroup(active());
    if (!restored || !restored->SetPosition(p))
        qFatal("UndoRedoTree::EndIsolationGroup: Invalid position( %d[%d] )\n", int(active().groupId), p);
    // Making both states equal leaves nothing to flip to, matching what CreateIsolationGroup does
    // for this mode.
    if (sync) other() = active();
}

void UndoRedoTree::CollapseIsolationGroup(unsigned groupId)
{
    UndoRedo* g = FindGroup(groupId);
    if (!g || g == activeState().root.get()) return;
    int j = -1;
    UndoRedo* parent = GetParent(g, j);
    if (!parent) return;
    // The id is remembered because the clone made next leaves parent and g pointing into the other
    // state's tree. The index j stays usable, since the clone has the same entries in the same
    // order.
    const unsigned parentId = parent->id;
    ExclusiveState_Tree(QStringLiteral("Delete States"));
    UndoRedo* copy = FindGroup(parentId);
    if (!copy || j >= copy->count()) return;
    // The entry keeps its document and becomes an ordinary step; only the nested history goes.
    copy->entries[j].group = nullptr;
    // The state before the change was already saved above. Passing true would save again and
    // replace it with the collapsed tree.
    SetPosition(parentId, j, /*exclusive=*/false);
}

// --- Checkpoints and snapshot lists -----------------------------------------

bool UndoRedoTree::CreateSnapshot(const QString& name, bool autoSave)
{
    // Snapshots are taken from the root's current entry, even while an isolation group is active.
    // An entry that is itself a checkpoint or auto-save is refused.
    UndoRedo* root = active().root.get();
    if (root->position < 0 || root->position >= root->count()) return false;
    const DataHolder& current = root->entries[root->position];
    if (current.tag == UndoRedo::HolderCheckpoint || current.tag == UndoRedo::HolderAutoSave) return false;

    // A snapshot keeps no working data of tools and filters and records when it was taken.
    DocumentPtr doc = current.document;
    if (!doc) return false;
    shared_ptr<MetaData> metaData = doc->metaData();
    if (!metaData) metaData = shared_ptr<MetaData>(new MetaData);
    if (metaData->IsExistSection("/TMP")) metaData.data()->DeleteSection("/TMP");
    MetaDataSection::Ptr& standard = metaData.data()->rwGetSection("/STD");
    if (standard) standard.data()->SetValue("CreationDate", QDateTime::currentDateTime());
    doc.data()->SetMetaData(metaData);

    if (!autoSave) {
        const int at = root->position + 1;
        // Inserting can move the vector's elements, after which the reference current is no longer
        // valid; doc holds its own pointer for that reason.
        root->entries.insert(root->entries.begin() + at,
                             DataHolder(doc, name, kCheckpointInfo, UndoRedo::HolderCheckpoint));
        root->position = at;
        return true;
    }
    if (root->count() > 0 && root->entries[0].tag == UndoRedo::HolderAutoSave) {
        // There is one auto-save slot, at index 0: a later auto-save overwrites its document and
        // leaves the position alone.
        root->entries[0].document = doc;
    } else {
        root->entries.insert(root->entries.begin(),
                             DataHolder(doc, kAutoSaveName, QString(), UndoRedo::HolderAutoSave));
        // The insertion at the front shifted every entry by one, so the position follows to keep
        // the same entry current.
        ++root->position;
    }
    return true;
}

bool UndoRedoTree::RenameSnapshot(const QString& name)
{
    UndoRedo* g = ActiveGroup(active());
    if (!g || g->position < 0 || g->position >= g->count()) return false;
    DataHolder& current = g->entries[g->position];
    // False also covers an unchanged name, so true means that a checkpoint really got a new name.
    if (current.tag != UndoRedo::HolderCheckpoint || current.name == name) return false;
    current.name = name;
    return true;
}

void UndoRedoTree::GetSnapshots(snapshots_t& snapshots, bool skipWhileInTransaction) const
{
    snapshots.snapshots.clear();
    snapshots.activeIndex = -1;
    if (skipWhileInTransaction && m_inTransaction) return;
    const DocumentPtr& actual = ActualDocument();
    for (const DataHolder& entry : activeState().root->entries) {
        if (entry.tag != UndoRedo::HolderCheckpoint && entry.tag != UndoRedo::HolderAutoSave) continue;
        // The auto-save entry goes under the name Init reads back as the auto-save.
        const QString& name = entry.tag == UndoRedo::HolderAutoSave ? kAutoSaveListName : entry.name;
        if (snapshots.activeIndex < 0 && entry.document == actual)
            snapshots.activeIndex = snapshots.snapshots.size();
        snapshots.snapshots.append(SnapshotInfo(entry.document, name));
    }
    // When the current version is not among the snapshots it goes last, without a name, and
    // activeIndex stays -1. Init reads exactly this form: it shows the last item and does not turn
    // it into a checkpoint.
    if (snapshots.activeIndex < 0) snapshots.snapshots.append(SnapshotInfo(actual, QString()));
}

const UndoRedoTree::DocumentPtr& UndoRedoTree::Init(const snapshots_t& snapshots)
{
    const QList<SnapshotInfo>& list = snapshots.snapshots;
    if (list.isEmpty()) {
        qCritical("UndoRedoTree::Init: no version to build the history from\n");
        return ActualDocument();
    }
    int shown = snapshots.activeIndex;
    // A missing or out-of-range index selects the last item. For a list of one checkpoint and a
    // nameless version with index -1, shown is 1, the loop stops at the nameless item, and the
    // root becomes checkpoint, Open.
    if (shown < 0 || shown >= list.size()) shown = list.size() - 1;

    UndoRedo::Ptr root(new UndoRedo);
    for (int i = 0; i < list.size(); ++i) {
        const SnapshotInfo& info = list[i];
        if (i == list.size() - 1 && info.name.isEmpty()) break;
        if (info.name == kAutoSaveListName)
            root->entries.push_back(
                DataHolder(info.document, kAutoSaveName, kCheckpointInfo, UndoRedo::HolderAutoSave));
        else
            root->entries.push_back(
                DataHolder(info.document, info.name, kCheckpointInfo, UndoRedo::HolderCheckpoint));
    }
    root->initDocument = list[shown].document;
    root->entries.push_back(DataHolder(root->initDocument, kOpenName, QString(), UndoRedo::HolderOpen));
    root->position = root->count() - 1;

    m_states[0].root = root;
    m_states[0].groupId = 0;
    m_states[0].position = -2;
    m_states[0].name = kOpenName;
    // Both states share the new root, so no flip can lead back into the previous history.
    m_states[1] = m_states[0];
    m_active = 0;
    m_newest = true;
    return root->initDocument;
}

bool UndoRedoTree::CanPurge() const
{
    if (m_inTransaction) return false;
    const UndoRedo* root = activeState().root.get();
    if (ActiveGroup(activeState()) != root) return false;
    // A plain step other than the current one is something Purge would drop. Failing that, the
    // loop below looks for entries that only the other state still holds, comparing version and
    // tag.
    for (int i = 0; i < root->count(); ++i)
        if (i != root->position && !isTagged(root->entries[i])) return true;
    for (const DataHolder& theirs : otherState().root->entries) {
        if (theirs.tag == UndoRedo::HolderOpen) continue;
        const bool matched =
            std::any_of(root->entries.begin(), root->entries.end(), [&](const DataHolder& ours) {
                return ours.document == theirs.document && ours.tag == theirs.tag;
            });
        if (!matched) return true;
    }
    return false;
}

void UndoRedoTree::Purge()
{
    UndoRedo* root = active().root.get();
    std::vector<DataHolder> kept;
    const DataHolder* open = nullptr;
    for (const DataHolder& entry : root->entries) {
        if (entry.tag == UndoRedo::HolderCheckpoint || entry.tag == UndoRedo::HolderAutoSave)
            kept.push_back(entry);
        else if (entry.tag == UndoRedo::HolderOpen)
            open = &entry;
    }
    // The pointer refers into root->entries, so the entry is copied before the swap below. The
    // order is snapshots, Open, then the current step: checkpoint, Open, a, b, c at b becomes
    // checkpoint, Open, b with position 2.
    if (open) kept.push_back(*open);
    if (root->position >= 0 && root->position < root->count() && !isTagged(root->entries[root->position]))
        kept.push_back(root->entries[root->position]);
    root->entries.swap(kept);
    root->position = root->count() - 1;
    active().name.clear();
    // Overwriting the other state releases its hold on the older tree and makes flipping
    // impossible until the next change.
    other() = active();
    m_newest = true;
}

} // namespace Document
} // namespace Qorva
