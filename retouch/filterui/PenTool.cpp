// The brush outline, the stroke records and the clone source picking.
#include "retouch/filterui/PenTool.h"

#include "gui/kit/OptionKey.h"
#include "retouch/filterui/LarkfenUI.h"
#include "retouch/filterui/ToolCanvas.h"

#include <QCoreApplication>
#include <QPointF>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Draws the brush outline and turns a left-button drag into records for the filter: one start, a
// point for each move and one end. With sourceMode on, a press may instead define the clone
// source, and a marker shows the source while painting. The picking state, the pen state and the
// filter's clonePick together decide which decoration is visible and what a press means. Both
// decorations are built once in the constructor, then resized by MakeCursor and makePointCursor
// and moved by SetCursorPos.
constexpr int kCrossId = 1;
constexpr int kInnerId = 2;
constexpr int kOuterId = 3;
// Ctrl is an Option key here (it picks the source), so painting from the
// restore image is held with the Meta key, the modifier left free.
constexpr unsigned kRestoreKey = Qt::Key_Meta;

void circle(GPU::Decoration& d, int id, double radius)
{
    d.UpdatePie(id, PointT<double>(0, 0), radius, 1.0, 0.0, kFullCircle, false);
}

tAffineTransform<double> at(const PointT<int>& p)
{
    return tAffineTransform<double>::translation(p.x, p.y);
}

} // namespace

PenTool::PenTool()
{
    CreateCursor();
    CreatePointCursor();
}

PenTool::~PenTool() = default;

void PenTool::CreateCursor()
{
    rebuildShape(m_cursorShape, [](GPU::Decoration& d) {
        const std::vector<PointT<double>> cross = crosshair(4);
        d.DrawLines(cross.data(), cross.size(), false, kCrossId);
        // Both circles start with a placeholder radius; MakeCursor sets the real ones once there
        // is a canvas to give the zoom.
        d.DrawPie(PointT<double>(0, 0), 20, 1, 0, kFullCircle, false, false, kInnerId);
        d.DrawPie(PointT<double>(0, 0), 20, 1, 0, kFullCircle, false, false, kOuterId);
    });
}

// The literal ids 1 for the cross and 2 for the circle are the ones makePointCursor updates.
void PenTool::CreatePointCursor()
{
    rebuildShape(m_markShape, [](GPU::Decoration& d) {
        const std::vector<PointT<double>> cross = crosshair(9);
        d.DrawLines(cross.data(), cross.size(), false, 1);
        d.DrawPie(PointT<double>(0, 0), 9, 1, 0, kFullCircle, false, false, 2);
    });
}

int PenTool::setPenSize(int size)
{
    // The size is clamped, so 0 becomes 1 and 5000 becomes 1000, and the caller gets the value
    // really in use.
    m_size = std::max(1, std::min(1000, size));
    MakeCursor();
    return m_size;
}

void PenTool::MakeCursor()
{
    const ToolCanvas* c = canvas();
    // Without a canvas there is no zoom to size by. The size is kept, and the next CursorShow or
    // zoom change rebuilds the outline.
    if (!c) return;
    const double zoom = c->ImageZoom();
    const double d = m_size * zoom;
    m_cursorShape.BeginUpdate();
    // d is the diameter on screen. Size 10 at zoom 1 gives 10, too small for a readable circle, so
    // only the cross is shown.
    if (d < 12) {
        m_cursorShape.UpdateVisible(kCrossId, true);
        m_cursorShape.UpdateVisible(kInnerId, false);
        m_cursorShape.UpdateVisible(kOuterId, false);
    } else {
        circle(m_cursorShape, kOuterId, d / 2);
        m_cursorShape.UpdateVisible(kOuterId, true);
        if (!innerCircle) {
            m_cursorShape.UpdateVisible(kInnerId, false);
            m_cursorShape.UpdateVisible(kCrossId, d >= 64);
        } else {
            // The cap of d - 4 keeps the inner circle at least two pixels inside the outer one.
            // For size 100 at zoom 1, hardness 1 gives 96, so the radii are 48 and 50; hardness
            // 0.5 gives 50, which also hides the cross because it is below 64.
            const double di = std::min(d - 4, m_size * double(hardness) * zoom);
            if (di < 12) {
                m_cursorShape.UpdateVisible(kInnerId, false);
                m_cursorShape.UpdateVisible(kCrossId, true);
            } else {
                circle(m_cursorShape, kInnerId, di / 2);
                m_cursorShape.UpdateVisible(kInnerId, true);
                m_cursorShape.UpdateVisible(kCrossId, di >= 64);
            }
        }
    }
    m_cursorShape.EndUpdate();
}

