// Effect lists, masks and blend settings on the workspace: what each edit
// announces, how effect lists move and shrink, the edit target that follows,
// and that the composite follows the edits the graph is told about.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/compositing/cSceneGraph.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <QVector>

#include <cstdint>
#include <vector>

using namespace WorkspaceTest;

namespace {

// At 64 pixels to a tile, the 70-pixel width leaves a second, partial tile covering x 64 to 69.
// Samples taken at x = 66 therefore fail when an edit refreshes only the first tile.
const SizeT<int> kSize(70, 40); // two tiles across

// What an effect edit of the single active layer can announce.
constexpr int kEffectBits = WSC_LayerTree | WSC_LayerCaches | WSC_LayerList | WSC_ActiveLayerProperty;

// Flushes the deferred bits of an edit: tree, caches, working channels and
// the layer bits.
int announced(WorkSpace& ws, Recorder& rec)
{
    // The count taken before the flush tells a new announcement from an old one. If nothing was
    // pending, no record is added and the result is 0, where rec.last() alone would return the
    // bits of some earlier edit. Bits outside the mask, such as history, are dropped, so callers
    // can compare for equality.
    const size_t before = rec.changes.size();
    ws.SendWorkSpaceChanges(WSC_AnnounceNow);
    return rec.changes.size() > before
               ? rec.last() & (WSC_LayerTree | WSC_LayerCaches | WSC_WorkingChannels | WSC_LayerList |
                               WSC_ActiveLayer | WSC_ActiveLayerProperty)
               : 0;
}

ActiveLayers effectsOf(unsigned id, const std::vector<int>& indexes)
{
    // The indexes are passed on in the order given, unsorted and unchecked, because the move and
    // removal tests depend on order, duplicates and bad values reaching the workspace. With an
    // empty list the result still names the layer, which is all ApplyLayerMask needs here.
    ActiveLayers a;
    a.SetActiveEffects(id, QList<int>::fromVector(QVector<int>(indexes.begin(), indexes.end())));
    return a;
}

// Raster layer 2 with effects valued 1..count over raster layer 1.
shared_ptr<DocumentData> withEffects(int count)
{
    // Each effect is appended, so the effect valued v sits at index v - 1. The tests below rely on
    // this when they pass indexes but compare values: removing index 0 takes away value 1. Layers
    // are listed topmost first, so layer 2 covers layer 1.
    RasterLayer* layer = newRaster(2, kSize, 200);
    for (int v = 1; v <= count; ++v)
        layer->AddEffect(newEffect(v), -1);
    return newDocument(kSize, {layer, newRaster(1, kSize, 50)});
}

Layer::MaskPtr maskOf(int value, const SizeT<int>& size = kSize)
{
    // The channel is handed to the returned pointer, which owns it from then on. Every pixel gets
    // the same value, so 0 hides the whole layer and 255 shows all of it.
    DataChannel* mask = new DataChannel(size, ChannelTypeUInt8);
    const std::uint8_t v = std::uint8_t(value);
    mask->fillRect(RectT<int>(0, 0, size.width, size.height), &v);
    return Layer::MaskPtr(SmartPtr<DataChannel>(mask));
}

LayerGroup* passThrough(LayerGroup* group)
{
    // The mode is set while this function still holds the only reference to the combiner, before
    // the group gets it. The group is changed in place and the same pointer comes back, so this
    // has to run before the group goes into an open document.
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(LayerCombiner::PassThrough);
    group->SetCombiner(combiner);
    return group;
}

int compositeRed(WorkSpace& ws, int x, int y)
{
    // The pyramid is requested again on each call and not kept between calls, so a reading taken
    // after a commit reflects that commit.
    return sampleAt(PixelPlane(*ws.SG_DataPyramid()), ChannelRed, x, y);
}

} // namespace

