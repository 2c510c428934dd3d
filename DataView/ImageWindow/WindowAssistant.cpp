// Rulers, grid, guides and snapping of one image window.
#include "DataView/ImageWindow/WindowAssistant.h"

#include "DataView/ImageWindow/CornerWidget.h"
#include "DataView/ImageWindow/ImageWindowLayout.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/Ruler.h"
#include "DataView/ImageWindow/ViewToolSupport.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataView {

namespace {

// Keeps the rulers, grid, guides and snapping of a window in step with its viewports. Setters
// store a value and then redraw what depends on it; the redraws turn image positions into viewport
// pixels and hand them to decorations, so these lines hold only for the zoom and pan they were
// computed at. Decoration index 0 belongs to the master viewport and 1 to the slave, which may
// turn up later. Snapping copies the current state into SnapTargets, lets SnapEngine find the
// shift, and draws the lines it returns on the master only.
void ConstructLineSet(GPU::Decoration& d, bool withMinor)
{
    d.BeginConstruct(Effect_Overlay, 1.0f, true, 2);
    if (withMinor) d.SetOpacity(0.8f);
    d.DrawLines(nullptr, 0, true, 1);
    // Only the grid has minor lines, at half the opacity of its major ones. RedrawGrid fills them
    // as set 2, while RedrawGuides uses set 1 alone.
    if (withMinor) {
        d.SetOpacity(0.4f);
        d.DrawLines(nullptr, 0, true, 2);
    }
    d.EndConstruct();
}

// Call between BeginUpdate and EndUpdate. Each pair of consecutive points is one line and the
// count passed on is of points. An empty list replaces the earlier lines, which is how a grid or
// guides switched off disappear.
void SetLines(GPU::Decoration& d, int id, const QColor& color, LineStyle style,
              const std::vector<PointT<double>>& lines)
{
    d.UpdateLineColor(id, color);
    d.UpdateLineStyle(id, style);
    d.UpdateLines(id, lines.data(), (unsigned long)lines.size());
}

bool HasArea(const RectT<int>& r)
{
    return r.left < r.right && r.top < r.bottom;
}

} // namespace

WindowAssistant::WindowAssistant(ImageWindowWidget* window) : m_window(window)
{
    m_vruler = new Ruler(Qt::Vertical, this, window);
    m_vruler->SetWindow(window);
    m_hruler = new Ruler(Qt::Horizontal, this, window);
    m_hruler->SetWindow(window);
    m_corner = new CornerWidget(this, window);
    m_corner->SetWindow(window);
    // Hidden until SetRulersGeometry places and shows them, which it does only with the rulers
    // enabled.
    m_vruler->hide();
    m_hruler->hide();
    m_corner->hide();

    for (int i = 0; i < 2; ++i) {
        ConstructLineSet(m_gridDeco[i], true);
        ConstructLineSet(m_guideDeco[i], false);
    }
    m_highlight.BeginConstruct(Effect_Overlay, 1.0f, false, 2);
    m_highlight.DrawLines(nullptr, 0, true, 1);
    m_highlight.EndConstruct();
    m_dragLine.BeginConstruct(Effect_Overlay, 1.0f, true, 4);
    m_dragLine.DrawLine(0, 0, 0, 0, true, 1);
    m_dragLine.EndConstruct();

    if (GPU::FastViewport* master = window->MasterFastViewport()) {
        master->Connect(&m_gridDeco[0], GPU::InsertAfter, nullptr);
        master->Connect(&m_guideDeco[0], GPU::InsertAfter, nullptr);
        master->Connect(&m_highlight, GPU::InsertAfter, nullptr);
    }
    // The slave may not exist yet; SetSplitMode then makes these connections later, and
    // m_slaveConnected keeps it from making them twice.
    if (GPU::FastViewport* slave = window->SlaveFastViewport()) {
        slave->Connect(&m_gridDeco[1], GPU::InsertAfter, nullptr);
        slave->Connect(&m_guideDeco[1], GPU::InsertAfter, nullptr);
        m_slaveConnected = true;
    }
}

