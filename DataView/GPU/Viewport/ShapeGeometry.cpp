// The decoration shapes' geometry rules.
#include "DataView/GPU/Viewport/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorva {
namespace GPU {
namespace Shape {

namespace {

// Turns decoration shapes given in local coordinates into bounds, screen points and hit answers,
// holding no state between calls. The hit tests measure distances in local units against fixed
// margins, and those for lines and area outlines both rest on SegmentDistance. The screen
// functions map local points through the caller's transform. Corners and the pie's centre are
// rounded to whole pixels on the way, arc points are not.
double roundAway(double v)
{
    return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

// Projects p on the line through a and b; u is 0 at a and 1 at b, and outside that range the
// nearer end counts. For a (0,0), b (10,0) and p (13,4), u is 1.3, so the result is the distance
// to b, 5.
double SegmentDistance(const PointT<double>& p, const PointT<double>& a, const PointT<double>& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Keeps the division below from being 0/0. Infinity fails every tolerance test, so a repeated
    // point in a polyline is simply passed over.
    if (len2 == 0) return std::numeric_limits<double>::infinity();
    const double u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (u < 0) return length(p.x - a.x, p.y - a.y);
    if (u > 1) return length(p.x - b.x, p.y - b.y);
    return length(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

double LineTolerance(double lineWidth)
{
    // The floor of 2.5 holds up to a line width of 2.5; from there half the width takes over, so
    // width 10 gives 6.25.
    return std::max(0.5 * lineWidth + 1.25, 2.5);
}

PointT<float> ToScreen(const Transform& t, double x, double y)
{
    return PointT<float>(float(roundAway(t.mapX(x, y))), float(roundAway(t.mapY(x, y))));
}

RectT<double> PointsBounds(const Points& points, double lineWidth)
{
    if (points.empty()) return RectT<double>();
    // Starting from a real point keeps the origin out of the box, which is why the empty list has
    // to leave first.
    RectT<double> r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const PointT<double>& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    // One point at (10,20) with width 4 gives left 8, top 18, right 13, bottom 23.
    const double half = lineWidth * 0.5;
    return RectT<double>(r.left - half, r.top - half, r.right + half + 1, r.bottom + half + 1);
}

bool HitDots(const Points& points, double lineWidth, const PointT<double>& p)
{
    // A dot's margin is wider than a line's: width 10 reaches 7.5 here against 6.25 from
    // LineTolerance.
    const double reach = 0.5 * lineWidth + 2.5;
    for (const PointT<double>& d : points)
        if (length(p.x - d.x, p.y - d.y) <= reach) return true;
    return false;
}

bool HitSegments(const Points& points, bool strip, double lineWidth, const PointT<double>& p)
{
    const double tolerance = LineTolerance(lineWidth);
    const size_t step = strip ? 1 : 2;
    // Written as i + 1 < size because size() - 1 would wrap to a huge value for an empty list.
    for (size_t i = 0; i + 1 < points.size(); i += step)
        if (SegmentDistance(p, points[i], points[i + 1]) <= tolerance) return true;
    return false;
}

bool HitArea(const RectT<double>& area, int type, const PointT<double>& p)
{
    if (area.isEmpty()) return false;
    if (type == HitInside)
        return area.left <= p.x && p.x < area.right && area.top <= p.y && p.y < area.bottom;
    // Right and bottom are exclusive, so the outline runs through the last units inside: an area
    // 0..10 is tested along 0 and 9. The first corner is repeated so that four steps cover four
    // edges.
    const PointT<double> c[5] = {{area.left, area.top},
                                 {area.right - 1, area.top},
                                 {area.right - 1, area.bottom - 1},
                                 {area.left, area.bottom - 1},
                                 {area.left, area.top}};
    for (int i = 0; i < 4; ++i)
        if (SegmentDistance(p, c[i], c[i + 1]) <= 2.5) return true;
    return false;
}

std::array<PointT<float>, 5> AreaScreenCorners(const RectT<double>& area, bool filled, const Transform& t)
{
    std::array<PointT<float>, 5> p = {ToScreen(t, area.left, area.top), ToScreen(t, area.right, area.top),
                                      ToScreen(t, area.right, area.bottom),
                                      ToScreen(t, area.left, area.bottom), PointT<float>()};
    if (!filled) {
        const double dx = double(p[1].x) - p[0].x, dy = double(p[1].y) - p[0].y;
        const double len = length(dx, dy);
        // When both top corners round to the same pixel there is no direction to measure, and 0
        // avoids dividing by a zero length.
        const int degrees = len > 0 ? int(roundAway(std::atan2(dy / len, dx / len) * 57.29578)) : 0;
        // The corners whose x and whose y lie on the right and bottom edges
        // on screen, which depend on how the transform turns the rectangle.
        int xs[2], ys[2];
        if (degrees >= 0 && degrees <= 89)
            xs[0] = 1, xs[1] = 2, ys[0] = 2, ys[1] = 3;
        else if (degrees >= 90 && degrees <= 179)
            xs[0] = 2, xs[1] = 3, ys[0] = 3, ys[1] = 0;
        else if (degrees >= -90 && degrees <= -1)
            xs[0] = 0, xs[1] = 1, ys[0] = 1, ys[1] = 2;
        else
            xs[0] = 3, xs[1] = 0, ys[0] = 0, ys[1] = 1;
        for (int i : xs)
            p[i].x -= 1;
        for (int i : ys)
            p[i].y -= 1;
    }
    // Closed only after the adjustment, because corner 0 may itself have been moved and the copy
    // must match it.
    p[4] = p[0];
    return p;
}

// All four corners are needed, since under a rotation any of them can be the extreme one. Taking
// minimum and maximum also keeps the sides in order when the transform mirrors.
RectT<double> TransformedBounds(const RectT<double>& b, const Transform& t)
{
    const double xs[4] = {t.mapX(b.left, b.top), t.mapX(b.right, b.top), t.mapX(b.right, b.bottom),
                          t.mapX(b.left, b.bottom)};
    const double ys[4] = {t.mapY(b.left, b.top), t.mapY(b.right, b.top), t.mapY(b.right, b.bottom),
                          t.mapY(b.left, b.bottom)};
    return RectT<double>(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                         *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

// The box of the whole ellipse; the angles are not considered. Radius 10 with aspect 0.5 around
// (0,0) gives -10, -5, 10, 5. The negated test also turns away a NaN radius.
RectT<double> PieBounds(const sPie& pie)
{
    if (!(pie.radius > 0)) return RectT<double>();
    return RectT<double>(pie.cx - pie.radius, pie.cy - pie.radius * pie.aspect, pie.cx + pie.radius,
                         pie.cy + pie.radius * pie.aspect);
}

int PieSegmentCount(double screenRadius)
{
    // A radius of 150 gives sqrt(0.25) * 250 = 125 segments; the cap of 250 is reached at 600.
    const int n = int(roundAway(std::sqrt(std::fabs(screenRadius) / 600) * 250));
    if (n <= 5) return 6;
    return std::min(n, 250);
}

sPieScreen PieScreen(const sPie& pie, const Transform& t)
{
    sPieScreen out;
    if (!(pie.radius > 0) || !(pie.startAngle < pie.endAngle)) return out;
    // The length of the mapped local x unit is the scale; subtracting the mapped origin removes
    // the translation.
    const double s = length(t.mapX(1, 0) - t.mapX(0, 0), t.mapY(1, 0) - t.mapY(0, 0));
    const int n = PieSegmentCount(s * pie.radius);
    out.arc.reserve(size_t(n) + 2);
    // Runs to n inclusive, as n segments have n + 1 points; the reserve adds one more for the
    // closing point.
    for (int i = 0; i <= n; ++i) {
        const double angle = pie.startAngle + i * (pie.endAngle - pie.startAngle) / n;
        const double x = pie.cx + pie.radius * std::cos(angle);
        // The sine is subtracted because y grows downward, so larger angles run counterclockwise
        // in local space.
        const double y = pie.cy - pie.radius * pie.aspect * std::sin(angle);
        out.arc.emplace_back(float(t.mapX(x, y)), float(t.mapY(x, y)));
    }
    const PointT<float>& first = out.arc.front();
    const PointT<float>& last = out.arc.back();
    // Ends are compared as rounded pixels, since after a full turn sine and cosine do not return
    // exactly to the start. Ends on the same pixel need no closing point.
    if (roundAway(first.x) != roundAway(last.x) || roundAway(first.y) != roundAway(last.y))
        out.arc.push_back(out.arc.front());
    out.centre = ToScreen(t, pie.cx, pie.cy);
    return out;
}

bool HitPie(const sPie& pie, int type, const PointT<double>& p)
{
    if (!(pie.radius > 0) || !(pie.endAngle > pie.startAngle)) return false;
    // Dividing by the aspect turns the ellipse into a circle, so one radius comparison serves all
    // directions: with radius 10 and aspect 0.5, a point 5 below the centre has d = 10.
    const double d = length(p.x - pie.cx, (p.y - pie.cy) / pie.aspect);
    if (type != HitInside) return pie.radius - 2.5 <= d && d <= pie.radius + 2.5;
    if (d > pie.radius) return false;
    // From this sweep on the ends lie too close together for a useful chord, and the pie counts as
    // the whole ellipse.
    if (pie.endAngle - pie.startAngle >= 6.233185307179586) return true;
    auto onArc = [&](double angle) {
        return PointT<double>(pie.cx + pie.radius * std::cos(angle),
                              pie.cy - pie.radius * pie.aspect * std::sin(angle));
    };
    const PointT<double> s = onArc(pie.startAngle), e = onArc(pie.endAngle);
    const PointT<double> m = onArc((pie.startAngle + pie.endAngle) * 0.5);
    auto side = [&](const PointT<double>& q) {
        return (e.y - q.y) * s.x + (q.y - s.y) * e.x + q.x * (s.y - e.y);
    };
    // The pie is the part of the ellipse cut off by the chord between the arc's ends, and the
    // arc's middle shows which part. For radius 10, aspect 1 and angles 0 to pi, the middle
    // (0,-10) gives 200; (0,-5) gives 100 and hits, (0,5) gives -100 and misses.
    const double sideM = side(m), sideP = side(p);
    // A point on the chord counts as the middle point's side when that is
    // the non-negative one.
    if (sideM >= 0) return sideP >= 0;
    return sideP < 0;
}

} // namespace Shape
} // namespace GPU
} // namespace Qorva
