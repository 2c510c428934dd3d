// Working channels and the two one-channel overlays: the channel checks and
// fall-backs, the active layer's mask in the extra overlay, the selection
// overlay following selection versions tile by tile, and the composite that
// waits while an overlay hides it.
#include "CompositingTestSupport.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace CompositingTest {
namespace {

// 200 x 130 crosses tile edges in both directions.
const SizeT<int> kSize(200, 130);

using Qorva::TestSupport::MessageCapture;

// Green and blue repeat every 9 columns and 4 rows and stay below 1: pixel (10, 5) gets green 1/9
// and blue 1/4. Red is the value a test picks per layer, and alpha is 1 throughout.
PixelPlane* plane(double red)
{
    return newPlane(kSize, -1, [=](int x, int y) { return Rgba{red, (x % 9) / 9.0, (y % 4) / 4.0, 1.0}; });
}

double overlayAt(const DataPyramid& pyramid, int id, int x, int y)
{
    return sampleAt(PixelPlane(pyramid), id, x, y);
}

// The new object has no holder yet, so the caller must wrap it in a shared_ptr, which takes the
// first reference. The offset places raster pixel (0, 0) in the document: with (10, 5) it lands on
// document pixel (10, 5).
Selection* newSelection(unsigned id, DataChannel* raster, const PointT<int>& offset)
{
    Selection* s = new Selection;
    s->SetId(id);
    s->SetRaster(Selection::RasterPtr(raster));
    s->SetOffset(offset);
    return s;
}

// Layer 1 without mask under layer 2 with a mask of 0.5; layer 2 active.
struct MaskedDocument
{
    // The active layer id is set before Install, so layer 2 is already the active one when the
    // graph first receives the document. Validate then settles the graph, and the tests start from
    // state 5.
    MaskedDocument()
    {
        RasterLayer* masked = newRaster(2, plane(0.8));
        masked->SetMask(Layer::MaskPtr(newMask(kSize, -1, [](int, int) { return 0.5; })));
        owner.active.layerIds = {2};
        owner.Install(newDocument(kSize, -1, {masked, newRaster(1, plane(0.2))}));
        owner.graph.Validate();
    }
    TestOwner owner;
    // Bound to a member of owner, so it has to stay declared after owner.
    cSceneGraph& graph = owner.graph;
};

TEST(WorkingChannels, ChannelChecksReportAndChangeNothing)
{
    struct Case
    {
        const char* name;
        ChannelSet channels;
        bool accepted;
        const char* message;
    };
    // The message texts are compared whole, including the line break at the end. An accepted set
    // must log nothing critical, hence the null message.
    const Case cases[] = {
        {"rgb", ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), true, nullptr},
        {"cyan", ChannelSet(1, ChannelCyan), false,
         "Set working channels from different color space ( old: 2, new: 3)\n"},
        {"alpha and mask", ChannelSet(2, ChannelAlpha, ChannelMask), false,
         "Working extra channels must be one\n"},
        {"empty", ChannelSet(), false, "Set empty working channels\n"},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so the accepted set cannot alter the starting channels
        // of the refused ones.
        MaskedDocument doc;
        const ChannelSet before = doc.graph.workingChannels;
        MessageCapture log;
        EXPECT_EQ(doc.graph.SetWorkingChannels(c.channels, true), c.accepted) << c.name;
        EXPECT_EQ(doc.graph.drawMode, cSceneGraph::DrawColor) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(log.critical().isEmpty()) << c.name;
            EXPECT_TRUE(doc.graph.workingChannels == c.channels) << c.name;
        } else {
            EXPECT_EQ(log.critical(), QStringList{c.message}) << c.name;
            EXPECT_TRUE(doc.graph.workingChannels == before) << c.name;
            // Still the settled state: a refused set leaves nothing for the next Validate to do.
            EXPECT_EQ(doc.graph.state, 5) << c.name;
        }
    }
}

// A fall-back is not a refusal. SetWorkingChannels still returns true, but the graph ends in plain
// colour drawing with the result plane's own channels instead of the requested extra channel.
TEST(WorkingChannels, ExtraChannelFallsBackWhenTheActiveObjectCannotSupplyIt)
{
    // Active layer 1 has no mask; no selection is active.
    for (const Channel id : {ChannelMask, ChannelSelection}) {
        MaskedDocument doc;
        // Layer 1 has to become active first, because layer 2 does have a mask and would supply
        // ChannelMask.
        doc.graph.SetActiveLayer(doc.owner.current->GetLayer(1).get(), 1, true);
        doc.graph.SetWorkingChannels(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), true);
        EXPECT_TRUE(doc.graph.SetWorkingChannels(ChannelSet(1, id), true)) << id;
        EXPECT_EQ(doc.graph.drawMode, cSceneGraph::DrawColor) << id;
        EXPECT_TRUE(doc.graph.workingChannels == doc.graph.result.channelSet(7)) << id;
    }
}

