// Kept apart from the PNG stream's own header, whose pixel structs share
// their names with the camera code's.
#include "formats/png/PngOrientation.h"

#include "formats/raw/CameraSensor.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

void TurnByOrientation(DataStorage::PixelPlane& plane, unsigned short orientation)
{
    if (orientation >= 2 && orientation <= 8) CameraSensor::Rotate(plane, orientation);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
