// The TIFF file structure: the library handle over the device through client
// procedures, per-handle message handlers, the directory queries, row and
// tile reading, and the ICC profile field.
#include "formats/tiff/TiffFileStruct.h"

#include "color/xform/cProfile.h"
#include "formats/options/OptionsSettings.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffCoderHeaders.h"
#include "formats/tiff/TiffEmptyChunks.h"
#include "formats/tiff/TiffSharedChunks.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/MemoryBudget.h"

#include <QIODevice>

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The private layer-directory field: an IFD pointer in the first page.
const TIFFFieldInfo kPrivateDirectoryField = {51071,        1, 1, TIFF_IFD,
                                              FIELD_CUSTOM, 1, 0, const_cast<char*>("QorvaPrivateDirectory")};

QIODevice* DeviceOf(thandle_t handle)
{
    return static_cast<TiffFileStruct*>(handle)->Device();
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    // The library reads each strip or tile through here: a background job's
    // stop and CPU cap end a page of many chunks as a read error.
    if (DataStorage::MemoryBudget::Stopped()) return tmsize_t(-1);
    const qint64 read = DeviceOf(handle)->read(static_cast<char*>(buffer), qint64(size));
    return read < 0 ? tmsize_t(-1) : tmsize_t(read);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size)
{
    const qint64 written = DeviceOf(handle)->write(static_cast<const char*>(buffer), qint64(size));
    return written < 0 ? tmsize_t(-1) : tmsize_t(written);
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    QIODevice* device = DeviceOf(handle);
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target = device->pos() + qint64(offset);
    else if (whence == SEEK_END)
        target = device->size() + qint64(offset);
    if (target < 0 || !device->seek(target)) return toff_t(-1);
    return toff_t(device->pos());
}

int CloseProc(thandle_t)
{
    return 0;
}

// The device size, so that the library can bound its strip-size estimates.
toff_t SizeProc(thandle_t handle)
{
    return toff_t(DeviceOf(handle)->size());
}

int MapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

struct OpenOptions
{
    OpenOptions(TIFFErrorHandlerExtR handler, void* self) : options(TIFFOpenOptionsAlloc())
    {
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, TiffFileStruct::MaxLibraryAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, handler, self);
        TIFFOpenOptionsSetWarningHandlerExtR(options, handler, nullptr);
    }
    ~OpenOptions() { TIFFOpenOptionsFree(options); }
    OpenOptions(const OpenOptions&) = delete;
    OpenOptions& operator=(const OpenOptions&) = delete;
    TIFFOpenOptions* options;
};

FileFormatError CanNotCreate()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create TiffFileStruct!"));
}

FileFormatError BadTag()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Bad TIFF tag!"));
}

// The unsigned number of width bytes at `at`, in the file's byte order.
quint64 NumberAt(const QByteArray& bytes, int at, int width, bool bigEndian)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | quint8(bytes[at + (bigEndian ? i : width - 1 - i)]);
    return v;
}

// The entry count that the directory at offset declares (a 2-byte count, 8
// bytes in BigTIFF), read from the device, whose position is kept; 0 where
// it cannot be read, which the library then reports itself.
quint64 DeclaredEntries(QIODevice* device, quint64 offset, bool bigEndian, bool bigTiff)
{
    const qint64 kept = device->pos();
    const int width = bigTiff ? 8 : 2;
    QByteArray bytes;
    if (offset <= quint64(std::numeric_limits<qint64>::max()) && device->seek(qint64(offset)))
        bytes = device->read(width);
    device->seek(kept);
    return bytes.size() == width ? NumberAt(bytes, 0, width, bigEndian) : 0;
}

