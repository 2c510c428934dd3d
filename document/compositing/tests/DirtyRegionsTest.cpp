// Dirt of the nodes: invalidations, channel correction, clipping, the
// adjustment's union, and the tile-exact carry-over between versions.
#include "CompositingTestSupport.h"

#include <gtest/gtest.h>

namespace CompositingTest {
namespace {

// The tests install a document in a TestOwner and validate its graph, which leaves the nodes
// without dirt. They then cause new dirt, either through an invalidation call or by installing a
// next version with edited layers. The dirt is read from a node's localDirty and resultDirty, or
// from the region that EvalDirty hands upwards, and it has to be read before the next Validate
// clears it. Where a test does validate again, the updated result must match a composite of the
// same version built from nothing.
const SizeT<int> kSize(200, 150);

// Red repeats after 7 pixels and green after 5, so pixel (9, 12) holds red 2/7 and green 2/5.
// Alpha stays at 0.75 everywhere, so the layer never hides what lies beneath it.
PixelPlane* plane(const SizeT<int>& size = kSize)
{
    return newPlane(size, -1, [](int x, int y) { return Rgba{(x % 7) / 7.0, (y % 5) / 5.0, 0.25, 0.75}; });
}

ChannelSet red()
{
    return ChannelSet(1, ChannelRed);
}

std::vector<RectT<int>> rectsOf(const tRegion<int>& region)
{
    // Sorts a copy by top and then by left, so an expectation does not depend on the order in
    // which a region stores its rectangles. It does not merge any: the region must still be cut
    // into the rectangles the test lists.
    std::vector<RectT<int>> out = region.rects;
    std::sort(out.begin(), out.end(), [](const RectT<int>& a, const RectT<int>& b) {
        return std::make_pair(a.top, a.left) < std::make_pair(b.top, b.left);
    });
    return out;
}

TEST(DirtyRegions, MaskInvalidationBecomesAlpha)
{
    RasterLayer* l = newRaster(1, plane());
    l->SetMask(Layer::MaskPtr(newMask(kSize, -1, [](int, int) { return 1.0; })));
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {l}));
    owner.graph.Validate();
    owner.graph.InvalidateLayer(1, ChannelSet(1, ChannelMask), RectT<int>(3, 4, 30, 40));
    const cDirtySG& d = owner.graph.LayerNode(1)->localDirty;
    // A mask shows only through the layer's alpha, so the mask flag is exchanged for alpha rather
    // than kept next to it.
    EXPECT_TRUE(d.channels.flags[ChannelAlpha]);
    EXPECT_FALSE(d.channels.flags[ChannelMask]);
}

TEST(DirtyRegions, ColourDirtAddsAlphaOnlyUnderAnActiveBlendIf)
{
    // blackLow 0 keeps the default; 10 makes the filter active.
    for (const int blackLow : {0, 10}) {
        RasterLayer* l = newRaster(1, plane());
        Layer::FilterPtr f(new LayerCombinerFilter);
        f.data()->underlyingLayer.blackLow = static_cast<unsigned char>(blackLow);
        l->SetCombinerFilter(f);
        TestOwner owner;
        owner.Install(newDocument(kSize, -1, {l}));
        owner.graph.Validate();
        owner.graph.InvalidateLayer(1, red(), RectT<int>(0, 0, 10, 10));
        // Only red was reported, so an alpha flag here can come from nothing but the correction:
        // absent for blackLow 0, present for 10.
        EXPECT_EQ(bool(owner.graph.LayerNode(1)->localDirty.channels.flags[ChannelAlpha]), blackLow != 0)
            << blackLow;
    }
}

TEST(DirtyRegions, AllEffectsIndexTouchesOnlyTheResultDirt)
{
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane())}));
    owner.graph.Validate();
    // The index -1 addresses all effects at once. The layer has none, yet its result is still
    // marked over the full rectangle, while its own content needs no rebuilding.
    owner.graph.InvalidateLayerEffects(1, -1, red());
    const cBaseNodeSG* n = owner.graph.LayerNode(1);
    EXPECT_TRUE(n->localDirty.region.isEmpty());
    EXPECT_EQ(n->localDirty.channels.count, 0);
    EXPECT_EQ(rectsOf(n->resultDirty.region), std::vector<RectT<int>>{n->fullRect()});
    EXPECT_EQ(n->resultDirty.channels, red());
}

TEST(DirtyRegions, RectanglesAreClippedToTheDocumentAndVanishOutsideIt)
{
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane())}));
    owner.graph.Validate();
    cBaseNodeSG* n = owner.graph.LayerNode(1);
    // Partly outside on the left and bottom; wholly outside on the right.
    n->Invalidate(red(), RectT<int>(-20, 140, 30, 170));
    n->Invalidate(red(), RectT<int>(250, 0, 300, 10));
    cDirtySG parent;
    // The sole node of the graph is evaluated as the first one, hence true; the loop in the
    // adjustment test passes i == 0 for the same purpose.
    n->EvalDirty(parent, true);
    // Rectangles are left, top, right, bottom: (-20, 140, 30, 170) cut to 200 x 150 leaves (0,
    // 140, 30, 150), and the one starting at x = 250 adds nothing.
    EXPECT_EQ(rectsOf(n->localDirty.region), std::vector<RectT<int>>{RectT<int>(0, 140, 30, 150)});
    EXPECT_EQ(rectsOf(parent.region), std::vector<RectT<int>>{RectT<int>(0, 140, 30, 150)});

    // Without the reset the clipped rectangle from above would remain, and the outside rectangle
    // could not be judged on its own.
    n->ResetDirty();
    n->Invalidate(red(), RectT<int>(250, 0, 300, 10));
    cDirtySG none;
    n->EvalDirty(none, true);
    EXPECT_TRUE(n->localDirty.region.isEmpty());
    // The channels must vanish along with the area; a red flag left over an empty region would
    // still count as dirt in a check of the channels alone.
    EXPECT_EQ(n->localDirty.channels.count, 0);
    EXPECT_EQ(none.channels.count, 0);
}