TEST(WorkSpaceEffects, AddAnnouncesByDisabledFlagAndMakesTheEffectTheTarget)
{
    // Position 0 inserts in front. Both -1 and 7, which lies beyond the two existing effects,
    // append and give index 2. A disabled effect changes no pixels, so only the layer list is
    // announced for it and the caches bit must be missing.
    struct Case
    {
        bool disabled;
        int position;
        int index;
        int flags;
    };
    // Layer 2 carries two effects; it is shown, so it has a node.
    const Case cases[] = {{false, 0, 0, WSC_LayerCaches | WSC_LayerList},
                          {true, -1, 2, WSC_LayerList},
                          {false, 7, 2, WSC_LayerCaches | WSC_LayerList}};
    for (const Case& c : cases) {
        WorkSpace ws;
        open(ws, withEffects(2));
        // The caches bit expected below depends on the layer being shown in the graph, so the case
        // stops here if it has no node.
        ASSERT_NE(ws.SceneGraph()->LayerNode(2), nullptr);
        Recorder rec(ws);
        ws.BeginTransaction("Add", QString(), BusyCommand);
        EXPECT_EQ(ws.AddLayerEffect(2, newEffect(9, c.disabled), c.position), c.index);
        // The active-layer bits are part of the comparison although no case expects them: the
        // flush before Commit must not carry them. The change of edit target is checked after
        // Commit through GetActiveLayers.
        EXPECT_EQ(announced(ws, rec) & (WSC_LayerTree | WSC_LayerCaches | WSC_LayerList | WSC_ActiveLayer |
                                        WSC_ActiveLayerProperty),
                  c.flags)
            << c.disabled << "/" << c.position;
        ws.Commit();
        EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>() << 2u);
        EXPECT_TRUE(ws.GetActiveLayers().effectsActive);
        EXPECT_EQ(ws.GetActiveLayers().activeEffects, QList<int>() << c.index);
    }
}

TEST(WorkSpaceEffects, AdjustmentLayersAndMissingIdsCarryNoEffects)
{
    // The adjustment layer has an effect of its own, set through SetAdjustEffect, but that is not
    // an effect list. Adding to it must fail with -1, exactly as adding to the unused id 77 does.
    AdjustLayer* adjustment = new AdjustLayer;
    adjustment->SetId(5);
    adjustment->SetBlendChannels(rgba());
    adjustment->SetAdjustEffect(newEffect(1));
    WorkSpace ws;
    open(ws, newDocument(kSize, {adjustment, newRaster(1, kSize, 50)}));
    const unsigned adjust = 5;
    Recorder rec(ws);
    ws.BeginTransaction("Add", QString(), BusyCommand);
    // The root's address is taken after BeginTransaction, so only the two refused calls could
    // change it. An edit that copied the tree before noticing the bad id would show up as a
    // different pointer.
    const auto* before = ws.CurrentDocument()->root().get();
    EXPECT_EQ(ws.AddLayerEffect(adjust, newEffect(1), 0), -1);
    EXPECT_EQ(ws.AddLayerEffect(77, newEffect(1), 0), -1);
    EXPECT_EQ(announced(ws, rec), 0);
    EXPECT_EQ(ws.CurrentDocument()->root().get(), before) << "nothing was taken for writing";
    ws.Rollback();
}

TEST(WorkSpaceEffects, MovesRotateOrGatherTheListedEffects)
{
    // The listed effects are taken out first and the target index is applied to what remains. With
    // five effects, moving indexes {3, 0} to 1 takes out values 4 and 1, leaves 2, 3, 5 and
    // inserts the block at 1, giving 2, 4, 1, 3, 5 with the block at indexes 1 and 2.
    struct Case
    {
        int count;
        std::vector<int> moved;
        int target;
        std::vector<int> order;
        QList<int> active;
    };
    // In the last case the remaining list is 3, 4, so a block of two cannot start at 3. It starts
    // at 2 instead and fills indexes 2 and 3.
    const Case cases[] = {
        {4, {0}, 2, {2, 3, 1, 4}, {2}},          {4, {3}, 1, {1, 4, 2, 3}, {1}},
        {4, {0}, 9, {2, 3, 4, 1}, {3}},          // beyond the list: the last index
        {4, {0}, -1, {2, 3, 4, 1}, {3}},         // below 0 likewise
        {5, {3, 0}, 1, {2, 4, 1, 3, 5}, {1, 2}}, // the block in the order listed
        {4, {0, 1}, 3, {3, 4, 1, 2}, {2, 3}},    // the block ends at the last position
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        open(ws, withEffects(c.count));
        // With layer 2 as the single active layer, the edit reports the active-layer property bit.
        // Without this call the layer list bit would be expected, as in the disabling test below.
        ws.SetSingleActiveLayer(2);
        Recorder rec(ws);
        ws.BeginTransaction("Move", QString(), BusyCommand);
        ws.MoveLayerEffects(effectsOf(2, c.moved), c.target);
        EXPECT_EQ(announced(ws, rec) & kEffectBits, WSC_LayerCaches | WSC_ActiveLayerProperty)
            << "single active, shown, with enabled effects";
        ws.Commit();
        // The order is compared by effect value and the edit target by index, so the target must
        // follow the moved effects to their new places.
        EXPECT_EQ(effectValues(*ws.CurrentDocument(), 2), c.order) << c.target;
        EXPECT_EQ(ws.GetActiveLayers().activeEffects, c.active);
    }
}

