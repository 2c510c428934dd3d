// What the nodes composite: opacity 0, the opacity bounds, Dissolve, isolated
// and pass-through groups, and adjustments that only pass their cache on.
#include "CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace CompositingTest {
namespace {

// The tests composite small documents and compare the pixels with those of a simpler document that
// must look the same, or with a fresh composite of the same version. Where it matters which nodes
// took part, a DriveRecorder listens to the hook shared by all nodes and collects the written
// areas by layer id. It has to be created after the first Validate if only the following update is
// to be counted. Several tests run over three plane types, because the blends round differently in
// them.
const SizeT<int> kSize(150, 130);

// Red rises with x and green with y, so a shifted or missing area cannot go unnoticed in a
// comparison.
PixelPlane* opaque(int type = -1)
{
    return newPlane(kSize, type, [](int x, int y) { return Rgba{x / 150.0, y / 130.0, 0.3, 1.0}; });
}

// Alpha runs through 0.3, 0.5 and 0.7 from column to column, so the backdrop shows through at
// every pixel.
PixelPlane* translucent(int type = -1)
{
    return newPlane(kSize, type, [](int x, int y) {
        return Rgba{0.9, (x + y) % 11 / 11.0, 0.6, 0.3 + (x % 3) * 0.2};
    });
}

// Records the areas each layer's node writes during builds.
class DriveRecorder
{
public:
    // The hook is shared and holds one function, so a second recorder would displace the first. It
    // captures this, so the recorder must stay in place while builds run.
    DriveRecorder()
    {
        cBaseNodeSG::DriveHook() = [this](const cBaseNodeSG& node, const tRegion<int>& region) {
            // An entry appears with the first rectangle, so a node driven over an empty region
            // counts as not driven.
            for (const RectT<int>& r : region.rects)
                areas[node.layerId].Include(r);
        };
    }
    // Without the reset, later builds would call into a destroyed recorder.
    ~DriveRecorder() { cBaseNodeSG::DriveHook() = nullptr; }
    std::map<unsigned, tRegion<int>> areas;
};

TEST(NodeResults, AnOpacityZeroLayerIsNotComposited)
{
    DriveRecorder recorder;
    const PixelPlane alone = freshComposite(newDocument(kSize, -1, {newRaster(2, opaque())}));
    const PixelPlane withHidden = freshComposite(
        newDocument(kSize, -1,
                    {newRaster(1, translucent(), PointT<int>(0, 0), LayerCombiner::Normal, 0.0f),
                     newRaster(2, opaque())}));
    EXPECT_EQ(comparePlanes(withHidden, alone), "");
    // Equal pixels would also result from blending at strength 0; the missing entry shows that the
    // node was passed over entirely.
    EXPECT_EQ(recorder.areas.count(1), 0u);
}

TEST(NodeResults, DirtOutsideTheOpacityBoundsCompositesNothingForTheLayer)
{
    // Layer 1 is opaque only in {20, 20, 40, 40}; layer 3 is transparent everywhere.
    PixelPlane* spot = newPlane(kSize, -1, [](int x, int y) {
        return Rgba{1, 0, 0, (x >= 20 && x < 40 && y >= 20 && y < 40) ? 1.0 : 0.0};
    });
    PixelPlane* clear = newPlane(kSize, -1, [](int, int) { return Rgba{1, 1, 1, 0}; });
    TestOwner owner;
    owner.Install(newDocument(kSize, -1, {newRaster(3, clear), newRaster(1, spot), newRaster(2, opaque())}));
    owner.graph.Validate();
    // Created after the first build, in which every layer was still dirty, so it sees nothing but
    // the update for far.
    DriveRecorder recorder;
    const RectT<int> far(100, 90, 140, 120);
    // The bottom layer changes, so the layers above it have to be composited again over far, which
    // does not touch the spot that ends at (40, 40).
    owner.graph.InvalidateLayer(2, rgba(), far);
    owner.graph.Validate();
    EXPECT_EQ(recorder.areas.count(1), 0u);
    // A layer without a single visible pixel is not skipped: it is driven over exactly far. The
    // assertion comes first because areas[3] would otherwise create an empty entry.
    ASSERT_EQ(recorder.areas.count(3), 1u);
    EXPECT_EQ(recorder.areas[3].rects, std::vector<RectT<int>>{far});
}

TEST(NodeResults, DissolveCachesTheDissolvedAlphaAndDoesNotScaleItAgain)
{
    for (const int type : {-1, -2, -3}) {
        TestOwner owner;
        // The content is opaque and uniform, so at opacity 0.5 the pattern alone decides which
        // pixels show.
        PixelPlane* content = newPlane(kSize, type, [](int, int) { return Rgba{0.2, 0.4, 0.8, 1.0}; });
        owner.Install(newDocument(kSize, type,
                                  {newRaster(1, content, PointT<int>(0, 0), LayerCombiner::Dissolve, 0.5f)}));
        owner.graph.Validate();
        const PixelPlane& cache = owner.graph.LayerNode(1)->cache;
        int shown = 0;
        for (int y = 0; y < kSize.height; y += 3)
            for (int x = 0; x < kSize.width; x += 3) {
                const double a = sampleAt(cache, ChannelAlpha, x, y);
                // The cache holds the finished pattern, so its alpha is 0 or 1. If the opacity
                // were applied once more during compositing, a shown pixel would come out as 0.5
                // in the result below.
                ASSERT_TRUE(a == 0.0 || a == 1.0) << type << " at " << x << ", " << y;
                // Over a transparent backdrop the composite takes the pattern as it is.
                ASSERT_EQ(sampleAt(owner.graph.result, ChannelAlpha, x, y), a);
                shown += a == 1.0;
            }
        // Rounds up, as the loops start at 0 and step by 3: 50 columns times 44 rows make 2200
        // samples, of which between 880 and 1320 must show.
        const int samples = ((kSize.width + 2) / 3) * ((kSize.height + 2) / 3);
        EXPECT_NEAR(double(shown) / samples, 0.5, 0.1) << type;
    }
}

TEST(NodeResults, AnIsolatedGroupBlendsItsChildrenAgainstTransparency)
{
    // An inverting adjustment inside a Normal group sees only the group's
    // transparent cache; in a pass-through group with a full mask it inverts
    // the base beneath, as it does without the group.
    auto base = [] { return newRaster(2, opaque()); };
    LayerGroup* isolated = newGroup(10, LayerCombiner::Normal);
    addChildren(isolated, {newAdjust(5)});
    const PixelPlane inGroup = freshComposite(newDocument(kSize, -1, {isolated, base()}));
    const PixelPlane baseAlone = freshComposite(newDocument(kSize, -1, {base()}));
    // The adjustment finds nothing but transparency in the group's cache, so the group adds
    // nothing to the base.
    EXPECT_EQ(comparePlanes(inGroup, baseAlone), "");

    LayerGroup* passing = newGroup(10, LayerCombiner::PassThrough);
    passing->SetMask(Layer::MaskPtr(newMask(kSize, -1, [](int, int) { return 1.0; })));
    addChildren(passing, {newAdjust(5)});
    const PixelPlane throughMask = freshComposite(newDocument(kSize, -1, {passing, base()}));
    const PixelPlane direct = freshComposite(newDocument(kSize, -1, {newAdjust(5), base()}));
    EXPECT_EQ(comparePlanes(throughMask, direct), "");
    // Guards the two comparisons above: an adjustment without any effect would satisfy both of
    // them.
    EXPECT_NE(comparePlanes(throughMask, baseAlone), "");
}

TEST(NodeResults, PassThroughFullMaskOverAnOpaqueBackdropEqualsTheChildrenDirectly)
{
    for (const int type : {-1, -2, -3}) {
        // The children are built twice, once for the group and once for the document itself, as a
        // layer belongs to one tree. Their offsets leave strips at the borders where a child has
        // no pixels.
        auto children = [type] {
            return std::vector<Layer*>{
                newRaster(1, translucent(type), PointT<int>(7, 3)),
                newRaster(3, translucent(type), PointT<int>(-5, 9), LayerCombiner::Normal, 0.6f)};
        };
        LayerGroup* passing = newGroup(10, LayerCombiner::PassThrough);
        passing->SetMask(Layer::MaskPtr(newMask(kSize, type, [](int, int) { return 1.0; })));
        std::vector<Layer*> inside = children();
        addChildren(passing, {inside[0], inside[1]});
        const PixelPlane masked =
            freshComposite(newDocument(kSize, type, {passing, newRaster(2, opaque(type))}));
        std::vector<Layer*> direct = children();
        const PixelPlane plain =
            freshComposite(newDocument(kSize, type, {direct[0], direct[1], newRaster(2, opaque(type))}));
        // Float blends round the mix of two equal colours at full alpha.
        EXPECT_EQ(comparePlanes(masked, plain, type == -3 ? 1e-6 : 0.0), "") << type;
    }
}

TEST(NodeResults, PassThroughMaskOfZerosLeavesTheBackdrop)
{
    for (const int type : {-1, -2, -3}) {
        LayerGroup* passing = newGroup(10, LayerCombiner::PassThrough);
        passing->SetMask(Layer::MaskPtr(newMask(kSize, type, [](int, int) { return 0.0; })));
        // Layer 3 is opaque and covers the whole document, so it would hide the backdrop entirely
        // if the mask of zeros were ignored.
        addChildren(passing,
                    {newRaster(1, translucent(type), PointT<int>(7, 3)), newRaster(3, opaque(type))});
        const PixelPlane masked =
            freshComposite(newDocument(kSize, type, {passing, newRaster(2, opaque(type))}));
        const PixelPlane backdrop = freshComposite(newDocument(kSize, type, {newRaster(2, opaque(type))}));
        EXPECT_EQ(comparePlanes(masked, backdrop), "") << type;
    }
}

TEST(NodeResults, AnAdjustmentWithNothingDirtyStillCopiesItsCache)
{
    // top: raster 1 (translucent), adjustment 5, raster 2; only raster 1 changes.
    TestOwner owner;
    shared_ptr<DocumentData> v1 =
        newDocument(kSize, -1, {newRaster(1, translucent()), newAdjust(5), newRaster(2, opaque())});
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    RasterLayer* top = static_cast<RasterLayer*>(writableLayer(v2, 1));
    paint(*top->rwPlane().data(), RectT<int>(60, 60, 100, 90), [](int, int) { return Rgba{0, 1, 0, 0.5}; });
    DriveRecorder recorder;
    owner.Install(v2);
    // The change is above the adjustment, and dirt travels upwards only, so the adjustment has
    // nothing to recompute.
    EXPECT_TRUE(owner.graph.LayerNode(5)->localDirty.region.isEmpty());
    owner.graph.Validate();
    // It is driven all the same: the area under raster 1 is rebuilt from the bottom, and leaving
    // the adjustment out would show raster 2 without it.
    EXPECT_EQ(recorder.areas.count(5), 1u);
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

TEST(NodeResults, AMaskChangeUnderDissolveAndBlendIfRebuildsAFinishedAlpha)
{
    // Only the mask changes: the alpha is rebuilt, dissolved and filtered
    // again, so that masked-out pixels never show.
    RasterLayer* l = newRaster(1, translucent(), PointT<int>(0, 0), LayerCombiner::Dissolve, 0.7f);
    l->SetMask(Layer::MaskPtr(newMask(kSize, -1, [](int x, int) { return x < 75 ? 1.0 : 0.0; })));
    Layer::FilterPtr f(new LayerCombinerFilter);
    f.data()->thisLayer.whiteLow = 120;
    f.data()->thisLayer.whiteHigh = 200;
    l->SetCombinerFilter(f);
    TestOwner owner;
    shared_ptr<DocumentData> v1 = newDocument(kSize, -1, {l, newRaster(2, opaque())});
    owner.Install(v1);
    owner.graph.Validate();
    shared_ptr<DocumentData> v2 = nextVersion(v1);
    Layer* w = writableLayer(v2, 1);
    // In the top 70 rows the columns below 30 go from 1 to 0, those from 30 to 74 stay at 1 and
    // those from 75 on go from 0 to 1. So pixels both vanish and appear, and the rows below keep
    // the old mask.
    w->rwMask() = Layer::MaskPtr(paintedMask(*w->mask().constData(), RectT<int>(0, 0, 150, 70),
                                             [](int x, int) { return x < 30 ? 0.0 : 1.0; }));
    owner.Install(v2);
    // Only the mask was edited, but the dirt must name alpha, since that is the channel to be
    // rebuilt from content and mask.
    EXPECT_TRUE(owner.graph.LayerNode(1)->localDirty.channels.flags[ChannelAlpha]);
    owner.graph.Validate();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2)), "");
}

