// Tree building from tiny documents and the carry-over of caches and dirt
// when a new version's tree replaces the previous one.
#include "CompositingTestSupport.h"

#include "document/compositing/BuildSceneGraph.h"
#include "document/compositing/cGroupLayerSG.h"
#include "document/model/VectorLayer.h"

#include <gtest/gtest.h>

namespace CompositingTest {
namespace {

// Just over two 64-pixel tiles wide and just over one high, so caches span several tiles with
// narrow remainders.
const SizeT<int> kSize(130, 70);

PixelPlane* opaquePlane(int type = ChannelTypeUInt8)
{
    return newPlane(kSize, type, [](int x, int y) { return Rgba{x / 130.0, y / 70.0, 0.5, 1.0}; });
}

RasterLayer* raster(unsigned id)
{
    return newRaster(id, opaquePlane());
}

// The mask shows the left 60 columns. If it should not apply, the blend set is reduced to the
// colour and alpha channels, which leaves the mask attached but idle. The layer is returned so
// that calls can be nested in a child list.
Layer* withMask(Layer* layer, bool applies)
{
    layer->SetMask(
        Layer::MaskPtr(newMask(kSize, ChannelTypeUInt8, [](int x, int) { return x < 60 ? 1.0 : 0.0; })));
    if (!applies) layer->SetBlendChannels(rgba());
    return layer;
}

Layer* hidden(Layer* layer)
{
    layer->SetCommonVisible(false);
    return layer;
}

Layer* withoutCombiner(Layer* layer)
{
    layer->SetCombiner(shared_ptr<LayerCombiner>());
    return layer;
}

LayerGroup* group(unsigned id, int mode, std::initializer_list<Layer*> children)
{
    LayerGroup* g = newGroup(id, mode);
    addChildren(g, children);
    return g;
}

// Has a combiner and a full colour blend set, so only its kind can be the reason why it gets no
// node.
VectorLayer* vector(unsigned id)
{
    VectorLayer* v = new VectorLayer;
    v->SetId(id);
    v->SetCombiner(newCombiner(LayerCombiner::Normal, 1.0f));
    v->SetBlendChannels(rgba());
    return v;
}

// Runs the builder alone over the document's root, without a graph, so these cases depend on
// neither caches nor validation.
std::string built(const shared_ptr<DocumentData>& document)
{
    NodeList nodes;
    BuildSceneGraph builder(&nodes);
    document->root()->Accept(&builder);
    return describe(nodes);
}

struct TreeCase
{
    const char* name;
    // A function and not a finished document, so the layers are made when the test runs and not
    // while the cases are being registered.
    std::function<shared_ptr<DocumentData>()> document;
    // Expected nodes as text, bottom-most first: 0 marks a group, 1 an adjustment, 2 a raster,
    // followed by the layer id. P marks a pass-through group and brackets hold the children.
    const char* tree;
};

class TreeBuilding : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(TreeBuilding, BuildsTheExpectedNodes)
{
    EXPECT_EQ(built(GetParam().document()), GetParam().tree);
}

const int PT = LayerCombiner::PassThrough;
const int N = LayerCombiner::Normal;

INSTANTIATE_TEST_SUITE_P(
    TinyDocuments, TreeBuilding,
    ::testing::Values(
        // Lists run bottom-most first; a document lists its top-most layer first.
        TreeCase{"RastersOnlyGiveAFlatList",
                 [] {
                     return newDocument(kSize, -1, {raster(1), raster(2), raster(3)});
                 },
                 "2:3 2:2 2:1"},
        TreeCase{"HiddenGroupHidesVisibleChildren",
                 [] {
                     // Raster 1 is visible itself, but the hidden group above it in the tree keeps
                     // it out.
                     return newDocument(kSize, -1, {hidden(group(10, N, {raster(1)})), raster(2)});
                 },
                 "2:2"},
        TreeCase{"GroupOfContributorlessChildrenLeavesNoNode",
                 [] {
                     // The group is visible and normal, yet neither a vector layer nor a raster
                     // without combiner gives a node, so the group would be empty and is left out
                     // as well.
                     return newDocument(kSize, -1, {group(10, N, {vector(1), withoutCombiner(raster(2))})});
                 },
                 ""},
        TreeCase{"PassThroughWithoutMaskDissolves",
                 [] {
                     // The children take the group's place in the enclosing list: 2 and 1 lie
                     // below 3, just as the group did.
                     return newDocument(kSize, -1, {raster(3), group(10, PT, {raster(1), raster(2)})});
                 },
                 "2:2 2:1 2:3"},
        TreeCase{"PassThroughInsideAGroupDissolvesIntoIt",
                 [] {
                     // Only group 10 disappears; its children become direct children of group 20,
                     // which keeps its node.
                     return newDocument(kSize, -1, {group(20, N, {group(10, PT, {raster(1), raster(2)})})});
                 },
                 "0:20[2:2 2:1]"},
        TreeCase{"PassThroughWithApplyingMaskKeepsANode",
                 [] {
                     // An applying mask acts on the group as a whole, so its children cannot
                     // simply move into the parent list.
                     return newDocument(kSize, -1, {withMask(group(10, PT, {raster(1), raster(2)}), true)});
                 },
                 "0:10P[2:2 2:1]"},
        TreeCase{"PassThroughWithIdleMaskDissolves",
                 [] { return newDocument(kSize, -1, {withMask(group(10, PT, {raster(1)}), false)}); }, "2:1"},
        TreeCase{"GroupWithoutCombinerIsPassThrough",
                 [] {
                     // Shows both outcomes side by side: group 10 has no mask and dissolves, group
                     // 11 has an applying mask and keeps a pass-through node.
                     return newDocument(
                         kSize, -1, {group(10, 0, {raster(1)}), withMask(group(11, 0, {raster(2)}), true)});
                 },
                 "0:11P[2:2] 2:1"},
        TreeCase{"RasterWithoutCombinerGetsNoNode",
                 [] {
                     return newDocument(kSize, -1, {withoutCombiner(raster(1)), raster(2)});
                 },
                 "2:2"},
        TreeCase{"AdjustmentNeedsItsEffect",
                 [] {
                     // The two adjustments differ only in the effect: layer 5 keeps it and gets a
                     // node, layer 6 has a null effect and gets none.
                     AdjustLayer* bare = newAdjust(6);
                     bare->SetAdjustEffect(shared_ptr<LayerEffect>());
                     return newDocument(kSize, -1, {newAdjust(5), bare, raster(1)});
                 },
                 "2:1 1:5"},
        TreeCase{"HiddenRasterAndEmptyBlendSetGiveNoNode",
                 [] {
                     // With no channel to blend into, the layer cannot change the composite and is
                     // treated like a hidden one.
                     Layer* noBlend = raster(2);
                     noBlend->SetBlendChannels(ChannelSet());
                     return newDocument(kSize, -1, {hidden(raster(1)), noBlend, raster(3)});
                 },
                 "2:3"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST(TreeBuilding, DissolvedGroupsHandTheirChildrenTheEnclosingParent)
{
    // root: [group 20: [pass-through 10: [1, 2]], pass-through 11: [3]]
    TestOwner owner;
    owner.Install(newDocument(
        kSize, -1, {group(20, N, {group(10, PT, {raster(1), raster(2)})}), group(11, PT, {raster(3)})}));
    // Stops the test on a missing node before the lines below dereference it.
    ASSERT_NE(owner.graph.LayerNode(1), nullptr);
    // Group 10 has no node of its own, so the parent is the nearest group that does have one, or 0
    // for the root.
    EXPECT_EQ(owner.graph.LayerNode(1)->parentId, 20u);
    EXPECT_EQ(owner.graph.LayerNode(2)->parentId, 20u);
    EXPECT_EQ(owner.graph.LayerNode(3)->parentId, 0u);
    EXPECT_EQ(owner.graph.LayerNode(10), nullptr);
}

TEST(TreeBuilding, CachesAreKeptOnlyWhereALayerNeedsPreparation)
{
    // An idle mask, Dissolve and blend-if need a cache; a plain layer does not.
    RasterLayer* dissolve = newRaster(3, opaquePlane(), PointT<int>(0, 0), LayerCombiner::Dissolve, 0.5f);
    RasterLayer* blendIf = raster(4);
    Layer::FilterPtr filter(new LayerCombinerFilter);
    // One limit moved away from its default is enough to make the filter count, so the raster
    // needs a prepared cache.
    filter.data()->thisLayer.blackLow = 20;
    blendIf->SetCombinerFilter(filter);
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {withMask(raster(1), false), raster(2), dissolve, blendIf}));
    EXPECT_GT(owner.graph.LayerNode(1)->cache.channelCount(), 0);
    // Zero channels means that no cache was allocated.
    EXPECT_EQ(owner.graph.LayerNode(2)->cache.channelCount(), 0);
    EXPECT_GT(owner.graph.LayerNode(3)->cache.channelCount(), 0);
    EXPECT_GT(owner.graph.LayerNode(4)->cache.channelCount(), 0);
}

// True only for a single rectangle equal to the node's full area; several rectangles that cover it
// together do not count. Red stands for the channels here, and the others are not looked at.
bool fullyDirty(const cBaseNodeSG* node)
{
    const cDirtySG& d = node->localDirty;
    return d.region.rects.size() == 1 && d.region.rects[0] == node->fullRect() &&
           d.channels.flags[ChannelRed];
}

// An adjustment or group depends on the layers beneath or inside it, so a new position makes its
// cache stale. A raster is prepared from its own pixels alone and can move without new work.
TEST(TreeBuilding, MovesShiftAdjustmentsAndGroupsToFullDirtButLeaveRastersClean)
{
    // group 10: [1, adjustment 5, 2] becomes [2, 1, adjustment 5]: every child moves.
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1, {group(10, N, {raster(1), newAdjust(5), raster(2)}), raster(3)});
    TestOwner owner;
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    // Takes a private copy of the group first, so v1 keeps its old child order.
    LayerGroup* g = static_cast<LayerGroup*>(writableLayer(v2, 10));
    shared_ptr<Layer> two = g->UnlinkChild(2);
    g->AddChild(two, 0, InsertBefore);
    owner.Install(v2);
    EXPECT_EQ(describe(owner.graph.nodes), "2:3 0:10[1:5 2:1 2:2]");
    EXPECT_TRUE(fullyDirty(owner.graph.LayerNode(5)));
    EXPECT_TRUE(fullyDirty(owner.graph.LayerNode(10)));
    // Rasters 1 and 2 both changed place in the group, and still carry no dirt of their own.
    EXPECT_TRUE(owner.graph.LayerNode(1)->localDirty.region.isEmpty());
    EXPECT_TRUE(owner.graph.LayerNode(2)->localDirty.region.isEmpty());
    EXPECT_TRUE(owner.graph.LayerNode(3)->localDirty.region.isEmpty());
    // Reading through the owner brings the graph up to date, so the comparison needs no separate
    // Validate() call.
    owner.DataPyramidRead();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

TEST(TreeBuilding, ALayerReplacedByAnotherKindStartsFullyDirty)
{
    shared_ptr<DocumentData> v1 = newDocument(kSize, -1, {raster(1), raster(2)});
    TestOwner owner;
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    LayerGroup* root = writableRoot(v2);
    root->UnlinkChild(1);
    // The adjustment reuses id 1, so matching old and new nodes by id alone would carry the
    // raster's clean state over to a different kind of node.
    root->AddChild(shared_ptr<Layer>(newAdjust(1)), 0, InsertBefore);
    owner.Install(v2);
    EXPECT_EQ(describe(owner.graph.nodes), "2:2 1:1");
    EXPECT_TRUE(fullyDirty(owner.graph.LayerNode(1)));
    EXPECT_TRUE(owner.graph.LayerNode(2)->localDirty.region.isEmpty());
}

TEST(TreeBuilding, AProfileOnlyChangeKeepsCachePlanesAndDirtiesCachingNodes)
{
    // raster 1 caches (idle mask), raster 2 does not, group 10 and adjustment 5 always do.
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1, {newAdjust(5), group(10, N, {withMask(raster(1), false)}), raster(2)});
    v1.data()->SetProfile(CMM::cProfile::Create_sRGB());
    TestOwner owner;
    owner.Install(v1);
    owner.graph.Validate();
    // Remembers the channel objects themselves, so the checks below can tell kept planes from
    // newly allocated ones with equal content.
    const DataChannel* groupRed = owner.graph.LayerNode(10)->cache.channelReadOnly(ChannelRed);
    const DataChannel* rasterRed = owner.graph.LayerNode(1)->cache.channelReadOnly(ChannelRed);
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    writableRoot(v2); // a new root: the tree is built again
    const SmartPtr<CMM::cProfile> profile = CMM::cProfile::Create_sRGB();
    v2.data()->SetProfile(profile);
    owner.Install(v2);
    // The three nodes with caches must take the new profile and be dirty over their full area,
    // since their prepared pixels belong to the old profile.
    for (unsigned id : {1u, 5u, 10u}) {
        const cBaseNodeSG* node = owner.graph.LayerNode(id);
        EXPECT_TRUE(fullyDirty(node)) << id;
        EXPECT_EQ(node->cache.profile(), profile) << id;
    }
    // The same channel objects as before: the caches were marked for refilling, not allocated
    // again.
    EXPECT_EQ(owner.graph.LayerNode(10)->cache.channelReadOnly(ChannelRed), groupRed);
    EXPECT_EQ(owner.graph.LayerNode(1)->cache.channelReadOnly(ChannelRed), rasterRed);
    // Raster 2 holds no cache, so the new profile leaves it nothing to prepare.
    EXPECT_TRUE(owner.graph.LayerNode(2)->localDirty.region.isEmpty());
}

} // namespace
} // namespace CompositingTest
