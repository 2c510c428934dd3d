// The Gaussian blur that the rest of the system calls. It picks its method by
// the standard deviation: a copy for sigma <= 0, the exact kernel for sigma
// below 0.5 or areas under 4 samples across, and otherwise the third-order
// recursive Gaussian filter run forward and backward along rows, then columns,
// whose cost per sample does not depend on sigma.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"

namespace Qorva {
namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// Raw 8-bit buffer, strides in samples; the first flag false copies; `work`
// holds width x height floats and is required. src and dst may be the same.
// clampToUnit has no effect on 8-bit data. Only the 8-bit instance with N = 1 exists.
template <class S, class D, int N>
void Bluring_fast(int width, int height, const S* src, int srcStride, D* dst, int dstStride,
                  const bool* channelFlags, float* work, float sigma, ProgressData* progress,
                  bool clampToUnit);

// One channel inside a target rectangle clipped to the destination; the source
// covers the destination's area. Integer results are rounded and clamped to
// their type; float results are clamped to 0..1 when clampToUnit is set.
void Bluring_fast(const DataChannel& src, DataChannel& dst, float sigma, const RectT<int>& rect,
                  ProgressData* progress, bool clampToUnit);
// The channels of the set that the source holds, each as the channel form.
void Bluring_fast(const PixelPlane& src, PixelPlane& dst, float sigma, const RectT<int>& rect,
                  const ChannelSet& channels, ProgressData* progress, bool clampToUnit);

} // namespace DataStorage
} // namespace Qorva