TEST(NodeResults, PlanesWithoutAlphaCountAsOpaque)
{
    // An RGB plane, masked and plain, composites as the same plane with an
    // opaque alpha; a pass-through group without a combiner mixes at full strength.
    for (const int type : {-1, -3}) {
        // Builds the same picture with or without an alpha channel. At (30, 40) the 90 x 70 plane
        // ends at (120, 110), so it stays clear of the document's borders and the base shows
        // around it.
        auto layer = [&](bool withAlpha, unsigned id, bool masked) {
            PixelPlane* p =
                new PixelPlane(withAlpha ? rgba() : ChannelSet::standardChannels(ColorSpaceRGB, false), type,
                               SizeT<int>(90, 70));
            // The channel's number enters the pattern, so the three channels differ and an
            // exchange of two would be noticed.
            for (const Channel id2 : {ChannelRed, ChannelGreen, ChannelBlue})
                paintChannel(*p, id2, p->bounds(),
                             [=](int x, int y) { return ((x * int(id2) + y) % 50) / 50.0; });
            if (withAlpha) paintChannel(*p, ChannelAlpha, p->bounds(), [](int, int) { return 1.0; });
            RasterLayer* l = newRaster(id, p, PointT<int>(30, 40), LayerCombiner::Normal, 0.8f);
            // The mask changes from 1 to 0.4 at x = 80, inside the layer's span of 30 to 120, so
            // both strengths meet its pixels.
            if (masked)
                l->SetMask(
                    Layer::MaskPtr(newMask(kSize, type, [](int x, int) { return x < 80 ? 1.0 : 0.4; })));
            return l;
        };
        auto document = [&](bool withAlpha) {
            LayerGroup* passing = newGroup(10, 0);
            // The group's mask drops to half from row 100, and the layer inside reaches to row
            // 110, so ten of its rows are mixed at half strength.
            passing->SetMask(
                Layer::MaskPtr(newMask(kSize, type, [](int, int y) { return y < 100 ? 1.0 : 0.5; })));
            addChildren(passing, {layer(withAlpha, 3, false)});
            return newDocument(kSize, type,
                               {passing, layer(withAlpha, 1, true), newRaster(2, translucent(type))});
        };
        // The two documents differ in nothing but the alpha channel of layers 1 and 3, so any
        // difference in the pixels comes from how a missing alpha is treated.
        EXPECT_EQ(comparePlanes(freshComposite(document(false)), freshComposite(document(true))), "") << type;
    }
}

} // namespace
} // namespace CompositingTest
