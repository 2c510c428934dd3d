// What the filter and the tool interfaces share: the connection to the image
// window and the navigator, and the view and key events the window forwards.
#pragma once

#include "document/viewapi/ViewEvents.h"

namespace Qorva {
namespace DataView {

class ImageWindow;
class Navigator;
class ViewportLink;

// Remembers the window and the navigator it is connected to; every event
// operation does nothing by default.
class ViewClient : public ViewEvents
{
public:
    ViewClient() = default;
    ~ViewClient() override;
    ViewClient(const ViewClient&) = delete;
    ViewClient& operator=(const ViewClient&) = delete;

    virtual void OnConnectImageWindow(ImageWindow* window) { imageWindow = window; }
    virtual void OnDisconnectImageWindow() { imageWindow = nullptr; }
    virtual void OnConnectNavigator(Navigator* nav) { navigator = nav; }
    virtual void OnDisconnectNavigator() { navigator = nullptr; }

    // Null when not connected.
    ViewportLink* NavigatorViewport() const;
    ViewportLink* ImageWindowMasterViewport() const;

    Navigator* navigator = nullptr;
    ImageWindow* imageWindow = nullptr;
};

} // namespace DataView
} // namespace Qorva
