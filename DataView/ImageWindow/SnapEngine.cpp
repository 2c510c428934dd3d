// Snapping: targets are tried in a fixed order so that among equally close
// candidates the earlier one gives the position; ties only widen the
// highlight.
#include "DataView/ImageWindow/SnapEngine.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataView {

namespace {

// Finds the smallest shift that brings a point, a set of points or a rectangle onto a nearby
// target, with x and y settled separately. The Snap overloads clear axes, call SnapPoint for each
// tested point and keep the smallest distance per axis; SnapPoint feeds its targets to testAxis,
// which tracks the best in a State. The edges found are stored with x at even and y at odd
// indices, and Highlight turns those at the final distance into lines. Widen grows an edge to the
// box around itself and another segment.
void Widen(SnapEdge& e, double x1, double y1, double x2, double y2)
{
    const double l = std::min({e.x1, e.x2, x1, x2}), r = std::max({e.x1, e.x2, x1, x2});
    const double t = std::min({e.y1, e.y2, y1, y2}), b = std::max({e.y1, e.y2, y1, y2});
    e.x1 = l;
    e.y1 = t;
    e.x2 = r;
    e.y2 = b;
}

SnapEdge Segment(double x1, double y1, double x2, double y2)
{
    SnapEdge e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

} // namespace

// Working data of one SnapPoint call: p is the point tested, q its position so far and d the
// distance still to beat on each axis. The references write straight into the caller's results.
struct SnapEngine::State
{
    PointT<double> p, q, d;
    PointT<int>& axes;
    SnapEdge& ex;
    SnapEdge& ey;
};

// True means that a requested kind of target exists, not that one is within reach. The selection
// test returns its answer directly and so must stay last.
bool SnapEngine::CanSnap(eSnapMode m, bool enabled) const
{
    if (!enabled || !m) return false;
    if ((m & SnapGrid) && m_t.gridShown) return true;
    if ((m & SnapImageBounds) && m_t.imageSize.width > 0 && m_t.imageSize.height > 0) return true;
    if ((m & SnapGuidelines) && m_t.guidesShown && !m_t.guides.empty()) return true;
    if ((m & SnapLayers) && !m_t.layers.empty()) return true;
    if ((m & SnapPoints) && !m_t.points.empty()) return true;
    if (m & SnapSelection)
        return m_t.selection.left < m_t.selection.right && m_t.selection.top < m_t.selection.bottom;
    return false;
}

// Distances are compared in single precision, as the highlight's ties are.
// `coord` picks the axis in the points and `start` the segment's matching end,
// so that both axes keep one rule for wins and ties.
void SnapEngine::testAxis(State& s, const SnapEdge& e, double PointT<double>::*coord, int PointT<int>::*axis,
                          double SnapEdge::*start, SnapEdge& best) const
{
    const double c = std::fabs(float(e.*start - s.p.*coord));
    // The target must be strictly closer, so one exactly at the starting radius does not move the
    // point.
    if (s.d.*coord > c) {
        s.q.*coord = e.*start;
        s.d.*coord = c;
        s.axes.*axis = 1;
        best = e;
        best.dx = s.d.x;
        best.dy = s.d.y;
    }
    // Also true right after a win, when it adds nothing. With p at 10, a target at 12 wins and one
    // at 8 ties: the position stays 12, while the edge now spans 8 to 12 and Highlight drops it.
    if (c == s.d.*coord) Widen(best, e.x1, e.y1, e.x2, e.y2);
}

void SnapEngine::testX(State& s, const SnapEdge& e) const
{
    testAxis(s, e, &PointT<double>::x, &PointT<int>::x, &SnapEdge::x1, s.ex);
}

void SnapEngine::testY(State& s, const SnapEdge& e) const
{
    testAxis(s, e, &PointT<double>::y, &PointT<int>::y, &SnapEdge::y1, s.ey);
}

void SnapEngine::testRect(State& s, const RectT<double>& r, bool centres, bool allowX, bool allowY) const
{
    if (allowX) {
        testX(s, Segment(r.left, r.top, r.left, r.bottom));
        testX(s, Segment(r.right, r.top, r.right, r.bottom));
    }
    if (allowY) {
        testY(s, Segment(r.left, r.top, r.right, r.top));
        testY(s, Segment(r.left, r.bottom, r.right, r.bottom));
    }
    if (centres) {
        if (allowX) {
            const double cx = (r.left + r.right) * 0.5;
            testX(s, Segment(cx, r.top, cx, r.bottom));
        }
        if (allowY) {
            const double cy = (r.top + r.bottom) * 0.5;
            testY(s, Segment(r.left, cy, r.right, cy));
        }
    }
}

PointT<double> SnapEngine::SnapPoint(const PointT<double>& p, PointT<int>& axes, SnapEdge& ex, SnapEdge& ey,
                                     eSnapMode mode, PointT<double>* distances) const
{
    const double r = Radius();
    // q starts at p, so an axis without a hit yields a shift of 0, and d starts at the radius as
    // the limit.
    State s{p, p, PointT<double>(r, r), axes, ex, ey};
    const bool allowX = !(mode & SnapNoX), allowY = !(mode & SnapNoY), centres = bool(mode & SnapCenters);
    const double W = m_t.imageSize.width, H = m_t.imageSize.height;

    if (mode & SnapImageBounds) testRect(s, RectT<double>(0.0, 0.0, W, H), centres, allowX, allowY);
    if ((mode & SnapGuidelines) && m_t.guidesShown) {
        for (const Guideline& g : m_t.guides) {
            if (g.orientation == Qt::Horizontal) {
                // A guide is entered as a single point level with p; Highlight stretches short
                // edges to a visible length.
                if (allowY) testY(s, Segment(p.x, g.position, p.x, g.position));
            } else if (allowX) {
                testX(s, Segment(g.position, p.y, g.position, p.y));
            }
        }
    }
    if ((mode & SnapGrid) && m_t.gridShown) {
        // Every division line counts, however dense it is on screen.
        const auto lines = [](double v, double origin, double cell, double& a, double& b) {
            long k = long((v - origin) / cell);
            // The conversion to long cuts towards zero, so below the origin k is lowered by one: v
            // -3 with origin 0 and cell 10 gives k 0, then -1, for the lines -10 and 0.
            if (origin > v) --k;
            a = k * cell + origin;
            b = (k + 1) * cell + origin;
        };
        double a, b;
        if (allowY && m_t.gridCell.y > 0.0) {
            lines(p.y, m_t.gridOrigin.y, m_t.gridCell.y, a, b);
            testY(s, Segment(p.x, a, p.x, a));
            testY(s, Segment(p.x, b, p.x, b));
        }
        if (allowX && m_t.gridCell.x > 0.0) {
            lines(p.x, m_t.gridOrigin.x, m_t.gridCell.x, a, b);
            testX(s, Segment(a, p.y, a, p.y));
            testX(s, Segment(b, p.y, b, p.y));
        }
    }
    if (mode & SnapSelection) testRect(s, m_t.selection, centres, allowX, allowY);
    if (mode & SnapLayers)
        for (const RectT<double>& l : m_t.layers)
            testRect(s, l, centres, allowX, allowY);
    if (mode & SnapPoints) {
        for (const PointT<double>& pt : m_t.points) {
            const SnapEdge e = Segment(pt.x, pt.y, pt.x, pt.y);
            if (allowX) testX(s, e);
            if (allowY) testY(s, e);
        }
    }
    // Done once both axes are settled, so that each edge reaches the final position even if the
    // other axis moved later.
    if (allowX) Widen(ex, s.q.x, s.q.y, s.q.x, s.q.y);
    if (allowY) Widen(ey, s.q.x, s.q.y, s.q.x, s.q.y);
    if (distances) *distances = s.d;
    return PointT<double>(s.q.x - p.x, s.q.y - p.y);
}

PointT<double> SnapEngine::Snap(const PointT<double>& p, PointT<int>& axes, eSnapMode mode,
                                std::vector<SnapLine>* highlight) const
{
    axes = PointT<int>(0, 0);
    std::vector<SnapEdge> edges(2);
    PointT<double> d;
    const PointT<double> shift = SnapPoint(p, axes, edges[0], edges[1], mode, &d);
    if (highlight) *highlight = Highlight(d, edges);
    return shift;
}

PointT<double> SnapEngine::Snap(const std::vector<PointT<double>>& points, PointT<int>& axes, eSnapMode mode,
                                std::vector<SnapLine>* highlight) const
{
    const double r = Radius();
    PointT<double> best(0.0, 0.0), bestD(r, r);
    // Cleared once for the whole set, because SnapPoint sets entries to 1 but does not reset them.
    axes = PointT<int>(0, 0);
    std::vector<SnapEdge> edges(2 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        PointT<double> d;
        const PointT<double> shift = SnapPoint(points[i], axes, edges[2 * i], edges[2 * i + 1], mode, &d);
        // The x and y shifts may come from different points. On a tie the first point's shift
        // stays, but the later edge has the same distance and can be highlighted too.
        if (bestD.x > d.x) {
            best.x = shift.x;
            bestD.x = d.x;
        }
        if (bestD.y > d.y) {
            best.y = shift.y;
            bestD.y = d.y;
        }
    }
    if (highlight) *highlight = Highlight(bestD, edges);
    return best;
}

PointT<double> SnapEngine::Snap(const RectT<double>& R, PointT<int>& axes, eSnapMode mode,
                                std::vector<SnapLine>* highlight) const
{
    const double r = Radius();
    PointT<double> best(0.0, 0.0), bestD(r, r);
    axes = PointT<int>(0, 0);
    std::vector<SnapEdge> e(4);
    SnapEdge scratch;
    const double midY = (R.top + R.bottom) * 0.5, midX = (R.left + R.right) * 0.5;
    const auto take = [&](const PointT<double>& p, SnapEdge& ex, SnapEdge& ey, eSnapMode m) {
        PointT<double> d;
        const PointT<double> shift = SnapPoint(p, axes, ex, ey, m, &d);
        if (bestD.x > d.x) {
            best.x = shift.x;
            bestD.x = d.x;
        }
        if (bestD.y > d.y) {
            best.y = shift.y;
            bestD.y = d.y;
        }
    };
    // Each side is tested by its midpoint on the one axis it can move along. The barred axis comes
    // back with distance r, which cannot beat bestD, and scratch is never highlighted.
    take(PointT<double>(R.left, midY), e[0], scratch, mode | SnapNoY);
    take(PointT<double>(midX, R.top), scratch, e[1], mode | SnapNoX);
    take(PointT<double>(R.right, midY), e[2], scratch, mode | SnapNoY);
    take(PointT<double>(midX, R.bottom), scratch, e[3], mode | SnapNoX);
    // Needs both final shifts, so it follows the four tests. Left 10 pulled to 8 and right 50
    // pulled to 52 tie at 2: the shift is -2, e[2] then spans 48 to 52, and Highlight drops it.
    const double L = R.left + best.x, T = R.top + best.y, Rt = R.right + best.x, B = R.bottom + best.y;
    if (e[0].dx == bestD.x) Widen(e[0], L, T, L, B);
    if (e[1].dy == bestD.y) Widen(e[1], L, T, Rt, T);
    if (e[2].dx == bestD.x) Widen(e[2], Rt, T, Rt, B);
    if (e[3].dy == bestD.y) Widen(e[3], L, B, Rt, B);
    if (highlight) *highlight = Highlight(bestD, e);
    return best;
}

std::vector<SnapLine> SnapEngine::Highlight(const PointT<double>& d, const std::vector<SnapEdge>& edges) const
{
    // ext is 50 screen pixels in image units, 25 at zoom 2, so the zoom must not be 0.
    const double r = Radius(), ext = (100.0 / m_t.zoom) * 0.5;
    std::vector<SnapLine> lines;
    for (size_t i = 0; i < edges.size(); ++i) {
        SnapEdge e = edges[i];
        if (i % 2 == 0) {
            // Exact comparison works because the distances were copied along, not computed again.
            if (e.dx != d.x || std::fabs(e.x1 - e.x2) >= 0.000001) continue;
            if (std::fabs(e.y1 - e.y2) < r) {
                // At zoom 2, y 40 becomes 65 and 15; the ends trade places, but the line is the
                // same.
                e.y1 += ext;
                e.y2 -= ext;
            }
        } else {
            if (e.dy != d.y || std::fabs(e.y1 - e.y2) >= 0.000001) continue;
            if (std::fabs(e.x1 - e.x2) < r) {
                e.x1 += ext;
                e.x2 -= ext;
            }
        }
        lines.push_back(SnapLine{PointT<double>(e.x1, e.y1), PointT<double>(e.x2, e.y2)});
    }
    return lines;
}

} // namespace DataView
} // namespace Qorva