// Whether the header at the device's start names a first directory of more
// entries than the reader accepts; a header that is not TIFF's is left to
// the library.
bool FirstDirectoryTooLarge(QIODevice* device)
{
    device->seek(0);
    const QByteArray head = device->peek(16);
    if (head.size() < 8 || (!head.startsWith("II") && !head.startsWith("MM"))) return false;
    const bool bigEndian = head.startsWith("MM");
    auto number = [&](int at, int width) { return NumberAt(head, at, width, bigEndian); };
    const quint64 version = number(2, 2);
    if (version == 43 && head.size() < 16) return false;
    const quint64 first = version == 43 ? number(8, 8) : number(4, 4);
    return DeclaredEntries(device, first, bigEndian, version == 43) > TiffFileStruct::MaxDirectoryEntries;
}

} // namespace

// Warnings arrive without user data and are dropped; errors are kept as the
// handle's last message. Returning 1 keeps the process-wide handlers silent.
int TiffFileStruct::HandleMessage(TIFF*, void* self, const char*, const char* format, va_list args)
{
    if (!self) return 1;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    auto* file = static_cast<TiffFileStruct*>(self);
    file->m_libraryMessage = QString::fromLocal8Bit(text);
    file->m_libraryErrorPending = true;
    return 1;
}

void TiffFileStruct::Open(const char* mode)
{
    OpenOptions options(&TiffFileStruct::HandleMessage, this);
    m_tiff = TIFFClientOpenExt("Tiff", mode, this, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                               MapProc, UnmapProc, options.options);
}

TiffFileStruct::TiffFileStruct(QIODevice* device)
    : TagsFileStruct(device, 0), m_shared(std::make_unique<TiffSharedChunks>())
{
    if (!m_device) throw CanNotCreate();
    if (FirstDirectoryTooLarge(m_device))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "Too many tags in a TIFF directory!"));
    m_device->seek(0);
    Open("rm");
    if (!m_tiff) {
        // The first directory is unreadable: open the header alone, and let a
        // library error of this attempt tell the user why.
        m_device->seek(0);
        m_libraryErrorPending = false;
        m_messagesThrow = true;
        Open("rmh");
        if (!m_tiff) {
            if (m_libraryErrorPending) throw FileFormatError(m_libraryMessage);
            throw CanNotCreate();
        }
    }
    m_libraryErrorPending = false;
    SetByteOrder(TIFFIsBigEndian(m_tiff) ? 0x4D4D : 0x4949);
}

TiffFileStruct::TiffFileStruct(QIODevice* device, quint16 byteOrder)
    : TagsFileStruct(device, byteOrder), m_shared(std::make_unique<TiffSharedChunks>())
{
    if (!m_device) throw CanNotCreate();
    m_device->seek(0);
    Open(byteOrder == 0x4D4D ? "wmb" : "wml");
    if (!m_tiff) throw CanNotCreate();
    TIFFMergeFieldInfo(m_tiff, &kPrivateDirectoryField, 1);
}

TiffFileStruct::~TiffFileStruct()
{
    if (!m_tiff) return;
    // Closing a write handle still writes what is pending; nothing thrown
    // from here could be caught by the caller, so a failure is logged. The
    // close callback leaves the device open: it is the caller's.
    m_libraryErrorPending = false;
    try {
        TIFFClose(m_tiff);
    } catch (...) {
        m_libraryErrorPending = true;
    }
    m_tiff = nullptr;
    if (m_libraryErrorPending)
        qWarning("TIFF: closing the file reported an error: %s", qPrintable(m_libraryMessage));
}

bool TiffFileStruct::SetDirectory(quint64 offset)
{
    if (DeclaredEntries(m_device, offset, TIFFIsBigEndian(m_tiff), TIFFIsBigTIFF(m_tiff)) >
        MaxDirectoryEntries)
        return false;
    return TIFFSetSubDirectory(m_tiff, toff_t(offset)) != 0;
}

bool TiffFileStruct::Seek(quint64 position)
{
    return SeekProc(this, toff_t(position), SEEK_SET) == toff_t(position);
}

