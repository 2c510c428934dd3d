// Layer and selection edits: where layers go, which layer becomes active,
// what each edit announces, the selection targets and the refusals.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/workspace/WorkspaceVisitors.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

using namespace WorkspaceTest;

namespace {

const SizeT<int> kSize(70, 40);

// Flushes the edit's deferred bits and returns the layer and selection bits.
int announced(WorkSpace& ws, Recorder& rec)
{
    // Bits from edits wait until WSC_AnnounceNow is sent, so each call gives what has gathered
    // since the last announcement. Call it before Commit, which announces by itself and would take
    // the bits along.
    ws.SendWorkSpaceChanges(WSC_AnnounceNow);
    // WSC_AnnounceNow is masked out as well, so an edit that announces nothing gives exactly 0.
    return rec.last() & (WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty |
                         WSC_SelectionList | WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty);
}

// The order of the ids is kept; MoveLayer places the layers in that order.
ActiveLayers layers(std::initializer_list<unsigned> ids)
{
    ActiveLayers a;
    for (unsigned id : ids)
        a.layerIds.append(id);
    return a;
}

shared_ptr<DocumentData> flat124()
{
    // Id 3 is left free: a new layer is expected to take this gap and not the next number, 5.
    return newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 2), newRaster(4, kSize, 4)});
}

} // namespace

TEST(WorkSpaceEditing, AddLayerPlacesNumbersAndActivates)
{
    struct Case
    {
        unsigned reference;
        eInsertMode mode;
        bool activate;
        std::vector<unsigned> order;
        int flags;
    };
    // Layers 1, 2, 4 from the top; the new layer gets id 3.
    constexpr int kAdded = WSC_LayerTree | WSC_LayerList;
    constexpr int kAddedActive = kAdded | WSC_ActiveLayer | WSC_ActiveLayerProperty;
    // Reference 0 names no layer, and InsertBefore then means the top of the parent. Layer 2 is
    // active in each case and is never the reference, so the place can't come from the active
    // layer.
    const Case cases[] = {
        {0, InsertBefore, false, {3, 1, 2, 4}, kAdded},
        {1, InsertBefore, true, {3, 1, 2, 4}, kAddedActive},
        {1, InsertAfter, false, {1, 3, 2, 4}, kAdded},
        {4, InsertAfter, true, {1, 2, 4, 3}, kAddedActive},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        open(ws, flat124());
        ws.SetSingleActiveLayer(2);
        Recorder rec(ws);
        ws.BeginTransaction("New Layer", QString(), BusyCommand);
        // Id 0 means not numbered yet; the id is given when the layer is added.
        shared_ptr<Layer> layer(newRaster(0, kSize, 9));
        EXPECT_EQ(ws.internalAddLayer(layer, c.activate, 0, c.reference, c.mode), 3u);
        EXPECT_EQ(announced(ws, rec), c.flags) << c.reference << "/" << c.mode;
        ws.Commit();
        EXPECT_EQ(childIds(*ws.CurrentDocument()), c.order);
        EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>() << (c.activate ? 3u : 2u));
        // The version must hold the same active layers as the workspace, since undo takes them
        // from there.
        EXPECT_EQ(ws.CurrentDocument()->activeLayers().layerIds, ws.GetActiveLayers().layerIds);
    }
}

TEST(WorkSpaceEditing, RemovingLayersMovesTheActiveLayer)
{
    struct Case
    {
        std::vector<unsigned> ids;
        QList<unsigned> activeAfter;
    };
    // 1, 2, 4 at the top level and group 6 holding 5 at the bottom.
    const Case cases[] = {
        {{1}, {2}}, // top: the one below
        {{2}, {4}}, // middle: the one below
        {{6}, {4}}, // bottom: the one above
        {{5}, {1}}, // nested: the top layer of the root
        {{1, 2, 4, 6}, {}},
    };
    for (const Case& c : cases) {
        WorkSpace ws;
        open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 2), newRaster(4, kSize, 4),
                                     newGroup(6, {newRaster(5, kSize, 5)})}));
        ActiveLayers list;
        for (unsigned id : c.ids)
            list.layerIds.append(id);
        // The layers to be removed are made active first, so each case forces the choice of
        // another active layer.
        ws.SetActiveLayers(list);
        Recorder rec(ws);
        ws.BeginTransaction("Delete", QString(), BusyCommand);
        ws.RemoveLayer(list);
        // Masked to the layer bits, so this case makes no claim about selection bits.
        EXPECT_EQ(announced(ws, rec) &
                      (WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty),
                  WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty);
        ws.Commit();
        EXPECT_EQ(ws.GetActiveLayers().layerIds, c.activeAfter) << c.ids.front();
        for (unsigned id : c.ids)
            EXPECT_FALSE(ws.CurrentDocument()->GetLayer(id));
    }
}