TEST(WorkSpaceEffects, MovesThatNameNothingChangeNothing)
{
    // In turn: an empty list, an effect moved onto its own position, an index past the four
    // effects, a valid index next to a bad one, a negative index and a duplicate. One bad or
    // repeated index voids the whole move; the valid part is not carried out.
    const std::pair<std::vector<int>, int> cases[] = {{{}, 1},     {{2}, 2},  {{7}, 0},
                                                      {{1, 9}, 0}, {{-1}, 0}, {{1, 1}, 0}};
    for (const auto& c : cases) {
        WorkSpace ws;
        open(ws, withEffects(4));
        Recorder rec(ws);
        ws.BeginTransaction("Move", QString(), BusyCommand);
        // An unchanged layer pointer shows that the refused move did not even copy the layer for
        // writing.
        const auto* before = ws.CurrentDocument()->GetLayer(2).get();
        ws.MoveLayerEffects(effectsOf(2, c.first), c.second);
        EXPECT_EQ(announced(ws, rec), 0);
        EXPECT_EQ(ws.CurrentDocument()->GetLayer(2).get(), before);
        ws.Rollback();
    }
}

TEST(WorkSpaceEffects, RemovalKeepsTheRestInOrderAndPicksTheNextTarget)
{
    struct Case
    {
        int count;
        std::vector<int> removed;
        std::vector<int> left;
        QList<int> active;
    };
    // Removing indexes 0 and 2 from values 1 to 4 leaves 2 and 4 with index 0 as the target.
    // Removing the last effect, index 3, moves the target back to 2, the new last index. Indexes
    // may come unsorted, as in {3, 1, 0, 2}, and once no effect is left the target holds no effect
    // at all.
    const Case cases[] = {
        {4, {0, 2}, {2, 4}, {0}}, {4, {}, {}, {}}, // an empty list removes every effect
        {4, {3}, {1, 2, 3}, {2}}, {4, {3, 1, 0, 2}, {}, {}}, {1, {0}, {}, {}},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        open(ws, withEffects(c.count));
        Recorder rec(ws);
        ws.BeginTransaction("Remove", QString(), BusyCommand);
        ws.RemoveLayerEffects(effectsOf(2, c.removed));
        EXPECT_EQ(announced(ws, rec) & kEffectBits, WSC_LayerCaches | WSC_ActiveLayerProperty)
            << "the layer became the single active layer";
        ws.Commit();
        EXPECT_EQ(effectValues(*ws.CurrentDocument(), 2), c.left);
        EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>() << 2u);
        EXPECT_EQ(ws.GetActiveLayers().effectsActive, !c.left.empty());
        EXPECT_EQ(ws.GetActiveLayers().activeEffects, c.active);
    }
}

