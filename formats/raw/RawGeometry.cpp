// The geometry guard of the raw readers.
#include "formats/raw/RawGeometry.h"

#include "formats/raw/CameraSensor.h"
#include "formats/stream/FileFormatError.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool RawSizeFits(long long width, long long height)
{
    // The sides are tested first, so the product cannot overflow for positive sizes. 16384 x 16384
    // is exactly the area limit and passes; 65535 x 4097 does not.
    return width <= RawMaxSide && height <= RawMaxSide && width * height <= RawMaxArea;
}

FileFormatError RawTooLarge()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
}

void CheckRawGeometry(const CameraSensor& sensor, int width, int height)
{
    bool ok = sensor.sensorWidth >= 1 && sensor.sensorHeight >= 1 && width >= 1 && height >= 1;
    ok = ok && sensor.cropTop >= 0 && sensor.cropLeft >= 0 && sensor.cropRight >= 0 && sensor.cropBottom >= 0;
    // The sums are widened because two int margins could overflow. Width 100 with margins 60 and
    // 39 keeps one column; 60 and 40 keep none and fail.
    ok = ok && (long long)sensor.cropLeft + sensor.cropRight < sensor.sensorWidth &&
         (long long)sensor.cropTop + sensor.cropBottom < sensor.sensorHeight;
    if (ok && !sensor.demosaiced) ok = sensor.cfaPattern.size() >= (sensor.cfa6x6 ? 36 : 16);
    if (!ok) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    // Damage is ruled out first, so only sides of at least 1 get here.
    if (!RawSizeFits(sensor.sensorWidth, sensor.sensorHeight) || !RawSizeFits(width, height))
        throw RawTooLarge();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
