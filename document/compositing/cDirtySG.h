// A dirty area of the compositing graph: the region of the document that
// changed and the channels that changed there, with the region operations the
// nodes and the graph share.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace Document {
namespace Detail {

// A plain value; an empty region with channels may exist between calls, and
// clipping clears such channels.
struct cDirtySG
{
    tRegion<int> region;
    DataStorage::ChannelSet channels;

    bool isEmpty() const { return region.isEmpty(); }
    // Region and channels both present: something to rebuild.
    bool isSet() const { return !region.isEmpty() && channels.count > 0; }
    void clear();
    // Adds every rectangle and channel of other.
    void add(const cDirtySG& other);
    void add(const tRegion<int>& region, const DataStorage::ChannelSet& channels);
    // Replaces both by the single rectangle and the channels.
    void set(const RectT<int>& rect, const DataStorage::ChannelSet& channels);
    // Clamps to {0, 0, size} (nothing happens for a non-positive size) and
    // clears the channels when no rectangle is left.
    void clipTo(const SizeT<int>& size);
};

// Intersects every rectangle with rect, dropping those that become empty.
void clipRegion(tRegion<int>& region, const RectT<int>& rect);
// Adds the rectangles of other to region.
void includeRegion(tRegion<int>& region, const tRegion<int>& other);
// The bounding box, {0, 0, 0, 0} for an empty region.
RectT<int> boxOf(const tRegion<int>& region);

} // namespace Detail
} // namespace Document
} // namespace Qorva