TEST(DirtyRegions, AnAdjustmentAboveAChangePassesTheUnionUpwards)
{
    // top: raster 3, adjustment 5, raster 2 (bottom)
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(3, plane()), newAdjust(5), newRaster(2, plane())}));
    owner.graph.Validate();
    // The three rectangles do not touch each other, so they stay separate in a region and each can
    // be traced to its layer.
    const RectT<int> below(10, 10, 40, 40), own(100, 100, 120, 130), above(150, 0, 190, 20);
    owner.graph.InvalidateLayer(2, red(), below);
    owner.graph.LayerNode(5)->Invalidate(red(), own);
    owner.graph.InvalidateLayer(3, red(), above);
    cDirtySG area;
    // One area is carried through all nodes and grows on the way. The nodes are stored bottom
    // first, so the adjustment meets the dirt of raster 2 but not yet that of raster 3.
    for (size_t i = 0; i < owner.graph.nodes.size(); ++i)
        owner.graph.nodes[i]->EvalDirty(area, i == 0);
    const cBaseNodeSG* adjust = owner.graph.LayerNode(5);
    // An adjustment's output depends on the composite beneath it, so the dirt from below joins its
    // own; the dirt from above must not.
    EXPECT_EQ(rectsOf(adjust->localDirty.region), (std::vector<RectT<int>>{below, own}));
    EXPECT_EQ(rectsOf(area.region), (std::vector<RectT<int>>{above, below, own}));
}

TEST(DirtyRegions, RestoreDirtyMarksTheOneChangedTileMovedByTheOffset)
{
    // Layer at (10, 5); a new version changes pixels of tile (1, 1) in Red only.
    const PointT<int> offset(10, 5);
    TestOwner owner;
    shared_ptr<DocumentData> v1 = newDocument(kSize, -1, {newRaster(1, plane(SizeT<int>(170, 140)), offset)});
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    RasterLayer* l = static_cast<RasterLayer*>(writableLayer(v2, 1));
    // The rectangle is in plane coordinates and lies wholly inside the tile that spans 64 to 128
    // in both directions.
    paintChannel(*l->rwPlane().data(), ChannelRed, RectT<int>(70, 80, 75, 90), [](int, int) { return 1.0; });
    owner.Install(v2);
    const cBaseNodeSG* n = owner.graph.LayerNode(1);
    // The dirt is the whole tile, not the painted 5 x 10 pixels: (64, 64, 128, 128) moved by (10,
    // 5) gives (74, 69, 138, 133).
    EXPECT_EQ(rectsOf(n->localDirty.region), std::vector<RectT<int>>{RectT<int>(74, 69, 138, 133)});
    EXPECT_EQ(n->localDirty.channels, red());
    owner.graph.Validate();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

// The name becomes the suffix of the generated test's name, so it has to be unique in the list and
// made of characters that GoogleTest accepts there.
struct PropertyEdit
{
    const char* name;
    std::function<void(Layer*)> edit;
};

class WholeLayerEdits : public ::testing::TestWithParam<PropertyEdit>
{
};

TEST_P(WholeLayerEdits, MarkTheFullRectangleInAllChannels)
{
    TestOwner owner;
    shared_ptr<DocumentData> v1 = newDocument(kSize, -1, {newRaster(1, plane()), newRaster(2, plane())});
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    // The edit works on the writable layer of the second version, so the installed first version
    // keeps its old properties and the two can be told apart.
    GetParam().edit(writableLayer(v2, 1));
    owner.Install(v2);
    const cBaseNodeSG* n = owner.graph.LayerNode(1);
    EXPECT_EQ(rectsOf(n->localDirty.region), std::vector<RectT<int>>{n->fullRect()});
    EXPECT_EQ(n->localDirty.channels, owner.graph.result.channelSet(7));
    // The neighbour was not edited, so the new version must leave it without dirt of its own.
    EXPECT_TRUE(owner.graph.LayerNode(2)->localDirty.region.isEmpty());
    owner.graph.Validate();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

INSTANTIATE_TEST_SUITE_P(
    OpacityAndMode, WholeLayerEdits,
    ::testing::Values(
        PropertyEdit{"Opacity", [](Layer* l) { l->SetCombiner(newCombiner(LayerCombiner::Normal, 0.4f)); }},
        PropertyEdit{"Mode", [](Layer* l) { l->SetCombiner(newCombiner(LayerCombiner::Dissolve, 1.0f)); }},
        PropertyEdit{"Offset", [](Layer* l) { l->SetOffset(PointT<int>(3, -2)); }}),
    [](const ::testing::TestParamInfo<PropertyEdit>& info) { return std::string(info.param.name); });

} // namespace
} // namespace CompositingTest
