// The origin drag.
#include "DataView/ImageWindow/SetOriginTool.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ViewToolSupport.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "document/viewapi/ImageWindow.h"

#include <cmath>

namespace Qorva {
namespace DataView {

// Runs a drag that ends by setting the rulers' origin: the press shows a crosshair and starts
// snapping, moves place it, and the release hands a whole-pixel image point to the assistant and
// gives up the tool. Move and release share place(), so the origin follows the same rule as the
// crosshair. The wheel and key handlers replay the move, and act just while m_active is set.
SetOriginTool::SetOriginTool(WindowAssistant* assistant) : m_assistant(assistant)
{
    m_crosshair.BeginConstruct(Effect_Contrast, 1.0f, false, 4);
    // The last arguments, 1 and 2, are the ids that UpdateLine addresses later: 1 is the vertical
    // line, 2 the horizontal one.
    m_crosshair.DrawLine(0, 0, 0, 0, true, 1);
    m_crosshair.DrawLine(0, 0, 0, 0, true, 2);
    m_crosshair.EndConstruct();
}

SetOriginTool::~SetOriginTool()
{
    // The crosshair is a member of this object, so it must be off the viewport before it is
    // destroyed.
    if (m_connectedTo && m_connectedTo->IsConnected(&m_crosshair)) m_connectedTo->Disconnect(&m_crosshair);
}

void SetOriginTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (GPU::FastViewport* master = MasterFastViewportOf(*this)) {
        master->Connect(&m_crosshair, GPU::InsertAfter, nullptr);
        // Remembers the viewport really used, so that disconnecting reaches it even if the
        // window's master has changed since.
        m_connectedTo = master;
    }
    UpdateCursor(CursorShow);
}

void SetOriginTool::OnDisconnectImageWindow()
{
    if (m_connectedTo && m_connectedTo->IsConnected(&m_crosshair)) m_connectedTo->Disconnect(&m_crosshair);
    m_connectedTo = nullptr;
    m_active = false;
    AbstractTool::OnDisconnectImageWindow();
}

PointT<double> SetOriginTool::place(const PointT<int>& pos, Qt::KeyboardModifiers modifiers,
                                    PointT<double>& image) const
{
    PointT<double> p(pos.x, pos.y);
    GPU::FastViewport* v = MasterFastViewportOf(*this);
    if (!v) {
        image = p;
        return p;
    }
    image = v->Viewport2Image(p);
    // A placed point is mapped back so that the crosshair sits on it; otherwise the pointer
    // position is returned as it came, without a round trip.
    return PlaceDraggedPoint(image, modifiers) ? v->Image2Viewport(image) : p;
}

void SetOriginTool::OnMousePress(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                 bool& handled, unsigned long, const TabletInfo*)
{
    m_active = true;
    handled = true;
    m_crosshair.BeginUpdate();
    // Both lines stay without length until the first move, as the press itself places nothing.
    m_crosshair.UpdateLine(1, 0, 0, 0, 0);
    m_crosshair.UpdateLine(2, 0, 0, 0, 0);
    m_crosshair.EndUpdate();
    m_crosshair.SetVisible(true);
    BeginSnapping();
}

void SetOriginTool::OnMouseMove(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                                bool& handled, unsigned long, const TabletInfo*)
{
    if (!imageWindow) return;
    handled = true;
    // Kept for the key handlers, which get no position of their own.
    m_last = pos;
    GPU::FastViewport* v = MasterFastViewportOf(*this);
    if (!v) return;
    PointT<double> image;
    const PointT<double> p = place(pos, modifiers, image);
    m_crosshair.BeginUpdate();
    m_crosshair.UpdateLine(1, p.x, 0, p.x, v->height());
    m_crosshair.UpdateLine(2, 0, p.y, v->width(), p.y);
    m_crosshair.EndUpdate();
}

void SetOriginTool::OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                                   Qt::MouseButton, bool& handled, unsigned long, const TabletInfo*)
{
    if (!imageWindow) return;
    m_active = false;
    handled = true;
    GPU::FastViewport* v = MasterFastViewportOf(*this);
    if (v) {
        PointT<double> image;
        const PointT<double> p = place(pos, modifiers, image);
        // Tests the placed point rather than the pointer. Outside the viewport the origin is left
        // alone, but the drag still ends below.
        if (p.x >= 0 && p.x < v->width() && p.y >= 0 && p.y < v->height())
            m_assistant->SetOrigin(
                PointT<int>(int(std::trunc(image.x + 0.5)), int(std::trunc(image.y + 0.5))));
    }
    m_crosshair.BeginUpdate();
    m_crosshair.UpdateLine(1, 0, 0, 0, 0);
    m_crosshair.UpdateLine(2, 0, 0, 0, 0);
    m_crosshair.EndUpdate();
    // Closes the snapping that the press began.
    EndSnapping();
    imageWindow->SetGuideTool(nullptr);
}

void SetOriginTool::OnMouseWheel(const PointT<int>& pos, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers, int delta, Qt::Orientation, bool& handled,
                                 unsigned long time)
{
    if (!m_active) return;
    // During a drag the wheel changes the snap shift, and replaying the move at the same position
    // shows the effect at once.
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    bool moved = false;
    OnMouseMove(pos, buttons, modifiers, moved, time, nullptr);
    handled = true;
}

void SetOriginTool::OnKeyPress(unsigned, Qt::KeyboardModifiers modifiers, bool, bool&, unsigned long time)
{
    if (!m_active) return;
    // A throwaway flag, so the key's own handled flag is left as it was. The replay lets a changed
    // modifier act without the pointer moving.
    bool moved = false;
    OnMouseMove(m_last, Qt::LeftButton, modifiers, moved, time, nullptr);
}

void SetOriginTool::OnKeyRelease(unsigned, Qt::KeyboardModifiers modifiers, bool, bool&, unsigned long time)
{
    if (!m_active) return;
    bool moved = false;
    OnMouseMove(m_last, Qt::LeftButton, modifiers, moved, time, nullptr);
}

} // namespace DataView
} // namespace Qorva