void PenTool::makePointCursor(int arm, bool withCircle)
{
    const std::vector<PointT<double>> cross = crosshair(arm);
    m_markShape.BeginUpdate();
    m_markShape.UpdateLines(1, cross.data(), cross.size());
    m_markShape.UpdateVisible(1, true);
    circle(m_markShape, 2, arm);
    m_markShape.UpdateVisible(2, withCircle);
    m_markShape.EndUpdate();
}

void PenTool::SetCursorPos(const PointT<int>& p)
{
    const ToolCanvas* c = canvas();
    if (sourceMode && c) {
        // While picking, the marker stands in for the cursor and sits exactly on it.
        if (m_picking) {
            m_markShape.SetTransform(at(p));
        } else if (m_filter) {
            // Where the source of the brush's position lies.
            const PointT<int> image = c->Viewport2Image(p);
            // Source and anchor both have the layer offset removed, so it cancels in their
            // difference. With anchor (100, 100) and source (40, 70), a brush at (110, 105) puts
            // the marker at (50, 75).
            const PointT<int> source(image.x + m_filter->clonePick.source.x - m_filter->clonePick.anchor.x,
                                     image.y + m_filter->clonePick.source.y - m_filter->clonePick.anchor.y);
            m_markShape.SetTransform(at(c->Image2Viewport(source)));
        }
    }
    m_cursorShape.SetTransform(at(p));
}

// Forgets the stroke state, so that a Shift press on the next image can't join to a point of this
// one and a late release sends no record.
void PenTool::OnDisconnectImageWindow()
{
    m_hasStrokeEnd = false;
    m_penDown = false;
    CanvasTool::OnDisconnectImageWindow();
}

void PenTool::placeShapes(const PointT<int>& p)
{
    SetCursorPos(p);
}

void PenTool::OnImageZoom(double)
{
    // The shapes are in viewport pixels and the transform holds no scale, so a new zoom needs new
    // radii.
    MakeCursor();
}

void PenTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    if (!canvas()) return;
    const bool show = mode == DataView::CursorShow || mode == DataView::CursorShowForced;
    hideSystemCursor(show);
    // During picking the outline stays hidden, and only the marker follows the mode.
    if (m_picking) {
        m_markShape.SetVisible(show);
        return;
    }
    if (show && mode == DataView::CursorShow) MakeCursor();
    m_cursorShape.SetVisible(show);
    // The source marker belongs to a stroke in progress.
    if (sourceMode && m_filter && m_filter->clonePick.anchorSet && m_penDown) {
        if (show)
            m_markShape.SetVisible(true);
        else if (mode == DataView::CursorHide)
            m_markShape.SetVisible(false);
    } else {
        m_markShape.SetVisible(false);
    }
}

// Each record carries its point and the point it comes from, so it describes a whole segment. The
// caller must have checked m_filter.
void PenTool::send(Larkfen::eNodePhase phase, const PointT<double>& at, const PointT<double>& from)
{
    Larkfen::NodeInfo node;
    node.phase = phase;
    node.x = at.x;
    node.y = at.y;
    node.data = QPointF(from.x, from.y);
    m_filter->AddPoint(node);
}

