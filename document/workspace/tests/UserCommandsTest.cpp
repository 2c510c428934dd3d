// The layer, guide and visibility commands: their steps, where new layers
// go, and toggles answered from the history.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/history/UndoRedo.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/workspace/GuideToolWS.h"
#include "document/workspace/UserCommands.h"

#include <gtest/gtest.h>

using namespace WorkspaceTest;

namespace {

// Both sides matter below: the thumbnail check works out its height from this 130 by 70 shape.
const SizeT<int> kSize(130, 70);

// Keeps the ids in the order given, and the order counts: ArrangeLayersFlags answers 15 for {2, 3}
// but 9 for {3, 2}.
ActiveLayers ids(std::initializer_list<unsigned> list)
{
    ActiveLayers a;
    for (unsigned id : list)
        a.layerIds.append(id);
    return a;
}

// Looks the group up afresh on each call, so it follows the history as commands run. It counts on
// there being an active group, so open a document before calling it.
const UndoRedo& steps(const WorkSpace& ws)
{
    return *ws.UndoTree().ActiveGroup(ws.UndoTree().activeState());
}

} // namespace

TEST(UserCommands, NewLayersGoBesideOrIntoTheActiveLayerByLocks)
{
    // Top: 1, unlocked group 2 of {3}, locked group 4 of {5}.
    LayerGroup* locked = newGroup(4, {newRaster(5, kSize, 1)});
    // Set on the bare layer before the document is opened, so the lock belongs to the first
    // version and adds no step.
    locked->SetLayerLocks(LockAll);
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newGroup(2, {newRaster(3, kSize, 1)}), locked}));

    // Layer 2 is itself an unlocked group, so the new layer goes inside it, ahead of 3, and not
    // beside it.
    const unsigned a = UserCommands::CreateRasterLayer(&ws, ids({2}), InsertBefore);
    EXPECT_EQ(childIds(*ws.CurrentDocument(), 2), std::vector<unsigned>({a, 3})) << "front of the open group";
    EXPECT_EQ(steps(ws).entries.back().name, "New Layer");
    // Five layers are there already, groups counted, which gives 6; counting raster layers alone
    // would give 4.
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(a)->name(), "Layer 6");
    QImage preview;
    EXPECT_TRUE(ws.CurrentDocument()->GetLayer(a)->GetThumbnail(preview, false, -1));
    EXPECT_EQ(preview.width(), 256);
    // 256 * 70 / 130 is 137.8, hence 138 with one pixel of room for rounding.
    EXPECT_NEAR(preview.height(), 138, 1) << "the document's shape";
    EXPECT_EQ(preview.pixelColor(10, 10).alpha(), 0);

    // Raster layer 3 can't hold children, so its parent, group 2, takes the new layer, right after
    // 3.
    const unsigned b = UserCommands::CreateRasterLayer(&ws, ids({3}), InsertAfter);
    EXPECT_EQ(childIds(*ws.CurrentDocument(), 2), std::vector<unsigned>({a, 3, b}));
    // Group 4 around layer 5 is locked, so the new layer goes neither next to 5 nor next to the
    // group.
    const unsigned c = UserCommands::CreateRasterLayer(&ws, ids({5}), InsertBefore);
    EXPECT_EQ(childIds(*ws.CurrentDocument()).front(), c) << "a locked group sends it to the root's front";
    const unsigned d = UserCommands::CreateArtisticLayer(&ws, ids({1}), InsertBefore);
    EXPECT_EQ(steps(ws).entries.back().name, "New Artistic");
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(d)->LayerType(), LayerTypeArtistic);
    // The command makes the new layer the single active one, whatever ids were passed in to place
    // it.
    EXPECT_EQ(ws.GetActiveLayers().layerIds, QList<unsigned>({d}));
}

TEST(UserCommands, NewGroupTakesTwoActiveLayersButNotOne)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 1), newRaster(3, kSize, 1)}));
    // A single active layer isn't wrapped: the group appears empty just before 2, and 2 stays at
    // the top level.
    const unsigned g = UserCommands::CreateGroupLayer(&ws, ids({2}), InsertBefore, false);
    EXPECT_EQ(steps(ws).entries.back().name, "New Group");
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1, g, 2, 3}));
    EXPECT_TRUE(childIds(*ws.CurrentDocument(), g).empty());
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(g)->combiner()->Mode(), LayerCombiner::PassThrough);

    // Two ids are moved into the new group in list order, even though g and 2 lie between them and
    // stay outside.
    const unsigned h = UserCommands::CreateGroupLayer(&ws, ids({1, 3}), InsertBefore, false);
    EXPECT_EQ(childIds(*ws.CurrentDocument(), h), std::vector<unsigned>({1, 3}));
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(h)->name(), "Group 2");
}

