// The transform tool base on a shown image window: what lies under the mouse
// chooses the operation and the cursor, commands change the form, the frame
// and corner marks follow the content rectangle, undo steps are handed out
// only for changes, and the refresh interval adapts to the measured cost.
#include "DataView/XForm/tests/XFormTestSupport.h"

#include "DataView/GPU/Viewport/DecoShape.h"
#include "document/model/DocumentData.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace XFormTest {
namespace {

using P = PointT<int>;

// A 100 x 100 unrotated frame at image (100, 80): 100 x 100 screen pixels.
class TransformToolTest : public ::testing::Test
{
protected:
    void SetUp() override { make(sXFromLParam()); }
    // Drops the old tool before building the next; a plain assignment would construct the new one
    // while the old was still attached to the window. The corner is read last because it depends
    // on the placement. Tests that build their own tool but place the same size at the same point
    // can go on using at().
    void make(const sXFromLParam& p, bool marks = false)
    {
        tool.reset();
        tool = std::make_unique<TestTool>(nullptr, doc, p, marks);
        tool->InitContentViewport(&w.window);
        tool->Place(SizeT<int>(100, 100), PointT<int>(100, 80));
        corner = tool->Screen(PointT<double>(0, 0));
    }
    // Runs the hit test as for a mouse at p. It also updates the tool's cursor, so cursor tests
    // may call it for that effect alone and ignore the result.
    eXFormMode modeAt(const P& p)
    {
        tool->UpdateTransformModeByMouse(p);
        return tool->Mode();
    }
    P at(int dx, int dy) const { return P(corner.x + dx, corner.y + dy); }

    // Declared before the tool, so destroyed after it: the tool can still detach from a living
    // window.
    Window w;
    // Stays empty; the tests here run the tool without a document.
    shared_ptr<DocumentData> doc;
    std::unique_ptr<TestTool> tool;
    P corner;
};

struct HitCase
{
    const char* what;
    int dx, dy; // from the left-top corner on the screen
    // Goes into m_pivotEnabled before the hit test.
    bool pivot;
    // The whole mode value is compared, so a case fails on the wrong handle as well as on the
    // wrong operation; the operation alone is the low byte.
    int mode;
};

// Names the case in test lists, so that they stay the same between runs.
void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << c.what;
}

class HitTableTest : public TransformToolTest, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(HitTableTest, ChoosesOperationAndHandle)
{
    const HitCase c = GetParam();
    tool->m_pivotEnabled = c.pivot;
    EXPECT_EQ(modeAt(at(c.dx, c.dy)), c.mode) << c.what;
}

// Distances are from the corner: (-3, -4) lies sqrt(9 + 16) = 5 px away and (-5, -5) about 7.1 px.
// The paired cases use one point with the pivot on and off, to show that the pivot setting alone
// changes the operation.
INSTANTIATE_TEST_SUITE_P(
    Frame100, HitTableTest,
    ::testing::Values(HitCase{"5 px from the corner", -3, -4, true, 0x904},
                      HitCase{"beside the corner above the top", 6, -2, true, 0xA08},
                      HitCase{"beside the corner, pivot off", 6, -2, false, 0xA04},
                      HitCase{"inside", 25, 30, true, 0x1}, HitCase{"inside, pivot off", 25, 30, false, 0},
                      HitCase{"outside near the corner", -5, -5, true, 0x902},
                      HitCase{"outside near the corner, pivot off", -5, -5, false, 0x1}));

TEST_F(TransformToolTest, PivotMarkerWinsWithinItsReach)
{
    // The marker 5 px from the mouse, a handle 2 px from it.
    tool.reset();
    // Built by hand rather than with make(), which leaves no room to set the pivot offset between
    // attaching and placing.
    tool = std::make_unique<TestTool>(nullptr, doc);
    tool->InitContentViewport(&w.window);
    // The offset counts from the content centre (50, 50), so the marker sits at (3, 2). From the
    // mouse at (0, -2) that is 3 across and 4 down, 5 px in all.
    tool->m_pivotOffset = PointT<double>(3 - 50, 2 - 50);
    tool->Place(SizeT<int>(100, 100), PointT<int>(100, 80));
    EXPECT_EQ(modeAt(at(0, -2)), 0x4001);

    // At 5.45 px it still displaces the handle, which then counts as missed:
    // the mouse 2 px above the top side shears.
    tool.reset();
    tool = std::make_unique<TestTool>(nullptr, doc);
    tool->InitContentViewport(&w.window);
    tool->m_pivotOffset = PointT<double>(5.45 - 50, -2 - 50);
    tool->Place(SizeT<int>(100, 100), PointT<int>(100, 80));
    EXPECT_EQ(modeAt(at(0, -2)), 0xA08);
}

