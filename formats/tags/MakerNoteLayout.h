// Which camera maker notes may move to another place in an EXIF block with
// their bytes unchanged.
#pragma once

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// True for the layouts whose offsets count from a TIFF header of their own
// ("Nikon" notes of the third kind) or from the note's own first byte
// ("FUJIFILM" and the newer "OLYMPUS" notes): written anywhere, they still
// point where they did. False for every other note, whose offsets count
// from the TIFF header of the block it was read from and would need each
// value moved by a layout only its maker knows.
bool MakerNoteKeepsItsOffsets(const QByteArray& note);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
