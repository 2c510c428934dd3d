// The tone-curve editor: its initial curve, point normalisation, the mouse
// gestures that add, move and remove points, and the tables it hands out.
#include "gui/values/ToneCurve.h"

#include "gui/values/tests/MouseEvents.h"
#include "gui/values/tests/ValuesTestSupport.h"
#include "pixels/spline/SplineFunc.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Qorva::GUI::SplineFunc;
using Qorva::GUI::ToneCurve;
using namespace ValuesTest;

namespace {

using Point = ToneCurve::Point;
using Points = std::vector<Point>;

// Widget coordinates of a point of the curve area (y upward).
QPoint widgetPoint(const ToneCurve& curve, int x, int y)
{
    // Widget y grows downward, curve y upward. With a frame of f and an area 256 high, y = 0 maps
    // to row 255 + f, the lowest inside the frame, and y = 255 to row f.
    return QPoint(x + curve.frameWidth(), curve.height() - 1 - curve.frameWidth() - y);
}

struct Editor
{
    ToneCurve curve;
    // Must be declared after the curve, since members are built in this order and the spy needs a
    // finished sender.
    QSignalSpy changes{&curve, &ToneCurve::ChangedByMouse};
    // Shows the widget before it sets points, so the area has its size by then. An empty list
    // keeps the curve the editor starts with.
    explicit Editor(const Points& points = {})
    {
        showAndWait(&curve);
        if (!points.empty()) curve.SetPoints(points);
    }
    Points points() const
    {
        Points p;
        curve.GetPoints(p);
        return p;
    }
    void hover(int x, int y) { move(&curve, widgetPoint(curve, x, y), Qt::NoButton); }
    // Moves the pointer there without a button before pressing, as a real click would, and
    // releases on the same spot.
    void click(int x, int y, Qt::MouseButton button)
    {
        hover(x, y);
        press(&curve, widgetPoint(curve, x, y), button);
        release(&curve, widgetPoint(curve, x, y), button);
    }
};

} // namespace

TEST(ToneCurve, NewEditorHoldsTheIdentity)
{
    ToneCurve curve;
    Points points;
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[1].y, 1.0f);
    ASSERT_EQ(curve.curveTable().size(), 256u);
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(curve.curveTable()[i], i);
    // The widget is the 256 x 256 area plus the frame on both sides.
    EXPECT_EQ(curve.size(), QSize(256, 256) + QSize(2, 2) * curve.frameWidth());
    EXPECT_EQ(curve.sizeHint(), curve.size());
}

TEST(ToneCurve, PointsAreNormalisedAndHeldInTheUnitSquare)
{
    ToneCurve curve;
    Points points;
    // A single point is completed to two: the missing end is added, (0, 0) here and (1, 1) for the
    // point at x = 0 below.
    curve.SetPoints({Point(1.0f, 0.5f)});
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 2u) << "no second point at x = 1";
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[0].y, 0.0f);
    EXPECT_EQ(points[1].y, 0.5f);

    curve.SetPoints({Point(0.0f, 0.3f)});
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points[1].y, 1.0f);

    // Coordinates are first held to 0 .. 1 and then sorted: (0, 0.1), (0.3, 0), (0.8, 1). Nothing
    // is added at x = 1, since the list already has more than one point.
    curve.SetPoints({Point(0.8f, 1.7f), Point(-2.0f, 0.1f), Point(0.3f, -1.0f)});
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 0.0f) << "sorted by x";
    EXPECT_EQ(points[1].y, 0.0f);
    EXPECT_EQ(points[2].y, 1.0f);
    EXPECT_EQ(curve.curveTable()[255], 255u) << "levels run to the area height - 1";

    // An empty list does not leave the editor without a curve; it gets two points again.
    curve.SetPoints({});
    curve.GetPoints(points);
    EXPECT_EQ(points.size(), 2u);

    // Two points on one x are no valid spline input; the curve stays defined.
    curve.SetPoints({Point(0.0f, 0.0f), Point(0.5f, 0.2f), Point(0.5f, 0.9f), Point(1.0f, 1.0f)});
    // Only the range is checked, because no particular shape is promised for such input.
    for (unsigned v : curve.curveTable())
        ASSERT_LE(v, 255u);
}

TEST(ToneCurve, RightClicksRemoveInnerPointsButNeverTheEnds)
{
    Editor editor({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)});
    // These clicks lie within a pixel of the two ends, so a point is hit but must stay, and no
    // change is reported.
    editor.click(1, 1, Qt::RightButton);
    editor.click(255, 255, Qt::RightButton);
    EXPECT_EQ(editor.points().size(), 3u);
    EXPECT_EQ(editor.changes.count(), 0);
    // One pixel off the point at (128, 128) in both directions: a hit need not be exact. With the
    // inner point gone the table is the identity again.
    editor.click(129, 127, Qt::RightButton);
    EXPECT_EQ(editor.points().size(), 2u);
    EXPECT_EQ(editor.changes.count(), 1);
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(editor.curve.curveTable()[i], i);
}

TEST(ToneCurve, LeftClickNearTheCurveAddsAPoint)
{
    Editor editor;
    // The curve has level 64 at x = 64, so the click is two levels off. The new point takes the
    // place of the click, 66 / 256, and not that of the curve.
    editor.click(64, 66, Qt::LeftButton);
    const Points points = editor.points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 0.25f);
    EXPECT_FLOAT_EQ(points[1].y, 66 / 256.0f);
    EXPECT_EQ(editor.changes.count(), 1);
    // The curve runs near level 200 here, about 180 away from the click, so nothing is added or
    // reported.
    editor.click(200, 20, Qt::LeftButton); // far from the curve
    EXPECT_EQ(editor.points().size(), 3u);
    EXPECT_EQ(editor.changes.count(), 1);
}