// The viewports were given pointers to decorations that are members here, so these are
// disconnected before they are destroyed. The window must still be alive, as it is asked for its
// viewports.
WindowAssistant::~WindowAssistant()
{
    if (GPU::FastViewport* master = m_window->MasterFastViewport()) {
        for (GPU::Decoration* d : {&m_highlight, &m_gridDeco[0], &m_guideDeco[0]})
            if (master->IsConnected(d)) master->Disconnect(d);
    }
    if (m_dragLineViewport && m_dragLineViewport->IsConnected(&m_dragLine))
        m_dragLineViewport->Disconnect(&m_dragLine);
    if (m_slaveConnected)
        if (GPU::FastViewport* slave = m_window->SlaveFastViewport()) {
            for (GPU::Decoration* d : {&m_gridDeco[1], &m_guideDeco[1]})
                if (slave->IsConnected(d)) slave->Disconnect(d);
        }
}

void WindowAssistant::SetRulersEnabled(bool enabled)
{
    if (m_rulersEnabled == enabled) return;
    // Set before the layout is asked to redo the rulers, because SetRulersGeometry reads this
    // flag.
    m_rulersEnabled = enabled;
    if (ImageWindowLayout* l = m_window->WindowLayout()) {
        l->invalidate();
        l->SetRulers();
    }
}

void WindowAssistant::SetGridEnabled(bool enabled)
{
    if (m_gridEnabled == enabled) return;
    m_gridEnabled = enabled;
    RedrawGrid(SplitIndexFirst);
    RedrawGrid(SplitIndexSecond);
}

void WindowAssistant::SetGuidelinesEnabled(bool enabled)
{
    if (m_guidesEnabled == enabled) return;
    m_guidesEnabled = enabled;
    RefreshGuidelines();
}

void WindowAssistant::SetGuidelines(const std::vector<Guideline>& guides)
{
    m_guides = guides;
    RefreshGuidelines();
}

void WindowAssistant::RefreshGuidelines()
{
    RedrawGuides(SplitIndexFirst);
    RedrawGuides(SplitIndexSecond);
}

void WindowAssistant::SetOrigin(const PointT<int>& origin)
{
    m_origin = origin;
    // Guides are placed by image position, without the origin, so they need no redraw.
    Update(true, true, false);
}

void WindowAssistant::SetRulersUnits(int units)
{
    m_rulersScheme.units = units;
    // The grid has units of its own in m_grid, so only the rulers change.
    Update(true, false, false);
}

void WindowAssistant::SetRulersDPI(const PointT<double>& dpi)
{
    m_dpi = dpi;
    Update(true, false, false);
}

void WindowAssistant::SetMouse(const PointT<int>& global)
{
    m_hruler->SetMouse(global);
    m_vruler->SetMouse(global);
}

void WindowAssistant::Update(bool rulers, bool grid, bool guides)
{
    if (rulers) {
        m_corner->update();
        m_hruler->UpdateRuler(true);
        m_vruler->UpdateRuler(true);
    }
    if (grid) {
        RedrawGrid(SplitIndexFirst);
        RedrawGrid(SplitIndexSecond);
    }
    if (guides) {
        RedrawGuides(SplitIndexFirst);
        RedrawGuides(SplitIndexSecond);
    }
}

void WindowAssistant::SetSplitMode(eSplitMode)
{
    // Whatever the mode, this is the chance to connect a slave viewport that was missing at
    // construction.
    if (!m_slaveConnected)
        if (GPU::FastViewport* slave = m_window->SlaveFastViewport()) {
            slave->Connect(&m_gridDeco[1], GPU::InsertAfter, nullptr);
            slave->Connect(&m_guideDeco[1], GPU::InsertAfter, nullptr);
            m_slaveConnected = true;
        }
    Update(true, true, true);
}

