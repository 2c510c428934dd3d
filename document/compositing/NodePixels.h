// The pixel steps the node kinds share: opaque stand-ins for missing alpha
// channels, zero fills, mask products and the per-area write report.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace Detail {

// The plane's Alpha channel, or, for a plane without one, an opaque channel
// of the plane's size and colour type kept alive by holder: a plane without
// coverage is opaque, and the combiner never receives a null alpha.
const DataStorage::DataChannel* alphaOrOpaque(const DataStorage::PixelPlane& plane,
                                              SmartPtr<DataStorage::DataChannel>& holder);
// Sets the channels to zero over the region (those the plane holds).
void fillZero(DataStorage::PixelPlane& plane, const DataStorage::ChannelSet& channels,
              const tRegion<int>& region);
// Sets a channel to its full value over the region.
void fillOpaque(DataStorage::DataChannel& channel, const tRegion<int>& region);
// channel = channel * mask over region, the mask placed at maskOffset; the
// parts of the region the mask does not cover keep their value, as when the
// mask is baked into the layer.
void multiplyByMask(DataStorage::DataChannel& channel, const tRegion<int>& region,
                    const DataStorage::DataChannel& mask, const PointT<int>& maskOffset);

} // namespace Detail
} // namespace Document
} // namespace Qorva
