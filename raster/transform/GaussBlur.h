// The separable Gaussian blur with a sampled, truncated kernel: every output
// sample is the weighted mean of the samples within the kernel's radius, rows
// first, then columns, with the weights renormalised where the kernel reaches
// past the image's edge. Kernels come from BuildGaussKernel1D.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

namespace ns_FastBlur {

// Raw buffers of one sample per pixel; strides count samples. The first flag
// false copies instead of blurring. `work` holds width x height floats (null:
// allocated here). src and dst may be the same buffer. Instances: 8-bit,
// 16-bit and float, each with equal types and N = 1.
template <class S, class D, int N>
void Bluring_classic(int width, int height, const S* src, int srcStride, D* dst, int dstStride,
                     const bool* channelFlags, float* work, const std::vector<float>& kernel,
                     ProgressData* progress);
template <class S, class D, int N>
void Bluring_classic(int width, int height, const S* src, int srcStride, D* dst, int dstStride, float* work,
                     const std::vector<float>& kernel, ProgressData* progress);

// One channel inside a target rectangle (clipped to the destination); the
// source must cover the destination's area. Nothing outside the target changes.
void Bluring_classic(const DataChannel& src, DataChannel& dst, const std::vector<float>& kernel,
                     const RectT<int>& rect, ProgressData* progress);
// The channels of the set that the source holds, each as the channel form.
void Bluring_classic(const PixelPlane& src, PixelPlane& dst, const std::vector<float>& kernel,
                     const RectT<int>& rect, const ChannelSet& channels, ProgressData* progress);

} // namespace ns_FastBlur
} // namespace DataStorage
} // namespace Qorva
