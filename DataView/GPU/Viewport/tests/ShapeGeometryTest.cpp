// The decoration shapes' geometry: hit tolerances, the area outline on
// screen, the pie's arc and its inside test.
#include "DataView/GPU/Viewport/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qorva;
using namespace Qorva::GPU::Shape;

namespace {

const double kPi = 3.14159265358979323846;

// Lets the fixed array be compared with the braced lists below. Five points make a closed
// rectangle, the first corner being repeated at the end.
std::vector<PointT<float>> toVector(const std::array<PointT<float>, 5>& a)
{
    return std::vector<PointT<float>>(a.begin(), a.end());
}

} // namespace

TEST(ShapeHit, TolerancesOfDotsAndLinesAreInclusive)
{
    // One dot or one horizontal segment at the origin, probed straight above.
    struct
    {
        // The first letter selects the function under test: 'd' for HitDots, otherwise
        // HitSegments.
        const char* kind;
        double width;
        // The line figures fit 2.25 + width / 4 with the width taken as at least 1: width 4 gives
        // 3.25, and width 0 gives the same 2.5 as width 1.
        double reach;
    } cases[] = {{"dots width 3", 3, 4.0},
                 {"line width 1", 1, 2.5},
                 {"line width 4", 4, 3.25},
                 {"line width 0", 0, 2.5}};
    for (const auto& c : cases) {
        const bool dots = c.kind[0] == 'd';
        auto hit = [&](double y) {
            // x = 5 is the dot itself and the middle of the segment, so the distance is simply
            // |y|.
            const PointT<double> p(5, y);
            return dots ? HitDots({{5, 0}}, c.width, p) : HitSegments({{0, 0}, {10, 0}}, true, c.width, p);
        };
        EXPECT_TRUE(hit(c.reach)) << c.kind;
        EXPECT_TRUE(hit(-c.reach)) << c.kind;
        EXPECT_FALSE(hit(c.reach + 0.01)) << c.kind;
    }
    // Past an end the distance is to the end point, not to the extended line.
    EXPECT_FALSE(HitSegments({{0, 0}, {10, 0}}, true, 1, {12, 1.6}));
    // From the end (10, 0) the offset is (2, 1.5), a distance of exactly 2.5. With y = 1.6 it is
    // about 2.56 and misses.
    EXPECT_TRUE(HitSegments({{0, 0}, {10, 0}}, true, 1, {12, 1.5}));
}

TEST(ShapeHit, ZeroLengthSegmentsOddPointsAndPairs)
{
    EXPECT_FALSE(HitSegments({{3, 3}, {3, 3}}, true, 1, {3, 3})) << "a line with equal ends is never hit";
    // Pairs 0-1 and 2-3: the gap 1-2 is no segment, the odd last point none either.
    const Points pts = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {50, 50}};
    // (10, 5) lies on the gap between points 1 and 2, which becomes a segment only when the points
    // are joined.
    EXPECT_FALSE(HitSegments(pts, false, 1, {10, 5}));
    EXPECT_TRUE(HitSegments(pts, true, 1, {10, 5}));
    // Halfway from point 3 to the unpaired point 4.
    EXPECT_FALSE(HitSegments(pts, false, 1, {35, 30}));
    EXPECT_TRUE(HitSegments(pts, true, 1, {35, 30}));
}

TEST(ShapeBounds, PointsWidenedByHalfTheWidthAndOneOnTheFarSides)
{
    // Half the width is 1. Left and top are 2 - 1 and 1 - 1; right and bottom get one more, 10 + 1
    // + 1 = 12 and 3 + 1 + 1 = 5.
    EXPECT_EQ(PointsBounds({{2, 3}, {10, 1}}, 2), RectT<double>(1, 0, 12, 5));
    EXPECT_TRUE(PointsBounds({}, 2).isEmpty());
    // Radius 5 with aspect 0.5 gives 5 across and 2.5 down from the centre. The angles do not
    // narrow the box.
    EXPECT_EQ(PieBounds({false, 10, 20, 5, 0.5, 0, 1}), RectT<double>(5, 17.5, 15, 22.5));
    EXPECT_TRUE(PieBounds({false, 10, 20, 0, 1, 0, 1}).isEmpty());
}

TEST(ShapeArea, HitInsideIsHalfOpenAndOutlineRunsThroughTheLastPixels)
{
    const RectT<double> area(0, 0, 10, 10); // drawn from (0, 0) to (9, 9)
    EXPECT_TRUE(HitArea(area, HitInside, {0, 0}));
    EXPECT_TRUE(HitArea(area, HitInside, {9.99, 9.99}));
    EXPECT_FALSE(HitArea(area, HitInside, {10, 5}));
    EXPECT_TRUE(HitArea(area, 1, {11.5, 5})) << "2.5 from the edge at x = 9";
    EXPECT_FALSE(HitArea(area, 1, {11.6, 5}));
    EXPECT_FALSE(HitArea(area, 1, {5, 5})) << "the middle is off the outline";
    // An area without width has no inside, even for a point on its edge.
    EXPECT_FALSE(HitArea(RectT<double>(5, 5, 5, 9), HitInside, {5, 6}));
}