void PenTool::OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                           Qt::MouseButton, bool& accepted, unsigned long, const DataView::TabletInfo*)
{
    if (buttons != Qt::LeftButton || !hasImage() || !m_filter) return;
    ToolCanvas* c = canvas();
    bool restoring = false;
    if (sourceMode) {
        const PointT<int> offset = m_filter->layerOffset();
        const PointT<int> image = c->Viewport2Image(p);
        LarkfenUI::ClonePick& pick = m_filter->clonePick;
        if (GUI::HasOptionModifier(modifiers)) {
            pick.source = PointT<int>(image.x - offset.x, image.y - offset.y);
            pick.sourceDefined = true;
            // A new source drops the anchor, so the next stroke sets its own. Picking sends no
            // record and leaves the pen up.
            pick.anchorSet = false;
            accepted = true;
            return;
        }
        if (pick.restoreMode) {
            const QString problem = m_filter->restoreImageProblem();
            if (!problem.isEmpty()) {
                m_filter->showCritical(problem);
                accepted = true;
                return;
            }
            restoring = true;
        }
        if (!restoring) {
            if (!pick.sourceDefined) {
                m_filter->showCritical(QCoreApplication::translate(
                    "Brushes",
                    "Select an image source: hold down the Option-key and then click on the area."));
                accepted = true;
                return;
            }
            // When aligned, the first anchor is kept and later strokes continue with the same
            // displacement. Otherwise each stroke anchors anew and starts copying from the source
            // point again.
            if (!pick.anchorSet || !m_filter->aligned()) {
                pick.anchor = PointT<int>(image.x - offset.x, image.y - offset.y);
                pick.anchorSet = true;
            }
            m_filter->applyCloneAnchors();
            // Must follow the anchor update, since the marker's place is computed from it.
            SetCursorPos(p);
            m_markShape.SetVisible(true);
        }
    }
    accepted = true;
    // Stroke records use fractional image coordinates with the layer offset still in them, unlike
    // the whole-pixel source and anchor.
    const PointT<double> image = c->Viewport2Image(PointT<double>(p.x, p.y));
    m_previous = image;
    // Shift joins the new stroke to the end of the last one. Without an earlier end it starts as a
    // plain stroke, whose two points are equal.
    if ((modifiers & Qt::ShiftModifier) && m_hasStrokeEnd)
        send(Larkfen::PhaseStrokeStartShift, image, m_lastStrokeEnd);
    else
        send(Larkfen::PhaseStrokeStart, image, image);
    m_penDown = true;
}

void PenTool::OnMouseMove(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers, bool& accepted,
                          unsigned long, const DataView::TabletInfo*)
{
    // Runs before the checks, so the outline follows the cursor between strokes too.
    SetCursorPos(p);
    if (!m_penDown || !hasImage() || !m_filter) return;
    accepted = true;
    const PointT<double> image = canvas()->Viewport2Image(PointT<double>(p.x, p.y));
    send(Larkfen::PhaseStrokePoint, image, m_previous);
    m_previous = image;
}

void PenTool::OnMouseRelease(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers,
                             Qt::MouseButton button, bool& accepted, unsigned long,
                             const DataView::TabletInfo*)
{
    if (button != Qt::LeftButton || !m_penDown) return;
    // Cleared before the remaining checks, so the pen comes up even if the image or the filter is
    // gone.
    m_penDown = false;
    if (!hasImage() || !m_filter) return;
    accepted = true;
    if (sourceMode) m_markShape.SetVisible(false);
    const PointT<double> image = canvas()->Viewport2Image(PointT<double>(p.x, p.y));
    send(Larkfen::PhaseStrokeEnd, image, m_previous);
    m_previous = image;
    // Kept for a later Shift press, which draws from here.
    m_lastStrokeEnd = image;
    m_hasStrokeEnd = true;
}

void PenTool::OnKeyPress(unsigned key, Qt::KeyboardModifiers, bool, bool& accepted, unsigned long)
{
    if (accepted || !m_filter || !sourceMode) return;
    LarkfenUI::ClonePick& pick = m_filter->clonePick;
    // Not during a stroke: its transaction may not be open yet.
    const bool idle = !m_picking && !m_filter->transactionOpen() && !pick.restoreMode && !m_penDown;
    // Auto-repeat needs no check of its own: after the first press m_picking is set, and idle is
    // false for the repeats.
    if (GUI::IsOptionKey(int(key)) && idle) {
        m_picking = true;
        m_cursorShape.SetVisible(false);
        makePointCursor(9, true);
        // m_picking is already set, so this puts the marker on the cursor before it becomes
        // visible.
        if (ToolCanvas* c = canvas()) SetCursorPos(c->CursorPos());
        m_markShape.SetVisible(true);
    } else if (key == kRestoreKey && idle) {
        m_filter->setRestoreMode(true);
    }
}

void PenTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers, bool, bool& accepted, unsigned long)
{
    if (accepted || !m_filter || !sourceMode) return;
    // Depends on m_picking alone, so picking ends whatever else has changed since the key went
    // down.
    if (GUI::IsOptionKey(int(key)) && m_picking) {
        m_picking = false;
        m_markShape.SetVisible(false);
        // The circle belongs to picking; while painting, the marker is the bare cross.
        makePointCursor(9, false);
        if (ToolCanvas* c = canvas()) SetCursorPos(c->CursorPos());
        m_cursorShape.SetVisible(true);
    } else if (key == kRestoreKey && m_filter->clonePick.restoreMode) {
        m_filter->setRestoreMode(false);
    }
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
