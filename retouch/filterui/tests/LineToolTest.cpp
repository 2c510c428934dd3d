// The polyline tool and the Linear Retouch records.
#include "FilterUiSession.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace FilterUiTest;

// Drives the polyline tool through a Session with mouse and key events and checks the vertices it
// collects and the records that follow from them. Tool 6 is selected first in each test. A plain
// click is finished by its release, while segments drawn with Shift stay open until the key itself
// is let go. The finished line is announced by drawed_off and becomes one record, however many
// vertices it has.
TEST(LarkfenLineTool, AClickQueuesOneLineOfTwoVertices)
{
    Session s;
    s.select(6);
    QSignalSpy off(&s.f().lineTool(), &LineTool::drawed_off);
    EXPECT_TRUE(s.press(40, 30));
    EXPECT_TRUE(s.release(40, 30));
    EXPECT_EQ(off.count(), 1);
    // The press and the release each add a vertex, even at the same position.
    ASSERT_EQ(s.f().lineTool().vertices().size(), 2u);
    ASSERT_EQ(s.rec().nodes.size(), 1u);
    EXPECT_EQ(s.rec().nodes[0].phase, Larkfen::PhasePoint);
    EXPECT_DOUBLE_EQ(s.rec().nodes[0].x, 40.0);
    EXPECT_FALSE(s.f().lineTool().isDrawing());
    EXPECT_TRUE(s.f().lineOptions().gradient);
    EXPECT_EQ(s.f().lineOptions().zone, 4);
}

TEST(LarkfenLineTool, DragsAddVerticesFromFivePixels)
{
    Session s;
    s.select(6);
    s.press(10, 10);
    // This is 4 pixels from the press on both axes, about 5.7 in a straight line, and still adds
    // nothing, so the distance counts per axis.
    s.move(14, 14);
    EXPECT_EQ(s.f().lineTool().vertices().size(), 1u);
    s.move(15, 11);
    // The position before this move became the vertex.
    ASSERT_EQ(s.f().lineTool().vertices().size(), 2u);
    EXPECT_EQ(s.f().lineTool().vertices()[1].x, 14);
    EXPECT_EQ(s.f().lineTool().vertices()[1].y, 14);
    s.release(15, 11);
    EXPECT_EQ(s.f().lineTool().vertices().size(), 3u);
}

TEST(LarkfenLineTool, ShiftSegmentsEndWithTheShiftRelease)
{
    Session s;
    s.select(6);
    QSignalSpy off(&s.f().lineTool(), &LineTool::drawed_off);
    s.press(10, 10, Qt::ShiftModifier);
    s.move(50, 10, Qt::ShiftModifier);
    s.move(90, 10, Qt::ShiftModifier);
    s.release(90, 10, Qt::ShiftModifier);
    EXPECT_TRUE(s.f().lineTool().isDrawing());
    EXPECT_TRUE(s.f().lineTool().line().IsVisible());
    s.press(90, 60, Qt::ShiftModifier);
    s.release(90, 60, Qt::ShiftModifier);
    EXPECT_EQ(off.count(), 0);
    // An auto-repeated release is not the key let go.
    EXPECT_FALSE(s.keyRelease(Qt::Key_Shift, true));
    EXPECT_TRUE(s.keyRelease(Qt::Key_Shift));
    EXPECT_EQ(off.count(), 1);
    EXPECT_FALSE(s.f().lineTool().line().IsVisible());
    const auto& v = s.f().lineTool().vertices();
    // The vertices are (10, 10), (90, 10) and (90, 60): under Shift the moves add none, and
    // neither does the second press.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].x, 90);
    EXPECT_EQ(v[2].y, 60);
    EXPECT_EQ(s.rec().nodes.size(), 1u);
}

TEST(LarkfenLineTool, ZoomRedrawsAnOpenLine)
{
    Session s;
    s.select(6);
    s.press(10, 10, Qt::ShiftModifier);
    s.release(30, 10, Qt::ShiftModifier);
    s.window.canvas.zoom = 2.0;
    s.f().lineTool().OnImageZoom(2.0);
    const auto& shapes = s.f().lineTool().line().Shapes();
    ASSERT_FALSE(shapes.empty());
    const auto& points = static_cast<const Qorva::GPU::cShapePoints&>(*shapes[0]).Points();
    ASSERT_EQ(points.size(), 2u);
    // The release at view x 30 was taken at zoom 1, so it is image x 30 and is drawn at 30 * 2 =
    // 60.
    EXPECT_DOUBLE_EQ(points[1].x, 60.0);
}

TEST(LarkfenLineTool, OtherJobKindsQueueNothing)
{
    Session s;
    s.select(6);
    s.press(10, 10);
    s.move(30, 10);
    s.select(1);
    s.f().my_LineTool_drawed_off();
    EXPECT_TRUE(s.rec().nodes.empty());
}
