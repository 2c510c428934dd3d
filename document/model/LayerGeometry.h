// The placement rules shared by every raster of a document (layer planes,
// masks, selection rasters): where a raster lands and how large it becomes
// after a move, a transform or a normalisation against the document.
#pragma once

#include "pixels/base/Geometry.h"
#include "raster/transform/tAffineTransform.h"

namespace Qorva {
namespace Document {

// Where a re-placed raster goes: its new size, its new document offset, and
// the position in it where the data rectangle's left-top corner lands.
struct sRasterPlacement
{
    SizeT<int> size;
    PointT<int> offset;
    PointT<int> at;
};

// After a move: data rectangle (raster coordinates; an improper one stands
// for the whole raster of size rasterSize), the raster's offset after the
// move. Without crop the raster holds the moved data and the whole document
// at an offset on the 64-pixel tile grid; with crop it is the document.
sRasterPlacement PlaceMovedRaster(const RectT<int>& data, const SizeT<int>& rasterSize,
                                  const PointT<int>& offset, bool crop, const SizeT<int>& documentSize);

// After a transform: matrix maps raster coordinates to document coordinates;
// box receives the bounding box of the mapped data rectangle. False, with the
// outputs untouched, when the box is not finite or does not fit comfortably
// in int coordinates: no raster may be sized from it.
bool PlaceTransformedRaster(const RectT<int>& data, const tAffineTransform<double>& matrix, bool crop,
                            const SizeT<int>& documentSize, RectT<int>& box, sRasterPlacement& placement);

} // namespace Document
} // namespace Qorva
