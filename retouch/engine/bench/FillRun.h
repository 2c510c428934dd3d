// The fill the way Run does it in batch mode, shared by the fill driver and
// the fill benchmark: the connected selected areas of the stroke map are
// grouped as Run groups them and filled as Run fills them.
#pragma once

#include "retouch/engine/FillMaps.h"

namespace Qorva {
namespace DataStorage {
class ProgressData;
}
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Fills every selected area of filter's stroke map; false when a group fails
// (the filter's error text says why) or when stopped. fillMs, when given,
// receives the time of the fills alone, without finding and grouping the
// areas. The fill reports to progress, or to a progress of its own; with
// interactive, it runs as an interactive Run does, reporting to the filter's
// job progress and sending its intermediate results. fillFaults, when given,
// receives the process's page faults over the same time.
bool fillSelectedAreas(LarkfenEngineData& filter, RandomSource& random, long long* fillMs = nullptr,
                       DataStorage::ProgressData* progress = nullptr, bool interactive = false,
                       long* fillFaults = nullptr);

} // namespace Filters
} // namespace Document
} // namespace Qorva
