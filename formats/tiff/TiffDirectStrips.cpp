// Strip and tile reading by positional reads on the file descriptor, for the
// pages whose strips or tiles the library would copy unchanged.
#include "formats/tiff/TiffDirectStrips.h"

#include <QFileDevice>

#include <tiffio.h>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// `size` bytes at `offset`, over short reads and interrupted calls; false at
// the end of the file or on an error.
bool ReadAt(int descriptor, quint64 offset, void* buffer, quint64 size)
{
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, out, size_t(size), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += quint64(got);
        size -= quint64(got);
    }
    return true;
}

} // namespace

TiffDirectStrips::TiffDirectStrips(TIFF* tiff, QIODevice* device)
{
    auto* file = qobject_cast<QFileDevice*>(device);
    if (!tiff || !file || file->handle() < 0 || !file->isReadable() || file->isWritable()) return;
    quint16 compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB, bits = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    // The library reverses the bits of the other fill order and swaps the
    // bytes of wider samples of the other byte order after it reads a strip.
    if (compression != COMPRESSION_NONE || fillOrder != FILLORDER_MSB2LSB ||
        (TIFFIsByteSwapped(tiff) && bits > 8))
        return;
    quint32 length = 0, rowsPerStrip = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length) || length == 0) return;
    quint32 stripsPerPlane = 1;
    quint64 fullLength = 0, lastLength = 0;
    if (TIFFIsTiled(tiff)) {
        // Every tile holds its whole size, also past the page's edges.
        fullLength = lastLength = TIFFTileSize64(tiff);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        rowsPerStrip = std::min(rowsPerStrip, length);
        if (rowsPerStrip == 0) return;
        // As the library sizes a strip: the last one of each sample plane
        // holds the rows left over.
        stripsPerPlane = quint32((quint64(length) + rowsPerStrip - 1) / rowsPerStrip);
        fullLength = TIFFVStripSize64(tiff, rowsPerStrip);
        lastLength = TIFFVStripSize64(tiff, length - (stripsPerPlane - 1) * rowsPerStrip);
    }
    const qint64 fileSize = file->size();
    if (fileSize <= 0) return;

    // The offsets and counts may be loaded on first use: all of them now,
    // while one thread has the handle.
    const quint32 strips = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    m_offsets.resize(strips);
    m_lengths.resize(strips);
    for (quint32 strip = 0; strip < strips; ++strip) {
        const quint64 offset = TIFFGetStrileOffset(tiff, strip);
        const quint64 stored = TIFFGetStrileByteCount(tiff, strip);
        const quint64 decoded = strip % stripsPerPlane == stripsPerPlane - 1 ? lastLength : fullLength;
        m_offsets[strip] = offset;
        m_lengths[strip] = decoded != 0 && stored >= decoded && offset <= quint64(fileSize) &&
                                   decoded <= quint64(fileSize) - offset
                               ? decoded
                               : 0;
    }
    m_descriptor = file->handle();
}

quint64 TiffDirectStrips::Read(quint32 strip, void* buffer, quint64 size) const
{
    if (m_descriptor < 0 || strip >= m_lengths.size()) return 0;
    const quint64 length = m_lengths[strip];
    if (length == 0 || length > size || !ReadAt(m_descriptor, m_offsets[strip], buffer, length)) return 0;
    return length;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
