// The retouching filter on small synthetic documents: the tool table and the
// derived tool state, the compatibility check, the per-pixel marking of Run,
// stroke transactions and their undo steps, the Varisel solve, the stroke map
// in the document, and Run's refusals.
#include "FilterSession.h"

#include "color/planes/InterleavedAccess.h"
#include "document/workthread/WorkThreadBase.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/testsupport/EventualAssert.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/filter/UpdateMask_DP.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace FilterTest;
using Qorva::Document::Filters::OptCore;
using Qorva::Document::Filters::sToolPanelEntry;

namespace {

// 200 x 150 RGB, grey 120 with a soft gradient so that the fill finds sources.
shared_ptr<DocumentData> smallPhoto(int width = 200, int height = 150)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(100 + x % 40, 110 + y % 30, 120));
    return documentFromImage(image);
}

int countValue(const DataChannel& map, unsigned char value)
{
    int n = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            n += sample(map, x, y) == value;
    return n;
}

Larkfen::NodeInfo node(int phase, double x, double y)
{
    Larkfen::NodeInfo n;
    n.phase = phase;
    n.x = x;
    n.y = y;
    return n;
}

void setMapRect(DataChannel& map, const RectT<int>& r, unsigned char v)
{
    map.fillRect(r, &v);
}

// Attaches the session's filter and installs a selected 40 x 40 square as
// one step, the Selection Brush current.
bool selectSquare(Session& s)
{
    s.ws.SetFilter(s.filter);
    DataChannel map(SizeT<int>(200, 150), ChannelTypeUInt8);
    setMapRect(map, RectT<int>(60, 40, 100, 80), StrokeSelected);
    return s.filter->setStrokeMap(map) && s.filter->switchTool(1);
}

} // namespace

TEST(LarkfenTools, TableHoldsThirteenToolsAndThreeSeparatorsWithTheirKinds)
{
    Larkfen filter;
    const std::vector<sToolPanelEntry>& t = filter.toolEntries();
    ASSERT_EQ(t.size(), 16u);
    int separators = 0;
    for (const sToolPanelEntry& e : t)
        separators += e.isSeparator();
    EXPECT_EQ(separators, 3);
    // tool id -> draw value, job kind
    const int expected[14][2] = {{Larkfen::DrawErase, Larkfen::JobNone},
                                 {Larkfen::DrawSelect, Larkfen::JobPenStroke},
                                 {Larkfen::DrawExclude, Larkfen::JobPenStroke},
                                 {Larkfen::DrawErase, Larkfen::JobPenStroke},
                                 {Larkfen::DrawSelect, Larkfen::JobSelectionBucket},
                                 {Larkfen::DrawSelect, Larkfen::JobMagicWand},
                                 {Larkfen::DrawErase, Larkfen::JobLinearRetouch},
                                 {Larkfen::DrawErase, Larkfen::JobLocalRun},
                                 {Larkfen::DrawErase, Larkfen::JobPatchTool},
                                 {Larkfen::DrawErase, Larkfen::JobSpotRemover},
                                 {Larkfen::DrawErase, Larkfen::JobCloneStampStroke},
                                 {Larkfen::DrawErase, Larkfen::JobVariselStroke},
                                 {Larkfen::DrawErase, Larkfen::JobNone},
                                 {Larkfen::DrawErase, Larkfen::JobNone}};
    for (int id = 1; id <= 13; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(filter.switchTool(id));
        EXPECT_EQ(filter.drawValue(), expected[id][0]);
        EXPECT_EQ(filter.jobKind, expected[id][1]);
        EXPECT_EQ(filter.toolEntries()[std::size_t(filter.currentEntry())].toolId, id);
    }
    EXPECT_FALSE(filter.switchTool(0));
    EXPECT_FALSE(filter.switchTool(14));
}

TEST(LarkfenTools, FreshFilterHasSelectionBrushCheckedAndKindsUnsetUntilTheFirstSwitch)
{
    Larkfen filter;
    QSignalSpy triggered(&filter, &Larkfen::toolPaletteTriggered);
    EXPECT_EQ(filter.currentEntry(), 0);
    EXPECT_EQ(filter.drawValue(), Larkfen::DrawErase);
    EXPECT_EQ(filter.jobKind, Larkfen::JobNone);
    EXPECT_FLOAT_EQ(filter.dataScale, 1.f);
    ASSERT_TRUE(filter.switchTool(1));
    EXPECT_EQ(filter.drawValue(), Larkfen::DrawSelect);
    EXPECT_EQ(filter.jobKind, Larkfen::JobPenStroke);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(filter.Name(), QStringLiteral("Larkfen"));
    EXPECT_EQ(filter.IconName(), QStringLiteral(":/filter/larkfen"));
    EXPECT_EQ(Qorva::Document::Detail::classInfoValue(&filter, "FilterDescription"),
              QStringLiteral("HINT_Larkfen"));
}

