// The zoom tool.
#include "DataView/ImageWindow/ZoomTool.h"

#include "DataView/GPU/Viewport/FastViewport.h"

#include <cmath>
#include <cstdlib>

namespace Qorva {
namespace DataView {

// Sorts a left-button gesture into a click, a rectangle or a pan and applies it to the active
// viewport. The key handlers choose the mode while the button is up, OnMousePress fixes the start
// point, OnMouseMove draws the rectangle or pans, and OnMouseRelease replays its position as a
// last move before it ends the gesture. m_pressed gates the moves, the wheel and the release, so
// once Escape clears it the rest of the gesture does nothing.
ZoomTool::ZoomTool() : m_cursors(LoadViewCursors())
{
    m_rect.BeginConstruct(Effect_Selection, 1.0f, false, 4);
    m_rect.SetLineColor(Qt::white);
    // Edges are inclusive, so a right and bottom of -1 give zero size; OnMouseMove later updates
    // this same area instead of building a new one.
    m_rect.DrawArea(0, 0, -1, -1, false, true, 1);
    m_rect.EndConstruct();
}

ZoomTool::~ZoomTool()
{
    // The viewport must let go of m_rect here, because the member is destroyed right after this
    // body.
    disconnectRect();
}

void ZoomTool::disconnectRect()
{
    if (m_rectViewport && m_rectViewport->IsConnected(&m_rect)) m_rectViewport->Disconnect(&m_rect);
    m_rectViewport = nullptr;
}

void ZoomTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (ActiveFastViewportOf(*this)) UpdateCursor(CursorShow);
}

void ZoomTool::OnDisconnectImageWindow()
{
    // m_optionClick needs no reset: it is read only during a press, and each press sets it anew.
    m_altHeld = m_controlHeld = m_panning = false;
    m_pressed = false;
    disconnectRect();
    if (GPU::FastViewport* v = ActiveFastViewportOf(*this)) v->setCursor(Qt::ArrowCursor);
    // The base call comes last, the reverse of OnConnectImageWindow, so the viewport is looked up
    // while the tool is still connected.
    AbstractTool::OnDisconnectImageWindow();
}

void ZoomTool::UpdateCursor(eCursorUpdateMode mode)
{
    GPU::FastViewport* v = CursorViewportOf(*this, mode);
    if (!v) return;
    // Either flag can stand alone: m_panning when Control is let go in mid-drag, m_controlHeld
    // when a pan has ended with the key still down.
    if (m_panning || m_controlHeld)
        v->setCursor(m_pressed ? m_cursors.handClose : m_cursors.handOpen);
    else
        v->setCursor(ZoomCursor(m_cursors, v->ImageZoom(), /*zoomIn=*/!m_altHeld));
}

void ZoomTool::OnImageZoom(double)
{
    UpdateCursor(CursorShow);
}

PointT<double> ZoomTool::snapped(const PointT<int>& pos) const
{
    PointT<double> p(pos.x, pos.y);
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (!v || !CanSnap()) return p;
    PointT<double> i = v->Viewport2Image(p);
    // The snap yields a shift in image pixels, not a position. At zoom 2 a shift of 3 moves the
    // returned viewport point by 6.
    const PointT<double> shift = SnapToGuides(i);
    i.x += shift.x;
    i.y += shift.y;
    return v->Image2Viewport(i);
}

void ZoomTool::OnKeyPress(unsigned key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat) return;
    // The mode can be chosen only while the button is up, and the first of Alt and Control wins;
    // during a press Escape is the one key acted on.
    if (!m_pressed) {
        if (key == Qt::Key_Alt && !m_controlHeld && !m_panning) {
            handled = true;
            m_altHeld = true;
            UpdateCursor(CursorShow);
        } else if (key == Qt::Key_Control && !m_altHeld) {
            handled = true;
            m_panning = m_controlHeld = true;
            UpdateCursor(CursorShow);
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        handled = true;
        EndSnapping();
        m_rect.SetVisible(false);
        // The held flags go too, so a key still down counts again only after a fresh press, as
        // auto-repeat is ignored.
        m_pressed = m_altHeld = m_controlHeld = m_panning = false;
        UpdateCursor(CursorShow);
    }
}

void ZoomTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled,
                            unsigned long)
{
    if (autoRepeat) return;
    if (key == Qt::Key_Alt && m_altHeld) {
        handled = true;
        m_altHeld = false;
        UpdateCursor(CursorShow);
    } else if (key == Qt::Key_Control && (m_controlHeld || m_panning)) {
        handled = true;
        m_controlHeld = false;
        // With the button down m_panning survives the key, so the drag ends as a pan and not as a
        // rectangle.
        if (!m_pressed) m_panning = false;
        UpdateCursor(CursorShow);
    }
}

