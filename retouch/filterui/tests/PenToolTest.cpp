// The brush: its outline by size, hardness and zoom, the stroke records and
// the clone source.
#include "FilterUiSession.h"

#include "DataView/GPU/Viewport/DecoShape.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace FilterUiTest;

namespace {

// Radius of a shown circle shape, -1 when hidden.
double radius(const Qorva::GPU::Decoration& d, int id)
{
    for (const auto& shape : d.Shapes())
        if (shape->id == id && shape->Type() == Qorva::GPU::cDecoShape::Kind_Pie)
            return shape->visible ? static_cast<const Qorva::GPU::cShapePie&>(*shape).pie.radius : -1.0;
    return -2.0;
}

} // namespace

TEST(LarkfenPenTool, SizeIsLimited)
{
    PenTool pen;
    EXPECT_EQ(pen.setPenSize(0), 1);
    EXPECT_EQ(pen.setPenSize(5000), 1000);
    EXPECT_EQ(pen.setPenSize(77), 77);
}

TEST(LarkfenPenTool, OutlineBySizeHardnessAndZoom)
{
    Session s;
    s.select(1);
    PenTool& pen = s.f().penTool();
    struct Case
    {
        int size;
        double zoom;
        bool inner;
        float hardness;
        bool cross;
        double outer; // -1 hidden
        double innerRadius;
    };
    const Case cases[] = {
        {10, 1.0, false, 0.f, true, -1, -1},  {20, 1.0, false, 0.f, false, 10, -1},
        {100, 1.0, false, 0.f, true, 50, -1}, {100, 1.0, true, 0.5f, false, 50, 25},
        {100, 1.0, true, 1.f, true, 50, 48},  {100, 1.0, true, 0.1f, true, 50, -1},
        {10, 2.0, false, 0.f, false, 10, -1}, {50, 0.2, false, 0.f, true, -1, -1},
    };
    for (const Case& c : cases) {
        s.window.canvas.zoom = c.zoom;
        pen.innerCircle = c.inner;
        pen.hardness = c.hardness;
        pen.setPenSize(c.size);
        const std::string label = std::to_string(c.size) + " x" + std::to_string(c.zoom);
        EXPECT_EQ(pen.outline().IsVisible(1), c.cross) << label;
        EXPECT_DOUBLE_EQ(radius(pen.outline(), 3), c.outer) << label;
        EXPECT_DOUBLE_EQ(radius(pen.outline(), 2), c.innerRadius) << label;
    }
}

TEST(LarkfenPenTool, StrokeRecords)
{
    Session s;
    s.select(1);
    s.window.canvas.zoom = 2.0;
    // Shift before any release: an ordinary start.
    EXPECT_TRUE(s.press(20, 10, Qt::ShiftModifier));
    EXPECT_TRUE(s.move(24, 10));
    EXPECT_TRUE(s.release(30, 12));
    EXPECT_TRUE(s.press(40, 40, Qt::ShiftModifier));
    s.release(40, 40);
    const auto& n = s.rec().nodes;
    ASSERT_EQ(n.size(), 5u);
    EXPECT_EQ(n[0].phase, Larkfen::PhaseStrokeStart);
    EXPECT_DOUBLE_EQ(n[0].x, 10.0);
    EXPECT_DOUBLE_EQ(n[0].y, 5.0);
    EXPECT_EQ(n[1].phase, Larkfen::PhaseStrokePoint);
    EXPECT_EQ(n[1].data.toPointF(), QPointF(10, 5));
    EXPECT_EQ(n[2].phase, Larkfen::PhaseStrokeEnd);
    EXPECT_EQ(n[2].data.toPointF(), QPointF(12, 5));
    // Shift after a release joins the new stroke to the last end.
    EXPECT_EQ(n[3].phase, Larkfen::PhaseStrokeStartShift);
    EXPECT_EQ(n[3].data.toPointF(), QPointF(15, 6));
    // A move without a press is no record; other buttons are ignored.
    s.move(50, 50);
    bool accepted = false;
    s.window.Tool()->OnMousePress(PointT<int>(5, 5), Qt::RightButton, Qt::NoModifier, Qt::RightButton,
                                  accepted, 0, nullptr);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(n.size(), 5u);
}

