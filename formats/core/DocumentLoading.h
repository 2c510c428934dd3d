// Helpers of the loading code: the opaque-alpha test, settling the uniform tiles of a freshly read
// plane, and writing a file's dates into the standard metadata section.
#pragma once

#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"

#include <QDateTime>

namespace Qorva {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// Whether alpha holds one value everywhere and that value is the full one of
// its type (255, 65535, 1.0f or 1.0): such an alpha is no transparency, and a
// writer need not store it.
bool UniformlyOpaque(const DataStorage::DataChannel& alpha);

// Whether the plane has an alpha channel of one value everywhere that is the
// full value of its type (8-bit, 16-bit or float): "Background" is the name
// of a layer without any transparency.
bool AlphaIsUniformlyOpaque(const DataStorage::PixelPlane& plane);

// Asks every tile whether it is uniform, so that uniform tiles become the
// store's shared ones from the start and later uniform tests are cheap.
void CheckMonotone(DataStorage::DataChannel& channel);
// The same for every channel of the plane, each made the plane's own first.
void CheckMonotone(DataStorage::PixelPlane& plane);

// Writes "/STD" "DateTime" and "CreationDate": the image's own dates from
// "/TMP/IFD0" "DateTime" and "/EXIF" "DateTimeOriginal" when it records
// them, otherwise the given file times; an invalid time writes nothing.
// A creation time that stands in for a missing capture date is also noted as
// "/TMP/FileHints" "FileCreationDate".
void SetTimeTags(shared_ptr<MetaData>& metadata, QDateTime created, QDateTime modified);

// The moment the picture was made, for a writer's "DateTimeOriginal": "/STD"
// "CreationDate", unless that is only the file's creation time written there
// by SetTimeTags; invalid then and without a "CreationDate".
QDateTime CaptureDate(const shared_ptr<MetaData>& metadata);

// The EXIF name of OffsetTime, the zone of the modification time.
QByteArray OffsetTimeKey();
// The OffsetTime that goes with a modification time a save writes: the
// offset of its local time from UTC as "+hh:mm" with its zero, so that the
// pair names the instant of the save (the source's offset would claim a
// time hours away).
QByteArray OffsetTimeOf(const QDateTime& written);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
