// How Run groups the marked areas it fills: small neighbouring areas share
// one engine call over their 64-aligned rectangle.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/select/MarkedArea.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// One group of marked areas processed together by Run.
struct areaGroup_s
{
    // Sum of the areas' bounding-box areas; 64 bits, since the areas of a
    // large image add up beyond 2^31.
    long long weight = 0;
    // Union of the areas' bounding boxes, each widened to multiples of 64.
    RectT<int> rect;
    std::vector<int> labels;
};

// In the order of areas: an area whose box holds 4096 pixels or more starts
// a group; a smaller one joins the first group whose rectangle meets its own
// box, else starts one. total receives the sum of all weights.
std::vector<areaGroup_s> groupAreas(const std::vector<DataStorage::MarkedArea>& areas, long long& total);

} // namespace Filters
} // namespace Document
} // namespace Qorva
