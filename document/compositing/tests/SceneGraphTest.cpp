// The graph: states, deferred validation, clearing, publication to the
// display pyramid, reordering, the preview layer and copy-on-write updates.
#include "CompositingTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace CompositingTest {
namespace {

// Larger than one 64-pixel tile on both axes, with partial tiles at the right and bottom edges.
const SizeT<int> kSize(140, 100);

// An 8-bit plane with constant red and alpha, so a test can predict a sample anywhere. Green
// repeats over 9 columns and blue over 4 rows, which makes misplaced pixels show up in
// comparisons.
PixelPlane* plane(double red, double alpha = 1.0, const SizeT<int>& size = kSize)
{
    return newPlane(size, -1, [=](int x, int y) { return Rgba{red, (x % 9) / 9.0, (y % 4) / 4.0, alpha}; });
}

// Counts the graph's signals from its construction on, so tests create it after the setup whose
// signals should not count. The lambdas capture this: the object must not be copied or moved, and
// must be alive whenever the graph emits.
struct Counters
{
    explicit Counters(cSceneGraph& graph)
    {
        QObject::connect(&graph, &cSceneGraph::DeferredValidate, [this] { ++posted; });
        QObject::connect(&graph, &cSceneGraph::Validated, [this] { ++validated; });
        QObject::connect(&graph.resultPyramid, &DataPyramid::Updated, [this](int) { ++updated; });
    }
    int posted = 0;
    int validated = 0;
    int updated = 0;
};

TEST(SceneGraph, ValidateDoesNothingInStatesZeroToTwo)
{
    // 0: no document; 1: a document without layers; 2: a tree without caches.
    for (const int state : {0, 1, 2}) {
        TestOwner owner;
        if (state == 1) owner.Install(newDocument(kSize, -1, {}));
        if (state == 2) {
            owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.5))}));
            // State 2 is set by hand after a normal install, and the assertion below confirms the
            // starting state for the three cases.
            owner.graph.state = 2;
        }
        ASSERT_EQ(owner.graph.state, state);
        Counters counters(owner.graph);
        // A snapshot taken before the call; the result must still be a clone of it afterwards,
        // which shows that Validate() did not write to it.
        const PixelPlane before = owner.graph.result;
        owner.graph.Validate();
        EXPECT_EQ(owner.graph.state, state);
        EXPECT_EQ(counters.validated, 0) << state;
        EXPECT_TRUE(owner.graph.result.fastIsClone(before)) << state;
    }
}

TEST(SceneGraph, TwoInvalidationsInOneEventGiveOneBuild)
{
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.5))}));
    // Runs the validation queued by Install(), so it cannot be mistaken for the one counted below.
    QCoreApplication::processEvents();
    ASSERT_EQ(owner.graph.state, 5);
    viewReads(owner.graph.resultPyramid);
    Counters counters(owner.graph);
    owner.graph.InvalidateLayer(1, rgba(), RectT<int>(0, 0, 10, 10));
    owner.graph.InvalidateLayer(1, rgba(), RectT<int>(50, 50, 60, 60));
    // Each invalidation emits its own signal, so the two requests are merged when they are handled
    // and not when they are posted.
    EXPECT_EQ(counters.posted, 2);
    EXPECT_EQ(counters.validated, 0); // queued, never inside the invalidating call
    QCoreApplication::processEvents();
    EXPECT_EQ(counters.validated, 1);
    EXPECT_EQ(counters.updated, 1);
    EXPECT_EQ(owner.graph.state, 5);
}

TEST(SceneGraph, AnAreaOutsideEveryLayerEndsTransparentBlack)
{
    // The layer covers the left 60 columns; stale pixels sit in the right part.
    TestOwner owner;
    // Columns 60 to 139 have no layer at all, so no node draws there and the graph itself has to
    // clear them.
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.8, 1.0, SizeT<int>(60, 100)))}));
    owner.graph.Validate();
    // Paints white straight into the result without telling the graph, so only the invalidation
    // that follows can remove it.
    paint(owner.graph.result, RectT<int>(60, 0, 140, 100), [](int, int) { return Rgba{1, 1, 1, 1}; });
    owner.graph.InvalidateLayer(1, rgba(), RectT<int>(40, 10, 120, 80));
    owner.graph.Validate();
    for (const Channel id : rgba()) {
        // Column 100 is inside the dirty area but right of the layer, so the white must turn into
        // zero in all four channels.
        EXPECT_EQ(sampleAt(owner.graph.result, id, 100, 50), 0.0) << id;
        // Column 130 is beyond the dirty right edge 120 even after that edge grows to the tile
        // edge 128, so the white must survive.
        EXPECT_EQ(sampleAt(owner.graph.result, id, 130, 90), 1.0) << id; // outside the dirt: left alone
    }
    // Inside both the layer and the dirt, so it is composited again. The tolerance is smaller than
    // one 8-bit step, 1 / 255 or about 0.0039.
    EXPECT_NEAR(sampleAt(owner.graph.result, ChannelRed, 50, 50), 0.8, 0.003);
}

