// Helpers shared by the tag engine's source files; not part of its interface.
#pragma once

#include "formats/stream/BaseReadWrite.h"

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Bytes per value of a TIFF field type; 0 for type 0 and unknown types.
int TagElementSize(int type);

namespace TagsPrivate {

// Text of the EXIF date form "yyyy:MM:dd HH:mm:ss", digits where the form has
// them, checked by hand: no pattern object shared between threads, and no time
// zone lookup as Qt's format parser makes.
bool IsExifDateText(const QByteArray& text);

// A character-coded EXIF text (a UserComment, GPSProcessingMethod or
// GPSAreaInformation: an 8-byte code, then the text) whose code names
// two-byte characters, "UNICODE" (UCS-2) or "JIS" (JIS X 0208), with those
// characters turned to the other byte order; other bytes stay as they are.
// The two-byte units follow the block's byte order as readers take them, so
// the readers hold such a text big-endian, whatever the order of the file,
// and a writer knows the order it has to turn from.
QByteArray SwappedCodedText(const QByteArray& text);

// Whether the tag of a directory (GPS or not) holds a character-coded text.
bool IsCodedTextTag(quint32 id, bool gps);

[[noreturn]] void ThrowBadTag();
[[noreturn]] void ThrowReadError();
[[noreturn]] void ThrowSeekError();
[[noreturn]] void ThrowWriteError();

// Positions the stream or throws "Seek error!": a read after a failed seek
// would otherwise take bytes from wherever the device happened to be.
void SeekOrThrow(BaseReadWrite& stream, qint64 position);

// The bytes [position, position + size) of the stream, which stays where it
// was. A block that the stream cannot hold in full is refused before
// anything is allocated: "Bad TIFF tag!" for byte blocks, "Read error!"
// otherwise; a position outside the stream is "Seek error!".
QByteArray ReadBlockAt(BaseReadWrite& stream, qint64 position, quint64 size, bool shortIsBadTag);

// Why ReadBlockAt would refuse that block ("Seek error!", "Bad TIFF tag!" or
// "Read error!", untranslated), or null for a block the stream holds.
const char* UnreadableBlockText(BaseReadWrite& stream, qint64 position, quint64 size, bool shortIsBadTag);

// Bytes from position on, at most size of them and only those present.
QByteArray ReadPresentAt(BaseReadWrite& stream, qint64 position, quint64 size);

} // namespace TagsPrivate
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
