// The rows of one stored tile decoded one at a time, keeping the first bytes
// of each: the library decodes tiles only whole, so the tile is handed to a
// handle of its own as the one strip of a page as wide and as tall as the
// tile, whose rows the library's row reading then gives one by one.
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffReadOnlyProcs.h"
#include "formats/tiff/TiffSharedChunks.h"

#include "formats/stream/FileFormatError.h"
#include "pixels/core/MemoryBudget.h"

#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The file as the tile's handle sees it: the file's own bytes, but for a
// header naming a directory of its own placed past the file's end. The
// directory's entries are the page's, so every value they point to is read
// from the file where the page has it.
struct TileSource
{
    QIODevice* device = nullptr;
    quint64 fileSize = 0;
    QByteArray header;
    quint64 directoryAt = 0;
    QByteArray directory;
    quint64 position = 0;
    bool failed = false;
    quint64 Size() const { return directoryAt + quint64(directory.size()); }
};

TileSource& SourceOf(thandle_t handle)
{
    return *static_cast<TileSource*>(handle);
}

// Reads of the file leave the device where the file's own handle put it.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    // A background job's stop and CPU cap end the read of a chunk.
    if (DataStorage::MemoryBudget::Stopped()) return tmsize_t(-1);
    TileSource& source = SourceOf(handle);
    auto* out = static_cast<char*>(buffer);
    const quint64 end = source.Size();
    quint64 done = 0;
    const quint64 wanted = quint64(size);
    while (done < wanted && source.position < end) {
        const quint64 at = source.position;
        quint64 piece = 0;
        if (at < quint64(source.header.size())) {
            piece = std::min<quint64>(wanted - done, quint64(source.header.size()) - at);
            std::memcpy(out + done, source.header.constData() + at, size_t(piece));
        } else if (at >= source.directoryAt) {
            piece = std::min<quint64>(wanted - done, end - at);
            std::memcpy(out + done, source.directory.constData() + (at - source.directoryAt), size_t(piece));
        } else if (at >= source.fileSize) {
            piece = std::min<quint64>(wanted - done, source.directoryAt - at);
            std::memset(out + done, 0, size_t(piece));
        } else {
            piece = std::min<quint64>(wanted - done, source.fileSize - at);
            const qint64 kept = source.device->pos();
            qint64 read = -1;
            if (source.device->seek(qint64(at))) read = source.device->read(out + done, qint64(piece));
            source.device->seek(kept);
            if (read <= 0) break;
            piece = quint64(read);
        }
        done += piece;
        source.position += piece;
    }
    return tmsize_t(done);
}

using Procs = TiffReadOnlyProcs<TileSource>;

// Errors end the rows; warnings, which the page's own reading reports, are
// dropped.
int TileMessage(TIFF*, void* user, const char*, const char*, va_list)
{
    if (user) static_cast<TileSource*>(user)->failed = true;
    return 1;
}

// Numbers in the file's byte order.
void PutNumber(QByteArray& bytes, int at, quint64 value, int width, bool bigEndian)
{
    for (int i = 0; i < width; ++i)
        bytes[at + (bigEndian ? width - 1 - i : i)] = char(quint8(value >> (8 * i)));
}

quint64 NumberAt(const QByteArray& bytes, int at, int width, bool bigEndian)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes[at + (bigEndian ? i : width - 1 - i)]);
    return value;
}