TEST(WorkSpaceEffects, ChangeReplacesRemovesOrIgnoresEqualParameters)
{
    WorkSpace ws;
    open(ws, withEffects(3));
    ws.SetSingleActiveLayer(2);
    Recorder rec(ws);
    ws.BeginTransaction("Change", QString(), BusyCommand);
    // newEffect(2) below is a different object from the one at index 1 but carries the same value.
    // The unchanged pointer shows that effects are compared by parameters and that an equal one
    // causes no copy.
    const auto* before = ws.CurrentDocument()->GetLayer(2).get();
    ws.ChangeLayerEffect(2, 1, newEffect(2));
    EXPECT_EQ(announced(ws, rec), 0) << "equal parameters";
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(2).get(), before);
    ws.ChangeLayerEffect(2, 5, newEffect(8));
    EXPECT_EQ(announced(ws, rec), 0) << "no effect at that index";

    ws.ChangeLayerEffect(2, 1, newEffect(8));
    EXPECT_EQ(announced(ws, rec) & kEffectBits, WSC_LayerCaches | WSC_ActiveLayerProperty);
    EXPECT_EQ(effectValues(*ws.CurrentDocument(), 2), std::vector<int>({1, 8, 3}));
    // A null effect removes the entry, so the list goes from 1, 8, 3 to 8, 3 and later effects
    // move down by one index.
    ws.ChangeLayerEffect(2, 0, shared_ptr<LayerEffect>());
    ws.Commit();
    EXPECT_EQ(effectValues(*ws.CurrentDocument(), 2), std::vector<int>({8, 3}));
    // Both effective changes belong to one transaction, so the front history entry still holds the
    // document as it was opened.
    EXPECT_EQ(effectValues(*ws.UndoTree().activeState().root->entries.front().document, 2),
              std::vector<int>({1, 2, 3}))
        << "the earlier version keeps its list";
}

TEST(WorkSpaceEffects, DisablingOneOrAllEffects)
{
    WorkSpace ws;
    open(ws, withEffects(2));
    Recorder rec(ws);
    ws.BeginTransaction("Disable", QString(), BusyCommand);
    // Disabling one effect sets a flag on that effect, whereas disabling all sets a state bit on
    // the layer and leaves the single flags alone. That is why effect 0 still reads as enabled at
    // the end, and why switching the layer's effects on again can restore the earlier mix.
    ws.SetLayerEffectDisabled(2, 1, true);
    EXPECT_EQ(announced(ws, rec) & kEffectBits, WSC_LayerCaches | WSC_LayerList);
    ws.SetLayerAllEffectsDisabled(2, true);
    EXPECT_EQ(announced(ws, rec) & kEffectBits, WSC_LayerCaches | WSC_LayerList);
    ws.Commit();
    const Layer* layer = ws.CurrentDocument()->GetLayer(2).get();
    EXPECT_TRUE(layer->effects()[1]->IsDisabled());
    EXPECT_FALSE(layer->effects()[0]->IsDisabled());
    EXPECT_TRUE(layer->state() & StateEffectsDisabled);
    EXPECT_FALSE(
        ws.UndoTree().activeState().root->entries.front().document->GetLayer(2)->effects()[1]->IsDisabled())
        << "the shared effect was copied before the change";
}

TEST(WorkSpaceBlendSettings, AnnouncementsAndInvalidations)
{
    // Each case: the single active layer 2 (a raster layer, or a group holding
    // raster layer 3), the edit, the bits announced.
    struct Case
    {
        const char* what;
        bool group;
        bool passThroughGroup;
        int flags;
        void (*edit)(WorkSpace&);
    };
    // Raster layers answer a visible change with the caches bit, while groups that composite
    // differently need the tree bit. Neutral ranges alter no pixel and announce only the property;
    // raising blackHigh to 40 makes the ranges active and adds the caches bit. Activating a first
    // mask also changes the working channels.
    const Case cases[] = {
        {"another combiner for a raster layer", false, false, WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerCombiner(2, shared_ptr<LayerCombiner>(new LayerCombiner)); }},
        {"another combiner for a group", true, false, WSC_LayerTree | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerCombiner(2, shared_ptr<LayerCombiner>(new LayerCombiner)); }},
        {"neutral ranges where there were none", false, false, WSC_ActiveLayerProperty,
         [](WorkSpace& ws) {
             ws.SetLayerCombinerFilter(
                 2, Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(new LayerCombinerFilter)));
         }},
        {"active ranges where there were none", false, false, WSC_LayerCaches | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) {
             LayerCombinerFilter* f = new LayerCombinerFilter;
             f->thisLayer.blackHigh = 40;
             ws.SetLayerCombinerFilter(2, Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(f)));
         }},
        {"mask channel off for a pass-through group", true, true,
         WSC_LayerTree | WSC_ActiveLayer | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerBlendChannels(2, rgba()); }},
        {"mask channel off for a raster layer", false, false, WSC_ActiveLayer | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerBlendChannels(2, rgba()); }},
        {"first mask, activated, raster layer", false, false,
         WSC_LayerCaches | WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerMask(2, maskOf(255), PointT<int>(3, 4), true); }},
        {"first mask, activated, pass-through group", true, true,
         WSC_LayerTree | WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerMask(2, maskOf(255), PointT<int>(3, 4), true); }},
        {"mask linked", false, false, WSC_ActiveLayerProperty,
         [](WorkSpace& ws) { ws.SetLayerMaskLinked(2, true); }},
    };
    const ChannelSet withMask(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask);
    for (const Case& c : cases) {
        // The two branches have different pointer types, so one is cast to the common base for the
        // conditional to compile.
        Layer* layer =
            c.group ? static_cast<Layer*>(newGroup(2, {newRaster(3, kSize, 90)})) : newRaster(2, kSize, 200);
        if (c.passThroughGroup) passThrough(static_cast<LayerGroup*>(layer));
        // The case's name decides its setup: names starting with "mask channel" get a mask and the
        // mask channel before the document opens, so that the edit has something to switch off.
        // Renaming such a case changes what it tests. The "first mask" cases must start without a
        // mask.
        if (QByteArray(c.what).startsWith("mask channel")) {
            layer->SetMask(maskOf(128));
            layer->SetBlendChannels(withMask);
        }
        WorkSpace ws;
        open(ws, newDocument(kSize, {layer, newRaster(1, kSize, 50)}));
        ws.SetSingleActiveLayer(2);
        Recorder rec(ws);
        ws.BeginTransaction("Edit", QString(), BusyCommand);
        c.edit(ws);
        // The result is compared with all the bits announced() lets through, so an extra bit fails
        // the case just as a missing one does.
        EXPECT_EQ(announced(ws, rec), c.flags) << c.what;
        ws.Commit();
    }
}

