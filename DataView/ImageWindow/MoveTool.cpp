// The hand tool.
#include "DataView/ImageWindow/MoveTool.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ViewToolSupport.h"
#include "gui/controls/ImageScale.h"

namespace Qorva {
namespace DataView {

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
    if (GPU::FastViewport* v = ActiveFastViewportOf(*this)) v->setCursor(Qt::ArrowCursor);
    AbstractTool::OnDisconnectImageWindow();
}

void MoveTool::UpdateCursor(eCursorUpdateMode mode)
{
    GPU::FastViewport* v = CursorViewportOf(*this, mode);
    if (!v) return;
    const ViewCursors& c = m_cursors;
    const double z = v->ImageZoom();
    if (m_zoomMode == 0)
        v->setCursor(m_dragging ? c.handClose : c.handOpen);
    else if (m_zoomMode < 0)
        v->setCursor(z > ImageScale::MaxZoomOut().factor + 1e-6 ? c.zoomOut : c.zoomNone);
    else
        v->setCursor(z < ImageScale::MaxZoomIn().factor - 1e-6 ? c.zoomIn : c.zoomNone);
}

void MoveTool::OnImageZoom(double)
{
    if (m_zoomMode != 0) UpdateCursor(CursorShow);
}

void MoveTool::OnMousePress(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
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
    OnMousePress(pos, buttons, modifiers, button, handled, time, tablet);
}

void MoveTool::OnMouseMove(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool& handled,
                           unsigned long, const TabletInfo*)
{
    if (!m_dragging || m_zoomMode != 0) return;
    handled = true;
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (!v) return;
    const double z = v->ImageZoom();
    const PointT<double> pivot = v->ImagePivot();
    v->SetImagePivot(PointT<double>(pivot.x + (m_last.x - pos.x) / z, pivot.y + (m_last.y - pos.y) / z),
                     true);
    m_last = pos;
}

void MoveTool::OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo*)
{
    if (button != Qt::LeftButton || !m_dragging) return;
    bool moved = false;
    OnMouseMove(pos, Qt::LeftButton, modifiers, moved, time, nullptr);
    m_dragging = false;
    handled = true;
    if (m_zoomMode < 0) {
        DoZoomOut(pos, false);
    } else if (m_zoomMode > 0) {
        DoZoomIn(pos, false);
    } else {
        GPU::FastViewport* v = ActiveFastViewportOf(*this);
        if (v && VisibleRect(*v) != m_pressRect) {
            EmitDefferedUpdateOf(*this, false);
            m_pressRect = RectT<int>(0, 0, 0, 0);
        }
        UpdateCursor(CursorShow);
    }
}

void MoveTool::OnMouseWheel(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation,
                            bool& handled, unsigned long)
{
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

void MoveTool::doZoom(const PointT<int>& p, bool clickOperation, bool zoomIn)
{
    GPU::FastViewport* v = ActiveFastViewportOf(*this);
    if (!v || !ZoomStepAbout(*v, PointT<double>(p.x, p.y), zoomIn)) return;
    EmitDefferedUpdateOf(*this, clickOperation);
    UpdateCursor(CursorShow);
}

void MoveTool::DoZoomIn(const PointT<int>& p, bool clickOperation)
{
    doZoom(p, clickOperation, true);
}

void MoveTool::DoZoomOut(const PointT<int>& p, bool clickOperation)
{
    doZoom(p, clickOperation, false);
}

} // namespace DataView
} // namespace Qorva
