// Gray planes to and from the engines' 8-bit RGB work buffers: three equal
// bytes per pixel, rows back to back, the buffer laid out for a rectangle
// that may reach outside the plane.
#pragma once

#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace Filters {

// Fills the buffer of rect (which must hold 3 x width x height bytes) from the
// Gray channel; bytes of pixels outside the plane are left as they were.
void getGray(const DataStorage::PixelPlane& plane, RectT<int> rect, std::vector<unsigned char>& buffer);
// Writes the pixels of writeRect back into the Gray channel, each from the
// first byte of its triple in the buffer laid out for bufferRect.
void setGray(DataStorage::PixelPlane& plane, RectT<int> bufferRect, const std::vector<unsigned char>& buffer,
             RectT<int> writeRect);

} // namespace Filters
} // namespace Document
} // namespace Qorva
