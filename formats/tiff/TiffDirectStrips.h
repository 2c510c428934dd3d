// Uncompressed strips or tiles of a TIFF page read straight from the file, so
// that the threads of a banded load need not take turns at the library to
// copy them.
#pragma once

#include <QtGlobal>

#include <vector>

typedef struct tiff TIFF;
class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// The strips (or tiles, numbered as the library numbers them) of a page that
// the library would only copy out of the file:
// no compression, bits most significant first, and no samples to swap. The
// library's one handle serves one call at a time, so a page of such strips
// would be copied on one thread while the others wait; these are read with
// positional reads on the file's own descriptor instead, which need no lock
// and leave the device's position alone. Holds each strip's offset and the
// length the library decodes for it, fixed at construction: any thread may
// read afterwards.
class TiffDirectStrips
{
public:
    // The plan for the current directory of `tiff` over `device`; empty
    // unless the page is such and the device is a file open for reading only
    // (a file open for writing may hold bytes not yet in it).
    TiffDirectStrips(TIFF* tiff, QIODevice* device);

    bool Empty() const { return m_descriptor < 0; }

    // Strip `strip` into `buffer` of `size` bytes, byte for byte as the
    // library decodes it; returns its length. 0 leaves the strip to the
    // library, which then reports what it finds: a strip out of range, one
    // whose stored byte count is below its decoded length, one reaching past
    // the end of the file, a failed read.
    quint64 Read(quint32 strip, void* buffer, quint64 size) const;

private:
    int m_descriptor = -1;
    std::vector<quint64> m_offsets;
    std::vector<quint64> m_lengths; // 0: through the library
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
