// The transform tool's drags with real mouse events on the master viewport:
// moves snapping to a guide with the wheel's nudge, rotation with and without
// steps, side and corner scaling with mirroring, shear limits, the pivot
// marker, and the snap points of the handles.
#include "DataView/XForm/tests/XFormTestSupport.h"

#include "DataView/ImageWindow/WindowAssistant.h"
#include "document/model/DocumentData.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace XFormTest {
namespace {

using P = PointT<int>;
using D = PointT<double>;

// A 100 x 100 unrotated frame at image (100, 80), pivot in its centre.
class DragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool = std::make_unique<TestTool>(nullptr, doc);
        tool->InitContentViewport(&w.window);
        tool->Place(SizeT<int>(100, 100), PointT<int>(100, 80));
        pivot = tool->Screen(D(50, 50));
    }
    const sDocXForm& form() const { return tool->EditedState().form; }
    // The image x of a contents point under the edited form.
    double imageX(const D& contents) const { return form().ContentsToImage(contents).x; }

    Window w;
    shared_ptr<DocumentData> doc;
    std::unique_ptr<TestTool> tool;
    P pivot;
};

TEST_F(DragTest, MoveSnapsToGuideAndTheNudgeShiftsIt)
{
    // Left side at x = 100; dragged by 50 it comes 3 short of the guide.
    const double g = 153;
    w.SnapToVerticalGuides({g});
    const P from = tool->Screen(D(30, 40));
    tool->Drag(from, P(from.x + 50, from.y + 7));
    EXPECT_DOUBLE_EQ(imageX(D(0, 0)), g);
    EXPECT_DOUBLE_EQ(form().ContentsToImage(D(0, 0)).y, 87); // y did not snap

    // Two wheel steps during the next drag keep the side 2 short of the guide.
    const P again = tool->Screen(D(30, 40));
    tool->MoveTo(again);
    tool->Press(again);
    tool->MoveTo(P(again.x + 1, again.y));
    EXPECT_DOUBLE_EQ(imageX(D(0, 0)), g);
    tool->Wheel(P(again.x + 1, again.y), 120);
    tool->Wheel(P(again.x + 1, again.y), 120);
    EXPECT_EQ(tool->SnapNudge(), D(2, 0));
    EXPECT_DOUBLE_EQ(imageX(D(0, 0)), g - 2);
    tool->Release(P(again.x + 1, again.y));
    EXPECT_DOUBLE_EQ(imageX(D(0, 0)), g - 2);
}

TEST_F(DragTest, NudgeOnAnAxisThatDidNotSnapIsDropped)
{
    w.SnapToVerticalGuides({153});
    tool->m_snapNudge = D(2, 2);
    std::vector<D> points = {D(151, 300)};
    const D shift = tool->SnapToGuides(points);
    EXPECT_EQ(tool->SnapIndicator(), P(1, 0));
    EXPECT_DOUBLE_EQ(shift.x, 2 - 2);
    EXPECT_DOUBLE_EQ(shift.y, 0);
    EXPECT_EQ(tool->SnapNudge(), D(2, 0));
}

TEST_F(DragTest, WheelNudgeIsHeldWithinFivePixels)
{
    tool->m_snapIndicator = P(1, 0);
    for (int i = 0; i < 10; ++i)
        tool->CreateSnapShift(120, false);
    EXPECT_EQ(tool->SnapNudge(), D(5, 0));
    for (int i = 0; i < 10; ++i)
        tool->CreateSnapShift(-120, false);
    EXPECT_EQ(tool->SnapNudge(), D(-5, 0));
    tool->m_snapIndicator = P(0, 0);
    tool->CreateSnapShift(120, true);
    EXPECT_EQ(tool->SnapNudge(), D(-5, 0));
    tool->m_snapIndicator = P(1, 1);
    tool->CreateSnapShift(120, false);
    EXPECT_EQ(tool->SnapNudge(), D(-5, 1));
}

TEST_F(DragTest, RotationBackToThePressPointRestoresTheAngle)
{
    const P press(pivot.x + 150, pivot.y);
    tool->MoveTo(press);
    tool->Press(press);
    EXPECT_EQ(tool->Mode() & 0xFF, XFormRotate);
    tool->MoveTo(P(pivot.x + 91, pivot.y + 98));
    EXPECT_NE(form().angle, 0.0f);
    tool->MoveTo(press);
    tool->Release(press);
    EXPECT_FLOAT_EQ(form().angle, 0.0f);
    EXPECT_TRUE(tool->items.empty());
}