// Takes the area of the window in r and cuts the ruler strips off its left and top; what is left
// goes back to the caller. With the rulers disabled r stays as it was.
void WindowAssistant::SetRulersGeometry(RectT<int>& r)
{
    if (!m_rulersEnabled) {
        m_hruler->hide();
        m_vruler->hide();
        m_corner->hide();
        return;
    }
    const int S = RulerSize();
    // A QRect made of two points includes both. With S 20 and r (0, 0, 500, 400), the corner
    // covers 0 to 18 each way, the horizontal ruler x 20 to 498 and the vertical one y 19 to 398;
    // r ends as (20, 20, 500, 400).
    m_corner->setGeometry(QRect(QPoint(r.left, r.top), QPoint(r.left + S - 2, r.top + S - 2)));
    m_hruler->setGeometry(QRect(QPoint(r.left + S, r.top), QPoint(r.right - 2, r.top + S - 1)));
    // Only now, since the corner and the horizontal ruler need the old top, while the vertical
    // ruler starts from the new one.
    r.top += S;
    m_vruler->setGeometry(QRect(QPoint(r.left, r.top - 1), QPoint(r.left + S - 1, r.bottom - 2)));
    r.left += S;
    m_corner->show();
    m_hruler->show();
    m_vruler->show();
    Update(true, true, true);
}

void WindowAssistant::RetranslateActions()
{
    m_hruler->RetranslateActions();
    m_vruler->RetranslateActions();
}

void WindowAssistant::RedrawGrid(eSplitIndex index)
{
    // The index also selects one of the two decorations below, so other values must not get
    // through.
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    MultiViewport* multi = m_window->GetMultiViewport();
    GPU::FastViewport* v = multi ? multi->Viewport(index) : nullptr;
    if (!v) return;
    std::vector<PointT<double>> major, minor;
    const double z = v->ImageZoom();
    const SizeT<int> size = v->BaseImageSize();
    const RectT<int> b = v->Image2Viewport(RectT<int>(0, 0, size.width, size.height));
    // When this fails, both lists stay empty and the update below erases the grid drawn before.
    if (m_gridEnabled && HasArea(b) && size.width > 0 && size.height > 0) {
        const RectT<double> vr = v->Image2Viewport(v->ImageViewRect(nullptr, true));
        const double step = m_grid.step;
        // One pass per axis: horizontal lines walk y, vertical lines walk x.
        for (int axis = 0; axis < 2; ++axis) {
            const bool horizontalLines = axis == 0;
            // s goes in as the zoom and comes out scaled to the grid's unit, so that step * s is a
            // cell in viewport pixels. The axes are scaled apart, as DPI and image extent can
            // differ.
            double s = z;
            SetZoom(s, m_grid.units, horizontalLines ? m_dpi.y : m_dpi.x,
                    horizontalLines ? b.bottom - b.top : b.right - b.left);
            // Written as a negation so that NaN is skipped too. A cell of zero would never reach 5
            // in the doubling loop below.
            if (!(s > 0) || !(step > 0)) continue;
            const double lo = horizontalLines ? b.top : b.left;
            const double hi = horizontalLines ? b.bottom : b.right;
            const double origin = horizontalLines ? m_origin.y : m_origin.x;
            const double start = lo + origin * z;
            // Counts the whole cells from the origin back to the viewport's edge or the image's,
            // whichever is nearer, so a zoomed image is not walked from its far end. With lo -100,
            // origin 0 and a cell of 30, k is min(-3, 0) = -3, and the walk starts at -100 + 60 -
            // 1 = -41, just before the visible edge.
            const double k = std::min(std::trunc(start / s / step), std::trunc(origin * z / s / step));
            double cell = step * s;
            int n = std::max(m_grid.divisions, 1);
            if (cell >= 5) {
                SetSubdivisions(cell, 5, n);
            } else {
                // Cells under 5 pixels would run together, so they are doubled until wide enough,
                // 1.5 to 3 to 6, and lose their minor lines.
                do
                    cell *= 2;
                while (cell < 5);
                n = 1;
            }
            const double minorStep = cell / n;
            // Stops at the visible edge or the image's edge, whichever comes first, which bounds
            // the number of lines at high zoom.
            const double end = std::min(horizontalLines ? vr.bottom : vr.right, hi);
            // Starts one cell early so that a cell cut by the edge still gets its minor lines. The
            // -1 is the same shift that RedrawGuides gives its lines.
            for (double t = start - (k + 1) * step * s - 1; t < end; t += cell) {
                auto line = [&](std::vector<PointT<double>>& out, double at) {
                    if (horizontalLines) {
                        out.emplace_back(vr.left, at);
                        out.emplace_back(vr.right, at);
                    } else {
                        out.emplace_back(at, vr.top);
                        out.emplace_back(at, vr.bottom);
                    }
                };
                // A major line at or before the image edge is dropped, but its minor lines may lie
                // inside. With lo 0, a cell of 30 and n 3, t = -1 draws no major line but minor
                // ones at 9 and 19.
                if (t > lo) line(major, t);
                for (int i = 1; i < n; ++i) {
                    const double ti = t + i * minorStep;
                    if (lo < ti && ti < hi) line(minor, ti);
                }
            }
        }
    }
    GPU::Decoration& d = m_gridDeco[index];
    d.BeginUpdate();
    SetLines(d, 1, m_grid.color, m_grid.majorStyle, major);
    SetLines(d, 2, m_grid.color, m_grid.minorStyle, minor);
    d.EndUpdate();
}