TEST_F(TransformToolTest, RestrictModeStartsItsOperationOnHandles)
{
    sXFromLParam p;
    p.mode = XFormShear;
    make(p);
    // The same point gives 0x904 without the restriction. Inside the frame the restriction changes
    // nothing, as the next check shows.
    EXPECT_EQ(modeAt(at(-3, -4)), 0x908);
    EXPECT_EQ(modeAt(at(25, 30)), 0x1);
}

QImage cursorImage(const TestTool& tool)
{
    // Converted to QImage because that type compares pixel by pixel, which QPixmap does not offer.
    return tool.CurrentCursor().pixmap().toImage();
}

TEST_F(TransformToolTest, RotateCursorTurnsWithTheOctant)
{
    const P pivot = tool->Screen(PointT<double>(50, 50));
    const QPixmap rotate(QStringLiteral(":/cursors/rotate_cursor.png"));
    // Stops here if the resource is absent, since comparing null images would prove nothing.
    ASSERT_FALSE(rotate.isNull());
    // 80 px from the centre is 30 px beyond the right side, well clear of the handles.
    EXPECT_EQ(modeAt(P(pivot.x + 80, pivot.y)) & 0xFF, XFormRotate);
    EXPECT_EQ(tool->CursorKey(), 0 * 16 + 2);
    EXPECT_EQ(cursorImage(*tool),
              rotate.transformed(QTransform().rotate(90), Qt::SmoothTransformation).toImage());
    modeAt(P(pivot.x, pivot.y + 80));
    // A quarter turn from right to below moves on two octants, so the key goes from 2 to 34 and
    // the picture from 90 to 180 degrees.
    EXPECT_EQ(tool->CursorKey(), 2 * 16 + 2);
    EXPECT_EQ(cursorImage(*tool),
              rotate.transformed(QTransform().rotate(180), Qt::SmoothTransformation).toImage());
}

TEST_F(TransformToolTest, SizeCursorsFollowHandlesAndMirroring)
{
    const QImage hor = QPixmap(QStringLiteral(":/cursors/size_hor_cursor.png")).toImage();
    const QImage bdiag = QPixmap(QStringLiteral(":/cursors/size_bdiag_cursor.png")).toImage();
    const QImage fdiag = QPixmap(QStringLiteral(":/cursors/size_fdiag_cursor.png")).toImage();
    EXPECT_EQ(modeAt(tool->Screen(PointT<double>(100, 50))), 0x1404);
    EXPECT_EQ(cursorImage(*tool), hor);
    EXPECT_EQ(modeAt(tool->Screen(PointT<double>(100, 0))), 0xC04);
    EXPECT_EQ(cursorImage(*tool), bdiag);

    // Mirrored left to right: the same corner shows the other diagonal.
    tool->m_edited.form.scaleX = -1;
    // The form was written directly, so its matrices and the decorations must be refreshed by hand
    // before the next hit test. Screen() then finds the corner at its mirrored place, and the
    // handle in the mode value stays the same.
    tool->m_edited.form.UpdateMatrices();
    tool->UpdateDecorations();
    EXPECT_EQ(modeAt(tool->Screen(PointT<double>(100, 0))), 0xC04);
    EXPECT_EQ(cursorImage(*tool), fdiag);
}

