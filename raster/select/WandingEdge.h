// The two edge treatments of a magic-wand selection map that holds only 0 and
// 255 inside a known rectangle: the bound expansion, which stamps a plain or
// anti-aliased disc around every selected pixel on the selection's border,
// and the smoothing ring, which gives each unselected pixel touching the
// selection a partial value from how close its colour is to the seed colour.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class ChannelSet;
class DataChannel;

// The (2r + 1) x (2r + 1) disc mask of full value 250, row-major, centre (r, r).
std::vector<unsigned char> wandingDiscMask(int radius, bool antialias);

// rect contains every selected element on entry; it is grown by the radius
// and clipped to the map. Always true.
bool wanding_expand(DataChannel& map, int radius, bool antialias, RectT<int>& rect);

// T is the source's sample type, Source a PixelPlane or a DataPyramid. rect
// contains every selected element on entry; when a ring was written it is
// grown by one pixel (clipped to the map), so that it still holds every
// non-zero element. Always true.
template <class T, class Source>
bool wanding_antialias(DataChannel& map, const Source& source, const ChannelSet& channels, PointT<int> seed,
                       RectT<int>& rect);

} // namespace DataStorage
} // namespace Qorva