TEST(LarkfenTools, PalettesColourOnlyTheirEntries)
{
    Larkfen filter;
    const DataPalette& ex = *filter.exclusionPalette();
    const DataPalette& sel = *filter.selectionPalette();
    ASSERT_EQ(ex.count, 5);
    ASSERT_EQ(sel.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ex.entries[i], i == 2 ? 0xff00ff00u : 0u) << i;
        EXPECT_EQ(sel.entries[i], i == 1 || i == 4 ? 0xffff0000u : 0u) << i;
    }
}

TEST(LarkfenTools, EraseModesSetKeepFlagsAndCloneOptionsStayNeutral)
{
    Larkfen filter;
    ASSERT_TRUE(filter.switchTool(3));
    const struct
    {
        int mode;
        bool keepSelection, keepExclusion;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        Larkfen::ToolOptionValues v;
        v.eraseMode = c.mode;
        filter.ToolStateUpdate(v);
        EXPECT_EQ(filter.keepSelection(), c.keepSelection) << c.mode;
        EXPECT_EQ(filter.keepExclusion(), c.keepExclusion) << c.mode;
    }
    ASSERT_TRUE(filter.switchTool(10));
    Larkfen::ToolOptionValues clone;
    clone.hardness = 70;
    clone.useLast = 0;
    clone.flipH = 0;
    clone.flipV = 0;
    filter.ToolStateUpdate(clone);
    EXPECT_FALSE(filter.aligned());
    EXPECT_EQ(filter.flipFlags, 0);
    EXPECT_FLOAT_EQ(filter.dataScale, 1.f);
}

TEST(LarkfenRun, UpdateMaskMarksOnlyListedLabelsThroughTheTwoInputDriver)
{
    // map 1, 1, 2, 1 with labels 3, 5, 0, L; value 4 -> 4, 1, 2 and 4 when L is listed.
    // The second list spans too many labels for a table and is searched instead.
    const int far = 1 << 30;
    const struct
    {
        std::vector<int> group;
        int fourthLabel;
        unsigned char fourth;
    } cases[] = {{{3, 7}, 7, StrokeProcessed},
                 {{7, 3}, 8, StrokeSelected},
                 {{far, 3}, far, StrokeProcessed},
                 {{3, far}, far - 1, StrokeSelected}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourthLabel);
        DataChannel map(SizeT<int>(4, 1), ChannelTypeUInt8);
        DataChannel labels(SizeT<int>(4, 1), 4);
        const unsigned char m[4] = {StrokeSelected, StrokeSelected, StrokeExcluded, StrokeSelected};
        const int l[4] = {3, 5, 0, c.fourthLabel};
        for (int x = 0; x < 4; ++x) {
            map.fillRect(RectT<int>(x, 0, x + 1, 1), &m[x]);
            labels.fillRect(RectT<int>(x, 0, x + 1, 1), &l[x]);
        }
        Qorva::Document::Filters::UpdateMask_DP<-1, int> op(&c.group, StrokeProcessed);
        EXPECT_EQ(op.ArgumentType(0), -1);
        EXPECT_EQ(op.ArgumentType(1), -1);
        EXPECT_EQ(op.ArgumentType(2), 4);
        DataProcessingResult result;
        result.channel = &map;
        result.region = tRegion<int>(map.bounds());
        DataProcessingArgument a1;
        a1.channel = &map;
        DataProcessingArgument a2;
        a2.channel = &labels;
        DataProcessing(op, result, a1, a2, nullptr);
        EXPECT_EQ(sample(map, 0, 0), StrokeProcessed);
        EXPECT_EQ(sample(map, 1, 0), StrokeSelected);
        EXPECT_EQ(sample(map, 2, 0), StrokeExcluded);
        EXPECT_EQ(sample(map, 3, 0), c.fourth);
    }
}

TEST(LarkfenSession, AttachingOpensTheGroupAndLimitsHistoryDetachingGivesItBack)
{
    Session s(smallPhoto());
    s.ws.SetUndoMaxSize(40);
    ASSERT_TRUE(s.filter->IncompatibilityText(&s.ws).isEmpty());
    // A clone source picked on another image means nothing here.
    s.filter->sourceDefined = true;
    s.filter->anchorSet = true;
    s.ws.SetFilter(s.filter);
    EXPECT_FALSE(s.filter->sourceDefined);
    EXPECT_FALSE(s.filter->anchorSet);
    ASSERT_NE(s.filter->isolationGroupId(), 0u);
    const UndoRedo* group = s.ws.UndoTree().FindGroup(s.filter->isolationGroupId());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, QStringLiteral("Qorva::Document::Filters::Larkfen"));
    EXPECT_EQ(group->syncMode, UndoRedo::SyncBeforeCurrent);
    EXPECT_EQ(s.ws.UndoMaxSize(), 15);
    EXPECT_EQ(s.filter->strokeMap.width(), 200);
    EXPECT_EQ(s.filter->selectionDisplay().levelCount() > 0, true);

    ASSERT_TRUE(s.filter->switchTool(1));
    s.stroke({{50, 50}, {70, 52}});
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_EQ(s.mapAt(60, 51), StrokeSelected);
    s.ws.SetFilter(SmartPtr<Qorva::Document::WorkSpaceFilter>());
    EXPECT_EQ(s.ws.UndoMaxSize(), 40);
    // The folded version drops the filter's temporary metadata.
    const DocumentData* doc = s.ws.CurrentDocument().get();
    EXPECT_FALSE(doc->metaData().get() && doc->metaData()->IsExistSection("/TMP/FILTER_Larkfen"));
}

