// The magic wand: one click on an image becomes an 8-bit selection map in
// which every pixel within a tolerance of the clicked colour is selected
// (255), either where it is connected to the click or anywhere, optionally
// grown by a radius or given a soft one-pixel edge.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace DataStorage {

class DataChannel;
class DataPyramid;
class PixelPlane;

// map becomes an 8-bit channel of the source's size (for a pyramid its full
// size) holding 0 (not selected), 255 (selected) and, at an expanded or
// smoothed edge, 1 to 254. tolerance is on the 0 to 255 scale; expansion is a
// radius in pixels (0 or less: none); antialias chooses the anti-aliased disc
// for an expansion and otherwise the smoothing ring. Without a channel set
// the source's colour channels are used. The result holds every non-zero
// element of the map. An unsupported sample type, a pyramid without levels
// or a seed outside the source selects nothing and returns the seed's pixel.
RectT<int> magicWandMap(DataChannel& map, const PixelPlane& source, const ChannelSet& channels,
                        PointT<int> seed, int tolerance, bool contiguous, bool antialias, int expansion);
RectT<int> magicWandMap(DataChannel& map, const PixelPlane& source, PointT<int> seed, int tolerance,
                        bool contiguous, bool antialias, int expansion);
RectT<int> magicWandMap(DataChannel& map, const DataPyramid& source, const ChannelSet& channels,
                        PointT<int> seed, int tolerance, bool contiguous, bool antialias, int expansion);
RectT<int> magicWandMap(DataChannel& map, const DataPyramid& source, PointT<int> seed, int tolerance,
                        bool contiguous, bool antialias, int expansion);

// The shared body of the overloads, for PixelPlane and DataPyramid.
template <class Source>
RectT<int> tMagicWandMap(DataChannel& map, const Source& source, const ChannelSet& channels,
                         const PointT<int>& seed, int tolerance, bool contiguous, bool antialias,
                         int expansion);

} // namespace DataStorage
} // namespace Qorva
