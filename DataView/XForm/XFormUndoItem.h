// One undoable step of an interactive transform tool, handed to the
// concrete tool, which keeps it and applies it on undo and redo.
#pragma once

#include "pixels/base/Geometry.h"

#include <QPointer>

namespace Qorva {
namespace Document {
namespace XFormUtils {

class Transform;

// Holds its tool through a guarded pointer: an item kept in a history that
// outlives the tool does nothing any more.
class XFormUndoItem
{
public:
    // Change flags: the pivot marker was moved.
    static constexpr int ChangePivot = 4;

    explicit XFormUndoItem(Transform* owner = nullptr);
    XFormUndoItem(const XFormUndoItem& other);
    XFormUndoItem& operator=(const XFormUndoItem& other);
    virtual ~XFormUndoItem();

    // Both hand the item to the owner's ApplyUndoItem with true.
    virtual void undo();
    virtual void redo();

    QPointer<Transform> owner;
    int changeFlags = 0;
    // The fields below are the concrete tools' to fill.
    int value = 0;
    double factors[2] = {1.0, 1.0};
    double values[4] = {0, 0, 0, 0};
    PointT<double> previousPivotOffset{0, 0};
    bool flag = false;
    int extra[2] = {0, 0};
};

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