TEST_F(TransformToolTest, CommandsFlipScaleAndWrapTheAngle)
{
    sXFromLParam c;
    c.mode = XFormScale;
    // A zero leaves that axis as it is: scaleY stays 1 rather than collapsing to 0.
    c.value = PointT<double>(-1, 0);
    tool->RunCommand(c, false);
    EXPECT_EQ(tool->EditedState().form.scaleX, -1.0);
    EXPECT_EQ(tool->EditedState().form.scaleY, 1.0);
    EXPECT_EQ(tool->prepared, 1);
    EXPECT_TRUE(tool->lastFinal);

    // Factors multiply what is already there: -1 * 2 = -2 across and 1 * 2 = 2 down, so the flip
    // survives.
    c.value = PointT<double>(2, 2);
    tool->RunCommand(c, false);
    EXPECT_EQ(tool->EditedState().form.scaleX, -2.0);
    EXPECT_EQ(tool->EditedState().form.scaleY, 2.0);

    c.mode = XFormRotate;
    // Beyond half a turn the angle wraps: 190 - 360 = -170.
    c.value = PointT<double>(190, 0);
    tool->RunCommand(c, false);
    EXPECT_FLOAT_EQ(tool->EditedState().form.angle, -170.0f);
    // Commands change the form, not the pending step.
    EXPECT_TRUE(tool->items.empty());
}

TEST_F(TransformToolTest, SameContentRectChangesNothing)
{
    QSignalSpy repaint(&tool->FrameDecoration(), &GPU::Decoration::Repaint);
    // This is the rectangle that Place already gave the tool. The spy's count adds up over both
    // calls, so it has to be 0 here for the later check to speak for the second rectangle alone.
    tool->UpdateContentRect(RectT<double>(0, 0, 100, 100));
    EXPECT_EQ(repaint.count(), 0);
    tool->UpdateContentRect(RectT<double>(0, 0, 100, 90));
    EXPECT_GT(repaint.count(), 0);
}

// Returns -1 when no point shape has the id, which keeps a missing mark apart from an emptied one,
// whose count is 0.
int cornerMarkPoints(const GPU::Decoration& d, int id)
{
    for (const auto& s : d.Shapes())
        if (s->id == id)
            if (auto* points = dynamic_cast<const GPU::cShapePoints*>(s.get()))
                return int(points->Points().size());
    return -1;
}

TEST_F(TransformToolTest, CornerMarksOfNarrowFrames)
{
    // SetUp built the tool without marks, so it is rebuilt with them.
    make(sXFromLParam(), /*marks=*/true);
    EXPECT_EQ(cornerMarkPoints(tool->FrameDecoration(), -2), 3);
    // 3 px wide: a quarter is below a pixel, the marks are emptied.
    tool->UpdateContentRect(RectT<double>(0, 0, 3, 100));
    EXPECT_EQ(cornerMarkPoints(tool->FrameDecoration(), -2), 0);
    EXPECT_EQ(cornerMarkPoints(tool->FrameDecoration(), -3), 0);

    // With the frame hidden the marks show once (width + 2) / 4 reaches 1.
    tool->m_frameShown = false;
    tool->m_pivotEnabled = false;
    tool->UpdateDecorations();
    EXPECT_FALSE(tool->FrameDecoration().IsVisible(-1));
    EXPECT_TRUE(tool->FrameDecoration().IsVisible(-2));
    tool->UpdateContentRect(RectT<double>(0, 0, 1, 100));
    EXPECT_FALSE(tool->FrameDecoration().IsVisible(-2));
    EXPECT_FALSE(tool->FrameDecoration().IsVisible());
}

TEST_F(TransformToolTest, LocalCommitHandsOutOnlyChanges)
{
    QSignalSpy menu(tool.get(), &Transform::MenuActionStateChanged);
    tool->LocalCommit();
    EXPECT_TRUE(tool->items.empty());
    EXPECT_EQ(menu.count(), 0);

    // Fills the pending step by hand, as an edit would; the flags decide whether a commit hands
    // anything out.
    tool->m_undoItem.changeFlags = XFormUndoItem::ChangePivot;
    tool->m_undoItem.previousPivotOffset = PointT<double>(3, 4);
    tool->LocalCommit();
    ASSERT_EQ(tool->items.size(), 1u);
    EXPECT_EQ(tool->items[0]->changeFlags, XFormUndoItem::ChangePivot);
    EXPECT_EQ(tool->items[0]->previousPivotOffset, PointT<double>(3, 4));
    // The pending step is cleared once handed out, so another commit would not deliver the same
    // change twice.
    EXPECT_EQ(tool->PendingUndoItem().changeFlags, 0);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu[0][0].toInt(), 1);

    // Undoing goes back through the tool that made the item, which gets the very same object and
    // not a copy.
    tool->items[0]->undo();
    ASSERT_EQ(tool->applied.size(), 1u);
    EXPECT_EQ(tool->applied[0], tool->items[0].get());
}