TEST(WorkSpaceEditing, UngroupKeepsTheChildrenInOrder)
{
    // 1, group 6 holding 7 and 8, 2: active ungroup in place, inactive at the top.
    for (bool active : {true, false}) {
        WorkSpace ws;
        open(ws, newDocument(kSize, {newRaster(1, kSize, 1),
                                     newGroup(6, {newRaster(7, kSize, 7), newRaster(8, kSize, 8)}),
                                     newRaster(2, kSize, 2)}));
        ws.SetSingleActiveLayer(active ? 6 : 1);
        ws.BeginTransaction("Ungroup", QString(), BusyCommand);
        // Without its contents only the group goes; the children move up to the top level.
        ws.RemoveLayer(6, /*withContents=*/false);
        ws.Commit();
        const std::vector<unsigned> expected =
            active ? std::vector<unsigned>{1, 7, 8, 2} : std::vector<unsigned>{7, 8, 1, 2};
        EXPECT_EQ(childIds(*ws.CurrentDocument()), expected) << active;
        // Ungrouping the active group activates layer 2, the one below it, and not one of the
        // freed children. An inactive group leaves layer 1 active.
        EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>() << (active ? 2u : 1u));
    }
}

TEST(WorkSpaceEditing, MoveLayersIntoAGroupAndRefuseAMoveIntoItself)
{
    // 5, 3 and group 9 holding 7; move [5, 3] to group 9 at its top.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(3, kSize, 3), newGroup(9, {newRaster(7, kSize, 7)}),
                                 newRaster(5, kSize, 5)}));
    Recorder rec(ws);
    ws.BeginTransaction("Move", QString(), BusyCommand);
    // The top level runs 3, 9, 5, so the layers come from both sides of the group. The list
    // decides their order, not their old places: 5, 3, then 7.
    ws.MoveLayer(layers({5, 3}), 9, 0, InsertBefore);
    EXPECT_EQ(announced(ws, rec), WSC_LayerTree | WSC_LayerList);
    ws.Commit();
    EXPECT_EQ(childIds(*ws.CurrentDocument(), 9), (std::vector<unsigned>{5, 3, 7}));
    EXPECT_EQ(childIds(*ws.CurrentDocument()), (std::vector<unsigned>{9}));

    CriticalLog log;
    const auto* before = ws.CurrentDocument().get();
    ws.BeginTransaction("Move", QString(), BusyCommand);
    // A group inside itself would no longer hang from the root, so both forms of the call, single
    // id and list, have to refuse it.
    ws.MoveLayer(9, 9, 0, InsertBefore);
    ws.MoveLayer(layers({9}), 9, 0, InsertBefore);
    ws.MoveLayer(1234, 0, 0, InsertBefore);
    ws.MoveLayer(5, 7, 0, InsertBefore);
    shared_ptr<Layer> orphan(newRaster(0, kSize, 1));
    // 0 is the answer for a failed add: layer 3 is a raster layer and can't be a parent.
    EXPECT_EQ(ws.internalAddLayer(orphan, true, 3, 0, InsertBefore), 0u);
    ws.RemoveLayer(1234, true);
    ws.Commit();
    // No refused call may have copied the document; Commit then finds nothing to store and the
    // same object stays current.
    EXPECT_EQ(ws.CurrentDocument().get(), before);
    // One message for each of the six refused calls.
    EXPECT_EQ(log.critical().size(), 6);
    EXPECT_TRUE(log.critical().contains("Can't find parent group for LayerId(1234)\n"));
    EXPECT_TRUE(log.critical().contains("NewParentId(7) isn't LayerGroup\n"));
    EXPECT_TRUE(log.critical().contains("ParentId(3) isn't LayerGroup\n"));
}

TEST(WorkSpaceEditing, PropertyEditsAnnounceActiveOrListBits)
{
    // Group 6 holds the single active layer 2; layer 1 is not active.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newGroup(6, {newRaster(2, kSize, 2)})}));
    ws.SetSingleActiveLayer(2);
    Recorder rec(ws);
    ws.BeginTransaction("Edits", QString(), BusyCommand);
    ws.SetLayerName(2, "Active");
    EXPECT_EQ(announced(ws, rec), WSC_ActiveLayerProperty);
    ws.SetLayerName(1, "Other");
    EXPECT_EQ(announced(ws, rec), WSC_LayerList);
    // Layer 2 sits in group 6, so hiding the group hides the active layer too, which adds
    // WSC_ActiveLayer to the tree and list bits.
    ws.SetLayerCommonVisible(6, false);
    EXPECT_EQ(announced(ws, rec), WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer);
    // Locks on the group also count for the active layer inside it, hence the property bit. Layer
    // 1 has no such tie, so locking it gives the list bit alone.
    ws.SetLayerLocks(6, LockAll);
    EXPECT_EQ(announced(ws, rec), WSC_LayerList | WSC_ActiveLayerProperty);
    ws.SetLayerLocks(1, LockAll);
    EXPECT_EQ(announced(ws, rec), WSC_LayerList);
    ws.Commit();
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(2)->name(), QString("Active"));
    // Layer 2 was not hidden itself; the answer takes the hidden group around it into account.
    EXPECT_FALSE(ws.CurrentDocument()->IsLayerVisible(2));

    rec.changes.clear();
    ws.SetSingleActiveLayer(2);
    EXPECT_TRUE(rec.changes.empty()) << "already the single active layer";
}

