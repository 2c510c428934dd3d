// The Patch Tool: the selected defect around a destination point is replaced
// by the square around a source point, merged along a minimum-cost seam.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Copies the square of half side optStamp around from over the square around
// to, in the filter's working plane, merged through the graph-cut seam: every
// selected pixel of the destination takes the source, and the selection
// there is cleared. False, with nothing written, when there is no document,
// the points are equal or outside the plane, the source point is marked, or
// the destination square holds no selected pixel.
bool LarkfenPatch(LarkfenEngineData* filter, PointT<int> from, PointT<int> to);

} // namespace Filters
} // namespace Document
} // namespace Qorva
