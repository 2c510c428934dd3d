// The Linear Retouch: a thin selected defect (a scratch, a wire, a hair) is
// removed along a polyline drawn over it, by square patches placed along the
// line from each end of every crossing of the selection.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Retouches the filter's working plane along the polyline (image coordinates)
// with the options optLine. True when the result was written back and the
// work area added to the dirty region; false, with nothing written, for fewer
// than two points, when no source can be found or when the job was stopped.
bool LarkfenLine(LarkfenEngineData* filter, const std::vector<PointT<int>>& polyline);

} // namespace Filters
} // namespace Document
} // namespace Qorva
