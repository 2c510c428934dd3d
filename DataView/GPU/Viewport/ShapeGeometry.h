// The geometry shared by the vector shapes of viewport decorations: local
// bounds, viewport coordinates through the decoration's transform, the pie's
// arc, and the hit tests. Plain functions over local coordinates; painting and
// the shapes' ownership live with the decorations.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/transform/tAffineTransform.h"

#include <array>
#include <vector>

namespace Qorva {
namespace GPU {
namespace Shape {

using Transform = tAffineTransform<double>;
using Points = std::vector<PointT<double>>;

// Hit-test type 0 asks whether a point lies inside a filled shape; every other
// type asks whether it lies on the outline.
constexpr int HitInside = 0;

// Distance from p to the segment a-b; infinite for a zero-length segment, which
// is never hit.
double SegmentDistance(const PointT<double>& p, const PointT<double>& a, const PointT<double>& b);
// How far from a line a point still hits it, inclusive, in local units.
double LineTolerance(double lineWidth);

// A local point through the transform, each coordinate rounded half away
// from zero.
PointT<float> ToScreen(const Transform& t, double x, double y);
// The box around a rectangle's four corners through the transform, unrounded.
RectT<double> TransformedBounds(const RectT<double>& b, const Transform& t);

// Dots, lines and polylines: the box around the points widened by half the
// line width, and by one more on the right and bottom; empty without points.
RectT<double> PointsBounds(const Points& points, double lineWidth);
bool HitDots(const Points& points, double lineWidth, const PointT<double>& p);
// Segments between consecutive points (strip) or in pairs 0-1, 2-3, ... (a last
// odd point ignored).
bool HitSegments(const Points& points, bool strip, double lineWidth, const PointT<double>& p);

// An area as stored: right and bottom exclusive.
bool HitArea(const RectT<double>& area, int type, const PointT<double>& p);
// The closed outline on screen: corners rounded; for an outline (not filled)
// the two edges lying right and below on screen pulled in by one pixel so the
// outline covers the rectangle's last pixels.
std::array<PointT<float>, 5> AreaScreenCorners(const RectT<double>& area, bool filled, const Transform& t);

struct sPie
{
    bool filled = false;
    double cx = 0, cy = 0;
    double radius = 0;
    double aspect = 1;
    double startAngle = 0, endAngle = 0;
};

RectT<double> PieBounds(const sPie& pie);
// Segments of an arc whose radius is screenRadius pixels on screen: grows with
// its square root, at least 6 and at most 250.
int PieSegmentCount(double screenRadius);
struct sPieScreen
{
    PointT<float> centre;
    // Unrounded; a partial arc is closed by repeating its first point.
    std::vector<PointT<float>> arc;
};
// Empty arc for a pie without radius or sweep.
sPieScreen PieScreen(const sPie& pie, const Transform& t);
bool HitPie(const sPie& pie, int type, const PointT<double>& p);

} // namespace Shape
} // namespace GPU
} // namespace Qorva