TEST(UserCommands, VisibilityToggleIsAnsweredByTheHistory)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(0x1f, kSize, 1), newRaster(2, kSize, 1)}));
    UserCommands::SetLayersCommonVisible(&ws, ids({0x1f}), false, QString());
    // The id goes into the step name in hex: 0x1f shows as 1f, where decimal would give 31. A
    // one-digit id couldn't tell the two apart.
    EXPECT_EQ(steps(ws).entries.back().name, "Hide Layer{UT}1fLayerVisible");
    // Bit 1 stands for a hidden layer in the list and bit 2 for a visible one. Here one of each
    // gives 3; with both hidden the answer is 1, and an empty list gives 0.
    EXPECT_EQ(UserCommands::CommonVisibleFlags(&ws, ids({0x1f, 2})), 3);
    UserCommands::SetLayersCommonVisible(&ws, ids({0x1f}), true, QString());
    EXPECT_NE(steps(ws).entries.back().name, "Show Layer{UT}1fLayerVisible")
        << "showing again goes back instead of adding a step";
    // The name check alone would also pass if the command had done nothing, so the layer's state
    // is checked too.
    EXPECT_TRUE(ws.CurrentDocument()->GetLayer(0x1f)->state() & StateVisible);
    ws.SetActiveLayers(ids({0x1f, 2}));
    UserCommands::SetLayersCommonVisible(&ws, ids({0x1f, 2}), false, QString());
    // With several layers the name is plain, without the {UT} part and an id.
    EXPECT_EQ(steps(ws).entries.back().name, "Hide Layers");
    EXPECT_EQ(UserCommands::CommonVisibleFlags(&ws, ids({0x1f, 2})), 1);
    EXPECT_EQ(UserCommands::CommonVisibleFlags(&ws, ActiveLayers()), 0);
}

TEST(UserCommands, LockModesSetAddAndRemoveBits)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    struct Case
    {
        std::uint32_t bits;
        int mode;
        std::uint32_t expected;
    };
    // The cases build on each other, so their order matters. Mode -1 replaces the locks (0x3), 1
    // adds bits (0x3 with LockMask gives 0xB) and 0 removes them (0xB without LockPixels gives
    // 0x9).
    for (const Case& c :
         {Case{LockPosition | LockPixels, -1, 0x3}, Case{LockMask, 1, 0xB}, Case{LockPixels, 0, 0x9}}) {
        UserCommands::SetLayerLock(&ws, ids({1}), c.bits, c.mode);
        EXPECT_EQ(ws.CurrentDocument()->GetLayer(1)->locks(), c.expected);
        EXPECT_EQ(steps(ws).entries.back().name, "Lock State Changed{UT}1Lock");
    }
    const int count = steps(ws).count();
    UserCommands::SetLayerLock(&ws, ids({1, 2}), LockAll, -1);
    EXPECT_EQ(steps(ws).count(), count) << "no single active layer";
}

TEST(UserCommands, ClearGuidelinesAddsAStepOnlyWithGuides)
{
    // Declared before the workspace, so it is destroyed after it; the workspace is handed its
    // address.
    FakeImageWindow window;
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    ws.SetImageWindow(&window);
    const int count = steps(ws).count();
    UserCommands::ClearGuidelines(&ws);
    EXPECT_EQ(steps(ws).count(), count);

    // The guide is written into the document's metadata, so it needs an open transaction.
    ws.BeginTransaction("Guides", QString(), BusyCommand);
    ws.GuideTool().SaveGuideline(DataView::Guideline{5, Qt::Vertical});
    ws.Commit();
    UserCommands::ClearGuidelines(&ws);
    EXPECT_EQ(steps(ws).entries.back().name, "Clear Guidelines");
    // The value itself has to go, while the section stays: GetSection's result is used here
    // without a check.
    EXPECT_FALSE(ws.CurrentDocument()->metaData()->GetSection("/QORVA")->IsExistValue("GuidelinesVert"));
    EXPECT_TRUE(window.assistant.guides.empty());
}

TEST(UserCommands, ArrangeFlagsAndMoves)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 1), newRaster(3, kSize, 1),
                                 newRaster(4, kSize, 1)}));
    struct Case
    {
        ActiveLayers active;
        int expected;
    };
    // Bits 1 and 2 are the upward moves, 4 and 8 the downward ones: the top layer gets 12, the
    // bottom one 3, one in the middle 15. Layers with a gap between them, or listed out of order,
    // keep one move each way (9). All layers together, or an unknown id, get 0.
    for (const Case& c : {Case{ids({2}), 15}, Case{ids({1}), 12}, Case{ids({4}), 3},
                          Case{ids({1, 2, 3, 4}), 0}, Case{ids({2, 3}), 15}, Case{ids({3, 2}), 9},
                          Case{ids({1, 3}), 9}, Case{ids({3, 4}), 3}, Case{ids({99}), 0}})
        EXPECT_EQ(UserCommands::ArrangeLayersFlags(&ws, c.active), c.expected);

    ws.SetActiveLayers(ids({3}));
    // Forward is toward the start of the child list: 3 changes places with 2, so 1, 2, 3, 4
    // becomes 1, 3, 2, 4.
    UserCommands::ArrangeLayers(&ws, ids({3}), UserCommands::BringForward);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1, 3, 2, 4}));
    EXPECT_EQ(steps(ws).entries.back().name, "Bring Forward");
    UserCommands::ArrangeLayers(&ws, ids({3}), UserCommands::SendToBack);
    EXPECT_EQ(childIds(*ws.CurrentDocument()), std::vector<unsigned>({1, 2, 4, 3}));
    const int count = steps(ws).count();
    UserCommands::ArrangeLayers(&ws, ids({3}), UserCommands::SendBackward);
    EXPECT_EQ(steps(ws).count(), count) << "already at the back: no step";
}