TEST_F(TransformToolTest, UndoItemOutlivingItsToolDoesNothing)
{
    tool->m_undoItem.changeFlags = 1;
    tool->LocalCommit();
    // Taken out of the tool's list first, because the list and the items left in it die with the
    // tool.
    std::unique_ptr<XFormUndoItem> kept = std::move(tool->items[0]);
    tool.reset();
    kept->undo();
    kept->redo();
    // The owner reads null once the tool is gone, so neither call above had a tool to act on.
    EXPECT_TRUE(kept->owner.isNull());
}

TEST_F(TransformToolTest, ResetPivotRecordsOneStep)
{
    tool->ResetPivot(); // already centred
    EXPECT_TRUE(tool->items.empty());
    tool.reset();
    tool = std::make_unique<TestTool>(nullptr, doc);
    tool->InitContentViewport(&w.window);
    tool->m_pivotOffset = PointT<double>(10, -5);
    tool->Place(SizeT<int>(100, 100), PointT<int>(100, 80));
    // Handle 8 follows the pivot: centre (50, 50) plus offset (10, -5) gives (60, 45). After the
    // reset it is back at the centre, and the recorded step keeps the old offset for undo.
    EXPECT_EQ(tool->Handle(8), PointT<double>(60, 45));
    tool->ResetPivot();
    ASSERT_EQ(tool->items.size(), 1u);
    EXPECT_EQ(tool->items[0]->previousPivotOffset, PointT<double>(10, -5));
    EXPECT_EQ(tool->Handle(8), PointT<double>(50, 50));
    EXPECT_EQ(tool->PivotOffset(), PointT<double>(0, 0));
}

TEST_F(TransformToolTest, UpdateIntervalAdaptsToSlowRefreshes)
{
    tool->SetUpdateXFormTimer(true);
    EXPECT_EQ(tool->UpdateInterval(), 32);
    tool->AdaptUpdateInterval(32);
    EXPECT_EQ(tool->UpdateInterval(), 32);
    // The interval moves to the mean of itself and the measured cost: (32 + 100) / 2 = 66. The
    // next mean, (66 + 100) / 2 = 83, is only about 26 % above 66 and is dropped, so small changes
    // do not keep resetting the interval.
    tool->AdaptUpdateInterval(100);
    EXPECT_EQ(tool->UpdateInterval(), 66);
    tool->AdaptUpdateInterval(100); // 83 lies within 30 % of 66
    EXPECT_EQ(tool->UpdateInterval(), 66);
    tool->SetUpdateXFormTimer(false);
    EXPECT_FALSE(tool->IsUpdateTimerActive());
}

TEST_F(TransformToolTest, UpdateTimerRefreshesOnlyChangedStates)
{
    tool->SetUpdateXFormTimer(true);
    // The placed state differs from the default one applied before: once.
    EXPECT_TRUE(WaitUntil([&] { return tool->results == 1; }));
    // Long enough for several ticks at the starting 32 ms, none of which may refresh an unchanged
    // state.
    QTest::qWait(150);
    EXPECT_EQ(tool->results, 1);
    sXFromLParam c;
    c.mode = XFormMove;
    c.value = PointT<double>(4, 0);
    tool->RunCommand(c, false);
    // Read after the command, which may deliver results of its own; only a later increase proves
    // that the timer refreshed.
    const int afterCommand = tool->results;
    EXPECT_TRUE(WaitUntil([&] { return tool->results > afterCommand; }));
    // Timer refreshes are provisional, whereas a command ends with a final result.
    EXPECT_FALSE(tool->lastFinal);
}

TEST_F(TransformToolTest, DetachingGivesBackTheViewport)
{
    EXPECT_TRUE(w.window.IgnoreKeyEvents());
    EXPECT_TRUE(w.viewport().IsConnected(&tool->FrameDecoration()));
    // Passing null detaches: key events, the frame decoration and the cursor must all go back to
    // the window's own state.
    tool->InitContentViewport(nullptr);
    EXPECT_FALSE(w.window.IgnoreKeyEvents());
    EXPECT_FALSE(w.viewport().IsConnected(&tool->FrameDecoration()));
    EXPECT_EQ(w.viewport().cursor().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace XFormTest
