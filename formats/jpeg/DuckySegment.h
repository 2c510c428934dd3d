// The APP12 "Ducky" segment that web-export tools write: a copyright, a
// comment and the quality the picture was exported at, as records of a tag,
// a length and the data.
#pragma once

#include "document/metadata/MetaData.h"

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What the segment begins with; its records follow.
constexpr char kDuckyIdentifier[] = "Ducky";

// Where a read keeps the records: the value "Ducky" of "/TMP".
bool HoldsDucky(const shared_ptr<MetaData>& metadata);
QByteArray DuckyRecords(const shared_ptr<MetaData>& metadata);

// The records a save writes again: the copyright and comment, without the
// quality (the save encodes the picture anew) and without what follows a
// record cut short; nothing when none is left.
QByteArray DuckyRecordsToWrite(const QByteArray& records);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
