/*
 * Pins down how a group keeps its ordered children: where a new one lands, how an id is found in
 * nested groups, and which objects a write replaces while another holder shares the tree. The
 * tests read through -> and write through data(), because data() on a shared pointer detaches the
 * object when something else holds it too. Several of them start from the small tree built by
 * tree(). The later ones check answers gathered from the children, such as visibility, opacity
 * bounds and locks, and then send visitors through that tree to find one target id.
 */
#include "TestLayers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::Testing;

namespace {

// Reads the direct children only, so a nested group shows up as its own id and its contents do not
// appear.
std::vector<unsigned> ids(const LayerGroup& g)
{
    std::vector<unsigned> out;
    for (const auto& c : g.children())
        out.push_back(c->id());
    return out;
}

// One channel in the set is enough for a layer to count as switched on for blending. The test
// layers start with none.
const DataStorage::ChannelSet Gray(1, DataStorage::ChannelGray);

TEST(LayerGroup, AddChildPlacesRelativeToTheSibling)
{
    // Every case starts from the list 5, 7. Mode 0 puts 99 before the sibling and mode 1 after it.
    // Siblings 9 and 0 name no child, and then 99 goes to the front whatever the mode is.
    struct Case
    {
        unsigned sibling;
        int mode;
        std::vector<unsigned> order;
    } cases[] = {{7, 0, {5, 99, 7}}, {7, 1, {5, 7, 99}}, {9, 0, {99, 5, 7}},
                 {9, 1, {99, 5, 7}}, {0, 1, {99, 5, 7}}, {5, 0, {99, 5, 7}}};
    for (const Case& c : cases) {
        LayerGroup g;
        g.AddChild(shared_ptr<Layer>(newRasterLayer(5)), 0, InsertBefore);
        g.AddChild(shared_ptr<Layer>(newRasterLayer(7)), 5, InsertAfter);
        g.AddChild(shared_ptr<Layer>(newRasterLayer(99)), c.sibling, c.mode);
        EXPECT_EQ(ids(g), c.order) << c.sibling << "/" << c.mode;
    }
    LayerGroup empty;
    // A sibling that cannot be found does not reject the layer, even when the list is empty.
    empty.AddChild(shared_ptr<Layer>(newRasterLayer(3)), 42, InsertAfter);
    EXPECT_EQ(ids(empty), std::vector<unsigned>{3});
    EXPECT_EQ(empty.objectName(), "LayerGroup");
    EXPECT_STREQ(empty.metaObject()->className(), "Qorva::Document::LayerGroup");
    EXPECT_STREQ(empty.metaObject()->superClass()->className(), "Qorva::Document::Layer");
}

// root 0: [group 1: [layer 2, group 3: [layer 4]], layer 6]
shared_ptr<LayerGroup> tree()
{
    // Built from the inside out. Once g1 holds g3 as well, a g3.data() here would detach a clone
    // and the change would miss the tree. Sibling 0 matches no child and so means the front, which
    // is why each list is filled from its last entry to its first.
    shared_ptr<LayerGroup> g3(newGroup(3));
    g3.data()->AddChild(shared_ptr<Layer>(newRasterLayer(4)), 0, InsertBefore);
    shared_ptr<LayerGroup> g1(newGroup(1));
    g1.data()->AddChild(g3, 0, InsertBefore);
    g1.data()->AddChild(shared_ptr<Layer>(newRasterLayer(2)), 0, InsertBefore);
    shared_ptr<LayerGroup> root(newGroup(0));
    root.data()->AddChild(shared_ptr<Layer>(newRasterLayer(6)), 0, InsertBefore);
    root.data()->AddChild(g1, 0, InsertBefore);
    return root;
}

TEST(LayerGroup, LookupsAndUnlinking)
{
    shared_ptr<LayerGroup> root = tree();
    // Keep this a reference: the address check below compares the list entry itself, and a local
    // copy would have another address.
    const shared_ptr<Layer>& four = root->GetChild(4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->id(), 4u);
    const LayerGroup* g3 = static_cast<const LayerGroup*>(root->GetChild(3).get());
    EXPECT_EQ(&four, &g3->children()[0]); // the entry in its own group's list
    // A group searches below itself and does not answer its own id, here 0 for the root and 3 for
    // the inner group.
    EXPECT_FALSE(root->GetChild(0));
    EXPECT_FALSE(root->GetChild(77));
    EXPECT_FALSE(g3->GetChild(3));

    // Unlinking looks at direct children only. Layer 4 is found by GetChild but sits two groups
    // down, so nothing is removed.
    EXPECT_FALSE(root.data()->UnlinkChild(4));
    EXPECT_EQ(ids(*root), (std::vector<unsigned>{1, 6}));
    shared_ptr<Layer> six = root.data()->UnlinkChild(6);
    ASSERT_TRUE(six);
    // A count of one shows that the group let go of its entry and the caller is now the sole
    // owner.
    EXPECT_EQ(six->refCount(), 1);
    EXPECT_EQ(ids(*root), std::vector<unsigned>{1});
}

// Another version holds the same tree: a write into layer 4 makes the root,
// group 1 and group 3 new objects and nothing else.
TEST(LayerGroup, CopyOnWriteDescentClonesExactlyThePath)
{
    shared_ptr<LayerGroup> v1 = tree();
    shared_ptr<LayerGroup> v2 = v1;
    // Plain addresses are enough to tell a clone from a shared object. They stay valid because v1
    // keeps its whole tree alive.
    const Layer* oldG1 = v1->GetChild(1).get();
    const Layer* oldG3 = v1->GetChild(3).get();
    const Layer* oldL4 = v1->GetChild(4).get();
    const Layer* oldL2 = v1->GetChild(2).get();
    const Layer* oldL6 = v1->GetChild(6).get();

    // The entry must stay a reference into v2's list. With a copy, data() would detach the copy,
    // and the new name would never reach the tree.
    shared_ptr<Layer>& entry = v2.data()->rwGetChild(4);
    entry.data()->SetName("written");

    EXPECT_NE(v2.get(), v1.get());
    EXPECT_NE(v2->GetChild(1).get(), oldG1);
    EXPECT_NE(v2->GetChild(3).get(), oldG3);
    EXPECT_NE(v2->GetChild(4).get(), oldL4);
    EXPECT_EQ(v2->GetChild(2).get(), oldL2);
    EXPECT_EQ(v2->GetChild(6).get(), oldL6);
    EXPECT_EQ(v1->GetChild(1).get(), oldG1);
    EXPECT_EQ(v1->GetChild(3).get(), oldG3);
    EXPECT_EQ(v1->GetChild(4).get(), oldL4);
    EXPECT_EQ(v1->GetChild(4)->name(), QString());
    EXPECT_EQ(v2->GetChild(4)->name(), "written");

    // A second write through the now exclusive path clones nothing more.
    const Layer* newG3 = v2->GetChild(3).get();
    // Nothing else holds the nodes on v2's path any more, so data() finds each of them unshared
    // and group 3 keeps its address.
    v2.data()->rwGetChild(4).data()->SetName("again");
    EXPECT_EQ(v2->GetChild(3).get(), newG3);
    // An absent id answers an empty entry.
    EXPECT_FALSE(v2.data()->rwGetChild(1234));
}

TEST(LayerGroup, VisibilityNeedsOwnSwitchChannelsAndAVisibleChild)
{
    shared_ptr<LayerGroup> g(newGroup(1));
    g.data()->SetBlendChannels(Gray);
    EXPECT_FALSE(g->IsVisible()); // no children
    shared_ptr<Layer> child(newRasterLayer(2));
    g.data()->AddChild(child, 0, InsertBefore);
    EXPECT_FALSE(g->IsVisible()); // the child has no blend channels
    // The write goes through the group because the local child pointer also holds the layer.
    // Calling child.data() would detach a private clone and leave the group's entry without
    // channels.
    g.data()->rwGetChild(2).data()->SetBlendChannels(Gray);
    EXPECT_TRUE(g->IsVisible());
    g.data()->SetCommonVisible(false);
    EXPECT_FALSE(g->IsVisible());
    g.data()->SetCommonVisible(true);
    g.data()->SetBlendChannels(DataStorage::ChannelSet());
    EXPECT_FALSE(g->IsVisible());
    EXPECT_EQ(g->OpacityBounds(), RectT<int>(0, 0, 0, 0));
    // Once the bounds have been read, neither flag may remain, even though the answer is an empty
    // rectangle.
    EXPECT_EQ(g->state() & (StateBoundsInvalid | StateBoundsDirty), 0u);
}

TEST(LayerGroup, HasManyLayers)
{
    LayerGroup none;
    EXPECT_FALSE(none.HasManyLayers());
    LayerGroup oneRaster;
    oneRaster.AddChild(shared_ptr<Layer>(newRasterLayer(1)), 0, 0);
    EXPECT_FALSE(oneRaster.HasManyLayers());
    LayerGroup nested;
    shared_ptr<LayerGroup> inner(newGroup(2));
    nested.AddChild(inner, 0, 0);
    EXPECT_FALSE(nested.HasManyLayers()); // one empty group
    // nested still holds the empty group, so this data() detaches inner. Only the local pointer
    // sees layer 3, and a second outer group is needed to test the filled one.
    inner.data()->AddChild(shared_ptr<Layer>(newRasterLayer(3)), 0, 0);
    LayerGroup nested2;
    nested2.AddChild(inner, 0, 0);
    // One group with one layer inside already counts as many, just as two layers side by side do
    // below.
    EXPECT_TRUE(nested2.HasManyLayers());
    oneRaster.AddChild(shared_ptr<Layer>(newRasterLayer(4)), 0, 0);
    EXPECT_TRUE(oneRaster.HasManyLayers());
}

TEST(LayerGroup, ChildrenOpacityBoundsAreRelativeToTheGroup)
{
    // Group at (10,10), one visible layer at (30,40) with bounds (0,0,5,5).
    LayerGroup g;
    g.SetOffset(PointT<int>(10, 10));
    shared_ptr<ContentLayer> l(newRasterLayer(1));
    l.data()->SetBlendChannels(Gray);
    l.data()->SetOffset(PointT<int>(30, 40));
    l->SetOpacityBounds(RectT<int>(0, 0, 5, 5), true);
    g.AddChild(l, 0, 0);
    // Offsets are absolute and the result is relative to the group: 30 - 10 = 20 and 40 - 10 = 30,
    // then 5 more for the far edges.
    EXPECT_EQ(g.ChildrenOpacityBounds(), RectT<int>(20, 30, 25, 35));

    // An invisible child takes no part; a nested group answers its own children.
    shared_ptr<ContentLayer> hidden(newRasterLayer(2));
    // No blend channels are set, so this layer is invisible. If it counted, the left and top edges
    // would move to -110.
    hidden.data()->SetOffset(PointT<int>(-100, -100));
    hidden->SetOpacityBounds(RectT<int>(0, 0, 5, 5), true);
    g.AddChild(hidden, 0, 0);
    shared_ptr<LayerGroup> inner(newGroup(3));
    inner.data()->SetBlendChannels(Gray);
    inner.data()->SetOffset(PointT<int>(100, 0));
    shared_ptr<ContentLayer> deep(newRasterLayer(4));
    deep.data()->SetBlendChannels(Gray);
    deep.data()->SetOffset(PointT<int>(150, 60));
    deep->SetOpacityBounds(RectT<int>(1, 1, 2, 2), true);
    inner.data()->AddChild(deep, 0, 0);
    g.AddChild(inner, 0, 0);
    // deep relative to inner: (51,61,52,62); inner shifts by (100,0): (151,61,152,62).
    EXPECT_EQ(g.ChildrenOpacityBounds(), RectT<int>(20, 30, 142, 52));
    EXPECT_EQ(LayerGroup().ChildrenOpacityBounds(), RectT<int>(0, 0, 0, 0));
}

TEST(LayerGroup, HasLockedChildrenLooksThroughNestedGroups)
{
    shared_ptr<LayerGroup> root = tree();
    EXPECT_FALSE(root->HasLockedChildren(0xFF));
    root.data()->rwGetChild(4).data()->SetLayerLocks(LockPixels);
    // One matching bit is enough: layer 4 carries LockPixels but not LockMask.
    EXPECT_TRUE(root->HasLockedChildren(LockPixels | LockMask));
    EXPECT_FALSE(root->HasLockedChildren(LockMask));
}

TEST(LayerTreeQueries, RecordThePlaceOfOneLayer)
{
    shared_ptr<LayerGroup> root = tree();
    // Every level gets a different lock, so the sums below show which levels took part.
    root.data()->SetLayerLocks(LockAll); // never inherited
    root.data()->rwGetChild(1).data()->SetLayerLocks(LockPosition);
    root.data()->rwGetChild(3).data()->SetLayerLocks(LockMask);
    root.data()->rwGetChild(3).data()->SetCommonVisible(false);
    root.data()->rwGetChild(4).data()->SetLayerLocks(LockPixels);
    const LayerGroup* g1 = static_cast<const LayerGroup*>(root->GetChild(1).get());
    const LayerGroup* g3 = static_cast<const LayerGroup*>(root->GetChild(3).get());

    Helpers::GetPathToLayerVisitor path(4);
    root->Accept(&path);
    EXPECT_TRUE(path.stop);
    // The path runs from the nearest group outwards and leaves out both the target and the root.
    EXPECT_EQ(path.path, (std::vector<unsigned>{3, 1}));

    Helpers::GetParentsToLayerVisitor parents(4);
    root->Accept(&parents);
    // Same order as the path, but as pointers and with the root included.
    EXPECT_EQ(parents.parents, (std::vector<const LayerGroup*>{g3, g1, root.get()}));

    Helpers::CalcTotalLocks locks(4);
    root->Accept(&locks);
    EXPECT_EQ(locks.ownLocks, std::uint32_t(LockPixels));
    // Groups 1 and 3 contribute. The layer's own LockPixels is kept apart, and LockAll on the root
    // is left out.
    EXPECT_EQ(locks.inheritedLocks, std::uint32_t(LockPosition | LockMask));
    EXPECT_EQ(locks.parent, g3);

    Helpers::CalcTotalVisible visible(4);
    root->Accept(&visible);
    EXPECT_TRUE(visible.ownVisible);
    EXPECT_TRUE(visible.hiddenParent);
    // Layer 2 is a sibling of the hidden group 3, not inside it, so that switch does not reach it.
    Helpers::CalcTotalVisible visible2(2);
    root->Accept(&visible2);
    EXPECT_FALSE(visible2.hiddenParent);

    // A group as the target.
    Helpers::CalcTotalLocks groupLocks(3);
    root->Accept(&groupLocks);
    // A group's own lock counts as its own when it is the target, and only the groups above it are
    // inherited.
    EXPECT_EQ(groupLocks.ownLocks, std::uint32_t(LockMask));
    EXPECT_EQ(groupLocks.inheritedLocks, std::uint32_t(LockPosition));
    EXPECT_EQ(groupLocks.parent, g1);

    // A top-level layer: no path, the root as the only parent, nothing inherited.
    Helpers::GetPathToLayerVisitor topPath(6);
    root->Accept(&topPath);
    EXPECT_TRUE(topPath.path.empty());
    Helpers::GetParentsToLayerVisitor topParents(6);
    root->Accept(&topParents);
    EXPECT_EQ(topParents.parents, std::vector<const LayerGroup*>{root.get()});
    Helpers::CalcTotalLocks topLocks(6);
    root->Accept(&topLocks);
    EXPECT_EQ(topLocks.parent, root.get());
    EXPECT_EQ(topLocks.inheritedLocks, 0u);

    // An absent target: no stop, nothing recorded.
    Helpers::GetParentsToLayerVisitor absent(77);
    root->Accept(&absent);
    EXPECT_FALSE(absent.stop);
    EXPECT_TRUE(absent.parents.empty());
    Helpers::CalcTotalLocks absentLocks(77);
    root->Accept(&absentLocks);
    EXPECT_EQ(absentLocks.parent, nullptr);
    EXPECT_EQ(absentLocks.inheritedLocks | absentLocks.ownLocks, 0u);

    FnMakeLayerId all;
    root->Accept(&all);
    // The walk collects groups as well as layers, but the root's id 0 is absent.
    EXPECT_EQ(all.ids, (std::vector<unsigned>{1, 2, 3, 4, 6}));
}

} // namespace