TEST(LarkfenSession, IncompatibilityTextRefusesTheMaskAndIncompleteChannelSets)
{
    // One RGBA layer with a mask; the working channels decide.
    RasterLayer* layer = WorkspaceTest::newRaster(1, SizeT<int>(80, 60), 100);
    layer->SetMask(Layer::MaskPtr(new DataChannel(SizeT<int>(80, 60), ChannelTypeUInt8)));
    Session s(WorkspaceTest::newDocument(SizeT<int>(80, 60), {layer}));
    EXPECT_EQ(s.filter->IncompatibilityText(&s.ws), QString());

    s.ws.SetWorkingChannels(ChannelSet(1, ChannelRed));
    ASSERT_EQ(s.ws.WorkingChannels().count, 1);
    EXPECT_EQ(s.filter->IncompatibilityText(&s.ws), QStringLiteral("Not applicable to current channel set"));

    s.ws.SetWorkingChannels(WorkspaceTest::rgb());
    s.ws.SetMaskActivated(1);
    ASSERT_TRUE(s.ws.WorkingChannels().flags[ChannelMask]);
    EXPECT_EQ(s.filter->IncompatibilityText(&s.ws), QStringLiteral("Not applicable to the mask"));

    // The base's reasons come first.
    s.ws.SetActiveLayers(ActiveLayers());
    EXPECT_EQ(s.filter->IncompatibilityText(&s.ws), QStringLiteral("No layer selected"));
}

TEST(LarkfenSession, StrokesAreOneStepEachAndUndoRedoBringTheirMapsBack)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.filter->setPenSize(10);

    // Press and release at one point: one footprint, one step.
    s.stroke({{20.5, 20.5}, {20.5, 20.5}});
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_EQ(s.mapAt(20, 20), StrokeSelected);
    EXPECT_EQ(s.mapAt(20, 30), StrokeFree);
    const DataChannel first = s.storedMap();

    // Three batches of one stroke: no gap, one step.
    s.filter->AddPoint(node(Larkfen::PhaseStrokeStart, 40, 100));
    s.filter->AddPoint(node(Larkfen::PhaseStrokePoint, 80, 100));
    QTest::qWait(50);
    s.filter->AddPoint(node(Larkfen::PhaseStrokePoint, 120, 100));
    QTest::qWait(50);
    s.filter->AddPoint(node(Larkfen::PhaseStrokeEnd, 160, 100));
    ASSERT_TRUE(s.waitIdle(2));
    for (int x = 40; x <= 160; x += 3)
        EXPECT_EQ(s.mapAt(x, 100), StrokeSelected) << x;
    // The first commit stored a whole map; the second one shares its untouched tiles.
    EXPECT_TRUE(s.storedMap().pointer_by_number(0) == first.pointer_by_number(0) ||
                s.storedMap().isTileMonotone(0));

    s.ws.Undo();
    EXPECT_EQ(sample(s.filter->strokeMap, 100, 100), StrokeFree);
    EXPECT_EQ(sample(s.filter->strokeMap, 20, 20), StrokeSelected);
    s.ws.Redo();
    EXPECT_EQ(sample(s.filter->strokeMap, 100, 100), StrokeSelected);

    // Shift-press after a stroke: a segment from the stored end (160, 100).
    s.stroke({{160, 140}}, Larkfen::PhaseStrokeStartShift);
    Larkfen::NodeInfo release;
    release.phase = Larkfen::PhaseStrokeEnd;
    release.x = 160;
    release.y = 140;
    s.filter->AddPoint(release);
    ASSERT_TRUE(s.waitIdle(3));
    for (int y = 100; y <= 140; y += 4)
        EXPECT_EQ(s.mapAt(160, y), StrokeSelected) << y;
    // After an undo the segment starts at the end of the stroke now last: (160, 100) again.
    s.ws.Undo();
    s.ws.Undo();
    s.stroke({{100, 60}}, Larkfen::PhaseStrokeStartShift);
    s.filter->AddPoint(release);
    ASSERT_TRUE(s.waitIdle(2));
    EXPECT_EQ(s.mapAt(60, 40), StrokeSelected); // on the segment from (20.5, 20.5) to (100, 60)
}

TEST(LarkfenSession, ShiftPressWithoutStoredEndDrawsOneFootprint)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.filter->setPenSize(6);
    s.stroke({{100, 75}, {100, 75}}, Larkfen::PhaseStrokeStartShift);
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_EQ(s.mapAt(100, 75), StrokeSelected);
    EXPECT_EQ(countValue(s.storedMap(), 1), countValue(s.filter->strokeMap, StrokeSelected));
    EXPECT_LT(countValue(s.storedMap(), StrokeSelected), 60);
}

