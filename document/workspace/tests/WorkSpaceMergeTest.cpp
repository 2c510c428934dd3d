// Automatic names, merging, rasterising and duplicating on a workspace, and
// the merge commands with their enable flags.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/TextLayer.h"
#include "document/workspace/LayerNameVisitors.h"
#include "document/workspace/UserCommands.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace WorkspaceTest;

namespace {

const SizeT<int> kSize(130, 70); // three tiles across, two down

// A layer named name (a raster layer, or a group for group true).
Layer* named(unsigned id, const QString& name, bool group = false)
{
    // The tests that use this helper look at names, ids and order, so a raster layer is only 4 x 4
    // pixels, and a group has no children.
    Layer* layer = group ? static_cast<Layer*>(newGroup(id, {})) : newRaster(id, SizeT<int>(4, 4), 0);
    layer->SetName(name);
    return layer;
}

// Returns its argument, so a hidden layer can be written directly inside a list of layers.
Layer* hidden(Layer* layer)
{
    layer->SetCommonVisible(false);
    return layer;
}

// A missing layer or one of another kind gives -1, which no 8-bit sample can equal, so the
// comparison fails and no null pointer is used.
int redOf(const WorkSpace& ws, unsigned id, int x, int y)
{
    const auto* raster = dynamic_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(id).get());
    return raster ? sampleAt(*raster->plane(), ChannelRed, x, y) : -1;
}

ActiveLayers ids(std::initializer_list<unsigned> list)
{
    ActiveLayers a;
    for (unsigned id : list)
        a.layerIds.append(id);
    return a;
}

} // namespace

// --- Names ------------------------------------------------------------------

TEST(WorkSpaceNames, EmptyDocumentStartsEachKindAtOne)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {}));
    EXPECT_EQ(ws.NextLayerName(LayerTypeRaster), "Layer 1");
    EXPECT_EQ(ws.NextLayerName(LayerTypeGroup), "Group 1");
    EXPECT_EQ(ws.NextSelectionName(), "Selection 1");
    EXPECT_EQ(ws.NextSnapshotName(), "Checkpoint 1");
}

TEST(WorkSpaceNames, NumbersAfterTheLastBlankCountPerKind)
{
    // Background, Layer 2, a text layer Text 7, Layer 4 with a trailing
    // blank, Layer 4a, Layer4 and a group Group 9 holding Layer 3.
    TextLayer* text = new TextLayer;
    text->SetId(3);
    text->SetName("Text 7");
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(1, "Background"), named(2, "Layer 2"), text, named(4, "Layer 4a"),
                                 named(5, "Layer4"), newGroup(6, {named(7, "Layer 3")})}));
    // The 7 comes from the text layer: all kinds except groups share one counter, whatever word
    // stands before the number. "Layer 4a" and "Layer4" have no number after their last blank.
    EXPECT_EQ(ws.NextLayerName(LayerTypeRaster), "Layer 8");
    EXPECT_EQ(ws.NextLayerName(LayerTypeGroup), "Group 7") << "the helper names its group Group 6";

    WorkSpace other;
    open(other, newDocument(kSize, {named(1, "Layer 4 "), named(2, "Group 9", /*group=*/true),
                                    named(3, "Layer 9 x")}));
    // The trailing blank does not hide the 4. "Layer 9 x" ends in a word and adds nothing, so the
    // next number is 5 and not 10.
    EXPECT_EQ(other.NextLayerName(LayerTypeRaster), "Layer 5") << "a group's number does not count";
    EXPECT_EQ(other.NextLayerName(LayerTypeGroup), "Group 10");
}

TEST(WorkSpaceNames, CountersNameAnInsertedTreeWithoutAnotherWalk)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(1, "Layer 4"), named(2, "Group 2", /*group=*/true)}));
    int counters[7];
    ws.FillMaxLayerNameId(counters);
    // Entry 0 holds the largest group number and entry 1 the largest number of the other kinds.
    EXPECT_EQ(counters[0], 2);
    EXPECT_EQ(counters[1], 4);
    QStringList names;
    // Each call raises the counter it used. The other kinds go from 4 to 5, 6 and 7 and the group
    // from 2 to 3, although none of these layers is in the document yet.
    for (eLayerType kind : {LayerTypeRaster, LayerTypeText, LayerTypeGroup, LayerTypeRaster})
        names << ws.NextLayerName(kind, counters);
    EXPECT_EQ(names, QStringList({"Layer 5", "Layer 6", "Group 3", "Layer 7"}));
    for (int k = 2; k < 7; ++k)
        EXPECT_EQ(counters[k], 0);
}

