#include "formats/tags/MakerNoteLayout.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

bool StartsWith(const QByteArray& bytes, int at, const char* text, int length)
{
    return bytes.size() >= at + length && bytes.mid(at, length) == QByteArray(text, length);
}

bool TiffHeaderAt(const QByteArray& bytes, int at)
{
    return StartsWith(bytes, at, "II\x2a\0", 4) || StartsWith(bytes, at, "MM\0\x2a", 4);
}

} // namespace

bool MakerNoteKeepsItsOffsets(const QByteArray& note)
{
    // "Nikon\0", a version of two bytes, two zero bytes, then the header
    // with the offset of the first directory.
    if (StartsWith(note, 0, "Nikon\0", 6)) return note.size() >= 18 && TiffHeaderAt(note, 10);
    // The signature and the little-endian offset of the directory, counted
    // from the note's start.
    if (StartsWith(note, 0, "FUJIFILM", 8)) return note.size() >= 12;
    // "OLYMPUS\0", the byte order and a version word; the older "OLYMP\0"
    // counts from the block's header and is not one of these.
    if (StartsWith(note, 0, "OLYMPUS\0", 8))
        return note.size() >= 12 && (StartsWith(note, 8, "II", 2) || StartsWith(note, 8, "MM", 2));
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