TEST(LarkfenSession, CancelMidStrokeRollsBackAndDropsLaterRecords)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.filter->setPenSize(8);
    Larkfen::NodeInfo press;
    press.phase = Larkfen::PhaseStrokeStart;
    press.x = 30;
    press.y = 30;
    s.filter->AddPoint(press);
    ASSERT_EVENTUALLY(s.filter->transactionOpen(), 5000);
    s.filter->CancelEval();
    Larkfen::NodeInfo late;
    late.phase = Larkfen::PhaseStrokeEnd;
    late.x = 90;
    late.y = 30;
    s.filter->AddPoint(late);
    ASSERT_TRUE(s.waitIdle(0));
    EXPECT_EQ(sample(s.filter->strokeMap, 30, 30), StrokeFree);
    EXPECT_EQ(sample(s.filter->strokeMap, 60, 30), StrokeFree);
}

// Run asked for while the pen is still down: the stroke's transaction is
// open, so the Run is refused, and its refusal leaves that transaction to the
// stroke, which ends as one step with its marks; a Run then fills them.
TEST(LarkfenSession, RunRefusedDuringAStrokeLeavesTheStrokeItsTransaction)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.filter->setPenSize(8);
    s.filter->AddPoint(node(Larkfen::PhaseStrokeStart, 30, 30));
    s.filter->AddPoint(node(Larkfen::PhaseStrokePoint, 60, 30));
    ASSERT_EVENTUALLY(s.filter->transactionOpen() && !s.filter->JobInProcessing(), 5000);
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.filter->jobKind == Larkfen::JobPenStroke && !s.filter->JobInProcessing(), 5000);
    EXPECT_TRUE(s.filter->transactionOpen());
    s.filter->AddPoint(node(Larkfen::PhaseStrokeEnd, 90, 30));
    ASSERT_TRUE(s.waitIdle(1, 10000));
    EXPECT_EQ(s.mapAt(30, 30), StrokeSelected);
    EXPECT_EQ(s.mapAt(90, 30), StrokeSelected);
    EXPECT_TRUE(s.warnings.isEmpty());

    s.filter->OnCalcResult();
    ASSERT_TRUE(s.waitIdle(2));
    EXPECT_EQ(s.mapAt(60, 30), StrokeProcessed);
    EXPECT_TRUE(s.warnings.isEmpty());
}

TEST(LarkfenSession, RunRefusalsRollBackAndReachTheSink)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(2));
    s.filter->setPenSize(12);
    s.stroke({{50, 50}, {90, 50}});
    ASSERT_TRUE(s.waitIdle(1));

    // Only excluded pixels: no selection.
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.warnings.size() == 1, 5000);
    EXPECT_EQ(s.warnings.back(), QStringLiteral("No selection, please check the area for retouching"));
    EXPECT_EQ(s.sink.titles, QStringList{QCoreApplication::applicationName()});
    EXPECT_TRUE(s.sink.criticals.isEmpty());
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);

    // More than half of the image marked.
    DataChannel big(SizeT<int>(200, 150), ChannelTypeUInt8);
    setMapRect(big, RectT<int>(0, 0, 200, 90), StrokeSelected);
    ASSERT_TRUE(s.filter->setStrokeMap(big));
    EXPECT_EQ(s.steps(), 2);
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.warnings.size() == 2, 5000);
    EXPECT_EQ(s.warnings.back(),
              QStringLiteral("Free area is too small, please reduce the checks or protects"));
    ASSERT_TRUE(s.waitIdle(2));
    EXPECT_EQ(s.mapAt(10, 10), StrokeSelected);
}

TEST(LarkfenSession, RunProceedsWhenBoxesCoverHalfButMarksDoNot)
{
    // A thin L-shaped selection whose box covers most of the image.
    Session s(smallPhoto(128, 128));
    s.ws.SetFilter(s.filter);
    DataChannel map(SizeT<int>(128, 128), ChannelTypeUInt8);
    setMapRect(map, RectT<int>(4, 4, 124, 7), StrokeSelected);
    setMapRect(map, RectT<int>(4, 4, 7, 124), StrokeSelected);
    ASSERT_TRUE(s.filter->setStrokeMap(map));
    ASSERT_TRUE(s.filter->switchTool(1));
    s.filter->OnCalcResult();
    ASSERT_TRUE(s.waitIdle(2, 120000));
    EXPECT_TRUE(s.warnings.isEmpty());
    EXPECT_EQ(s.mapAt(60, 5), StrokeProcessed);
    EXPECT_EQ(s.mapAt(5, 60), StrokeProcessed);
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);

    // A second Run without new strokes finds nothing selected.
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.warnings.size() == 1, 5000);
    EXPECT_EQ(s.warnings.back(), QStringLiteral("No selection, please check the area for retouching"));
    ASSERT_TRUE(s.waitIdle(2));
}