// source is the name of the layer to copy, and existing lists names already taken by other layers
// in the document.
struct DuplicateCase
{
    const char* source;
    std::vector<const char*> existing;
    const char* expected;
};

class WorkSpaceDuplicateNames : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(WorkSpaceDuplicateNames, FollowsTheCopyNumbering)
{
    const DuplicateCase& c = GetParam();
    auto doc = newDocument(kSize, {named(1, c.source)});
    unsigned id = 2;
    // The ids go on from 2 because the source layer already has id 1.
    for (const char* name : c.existing)
        doc.data()->rwRoot().data()->AddChild(shared_ptr<Layer>(named(id++, name)), 0, InsertBefore);
    WorkSpace ws;
    open(ws, doc);
    EXPECT_EQ(ws.LayerDuplicateName(c.source), c.expected);
}

// A name splits into a base and a copy number. "Sky copy" counts as 1 and "Sky copy 7" as 7; the
// largest number plus one is used, and 1 is left unwritten. So "Sky copy 0" gives 0 + 1, written
// "Sky copy". An unreadable number counts as 1, a tab is as good as a blank, and -3 is no copy
// number at all. "Sky copy copy" has the base "Sky copy", so it does not count for "Sky".
INSTANTIATE_TEST_SUITE_P(Table, WorkSpaceDuplicateNames,
                         ::testing::Values(DuplicateCase{"Sky", {}, "Sky copy"},
                                           DuplicateCase{"Sky", {"Sky copy"}, "Sky copy 2"},
                                           DuplicateCase{"Sky copy", {"Sky copy 2"}, "Sky copy 3"},
                                           DuplicateCase{"Sky copy 7", {}, "Sky copy 8"},
                                           DuplicateCase{"Sky copy x", {}, "Sky copy 2"},
                                           DuplicateCase{"Sky copy 0", {}, "Sky copy"},
                                           DuplicateCase{"Sea copybook", {}, "Sea copybook copy"},
                                           DuplicateCase{"Sky copy -3", {}, "Sky copy -3 copy"},
                                           DuplicateCase{"Sky", {"Sky copy copy"}, "Sky copy"},
                                           DuplicateCase{"Sky", {"Sky copy\t5"}, "Sky copy 6"}));

TEST(WorkSpaceNames, SelectionsAndLargestLayerId)
{
    auto doc = newDocument(kSize, {newGroup(9, {named(12, "a")}), named(3, "b")});
    shared_ptr<Selection> s1 = newSelection(1, "Selection 4", false, kSize);
    shared_ptr<Selection> s2 = newSelection(2, "Mask copy", false, kSize);
    doc.data()->AddSelection(s1, 0, 0);
    doc.data()->AddSelection(s2, 0, 0);
    WorkSpace ws;
    open(ws, doc);
    // The 4 of "Selection 4" is the largest number among the selections. "Mask copy" ends in no
    // number.
    EXPECT_EQ(ws.NextSelectionName(), "Selection 5");
    // No selection is called "Mask" here. The existing copy alone is enough to make the next one
    // number 2.
    EXPECT_EQ(ws.SelectionDuplicateName("Mask"), "Mask copy 2");
    FnMaxLayerId maxId;
    // The visitor also goes into groups: the largest id, 12, belongs to the child of group 9.
    ws.CurrentDocument()->root()->Accept(&maxId);
    EXPECT_EQ(maxId.maxId, 12u);
}

// --- Merge --------------------------------------------------------------------

