// The hand: drags the image under the cursor; with Control held a click
// zooms in one step about the clicked point, with Alt held it zooms out. The
// image window embeds one as the temporary tool of the space bar.
#pragma once

#include "DataView/ImageWindow/ViewToolSupport.h"
#include "document/viewapi/AbstractTool.h"

namespace Qorva {
namespace DataView {

// GUI thread only. Acts on the window's active viewport.
class MoveTool : public AbstractTool
{
public:
    MoveTool();
    ~MoveTool() override;

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    ViewportKinds SupportedViewports() const override { return ViewportKinds(3); }
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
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

    void DoZoomIn(const PointT<int>& p, bool clickOperation);
    void DoZoomOut(const PointT<int>& p, bool clickOperation);

    // 0 pan, +1 a click zooms in, -1 a click zooms out.
    int ZoomMode() const { return m_zoomMode; }
    bool IsDragging() const { return m_dragging; }

private:
    ViewCursors m_cursors;
    int m_zoomMode = 0;
    bool m_dragging = false;
    PointT<int> m_last{0, 0};
    RectT<int> m_pressRect{0, 0, 0, 0};
};

} // namespace DataView
} // namespace Qorva
