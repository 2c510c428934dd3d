// The resampling dispatcher, which checks the rectangles and the method before
// calling a method's instance, and the box reduction by integer factors
// (method Box) that it reaches.
#pragma once

#include "pixels/scale/ScaleData.h"

namespace Qorva {
namespace DataStorage {

// Box: every destination element the mean of an fx x fy block of source
// elements, fx and fy being the extents' ratios rounded up; a destination
// larger than the source in either direction is handed to Nearest. False for
// other sample types, and when some element of the destination would get no
// source sample (it would be left as it was).
template <>
bool scaleData<Box>(DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
                    const RectT<int>& srcRect);

// Empty rectangles (before or after clipping to their channels) return true
// without calling anything; overlapping rectangles of one channel return
// false; a method above Box throws std::logic_error "Unexpected ScalingMethod".
bool scaleData(ScalingMethod method, DataChannel* dst, const DataChannel* src, const RectT<int>& dstRect,
               const RectT<int>& srcRect);

// T is the sample type of both channels (not checked). Whole destination
// channel from whole source channel.
template <class T> bool scaleDataBoxed(DataChannel* dst, const DataChannel* src, int fx, int fy);
// The rectangles are clipped to their channels; the boxes are counted from the
// rectangles as passed.
template <class T>
bool scaleDataBoxed(DataChannel* dst, const DataChannel* src, RectT<int> dstRect, RectT<int> srcRect, int fx,
                    int fy);

} // namespace DataStorage
} // namespace Qorva