void WindowAssistant::RedrawGuides(eSplitIndex index)
{
    if (index != SplitIndexFirst && index != SplitIndexSecond) return;
    MultiViewport* multi = m_window->GetMultiViewport();
    GPU::FastViewport* v = multi ? multi->Viewport(index) : nullptr;
    if (!v) return;
    std::vector<PointT<double>> lines;
    if (m_guidesEnabled) {
        // Guides span the whole viewport, beyond the image too, unlike grid lines, which end at
        // the visible part of the image.
        const double W = v->width(), H = v->height();
        for (const Guideline& g : m_guides) {
            if (g.orientation == Qt::Horizontal) {
                const double y = v->Image2Viewport(PointT<double>(0, g.position)).y;
                lines.emplace_back(0, y - 1);
                lines.emplace_back(W, y - 1);
            } else {
                const double x = v->Image2Viewport(PointT<double>(g.position, 0)).x;
                lines.emplace_back(x - 1, 0);
                lines.emplace_back(x - 1, H);
            }
        }
    }
    GPU::Decoration& d = m_guideDeco[index];
    d.BeginUpdate();
    SetLines(d, 1, m_guideScheme.color, m_guideScheme.style, lines);
    d.EndUpdate();
}

void WindowAssistant::SetSnapEnabled(bool enabled)
{
    if (m_snapEnabled == enabled) return;
    m_snapEnabled = enabled;
    // A highlight left from the last snap would otherwise stay on screen after the switch.
    HideSnapHighlight();
}

// Takes a snapshot, so later changes to the assistant do not reach it. Without a master viewport
// the image size and selection stay empty and the zoom 1.
SnapTargets WindowAssistant::targets() const
{
    SnapTargets t;
    GPU::FastViewport* master = m_window->MasterFastViewport();
    if (master) {
        t.imageSize = master->BaseImageSize();
        t.zoom = master->ImageZoom();
        t.selection = master->AntsBounds();
    }
    t.guidesShown = m_guidesEnabled;
    t.guides = m_guides;
    t.gridShown = m_gridEnabled;
    const int divisions = std::max(m_grid.divisions, 1);
    // Starting from 1 instead of the zoom gives image pixels per unit. With step 10, sx 4 and 2
    // divisions, a cell of gridCell is 20 image pixels wide, whatever the zoom.
    double sy = 1.0, sx = 1.0;
    SetZoom(sy, m_grid.units, m_dpi.y, t.imageSize.height);
    SetZoom(sx, m_grid.units, m_dpi.x, t.imageSize.width);
    t.gridCell = PointT<double>(m_grid.step * sx / divisions, m_grid.step * sy / divisions);
    t.gridOrigin = PointT<double>(m_origin.x, m_origin.y);
    t.layers = m_layers;
    t.points = m_points;
    return t;
}

bool WindowAssistant::CanSnapIn(eSnapMode mode, const GPU::FastViewport* viewport) const
{
    SnapTargets t = targets();
    // Image size and selection come from the viewport asked about, or are emptied when there is
    // none; guides, grid, layers and points stay those of the window.
    if (viewport) {
        t.imageSize = viewport->BaseImageSize();
        t.selection = viewport->AntsBounds();
    } else {
        t.imageSize = SizeT<int>(0, 0);
        t.selection = RectT<double>(0, 0, 0, 0);
    }
    // The modes are bit flags, and a kind of target counts only when both the caller and the
    // assistant allow it: 6 and 3 leave 2.
    return SnapEngine(t).CanSnap(eSnapMode(int(mode) & int(m_snapMode)), m_snapEnabled);
}

