// Transfers into, out of and between the tiled containers through a colour
// converter: tiles are gathered into interleaved runs, converted whole runs
// at a time, and scattered into tiles or into the caller's buffer. The
// converter's transform names the two layouts; the converter must not be null.
#pragma once

#include "color/cmm/cProcessing.h"
#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {

class DataPyramid;
class PixelPlane;
class PyramidLevel;

using CMM::cProcessing;

// Container to buffer: the buffer holds pixels of the converter's output code.
void getData(const PixelPlane& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const cProcessing* converter);
void getData(const PyramidLevel& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const cProcessing* converter);
void getData(const DataPyramid& container, const RectT<int>& rect, void* buffer, unsigned int rowStride,
             const cProcessing* converter);

// Buffer to container: the buffer holds pixels of the converter's input code.
void setData(PixelPlane& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const cProcessing* converter);
void setData(PyramidLevel& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const cProcessing* converter);
void setData(DataPyramid& container, const RectT<int>& rect, const void* buffer, unsigned int rowStride,
             const cProcessing* converter);

void fill(PixelPlane& container, const RectT<int>& rect, const void* pixel, const cProcessing* converter);
void fill(PyramidLevel& container, const RectT<int>& rect, const void* pixel, const cProcessing* converter);
void fill(DataPyramid& container, const RectT<int>& rect, const void* pixel, const cProcessing* converter);
void fill(PixelPlane& container, const tRegion<int>& region, const void* pixel, const cProcessing* converter);
void fill(PyramidLevel& container, const tRegion<int>& region, const void* pixel,
          const cProcessing* converter);
void fill(DataPyramid& container, const tRegion<int>& region, const void* pixel,
          const cProcessing* converter);

// Container to container: the rectangle in source coordinates and the target
// position of its top left corner; the region form takes the displacement.
template <class Target, class Source>
void tCopy(Target& target, const Source& source, const cProcessing* converter, const RectT<int>& rect,
           const PointT<int>& point);

void copy(PixelPlane& target, const PixelPlane& source, const cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const cProcessing* converter,
          const RectT<int>& rect, const PointT<int>& point);
void copy(PixelPlane& target, const DataPyramid& source, const cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point);
void copy(PyramidLevel& target, const PixelPlane& source, const cProcessing* converter,
          const RectT<int>& rect, const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const cProcessing* converter,
          const RectT<int>& rect, const PointT<int>& point);
void copy(DataPyramid& target, const PixelPlane& source, const cProcessing* converter, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const cProcessing* converter,
          const RectT<int>& rect, const PointT<int>& point);
void copy(DataPyramid& target, const DataPyramid& source, const cProcessing* converter,
          const RectT<int>& rect, const PointT<int>& point);

void copy(PixelPlane& target, const PixelPlane& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PixelPlane& target, const DataPyramid& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PyramidLevel& target, const PixelPlane& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const PixelPlane& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);
void copy(DataPyramid& target, const DataPyramid& source, const cProcessing* converter,
          const tRegion<int>& region, const PointT<int>& point);

} // namespace DataStorage
} // namespace Qorva
