// The hand, zoom and set-origin tools and the assistant's grid, guides and
// rulers, in a shown image window.
#include "DataView/ImageWindow/tests/WindowTestSupport.h"

#include "DataView/GPU/Viewport/DecoShape.h"
#include "DataView/ImageWindow/CornerWidget.h"
#include "DataView/ImageWindow/MoveTool.h"
#include "DataView/ImageWindow/Ruler.h"
#include "DataView/ImageWindow/SetOriginTool.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "DataView/ImageWindow/ZoomTool.h"
#include "gui/controls/ImageScale.h"

#include <QMouseEvent>

#include <cmath>

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

using namespace Test;

QImage CursorImage(const GPU::FastViewport& v)
{
    return v.cursor().pixmap().toImage();
}

QImage ResourceCursor(const char* name)
{
    return QPixmap(QStringLiteral(":/cursors/") + QLatin1String(name)).toImage();
}

template <class Tool> void Press(Tool& t, int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    bool handled = false;
    t.OnMousePress(PointT<int>(x, y), Qt::LeftButton, m, Qt::LeftButton, handled, 0, nullptr);
}

template <class Tool> void Move(Tool& t, int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    bool handled = false;
    t.OnMouseMove(PointT<int>(x, y), Qt::LeftButton, m, handled, 0, nullptr);
}

template <class Tool> void Release(Tool& t, int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    bool handled = false;
    t.OnMouseRelease(PointT<int>(x, y), Qt::NoButton, m, Qt::LeftButton, handled, 0, nullptr);
}

template <class Tool> bool KeyTo(Tool& t, int key, bool press = true)
{
    bool handled = false;
    if (press)
        t.OnKeyPress(unsigned(key), Qt::NoModifier, false, handled, 0);
    else
        t.OnKeyRelease(unsigned(key), Qt::NoModifier, false, handled, 0);
    return handled;
}

TEST(ZoomTool, ClicksStepAndStopAtTheEndsOfTheLadder)
{
    ShownWindow s(SizeT<int>(1000, 800), 400, 300);
    ZoomTool zoom;
    s.window.SetTool(&zoom);
    GPU::FastViewport& v = s.master();
    v.SetImagePivotZoom(GPU::DPoint(500, 400), 1.0, false);

    // A 4 x 4 drag is a click: one step in, the point under it kept.
    const PointT<double> before = v.Viewport2Image(PointT<double>(104, 104));
    Press(zoom, 100, 100);
    Move(zoom, 104, 104);
    EXPECT_FALSE(zoom.Rectangle().IsVisible());
    Release(zoom, 104, 104);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);
    // Kept to within half a screen pixel: the viewport keeps its pixel grid.
    const PointT<double> after = v.Viewport2Image(PointT<double>(104, 104));
    EXPECT_NEAR(after.x, before.x, 0.5 / 1.25 + 1e-9);
    EXPECT_NEAR(after.y, before.y, 0.5 / 1.25 + 1e-9);

    // At the largest zoom a click changes nothing and the cursor says so.
    const double top = ImageScale::MaxZoomIn().factor;
    v.SetImagePivotZoom(GPU::DPoint(500, 400), top, false);
    zoom.UpdateCursor(CursorShowForced);
    EXPECT_EQ(CursorImage(v), ResourceCursor("ZoomNone.png"));
    Press(zoom, 50, 50);
    Release(zoom, 50, 50);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), top);

    // Alt first keeps zoom-out mode against Control; Control first ignores Alt.
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Alt));
    EXPECT_FALSE(KeyTo(zoom, Qt::Key_Control));
    EXPECT_TRUE(zoom.IsAltHeld());
    EXPECT_FALSE(zoom.IsPanning());
    EXPECT_EQ(CursorImage(v), ResourceCursor("ZoomOut.png"));
    Press(zoom, 50, 50);
    Release(zoom, 50, 50);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), ImageScale(top).ZoomOut().factor);
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Alt, false));
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Control));
    EXPECT_FALSE(KeyTo(zoom, Qt::Key_Alt));
    EXPECT_TRUE(zoom.IsPanning());
    EXPECT_EQ(CursorImage(v), ResourceCursor("HandOpen.png"));

    // Releasing Control during a pan keeps panning until the button comes up.
    const double x0 = v.ImagePivot().x;
    Press(zoom, 100, 100);
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Control, false));
    EXPECT_TRUE(zoom.IsPanning());
    Move(zoom, 90, 100);
    EXPECT_NEAR(v.ImagePivot().x, x0 + 10 / v.ImageZoom(), 1e-9);
    Release(zoom, 90, 100);
    EXPECT_FALSE(zoom.IsPanning());

    // A click with Control held zooms out as with Alt (window managers take
    // Alt with a click); the pointer may wander less than the drag distance.
    const double zoomed = v.ImageZoom();
    const PointT<double> pivot = v.ImagePivot();
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Control));
    Press(zoom, 60, 60);
    Move(zoom, 63, 62);
    EXPECT_DOUBLE_EQ(v.ImagePivot().x, pivot.x);
    Release(zoom, 63, 62);
    EXPECT_TRUE(KeyTo(zoom, Qt::Key_Control, false));
    EXPECT_DOUBLE_EQ(v.ImageZoom(), ImageScale(zoomed).ZoomOut().factor);
    EXPECT_FALSE(zoom.IsPanning());
    s.window.SetTool(nullptr);
}