TEST(LarkfenSession, SetStrokeMapCentresLargerAndSmallerMapsInOneStep)
{
    Session s(smallPhoto(100, 80));
    s.ws.SetFilter(s.filter);
    EXPECT_FALSE(s.filter->setStrokeMap(DataChannel()));
    EXPECT_EQ(s.steps(), 0);

    // Larger: 120 x 100 with a marked column at x = 10 (lands at 0) and 110 (cut).
    DataChannel large(SizeT<int>(120, 100), ChannelTypeUInt8);
    setMapRect(large, RectT<int>(10, 0, 11, 100), StrokeExcluded);
    setMapRect(large, RectT<int>(60, 50, 61, 51), StrokeSelected);
    ASSERT_TRUE(s.filter->setStrokeMap(large));
    EXPECT_EQ(s.steps(), 1);
    EXPECT_EQ(s.mapAt(0, 40), StrokeExcluded);
    EXPECT_EQ(s.mapAt(50, 40), StrokeSelected);

    // Smaller: cleared, centred, border free.
    DataChannel small(SizeT<int>(20, 10), ChannelTypeUInt8);
    setMapRect(small, small.bounds(), StrokeSelected);
    ASSERT_TRUE(s.filter->setStrokeMap(small));
    EXPECT_EQ(s.steps(), 2);
    EXPECT_EQ(s.mapAt(0, 40), StrokeFree);
    EXPECT_EQ(s.mapAt(40, 35), StrokeSelected);
    EXPECT_EQ(s.mapAt(59, 44), StrokeSelected);
    EXPECT_EQ(s.mapAt(60, 45), StrokeFree);
    EXPECT_EQ(countValue(s.storedMap(), StrokeSelected), 200);
    s.ws.Undo();
    EXPECT_EQ(sample(s.filter->strokeMap, 0, 40), StrokeExcluded);
}

TEST(LarkfenSession, NewImageOfAnotherSizeStartsWithAnEmptyMap)
{
    Session s(smallPhoto(100, 80));
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.stroke({{10, 10}, {30, 10}});
    ASSERT_TRUE(s.waitIdle(1));
    WorkspaceTest::open(s.ws, smallPhoto(150, 90));
    s.ws.SetSingleActiveLayer(1);
    EXPECT_EQ(s.filter->strokeMap.width(), 150);
    EXPECT_EQ(s.filter->strokeMap.height(), 90);
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeSelected), 0);
    EXPECT_EQ(s.filter->selectionDisplay().size(true).width, 150);
}

TEST(LarkfenSession, LocalRunOnAFreeOrExcludedPixelRollsBackSilently)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(2));
    s.stroke({{50, 50}, {60, 50}});
    ASSERT_TRUE(s.waitIdle(1));
    ASSERT_TRUE(s.filter->switchTool(7));
    for (const PointT<double>& p : {PointT<double>(55, 50), PointT<double>(150, 120)}) {
        Larkfen::NodeInfo click;
        click.x = p.x;
        click.y = p.y;
        s.filter->AddPoint(click);
        QTest::qWait(20);
        ASSERT_TRUE(s.waitIdle(1));
    }
    EXPECT_TRUE(s.warnings.isEmpty());
}

TEST(LarkfenSession, RefusedBeginInsideAnotherTransactionDrawsNothing)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.ws.BeginTransaction(QStringLiteral("Other"), QString(), BusyCommand);
    s.stroke({{50, 50}, {90, 50}});
    QTest::qWait(200);
    s.filter->WaitEndProcessing();
    EXPECT_TRUE(s.ws.InTransaction());
    EXPECT_FALSE(s.filter->transactionOpen());
    EXPECT_EQ(sample(s.filter->strokeMap, 70, 50), StrokeFree);
    s.ws.Rollback();
    EXPECT_EQ(s.steps(), 0);
}

TEST(LarkfenSession, VariselStrokeAndItsSolveAreOneStep)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(11));
    s.filter->setPenSize(12);
    s.filter->sourceAnchor = PointT<int>(120, 60);
    s.filter->destinationAnchor = PointT<int>(60, 60);
    const PixelPlane before = *s.ws.RasterLayerPlane(1).get();
    s.stroke({{55, 60}, {70, 62}, {85, 60}});
    ASSERT_EVENTUALLY(s.filter->jobKind == Larkfen::JobVariselStroke && s.waitIdle(1, 100), 60000);
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_FALSE(s.ws.RasterLayerPlane(1)->fastIsClone(before));
    s.ws.Undo();
    EXPECT_TRUE(s.ws.RasterLayerPlane(1)->fastIsClone(before));
}

TEST(LarkfenSession, VariselStrokesQueuedTogetherAreSolvedOneAfterTheOther)
{
    // Two strokes handed over at once: the second waits for the first one's solve.
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(11));
    s.filter->setPenSize(10);
    s.filter->sourceAnchor = PointT<int>(40, 40);
    s.filter->destinationAnchor = PointT<int>(120, 40);
    s.stroke({{110, 40}, {130, 40}});
    s.stroke({{110, 100}, {130, 100}});
    ASSERT_EVENTUALLY(s.filter->jobKind == Larkfen::JobVariselStroke && s.waitIdle(2, 100), 60000);
    const UndoRedo* group = s.ws.UndoTree().FindGroup(s.filter->isolationGroupId());
    ASSERT_NE(group, nullptr);
    // Each version records its own stroke only.
    const Larkfen::MetaDataHolder* first = Larkfen::storedHolder(group->entries[0].document.get());
    const Larkfen::MetaDataHolder* second = Larkfen::storedHolder(group->entries[1].document.get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->strokeRegion.BoundsBox().contains(120, 40));
    EXPECT_FALSE(first->strokeRegion.BoundsBox().contains(120, 100));
    EXPECT_TRUE(second->strokeRegion.BoundsBox().contains(120, 100));
    EXPECT_FALSE(second->strokeRegion.BoundsBox().contains(120, 40));
}

