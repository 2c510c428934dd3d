// The groups and entries of the undo history and the text conventions of
// their names.
#include "document/history/UndoRedo.h"

#include <utility>

namespace Qorva {
namespace Document {

namespace {
// Keeps an undo history as a tree: a group holds entries, and an entry may hold a nested group.
// Copying and searching walk that tree by recursion. Names are plain strings in which markers
// separate the shown text from a user part or a translation context, so the functions that build
// and split them must agree on these markers.
const QString kUserTag = QStringLiteral("{UT}");
const QString kTranslateContext = QStringLiteral("{TC}");
const QString kDefaultContext = QStringLiteral("UndoRedo");
} // namespace

void UndoRedo::DataHolder::swap(DataHolder& other)
{
    document.swap(other.document);
    name.swap(other.name);
    info.swap(other.info);
    group.swap(other.group);
    std::swap(tag, other.tag);
}

// "Move{UT}5" gives "Move" as the display part and "5" otherwise. Without the marker the whole
// text is for display and the user part is empty.
QString UndoRedo::DataHolder::ParseInfoText(const QString& text, bool displayPart)
{
    if (text.isEmpty()) return QString();
    const int i = text.indexOf(kUserTag);
    if (i < 0) return displayPart ? text : QString();
    return displayPart ? text.left(i) : text.mid(i + kUserTag.size());
}

void UndoRedo::DataHolder::ClearUserTag()
{
    const int i = name.indexOf(kUserTag);
    if (i < 0) return;
    // The search starts behind the marker so that its own brace is not found. "Move{UT}5{TC}Menu"
    // becomes "Move{TC}Menu", which keeps the context.
    const int next = name.indexOf(QLatin1Char('{'), i + kUserTag.size());
    name.remove(i, next < 0 ? name.size() - i : next - i);
}

UndoRedo::UndoRedo(const UndoRedo& other)
    : RefCounted<MultiThreadedLocks>(other), id(other.id), name(other.name), syncMode(other.syncMode),
      initDocument(other.initDocument), entries(other.entries), position(other.position),
      savedHistory(other.savedHistory), savedParentPosition(other.savedParentPosition)
{
}

UndoRedo::~UndoRedo() = default;

// The reference count in the base class is not swapped, because it belongs to the object and its
// holders, not to the contents.
void UndoRedo::swap(UndoRedo& other)
{
    std::swap(id, other.id);
    name.swap(other.name);
    std::swap(syncMode, other.syncMode);
    initDocument.swap(other.initDocument);
    entries.swap(other.entries);
    std::swap(position, other.position);
    savedHistory.swap(other.savedHistory);
    std::swap(savedParentPosition, other.savedParentPosition);
}

// The copy constructor takes the entries as they are; the loop then replaces each nested group by
// its own clone. Documents and the saved history are not cloned here.
UndoRedo::Ptr UndoRedo::CloneTree() const
{
    Ptr copy(new UndoRedo(*this));
    for (DataHolder& entry : copy->entries)
        if (entry.group) entry.group = entry.group->CloneTree();
    return copy;
}

bool UndoRedo::SetPosition(int p)
{
    if (p == position) return true;
    // -1 is valid and stands before the first entry; with three entries, -1 to 2 are accepted. A
    // refused value leaves the position unchanged.
    if (p < -1 || p >= count()) return false;
    position = p;
    return true;
}

// Searches depth first, this group before its entries, so the first match wins if an id occurs
// twice.
UndoRedo* UndoRedo::FindGroup(unsigned groupId) const
{
    if (id == groupId) return const_cast<UndoRedo*>(this);
    for (const DataHolder& entry : entries)
        if (entry.group)
            if (UndoRedo* found = entry.group->FindGroup(groupId)) return found;
    return nullptr;
}

// On success `index` is the child's place in the returned group, not in the one the search began
// with. On failure it is -1.
UndoRedo* UndoRedo::GetParent(const UndoRedo* child, int& index) const
{
    index = NestedIndex(child);
    if (index >= 0) return const_cast<UndoRedo*>(this);
    for (const DataHolder& entry : entries)
        if (entry.group)
            if (UndoRedo* found = entry.group->GetParent(child, index)) return found;
    index = -1;
    return nullptr;
}

int UndoRedo::NestedIndex(const UndoRedo* child) const
{
    // Entries without a group hold null, so a null child would otherwise match the first of them.
    if (!child) return -1;
    for (int i = 0; i < count(); ++i)
        if (entries[i].group.get() == child) return i;
    return -1;
}

QString UndoRedo::AddTranslateContext(const QString& text, const QString& context)
{
    return text + kTranslateContext + context;
}

void UndoRedo::ParseTranslate(const QString& text, QString& context, QString& sourceText)
{
    const int i = text.indexOf(kTranslateContext);
    if (i < 0) {
        sourceText = text;
        context = kDefaultContext;
        return;
    }
    // `text` is read again after this assignment, so the caller must not pass the same string as
    // `sourceText`.
    sourceText = text.left(i);
    context = text.mid(i + kTranslateContext.size());
}

} // namespace Document
} // namespace Qorva