TEST_F(DragTest, RotationStepsAndHundredths)
{
    // 47.12 degrees from the press direction (atan2(98, 91)).
    tool->Drag(P(pivot.x + 150, pivot.y), P(pivot.x + 91, pivot.y + 98));
    EXPECT_FLOAT_EQ(form().angle, 47.12f);
    ASSERT_EQ(tool->items.size(), 1u);

    // Back to 0, then 47 degrees (atan2(163, 152)) in steps of 5.
    tool->Drag(P(pivot.x + 91, pivot.y + 98), P(pivot.x + 150, pivot.y));
    EXPECT_FLOAT_EQ(form().angle, 0.0f);
    tool->m_constrainRotation = true;
    tool->Drag(P(pivot.x + 150, pivot.y), P(pivot.x + 152, pivot.y + 163));
    EXPECT_FLOAT_EQ(form().angle, 45.0f);
}

struct ScaleCase
{
    const char* what;
    D handle; // contents point pressed
    P by;     // screen movement
    bool proportional;
    double scaleX, scaleY;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScaleDragTest : public DragTest, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ScaleDragTest, ScalesFromThePivot)
{
    const ScaleCase c = GetParam();
    tool->m_proportional = c.proportional;
    const P from = tool->Screen(c.handle);
    tool->Drag(from, P(from.x + c.by.x, from.y + c.by.y));
    EXPECT_DOUBLE_EQ(form().scaleX, c.scaleX) << c.what;
    EXPECT_DOUBLE_EQ(form().scaleY, c.scaleY) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Handles, ScaleDragTest,
    ::testing::Values(ScaleCase{"right side", D(100, 50), P(50, 9), false, 2.0, 1.0},
                      ScaleCase{"right side, proportional", D(100, 50), P(50, 9), true, 2.0, 2.0},
                      ScaleCase{"right side across the pivot", D(100, 50), P(-100, 0), false, -1.0, 1.0},
                      ScaleCase{"across the pivot, proportional", D(100, 50), P(-100, 0), true, -1.0, 1.0},
                      ScaleCase{"corner, proportional", D(100, 100), P(50, 25), true, 1.5, 1.5},
                      ScaleCase{"corner", D(100, 100), P(50, 25), false, 2.0, 1.5},
                      ScaleCase{"top side", D(50, 0), P(13, -50), false, 1.0, 2.0}));

TEST_F(DragTest, ScaleOntoThePivotLineChangesNothing)
{
    // The bottom side dragged onto the pivot's row: a zero scale is refused.
    const P from = tool->Screen(D(50, 100));
    tool->MoveTo(from);
    tool->Press(from);
    tool->MoveTo(P(from.x, pivot.y));
    tool->Release(P(from.x, pivot.y));
    EXPECT_DOUBLE_EQ(form().scaleY, 1.0);
    EXPECT_TRUE(tool->items.empty());
}

TEST_F(DragTest, ShearStopsAt89Degrees)
{
    const P from = tool->Screen(D(25, 0));
    tool->MoveTo(from);
    EXPECT_EQ(tool->Mode(), 0xA08);
    tool->Drag(from, P(from.x + 20000, from.y));
    const D angles = form().ShearToAngles();
    EXPECT_NEAR(std::fabs(angles.x), 89.0, 1e-6);
    EXPECT_TRUE(std::isfinite(form().shearX));
    EXPECT_EQ(tool->items.size(), 1u);
}

TEST_F(DragTest, PivotMarkerDraggedOntoItselfOnlyRedraws)
{
    QSignalSpy repaint(&tool->PivotDecoration(), &GPU::Decoration::Repaint);
    tool->Drag(pivot, pivot);
    EXPECT_EQ(tool->Handle(8), D(50, 50));
    EXPECT_EQ(tool->PivotOffset(), D(0, 0));
    EXPECT_TRUE(tool->items.empty());
    EXPECT_GT(repaint.count(), 0);

    // Moved, the marker takes the offset and the step records it.
    tool->Drag(pivot, P(pivot.x + 10, pivot.y - 4));
    EXPECT_EQ(tool->Handle(8), D(60, 46));
    EXPECT_EQ(tool->PivotOffset(), D(10, -4));
    EXPECT_EQ(form().pivot, D(50, 50)); // the form's pivot waits for the concrete tool
    ASSERT_EQ(tool->items.size(), 1u);
    EXPECT_TRUE(tool->items[0]->changeFlags & XFormUndoItem::ChangePivot);
}

TEST_F(DragTest, HandlesBecomeSnapPointsOnlyForAProperRectangle)
{
    DataView::WindowAssistant* a = w.window.GetWindowAssistant();
    a->SetSnapEnabled(true);
    a->SetSnapMode(DataView::eSnapMode(DataView::SnapPoints));
    const auto canSnapToPoints = [&] {
        return a->CanSnap(DataView::eSnapMode(DataView::SnapPoints), w.window.MasterViewport());
    };
    tool->HandlesToSnapPoints();
    EXPECT_TRUE(canSnapToPoints());
    tool->UpdateContentRect(RectT<double>(0, 0, 0, 0));
    tool->HandlesToSnapPoints();
    EXPECT_FALSE(canSnapToPoints());
}

} // namespace
} // namespace XFormTest