TEST(WorkingChannels, MaskShowsInTheExtraOverlayAndAMasklessActiveLayerResetsIt)
{
    MaskedDocument doc;
    ASSERT_TRUE(doc.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true));
    EXPECT_EQ(doc.graph.drawMode, cSceneGraph::DrawLayerExtra);
    EXPECT_EQ(doc.graph.DrawExtraMode(), 0);
    doc.graph.Validate();
    EXPECT_TRUE(doc.graph.extraFilled);
    // The mask is read through ChannelAlpha of the extra overlay, at the last pixel of the 200 x
    // 130 document. The value 0.5 lies between 127/255 and 128/255, so the check allows one step
    // of 1/255.
    EXPECT_NEAR(overlayAt(doc.graph.extraPyramid, ChannelAlpha, 199, 129), 0.5, 1.0 / 255);

    // The switch alone resets the draw mode and the working channels, with no Validate in between.
    EXPECT_EQ(doc.graph.SetActiveLayer(doc.owner.current->GetLayer(1).get(), 1, true), 4);
    EXPECT_EQ(doc.graph.drawMode, cSceneGraph::DrawColor);
    EXPECT_TRUE(doc.graph.workingChannels == doc.graph.result.channelSet(7));
}

// The first Validate fills the overlay with 0.5 everywhere, so any pixel the second fill forgets
// to clear would still read 0.5 and fail the zero checks.
TEST(WorkingChannels, SmallerMaskShowsZeroWhereTheEarlierMaskHadContent)
{
    // A full-size mask of 0.5, then a 70 x 40 mask of 1.0 at (65, 65).
    MaskedDocument doc;
    doc.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true);
    doc.graph.Validate();
    shared_ptr<DocumentData> next = nextVersion(doc.owner.current);
    Layer* layer = writableLayer(next, 2);
    layer->SetMask(Layer::MaskPtr(newMask(SizeT<int>(70, 40), -1, [](int, int) { return 1.0; })));
    layer->SetMaskOffset(PointT<int>(65, 65));
    doc.owner.Install(next);
    doc.graph.Validate();
    const DataPyramid& extra = doc.graph.extraPyramid;
    // At offset (65, 65) the 70 x 40 mask covers x from 65 to 134 and y from 65 to 104, so these
    // are its first and last pixels. The offset is one past the tile edge at 64, which puts
    // covered and uncovered pixels in the same tile.
    EXPECT_EQ(overlayAt(extra, ChannelAlpha, 65, 65), 1.0);
    EXPECT_EQ(overlayAt(extra, ChannelAlpha, 134, 104), 1.0);
    // (64, 65) and (135, 104) lie one pixel outside the mask on the left and right; the two
    // document corners lie in tiles the new mask does not touch.
    for (const PointT<int> p :
         {PointT<int>(64, 65), PointT<int>(135, 104), PointT<int>(0, 0), PointT<int>(199, 129)})
        EXPECT_EQ(overlayAt(extra, ChannelAlpha, p.x, p.y), 0.0) << p.x << ',' << p.y;
}

TEST(WorkingChannels, ExtraModeChangeMarksTheOverlayOnlyWhileItIsEmpty)
{
    MaskedDocument doc;
    doc.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true);
    // Not yet filled: the whole overlay waits.
    EXPECT_TRUE(doc.graph.SetDrawExtraMode_Mask(1));
    EXPECT_EQ(doc.graph.extraDirty.BoundsBox(), RectT<int>(0, 0, 200, 130));
    doc.graph.Validate();
    ASSERT_TRUE(doc.graph.extraFilled);
    // Once the overlay is filled, a new display code changes how it is shown and not what it
    // holds, so no tile is marked for refilling.
    EXPECT_TRUE(doc.graph.SetDrawExtraMode_Mask(2));
    EXPECT_TRUE(doc.graph.extraDirty.isEmpty());
    EXPECT_EQ(doc.graph.DrawExtraMode(), 2);
    // The same code, or a code of a kind not shown, changes nothing.
    EXPECT_FALSE(doc.graph.SetDrawExtraMode_Mask(2));
    // The mask is on display here, so a code for the selection display has no effect.
    EXPECT_FALSE(doc.graph.SetDrawExtraMode_Selection(3));
}

