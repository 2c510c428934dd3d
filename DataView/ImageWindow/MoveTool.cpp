// The hand tool.
#include "DataView/ImageWindow/MoveTool.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ViewToolSupport.h"

namespace Qorva {
namespace DataView {

// Turns left-button and key events into panning or one-step zooming of the active viewport. A
// press over an image starts a drag, moves pan by the pointer's travel, and the release either
// finishes the pan or, in a zoom mode, zooms at the release point. The mode follows the Control
// and Alt key events, not the modifiers passed with mouse events, so those key events must reach
// the tool.
MoveTool::MoveTool() : m_cursors(LoadViewCursors()) {}

MoveTool::~MoveTool() = default;

void MoveTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    UpdateCursor(CursorShow);
}

void MoveTool::OnDisconnectImageWindow()
{
    m_zoomMode = 0;
    m_dragging = false;
    // Done before the base class disconnects, because the viewport is looked up through this tool.
    if (GPU::FastViewport* v = ActiveFastViewportOf(*this)) v->setCursor(Qt::ArrowCursor);
    AbstractTool::OnDisconnectImageWindow();
}

void MoveTool::UpdateCursor(eCursorUpdateMode mode)
{
    GPU::FastViewport* v = CursorViewportOf(*this, mode);
    if (!v) return;
    if (m_zoomMode == 0)
        v->setCursor(m_dragging ? m_cursors.handClose : m_cursors.handOpen);
    else
        v->setCursor(ZoomCursor(m_cursors, v->ImageZoom(), /*zoomIn=*/m_zoomMode > 0));
}

void MoveTool::OnImageZoom(double)
{
    // The zoom cursors are chosen by the current zoom, the hand cursors are not.
    if (m_zoomMode != 0) UpdateCursor(CursorShow);
}

void MoveTool::OnMousePress(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    // A refused press leaves m_dragging unset, so its moves and release are ignored too.
    if (!HasImage(v) || button != Qt::LeftButton) return;
    m_dragging = true;
    handled = true;
    if (m_zoomMode == 0) {
        m_last = pos;
        m_pressRect = VisibleRect(*v);
        UpdateCursor(CursorShow);
    }
}

void MoveTool::OnMouseDblClick(const PointT<int>& pos, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long time, const TabletInfo* tablet)
{
    // The second press of a double click counts as a press, so two quick clicks in a zoom mode
    // zoom twice.
    OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void MoveTool::OnMouseMove(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool& handled,
                           unsigned long, const TabletInfo*)
{
    if (!m_dragging || m_zoomMode != 0) return;
    handled = true;
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (v) PanWithPointer(*v, m_last, pos);
}

void MoveTool::OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo*)
{
    if (button != Qt::LeftButton || !m_dragging) return;
    bool moved = false;
    // Replays the release point as a last move while m_dragging is still set; otherwise the travel
    // since the last move event would be lost. The flag it fills is thrown away.
    OnMouseMove(pos, Qt::LeftButton, modifiers, moved, time, nullptr);
    m_dragging = false;
    handled = true;
    if (m_zoomMode < 0) {
        DoZoomOut(pos, false);
    } else if (m_zoomMode > 0) {
        DoZoomIn(pos, false);
    } else {
        EndPan(*this, m_pressRect);
    }
}

void MoveTool::OnMouseWheel(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation,
                            bool& handled, unsigned long)
{
    // Claims the wheel during a drag without acting on it.
    if (m_dragging) handled = true;
}

void MoveTool::OnKeyPress(unsigned key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled, unsigned long)
{
    if (autoRepeat) return;
    if (key == Qt::Key_Escape) {
        handled = true;
        m_zoomMode = 0;
        m_dragging = false;
        UpdateCursor(CursorShow);
        return;
    }
    // Control or Alt pressed during a pan stays unhandled, so the release still ends a pan and
    // does not zoom.
    if (m_dragging) return;
    if (key == Qt::Key_Alt || key == Qt::Key_Control) {
        handled = true;
        m_zoomMode = key == Qt::Key_Alt ? -1 : 1;
        UpdateCursor(CursorShow);
    }
}

void MoveTool::OnKeyRelease(unsigned key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled,
                            unsigned long)
{
    if (autoRepeat) return;
    if (key == Qt::Key_Escape) {
        handled = true;
        return;
    }
    if (m_zoomMode != 0 && (key == Qt::Key_Alt || key == Qt::Key_Control)) {
        handled = true;
        m_zoomMode = 0;
        UpdateCursor(CursorShow);
    }
}

void MoveTool::DoZoomIn(const PointT<int>& p, bool clickOperation)
{
    ZoomStepOf(*this, PointT<double>(p.x, p.y), /*zoomIn=*/true, clickOperation);
}

void MoveTool::DoZoomOut(const PointT<int>& p, bool clickOperation)
{
    ZoomStepOf(*this, PointT<double>(p.x, p.y), /*zoomIn=*/false, clickOperation);
}

} // namespace DataView
} // namespace Qorva