TEST(LarkfenSession, VariselSolveKeepsTheClonedTextureAndTakesTheSurroundingLevel)
{
    // Left half: vertical stripes 30 / 90; right half: flat 200. The stroke
    // clones stripes from (40, 75) into the flat part at (150, 75).
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const int v = x < 100 ? (x % 6 < 3 ? 30 : 90) : 200;
            image.setPixel(x, y, qRgb(v, v, v));
        }
    Session s(documentFromImage(image));
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(11));
    s.filter->setPenSize(16);
    s.filter->sourceAnchor = PointT<int>(40, 75);
    s.filter->destinationAnchor = PointT<int>(150, 75);
    s.stroke({{140, 75}, {150, 75}, {160, 75}});
    ASSERT_EVENTUALLY(s.filter->jobKind == Larkfen::JobVariselStroke && s.waitIdle(1, 100), 60000);
    ASSERT_TRUE(s.waitIdle(1));

    // Along the stroke's core: the stripes' contrast survives, their level
    // moves to the flat part's (a copy would stay near 60; the flat part's
    // own pixels, solved without the fragment, would have no contrast).
    const DataChannel* red = s.ws.RasterLayerPlane(1)->channelReadOnly(ChannelRed);
    int low = 255, high = 0, sum = 0;
    for (int x = 144; x <= 156; ++x) {
        const int v = sample(*red, x, 75);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_GT(high - low, 25);
    EXPECT_GT(sum / 13, 140);
    // Far from the stroke nothing changed.
    EXPECT_EQ(sample(*red, 150, 20), 200);
    EXPECT_EQ(sample(*red, 40, 75), 40 % 6 < 3 ? 30 : 90);
}

namespace {

// Cancels the Varisel solve as soon as its begin has been handled, the way
// the progress bar's Cancel button would while the solve runs.
class CancelAtSolve : public Larkfen
{
public:
    bool cancelled = false;

protected:
    void SignalFromWorkThread(int tag, const void* data) override
    {
        const bool solveBegins = tag == SignalBegin && jobKind == JobVariselSolve;
        Larkfen::SignalFromWorkThread(tag, data);
        if (!solveBegins) return;
        cancelled = true;
        QTimer::singleShot(0, this, &Larkfen::CancelEval);
    }
};

// Attaches filter to a 400 x 300 session with the Varisel Brush checked and
// its anchors set for kVariselStroke.
bool attachVarisel(Session& s, Larkfen* filter)
{
    s.filter = SmartPtr<Larkfen>(filter);
    s.ws.SetFilter(s.filter);
    if (!s.filter->switchTool(11)) return false;
    s.filter->setPenSize(120);
    s.filter->sourceAnchor = PointT<int>(100, 150);
    s.filter->destinationAnchor = PointT<int>(300, 150);
    return true;
}

const std::vector<PointT<double>> kVariselStroke = {{250, 150}, {300, 160}, {350, 150}};

} // namespace

TEST(LarkfenSession, CancellingTheVariselSolveRollsBackItsStrokes)
{
    Session s(smallPhoto(400, 300));
    CancelAtSolve* filter = new CancelAtSolve;
    ASSERT_TRUE(attachVarisel(s, filter));
    const PixelPlane before = *s.ws.RasterLayerPlane(1).get();
    const DocumentData* version = s.ws.CurrentDocument().get();
    s.stroke(kVariselStroke);
    // The strokes open the transaction, the solve is cancelled in it: back to kind 9, nothing kept.
    ASSERT_EVENTUALLY(
        filter->cancelled && s.filter->jobKind == Larkfen::JobVariselStroke && s.waitIdle(0, 100), 60000);
    EXPECT_EQ(s.ws.CurrentDocument().get(), version);
    EXPECT_TRUE(s.ws.RasterLayerPlane(1)->fastIsClone(before));
    EXPECT_EQ(s.steps(), 0);
}

namespace {

// Holds the Varisel solve back the way a busy machine can: once the strokes
// have handed over to it, the worker is disabled before it takes the solve.
class HoldBeforeSolve : public Larkfen
{
public:
    bool held = false;

protected:
    void SignalFromWorkThread(int tag, const void* data) override
    {
        Larkfen::SignalFromWorkThread(tag, data);
        if (held || tag != SignalRedraw || jobKind != JobVariselSolve) return;
        held = true;
        // From inside the worker's signal only the flag may change: a wait
        // for the worker here would wait for this very call.
        workThread()->SetEnable(false);
    }
};

// Takes the Run's commit as it reaches the window thread after the user's
// Cancel was taken: the worker had found the fill done and sent it, and the
// cancel then stopped the job and disabled the worker, whose wait for the
// end lets the commit through.
class CancelTakenBeforeTheCommit : public Larkfen
{
public:
    bool taken = false;

protected:
    void SignalFromWorkThread(int tag, const void* data) override
    {
        if (!taken && tag == SignalCommit && jobKind == JobRun) {
            taken = true;
            progress().stop = true;
            workThread()->SetEnable(false);
        }
        Larkfen::SignalFromWorkThread(tag, data);
    }
};

} // namespace

