// The chunks a sparse TIFF file leaves out.
#include "formats/tiff/TiffEmptyChunks.h"
#include "formats/tiff/TiffFileStruct.h"

#include <QByteArray>
#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Assembles an unsigned number from its most significant byte down. The caller must have checked
// that `width` bytes exist at `at`. The bytes 01 02 give 258 big-endian and 513 little-endian.
quint64 NumberAt(const QByteArray& bytes, qint64 at, int width, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes[int(at + (bigEndian ? i : width - 1 - i))]);
    return value;
}

} // namespace

// Parses the raw directory at the library's current directory offset to learn how many chunks its
// arrays really list. Returns 0 when the directory cannot be read whole, and IsEmpty then takes no
// chunk for empty.
quint64 TiffEmptyChunks::ListedChunks(TIFF* tiff, QIODevice* device)
{
    if (!tiff || !device) return 0;
    const bool bigEndian = TIFFIsBigEndian(tiff), bigTiff = TIFFIsBigTIFF(tiff);
    const int countWidth = bigTiff ? 8 : 2, entryBytes = bigTiff ? 20 : 12, valueWidth = bigTiff ? 8 : 4;
    const quint64 at = TIFFCurrentDirOffset(tiff);
    if (at > quint64(std::numeric_limits<qint64>::max() - 8)) return 0;
    const qint64 kept = device->pos();
    QByteArray bytes;
    if (device->seek(qint64(at))) bytes = device->read(countWidth);
    const quint64 entries = bytes.size() == countWidth ? NumberAt(bytes, 0, countWidth, bigEndian) : 0;
    // The entry count comes from the file, so it is bounded before it sizes a read.
    if (entries != 0 && entries <= TiffFileStruct::MaxDirectoryEntries)
        bytes += device->read(qint64(entries) * entryBytes);
    // Restored ahead of the checks below, so that their early return leaves the device where it
    // was too.
    device->seek(kept);
    if (entries == 0 || entries > TiffFileStruct::MaxDirectoryEntries ||
        quint64(bytes.size()) != countWidth + entries * entryBytes)
        return 0;
    const bool tiled = TIFFIsTiled(tiff);
    const quint64 offsetsTag = tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
    const quint64 countsTag = tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
    // Without a rows-per-strip entry the maximum stays, which counts as one strip for the whole
    // page.
    quint64 offsets = 0, counts = 0, rowsPerStrip = std::numeric_limits<quint64>::max();
    for (quint64 i = 0; i < entries; ++i) {
        const qint64 entry = countWidth + qint64(i) * entryBytes;
        const quint64 tag = NumberAt(bytes, entry, 2, bigEndian);
        const quint64 type = NumberAt(bytes, entry + 2, 2, bigEndian);
        const quint64 values = NumberAt(bytes, entry + 4, valueWidth, bigEndian);
        if (tag == offsetsTag) offsets = values;
        if (tag == countsTag) counts = values;
        // Only a value stored in the entry itself is read: in a classic file an 8-byte type
        // exceeds the 4-byte field, which then holds an offset. Shorter values sit at the field's
        // start in either byte order.
        const int width = type == TIFF_SHORT ? 2 : type == TIFF_LONG ? 4 : type == TIFF_LONG8 ? 8 : 0;
        if (tag == TIFFTAG_ROWSPERSTRIP && values == 1 && width != 0 && width <= valueWidth)
            rowsPerStrip = NumberAt(bytes, entry + 4 + valueWidth, width, bigEndian);
    }
    // A chunk needs both an offset and a count, so the shorter array decides; a missing one gives
    // 0.
    const quint64 listed = std::min(offsets, counts);
    // The library reads one plain strip of a whole page as strips of a few
    // rows each, cut out of it: chunks of the one listed.
    quint16 compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG;
    quint32 length = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
    if (listed == 1 && !tiled && compression == COMPRESSION_NONE && planar == PLANARCONFIG_CONTIG &&
        rowsPerStrip >= length)
        return TIFFNumberOfStrips(tiff);
    return listed;
}

bool TiffEmptyChunks::IsEmpty(TIFF* tiff, quint32 chunk, quint64 listed)
{
    const quint32 chunks = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (chunk >= chunks || chunk >= listed) return false;
    // The library also returns 0 when a lookup fails, so without this flag an error would pass for
    // a left-out chunk.
    int failed = 0;
    const quint64 offset = TIFFGetStrileOffsetWithErr(tiff, chunk, &failed);
    if (failed) return false;
    const quint64 count = TIFFGetStrileByteCountWithErr(tiff, chunk, &failed);
    return !failed && offset == 0 && count == 0;
}

quint64 TiffEmptyChunks::DecodedBytes(TIFF* tiff, quint32 chunk)
{
    if (TIFFIsTiled(tiff)) return quint64(TIFFTileSize64(tiff));
    quint32 length = 0, rowsPerStrip = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // The tag's default is the largest 32-bit number, hence the cap; the floor of 1 keeps the
    // division below valid for a page of no rows.
    rowsPerStrip = std::max<quint32>(std::min(rowsPerStrip, length), 1);
    // Separate planes number their strips plane by plane.
    const quint64 perPlane = (quint64(length) + rowsPerStrip - 1) / rowsPerStrip;
    // With 100 rows in strips of 32, perPlane is 4: chunk 7 is strip 3 of the second plane, starts
    // at row 96 and holds 4 rows.
    const quint64 first = perPlane ? chunk % perPlane * rowsPerStrip : 0;
    if (first >= length) return 0;
    return quint64(TIFFVStripSize64(tiff, quint32(std::min<quint64>(rowsPerStrip, length - first))));
}

// Does not test the chunk itself: IsEmpty must have said yes. Buffer bytes past the returned
// length stay untouched.
quint64 TiffEmptyChunks::Fill(TIFF* tiff, quint32 chunk, void* buffer, quint64 size)
{
    const quint64 bytes = std::min(size, DecodedBytes(tiff, chunk));
    std::memset(buffer, 0, size_t(bytes));
    return bytes;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
