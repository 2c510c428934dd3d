// The tool that drags guides out of the rulers. A press on a ruler makes it
// the image window's temporary tool; it draws the guide under the pointer
// (snapped, or on multiples of 10 image pixels with Shift, free with
// Control) and on release adds the guide unless it was dropped outside the
// master viewport or repeats an existing one. The hooks let a document-aware
// guide tool make each new guide an undo step.
#pragma once

#include "document/viewapi/AbstractTool.h"

namespace Qorva {
namespace DataView {

class Assistant;

// GUI thread only. BeginTransaction comes once at the press that starts a
// drag, and exactly one of Commit (after SaveGuideline) or Rollback ends it.
class GuideTool : public AbstractTool
{
public:
    GuideTool() = default;
    ~GuideTool() override;

    // Connecting shows the drag line over the window's master viewport.
    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    ViewportKinds SupportedViewports() const override { return ViewportKinds(3); }
    // The window keeps its cursor during a guide drag.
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
    // 0xC7, and during a drag the axis along the dragged guide switched off.
    eSnapMode GetSnapMode() const override;

    // A drag without the mouse (the workspace's own callers): BeginDrag opens
    // the transaction; EndDrag saves and commits the guide when it lies within
    // the image and no equal guide exists, else rolls back. True when saved.
    void BeginDrag(Qt::Orientation orientation);
    bool EndDrag(const Guideline& guide, const SizeT<int>& imageSize);

    // Appends the guide to the connected window's assistant.
    virtual void SaveGuideline(const Guideline& guide);
    virtual void BeginTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}

    // With a window: collapses the line, ends the window's temporary tool and
    // forgets the window.
    void UnsetTool();
    bool IsDragging() const { return m_dragging; }

protected:
    Assistant* assistant() const;

private:
    // The viewport point where the guide lands for pointer position pos.
    PointT<double> place(const PointT<int>& pos, Qt::KeyboardModifiers modifiers) const;
    void keyChanged(unsigned key, Qt::KeyboardModifiers modifiers, bool& handled);
    // Saves and commits g when valid, else rolls back; ends the drag.
    bool finish(const Guideline& g, bool valid);
    bool isNew(const Guideline& g) const;

    PointT<int> m_last{0, 0};
    bool m_dragging = false;   // a mouse drag
    int m_dragOrientation = 0; // the Qt::Orientation of the guide being dragged; 0 between drags
};

} // namespace DataView
} // namespace Qorva
