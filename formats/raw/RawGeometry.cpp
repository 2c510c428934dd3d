// The geometry guard of the raw readers.
#include "formats/raw/RawGeometry.h"

#include "formats/raw/CameraSensor.h"
#include "formats/stream/FileFormatError.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

bool sizeFits(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= RawMaxSide && height <= RawMaxSide &&
           width * height <= RawMaxArea;
}

} // namespace

void CheckRawGeometry(const CameraSensor& sensor, int width, int height)
{
    bool ok = sizeFits(sensor.sensorWidth, sensor.sensorHeight) && sizeFits(width, height);
    ok = ok && sensor.cropTop >= 0 && sensor.cropLeft >= 0 && sensor.cropRight >= 0 && sensor.cropBottom >= 0;
    ok = ok && (long long)sensor.cropLeft + sensor.cropRight < sensor.sensorWidth &&
         (long long)sensor.cropTop + sensor.cropBottom < sensor.sensorHeight;
    if (ok && !sensor.demosaiced) ok = sensor.cfaPattern.size() >= (sensor.cfa6x6 ? 36 : 16);
    if (!ok) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
