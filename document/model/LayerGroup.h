// The layer kind that holds other layers: children in stacking order, the
// copy-on-write descent used by every write into a version, and the walk that
// drives a LayerVisitor.
#pragma once

#include "document/model/Layer.h"
#include "document/model/LayerVisitor.h"

#include <vector>

namespace Qorva {
namespace Document {

// Where a new entry goes relative to a reference entry: 0 before (in a group,
// above), any other value after; no or an absent reference puts it first.
enum eInsertMode
{
    InsertBefore = 0,
    InsertAfter = 1
};

// Owns one reference per child. The first child is the top-most layer. The
// children list changes only while the group is exclusive.
class LayerGroup : public Layer
{
    Q_OBJECT

public:
    using ChildList = std::vector<shared_ptr<Layer>>;

    LayerGroup();
    // A new group over the same children (one more reference each).
    LayerGroup(const LayerGroup& other);
    ~LayerGroup() override;

    Scriptable* Clone() const override;
    eLayerType LayerType() const override { return LayerTypeGroup; }
    std::uint32_t LayerCaps() const override { return 0; }
    // Its own visibility and at least one visible child.
    bool IsVisible() const override;
    // A group's own bounds are always empty.
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override;
    // Depth-first in stacking order; the group's own id is never compared.
    const shared_ptr<Layer>& GetChild(unsigned id) const override;
    // The same, making every group on the way exclusive; this group must be
    // exclusive already. The found entry itself is not made exclusive.
    shared_ptr<Layer>& rwGetChild(unsigned id) override;
    void Accept(LayerVisitor* visitor) const override;

    void swap(LayerGroup& other);

    const ChildList& children() const { return m_children; }
    void AddChild(const shared_ptr<Layer>& layer, unsigned siblingId, int mode);
    // The first direct child with that id, taken out; empty when none.
    shared_ptr<Layer> UnlinkChild(unsigned id);
    bool HasManyLayers() const;
    // The box of the visible content below the group, relative to its offset.
    RectT<int> ChildrenOpacityBounds() const;
    bool HasLockedChildren(std::uint32_t locks) const;

private:
    ChildList m_children;
};

// Records of one layer's place in a tree, each run once over a root group.
namespace Helpers {

// The ids of the groups enclosing the target, innermost first, the root excluded.
class GetPathToLayerVisitor : public LayerVisitor
{
public:
    explicit GetPathToLayerVisitor(unsigned targetId) : LayerVisitor(false, true), target(targetId) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    unsigned target;
    std::vector<unsigned> path;
};

// The groups enclosing the target, innermost first, the root included.
class GetParentsToLayerVisitor : public LayerVisitor
{
public:
    explicit GetParentsToLayerVisitor(unsigned targetId) : LayerVisitor(false, true), target(targetId) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    unsigned target;
    std::vector<const LayerGroup*> parents;
};

// The target's own locks, the union of its enclosing groups' locks (the root's
// never count) and its direct parent.
class CalcTotalLocks : public LayerVisitor
{
public:
    explicit CalcTotalLocks(unsigned targetId) : LayerVisitor(false, true), target(targetId) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    unsigned target;
    const LayerGroup* parent = nullptr;
    std::uint32_t inheritedLocks = 0;
    std::uint32_t ownLocks = 0;
};

// Whether an enclosing group other than the root is switched off, and the
// target's own visibility bit.
class CalcTotalVisible : public LayerVisitor
{
public:
    explicit CalcTotalVisible(unsigned targetId) : LayerVisitor(false, true), target(targetId) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    unsigned target;
    bool hiddenParent = false;
    bool ownVisible = false;
};

// The id of the innermost group enclosing the target (0 for the root); stop
// tells whether the target was found.
class FindParentVisitor : public LayerVisitor
{
public:
    explicit FindParentVisitor(unsigned targetId) : LayerVisitor(false, true), target(targetId) {}
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    unsigned target;
    unsigned parentId = 0;
};

} // namespace Helpers

// Every id other than 0 in the tree, groups included.
class FnMakeLayerId : public LayerVisitor
{
public:
    FnMakeLayerId() : LayerVisitor(true, true) {}
    void UnhandledVisit(const Layer* layer) override;

    std::vector<unsigned> ids;
};

} // namespace Document
} // namespace Qorva