TEST(ShapeArea, ScreenCornersOfOutlineAndFill)
{
    const RectT<double> area(0, 0, 10, 10);
    const Transform identity;
    // The outline stops at 9, the last pixel, while the fill below keeps the full 10.
    const std::vector<PointT<float>> outline = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}};
    EXPECT_EQ(toVector(AreaScreenCorners(area, false, identity)), outline);
    const std::vector<PointT<float>> filled = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(toVector(AreaScreenCorners(area, true, identity)), filled);

    // Zoom 1.5 with an offset of -0.25: corners rounded half away from zero
    // before the pull-in (-0.25 -> 0, 14.75 -> 15, -0.5 -> -1).
    Transform t = Transform::scaling(1.5, 1.5);
    t.m[6] = -0.25;
    t.m[7] = -0.5;
    // In y the far corner is 10 * 1.5 - 0.5 = 14.5, rounded to 15 and pulled in to 14.
    const std::vector<PointT<float>> zoomed = {{0, -1}, {14, -1}, {14, 14}, {0, 14}, {0, -1}};
    EXPECT_EQ(toVector(AreaScreenCorners(area, false, t)), zoomed);

    // Turned by 180 degrees the first edge runs leftwards: the corners 3, 0
    // (x) and 0, 1 (y) are the ones pulled in.
    const Transform turned = Transform::rotation(-1, 0);
    // The larger coordinate is still the one reduced: 0 becomes -1 and -10 stays, so the outline
    // covers pixels -10 to -1.
    const std::vector<PointT<float>> upsideDown = {{-1, -1}, {-10, -1}, {-10, -10}, {-1, -10}, {-1, -1}};
    EXPECT_EQ(toVector(AreaScreenCorners(area, false, turned)), upsideDown);
}

TEST(ShapePie, SegmentsGrowWithTheSquareRootOfTheScreenRadius)
{
    struct
    {
        double radius;
        // The figures fit 250 * sqrt(radius / 600), rounded and held between 6 and 250: radius 100
        // gives 102.06, so 102.
        int segments;
    } cases[] = {{0, 6}, {0.29, 6}, {1, 10}, {10, 32}, {100, 102}, {599, 250}, {600, 250}, {5000, 250}};
    for (const auto& c : cases)
        EXPECT_EQ(PieSegmentCount(c.radius), c.segments) << c.radius;
}

TEST(ShapePie, FullTurnIsNotClosedAgainAQuarterIsClosedByItsChord)
{
    const Transform zoom2 = Transform::scaling(2, 2);
    // Radius 50 at zoom 2: 100 pixels on screen, 102 segments.
    const sPieScreen full = PieScreen({false, 10.2, 20, 50, 1, 0, 2 * kPi}, zoom2);
    // 102 segments need 103 points, and no closing point is added.
    ASSERT_EQ(full.arc.size(), 103u);
    // 10.2 * 2 = 20.4 is rounded for the centre, while the arc starts at the unrounded 20.4 + 100.
    EXPECT_EQ(full.centre, PointT<float>(20, 40));
    EXPECT_FLOAT_EQ(full.arc[0].x, 120.4f) << "arc points are not rounded";
    EXPECT_FLOAT_EQ(full.arc[0].y, 40);

    const sPieScreen quarter = PieScreen({true, 0, 0, 50, 0.5, 0, kPi / 2}, zoom2);
    // 103 arc points and one more that repeats the first and so draws the chord.
    ASSERT_EQ(quarter.arc.size(), 104u);
    EXPECT_EQ(quarter.arc.back(), quarter.arc.front());
    EXPECT_NEAR(quarter.arc[102].y, -50, 1e-4) << "aspect 0.5 halves the height, y points up";

    // A zero radius, and below it equal start and end angles, give no points at all.
    EXPECT_TRUE(PieScreen({false, 0, 0, 0, 1, 0, 1}, zoom2).arc.empty());
    EXPECT_TRUE(PieScreen({false, 0, 0, 5, 1, 1, 1}, zoom2).arc.empty());
}

TEST(ShapePie, InsideTestKeepsToTheChordSideOutlineIgnoresTheAngles)
{
    // The chord runs from (10, 0) to (0, -10), where x + |y| = 10. (6, -6) gives 12 at distance
    // 8.5 and is inside; (2, -2) gives 4 and is not.
    const sPie quarter{true, 0, 0, 10, 1, 0, kPi / 2}; // upper right on screen
    EXPECT_TRUE(HitPie(quarter, HitInside, {6, -6}));
    EXPECT_FALSE(HitPie(quarter, HitInside, {2, -2})) << "between the chord and the centre";
    EXPECT_TRUE(HitPie(quarter, HitInside, {5, -5})) << "on the chord";
    EXPECT_FALSE(HitPie(quarter, HitInside, {-6, 6}));
    EXPECT_FALSE(HitPie(quarter, HitInside, {8, -8})) << "beyond the radius";
    EXPECT_TRUE(HitPie(quarter, 1, {-12.5, 0})) << "the outline is the whole ellipse";
    EXPECT_FALSE(HitPie(quarter, 1, {-12.6, 0}));
    EXPECT_FALSE(HitPie(quarter, 1, {0, 0}));

    const sPie full{true, 0, 0, 10, 0.5, 0, 2 * kPi - 0.01};
    EXPECT_TRUE(HitPie(full, HitInside, {0, 0})) << "almost a full turn: no chord";
    // The half height is 10 * 0.5 = 5, so 4.9 is inside and 5.1 outside.
    EXPECT_TRUE(HitPie(full, HitInside, {0, 4.9}));
    EXPECT_FALSE(HitPie(full, HitInside, {0, 5.1})) << "aspect 0.5";
    EXPECT_FALSE(HitPie({true, 0, 0, 10, 1, 1, 1}, HitInside, {0, 0})) << "no sweep";
}