// From the top: C (grey 200 over the left 40 columns), B (hidden, 120, whole),
// A (50, whole). A composite that drew B would show 120 on the right.
shared_ptr<DocumentData> cba()
{
    // The hidden layer lies between the two visible ones, so the tests can tell whether it was
    // drawn, dropped or kept in its place.
    return newDocument(kSize, {newRaster(3, SizeT<int>(40, 70), 200), hidden(newRaster(2, kSize, 120)),
                               newRaster(1, kSize, 50)});
}

TEST(WorkSpaceMerge, MergeAllDropsHiddenLayersAndKeepsTheBottomVisibleIdentity)
{
    WorkSpace ws;
    open(ws, cba());
    // The active layer is the hidden one. MergeAll works on the whole document whichever layer is
    // listed.
    UserCommands::MergeLayer(&ws, ids({2}), UserCommands::MergeAll);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1}));
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(1)->name(), "Layer 1");
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(1)->LayerType(), LayerTypeRaster);
    // Column 5 lies under the 40 columns of the top layer and shows 200. Column 100 lies beyond
    // them and shows the 50 of the bottom layer.
    EXPECT_EQ(redOf(ws, 1, 5, 5), 200);
    EXPECT_EQ(redOf(ws, 1, 100, 60), 50);
    EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>({1}));
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, "Merge All");

    ws.Undo();
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({3, 2, 1}));
}

TEST(WorkSpaceMerge, MergeVisibleKeepsHiddenLayersWhereTheyStand)
{
    // Table: the document, the expected top-level ids and the merged id.
    struct Case
    {
        // Names the case in the failure output through SCOPED_TRACE.
        const char* what;
        std::function<shared_ptr<DocumentData>()> doc;
        std::vector<unsigned> expected;
        unsigned mergedId;
    };
    const std::vector<Case> cases = {
        {"C, hidden B, A: merged at C's place above B", cba, {1, 2}, 1},
        {"hidden H1, C, A: merged directly below H1",
         [] {
             return newDocument(
                 kSize, {hidden(newRaster(9, kSize, 10)), newRaster(3, kSize, 200), newRaster(1, kSize, 50)});
         },
         {9, 1},
         1},
        {"group G of hidden H and K: H lifted out below the merged layer",
         [] {
             return newDocument(kSize,
                                {newGroup(5, {hidden(newRaster(6, kSize, 10)), newRaster(7, kSize, 90)})});
         },
         {5, 6},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        open(ws, c.doc());
        // MergeVisible does not depend on which layer is active, but an empty list would merge
        // nothing, so the first top-level id is passed.
        UserCommands::MergeLayer(&ws, ids({childIds(*ws.CurrentDocument()).front()}),
                                 UserCommands::MergeVisible);
        // In the first case 3, 2, 1 becomes 1, 2: the result has the id of the bottom visible
        // layer but stands where the top visible one stood. In the last case group 5 itself turns
        // into a raster layer, and its hidden child 6 moves out to the top level.
        EXPECT_EQ(childIds(*ws.CurrentDocument()), c.expected);
        EXPECT_EQ(ws.CurrentDocument()->GetLayer(c.mergedId)->LayerType(), LayerTypeRaster);
        EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>({c.mergedId}));
    }
}

TEST(WorkSpaceMerge, NothingActiveMergesNothing)
{
    WorkSpace ws;
    open(ws, cba());
    const auto* before = ws.CurrentDocument().get();
    Recorder rec(ws);
    UserCommands::MergeLayer(&ws, ActiveLayers(), UserCommands::MergeAll);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({3, 2, 1}));
    // The same address means that not even an equal new version of the document was made.
    EXPECT_EQ(ws.CurrentDocument().get(), before);
}

TEST(WorkSpaceMerge, EveryLayerHiddenGivesAFreshIdAndName)
{
    WorkSpace ws;
    // The hidden layers lend neither id nor number to the result. Counting on from them would give
    // id 5 and "Layer 7", where the test expects 1 for both, as in an empty document.
    open(ws, newDocument(kSize, {hidden(named(4, "Layer 6")), hidden(newRaster(2, kSize, 10))}));
    UserCommands::MergeLayer(&ws, ids({2}), UserCommands::MergeAll);
    ASSERT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1}));
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(1)->name(), "Layer 1");
    // Nothing visible was there to draw, so the merged layer reads 0.
    EXPECT_EQ(redOf(ws, 1, 5, 5), 0);
}