TEST(WorkingChannels, MaskEditMarksOnlyItsTilesOfTheOverlay)
{
    MaskedDocument doc;
    doc.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true);
    doc.graph.Validate();
    shared_ptr<DocumentData> next = nextVersion(doc.owner.current);
    Layer* layer = writableLayer(next, 2);
    // Exactly one 64 x 64 tile, so the marked region can be compared with the painted rectangle
    // itself.
    const RectT<int> painted(64, 64, 128, 128);
    layer->SetMask(Layer::MaskPtr(paintedMask(*layer->mask(), painted, [](int, int) { return 0.0; })));
    // The graph gets the new layer object before the rectangle is invalidated, so that the
    // following Validate refills the tile from the edited mask. No Install runs here: the marking
    // comes from InvalidateLayer with the mask channel.
    doc.graph.UpdateLayersPtr(2, layer, true, next, 1);
    doc.owner.current = next;
    doc.graph.InvalidateLayer(2, ChannelSet(1, ChannelMask), painted);
    EXPECT_EQ(doc.graph.extraDirty.BoundsBox(), painted);
    doc.graph.Validate();
    EXPECT_EQ(overlayAt(doc.graph.extraPyramid, ChannelAlpha, 64, 64), 0.0);
    // One pixel left of the edited tile, where the earlier 0.5 must survive.
    EXPECT_NEAR(overlayAt(doc.graph.extraPyramid, ChannelAlpha, 63, 64), 0.5, 1.0 / 255);
}

// A document with selection 7 of 200 x 130 at offset (10, 5), half selected.
struct SelectedDocument
{
    SelectedDocument()
    {
        shared_ptr<DocumentData> document = newDocument(kSize, -1, {newRaster(1, plane(0.4))});
        shared_ptr<Selection> selection(
            newSelection(7, newMask(kSize, -1, [](int, int) { return 0.5; }), PointT<int>(10, 5)));
        document.data()->AddSelection(selection, 0, 1);
        // The id must be chosen before Install, which then reports that a selection appeared. Only
        // that bit is tested, since a first install may report other changes as well.
        owner.selectionId = 7;
        EXPECT_TRUE(owner.Install(document) & cSceneGraph::SelectionAppeared);
        owner.graph.Validate();
    }
    // A new version whose selection has f written over rect (raster coordinates).
    shared_ptr<DocumentData> edited(const RectT<int>& rect, double value)
    {
        shared_ptr<DocumentData> next = nextVersion(owner.current);
        // The earlier version keeps its own selection; this one is taken out of the new version
        // and replaced by a changed copy under the same id.
        shared_ptr<Selection> old = next.data()->UnlinkSelection(7);
        shared_ptr<Selection> copy(new Selection(*old));
        // The copy has a single holder, so data() writes to it directly without cloning again.
        // paintedMask supplies a separate raster, and the old one stays as the base of comparison.
        copy.data()->SetRaster(
            Selection::RasterPtr(paintedMask(*old->Raster(), rect, [=](int, int) { return value; })));
        next.data()->AddSelection(copy, 0, 1);
        return next;
    }
    TestOwner owner;
    cSceneGraph& graph = owner.graph;
};

TEST(SelectionOverlay, NewVersionMarksOnlyTheChangedTilesMovedByTheOffset)
{
    SelectedDocument doc;
    ASSERT_TRUE(doc.graph.selectionFilled);
    EXPECT_NEAR(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 10, 5), 0.5, 1.0 / 255);
    EXPECT_EQ(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 9, 5), 0.0);
    // Two tiles of the raster: (64, 0) to (128, 64) and (128, 64) to (192, 128).
    shared_ptr<DocumentData> next = doc.edited(RectT<int>(70, 10, 80, 20), 1.0);
    // Zero, because selection 7 was active before and still is; only its pixels differ.
    EXPECT_EQ(doc.owner.Install(next), 0);
    const tRegion<int> marked = doc.graph.selectionDirty;
    // The edit at (70, 10) to (80, 20) lies inside the raster tile (64, 0) to (128, 64). Moved by
    // the offset (10, 5), that tile becomes (74, 5) to (138, 69), and the area of 64 * 64 shows
    // that nothing else is marked.
    EXPECT_EQ(marked.BoundsBox(), RectT<int>(74, 5, 138, 69));
    EXPECT_EQ(marked.area(), 64 * 64);
    doc.graph.Validate();
    // Raster pixel (70, 10) plus the offset is (80, 15), the first edited pixel. Its left
    // neighbour lies in the same refreshed tile and keeps 0.5.
    EXPECT_EQ(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 80, 15), 1.0);
    EXPECT_NEAR(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 79, 15), 0.5, 1.0 / 255);
}

TEST(SelectionOverlay, InvalidatingAnotherSelectionChangesNothing)
{
    SelectedDocument doc;
    doc.graph.InvalidateSelection(8, RectT<int>(0, 0, 10, 10));
    doc.graph.InvalidateSelection(8);
    EXPECT_TRUE(doc.graph.selectionDirty.isEmpty());
    EXPECT_EQ(doc.graph.state, 5);
    // For the active selection the rectangle is taken as given: no offset is added and it is not
    // widened to whole tiles. The state drops from 5 to 4.
    doc.graph.InvalidateSelection(7, RectT<int>(0, 0, 10, 10));
    EXPECT_EQ(doc.graph.selectionDirty.BoundsBox(), RectT<int>(0, 0, 10, 10));
    EXPECT_EQ(doc.graph.state, 4);
}

