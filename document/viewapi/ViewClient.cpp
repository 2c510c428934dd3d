// Viewport helpers shared by the filter and the tool interfaces.
#include "document/viewapi/ViewClient.h"

#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"

namespace Qorva {
namespace DataView {

ViewClient::~ViewClient() = default;

ViewportLink* ViewClient::NavigatorViewport() const
{
    return navigator ? navigator->Viewport() : nullptr;
}

ViewportLink* ViewClient::ImageWindowMasterViewport() const
{
    return imageWindow ? imageWindow->MasterViewport() : nullptr;
}

} // namespace DataView
} // namespace Qorva
