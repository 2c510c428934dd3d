// The camera-info orientation of maker notes as a TIFF Orientation value.
#include "formats/tags/MakerNoteOrientation.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

unsigned OrientationOfCameraInfo(unsigned cameraOrientation, unsigned otherwise)
{
    switch (cameraOrientation) {
    case 0:
        return 1;
    case 1:
        return 6;
    case 2:
        return 8;
    default:
        return otherwise;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