bool WindowAssistant::CanSnap(eSnapMode mode, const ViewportLink* viewport) const
{
    return CanSnapIn(mode, FastViewportOf(const_cast<ViewportLink*>(viewport)));
}

void WindowAssistant::drawHighlight(const std::vector<SnapLine>& lines)
{
    GPU::FastViewport* master = m_window->MasterFastViewport();
    std::vector<PointT<double>> points;
    // Without a master the list stays empty, and the update below just clears the highlight.
    if (master)
        for (const SnapLine& l : lines) {
            points.push_back(master->Image2Viewport(l.a));
            points.push_back(master->Image2Viewport(l.b));
        }
    // Undoes an earlier HideSnapHighlight. It is done even when nothing snapped, as the empty list
    // then removes the old lines.
    m_highlight.SetVisible(true);
    m_highlight.BeginUpdate();
    m_highlight.UpdateLineColor(1, QColor(255, 0, 255, 255));
    m_highlight.UpdateLines(1, points.data(), (unsigned long)points.size());
    m_highlight.EndUpdate();
}

// Uses mode as given, without m_snapMode or the snapping switch, which only CanSnapIn applies. The
// result is a shift to add to p, not the snapped point.
PointT<double> WindowAssistant::SnapToGuides(const PointT<double>& p, PointT<int>& axes, eSnapMode mode)
{
    // The engine keeps only a reference to its targets, so t has to live as long as the engine
    // does.
    const SnapTargets t = targets();
    std::vector<SnapLine> lines;
    const PointT<double> shift = SnapEngine(t).Snap(p, axes, mode, &lines);
    drawHighlight(lines);
    return shift;
}

PointT<double> WindowAssistant::SnapToGuides(const std::vector<PointT<double>>& points, PointT<int>& axes,
                                             eSnapMode mode)
{
    const SnapTargets t = targets();
    std::vector<SnapLine> lines;
    const PointT<double> shift = SnapEngine(t).Snap(points, axes, mode, &lines);
    drawHighlight(lines);
    return shift;
}

PointT<double> WindowAssistant::SnapToGuides(const RectT<double>& r, PointT<int>& axes, eSnapMode mode)
{
    const SnapTargets t = targets();
    std::vector<SnapLine> lines;
    const PointT<double> shift = SnapEngine(t).Snap(r, axes, mode, &lines);
    drawHighlight(lines);
    return shift;
}

PointT<double> WindowAssistant::SnapToGuides(const PointT<double>& p, PointT<int>& axes)
{
    return SnapToGuides(p, axes, m_snapMode);
}

void WindowAssistant::HideSnapHighlight()
{
    // The lines themselves stay in the decoration until the next snap replaces them.
    m_highlight.SetVisible(false);
}

void WindowAssistant::AttachGuideDragLine(bool attach)
{
    GPU::FastViewport* master = m_window->MasterFastViewport();
    if (attach) {
        // Attaching again to the same master does nothing, so a line being dragged is not reset.
        if (!master || m_dragLineViewport == master) return;
        // Collapsed to a point before it is connected, so the line of the last drag does not show
        // up again. Colour and style are those of the guides at this moment.
        m_dragLine.BeginUpdate();
        m_dragLine.UpdateLine(1, 0, 0, 0, 0);
        m_dragLine.UpdateLineColor(1, m_guideScheme.color);
        m_dragLine.UpdateLineStyle(1, m_guideScheme.style);
        m_dragLine.EndUpdate();
        master->Connect(&m_dragLine, GPU::InsertAfter, nullptr);
        m_dragLineViewport = master;
    } else if (m_dragLineViewport) {
        // Uses the viewport remembered when attaching, as the window's master may be another one
        // by now.
        if (m_dragLineViewport->IsConnected(&m_dragLine)) m_dragLineViewport->Disconnect(&m_dragLine);
        m_dragLineViewport = nullptr;
    }
}

void WindowAssistant::SetGuideDragLine(const PointT<double>& from, const PointT<double>& to)
{
    // Changes only the decoration; the line is seen while AttachGuideDragLine has it connected.
    m_dragLine.BeginUpdate();
    m_dragLine.UpdateLine(1, from.x, from.y, to.x, to.y);
    m_dragLine.EndUpdate();
}

} // namespace DataView
} // namespace Qorva
