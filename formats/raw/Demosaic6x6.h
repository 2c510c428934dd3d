// The 6 x 6 demosaic with its working rows pre-filled by the caller, so that
// a test can show which output rows depend on their initial contents.
#pragma once

class QByteArray;

namespace Qorva {
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// CameraSensor::FujiDeMosaic6x6 is this with a fill of 0.
void demosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                 DataStorage::ProgressData* progress, int initialFill);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