TEST(SelectionOverlay, RemovedSelectionKeepsTheOverlayUntilTheNextRefreshesItWhole)
{
    SelectedDocument doc;
    shared_ptr<DocumentData> next = nextVersion(doc.owner.current);
    doc.owner.selectionId = 0;
    // The same flag also reports the change from a selection to none.
    EXPECT_EQ(doc.owner.Install(next), int(cSceneGraph::SelectionAppeared));
    doc.graph.Validate();
    EXPECT_NEAR(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 10, 5), 0.5, 1.0 / 255);
    // With no active selection there is nothing to fill from, so Validate leaves the old pixels in
    // place and the whole overlay stays marked for the next selection.
    EXPECT_EQ(doc.graph.selectionDirty.BoundsBox(), RectT<int>(0, 0, 200, 130));

    // A new selection 9 of 1.0 at (0, 0) over 20 x 20: the rest becomes 0.
    shared_ptr<DocumentData> third = nextVersion(next);
    shared_ptr<Selection> other(
        newSelection(9, newMask(SizeT<int>(20, 20), -1, [](int, int) { return 1.0; }), PointT<int>(0, 0)));
    third.data()->AddSelection(other, 0, 1);
    doc.owner.selectionId = 9;
    EXPECT_EQ(doc.owner.Install(third), int(cSceneGraph::SelectionAppeared));
    doc.graph.Validate();
    EXPECT_EQ(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 19, 19), 1.0);
    // This pixel was 0.5 under selection 7 and lies outside the new 20 x 20 raster.
    EXPECT_EQ(overlayAt(doc.graph.selectionPyramid, ChannelSelection, 30, 30), 0.0);
}

TEST(SelectionOverlay, SelectionWorkingChannelShowsItInTheExtraOverlay)
{
    SelectedDocument doc;
    ASSERT_TRUE(doc.graph.SetWorkingChannels(ChannelSet(1, ChannelSelection), true));
    EXPECT_EQ(doc.graph.drawMode, cSceneGraph::DrawSelection);
    // The selection display starts with code 1, where the mask display starts with 0.
    EXPECT_EQ(doc.graph.DrawExtraMode(), 1);
    doc.graph.Validate();
    EXPECT_NEAR(overlayAt(doc.graph.extraPyramid, ChannelAlpha, 10, 5), 0.5, 1.0 / 255);
    // An edit of the active selection follows in the extra overlay.
    doc.graph.InvalidateSelection(7, RectT<int>(0, 0, 64, 64));
    EXPECT_EQ(doc.graph.extraDirty.BoundsBox(), RectT<int>(0, 0, 64, 64));
}

TEST(WorkingChannels, CompositeWaitsBehindAHidingOverlayAndCatchesUpAfterwards)
{
    // Thumbnails off and mask code 4: the overlay hides the composite.
    MaskedDocument doc;
    doc.graph.generateThumbnails = false;
    // The code is set before the mask is shown, so the overlay hides the composite from its first
    // display on.
    doc.graph.SetDrawExtraMode_Mask(4);
    doc.graph.SetWorkingChannels(ChannelSet(1, ChannelMask), true);
    doc.graph.Validate();
    // This copy shares its pixels with the result, so fastIsClone further down can tell whether
    // any compositing has written to the result since.
    const PixelPlane before = doc.graph.result;
    shared_ptr<DocumentData> next = nextVersion(doc.owner.current);
    Layer* layer = writableLayer(next, 1);
    // The painted square crosses the tile edge at 64, and it shows in the composite because layer
    // 2 above has a mask of only 0.5.
    paint(*static_cast<RasterLayer*>(layer)->rwPlane().data(), RectT<int>(0, 0, 70, 70), [](int, int) {
        return Rgba{0, 0, 1, 1};
    });
    doc.owner.Install(next);
    doc.graph.Validate();
    // The state reads as settled although the composite is now behind the document.
    EXPECT_EQ(doc.graph.state, 5);
    EXPECT_TRUE(doc.graph.result.fastIsClone(before));

    // A display code that shows the composite under the mask: the graph is
    // valid as far as the owner can tell, but must catch up.
    EXPECT_TRUE(doc.graph.SetDrawExtraMode_Mask(0));
    doc.graph.Validate();
    // The late composite must equal one built from scratch out of the same version.
    EXPECT_EQ(comparePlanes(doc.graph.result, freshComposite(next)), "");
}

} // namespace
} // namespace CompositingTest