TEST(ZoomTool, RectangleIsCutToTheImageBeforeFitting)
{
    ShownWindow s(SizeT<int>(400, 300), 500, 400);
    ZoomTool zoom;
    s.window.SetTool(&zoom);
    GPU::FastViewport& v = s.master();
    v.SetImagePivotZoom(GPU::DPoint(200, 150), 0.5, false);
    // The image spans viewport x from o.x to o.x + 200; drag from well left of it.
    const PointT<double> o = v.Image2Viewport(PointT<double>(0, 0));
    Press(zoom, int(o.x) - 40, int(o.y) + 10);
    Move(zoom, int(o.x) + 50, int(o.y) + 60);
    EXPECT_TRUE(zoom.Rectangle().IsVisible());
    Release(zoom, int(o.x) + 50, int(o.y) + 60);
    EXPECT_FALSE(zoom.Rectangle().IsVisible());
    // Cut to the image the rectangle is image x 0 to 100 and y 20 to 120,
    // which fits at zoom 382 / 100; uncut (x -80 to 100) it would fit at
    // 482 / 180.
    EXPECT_NEAR(v.ImageZoom(), v.height() / 100.0, 0.05);
    EXPECT_LE(v.ImageViewRect(nullptr, false).left, 0.5);
    s.window.SetTool(nullptr);
}

TEST(MoveTool, ControlClickZoomsAboutThePointAndPressedWheelIsSwallowed)
{
    ShownWindow s(SizeT<int>(1000, 800), 400, 300);
    MoveTool hand;
    s.window.SetTool(&hand);
    GPU::FastViewport& v = s.master();
    v.SetImagePivotZoom(GPU::DPoint(500, 400), 1.0, false);

    EXPECT_TRUE(KeyTo(hand, Qt::Key_Control));
    EXPECT_EQ(CursorImage(v), ResourceCursor("ZoomIn.png"));
    const PointT<double> before = v.Viewport2Image(PointT<double>(120, 80));
    Press(hand, 120, 80);
    Release(hand, 120, 80);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);
    const PointT<double> after = v.Viewport2Image(PointT<double>(120, 80));
    EXPECT_NEAR(after.x, before.x, 0.5 / 1.25 + 1e-9);
    EXPECT_NEAR(after.y, before.y, 0.5 / 1.25 + 1e-9);
    EXPECT_TRUE(KeyTo(hand, Qt::Key_Control, false));

    bool handled = false;
    hand.OnMouseWheel(PointT<int>(10, 10), Qt::NoButton, Qt::NoModifier, 120, Qt::Vertical, handled, 0);
    EXPECT_FALSE(handled);
    Press(hand, 100, 100);
    EXPECT_EQ(CursorImage(v), ResourceCursor("HandClose.png"));
    hand.OnMouseWheel(PointT<int>(10, 10), Qt::LeftButton, Qt::NoModifier, 120, Qt::Vertical, handled, 0);
    EXPECT_TRUE(handled);
    Release(hand, 100, 100);
    s.window.SetTool(nullptr);
}

