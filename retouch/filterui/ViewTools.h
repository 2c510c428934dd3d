// The hand and zoom tools of the filter's palette.
#pragma once

#include "document/viewapi/AbstractTool.h"

#include <memory>

namespace Qorva {
namespace Document {
namespace Filters {

std::unique_ptr<DataView::AbstractTool> makeHandTool();
std::unique_ptr<DataView::AbstractTool> makeZoomTool();

} // namespace Filters
} // namespace Document
} // namespace Qorva
