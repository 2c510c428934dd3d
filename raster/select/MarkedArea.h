// The connected areas of marked pixels in an 8-bit channel (a stroke map):
// a label channel holding each pixel's area label, and one record per area
// with its pixel count and, on request, its bounds and the tiles it touches.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;

// One 4-connected area of marked pixels.
struct MarkedArea
{
    enum ValueMode : int
    {
        Equal = 0,   // marked where the sample equals the value (also any mode other than NotEqual)
        NotEqual = 1 // marked where the sample differs from the value
    };
    enum StatMode : int
    {
        Bounds = 1, // bounds is maintained
        Tiles = 2   // tiles is maintained
    };

    // 1 or more; the same number marks the area's pixels in the label channel.
    int label = 0;
    // Half-open bounding rectangle; without Bounds, the rectangle where the
    // label was created (its first pixel or its first uniform tile).
    RectT<int> bounds;
    // Indices of the tiles holding pixels of the area, ascending, without
    // repeats; empty without Tiles.
    std::vector<int> tiles;
    int pixelCount = 0;
};

// Labels the marked areas of marks (8-bit). labels is replaced by a channel of
// the marks' size with opaque 4-byte elements, each a signed 32-bit label (0:
// unmarked); areas receives one record per area in ascending label order.
// Labels follow the order in which the scan first reached the areas and may
// have gaps. A value outside 0 to 255 matches no sample. A marks channel that
// is missing or not 8-bit is taken as holding no marked pixel.
void markAreas(DataChannel& labels, std::vector<MarkedArea>& areas, const DataChannel* marks, int value,
               MarkedArea::ValueMode mode, MarkedArea::StatMode stat);

} // namespace DataStorage
} // namespace Qorva
