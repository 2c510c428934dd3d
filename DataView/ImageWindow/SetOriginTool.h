// The temporary tool of a drag out of the rulers' corner: a crosshair
// follows the (snapped) pointer across the master viewport and the release
// sets the origin of rulers and grid there.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "document/viewapi/AbstractTool.h"

namespace Qorva {
namespace DataView {

class WindowAssistant;

// Owned by the corner widget; GUI thread only.
class SetOriginTool : public AbstractTool
{
public:
    explicit SetOriginTool(WindowAssistant* assistant);
    ~SetOriginTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    ViewportKinds SupportedViewports() const override { return ViewportKinds(3); }
    // The corner sets the cross cursor itself.
    void UpdateCursor(eCursorUpdateMode) override {}
    void OnMousePress(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time,
                      const TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time,
                        const TabletInfo* tablet) override;
    void OnMouseMove(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      int delta, Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;
    // Image bounds, grid, selection bounds, guidelines and rectangle centres.
    eSnapMode GetSnapMode() const override
    {
        return eSnapMode(SnapImageBounds | SnapGrid | SnapSelection | SnapGuidelines | SnapCenters);
    }

    bool IsActive() const { return m_active; }
    const GPU::Decoration& Crosshair() const { return m_crosshair; }

private:
    // The viewport point and its image point for pointer position pos.
    PointT<double> place(const PointT<int>& pos, Qt::KeyboardModifiers modifiers,
                         PointT<double>& image) const;

    GPU::Decoration m_crosshair;
    WindowAssistant* m_assistant;
    bool m_active = false;
    PointT<int> m_last{0, 0};
    GPU::FastViewport* m_connectedTo = nullptr;
};

} // namespace DataView
} // namespace Qorva
