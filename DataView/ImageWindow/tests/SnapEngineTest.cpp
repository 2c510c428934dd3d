// Snapping geometry: the strict radius, target order on ties, axis
// switches, the rectangle's four sides and the highlight lines.
#include "DataView/ImageWindow/SnapEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Qorva {
namespace DataView {
namespace {

// Fills SnapTargets by hand, asks SnapEngine for the shift that brings a point, a rectangle or a
// list of points onto a target, and checks that shift, the flag for each axis and the highlight
// lines. The helpers give a 200 x 100 image with guides shown and guidelines in either direction;
// the tests add the targets they need. Mode bits choose the kinds of target and can switch an axis
// off. Positions are in image pixels but the radius is in screen pixels, so its reach in the image
// shrinks as the zoom grows.
SnapTargets Image(double zoom = 1.0)
{
    SnapTargets t;
    t.imageSize = SizeT<int>(200, 100);
    t.zoom = zoom;
    t.guidesShown = true;
    return t;
}

Guideline Vertical(double x)
{
    return Guideline{x, Qt::Vertical};
}

Guideline Horizontal(double y)
{
    return Guideline{y, Qt::Horizontal};
}

TEST(SnapEngine, RadiusIsFiveScreenPixelsAndStrict)
{
    struct Case
    {
        // At zoom 2 the radius covers 5 / 2 = 2.5 image pixels, so 102.4 snaps to the guide at 100
        // while 102.5, exactly on the limit, does not.
        double zoom, x;
        bool snaps;
    } cases[] = {
        {1.0, 104.9, true}, {1.0, 105.0, false}, {2.0, 102.4, true}, {2.0, 102.5, false}, {1.0, 95.1, true}};
    for (const Case& c : cases) {
        SnapTargets t = Image(c.zoom);
        t.guides = {Vertical(100)};
        // Starting from 7 shows that Snap writes both flags, including a 0 for an axis that did
        // not snap.
        PointT<int> axes(7, 7);
        const PointT<double> shift =
            SnapEngine(t).Snap(PointT<double>(c.x, 50), axes, eSnapMode(SnapGuidelines), nullptr);
        EXPECT_EQ(axes.x, c.snaps ? 1 : 0) << c.zoom << " " << c.x;
        EXPECT_EQ(axes.y, 0);
        EXPECT_DOUBLE_EQ(shift.x, c.snaps ? 100 - c.x : 0.0);
    }
    // Hidden guides are no targets.
    SnapTargets t = Image();
    t.guides = {Vertical(100)};
    t.guidesShown = false;
    PointT<int> axes;
    EXPECT_EQ(SnapEngine(t).Snap(PointT<double>(101, 50), axes, eSnapMode(SnapGuidelines), nullptr).x, 0.0);
}

TEST(SnapEngine, GridTieTakesTheLowerLineWithoutAHighlight)
{
    SnapTargets t = Image(0.5); // radius 10
    t.gridShown = true;
    t.gridCell = PointT<double>(10, 10);
    std::vector<SnapLine> lines;
    PointT<int> axes;
    // y 15 is 5 away from both 10 and 20, and 10 wins. x 3 is within reach of the line at 0, but
    // SnapNoX keeps its shift at 0.
    const PointT<double> shift =
        SnapEngine(t).Snap(PointT<double>(3, 15), axes, eSnapMode(SnapGrid | SnapNoX), &lines);
    EXPECT_EQ(shift, PointT<double>(0, -5));
    EXPECT_EQ(axes, PointT<int>(0, 1));
    EXPECT_TRUE(lines.empty());

    // A negative origin above the point counts down.
    t.gridOrigin = PointT<double>(0, 20);
    // Lines run both ways from the origin at 20, so 12 is 2 away from the line at 10.
    EXPECT_EQ(SnapEngine(t).Snap(PointT<double>(3, 12), axes, eSnapMode(SnapGrid | SnapNoX), nullptr),
              PointT<double>(0, -2));
}

TEST(SnapEngine, EdgeBeforeGuideAndAxisSwitches)
{
    SnapTargets t = Image();
    // Vertical(0) lies on the image's left edge to make a tie. The other two are each within reach
    // of one of the points below, but on an axis switched off or in the call that must pick them:
    // 52 is 2 from y 50, 102 is 2 from x 100.
    t.guides = {Vertical(0), Horizontal(52), Vertical(102)};
    std::vector<SnapLine> lines;
    PointT<int> axes;
    // The image edge is tried first; the highlight spans edge and guide.
    PointT<double> shift = SnapEngine(t).Snap(PointT<double>(3, 50), axes,
                                              eSnapMode(SnapImageBounds | SnapGuidelines | SnapNoY), &lines);
    EXPECT_EQ(shift, PointT<double>(-3, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, PointT<double>(0, 0));
    EXPECT_EQ(lines[0].b, PointT<double>(0, 100));

    // A horizontal guide drag (no x) snaps only in y.
    shift = SnapEngine(t).Snap(PointT<double>(100, 50), axes, eSnapMode(SnapGuidelines | SnapNoX), nullptr);
    EXPECT_EQ(shift, PointT<double>(0, 2));
    EXPECT_EQ(axes, PointT<int>(0, 1));
}

TEST(SnapEngine, CanSnap)
{
    SnapTargets t = Image();
    // The engine reads t through a reference: the guides and selection set further down change its
    // answers without a new engine, so t must outlive it.
    const SnapEngine e(t);
    for (int m : {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0xFF})
        EXPECT_FALSE(e.CanSnap(eSnapMode(m), false)) << m;
    EXPECT_TRUE(e.CanSnap(eSnapMode(SnapImageBounds), true));
    EXPECT_FALSE(
        e.CanSnap(eSnapMode(SnapGrid | SnapGuidelines | SnapLayers | SnapPoints | SnapSelection), true));
    t.guides = {Vertical(3)};
    t.selection = RectT<double>(1, 1, 5, 5);
    EXPECT_TRUE(e.CanSnap(eSnapMode(SnapGuidelines), true));
    EXPECT_TRUE(e.CanSnap(eSnapMode(SnapSelection), true));
    t.imageSize = SizeT<int>(0, 100);
    EXPECT_FALSE(e.CanSnap(eSnapMode(SnapImageBounds), true));
}

TEST(SnapEngine, RectangleTakesTheCloserSideAndHighlightsOnlyIt)
{
    SnapTargets t = Image();
    t.guides = {Vertical(8), Vertical(33)};
    std::vector<SnapLine> lines;
    PointT<int> axes;
    // The left side at 10 is 2 from the guide at 8 and the right side at 30 is 3 from the one at
    // 33, so the smaller shift, -2, moves the whole rectangle.
    const PointT<double> shift =
        SnapEngine(t).Snap(RectT<double>(10, 20, 30, 40), axes, eSnapMode(SnapGuidelines), &lines);
    EXPECT_EQ(shift, PointT<double>(-2, 0));
    EXPECT_EQ(axes, PointT<int>(1, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a.x, 8.0);
    EXPECT_EQ(lines[0].b.x, 8.0);
}

TEST(SnapEngine, PointTargetShowsTwoHundredPixelCrossAndListsFollowTheClosest)
{
    SnapTargets t = Image();
    t.points = {PointT<double>(50, 50)};
    std::vector<SnapLine> lines;
    PointT<int> axes;
    EXPECT_EQ(SnapEngine(t).Snap(PointT<double>(52, 51), axes, eSnapMode(SnapPoints), &lines),
              PointT<double>(-2, -1));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::fabs(lines[0].a.y - lines[0].b.y), 100.0);
    EXPECT_EQ(lines[0].a.x, 50.0);
    EXPECT_EQ(std::fabs(lines[1].a.x - lines[1].b.x), 100.0);

    // Each axis follows the point that came closest.
    const std::vector<PointT<double>> pts = {PointT<double>(53, 50.5), PointT<double>(51, 47)};
    // The shifts to (50, 50) are (-3, -0.5) and (-1, 3). x comes from the second point and y from
    // the first, so neither point need land on the target.
    EXPECT_EQ(SnapEngine(t).Snap(pts, axes, eSnapMode(SnapPoints), nullptr), PointT<double>(-1, -0.5));
    EXPECT_EQ(axes, PointT<int>(1, 1));
}

} // namespace
} // namespace DataView
} // namespace Qorva
