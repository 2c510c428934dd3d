// Viewport helpers of the filter interface.
#include "document/viewapi/AbstractFilter.h"

#include "document/viewapi/ImageWindow.h"
#include "document/viewapi/Navigator.h"

namespace Qorva {
namespace DataView {

AbstractFilter::~AbstractFilter() = default;

ViewportLink* AbstractFilter::NavigatorViewport() const
{
    return navigator ? navigator->Viewport() : nullptr;
}

ViewportLink* AbstractFilter::ImageWindowViewport() const
{
    return imageWindow ? imageWindow->MasterViewport() : nullptr;
}

} // namespace DataView
} // namespace Qorva