void TiffFileStruct::ThrowReadError()
{
    if (m_messagesThrow && m_libraryErrorPending) {
        m_libraryErrorPending = false;
        throw FileFormatError(m_libraryMessage);
    }
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

quint16 TiffFileStruct::GetPhotometric()
{
    quint16 photometric = 0;
    if (TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return photometric;
    quint16 extraCount = 0;
    quint16* extraKinds = nullptr;
    if (!TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds)) extraCount = 0;
    quint16 samples = 0;
    if (!TIFFGetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples)) return PHOTOMETRIC_RGB;
    switch (samples) {
    case 1:
        return PHOTOMETRIC_MINISBLACK;
    case 2:
        return extraCount ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
    case 4:
        return extraCount ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED;
    default:
        return PHOTOMETRIC_RGB;
    }
}

ColorSpace TiffFileStruct::GetColorSpace()
{
    quint16 compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
    switch (GetPhotometric()) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MASK:
        return ColorSpaceGray;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_PALETTE:
        return ColorSpaceRGB;
    case PHOTOMETRIC_SEPARATED:
        return ColorSpaceCMYK;
    case PHOTOMETRIC_YCBCR:
        if (compression == COMPRESSION_OJPEG || compression == COMPRESSION_JPEG) {
            // The JPEG codec converts to RGB while it decodes.
            TIFFSetField(m_tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            return ColorSpaceRGB;
        }
        return ColorSpace(0);
    case PHOTOMETRIC_CIELAB:
        return ColorSpaceLab;
    default:
        return ColorSpace(0);
    }
}

quint64 TiffFileStruct::PageSamples(quint64 width, quint64 height, unsigned samples, bool separate,
                                    unsigned channels)
{
    const quint64 pixel = separate ? channels : std::max(samples, channels);
    const quint64 area = width * height;
    if (width != 0 && area / width != height) return std::numeric_limits<quint64>::max();
    if (pixel != 0 && area > std::numeric_limits<quint64>::max() / pixel)
        return std::numeric_limits<quint64>::max();
    return area * pixel;
}

quint64 TiffFileStruct::CurrentPageSamples()
{
    quint32 width = 0, length = 0;
    quint16 samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planar);
    const unsigned channels = ChannelSet::standardChannels(GetColorSpace(), true).count;
    return PageSamples(width, length, samples, planar == PLANARCONFIG_SEPARATE, channels);
}

bool TiffFileStruct::Spend(quint64 samples)
{
    if (samples > m_samplesLeft) return false;
    m_samplesLeft -= samples;
    return true;
}

ChannelType TiffFileStruct::GetChannelType(quint16 bitsPerSample)
{
    if (bitsPerSample <= 8) return ChannelTypeUInt8;
    if (bitsPerSample <= 16) return ChannelTypeUInt16;
    if (bitsPerSample <= 64) return ChannelTypeFloat;
    return ChannelType(0);
}

quint32 TiffFileStruct::Width() const
{
    quint16 orientation = ORIENTATION_TOPLEFT;
    quint32 width = 0, length = 0;
    if (!TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &orientation) ||
        !TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length))
        throw BadTag();
    return orientation > 4 ? length : width;
}

quint32 TiffFileStruct::Height() const
{
    quint16 orientation = ORIENTATION_TOPLEFT;
    quint32 width = 0, length = 0;
    if (!TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &orientation) ||
        !TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length))
        throw BadTag();
    return orientation > 4 ? width : length;
}

OptionsSettings TiffFileStruct::ResolutionSettings()
{
    return OptionsSettings();
}

void TiffFileStruct::GetResolution()
{
    const double screen = double(ResolutionSettings().Read().Integer("Units/ScreenResolution", 72));
    m_xResolution = m_yResolution = screen;
    m_resolutionUnit = RESUNIT_INCH;

    quint16 unit = 0;
    float x = 0, y = 0;
    if (!TIFFGetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, &unit)) unit = 0;
    if (!TIFFGetField(m_tiff, TIFFTAG_XRESOLUTION, &x)) x = 0;
    if (!TIFFGetField(m_tiff, TIFFTAG_YRESOLUTION, &y)) y = 0;
    if ((unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) && x > 0 && y > 0) {
        m_xResolution = double(x);
        m_yResolution = double(y);
        m_resolutionUnit = unit;
    }
}

