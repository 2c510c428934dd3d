// Viewport helpers of the tool interface.
#include "document/viewapi/AbstractTool.h"

#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"

namespace Qorva {
namespace DataView {

AbstractTool::~AbstractTool() = default;

ViewportLink* AbstractTool::NavigatorViewport() const
{
    return navigator ? navigator->Viewport() : nullptr;
}

ViewportLink* AbstractTool::ImageWindowMasterViewport() const
{
    return imageWindow ? imageWindow->MasterViewport() : nullptr;
}

} // namespace DataView
} // namespace Qorva
