// Interleaved pixel access to the multi-channel containers without colour
// management: reading a rectangle into a buffer laid out by a pixel format or
// through a palette, writing such a buffer back, and filling with one pixel.
// The buffer's origin is the requested rectangle's top left corner even when
// that rectangle reaches outside the container; buffer pixels outside the
// container are left untouched.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {

class DataPalette;
class DataPyramid;
class PixelFormat;
class PixelPlane;
class PyramidLevel;

void getData(const PixelPlane& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const PixelFormat& format);
void getData(const PyramidLevel& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const PixelFormat& format);
void getData(const DataPyramid& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const PixelFormat& format);

void setData(PixelPlane& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const PixelFormat& format);
void setData(PyramidLevel& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const PixelFormat& format);
void setData(DataPyramid& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const PixelFormat& format);

// 32-bit palette entries indexed by the 8-bit Indexed channel.
void getData(const PixelPlane& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const DataPalette& palette);
void getData(const PyramidLevel& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const DataPalette& palette);
void getData(const DataPyramid& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const DataPalette& palette);

void fill(PixelPlane& container, const RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& container, const RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& container, const RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& container, const tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(PyramidLevel& container, const tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& container, const tRegion<int>& region, const void* pixel, const PixelFormat& format);

} // namespace DataStorage
} // namespace Qorva
