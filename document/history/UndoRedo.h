// One group of the undo history: a list of entries, each holding a whole
// document version, and the position of the current one. An entry may carry
// a nested group (an isolation group: the history of one tool or filter
// while it was attached).
#pragma once

#include "document/core/shared_ptr.h"
#include "document/model/DocumentData.h"
#include "pixels/base/RefCounted.h"
#include "pixels/base/SmartPtr.h"

#include <QString>

#include <vector>

namespace Qorva {
namespace Document {

// A plain structure owned through SmartPtr. The versions and nested groups of
// the entries are shared between copies; CloneTree copies the group structure
// and keeps sharing the versions. Used on the GUI thread only; only the
// reference count is atomic, so a version handed to another thread stays valid.
class UndoRedo : public RefCounted<MultiThreadedLocks>
{
public:
    using DocumentPtr = shared_ptr<DocumentData>;
    using Ptr = SmartPtr<UndoRedo>;

    // The tag of an entry; undo and redo stop only at steps and the "Open" entry.
    enum eHolderType
    {
        HolderStep = 0,
        HolderOpen = 1,
        HolderCheckpoint = 2,
        HolderAutoSave = 3
    };

    // How an isolation group folds into its parent when it ends with keep.
    enum eIsolationSyncMode
    {
        // Keeps the entries up to the current one.
        SyncKeepCurrent = 0,
        // Keeps the entries before the current one; the current version moves
        // into the group's entry.
        SyncBeforeCurrent = 1,
        // As SyncBeforeCurrent, and the nested history is always dropped.
        SyncFlatten = 2,
        // As SyncBeforeCurrent; a root holding only "Open" and the group's
        // entry merges into one "Open" entry, and flipping is no longer possible.
        SyncMergeOpen = 3
    };

    // One entry: a version, its texts, an optional nested group and a tag.
    struct DataHolder
    {
        DataHolder() = default;
        DataHolder(const DocumentPtr& doc, const QString& name_, const QString& info_, eHolderType tag_)
            : document(doc), name(name_), info(info_), tag(tag_)
        {
        }
        DataHolder(const DocumentPtr& doc, const QString& name_, const QString& info_, const Ptr& group_)
            : document(doc), name(name_), info(info_), group(group_)
        {
        }
        void swap(DataHolder& other);

        // The shown part of text (before "{UT}") or the user tag after it.
        static QString ParseInfoText(const QString& text, bool displayPart);
        // Removes "{UT}" and the user tag after it, up to the next "{" or the end.
        void ClearUserTag();

        DocumentPtr document;
        QString name;
        QString info;
        Ptr group;
        eHolderType tag = HolderStep;
    };

    UndoRedo() = default;
    // Copies every field; entries' versions and groups and the saved history are shared.
    UndoRedo(const UndoRedo& other);
    ~UndoRedo() override;
    void swap(UndoRedo& other);

    // A copy in which every nested group is replaced by its own deep copy.
    Ptr CloneTree() const;
    // -1 makes the initial document current; false for a position the group does not hold.
    bool SetPosition(int position);
    // This group or the first one with the id below it, depth-first in entry order.
    UndoRedo* FindGroup(unsigned groupId) const;
    // The group below this one that holds the entry of child, with that entry's index.
    UndoRedo* GetParent(const UndoRedo* child, int& index) const;
    // The index of the entry whose nested group is child, -1 when none.
    int NestedIndex(const UndoRedo* child) const;
    int count() const { return int(entries.size()); }

    // text + "{TC}" + context.
    static QString AddTranslateContext(const QString& text, const QString& context);
    // Splits text at "{TC}"; the context is "UndoRedo" when there is none.
    static void ParseTranslate(const QString& text, QString& context, QString& sourceText);

    unsigned id = 0;
    QString name;
    eIsolationSyncMode syncMode = SyncKeepCurrent;
    DocumentPtr initDocument;
    std::vector<DataHolder> entries;
    int position = -1;
    // The whole tree of the active state when the group was created or
    // entered through navigation; brought back when the group is left.
    Ptr savedHistory;
    int savedParentPosition = -1;

private:
    UndoRedo& operator=(const UndoRedo&) = delete;
};

} // namespace Document
} // namespace Qorva