TEST(LarkfenPenTool, CloneSourceIsPickedWithAltOrCtrl)
{
    // Alt, and Ctrl for desktops whose window manager takes Alt with a click.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } keys[] = {{Qt::Key_Alt, Qt::AltModifier}, {Qt::Key_Control, Qt::ControlModifier}};
    for (const auto& k : keys) {
        Session s;
        s.select(10);
        // No source yet: the box, no record.
        EXPECT_TRUE(s.press(50, 50));
        s.release(50, 50);
        ASSERT_EQ(s.boxes.texts.size(), 1);
        EXPECT_TRUE(s.boxes.texts[0].startsWith(QStringLiteral("Select an image source")));
        EXPECT_EQ(s.boxes.titles[0], QStringLiteral("Larkfen")) << "titled with the filter's name";
        EXPECT_TRUE(s.rec().nodes.empty());

        s.keyPress(k.key);
        EXPECT_TRUE(s.f().penTool().isPicking()) << k.key;
        EXPECT_FALSE(s.f().clonePick.restoreMode) << k.key;
        EXPECT_TRUE(s.press(10, 20, k.modifier));
        s.release(10, 20, k.modifier);
        s.keyRelease(k.key);
        EXPECT_FALSE(s.f().penTool().isPicking());
        EXPECT_TRUE(s.rec().nodes.empty()) << k.key;
        EXPECT_TRUE(s.f().clonePick.sourceDefined) << k.key;
        EXPECT_EQ(s.f().clonePick.source.x, 10);

        // The first stroke fixes the offset; the marker follows at it.
        EXPECT_TRUE(s.press(60, 30));
        EXPECT_EQ(s.f().sourceAnchor.x, 10);
        EXPECT_EQ(s.f().destinationAnchor.x, 60);
        EXPECT_TRUE(s.f().penTool().sourceCursor().IsVisible());
        s.move(70, 35);
        const auto& t = s.f().penTool().sourceCursor().Transform();
        EXPECT_DOUBLE_EQ(t.m[6], 20.0);
        EXPECT_DOUBLE_EQ(t.m[7], 25.0);
        s.release(70, 35);
        EXPECT_FALSE(s.f().penTool().sourceCursor().IsVisible());
        EXPECT_EQ(s.rec().nodes.size(), 3u) << k.key;
        EXPECT_EQ(s.boxes.texts.size(), 1) << k.key;
    }
}

TEST(LarkfenPenTool, RestoreNeedsAFittingImage)
{
    Session s;
    s.select(10);
    // Ctrl picks the source here, so the restore image is painted with Meta held.
    s.keyPress(Qt::Key_Meta);
    EXPECT_TRUE(s.f().clonePick.restoreMode);
    // The filter's restore image is the layer as its undo group began; here
    // it fits, so the press paints without a source.
    EXPECT_TRUE(s.press(30, 30));
    s.release(30, 30);
    EXPECT_TRUE(s.boxes.texts.isEmpty());
    EXPECT_EQ(s.rec().nodes.size(), 2u);
    s.keyRelease(Qt::Key_Meta);
    EXPECT_FALSE(s.f().clonePick.restoreMode);
}

TEST(LarkfenPenTool, LeavingTheViewRestoresTheArrow)
{
    Session s;
    s.select(1);
    PenTool& pen = s.f().penTool();
    pen.OnEnterEvent(PointT<int>(40, 40));
    EXPECT_TRUE(pen.outline().IsVisible());
    EXPECT_EQ(s.window.view.cursor().shape(), Qt::BlankCursor);
    EXPECT_DOUBLE_EQ(pen.outline().Transform().m[6], 40.0);
    pen.OnLeaveEvent(PointT<int>(0, 0));
    EXPECT_FALSE(pen.outline().IsVisible());
    EXPECT_EQ(s.window.view.cursor().shape(), Qt::ArrowCursor);
}