TEST(SceneGraph, AnAreaWhollyOutsideTheDocumentTouchesNothingButStillValidates)
{
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.5))}));
    owner.graph.Validate();
    viewReads(owner.graph.resultPyramid);
    Counters counters(owner.graph);
    const PixelPlane before = owner.graph.result;
    // Starts at column 200 of a document 140 wide. The state still drops to 4 and Validated is
    // still emitted, but the result keeps its planes and the display pyramid reports no update.
    owner.graph.InvalidateLayer(1, rgba(), RectT<int>(200, 0, 260, 40));
    EXPECT_EQ(owner.graph.state, 4);
    owner.graph.Validate();
    EXPECT_TRUE(owner.graph.result.fastIsClone(before));
    EXPECT_EQ(counters.updated, 0);
    EXPECT_EQ(counters.validated, 1);
    EXPECT_EQ(owner.graph.state, 5);
}

TEST(SceneGraph, AProfileOnlyChangeReassignsTheDisplayPyramid)
{
    TestOwner owner;
    shared_ptr<DocumentData> v1 = newDocument(kSize, -1, {newRaster(1, plane(0.5))});
    v1.data()->SetProfile(CMM::cProfile::Create_sRGB());
    owner.Install(v1);
    owner.graph.Validate();
    // The new version differs from v1 in its profile alone; its layers are untouched.
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    const SmartPtr<CMM::cProfile> profile = CMM::cProfile::Create_sRGB();
    v2.data()->SetProfile(profile);
    owner.Install(v2);
    EXPECT_EQ(owner.DataPyramidRead().profile(), profile);

    const SmartPtr<CMM::cProfile> another = CMM::cProfile::Create_sRGB();
    // Sets the profile on the graph directly, without a new version. The state drops to 4, yet
    // reading the pyramid through the owner must already give the new profile.
    owner.graph.SetProfile(another);
    EXPECT_EQ(owner.graph.state, 4);
    EXPECT_EQ(owner.DataPyramidRead().profile(), another);
    // v2 still carries the earlier profile, so equality here means that changing the profile
    // leaves the pixel values alone.
    EXPECT_EQ(comparePlanes(PixelPlane(owner.graph.resultPyramid), freshComposite(v2)), "");
}

TEST(SceneGraph, ATopLevelReorderRebuildsEverything)
{
    TestOwner owner;
    shared_ptr<DocumentData> v1 = newDocument(
        kSize, -1, {newRaster(1, plane(0.2, 0.5)), newRaster(2, plane(0.7, 0.5)), newRaster(3, plane(0.1))});
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    LayerGroup* root = writableRoot(v2);
    // Takes layer 2 from the middle to the top: 1, 2, 3 becomes 2, 1, 3.
    shared_ptr<Layer> two = root->UnlinkChild(2);
    root->AddChild(two, 0, InsertBefore);
    owner.Install(v2);
    // Checked before Validate(), while the dirt is still pending: a single rectangle covering the
    // whole document.
    EXPECT_EQ(owner.graph.dirty.region.rects, std::vector<RectT<int>>{RectT<int>(0, 0, 140, 100)});
    owner.graph.Validate();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

TEST(SceneGraph, AVirtualLayerTakesAndGivesBackTheActivity)
{
    TestOwner owner;
    // Set before Install(), so the graph already knows the active layer when it builds the tree.
    owner.active.SetSingleActiveLayer(2);
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1, {newRaster(2, plane(0.3, 0.6)), newRaster(1, plane(0.9))});
    owner.Install(v1);
    owner.graph.Validate();
    ASSERT_EQ(owner.graph.activeLayerId, 2u);
    const PixelPlane original = owner.graph.result;

    // The test owns the preview and passes a bare pointer, so the layer has to live until
    // ClearVirtualLayer() has run.
    shared_ptr<RasterLayer> preview(newRaster(99, plane(0.0, 0.5, SizeT<int>(50, 40)), PointT<int>(30, 20)));
    owner.graph.PlaceVirtualLayer(2, preview.get());
    EXPECT_EQ(owner.graph.activeLayerId, 99u);
    EXPECT_EQ(owner.graph.activeLayer.get(), preview.get());
    // Nodes are listed bottom-most first, so the preview sits directly above layer 2, the one
    // named in the call.
    EXPECT_EQ(describe(owner.graph.nodes), "2:1 2:2 2:99");
    owner.graph.Validate();
    // The reference is an ordinary document with the preview as its top-most layer: a virtual
    // layer must composite like a real one.
    EXPECT_EQ(comparePlanes(owner.graph.result,
                            freshComposite(newDocument(
                                kSize, -1,
                                {newRaster(99, plane(0.0, 0.5, SizeT<int>(50, 40)), PointT<int>(30, 20)),
                                 newRaster(2, plane(0.3, 0.6)), newRaster(1, plane(0.9))}))),
              "");

    owner.graph.ClearVirtualLayer(preview.get());
    EXPECT_EQ(owner.graph.activeLayerId, 2u);
    EXPECT_EQ(describe(owner.graph.nodes), "2:1 2:2");
    owner.graph.Validate();
    // Compared without tolerance: removing the preview has to bring back the exact earlier pixels.
    EXPECT_EQ(comparePlanes(owner.graph.result, original), "");
}