TEST(WorkSpaceBlendSettings, FirstActivatedMaskBecomesTheWorkingChannel)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(2, kSize, 200), newRaster(1, kSize, 50)}));
    ws.SetSingleActiveLayer(2);
    ws.BeginTransaction("New Layer Mask", QString(), BusyCommand);
    ws.SetLayerMask(2, maskOf(255), PointT<int>(3, 4), true);
    ws.Commit();
    const Layer* layer = ws.CurrentDocument()->GetLayer(2).get();
    EXPECT_TRUE(layer->blendChannels().flags[ChannelMask]);
    EXPECT_EQ(layer->maskOffset(), PointT<int>(3, 4));
    EXPECT_TRUE(ws.GetActiveLayers().maskActivated);
    EXPECT_EQ(ws.WorkingChannels(), ChannelSet(1, ChannelMask));

    // Removing it clears the edit target and the blend channel, keeping the offset.
    ws.BeginTransaction("Remove Layer Mask", QString(), BusyCommand);
    // A null mask means removal. The offset passed here is (0, 0), yet (3, 4) is expected
    // afterwards, so the offset argument has no effect on removal.
    ws.SetLayerMask(2, Layer::MaskPtr(), PointT<int>(0, 0), false);
    ws.Commit();
    // The layer is looked up again because the transaction may have put a new layer object into
    // the current version.
    layer = ws.CurrentDocument()->GetLayer(2).get();
    EXPECT_FALSE(layer->mask());
    EXPECT_FALSE(layer->blendChannels().flags[ChannelMask]);
    EXPECT_EQ(layer->maskOffset(), PointT<int>(3, 4));
    EXPECT_FALSE(ws.GetActiveLayers().maskActivated);
}