TEST(WorkSpaceMerge, ListedLayersCompositeInListOrderAndTakeTheDeepestLatestPlace)
{
    // From the top: X, 5, Y, 3. [5, 3] composites 5 over 3 and stands below Y.
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(8, "X"), newRaster(5, SizeT<int>(40, 70), 200), named(9, "Y"),
                                 newRaster(3, kSize, 50)}));
    ws.CurrentDocument()->GetLayer(3).get(); // present
    // The name is written straight into the current version, without a transaction and so without
    // an undo step. It differs from the automatic "Layer 3", which shows that the merged layer
    // keeps its name.
    const_cast<Layer*>(ws.CurrentDocument()->GetLayer(3).get())->SetName("Three");
    // The first listed layer is drawn on top: 5 covers the left 40 columns with 200, and 3 shows
    // its 50 to the right of them.
    UserCommands::MergeLayer(&ws, ids({5, 3}), UserCommands::MergeLayers);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({8, 9, 3}));
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(3)->name(), "Three");
    EXPECT_EQ(redOf(ws, 3, 5, 5), 200);
    EXPECT_EQ(redOf(ws, 3, 100, 5), 50);

    // Listed the other way round, 3 (opaque everywhere) hides 5; 5 takes the place.
    WorkSpace reversed;
    open(reversed, newDocument(kSize, {newRaster(5, SizeT<int>(40, 70), 200), newRaster(3, kSize, 50)}));
    // Layer 5 is above 3 in the document but second in the list. The list decides, so its 200 is
    // covered and column 5 reads 50.
    UserCommands::MergeLayer(&reversed, ids({3, 5}), UserCommands::MergeLayers);
    EXPECT_EQ(childIds(*reversed.CurrentDocument()), std::vector<unsigned>({5}));
    EXPECT_EQ(redOf(reversed, 5, 5, 5), 50);
}

TEST(WorkSpaceMerge, ListOfAllTopLevelLayersMergesAllAndDropsHidden)
{
    WorkSpace ws;
    open(ws, cba());
    // Naming every top-level layer has the effect of MergeAll. Hidden layer 2 is neither drawn nor
    // kept, even though it is listed.
    UserCommands::MergeLayer(&ws, ids({3, 2, 1}), UserCommands::MergeLayers);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1}));
    EXPECT_EQ(redOf(ws, 1, 100, 5), 50) << "hidden B is not drawn";
}

TEST(WorkSpaceMerge, MemberInsideGroupMergesWithoutTheGroupAndAMissingIdIsReported)
{
    // Top: 4, group 5 of {6, 7}; [4, 6, 99]: 99 does not exist.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(4, SizeT<int>(40, 70), 200),
                                 newGroup(5, {newRaster(6, kSize, 60), newRaster(7, kSize, 10)})}));
    // Catches the messages so that the report about the missing id can be compared. The log has to
    // exist before the merge runs.
    CriticalLog log;
    UserCommands::MergeLayer(&ws, ids({4, 6, 99}), UserCommands::MergeLayers);
    EXPECT_EQ(log.critical(), QStringList({"Can't find parent group for LayerId(99)\n"}));
    // The result takes the top-level place of 4 and not the place of 6 inside the group, although
    // 6 comes later in the list.
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({4, 5}));
    EXPECT_EQ(childIds(*ws.CurrentDocument(), 5), std::vector<unsigned>({7}));
    EXPECT_EQ(redOf(ws, 4, 5, 5), 200);
    // The 60 is from layer 6. Its neighbour 7 was not listed, so it is not drawn and stays in the
    // group.
    EXPECT_EQ(redOf(ws, 4, 100, 5), 60);
}

// --- Rasterize ------------------------------------------------------------------

