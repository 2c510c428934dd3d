// Same-format transfers between channels, planes, pyramid levels and
// pyramids, by rectangle (source rectangle and target point), by source region
// and by target region (with a displacement). Whole-image transfers between
// containers of one shape share channel objects instead of copying.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ChannelTypes.h"

namespace Qorva {
namespace DataStorage {

// The functions below take these classes by reference, so declarations are enough and includers do
// not pull in the container headers.
class DataChannel;
class DataPyramid;
class PixelPlane;
class PyramidLevel;

// One channel into a DataChannel target; the id names the source's channel.
void copy(DataChannel& target, const PixelPlane& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
// Source-region form: region is in source coordinates and point is added to reach the target.
// Rectangle (0, 0, 10, 10) with point (5, 0) is written to (5, 0, 15, 10).
void copy(DataChannel& target, const PixelPlane& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
// Target-region form, told apart by region standing before the source: region is in target
// coordinates and the source is read at region minus point. Rectangle (5, 0, 15, 10) with point
// (5, 0) is read from (0, 0, 10, 10).
void copy(DataChannel& target, const tRegion<int>& region, const PixelPlane& source, Channel id,
          const PointT<int>& point);
// Rectangle form: rect is in source coordinates and point is where its top-left corner lands, not
// a displacement. Rect (10, 10, 30, 30) with point (10, 10) therefore stays in place. As in the
// other forms, whatever falls outside either extent is dropped without a report.
void copy(DataChannel& target, const PyramidLevel& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataChannel& target, const PyramidLevel& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataChannel& target, const tRegion<int>& region, const PyramidLevel& source, Channel id,
          const PointT<int>& point);
// Whether the pyramid has the channel is decided by its level 0; from an empty pyramid nothing is
// copied.
void copy(DataChannel& target, const DataPyramid& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataChannel& target, const DataPyramid& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataChannel& target, const tRegion<int>& region, const DataPyramid& source, Channel id,
          const PointT<int>& point);

// One channel from a DataChannel source; the id names the target's channel.
void copy(PixelPlane& target, const DataChannel& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
// If the plane lacks the channel named by id, nothing is written; the channel is not created.
void copy(PixelPlane& target, const DataChannel& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
void copy(PixelPlane& target, const tRegion<int>& region, const DataChannel& source, Channel id,
          const PointT<int>& point);
// A level target has no sharing route, so pixels are copied for the clipped area only.
void copy(PyramidLevel& target, const DataChannel& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PyramidLevel& target, const DataChannel& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
void copy(PyramidLevel& target, const tRegion<int>& region, const DataChannel& source, Channel id,
          const PointT<int>& point);
// Into a pyramid: without displacement, between a channel and a pyramid of one
// extent and type, the pyramid's channel is replaced by a copy sharing the
// source's tiles and only the region is invalidated (a refresh from the
// channel the pyramid mirrors).
void copy(DataPyramid& target, const DataChannel& source, Channel id, const RectT<int>& rect,
          const PointT<int>& point);
// A non-zero point, or a channel whose extent or type differs, leads to an ordinary copy of the
// region. A pyramid without levels is left as it is.
void copy(DataPyramid& target, const DataChannel& source, Channel id, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataPyramid& target, const tRegion<int>& region, const DataChannel& source, Channel id,
          const PointT<int>& point);

// Channel sets between the multi-channel containers: the rectangle and
// source-region forms.
template <class Target, class Source>
void tCopy(Target& target, const Source& source, const ChannelSet& channels, const RectT<int>& rect,
           const PointT<int>& point);
// Defined in the source file and instantiated there for fixed pairs, so another pair compiles
// against this header but does not link.
template <class Target, class Source>
void tCopy(Target& target, const Source& source, const ChannelSet& channels, const tRegion<int>& region,
           const PointT<int>& point);

// Sharing requires that rect be the full source extent, that point be (0, 0), and that extent,
// sample type, profile and palette presence agree. The channel set must also equal the full set of
// both sides; otherwise the channels are copied one by one, and those missing on either side are
// skipped.
void copy(PixelPlane& target, const PixelPlane& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
// Only a region made of a single rectangle can count as the whole image.
void copy(PixelPlane& target, const PixelPlane& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PixelPlane& target, const tRegion<int>& region, const PixelPlane& source,
          const ChannelSet& channels, const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PixelPlane& target, const tRegion<int>& region, const PyramidLevel& source,
          const ChannelSet& channels, const PointT<int>& point);
// The rectangle and source-region forms read the pyramid's level 0.
void copy(PixelPlane& target, const DataPyramid& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PixelPlane& target, const DataPyramid& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
// This form works on the pyramid itself rather than on its level 0, so the pyramid's own extent
// limits the copy.
void copy(PixelPlane& target, const tRegion<int>& region, const DataPyramid& source,
          const ChannelSet& channels, const PointT<int>& point);
// Even a transfer of the whole image is copied pixel by pixel when the target is a level.
void copy(PyramidLevel& target, const PixelPlane& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PyramidLevel& target, const PixelPlane& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PyramidLevel& target, const tRegion<int>& region, const PixelPlane& source,
          const ChannelSet& channels, const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const ChannelSet& channels,
          const RectT<int>& rect, const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PyramidLevel& target, const tRegion<int>& region, const PyramidLevel& source,
          const ChannelSet& channels, const PointT<int>& point);
// A whole-image transfer goes to the pyramid's FastUpdate, with rect turned into a region; any
// other is copied through its write access, one channel at a time.
void copy(DataPyramid& target, const PixelPlane& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataPyramid& target, const PixelPlane& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const tRegion<int>& region, const PixelPlane& source,
          const ChannelSet& channels, const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const tRegion<int>& region, const PyramidLevel& source,
          const ChannelSet& channels, const PointT<int>& point);
// Between two pyramids the target's extent and the source's extent come from different size
// queries, and both limit what is copied.
void copy(DataPyramid& target, const DataPyramid& source, const ChannelSet& channels, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataPyramid& target, const DataPyramid& source, const ChannelSet& channels,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const tRegion<int>& region, const DataPyramid& source,
          const ChannelSet& channels, const PointT<int>& point);

} // namespace DataStorage
} // namespace Qorva