TEST(WorkSpaceBlendSettings, CompositeFollowsEveryEdit)
{
    // Layer 2 (200) over layer 1 (50); the composite is read after each step.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(2, kSize, 200), newRaster(1, kSize, 50)}));
    // Reading the composite before the first edit makes sure it has already been rendered, so
    // later values can only come from tiles refreshed by the edits.
    ASSERT_EQ(compositeRed(ws, 66, 5), 200);
    // Each step is its own transaction and starts from the state the previous one left, so the
    // steps cannot be reordered. The expected value flips between 200 and 50 to make a stale
    // composite visible.
    auto step = [&](void (*edit)(WorkSpace&)) {
        ws.BeginTransaction("Edit", QString(), BusyCommand);
        edit(ws);
        ws.Commit();
        return compositeRed(ws, 66, 5);
    };
    EXPECT_EQ(step([](WorkSpace& ws) { ws.SetLayerMask(2, maskOf(0), PointT<int>(0, 0), false); }), 50)
        << "a mask that hides everything";
    EXPECT_EQ(step([](WorkSpace& ws) { ws.SetLayerMask(2, maskOf(255), PointT<int>(0, 0), false); }), 200)
        << "one mask replaced by another";
    EXPECT_EQ(step([](WorkSpace& ws) { ws.SetLayerMask(2, maskOf(0), PointT<int>(0, 0), false); }), 50);
    EXPECT_EQ(step([](WorkSpace& ws) { ws.SetLayerBlendChannels(2, rgba()); }), 200) << "mask switched off";
    EXPECT_EQ(step([](WorkSpace& ws) {
                  ws.SetLayerBlendChannels(
                      2, ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));
              }),
              50)
        << "and on again";
    // The composite was already 50 and must stay 50: the zero mask turns the layer's alpha to 0,
    // so layer 1 still shows through once the mask is gone.
    EXPECT_EQ(step([](WorkSpace& ws) { ws.ApplyLayerMask(effectsOf(2, {})); }), 50)
        << "the mask baked into alpha";
    const Layer* layer = ws.CurrentDocument()->GetLayer(2).get();
    EXPECT_FALSE(layer->mask());
    EXPECT_EQ(sampleAt(layer->RasterPlane(), ChannelAlpha, 66, 5), 0);
}

TEST(WorkSpaceBlendSettings, EmptyRangesRemoveTheRanges)
{
    LayerCombinerFilter* f = new LayerCombinerFilter;
    // Moving one limit away from its default makes the ranges active, which is why taking them
    // away later must announce the caches bit. Layer 2 is never made active here, so the layer
    // list bit comes in place of the property bit.
    f->underlyingLayer.whiteLow = 100;
    RasterLayer* layer = newRaster(2, kSize, 200);
    layer->SetCombinerFilter(Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(f)));
    WorkSpace ws;
    open(ws, newDocument(kSize, {layer, newRaster(1, kSize, 50)}));
    Recorder rec(ws);
    ws.BeginTransaction("Blend If", QString(), BusyCommand);
    ws.SetLayerCombinerFilter(2, Layer::FilterPtr());
    EXPECT_EQ(announced(ws, rec), WSC_LayerCaches | WSC_LayerList) << "active ranges went away";
    ws.Commit();
    EXPECT_FALSE(ws.CurrentDocument()->GetLayer(2)->combinerFilter());
}

TEST(WorkSpaceBlendSettings, ApplyingARenderedLayersMaskKeepsItsPixels)
{
    // An artistic layer stands for the rendered kinds (text, vector,
    // artistic): applying the mask changes none of their pixels.
    ArtisticLayer::sDataHolder* holder = new ArtisticLayer::sDataHolder;
    holder->visualPlane = PixelPlane(rgba(), ChannelTypeUInt8, kSize);
    const std::uint8_t grey = 90, opaque = 255;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        holder->visualPlane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, 70, 40), &grey);
    holder->visualPlane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 70, 40), &opaque);
    ArtisticLayer* text = new ArtisticLayer;
    text->SetId(4);
    text->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(holder)));
    text->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // A mask of 0 is the telling choice: baked into the pixels as for a raster layer, it would
    // turn alpha from 255 to 0, which the last check would catch.
    text->SetMask(maskOf(0));
    text->SetBlendChannels(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));
    WorkSpace ws;
    open(ws, newDocument(kSize, {text, newRaster(1, kSize, 50)}));
    // Only the address is kept, for comparison after the commit. The layer itself may be replaced,
    // but its plane has to be the same object.
    const PixelPlane* before = &ws.CurrentDocument()->GetLayer(4)->RasterPlane();
    ws.BeginTransaction("Apply Layer Mask", QString(), BusyCommand);
    ws.ApplyLayerMask(effectsOf(4, {}));
    ws.Commit();
    const Layer* layer = ws.CurrentDocument()->GetLayer(4).get();
    EXPECT_FALSE(layer->mask());
    EXPECT_FALSE(layer->blendChannels().flags[ChannelMask]);
    EXPECT_EQ(&layer->RasterPlane(), before) << "the rendered plane is shared, not rewritten";
    EXPECT_EQ(sampleAt(layer->RasterPlane(), ChannelAlpha, 66, 5), 255);
}
