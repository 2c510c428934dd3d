/*
 * Implements the tree node of the layer model and the visitors that answer questions about one
 * layer's place in the tree. Lookups and bounds recurse through child groups, while Accept passes
 * the children to a LayerVisitor one at a time. When a visitor sets stop, Accept skips the
 * remaining siblings but still calls ExitLayerGroup on the groups it has entered. The Helpers
 * visitors depend on that: they see groups on exit, so VisitLayerGroup compares ids until the
 * target is found and afterwards receives the enclosing groups, from the innermost out to the
 * root.
 */
#include "document/model/LayerGroup.h"

#include "document/model/LayerVisitor.h"

#include <algorithm>

namespace Qorva {
namespace Document {

LayerGroup::LayerGroup()
{
    setObjectName("LayerGroup");
}

LayerGroup::LayerGroup(const LayerGroup& other) : Layer(other), m_children(other.m_children) {}

LayerGroup::~LayerGroup() = default;

Scriptable* LayerGroup::Clone() const
{
    return new LayerGroup(*this);
}

void LayerGroup::swap(LayerGroup& other)
{
    Layer::swap(other);
    m_children.swap(other.m_children);
}

bool LayerGroup::IsVisible() const
{
    // A group without children is not visible, since any_of over an empty list is false.
    if (!Layer::IsVisible()) return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const auto& c) { return c && c->IsVisible(); });
}

void LayerGroup::DoOpacityBounds(const RectT<int>*) const
{
    SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
}

const shared_ptr<Layer>& LayerGroup::GetChild(unsigned id) const
{
    // The returned reference points into the list of the group that owns the match, so inserting
    // or removing children there can invalidate it.
    for (const shared_ptr<Layer>& child : m_children) {
        if (child->id() == id) return child;
        const shared_ptr<Layer>& found = child->GetChild(id);
        if (found) return found;
    }
    return Layer::GetChild(id);
}

shared_ptr<Layer>& LayerGroup::rwGetChild(unsigned id)
{
    for (shared_ptr<Layer>& child : m_children) {
        if (child->id() == id) return child;
        if (child->GetChild(id)) {
            // Only a group on the path to the target is cloned, and only when shared.
            return child.data()->rwGetChild(id);
        }
    }
    return Layer::rwGetChild(id);
}

void LayerGroup::Accept(LayerVisitor* visitor) const
{
    if (visitor->stop) return;
    visitor->EnterLayerGroup(this);
    const int n = static_cast<int>(m_children.size());
    for (int k = 0; k < n; ++k) {
        if (visitor->stop) break;
        const shared_ptr<Layer>& child = m_children[visitor->forward ? k : n - 1 - k];
        child->Accept(visitor);
    }
    visitor->ExitLayerGroup(this);
}

void LayerGroup::AddChild(const shared_ptr<Layer>& layer, unsigned siblingId, int mode)
{
    // Position 0 serves both a sibling id of 0 and an id that no direct child has.
    std::size_t at = 0;
    if (siblingId != 0) {
        for (std::size_t k = 0; k < m_children.size(); ++k)
            if (m_children[k]->id() == siblingId) {
                // With children 7, 8, 9 and sibling 8, InsertBefore gives index 1 (7, new, 8, 9)
                // and another mode gives 2 (7, 8, new, 9).
                at = mode == InsertBefore ? k : k + 1;
                break;
            }
    }
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), layer);
}

shared_ptr<Layer> LayerGroup::UnlinkChild(unsigned id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if ((*it)->id() == id) {
            // Moved out before erase destroys the slot, so the list's reference passes to the
            // caller.
            shared_ptr<Layer> taken = std::move(*it);
            m_children.erase(it);
            return taken;
        }
    return shared_ptr<Layer>();
}

bool LayerGroup::HasManyLayers() const
{
    if (m_children.empty()) return false;
    if (m_children.size() >= 2) return true;
    const Layer* only = m_children.front().get();
    // A lone child counts as many when it is a group with at least one child, visible or not.
    if (only->LayerType() != LayerTypeGroup) return false;
    return !static_cast<const LayerGroup*>(only)->m_children.empty();
}

