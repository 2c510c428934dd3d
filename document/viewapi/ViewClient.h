// What the filter and the tool interfaces share: the connection to the image
// window and the navigator, and the view and key events the window forwards.
#pragma once

#include "document/viewapi/ViewTypes.h"
#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataView {

class ImageWindow;
class Navigator;
class ViewportLink;

// Remembers the window and the navigator it is connected to; every event
// operation does nothing by default.
class ViewClient
{
public:
    ViewClient() = default;
    virtual ~ViewClient();
    ViewClient(const ViewClient&) = delete;
    ViewClient& operator=(const ViewClient&) = delete;

    virtual void OnConnectImageWindow(ImageWindow* window) { imageWindow = window; }
    virtual void OnDisconnectImageWindow() { imageWindow = nullptr; }
    virtual void OnConnectNavigator(Navigator* nav) { navigator = nav; }
    virtual void OnDisconnectNavigator() { navigator = nullptr; }
    virtual ViewportKinds SupportedViewports() const { return ViewportMaster; }
    virtual void OnSplitModeChanged(eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(eSplitIndex) {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const PointT<double>&) {}
    virtual void OnViewportSize(const SizeT<int>&) {}
    virtual void OnNavigatorSize(const SizeT<int>&) {}
    virtual void OnKeyPress(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}

    // Null when not connected.
    ViewportLink* NavigatorViewport() const;
    ViewportLink* ImageWindowMasterViewport() const;

    Navigator* navigator = nullptr;
    ImageWindow* imageWindow = nullptr;
};

} // namespace DataView
} // namespace Qorva
