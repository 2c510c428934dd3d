// The writable-tag tables: which metadata names the directory writer turns
// back into TIFF entries, with their tag numbers, field types and counts.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

// One row. `types` has bit n set for TIFF field type n; bit 14 stands for a
// date-and-time text written as 20 ASCII bytes. `count` 0 means any count.
struct TAG
{
    quint16 tag;
    quint32 types;
    quint32 count;
    QByteArray name;
};

// The type bits the tables use.
enum TagTypeBits : quint32
{
    TagByte = 1u << 1,
    TagAscii = 1u << 2,
    TagShort = 1u << 3,
    TagLong = 1u << 4,
    TagRational = 1u << 5,
    TagSByte = 1u << 6,
    TagUndefined = 1u << 7,
    TagSShort = 1u << 8,
    TagSLong = 1u << 9,
    TagSRational = 1u << 10,
    TagFloat = 1u << 11,
    TagDouble = 1u << 12,
    TagIfd = 1u << 13,
    TagDate = 1u << 14,
};

// Row counts the writer searches. The third table runs on with the tags of
// the private layer directory, which the layer writer encodes itself; no
// lookup reaches them.
constexpr unsigned Ifd0TagRows = 35;
constexpr unsigned ExifTagRows = 78;
constexpr unsigned InteroperabilityTagRows = 5;
constexpr unsigned InteroperabilityTagTableSize = 29;
constexpr unsigned GpsTagRows = 32;

// Filled by static initialisation before main and never changed afterwards,
// so any thread may read them without a lock.
extern TAG Ifd0TagTable[Ifd0TagRows];
extern TAG ExifTagTable[ExifTagRows];
extern TAG InteroperabilityTagTable[InteroperabilityTagTableSize];
// The tags of the GPS directory, whose numbers start again from 0.
extern TAG GpsTagTable[GpsTagRows];

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