TEST(WorkSpaceRasterize, MaskedLayerBakesTheMaskIntoAlpha)
{
    // An artistic layer stands for the kinds with a rendered plane of their
    // own (text, vector, artistic): they rasterise alike, and it needs no fonts.
    ArtisticLayer::sDataHolder* holder = new ArtisticLayer::sDataHolder;
    // The rendered plane is filled by hand with opaque grey, so every change in the alpha read
    // later must come from the mask.
    holder->visualPlane = PixelPlane(rgba(), ChannelTypeUInt8, SizeT<int>(70, 70));
    const std::uint8_t grey = 90, opaque = 255, half = 128;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        holder->visualPlane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, 70, 70), &grey);
    holder->visualPlane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(0, 0, 70, 70), &opaque);
    ArtisticLayer* text = new ArtisticLayer;
    text->SetId(4);
    text->SetName("Title");
    text->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(holder)));
    text->SetBlendChannels(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    text->SetCombiner(combiner);
    DataChannel* mask = new DataChannel(SizeT<int>(70, 70), ChannelTypeUInt8);
    mask->fillRect(RectT<int>(0, 0, 70, 70), &opaque);
    // This fill has to follow the opaque one, since it overwrites part of it: columns 0 to 64 of
    // the first ten rows become 128.
    mask->fillRect(RectT<int>(0, 0, 65, 10), &half);
    text->SetMask(Layer::MaskPtr(SmartPtr<DataChannel>(mask)));
    text->SetCombinerFilter(Layer::FilterPtr(SmartPtr<LayerCombinerFilter>(new LayerCombinerFilter)));

    WorkSpace ws;
    open(ws, newDocument(kSize, {text, newRaster(1, kSize, 10)}));
    ws.SetSingleActiveLayer(4);
    // Created after the active layer is set, so that last() holds the change sent by the
    // rasterising.
    Recorder rec(ws);
    UserCommands::RasterizeLayer(&ws, ws.GetActiveLayers(), QString());
    const auto* r = dynamic_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(4).get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({4, 1}));
    EXPECT_EQ(r->name(), "Title");
    EXPECT_FALSE(r->mask());
    EXPECT_FALSE(r->combinerFilter());
    // The combiner is taken over as the same object, not as a copy with equal settings.
    EXPECT_EQ(r->combiner().get(), combiner.get());
    // The mask channel is gone from the blend channels, since its effect now sits in the alpha.
    EXPECT_EQ(r->blendChannels(), rgba());
    // The half mask reaches one column beyond the first 64. Column 64 must still read 128 and
    // column 65 the full 255, so a mask applied to one tile only would fail here.
    EXPECT_EQ(sampleAt(*r->plane(), ChannelAlpha, 64, 5), 128) << "across the tile edge";
    EXPECT_EQ(sampleAt(*r->plane(), ChannelAlpha, 65, 5), 255);
    // The mask acts on alpha alone. The colour stays at 90 and is not multiplied by it.
    EXPECT_EQ(sampleAt(*r->plane(), ChannelRed, 5, 5), 90);
    EXPECT_TRUE(rec.last() & (WSC_ActiveLayer | WSC_ActiveLayerProperty))
        << "the single active layer changed";
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, "Rasterize Layer");
}

TEST(WorkSpaceRasterize, RasterGroupAndMultipleIdsAreRefused)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 10), newGroup(2, {newRaster(3, kSize, 20)})}));
    // An unchanged root address shows that no new layer tree was made, which is stricter than
    // comparing ids.
    const auto* before = ws.CurrentDocument()->root().get();
    // The lists are a layer that is already raster, a group, two layers at once, and an id that
    // does not exist.
    for (const ActiveLayers& list : {ids({1}), ids({2}), ids({1, 3}), ids({42})}) {
        UserCommands::RasterizeLayer(&ws, list, QString());
        EXPECT_EQ(ws.CurrentDocument()->root().get(), before);
    }
    EXPECT_EQ(redOf(ws, 1, 5, 5), 10);
}

// --- Duplicate ------------------------------------------------------------------

