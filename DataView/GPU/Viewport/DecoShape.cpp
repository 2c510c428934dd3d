// Bounds, projection, painting and hit tests of the vector decoration shapes.
#include "DataView/GPU/Viewport/DecoShape.h"

#include "DataView/GPU/Viewport/FastViewport.h"

#include "DataView/GPU/Viewport/DrawPasses.h"

#include <cmath>

namespace Qorva {
namespace GPU {

using DataView::Effect_Contrast;
using DataView::Effect_Selection;

// The region is not used: a vector shape is painted whole, through the passes that the viewport
// offers.
void cDecoShape::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    if (viewport) Paint(*viewport);
}

// The two factors multiply, so alpha 0.5 at opacity 0.5 gives 0.25. The product has to stay within
// 0 to 1, the range of setAlphaF.
QColor cDecoShape::OverlayColor() const
{
    QColor c = style.color;
    c.setAlphaF(c.alphaF() * style.opacity);
    return c;
}

cShapePoints::cShapePoints(eKind kind, const Shape::Points& points, int identifier, bool visible,
                           const sShapeStyle& style)
    : cDecoShape(identifier, visible, style), m_kind(kind)
{
    SetPoints(points);
}

// Keeps both lists the same length, which CalcScreenCoord relies on when it writes by index. The
// screen points are zero until that runs.
void cShapePoints::SetPoints(const Shape::Points& points)
{
    m_points = points;
    m_screen.assign(points.size(), PointT<float>());
}

bool cShapePoints::Degenerate() const
{
    return m_kind == Kind_Line && m_points.size() == 2 && m_points[0] == m_points[1];
}

RectT<double> cShapePoints::LocalBounds() const
{
    // The line width goes into the bounds, since a stroke reaches beyond its points.
    return visible ? Shape::PointsBounds(m_points, style.lineWidth) : RectT<double>();
}

// The hit type plays no part for points. Kind_Lines is tested as separate pairs, while a line or
// polyline also counts the segments between successive points.
void cShapePoints::HitTest(const PointT<double>& p, int, std::vector<int>& ids) const
{
    if (!Hittable()) return;
    const bool hit = m_kind == Kind_Dots
                         ? Shape::HitDots(m_points, style.lineWidth, p)
                         : Shape::HitSegments(m_points, m_kind != Kind_Lines, style.lineWidth, p);
    if (hit) ids.push_back(id);
}

void cShapePoints::CalcScreenCoord(const Shape::Transform& t)
{
    // A line whose ends coincide keeps its old coordinates: it is not drawn.
    if (m_kind == Kind_Line && m_points.size() == 2 && std::fabs(m_points[0].x - m_points[1].x) <= 1e-6 &&
        std::fabs(m_points[0].y - m_points[1].y) <= 1e-6)
        return;
    for (size_t i = 0; i < m_points.size(); ++i)
        m_screen[i] = Shape::ToScreen(t, m_points[i].x, m_points[i].y);
}

void cShapePoints::Paint(DrawPasses& passes) const
{
    if (!visible || m_screen.empty() || Degenerate()) return;
    const int n = int(m_screen.size());
    const PointT<float>* pts = m_screen.data();
    // Dots have no selection look: with Effect_Selection nothing is drawn.
    if (m_kind == Kind_Dots) {
        if (IsOverlay())
            passes.Draw_DotsOverlay(pts, n, OverlayColor(), style.lineWidth);
        else if (style.effect == Effect_Contrast)
            passes.Draw_DotsContrast(pts, n, style.lineWidth);
        return;
    }
    const bool strip = m_kind != Kind_Lines;
    // Opacity enters through OverlayColor alone. The selection pass takes the plain colour and
    // neither line style nor width; the contrast pass takes style and width but no colour.
    if (IsOverlay())
        passes.Draw_LineOverlay(pts, n, strip, OverlayColor(), style.lineStyle, style.lineWidth);
    else if (style.effect == Effect_Selection)
        passes.Draw_LineAnts(pts, n, strip, style.color);
    else if (style.effect == Effect_Contrast)
        passes.Draw_LineContrast(pts, n, strip, style.lineStyle, style.lineWidth);
}

void cShapeArea::HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const
{
    if (Hittable() && Shape::HitArea(area, type, p)) ids.push_back(id);
}

// When hidden or empty the old corners stay. A shape made visible again therefore needs this call
// before it is painted.
void cShapeArea::CalcScreenCoord(const Shape::Transform& t)
{
    if (!visible || area.isEmpty()) return;
    screen = Shape::AreaScreenCorners(area, filled, t);
}

// Filling matters for overlays only; selection and contrast trace the outline. Its five points
// form a closed strip, drawn at width 1.0 whatever style.lineWidth says.
void cShapeArea::Paint(DrawPasses& passes) const
{
    if (!visible || area.isEmpty()) return;
    if (IsOverlay()) {
        if (filled)
            passes.Draw_RectOverlay(screen.data(), OverlayColor());
        else
            passes.Draw_LineOverlay(screen.data(), 5, true, OverlayColor(), style.lineStyle, 1.0);
    } else if (style.effect == Effect_Selection) {
        passes.Draw_LineAnts(screen.data(), 5, true, style.color);
    } else if (style.effect == Effect_Contrast) {
        passes.Draw_LineContrast(screen.data(), 5, true, style.lineStyle, 1.0);
    }
}

void cShapePie::HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const
{
    if (Hittable() && Shape::HitPie(pie, type, p)) ids.push_back(id);
}

void cShapePie::CalcScreenCoord(const Shape::Transform& t)
{
    // A hidden pie drops its points, so Paint finds an empty arc until they are computed again.
    screen = visible ? Shape::PieScreen(pie, t) : Shape::sPieScreen();
}

void cShapePie::Paint(DrawPasses& passes) const
{
    // Written as negations so that a NaN radius or angle is rejected too. The start angle must lie
    // below the end angle, or nothing is drawn.
    if (!visible || !(pie.radius > 0) || !(pie.startAngle < pie.endAngle) || screen.arc.empty()) return;
    const int n = int(screen.arc.size());
    const PointT<float>* pts = screen.arc.data();
    if (IsOverlay()) {
        // The filled form needs the centre as well as the arc; the outline and the other effects
        // draw the arc's points alone as one strip.
        if (pie.filled)
            passes.Draw_PieOverlay(screen.centre, pts, n, OverlayColor());
        else
            passes.Draw_LineOverlay(pts, n, true, OverlayColor(), style.lineStyle, 1.0);
    } else if (style.effect == Effect_Selection) {
        passes.Draw_LineAnts(pts, n, true, style.color);
    } else if (style.effect == Effect_Contrast) {
        passes.Draw_LineContrast(pts, n, true, style.lineStyle, 1.0);
    }
}

} // namespace GPU
} // namespace Qorva