TEST(ToneCurve, DraggedInnerPointMovesAndGoesWhenItLeavesTheArea)
{
    Editor editor({Point(0, 0), Point(0.5f, 0.5f), Point(1, 1)});
    QSignalSpy positions(&editor.curve, &ToneCurve::MousePosChanged);
    editor.hover(128, 128);
    ASSERT_GT(positions.count(), 0);
    // The signal speaks in area coordinates, y upward and without the frame.
    EXPECT_EQ(positions.last().at(0).toPoint(), QPoint(128, 128));
    press(&editor.curve, widgetPoint(editor.curve, 128, 128));
    // The point follows while the button is held: 160 / 256 = 0.625 and 200 / 256 = 0.78125.
    move(&editor.curve, widgetPoint(editor.curve, 160, 200));
    Points points = editor.points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 160 / 256.0f);
    EXPECT_FLOAT_EQ(points[1].y, 200 / 256.0f);
    EXPECT_EQ(editor.curve.curveTable()[160], 200u) << "the curve passes through the moved point";

    move(&editor.curve, widgetPoint(editor.curve, 150, -10)); // out of the area
    // The point is gone as soon as the move leaves the area, before the release.
    EXPECT_EQ(editor.points().size(), 2u);
    release(&editor.curve, widgetPoint(editor.curve, 150, -10));
    // The count is 1 after two moves and a release, so moves alone do not emit ChangedByMouse.
    EXPECT_EQ(editor.changes.count(), 1) << "the release reports the removal";

    // An end point stays in the area and keeps its limits.
    editor.hover(255, 255);
    // The end point lies at (256, 256), one pixel beyond the last one that can be pressed, and is
    // still picked.
    press(&editor.curve, widgetPoint(editor.curve, 255, 255));
    move(&editor.curve, widgetPoint(editor.curve, 250, 400));
    release(&editor.curve, widgetPoint(editor.curve, 250, 400));
    points = editor.points();
    ASSERT_EQ(points.size(), 2u);
    // An end point may change its x, here to 250 / 256, while the pointer's y of 400 is held at 1.
    // Unlike an inner point it is not removed.
    EXPECT_FLOAT_EQ(points[1].x, 250 / 256.0f);
    EXPECT_FLOAT_EQ(points[1].y, 1.0f);
    EXPECT_EQ(editor.changes.count(), 2);
}

TEST(ToneCurve, SetCurveTakesOnlyATableOfTheAreaWidth)
{
    ToneCurve curve;
    std::vector<unsigned int> other(100, 5);
    // A table whose length is not the area width is refused, with both the caller's vector and the
    // curve left unchanged.
    EXPECT_FALSE(curve.SetCurve(other));
    EXPECT_EQ(other.size(), 100u);
    EXPECT_EQ(curve.curveTable()[10], 10u);
    std::vector<unsigned int> flat(256, 7);
    EXPECT_TRUE(curve.SetCurve(flat));
    EXPECT_EQ(curve.curveTable()[10], 7u);
    // An accepted table is exchanged with the old one, so the caller's vector does not keep its
    // 7s.
    EXPECT_EQ(flat[10], 10u) << "the caller receives the old table";
}

TEST(ToneCurve, HandedOutTablesAgreeWithTheSpline)
{
    ToneCurve curve;
    const Points points{Point(0, 0.1f), Point(0.4f, 0.7f), Point(0.7f, 0.6f), Point(1, 1)};
    curve.SetPoints(points);
    // The tables are computed for the requested size, not resampled from the 256 entries on
    // screen: n entries with n levels. The float version is the level divided by n, so for 256 the
    // top level 255 gives about 0.996 and not 1.
    for (unsigned n : {2u, 256u, 1024u}) {
        std::vector<unsigned short> shorts, expected(n);
        curve.GetCurve(shorts, n);
        SplineFunc(points, expected, int(n), int(n));
        EXPECT_EQ(shorts, expected) << n;
        std::vector<float> floats;
        curve.GetCurve(floats, n);
        ASSERT_EQ(floats.size(), n);
        for (unsigned i = 0; i < n; ++i)
            ASSERT_FLOAT_EQ(floats[i], expected[i] / float(n)) << n << " " << i;
    }
    std::vector<unsigned char> bytes, expectedBytes(256);
    curve.GetCurve(bytes, 256);
    SplineFunc(points, expectedBytes, 256, 256);
    EXPECT_EQ(bytes, expectedBytes);
    // More entries than 8 bits have levels: the levels stop at 256.
    curve.GetCurve(bytes, 1000);
    ASSERT_EQ(bytes.size(), 1000u);
    // The curve ends at y = 1, which has to become 255; with 1000 levels the number would not fit
    // into a byte.
    EXPECT_EQ(bytes[999], 255);
    EXPECT_GE(bytes[500], bytes[100]);
    std::vector<float> none{1.0f};
    // A request for no entries must also clear what the vector held before.
    curve.GetCurve(none, 0);
    EXPECT_TRUE(none.empty());
}

TEST(ToneCurve, ResizeRebuildsTheCurveForTheNewArea)
{
    ToneCurve curve;
    QSignalSpy resized(&curve, &ToneCurve::Resized);
    // The hint is the size of the curve area, without the frame.
    curve.setSizeHint(QSize(128, 64));
    showAndWait(&curve);
    // Counted over the hint and the showing together: listeners hear of the new size once.
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(curve.curveWidth(), 128);
    EXPECT_EQ(curve.curveHeight(), 64);
    ASSERT_EQ(curve.curveTable().size(), 128u);
    // The table has one entry per column and levels up to the height - 1. For the last column 127
    // / 128 * 64 = 63.5, which gives level 63.
    EXPECT_EQ(curve.curveTable()[127], 63u);
}
