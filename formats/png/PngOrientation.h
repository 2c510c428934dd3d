// Turning a picture read from a PNG file as its EXIF orientation says, as the
// JPEG reader turns its pictures: every save then writes it upright.
#pragma once

#include "color/planes/PixelPlane.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Orientation codes 2 to 8 turn or mirror the plane; 1 and any other code
// leave it as it is.
void TurnByOrientation(DataStorage::PixelPlane& plane, unsigned short orientation);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