TEST(WorkSpaceDuplicate, CopiesStandAboveTheFirstActiveLayerWithFreshIds)
{
    // Top: 2 "Sky", 7 "Sea", 9; 9 is active.
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(2, "Sky"), named(7, "Sea"), named(9, "Land")}));
    ws.SetSingleActiveLayer(9);
    UserCommands::Duplicate(&ws, ws.CurrentDocument(), ids({2, 7}), PointT<int>(0, 0), QString(), QString());
    // Taken after the command, because a reference from before it would belong to the earlier
    // version of the document.
    const DocumentData& doc = *ws.CurrentDocument();
    // New ids follow the largest one, 9, and are given out from the end of the list: "Sea" gets 10
    // and "Sky" 11. From top to bottom the copies still stand in the listed order.
    EXPECT_EQ(childIds(doc), std::vector<unsigned>({2, 7, 11, 10, 9}));
    EXPECT_EQ(doc.GetLayer(11)->name(), "Sky copy");
    EXPECT_EQ(doc.GetLayer(10)->name(), "Sea copy");
    EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>({11, 10}));
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name,
              "Duplicate Layers");
    const auto* original = static_cast<const RasterLayer*>(doc.GetLayer(2).get());
    const auto* copy = static_cast<const RasterLayer*>(doc.GetLayer(11).get());
    EXPECT_EQ(copy->plane().constData(), original->plane().constData()) << "pixels shared until written";
}

TEST(WorkSpaceDuplicate, LockedGroupSendsCopiesToTheRootTopAndGroupsGetDeepIds)
{
    LayerGroup* locked = newGroup(3, {named(4, "Inner")});
    locked->SetLayerLocks(LockAll);
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(1, "Top"), locked}));
    // The active layer lies inside the locked group, so the copy cannot be placed beside it and
    // goes to the top of the root.
    ws.SetSingleActiveLayer(4);
    UserCommands::Duplicate(&ws, ws.CurrentDocument(), ids({3}), PointT<int>(0, 0), QString(), "Renamed");
    const DocumentData& doc = *ws.CurrentDocument();
    EXPECT_EQ(childIds(doc), std::vector<unsigned>({5, 1, 3}));
    EXPECT_EQ(childIds(doc, 5), std::vector<unsigned>({6}));
    // The given name is used for the copied group only. Its child gets an automatic copy name.
    EXPECT_EQ(doc.GetLayer(5)->name(), "Renamed");
    EXPECT_EQ(doc.GetLayer(6)->name(), "Inner copy");
    EXPECT_EQ(childIds(doc, 3), std::vector<unsigned>({4})) << "the source group keeps its child";
}

TEST(WorkSpaceDuplicate, FromAnotherDocumentNamesByCountersAndMoves)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {named(1, "Layer 3")}));
    auto other = newDocument(kSize, {newGroup(4, {newRaster(5, SizeT<int>(8, 8), 30)})});
    UserCommands::Duplicate(&ws, other, ids({4}), PointT<int>(3, 2), QString(), QString());
    const DocumentData& doc = *ws.CurrentDocument();
    EXPECT_EQ(childIds(doc), std::vector<unsigned>({2, 1}));
    // A source from another document is named by the target's counters and not as a copy. The
    // target has no group, so the group gets 1, and its child follows "Layer 3" with 4.
    EXPECT_EQ(doc.GetLayer(2)->name(), "Group 1");
    EXPECT_EQ(doc.GetLayer(3)->name(), "Layer 4");
    // The 8 x 8 layer is moved by (3, 2), so its bounds run from (3, 2) to (11, 10). The offset
    // reaches layers inside a copied group too.
    EXPECT_EQ(doc.GetLayer(3)->OpacityBounds(), RectT<int>(3, 2, 11, 10));
    EXPECT_EQ(other->GetLayer(5)->OpacityBounds(), RectT<int>(0, 0, 8, 8)) << "the source is untouched";
    EXPECT_EQ(ws.UndoTree().ActiveGroup(ws.UndoTree().activeState())->entries.back().name, "Copy Layer");
}

// --- Merge flags ------------------------------------------------------------------

