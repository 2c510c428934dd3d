// The Spot Remover: one click rebuilds a round spot from a nearby source
// disc, keeping the colours of the spot's border and taking the texture of
// the source.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace Document {
namespace Filters {

class LarkfenEngineData;

// Removes the spot of size optSpot centred on point (image coordinates) in the
// filter's working plane. True when the spot was rewritten and its rectangle
// added to the dirty region; false, with nothing written, when there is no
// document, the point lies outside the plane or the job was stopped.
bool LarkfenSpot(LarkfenEngineData* filter, PointT<int> point);

} // namespace Filters
} // namespace Document
} // namespace Qorva
