// The interface through which an image window talks to its filter: connection
// to the window and the navigator, and the view and key events it forwards.
#pragma once

#include "document/viewapi/ViewClient.h"

namespace Qorva {
namespace DataView {

// Adds the deferred view update to what every view client gets; it too does
// nothing by default.
class AbstractFilter : public ViewClient
{
public:
    ~AbstractFilter() override;

    virtual void OnViewportDefferedUpdate() {}

    // Null when not connected.
    ViewportLink* ImageWindowViewport() const { return ImageWindowMasterViewport(); }
};

} // namespace DataView
} // namespace Qorva
