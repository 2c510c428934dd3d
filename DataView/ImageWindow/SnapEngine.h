// The geometry of snapping: which alignment target a dragged point, point
// list or rectangle is pulled onto, per axis, and which highlight lines show
// it. The assistant feeds it its targets and draws the lines; nothing here
// touches a widget.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataView {

// What one axis snapped to: a segment in image pixels (widened to the box of
// everything that snapped at the winning distance) and the distances at the
// moment it won, (-1, -1) when it never won.
struct SnapEdge
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double dx = -1.0, dy = -1.0;
};

// The targets, as the assistant holds them.
struct SnapTargets
{
    SizeT<int> imageSize;
    double zoom = 1.0; // of the master viewport; the radius is 5 screen pixels
    bool guidesShown = false;
    std::vector<Guideline> guides;
    bool gridShown = false;
    PointT<double> gridCell{0.0, 0.0}; // one division of the grid, image pixels per axis
    PointT<double> gridOrigin{0.0, 0.0};
    RectT<double> selection{0.0, 0.0, 0.0, 0.0}; // empty unless left < right and top < bottom
    std::vector<RectT<double>> layers;
    std::vector<PointT<double>> points;
};

struct SnapLine
{
    PointT<double> a, b; // image pixels
};

class SnapEngine
{
public:
    explicit SnapEngine(const SnapTargets& targets) : m_t(targets) {}

    double Radius() const { return 5.0 / m_t.zoom; }
    // Whether anything can be snapped to with mode m (already combined with
    // the assistant's mode); enabled is the assistant's snapping switch.
    bool CanSnap(eSnapMode m, bool enabled) const;

    // Each returns the shift onto the targets; axes gets 1 per snapped axis.
    // highlight receives the lines that show the snap.
    PointT<double> Snap(const PointT<double>& p, PointT<int>& axes, eSnapMode mode,
                        std::vector<SnapLine>* highlight) const;
    PointT<double> Snap(const std::vector<PointT<double>>& points, PointT<int>& axes, eSnapMode mode,
                        std::vector<SnapLine>* highlight) const;
    PointT<double> Snap(const RectT<double>& r, PointT<int>& axes, eSnapMode mode,
                        std::vector<SnapLine>* highlight) const;

    // The core for one point: q - p, with the winning distances.
    PointT<double> SnapPoint(const PointT<double>& p, PointT<int>& axes, SnapEdge& ex, SnapEdge& ey,
                             eSnapMode mode, PointT<double>* distances) const;
    // Lines of the edges that won at distances d; even edges are x edges.
    std::vector<SnapLine> Highlight(const PointT<double>& d, const std::vector<SnapEdge>& edges) const;

private:
    struct State;
    void testAxis(State& s, const SnapEdge& e, double PointT<double>::*coord, int PointT<int>::*axis,
                  double SnapEdge::*start, SnapEdge& best) const;
    void testX(State& s, const SnapEdge& e) const;
    void testY(State& s, const SnapEdge& e) const;
    void testRect(State& s, const RectT<double>& r, bool centres, bool allowX, bool allowY) const;

    const SnapTargets& m_t;
};

} // namespace DataView
} // namespace Qorva