bool TiffFileStruct::StripFitsBuffer() const
{
    const uint64_t size = TIFFStripSize64(m_tiff);
    // The bitonal coder decodes nothing but whole strips: its rows come out
    // of their strip whatever its size.
    quint16 compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
    const uint64_t limit =
        compression == COMPRESSION_JBIG ? uint64_t(MaxLibraryAllocation) : uint64_t(StripBufferLimit);
    return size > 0 && size <= limit;
}

// Subsampled rows only come whole with their strip.
bool TiffFileStruct::RowsComeFromStrips() const
{
    quint16 horizontal = 1, vertical = 1;
    if (!TIFFGetField(m_tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical)) horizontal = vertical = 1;
    return horizontal != 1 || vertical != 1 || StripFitsBuffer();
}

bool TiffFileStruct::RowsWhole(bool separate)
{
    const quint64 directory = TIFFCurrentDirOffset(m_tiff);
    if (directory != m_wholeDirectory) {
        m_wholeContiguous = RowsComeFromStrips();
        m_wholeSeparate = StripFitsBuffer();
        m_wholeDirectory = directory;
    }
    return separate ? m_wholeSeparate : m_wholeContiguous;
}

void TiffFileStruct::ReadScanline(void* buffer, quint32 row)
{
    if (RowsWhole(/*separate=*/false)) {
        ReadRowFromStrip(buffer, row, 0);
        return;
    }
    const quint32 strip = TIFFComputeStrip(m_tiff, row, 0);
    if (ChunkLeftOut(strip)) {
        std::memset(buffer, 0, size_t(TIFFScanlineSize64(m_tiff)));
        return;
    }
    CheckDeclaredSize(strip);
    if (TIFFReadScanline(m_tiff, buffer, row, 0) < 0) ThrowReadError();
}

void TiffFileStruct::ReadScanline(void* buffer, quint32 row, quint16 sample)
{
    if (RowsWhole(/*separate=*/true)) {
        ReadRowFromStrip(buffer, row, sample);
        return;
    }
    const quint32 strip = TIFFComputeStrip(m_tiff, row, sample);
    if (ChunkLeftOut(strip)) {
        std::memset(buffer, 0, size_t(TIFFScanlineSize64(m_tiff)));
        return;
    }
    CheckDeclaredSize(strip);
    if (TIFFReadScanline(m_tiff, buffer, row, sample) < 0) ThrowReadError();
}

const quint8* TiffFileStruct::StripRow(quint32 row)
{
    return RowsWhole(/*separate=*/false) ? DecodedRow(row, 0) : nullptr;
}

const quint8* TiffFileStruct::StripRow(quint32 row, quint16 sample)
{
    return RowsWhole(/*separate=*/true) ? DecodedRow(row, sample) : nullptr;
}

void TiffFileStruct::ReadRowFromStrip(void* buffer, quint32 row, quint16 sample)
{
    const quint8* decoded = DecodedRow(row, sample);
    std::memcpy(buffer, decoded, size_t(m_bufferedLineSize));
}