TEST(ViewTools, IgnorePressesWithoutAnImage)
{
    ShownWindow s(SizeT<int>(0, 0), 300, 300);
    MoveTool hand;
    ZoomTool zoom;
    bool handled = false;
    s.window.SetTool(&hand);
    hand.OnMousePress(PointT<int>(5, 5), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
    EXPECT_FALSE(handled);
    s.window.SetTool(&zoom);
    zoom.OnMousePress(PointT<int>(5, 5), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
    EXPECT_FALSE(handled);
    s.window.SetTool(nullptr);
}

std::vector<PointT<double>> LinesOf(const GPU::Decoration& d, int id)
{
    for (const auto& shape : d.Shapes())
        if (shape->id == id)
            if (auto* points = dynamic_cast<const GPU::cShapePoints*>(shape.get())) return points->Points();
    return {};
}

TEST(Assistant, GuidesGridAndRulers)
{
    ShownWindow s(SizeT<int>(400, 300), 500, 400);
    WindowAssistant& a = *s.window.GetWindowAssistant();
    GPU::FastViewport& v = s.master();
    // Zoom 2 with the image's corner at the viewport's corner.
    v.SetImagePivotZoom(GPU::DPoint(v.width() / 4.0, v.height() / 4.0), 2.0, false);
    ASSERT_EQ(v.Image2Viewport(PointT<double>(0, 0)), PointT<double>(0, 0));

    a.SetGuidelinesEnabled(true);
    a.SetGuidelines({Guideline{100, Qt::Horizontal}, Guideline{50, Qt::Vertical}});
    const std::vector<PointT<double>> guides = LinesOf(a.GuideDecoration(0), 1);
    ASSERT_EQ(guides.size(), 4u);
    EXPECT_EQ(guides[0], PointT<double>(0, 199));
    EXPECT_EQ(guides[1], PointT<double>(v.width(), 199));
    EXPECT_EQ(guides[2], PointT<double>(99, 0));

    // Cells of 2 screen pixels are doubled until 5 or more, without minor lines.
    GridScheme grid;
    grid.step = 1;
    grid.divisions = 4;
    a.SetSchemeGrid(grid);
    a.SetGridEnabled(true);
    std::vector<PointT<double>> major = LinesOf(a.GridDecoration(0), 1);
    ASSERT_GE(major.size(), 4u);
    EXPECT_TRUE(LinesOf(a.GridDecoration(0), 2).empty());
    EXPECT_DOUBLE_EQ(major[2].y - major[0].y, 8.0);
    // Cells of 40 pixels keep their 4 divisions of 10.
    grid.step = 20;
    a.SetSchemeGrid(grid);
    a.Update(false, true, false);
    major = LinesOf(a.GridDecoration(0), 1);
    ASSERT_GE(major.size(), 4u);
    EXPECT_DOUBLE_EQ(major[2].y - major[0].y, 40.0);
    EXPECT_FALSE(LinesOf(a.GridDecoration(0), 2).empty());

    // Rulers move the viewport 12 pixels; the corner's double click resets the origin.
    const QRect before = v.geometry();
    a.SetRulersEnabled(true);
    EXPECT_EQ(v.geometry(), before.adjusted(12, 12, 0, 0));
    a.SetOrigin(PointT<int>(30, 40));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(a.Corner(), &dbl);
    EXPECT_EQ(a.Origin(), PointT<int>(0, 0));
}

TEST(SetOriginTool, ShiftLandsOnTensControlDoesNotSnapAndOutsideChangesNothing)
{
    ShownWindow s(SizeT<int>(400, 300), 500, 400);
    WindowAssistant& a = *s.window.GetWindowAssistant();
    GPU::FastViewport& v = s.master();
    v.SetImagePivotZoom(GPU::DPoint(50, 25), 10.0, false); // a tenth of an image pixel per screen pixel
    SetOriginTool& tool = a.Corner()->OriginTool();
    auto drag = [&](double imageX, Qt::KeyboardModifiers m) {
        s.window.SetGuideTool(&tool);
        EXPECT_EQ(s.window.TemporaryTool(), &tool);
        const PointT<double> p = v.Image2Viewport(PointT<double>(imageX, 25));
        const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
        Press(tool, x, y);
        Move(tool, x, y, m);
        Release(tool, x, y, m);
        EXPECT_EQ(s.window.TemporaryTool(), nullptr);
        return a.Origin();
    };

    EXPECT_EQ(drag(57.9, Qt::ShiftModifier), PointT<int>(50, 20));
    EXPECT_EQ(drag(41.0, Qt::ShiftModifier), PointT<int>(40, 20));

    // A guide 0.4 image pixels away (4 screen pixels) pulls the origin onto
    // it, except with Control.
    a.SetGuidelinesEnabled(true);
    a.SetGuidelines({Guideline{42.6, Qt::Vertical}});
    EXPECT_EQ(drag(42.2, Qt::ControlModifier).x, 42);
    EXPECT_EQ(drag(42.2, Qt::NoModifier).x, 43);

    // Released outside the viewport: unchanged, and the temporary tool ends.
    s.window.SetGuideTool(&tool);
    Press(tool, 10, 10);
    Release(tool, -5, 10);
    EXPECT_EQ(a.Origin().x, 43);
    EXPECT_EQ(s.window.TemporaryTool(), nullptr);
}

} // namespace
} // namespace DataView
} // namespace Qorva
