/*
 * Routes undo and redo alike to the owning tool's ApplyUndoItem with the same arguments, so the
 * call itself does not tell the tool in which direction it goes.
 */
#include "DataView/XForm/XFormUndoItem.h"

#include "DataView/XForm/XFormTransform.h"

namespace Qorva {
namespace Document {
namespace XFormUtils {

XFormUndoItem::XFormUndoItem(Transform* owner_) : owner(owner_) {}

XFormUndoItem::XFormUndoItem(const XFormUndoItem& other) = default;

XFormUndoItem& XFormUndoItem::operator=(const XFormUndoItem& other) = default;

XFormUndoItem::~XFormUndoItem() = default;

void XFormUndoItem::undo()
{
    if (owner) owner->ApplyUndoItem(this, true);
}

void XFormUndoItem::redo()
{
    if (owner) owner->ApplyUndoItem(this, true);
}

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