// Each strip is decoded once, in one call, and its rows handed out of the
// buffer: the codecs run fastest on whole strips, and subsampled rows exist
// only as part of one. The buffer is zeroed only when it grows: the decoded
// length bounds what a row may take, and its spare bytes stay readable.
const quint8* TiffFileStruct::DecodedRow(quint32 row, quint16 sample)
{
    const quint32 strip = TIFFComputeStrip(m_tiff, row, sample);
    const quint64 directory = TIFFCurrentDirOffset(m_tiff);
    if (strip != m_bufferedStrip || directory != m_bufferedDirectory || m_stripDecoded <= 0) {
        const uint64_t size = TIFFStripSize64(m_tiff);
        if (size == 0 || size > uint64_t(MaxLibraryAllocation)) ThrowReadError();
        m_stripDecoded = 0;
        if (m_stripBuffer.size() < size_t(size) + StripRowSpare)
            m_stripBuffer.assign(size_t(size) + StripRowSpare, 0);
        m_bufferedStrip = strip;
        m_bufferedDirectory = directory;
        tmsize_t decoded = 0;
        if (ChunkLeftOut(strip)) {
            decoded = tmsize_t(TiffEmptyChunks::Fill(m_tiff, strip, m_stripBuffer.data(), size));
        } else {
            TiffSharedChunks& shared = SharedChunks();
            const quint64 own = TiffEmptyChunks::DecodedBytes(m_tiff, strip);
            decoded = tmsize_t(shared.Take(strip, 1, own, m_stripBuffer.data(), own));
            if (decoded == 0) {
                CheckDeclaredSize(strip);
                decoded = TIFFReadEncodedStrip(m_tiff, strip, m_stripBuffer.data(), tmsize_t(-1));
                if (decoded < 0) ThrowReadError();
                shared.Keep(strip, 1, own, m_stripBuffer.data(), own, quint64(decoded));
            }
        }
        m_stripDecoded = decoded;
        m_bufferedLineSize = TIFFScanlineSize64(m_tiff);
        m_bufferedRowsPerStrip = 0;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &m_bufferedRowsPerStrip);
    }
    const uint64_t lineSize = m_bufferedLineSize;
    const quint32 rowsPerStrip = m_bufferedRowsPerStrip;
    if (lineSize == 0 || rowsPerStrip == 0) ThrowReadError();
    const uint64_t offset = uint64_t(row % rowsPerStrip) * lineSize;
    if (offset + lineSize > uint64_t(m_stripDecoded)) ThrowReadError();
    return m_stripBuffer.data() + offset;
}

quint64 TiffFileStruct::ReadStrip(quint32 strip, void* buffer, quint64 size)
{
    if (strip >= TIFFNumberOfStrips(m_tiff)) ThrowReadError();
    if (ChunkLeftOut(strip)) return TiffEmptyChunks::Fill(m_tiff, strip, buffer, size);
    // Kept by the rows the strip holds, not the buffer's size: the last
    // strip of a plane holds fewer, and may be read first.
    TiffSharedChunks& shared = SharedChunks();
    auto* bytes = static_cast<quint8*>(buffer);
    const quint64 own = std::min(size, TiffEmptyChunks::DecodedBytes(m_tiff, strip));
    if (const quint64 kept = shared.Take(strip, 1, own, bytes, own)) return kept;
    CheckDeclaredSize(strip);
    const tmsize_t decoded = TIFFReadEncodedStrip(m_tiff, strip, buffer, tmsize_t(size));
    if (decoded < 0) ThrowReadError();
    shared.Keep(strip, 1, own, bytes, own, quint64(decoded));
    return quint64(decoded);
}

void TiffFileStruct::ReadTile(void* buffer, quint32 x, quint32 y, quint16 sample)
{
    if (!TIFFCheckTile(m_tiff, x, y, 0, sample)) {
        // The library's own message for a tile outside the page.
        if (TIFFReadTile(m_tiff, buffer, x, y, 0, sample) < 0) ThrowReadError();
        return;
    }
    ReadTile(buffer, x, y, sample, quint64(TIFFTileSize64(m_tiff)));
}