// A Run whose commit was on its way when the Cancel was taken is a stopped
// Run: the picture, the document and the strokes stay as they were, and the
// next Run fills them.
TEST(LarkfenSession, CancelTakenWhileTheCommitIsOnItsWayRollsTheRunBack)
{
    Session s(smallPhoto());
    CancelTakenBeforeTheCommit* filter = new CancelTakenBeforeTheCommit;
    s.filter = SmartPtr<Larkfen>(filter);
    ASSERT_TRUE(selectSquare(s));
    const DocumentData* version = s.ws.CurrentDocument().get();
    const PixelPlane before = *s.ws.RasterLayerPlane(1).get();

    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(filter->taken && !s.filter->JobInProcessing() && !s.ws.InTransaction(), 60000);
    EXPECT_EQ(s.steps(), 1) << "the stopped Run was committed";
    // What the cancel does once its wait has ended.
    s.filter->SetEnableJobContext(true);
    EXPECT_EQ(s.ws.CurrentDocument().get(), version);
    EXPECT_TRUE(s.ws.RasterLayerPlane(1)->fastIsClone(before));
    EXPECT_EQ(sample(s.filter->strokeMap, 80, 60), StrokeSelected);
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeProcessed), 0);
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);

    s.filter->OnCalcResult();
    ASSERT_TRUE(s.waitIdle(2));
    EXPECT_EQ(s.mapAt(80, 60), StrokeProcessed);
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join(QLatin1Char('\n')).toStdString();
}

// A cancel that comes before the low-priority worker has taken the Run or the
// solve must keep it from starting once the worker is enabled again.
TEST(LarkfenSession, CancelBeforeTheWorkerBeginsKeepsTheRunAndTheSolveFromStarting)
{
    {
        Session s(smallPhoto());
        s.ws.SetFilter(s.filter);
        ASSERT_TRUE(s.filter->switchTool(1));
        s.filter->setPenSize(12);
        s.stroke({{50, 50}, {90, 50}});
        ASSERT_TRUE(s.waitIdle(1));
        const DocumentData* version = s.ws.CurrentDocument().get();
        // The worker cannot take the Run until the cancel enables it again.
        s.filter->SetEnableJobContext(false);
        s.filter->OnCalcResult();
        s.filter->CancelEval();
        EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);
        ASSERT_TRUE(s.waitIdle(1));
        EXPECT_EQ(s.ws.CurrentDocument().get(), version);
        EXPECT_EQ(countValue(s.filter->strokeMap, StrokeProcessed), 0);
        EXPECT_TRUE(s.warnings.isEmpty());
    }
    {
        Session s(smallPhoto(400, 300));
        HoldBeforeSolve* filter = new HoldBeforeSolve;
        ASSERT_TRUE(attachVarisel(s, filter));
        const PixelPlane before = *s.ws.RasterLayerPlane(1).get();
        const DocumentData* version = s.ws.CurrentDocument().get();
        s.stroke(kVariselStroke);
        ASSERT_EVENTUALLY(filter->held && !s.filter->JobInProcessing(), 60000);
        ASSERT_EQ(s.filter->jobKind, Larkfen::JobVariselSolve);
        s.filter->CancelEval();
        EXPECT_EQ(s.filter->jobKind, Larkfen::JobVariselStroke);
        ASSERT_TRUE(s.waitIdle(0));
        EXPECT_EQ(s.ws.CurrentDocument().get(), version);
        EXPECT_TRUE(s.ws.RasterLayerPlane(1)->fastIsClone(before));
    }
}

TEST(LarkfenSession, BucketFillThatChangesNothingLeavesNoStep)
{
    Session s(smallPhoto());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    s.stroke({{50, 50}, {90, 50}});
    ASSERT_TRUE(s.waitIdle(1));
    ASSERT_TRUE(s.filter->switchTool(4));
    s.filter->AddPoint(node(Larkfen::PhasePoint, 70, 50)); // already selected
    QTest::qWait(50);
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_TRUE(s.warnings.isEmpty());
}

TEST(LarkfenSession, SwitchingToolsWaitsForTheRunningRun)
{
    Session s(smallPhoto());
    ASSERT_TRUE(selectSquare(s));
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.filter->JobInProcessing() || s.steps() == 2, 5000);
    // The Run completes under the old tool before the switch changes anything.
    ASSERT_TRUE(s.filter->switchTool(2));
    EXPECT_EQ(s.steps(), 2);
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);
    EXPECT_EQ(s.filter->drawValue(), Larkfen::DrawExclude);
    EXPECT_EQ(s.mapAt(80, 60), StrokeProcessed);
}

