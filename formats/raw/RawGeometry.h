// What every raw reader checks of the sizes its metadata pass found before it
// makes a plane or a buffer, and the size of the raw readers' thumbnails.
#pragma once

#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class CameraSensor;

// The longer side of the thumbnail a raw reader makes for the file dialog.
constexpr int RawThumbnailSize = 160;

// The largest side and area a raw frame or image may have.
constexpr int RawMaxSide = 65535;
constexpr long long RawMaxArea = 1LL << 28;

// Whether a frame or image of these sides is within RawMaxSide and
// RawMaxArea (sides below 1 are the caller's to refuse as damage).
bool RawSizeFits(long long width, long long height);

// The refusal of a frame, image or buffer past those bounds: the file may be
// whole, the picture is too large to open.
FileFormatError RawTooLarge();

// Throws FileFormatError "Damaged file!" unless the raw frame (sensorWidth x
// sensorHeight) and the delivered image (width x height) each have sides of
// at least 1, the crop margins are not negative and leave at least one pixel
// of the frame, and, unless the data is already full colour (demosaiced), the
// pattern holds its form's cells (16 bytes, 36 for 6 x 6); then throws
// RawTooLarge() unless both fit RawSizeFits. Crafted sizes are thereby
// refused before they cost memory.
void CheckRawGeometry(const CameraSensor& sensor, int width, int height);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
