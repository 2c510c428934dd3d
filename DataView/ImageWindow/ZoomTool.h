// The zoom tool: a click zooms in one step about the clicked point (out with
// an Option key held: Alt, or Ctrl, which window managers leave to the
// program), a dragged rectangle is fitted into the viewport, and a drag with
// Control held pans like the hand.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/ImageWindow/ViewToolSupport.h"
#include "document/viewapi/AbstractTool.h"

namespace Qorva {
namespace DataView {

// GUI thread only. Acts on the window's active viewport; the rectangle is an
// overlay of that viewport while it shows.
class ZoomTool : public AbstractTool
{
public:
    ZoomTool();
    ~ZoomTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    ViewportKinds SupportedViewports() const override { return ViewportKinds(3); }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const PointT<double>&) override {}
    void OnViewportSize(const SizeT<int>&) override {}
    void OnMousePress(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time,
                      const TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& handled, unsigned long time,
                        const TabletInfo* tablet) override;
    void OnMouseDblClick(const PointT<int>& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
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

    void DoZoomIn(const PointT<double>& p, bool clickOperation);
    void DoZoomOut(const PointT<double>& p, bool clickOperation);

    bool IsPressed() const { return m_pressed; }
    bool IsAltHeld() const { return m_altHeld; }
    bool IsControlHeld() const { return m_controlHeld; }
    bool IsPanning() const { return m_panning; }
    const GPU::Decoration& Rectangle() const { return m_rect; }

private:
    // The viewport point, moved by the snap when anything can be snapped to.
    PointT<double> snapped(const PointT<int>& pos) const;
    void disconnectRect();

    ViewCursors m_cursors;
    bool m_pressed = false;
    bool m_altHeld = false;
    bool m_controlHeld = false;
    bool m_panning = false;
    // The press came with Ctrl and has not moved out of a click's square yet.
    bool m_optionClick = false;
    PointT<int> m_pressAt{0, 0};
    PointT<int> m_last{0, 0};
    RectT<int> m_pressRect{0, 0, 0, 0};
    PointT<double> m_anchor{0, 0};
    PointT<int> m_current{0, 0};
    GPU::Decoration m_rect;
    GPU::FastViewport* m_rectViewport = nullptr;
};

} // namespace DataView
} // namespace Qorva
