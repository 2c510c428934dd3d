// The picture orientation that a camera-info directory of a maker note
// records, for readers that fall back on it where IFD0 says nothing useful.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

// The TIFF Orientation value for a camera-info "CameraOrientation" value:
// 0 upright (1), 1 turned a quarter clockwise (6), 2 a quarter the other way
// (8); any other value leaves otherwise.
unsigned OrientationOfCameraInfo(unsigned cameraOrientation, unsigned otherwise);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