void TiffFileStruct::ReadTile(void* buffer, quint32 x, quint32 y, quint16 sample, quint64 bytes)
{
    if (!TIFFCheckTile(m_tiff, x, y, 0, sample) || bytes == 0 ||
        bytes > quint64(std::numeric_limits<tmsize_t>::max()))
        ThrowReadError();
    const quint32 tile = TIFFComputeTile(m_tiff, x, y, 0, sample);
    if (ChunkLeftOut(tile)) {
        TiffEmptyChunks::Fill(m_tiff, tile, buffer, bytes);
        return;
    }
    // Of a tile that other tiles name the bytes of, only the page's own part
    // is kept and taken, the rows and columns the page covers: a tile
    // reaching far past a small page would otherwise be copied whole for
    // every tile that names it. The rest of the buffer is not the page's.
    TiffSharedChunks& shared = SharedChunks();
    auto* into = static_cast<quint8*>(buffer);
    quint32 tileWidth = 0, tileLength = 0, width = 0, length = 0;
    TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &tileLength);
    TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length);
    const quint64 rowBytes = quint64(TIFFTileRowSize64(m_tiff));
    // Only where a decoded row is a row of pixels: a subsampled row holds
    // several, in blocks the page's columns do not divide.
    const bool shaped = tileWidth != 0 && rowBytes != 0 && x < width && y < length &&
                        quint64(tileLength) * rowBytes == quint64(TIFFTileSize64(m_tiff));
    const quint32 rows = shaped ? quint32(std::min<quint64>({tileLength, length - y, bytes / rowBytes})) : 0;
    const quint64 ownRow =
        rows ? (std::min<quint64>(tileWidth, width - x) * (rowBytes * 8 / tileWidth) + 7) / 8 : 0;
    if (rows != 0 && ownRow != 0 && ownRow <= rowBytes) {
        if (shared.Take(tile, rows, ownRow, into, rowBytes) != 0) return;
    } else if (shared.Take(tile, 1, bytes, into, bytes) != 0) {
        return;
    }
    CheckDeclaredSize(tile);
    const tmsize_t decoded = TIFFReadEncodedTile(m_tiff, tile, buffer, tmsize_t(bytes));
    if (decoded < 0) ThrowReadError();
    if (rows != 0 && ownRow != 0 && ownRow <= rowBytes) {
        // Kept only where the decode filled the page's part of every row.
        if (quint64(decoded) >= quint64(rows - 1) * rowBytes + ownRow)
            shared.Keep(tile, rows, ownRow, into, rowBytes, quint64(rows) * ownRow);
        return;
    }
    shared.Keep(tile, 1, bytes, into, bytes, quint64(decoded));
}

quint64 TiffFileStruct::ListedChunks()
{
    const quint64 directory = TIFFCurrentDirOffset(m_tiff);
    if (directory != m_listedDirectory) {
        m_listedChunks = TiffEmptyChunks::ListedChunks(m_tiff, m_device);
        m_listedDirectory = directory;
    }
    return m_listedChunks;
}

// Asked for every row read one at a time: the answer for the last chunk is
// kept, so that a page of one column read by rows pays its library lookups
// once a strip.
bool TiffFileStruct::ChunkLeftOut(quint32 chunk)
{
    const quint64 directory = TIFFCurrentDirOffset(m_tiff);
    if (directory != m_leftOutDirectory || chunk != m_leftOutChunk) {
        m_leftOut = TiffEmptyChunks::IsEmpty(m_tiff, chunk, ListedChunks());
        m_leftOutDirectory = directory;
        m_leftOutChunk = chunk;
    }
    return m_leftOut;
}

TiffSharedChunks& TiffFileStruct::SharedChunks()
{
    const quint64 directory = TIFFCurrentDirOffset(m_tiff);
    if (directory != m_sharedDirectory) {
        m_shared->Prepare(m_tiff, ListedChunks());
        m_sharedDirectory = directory;
    }
    return *m_shared;
}

std::pair<quint32, quint32> TiffFileStruct::ChunkSides(quint32 chunk) const
{
    quint32 columns = 0, rows = 0;
    if (TIFFIsTiled(m_tiff)) {
        TIFFGetField(m_tiff, TIFFTAG_TILEWIDTH, &columns);
        TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &rows);
        return {columns, rows};
    }
    quint32 length = 0, rowsPerStrip = 0;
    TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &columns);
    TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::max<quint32>(std::min(rowsPerStrip, length), 1);
    // Separate planes number their strips plane by plane.
    const quint64 perPlane = (quint64(length) + rowsPerStrip - 1) / rowsPerStrip;
    const quint64 first = perPlane ? chunk % perPlane * rowsPerStrip : 0;
    rows = first < length ? quint32(std::min<quint64>(rowsPerStrip, length - first)) : 0;
    return {columns, rows};
}