// A second Run asked for before the first has begun (the button clicked
// twice while the worker wakes) is the same Run: it neither waits for the
// first to end nor runs again after it over marks that are all processed.
TEST(LarkfenSession, RunAskedForAgainBeforeItBeginsRunsOnce)
{
    Session s(smallPhoto());
    ASSERT_TRUE(selectSquare(s));
    s.filter->OnCalcResult();
    s.filter->OnCalcResult();
    ASSERT_TRUE(s.waitIdle(2));
    QTest::qWait(50);
    ASSERT_TRUE(s.waitIdle(2));
    EXPECT_EQ(s.mapAt(80, 60), StrokeProcessed);
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);
}

namespace {

// Puts the process-wide area-fill record back after a test that pushes panel values.
struct FillOptionsGuard
{
    OptCore saved = Filters::optCore;
    ~FillOptionsGuard() { Filters::optCore = saved; }
};

bool sameOptions(const OptCore& a, const OptCore& b)
{
    return a.PatchSize == b.PatchSize && a.NumPoints == b.NumPoints && a.SRegion == b.SRegion &&
           a.levinten == b.levinten;
}

} // namespace

TEST(LarkfenOptions, PushedFillValuesAreWhatAFilterMadeLaterFillsWithBeforeAnyJobRan)
{
    // A panel pushes {5, 7, 120, smoothing}; no job runs; then a filter is made, as the batch's is.
    FillOptionsGuard guard;
    Larkfen panel;
    const OptCore pushed{5, 7, 120, true};
    panel.setEngineOptions(pushed, Filters::optLine, Filters::optSpot, Filters::optStamp);
    EXPECT_TRUE(sameOptions(Filters::optCore, pushed));
    Larkfen later;
    EXPECT_TRUE(sameOptions(later.fillOptions, pushed));
}

TEST(LarkfenOptions, PanelPushesDuringAnotherFiltersFillNeverReachThatFill)
{
    // 64 x 48 RGB stripes with a 10 x 10 hole filled on a thread of its own (a batch's fill)
    // while the panel of another filter keeps pushing new values on this thread.
    FillOptionsGuard guard;
    Larkfen panel;
    Larkfen batch;
    const int w = 64, h = 48;
    const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
    const PixelFormat format(rgb, ChannelTypeUInt8);
    std::vector<unsigned char> pixels(size_t(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / 3 / 4 + i / 3 / size_t(w) / 6) % 2 ? 180 : 60;
    batch.workPlane = PixelPlane(rgb, ChannelTypeUInt8, SizeT<int>(w, h));
    setData(batch.workPlane, batch.workPlane.bounds(), pixels.data(), unsigned(w * 3), format);
    batch.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
    const RectT<int> hole(30, 20, 40, 30);
    const std::vector<unsigned char> marks(size_t(hole.width()) * hole.height(), 4);
    setData(batch.strokeMap, hole, marks.data(), unsigned(hole.width()));
    const OptCore before = batch.fillOptions;

    ProgressData progress;
    std::atomic<bool> done{false};
    bool filled = false;
    std::thread worker([&] {
        Filters::RandomSource random(2);
        filled = Filters::LarkfenCore(&batch, 4, batch.workPlane.bounds(), &progress, random);
        done = true;
    });
    for (int i = 0; !done; ++i)
        panel.setEngineOptions(OptCore{1 + i % 16, 1 + i % 50, 16 + i % 200, i % 2 == 0}, Filters::optLine,
                               Filters::optSpot, Filters::optStamp);
    worker.join();
    EXPECT_TRUE(filled);
    EXPECT_TRUE(sameOptions(batch.fillOptions, before));
}

TEST(LarkfenOptions, FastProcessingSwitchedWhileAFillStartsIsNoDataRace)
{
    // 64 x 48 grey with a 10 x 10 hole filled on a thread of its own while this
    // thread keeps switching "Fast Processing", as the panel does on a click;
    // the race detector of the threads run watches the flag.
    Larkfen filter;
    const int w = 64, h = 48;
    filter.workPlane = PixelPlane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(w, h));
    const std::vector<unsigned char> grey(size_t(w) * h, 128);
    setData(filter.workPlane, filter.workPlane.bounds(), grey.data(), unsigned(w),
            PixelFormat(ChannelSet(1, ChannelGray), ChannelTypeUInt8));
    filter.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
    const RectT<int> hole(30, 20, 40, 30);
    const std::vector<unsigned char> marks(size_t(hole.width()) * hole.height(), 4);
    setData(filter.strokeMap, hole, marks.data(), unsigned(hole.width()));

    ProgressData progress;
    std::atomic<bool> done{false};
    bool filled = false;
    std::thread worker([&] {
        Filters::RandomSource random(2);
        filled = Filters::LarkfenCore(&filter, 4, filter.workPlane.bounds(), &progress, random);
        done = true;
    });
    for (int i = 0; !done; ++i)
        filter.coarsening = i % 2 == 0;
    worker.join();
    EXPECT_TRUE(filled);
}