RectT<int> LayerGroup::ChildrenOpacityBounds() const
{
    RectT<int> a(0, 0, 0, 0);
    if (m_children.empty()) return a;
    for (const shared_ptr<Layer>& child : m_children) {
        if (!child->IsVisible()) continue;
        // A child group is asked for its children's box because its own OpacityBounds() is empty.
        RectT<int> r = child->LayerType() == LayerTypeGroup
                           ? static_cast<const LayerGroup*>(child.get())->ChildrenOpacityBounds()
                           : child->OpacityBounds();
        r = r.translated(child->offset());
        // An empty r still stretches a non-empty accumulator to its position.
        a = a.isEmpty() ? r : (a | r);
    }
    // Subtracting the own offset makes the box relative to this group; an enclosing group's call
    // adds it back through child->offset(). With group offset x = 10 and a child at x = 30
    // covering 0 to 5, the union spans 30 to 35 and 20 to 25 is returned.
    return a.translated(-offset().x, -offset().y);
}

bool LayerGroup::HasLockedChildren(std::uint32_t locks) const
{
    for (const shared_ptr<Layer>& child : m_children) {
        if (child->locks() & locks) return true;
        if (child->LayerType() == LayerTypeGroup &&
            static_cast<const LayerGroup*>(child.get())->HasLockedChildren(locks))
            return true;
    }
    return false;
}

namespace Helpers {

void GetPathToLayerVisitor::VisitLayerGroup(const LayerGroup* group)
{
    if (stop) {
        if (group->id() != 0) path.push_back(group->id());
    } else if (group->id() == target) {
        stop = true;
    }
}

void GetPathToLayerVisitor::UnhandledVisit(const Layer* layer)
{
    if (layer->id() == target) stop = true;
}

void GetParentsToLayerVisitor::VisitLayerGroup(const LayerGroup* group)
{
    if (stop)
        parents.push_back(group);
    else if (group->id() == target)
        stop = true;
}

void GetParentsToLayerVisitor::UnhandledVisit(const Layer* layer)
{
    if (layer->id() == target) stop = true;
}

void CalcTotalLocks::VisitLayerGroup(const LayerGroup* group)
{
    if (stop) {
        // The parent may be the root, whose id of 0 keeps its locks out of the union below.
        if (!parent) parent = group;
        if (group->id() != 0) inheritedLocks |= group->locks();
    } else if (group->id() == target) {
        ownLocks |= group->locks();
        stop = true;
    }
}

void CalcTotalLocks::UnhandledVisit(const Layer* layer)
{
    if (layer->id() == target) {
        ownLocks |= layer->locks();
        stop = true;
    }
}

void CalcTotalVisible::VisitLayerGroup(const LayerGroup* group)
{
    if (stop) {
        // Tests the group's own state bit, not IsVisible(), which is also false for a switched-on
        // group without a visible child.
        if (group->id() != 0 && !(group->state() & StateVisible)) hiddenParent = true;
    } else if (group->id() == target) {
        stop = true;
        ownVisible = group->state() & StateVisible;
    }
}

void CalcTotalVisible::UnhandledVisit(const Layer* layer)
{
    if (layer->id() == target) {
        stop = true;
        ownVisible = layer->state() & StateVisible;
    }
}

// The walk ends at the target and exits the enclosing groups innermost
// first, so the first group seen after the find is the parent.
void FindParentVisitor::VisitLayerGroup(const LayerGroup* group)
{
    if (stop) {
        // Zero means not set yet: for a target in group 5 inside group 9, leaving 5 stores 5 and
        // leaving 9 changes nothing.
        if (parentId == 0) parentId = group->id();
    } else if (group->id() == target) {
        stop = true;
    }
}

void FindParentVisitor::UnhandledVisit(const Layer* layer)
{
    if (layer->id() == target) stop = true;
}

} // namespace Helpers

void FnMakeLayerId::UnhandledVisit(const Layer* layer)
{
    // Groups arrive here through the default VisitLayerGroup, ahead of their children.
    if (layer->id() != 0) ids.push_back(layer->id());
}

} // namespace Document
} // namespace Qorva