TEST(SceneGraph, ClearingAVirtualLayerWithNothingBelowStillRebuildsItsArea)
{
    // The node below the preview went away meanwhile; the active layer stays.
    TestOwner owner;
    owner.active.SetSingleActiveLayer(1);
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.9))}));
    owner.graph.Validate();
    shared_ptr<RasterLayer> preview(newRaster(99, plane(0.0)));
    owner.graph.PlaceVirtualLayer(1, preview.get());
    owner.graph.Validate();
    // Removes the node of layer 1, leaving the preview alone in the list. With no node below it,
    // there is nothing to hand the activity to, so the id stays 99.
    owner.graph.nodes.erase(owner.graph.nodes.begin());
    owner.graph.ClearVirtualLayer(preview.get());
    EXPECT_TRUE(owner.graph.nodes.empty());
    EXPECT_EQ(owner.graph.activeLayerId, 99u);
    EXPECT_EQ(owner.graph.state, 4);
    owner.graph.Validate();
    // The plane was opaque here, so zero alpha shows that the area was rebuilt although the tree
    // is now empty.
    EXPECT_EQ(sampleAt(owner.graph.result, ChannelAlpha, 70, 50), 0.0);
}

// Replaces the layer object under an existing node, paints it and installs the version. Both modes
// must keep the node and give correct pixels; they differ in whether the root tag survives the
// update.
TEST(SceneGraph, UpdateLayersPtrWithAPositiveModeKeepsTheQuickPath)
{
    TestOwner owner;
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1, {newRaster(1, plane(0.4, 0.7)), newRaster(2, plane(0.6))});
    owner.Install(v1);
    owner.graph.Validate();
    const cBaseNodeSG* nodeBefore = owner.graph.LayerNode(1);

    // The second pass starts from owner.current, the version installed by the first, so the modes
    // are tried one after the other on the same graph.
    for (const int mode : {1, 0}) {
        shared_ptr<DocumentData> v2 = nextVersion(owner.current);
        RasterLayer* l = static_cast<RasterLayer*>(writableLayer(v2, 1));
        owner.graph.UpdateLayersPtr(1, l, true, v2, mode);
        EXPECT_EQ(bool(owner.graph.rootTag), mode > 0) << mode;
        const RectT<int> stroke(10, 10, 30, 25);
        paint(*l->rwPlane().data(), stroke, [](int, int) { return Rgba{1, 0, 0, 1}; });
        owner.graph.InvalidateLayer(1, rgba(), stroke);
        owner.Reinit(v2);
        // The same node object must remain, now pointing to the new layer; a rebuilt tree would
        // have replaced it.
        EXPECT_EQ(owner.graph.LayerNode(1), nodeBefore) << mode;
        EXPECT_EQ(owner.graph.LayerNode(1)->layer.get(), l);
        owner.graph.Validate();
        EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "") << mode;
    }
}

TEST(SceneGraph, ClearReleasesTheTreeAndIgnoresLaterInvalidations)
{
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(1, plane(0.4))}));
    owner.graph.Validate();
    owner.graph.Clear();
    // Created after Clear(), so only signals caused by the two calls below are counted.
    Counters counters(owner.graph);
    owner.graph.InvalidateLayer(1, rgba());
    owner.graph.Validate();
    EXPECT_TRUE(owner.graph.nodes.empty());
    // Neither count can be negative, so a zero sum means that both are zero.
    EXPECT_EQ(counters.posted + counters.validated, 0);
}

} // namespace
} // namespace CompositingTest