void ZoomTool::OnMousePress(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (!HasImage(v) || button != Qt::LeftButton) return;
    handled = true;
    m_pressed = true;
    // A finished pan clears m_panning even if Control stays down; this lets the next press pan
    // again.
    if (!m_panning) m_panning = m_controlHeld;
    m_optionClick = m_controlHeld;
    if (m_panning) {
        m_last = m_pressAt = pos;
        m_pressRect = VisibleRect(*v);
    } else {
        BeginSnapping();
        m_anchor = snapped(pos);
        // Kept unsnapped, so that OnMouseWheel can replay the same pointer position under a
        // changed snap shift.
        m_current = pos;
    }
    UpdateCursor(CursorShow);
}

void ZoomTool::OnMouseDblClick(const PointT<int>& pos, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long time, const TabletInfo* tablet)
{
    // Qt delivers the second press of a quick pair as a double click; treated as a press, it lets
    // rapid clicks zoom one step each.
    OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void ZoomTool::OnMouseMove(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                           bool& handled, unsigned long, const TabletInfo*)
{
    if (buttons != Qt::LeftButton || !m_pressed || m_altHeld) return;
    handled = true;
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (!v) return;
    if (m_panning) {
        // Ctrl is also an Option key here: held for a click it zooms out,
        // so the hand moves only once the pointer left the click's square.
        if (m_optionClick) {
            // m_last stays at the press point meanwhile, so nothing is lost: pressed at x 100, a
            // move to 104 does nothing and one to 106 pans by 6.
            if (std::abs(pos.x - m_pressAt.x) < 5 && std::abs(pos.y - m_pressAt.y) < 5) return;
            m_optionClick = false;
        }
        PanWithPointer(*v, m_last, pos);
        return;
    }
    m_current = pos;
    const PointT<double> p = snapped(pos);
    const double dx = std::fabs(p.x - m_anchor.x), dy = std::fabs(p.y - m_anchor.y);
    // Five pixels on either axis start the rectangle; once visible it also follows the pointer
    // back to smaller sizes.
    if (!m_rect.IsVisible() && dx < 5 && dy < 5) return;
    const double left = std::min(p.x, m_anchor.x), top = std::min(p.y, m_anchor.y);
    if (m_rectViewport != v) {
        disconnectRect();
        v->Connect(&m_rect, GPU::InsertAfter, nullptr);
        m_rectViewport = v;
    }
    m_rect.BeginUpdate();
    // Inclusive edges again: from 100 to 140, dx is 40 and the right edge is 139.
    m_rect.UpdateArea(1, left, top, left + dx - 1, top + dy - 1, false);
    m_rect.EndUpdate();
    m_rect.SetVisible(true);
}

void ZoomTool::OnMouseWheel(const PointT<int>&, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                            int delta, Qt::Orientation, bool& handled, unsigned long time)
{
    if (!m_pressed || m_panning || !CanSnap()) return;
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    bool moved = false;
    OnMouseMove(m_current, buttons, modifiers, moved, time, nullptr);
    handled = true;
}

void ZoomTool::OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo*)
{
    if (button != Qt::LeftButton || !m_pressed) return;
    bool moved = false;
    // Must run before m_pressed is cleared, or the move would be ignored. The left button is
    // passed explicitly because a release event no longer lists it.
    OnMouseMove(pos, Qt::LeftButton, modifiers, moved, time, nullptr);
    m_pressed = false;
    handled = true;
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (m_panning && m_optionClick) {
        m_panning = m_optionClick = false;
        DoZoomOut(snapped(pos), false);
    } else if (m_panning) {
        m_panning = false;
        EndPan(*this, m_pressRect);
    } else if (m_rect.IsVisible()) {
        const RectT<double> bounds = m_rect.ScreenBounds();
        if (v && !bounds.isEmpty()) {
            const SizeT<int> size = v->BaseImageSize();
            const RectT<double> image = v->Image2Viewport(RectT<double>(0, 0, size.width, size.height));
            const RectT<double> cut(std::max(bounds.left, image.left), std::max(bounds.top, image.top),
                                    std::min(bounds.right, image.right),
                                    std::min(bounds.bottom, image.bottom));
            // Rounded outward so that partly covered pixels stay in: 10.4 to 50.2 becomes 10 to
            // 51.
            const RectT<int> outward(int(std::floor(cut.left)), int(std::floor(cut.top)),
                                     int(std::ceil(cut.right)), int(std::ceil(cut.bottom)));
            v->FitRect2Viewport(v->Viewport2Image(outward), true);
            EmitDefferedUpdateOf(*this, false);
        }
        m_rect.SetVisible(false);
    } else {
        const PointT<double> p = snapped(pos);
        if (m_altHeld)
            DoZoomOut(p, false);
        else
            DoZoomIn(p, false);
    }
    EndSnapping();
}

void ZoomTool::DoZoomIn(const PointT<double>& p, bool clickOperation)
{
    ZoomStepOf(*this, p, /*zoomIn=*/true, clickOperation);
}

void ZoomTool::DoZoomOut(const PointT<double>& p, bool clickOperation)
{
    ZoomStepOf(*this, p, /*zoomIn=*/false, clickOperation);
}

} // namespace DataView
} // namespace Qorva