// The bitonal decoder allocates the picture its stream's header declares as
// soon as it has read it, and aborts the process where it cannot; the
// library compares that picture with the strip only once it is decoded.
// The web coder's lossless decoder allocates and decodes the transforms of
// the size its stream declares before it compares that size with the strip.
void TiffFileStruct::CheckDeclaredSize(quint32 chunk)
{
    quint16 compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_JBIG && compression != COMPRESSION_WEBP) return;
    const std::pair<quint64, quint32> key(TIFFCurrentDirOffset(m_tiff), chunk);
    if (m_checkedChunk == key) return;
    const bool tiled = TIFFIsTiled(m_tiff);
    // Read as the library hands the stream to the decoder: the bits of each
    // byte reversed where FillOrder is 2, except that the bitonal decoder
    // reverses them itself where it is 1.
    quint16 fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_FILLORDER, &fillOrder);
    const bool reversed =
        fillOrder == (compression == COMPRESSION_JBIG ? FILLORDER_MSB2LSB : FILLORDER_LSB2MSB);
    auto readRaw = [&](size_t bytes) {
        std::vector<quint8> into(bytes);
        const tmsize_t read = tiled ? TIFFReadRawTile(m_tiff, chunk, into.data(), tmsize_t(into.size()))
                                    : TIFFReadRawStrip(m_tiff, chunk, into.data(), tmsize_t(into.size()));
        into.resize(read > 0 ? size_t(read) : 0);
        if (reversed) TIFFReverseBits(into.data(), tmsize_t(into.size()));
        return into;
    };
    const std::pair<quint32, quint32> sides = ChunkSides(chunk);
    if (compression == COMPRESSION_WEBP) {
        const std::vector<quint8> header = readRaw(TiffCoderHeaders::WebpHeaderBytes);
        if (!TiffCoderHeaders::WebpFits(header.data(), header.size(), sides.first, sides.second))
            ThrowReadError();
        m_checkedChunk = key;
        return;
    }
    const quint64 expected =
        quint64(tiled ? TIFFVTileSize64(m_tiff, sides.second) : TIFFVStripSize64(m_tiff, sides.second));
    const std::vector<quint8> header = readRaw(TiffCoderHeaders::JbigHeaderBytes);
    if (!TiffCoderHeaders::JbigFits(header.data(), header.size(), expected)) {
        // Only a NEWLEN marker further on can shorten the header's rows: the
        // stream is looked at then as far as the file holds it, and no
        // further than the library passes it to the decoder (a stream of
        // more than ten times its chunk is cut there).
        const quint64 stored = TIFFGetStrileByteCount(m_tiff, chunk);
        const quint64 cut = expected < (std::numeric_limits<quint64>::max() - 4096) / 10
                                ? expected * 10 + 4096
                                : std::numeric_limits<quint64>::max();
        const quint64 held = quint64(std::max<qint64>(Size(), 0));
        const std::vector<quint8> stream = readRaw(size_t(std::min({stored, cut, held})));
        if (stream.size() <= header.size() ||
            !TiffCoderHeaders::JbigFits(stream.data(), stream.size(), expected))
            ThrowReadError();
    }
    m_checkedChunk = key;
}

bool TiffFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    quint32 length = 0;
    void* data = nullptr;
    if (!TIFFGetField(m_tiff, TIFFTAG_ICCPROFILE, &length, &data) || !data) return false;
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (profile->Load(static_cast<const unsigned char*>(data), length)) return true;
    profile = nullptr;
    return false;
}

int TiffFileStruct::WriteProfile(const quint8* data, quint32 length)
{
    return TIFFSetField(m_tiff, TIFFTAG_ICCPROFILE, length, data);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
