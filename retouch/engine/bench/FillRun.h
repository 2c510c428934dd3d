// The fill the way Run does it in batch mode, shared by the fill driver and
// the fill benchmark: the connected selected areas of the stroke map are
// grouped as Run groups them and filled as Run fills them.
#pragma once

#include "retouch/engine/FillMaps.h"

namespace Qorva {
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Fills every selected area of filter's stroke map; false as soon as a group
// fails (the filter's error text says why). fillMs, when given, receives the
// time of the fills alone, without finding and grouping the areas.
bool fillSelectedAreas(LarkfenEngineData& filter, RandomSource& random, long long* fillMs = nullptr);

} // namespace Filters
} // namespace Document
} // namespace Qorva
