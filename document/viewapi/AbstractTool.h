// The interface of canvas tools: connection to the image window and the
// navigator, the mouse, key and view events the window delivers, the cursor
// request and what the tool snaps to.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataView {

class ImageWindow;
class Navigator;
class ViewportLink;

// Remembers the window and the navigator it is connected to. Every event does
// nothing by default; entering and leaving the view ask UpdateCursor to show
// and to hide the cursor.
class AbstractTool
{
public:
    AbstractTool() = default;
    virtual ~AbstractTool();
    AbstractTool(const AbstractTool&) = delete;
    AbstractTool& operator=(const AbstractTool&) = delete;

    virtual void OnConnectImageWindow(ImageWindow* window) { imageWindow = window; }
    virtual void OnDisconnectImageWindow() { imageWindow = nullptr; }
    virtual void OnConnectNavigator(Navigator* nav) { navigator = nav; }
    virtual void OnDisconnectNavigator() { navigator = nullptr; }
    virtual ViewportKinds SupportedViewports() const { return ViewportMaster; }
    virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
    virtual void OnSplitModeChanged(eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(eSplitIndex) {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const PointT<double>&) {}
    virtual void OnViewportSize(const SizeT<int>&) {}
    virtual void OnNavigatorSize(const SizeT<int>&) {}
    virtual void OnEnterEvent(const PointT<int>&) { UpdateCursor(CursorShow); }
    virtual void OnLeaveEvent(const PointT<int>&) { UpdateCursor(CursorHide); }
    virtual void OnMousePress(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                              bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseRelease(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseDblClick(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                 bool&, unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseMove(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, bool&,
                             unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseWheel(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, int,
                              Qt::Orientation, bool&, unsigned long)
    {
    }
    virtual void OnKeyPress(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    // Whether snapping applies now: only while connected to a window.
    virtual bool CanSnap() const { return imageWindow != nullptr; }
    virtual eSnapMode GetSnapMode() const { return eSnapMode(0xF); }

    // Null when not connected.
    ViewportLink* NavigatorViewport() const;
    ViewportLink* ImageWindowMasterViewport() const;
    ViewportLink* ImageWindowActiveViewport() const { return ImageWindowMasterViewport(); }

    Navigator* navigator = nullptr;
    ImageWindow* imageWindow = nullptr;
};

} // namespace DataView
} // namespace Qorva
