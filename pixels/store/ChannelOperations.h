// Moving rectangles and regions of a channel to and from a caller's buffer and
// between channels. The member operations (fill, copy, monotone tests,
// comparison) are declared with DataChannel.
#pragma once

#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

// Copies rect into buffer, rows rowStride bytes apart. The buffer's origin is
// rect's top left; elements outside the channel are not transferred.
void getData(const DataChannel& channel, const RectT<int>& rect, void* buffer, unsigned int rowStride);
// The reverse; tiles left holding one value become the shared tile of that value.
void setData(DataChannel& channel, const RectT<int>& rect, const void* buffer, unsigned int rowStride);
// For every rectangle of the region (destination coordinates), the source
// elements at that rectangle moved by minus point.
void copy(DataChannel& destination, const tRegion<int>& destinationRegion, const DataChannel& source,
          const PointT<int>& point);
// Every rectangle of the region (source coordinates) to that rectangle moved by point.
void copy(DataChannel& destination, const DataChannel& source, const tRegion<int>& sourceRegion,
          const PointT<int>& point);

} // namespace DataStorage
} // namespace Qorva
