// Copies between planes, pyramid levels and pyramids that respect both
// containers' colour spaces and profiles: the colour channels arrive
// converted into the target's colour space, every other channel unchanged.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"

namespace Qorva {
namespace DataStorage {

class DataPyramid;
class PixelPlane;
class PyramidLevel;

// The rectangle in source coordinates with the target position of its top
// left corner; the region form takes a source region and the displacement.
void copy(PixelPlane& target, const PixelPlane& source, const RectT<int>& rect, const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const RectT<int>& rect, const PointT<int>& point);
void copy(PixelPlane& target, const DataPyramid& source, const RectT<int>& rect, const PointT<int>& point);
void copy(PyramidLevel& target, const PixelPlane& source, const RectT<int>& rect, const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const RectT<int>& rect, const PointT<int>& point);
void copy(DataPyramid& target, const PixelPlane& source, const RectT<int>& rect, const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const RectT<int>& rect, const PointT<int>& point);
void copy(DataPyramid& target, const DataPyramid& source, const RectT<int>& rect, const PointT<int>& point);

void copy(PixelPlane& target, const PixelPlane& source, const tRegion<int>& region, const PointT<int>& point);
void copy(PixelPlane& target, const PyramidLevel& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(PixelPlane& target, const DataPyramid& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(PyramidLevel& target, const PixelPlane& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(PyramidLevel& target, const PyramidLevel& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataPyramid& target, const PixelPlane& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataPyramid& target, const PyramidLevel& source, const tRegion<int>& region,
          const PointT<int>& point);
void copy(DataPyramid& target, const DataPyramid& source, const tRegion<int>& region,
          const PointT<int>& point);

} // namespace DataStorage
} // namespace Qorva