TEST(UserCommandsMergeFlags, Table)
{
    struct Case
    {
        const char* what;
        std::function<shared_ptr<DocumentData>()> doc;
        ActiveLayers active;
        int expected;
    };
    // Returns a factory and not a document, so each case builds its own layers when it runs.
    auto three = [](bool hideOne) {
        return [hideOne] {
            Layer* b = newRaster(2, kSize, 20);
            if (hideOne) hidden(b);
            return newDocument(kSize, {newRaster(1, kSize, 10), b, newRaster(3, kSize, 30)});
        };
    };
    // The flags add up. One active layer among several gives 8, a hidden layer in the document
    // adds 4, and an active visible group with children adds 1. Two active layers give 2 alone,
    // and nothing active gives 0.
    const std::vector<Case> cases = {
        {"one active of three visible", three(false), ids({1}), 8},
        {"one active, another hidden", three(true), ids({1}), 12},
        {"two active", three(false), ids({1, 3}), 2},
        {"a visible group with children",
         [] {
             return newDocument(kSize, {newGroup(4, {newRaster(5, kSize, 1)}), newRaster(1, kSize, 1)});
         },
         ids({4}), 1 | 8},
        {"nothing active", three(false), ActiveLayers(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        open(ws, c.doc());
        EXPECT_EQ(UserCommands::MergeFlags(&ws, c.active), c.expected);
    }
}

// --- Flattening a loaded document as the main window does ------------------------

namespace {

// Counts layers at every depth. A group adds its contents but not itself, so an empty group counts
// 0.
int nonGroupLayers(const LayerGroup* group)
{
    int n = 0;
    for (const shared_ptr<Layer>& child : group->children())
        n += child->LayerType() == LayerTypeGroup
                 ? nonGroupLayers(static_cast<const LayerGroup*>(child.get()))
                 : 1;
    return n;
}

// Searches from the top and goes into each group before the next sibling. Null means there are
// only groups or nothing, so a caller has to know that a layer exists.
const Layer* firstNonGroup(const LayerGroup* group)
{
    for (const shared_ptr<Layer>& child : group->children()) {
        if (child->LayerType() != LayerTypeGroup) return child.get();
        if (const Layer* inner = firstNonGroup(static_cast<const LayerGroup*>(child.get()))) return inner;
    }
    return nullptr;
}

// The load-time flattening: a temporary workspace without previews; one
// non-raster layer is rasterised, any other count merged, one raster layer kept.
shared_ptr<DocumentData> flattenLoaded(const shared_ptr<DocumentData>& loaded)
{
    WorkSpace ws;
    // Set before the document is opened, so that opening it already makes no previews.
    ws.SetGenerateThumbnail(false);
    open(ws, loaded);
    const LayerGroup* root = ws.CurrentDocument()->root().get();
    const int count = nonGroupLayers(root);
    // The count is tested first, so firstNonGroup() cannot return null here. Rasterising works on
    // the document's own active layers, so a caller must have made that one layer active. A count
    // of 0 goes on to the merge.
    if (count == 1 && firstNonGroup(root)->LayerType() != LayerTypeRaster)
        UserCommands::RasterizeLayer(&ws, ws.GetActiveLayers(), QString());
    else if (count != 1)
        UserCommands::MergeLayer(&ws, ws.GetActiveLayers(), UserCommands::MergeAll);
    // Switching the previews off must not take the thumbnail context away.
    EXPECT_TRUE(ws.ThumbnailContext() != nullptr);
    // The shared pointer keeps the flattened version alive after the temporary workspace has
    // ended.
    return ws.CurrentDocument();
}

// Builds a layer that carries its own finished plane: opaque, in one grey, and needing no
// rendering. The holder passes to the layer through its smart pointer.
ArtisticLayer* newArtistic(unsigned id, const SizeT<int>& size, int grey)
{
    ArtisticLayer::sDataHolder* holder = new ArtisticLayer::sDataHolder;
    holder->visualPlane = PixelPlane(rgba(), ChannelTypeUInt8, size);
    const std::uint8_t value = std::uint8_t(grey), opaque = 255;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        holder->visualPlane.channelReadWrite(c)->fillRect(RectT<int>(0, 0, size.width, size.height), &value);
    holder->visualPlane.channelReadWrite(ChannelAlpha)
        ->fillRect(RectT<int>(0, 0, size.width, size.height), &opaque);
    ArtisticLayer* layer = new ArtisticLayer;
    layer->SetId(id);
    layer->SetDataHolder(ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(holder)));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return layer;
}

} // namespace

TEST(WorkSpaceFlatten, LayeredDocumentBecomesTheGraphsMergedImage)
{
    // Five layers in two groups, a rendered layer, a masked layer straddling a
    // tile edge, a hidden layer; the top group at half opacity.
    RasterLayer* masked = newRaster(4, SizeT<int>(70, 40), 220, PointT<int>(30, 20));
    DataChannel* mask = new DataChannel(SizeT<int>(70, 40), ChannelTypeUInt8);
    const std::uint8_t some = 100;
    mask->fillRect(RectT<int>(0, 0, 70, 40), &some);
    masked->SetMask(Layer::MaskPtr(SmartPtr<DataChannel>(mask)));
    masked->SetBlendChannels(ChannelSet(5, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha, ChannelMask));
    LayerGroup* top = newGroup(10, {newArtistic(3, SizeT<int>(30, 30), 170), masked});
    shared_ptr<LayerCombiner> half(new LayerCombiner);
    half.data()->SetOpacityCoeff(0.5f);
    top->SetCombiner(half);
    auto original = newDocument(kSize, {top, hidden(newRaster(5, kSize, 7)),
                                        newGroup(11, {newRaster(2, SizeT<int>(65, 65), 80, PointT<int>(1, 1)),
                                                      newRaster(1, kSize, 30)})});
    // Merging does nothing when no layer is active, and flattenLoaded() passes on the document's
    // active layers, so one has to be set before the document is used.
    original.data()->rwActiveLayers().SetSingleActiveLayer(3);

    WorkSpace reference;
    open(reference, original);
    // A copy of the image the scene graph composes from the unflattened layers. The merged pixels
    // are measured against it, so no blend result has to be worked out by hand.
    const PixelPlane expected(*reference.SG_DataPyramid());

    const shared_ptr<DocumentData> flat = flattenLoaded(original);
    ASSERT_EQ(flat->root()->children().size(), 1u);
    const auto* result = dynamic_cast<const RasterLayer*>(flat->root()->children().front().get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->id(), 11u) << "the bottom-most visible top-level layer's id";
    // Differences are summed over 130 x 70 pixels in three colour channels, so a mismatch is
    // reported as one number and not as thousands of failures. Alpha is not part of the
    // comparison.
    int differences = 0;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        for (int y = 0; y < kSize.height; ++y)
            for (int x = 0; x < kSize.width; ++x)
                differences += sampleAt(*result->plane(), c, x, y) != sampleAt(expected, c, x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_NE(sampleAt(expected, ChannelRed, 35, 25), 30) << "the fixture draws the upper group";
    // The five include the hidden layer, which the merge dropped from the result but must not
    // remove from the source.
    EXPECT_EQ(nonGroupLayers(original->root().get()), 5) << "the loaded version is untouched";
}

TEST(WorkSpaceFlatten, SingleRenderedLayerIsRasterizedAndSingleRasterKept)
{
    auto rendered = newDocument(kSize, {newGroup(6, {newArtistic(3, SizeT<int>(20, 20), 170)})});
    rendered.data()->rwActiveLayers().SetSingleActiveLayer(3);
    const shared_ptr<DocumentData> flat = flattenLoaded(rendered);
    EXPECT_EQ(flat->GetLayer(3)->LayerType(), LayerTypeRaster);
    // The layer is replaced in place with its id and its group. Only a merge would have removed
    // the group.
    EXPECT_EQ(childIds(*flat, 6), std::vector<unsigned>({3}));

    auto plain = newDocument(kSize, {newRaster(1, kSize, 10)});
    const shared_ptr<DocumentData> kept = flattenLoaded(plain);
    // The same pixel address on both sides shows that a single raster layer passes through without
    // being composed or copied.
    EXPECT_EQ(static_cast<const RasterLayer*>(kept->GetLayer(1).get())->plane().constData(),
              static_cast<const RasterLayer*>(plain->GetLayer(1).get())->plane().constData());
}