// The tags the tile's directory sets itself or leaves out: the page's size
// and layout, and the directories it points to.
bool Replaced(quint64 tag)
{
    switch (tag) {
    case TIFFTAG_IMAGEWIDTH:
    case TIFFTAG_IMAGELENGTH:
    case TIFFTAG_STRIPOFFSETS:
    case TIFFTAG_ROWSPERSTRIP:
    case TIFFTAG_STRIPBYTECOUNTS:
    case TIFFTAG_TILEWIDTH:
    case TIFFTAG_TILELENGTH:
    case TIFFTAG_TILEOFFSETS:
    case TIFFTAG_TILEBYTECOUNTS:
    case TIFFTAG_SUBIFD:
    case TIFFTAG_EXIFIFD:
    case TIFFTAG_GPSIFD:
    case TIFFTAG_INTEROPERABILITYIFD:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TiffFileStruct::ReadTileColumns(quint32 x, quint32 y, quint16 sample, quint32 rows, quint64 keep,
                                     quint8* into, quint64 stride)
{
    if (TIFFIsBigTIFF(m_tiff) || !TIFFCheckTile(m_tiff, x, y, 0, sample) || rows == 0 || keep == 0 ||
        keep > stride)
        return false;
    quint32 tileWidth = 0, tileLength = 0;
    quint16 samples = 1, compression = COMPRESSION_NONE;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
    const quint64 rowBytes = TIFFTileRowSize64(m_tiff);
    if (tileWidth == 0 || tileLength < rows || rowBytes < keep) return false;
    // A chunk the file leaves out holds zeros.
    const quint32 chunk = TIFFComputeTile(m_tiff, x, y, 0, sample);
    if (ChunkLeftOut(chunk)) {
        for (quint32 r = 0; r < rows; ++r)
            std::memset(into + quint64(r) * stride, 0, size_t(keep));
        return true;
    }
    // Tiles that name the bytes of one read before give its rows: each row
    // costs the tile's whole width to decode, so a page of one column in
    // wide tiles that all name one stream would otherwise pay that width
    // for every row of the page.
    TiffSharedChunks& shared = SharedChunks();
    if (shared.Take(chunk, rows, keep, into, stride) != 0) return true;

    // The page's directory as stored, its entries kept but for the size and
    // layout, which become those of one strip per sample plane, each the
    // stored tile of its plane at (x, y). The strip is the tile's whole
    // height, not the rows read: the coders that decode a chunk whole before
    // they give any row hold their stream's sides to the strip's, and the
    // others stop decoding at the last row asked for.
    const bool bigEndian = TIFFIsBigEndian(m_tiff);
    const quint64 at = TIFFCurrentDirOffset(m_tiff);
    const qint64 kept = m_device->pos();
    QByteArray stored;
    if (at <= quint64(std::numeric_limits<qint64>::max() - 2) && m_device->seek(qint64(at)))
        stored = m_device->read(2);
    const quint64 count = stored.size() == 2 ? NumberAt(stored, 0, 2, bigEndian) : 0;
    if (count != 0 && count <= MaxDirectoryEntries) stored += m_device->read(qint64(count * 12));
    m_device->seek(kept);
    if (count == 0 || count > MaxDirectoryEntries || quint64(stored.size()) != 2 + count * 12) return false;

    quint16 planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planar);
    const quint16 planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    std::vector<QByteArray> entries;
    for (quint64 i = 0; i < count; ++i) {
        const QByteArray entry = stored.mid(int(2 + 12 * i), 12);
        if (!Replaced(NumberAt(entry, 0, 2, bigEndian))) entries.push_back(entry);
    }
    TileSource source;
    source.device = m_device;
    source.fileSize = quint64(std::max<qint64>(m_device->size(), 0));
    // The directory and its arrays go past the file's end, at a word.
    source.directoryAt = (source.fileSize + 8 + 1) & ~quint64(1);
    const quint64 arrays = source.directoryAt + 2 + 12 * (quint64(entries.size()) + 5) + 4;
    auto entry = [&](quint16 tag, quint64 values, quint64 value) {
        QByteArray bytes(12, '\0');
        PutNumber(bytes, 0, tag, 2, bigEndian);
        PutNumber(bytes, 2, TIFF_LONG, 2, bigEndian);
        PutNumber(bytes, 4, values, 4, bigEndian);
        PutNumber(bytes, 8, value, 4, bigEndian);
        return bytes;
    };
    QByteArray offsets(int(4 * planes), '\0'), counts(int(4 * planes), '\0');
    for (quint16 p = 0; p < planes; ++p) {
        const quint32 tile = TIFFComputeTile(m_tiff, x, y, 0, p);
        const quint64 offset = TIFFGetStrileOffset(m_tiff, tile);
        const quint64 bytes = TIFFGetStrileByteCount(m_tiff, tile);
        if (offset > 0xFFFFFFFFu || bytes > 0xFFFFFFFFu) return false;
        // A stored tile cut short the library would fill out from what follows
        // in the file: it is read whole, as before, and fails there.
        if (p == sample && compression == COMPRESSION_NONE && bytes < quint64(rows) * rowBytes) return false;
        PutNumber(offsets, 4 * p, offset, 4, bigEndian);
        PutNumber(counts, 4 * p, bytes, 4, bigEndian);
    }
    auto arrayEntry = [&](quint16 tag, const QByteArray& values, quint64 place) {
        return planes == 1 ? entry(tag, 1, NumberAt(values, 0, 4, bigEndian)) : entry(tag, planes, place);
    };
    entries.push_back(entry(TIFFTAG_IMAGEWIDTH, 1, tileWidth));
    entries.push_back(entry(TIFFTAG_IMAGELENGTH, 1, tileLength));
    entries.push_back(arrayEntry(TIFFTAG_STRIPOFFSETS, offsets, arrays));
    entries.push_back(entry(TIFFTAG_ROWSPERSTRIP, 1, tileLength));
    entries.push_back(arrayEntry(TIFFTAG_STRIPBYTECOUNTS, counts, arrays + 4 * planes));
    std::stable_sort(entries.begin(), entries.end(), [&](const QByteArray& a, const QByteArray& b) {
        return NumberAt(a, 0, 2, bigEndian) < NumberAt(b, 0, 2, bigEndian);
    });
    source.directory = QByteArray(2, '\0');
    PutNumber(source.directory, 0, entries.size(), 2, bigEndian);
    for (const QByteArray& bytes : entries)
        source.directory += bytes;
    source.directory += QByteArray(4, '\0');
    source.directory += offsets + counts;
    source.header = QByteArray(bigEndian ? "MM" : "II") + QByteArray(6, '\0');
    PutNumber(source.header, 2, 42, 2, bigEndian);
    PutNumber(source.header, 4, source.directoryAt, 4, bigEndian);
    if (source.directoryAt > 0xFFFFFFFFu) return false;

    // The coder headers are held to the tile's sides as for the whole read.
    CheckDeclaredSize(TIFFComputeTile(m_tiff, x, y, 0, sample));
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, MaxLibraryAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, TileMessage, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TileMessage, nullptr);
    TIFF* tiff = TIFFClientOpenExt("Tiff", "rm", &source, ReadProc, Procs::Write, Procs::Seek, Procs::Close,
                                   Procs::Size, Procs::Map, Procs::Unmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) return false;
    struct Close
    {
        TIFF* tiff;
        ~Close() { TIFFClose(tiff); }
    } close{tiff};
    // The pseudo fields the page's reader set, such as the JPEG colour mode.
    if (compression == COMPRESSION_JPEG) {
        int mode = JPEGCOLORMODE_RAW;
        if (TIFFGetField(m_tiff, TIFFTAG_JPEGCOLORMODE, &mode))
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, mode);
    }
    if (quint64(TIFFScanlineSize64(tiff)) != rowBytes || source.failed) return false;

    std::vector<quint8> row(static_cast<size_t>(rowBytes));
    for (quint32 r = 0; r < rows; ++r) {
        if (TIFFReadScanline(tiff, row.data(), r, sample) < 0 || source.failed)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        std::memcpy(into + quint64(r) * stride, row.data(), size_t(keep));
    }
    shared.Keep(chunk, rows, keep, into, stride, quint64(rows) * keep);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