TEST(WorkSpaceEditing, SelectionActivationAndRasterTargets)
{
    WorkSpace ws;
    open(ws, flat124());
    Recorder rec(ws);

    // No selection yet: a new "Selection 1" with an all-zero 8-bit raster.
    ws.BeginTransaction("Select", QString(), BusyCommand);
    Selection* out = nullptr;
    // Returns the raster to draw into and hands back its selection through out. With nothing
    // active, reuseActive has nothing to reuse and a new selection is made.
    DataChannel* raster = ws.CreateSelectionRaster(out, /*activate=*/true, /*reuseActive=*/true);
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->name(), QString("Selection 1"));
    EXPECT_EQ(raster->width(), kSize.width);
    EXPECT_EQ(raster->type(), int(ChannelTypeUInt8));
    EXPECT_EQ(ws.ActiveSelectionId(), out->id());
    const std::uint8_t on = 255;
    raster->fillRect(RectT<int>(2, 2, 9, 9), &on);
    ws.Commit();
    const unsigned first = ws.ActiveSelectionId();

    // Deselect outside a transaction: reselect id, document counts as changed.
    ws.ClearChangedStatus("doc");
    // Allowed without a transaction. The status was cleared just before, so the change seen below
    // comes from this call alone.
    ws.SetActiveSelection(0);
    EXPECT_EQ(ws.ReselectId(), first);
    EXPECT_TRUE(ws.IsChangedStatus());
    EXPECT_EQ(rec.last() & (WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty | WSC_CurrentVersion),
              WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty | WSC_CurrentVersion);
    // Once a selection is active again there is nothing to reselect, so the remembered id goes
    // back to 0.
    ws.SetActiveSelection(first);
    EXPECT_EQ(ws.ReselectId(), 0u);

    // A locked active selection is copied, never drawn into.
    ws.BeginTransaction("Lock", QString(), BusyCommand);
    ws.SetSelectionLocked(first, true);
    ws.Commit();
    ws.BeginTransaction("Select", QString(), BusyCommand);
    raster = ws.CreateSelectionRaster(out, true, true);
    ws.Commit();
    EXPECT_NE(out->id(), first);
    EXPECT_EQ(out->name(), QString("Selection 2"));
    EXPECT_FALSE(out->isLocked());
    EXPECT_TRUE(ws.CurrentDocument()->GetSelection(first, false)->isLocked());
    // The rasters must be separate objects too, or drawing into the new selection would show in
    // the locked one.
    EXPECT_NE(ws.CurrentDocument()->GetSelection(first, false)->Raster().get(), raster);

    // Moving an inactive selection announces nothing; removing the active one clears it.
    rec.changes.clear();
    ws.BeginTransaction("Move", QString(), BusyCommand);
    // The first selection stopped being active when "Selection 2" was made with activate set.
    ws.TranslateSelection(first, PointT<int>(3, 3));
    EXPECT_EQ(announced(ws, rec), 0);
    const unsigned second = ws.ActiveSelectionId();
    ws.RemoveSelection(second);
    EXPECT_EQ(announced(ws, rec) &
                  (WSC_SelectionList | WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty),
              WSC_SelectionList | WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty);
    ws.Commit();
    EXPECT_EQ(ws.ActiveSelectionId(), 0u);
    EXPECT_EQ(ws.CurrentDocument()->activeSelection(), 0u);
}

TEST(WorkSpaceEditing, LayersBoundsSkipsEmptyHiddenAndExcludedLayers)
{
    // 1 covers 10x10 at (5, 5); 2 is fully transparent; 4 hidden; 3 excluded.
    RasterLayer* empty = newRaster(2, SizeT<int>(8, 8), 0);
    const std::uint8_t zero = 0;
    // The layer has a raster of 8 by 8, but with alpha at 0 everywhere its opacity bounds are
    // empty. It is skipped because useRasterSize is false below.
    empty->rwPlane().data()->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 8, 8), &zero);
    RasterLayer* hidden = newRaster(4, SizeT<int>(8, 8), 0);
    hidden->SetCommonVisible(false);
    shared_ptr<DocumentData> doc = newDocument(kSize, {newRaster(1, SizeT<int>(10, 10), 9, PointT<int>(5, 5)),
                                                       empty, hidden, newRaster(3, kSize, 3)});
    // Layer 3 is on the exclusion list. It fills the whole 70 by 40, so it would add a second
    // rectangle if it were counted.
    LayersBounds bounds(/*useRasterSize=*/false, /*clipToMask=*/false, layers({3}));
    doc->root()->Accept(&bounds);
    ASSERT_EQ(bounds.bounds.size(), 1u);
    // The right and bottom edges lie just past the last pixel: offset 5 plus size 10 gives 15.
    EXPECT_EQ(bounds.bounds.front(), RectT<double>(5, 5, 15, 15));
}
