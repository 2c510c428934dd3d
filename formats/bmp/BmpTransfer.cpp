// Moving the stored rows of a bitmap into pixel planes: the row codec of the
// stored compression, palette expansion, the reordering of true-colour
// channels, reduced reading for thumbnails and the preview read alongside.
#include "formats/bmp/BmpFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/planes/TileRowWriter.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/ProgressHelper.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/BitFields16.h"
#include "formats/stream/BitFields32.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/RLE4.h"
#include "formats/stream/RLE8.h"
#include "formats/stream/RleRowState.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

// The 32-bit bit-field codec with masks chosen by the reader: the base codec
// takes its masks from the stream it is built over, so it is built over a
// small stream of the chosen masks and then reads the pixels from the file.
class ChosenMasks32 : public Codecs::BitFields32
{
public:
    ChosenMasks32(BaseReadWrite* maskStream, BaseReadWrite* pixels) : Codecs::BitFields32(maskStream)
    {
        m_stream = pixels;
    }
};

boost::shared_ptr<Codecs::BaseCodec> MakeBitFields32(BaseReadWrite* file, const quint32 masks[4])
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char(masks[i] >> shift));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite maskStream(&buffer, 0x4949);
    return boost::shared_ptr<Codecs::BaseCodec>(new ChosenMasks32(&maskStream, file));
}

void FillAlpha(PixelPlane& plane)
{
    DataChannel* alpha = plane.channelWriteOnly(ChannelAlpha);
    const quint8 opaque = 255;
    if (alpha) alpha->fillRect(plane.bounds(), &opaque);
}

// Files whose alpha bytes are all 0 mean no transparency at all.
bool TransparentAlpha(const PixelPlane& plane)
{
    const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha);
    quint8 value = 1;
    return alpha && alpha->isMonotone(&value) && value == 0;
}

// Only a bit-field image has an alpha channel: in an uncompressed 32-bit
// image the fourth byte of a pixel is unused, whatever it holds.
bool StoredAlpha(const BmpFileStruct& file, const PixelPlane& plane)
{
    return file.biCompression == 3 && !TransparentAlpha(plane);
}

int AbsHeight(qint32 height)
{
    return height < 0 ? -height : height;
}

// The stored rows one after another, through the codec. Short rows whose
// bytes the codec hands over as they stand are read many at a read: a
// picture of one column would otherwise pay a read of the device for each
// row of a few bytes. Either way a row that the data end inside keeps, past
// the bytes the file holds, what the row read before it held, and rows past
// the end are that row again, as rows read one at a time into one buffer are.
class StoredRows
{
public:
    StoredRows(BaseReadWrite& file, quint32 rowBytes, bool plain)
        : m_file(file), m_rowBytes(rowBytes),
          m_batch(plain && rowBytes <= ShortRowBytes ? std::max<quint32>(1, BatchBytes / rowBytes) : 0),
          m_buffer(size_t(rowBytes) * (m_batch + 1) + 1, 0)
    {
        m_current = m_buffer.data();
        m_at = m_batch; // the first row fills the batch
    }

    // The next row. Only the last row may be cut by the end of the data:
    // another is a read error.
    const quint8* next(bool last)
    {
        const bool whole = advance();
        if (!whole && !last) Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        return m_current;
    }
    // Passes over n rows, as reading them would.
    void skip(unsigned n)
    {
        for (unsigned k = 0; k < n; ++k)
            advance();
    }

private:
    static constexpr quint32 ShortRowBytes = 1024, BatchBytes = 16384;

    // Moves to the next row; whether the file held all of its bytes.
    bool advance()
    {
        if (m_batch == 0) return m_file.ReadDecoded(m_current, m_rowBytes) >= qint32(m_rowBytes);
        if (m_at == m_batch) fill();
        const bool whole = m_at < m_whole;
        if (whole) {
            m_current = m_buffer.data() + size_t(m_rowBytes) * (m_at + 1);
        } else if (m_at == m_whole && m_rest > 0) {
            // The row the data end inside: its bytes over the row before.
            quint8* const slot = m_buffer.data();
            if (m_current != slot) std::memcpy(slot, m_current, m_rowBytes);
            std::memmove(slot, m_buffer.data() + size_t(m_rowBytes) * (m_at + 1), m_rest);
            m_current = slot;
        }
        ++m_at;
        return whole;
    }

    void fill()
    {
        // The row before the batch stays where rows past the end find it.
        quint8* const slot = m_buffer.data();
        if (m_current != slot) std::memcpy(slot, m_current, m_rowBytes);
        m_current = slot;
        const qint32 want = qint32(m_rowBytes * m_batch);
        qint32 got = 0;
        if (!m_ended) {
            while (got < want) {
                // A sequential device may hand over less than is asked at a time.
                const qint32 n = m_file.ReadDecoded(m_buffer.data() + m_rowBytes + got, quint32(want - got));
                if (n <= 0) break;
                got += n;
            }
        }
        if (got < want) m_ended = true;
        m_at = 0;
        m_whole = unsigned(got) / m_rowBytes;
        m_rest = unsigned(got) % m_rowBytes;
    }

    BaseReadWrite& m_file;
    quint32 m_rowBytes;
    quint32 m_batch;
    std::vector<quint8> m_buffer;
    quint8* m_current = nullptr;
    unsigned m_at = 0, m_whole = 0, m_rest = 0;
    bool m_ended = false;
};

} // namespace

quint64 BmpFileStruct::ScanlineSize() const
{
    const quint64 bytes = (quint64(biBitCount) * quint64(quint32(biWidth)) + 7) / 8;
    const quint64 padded = (bytes + 3) & ~quint64(3);
    return biBitCount == 16 ? padded * 2 : padded;
}

void BmpFileStruct::BitFieldMasks(quint32 masks[4])
{
    quint64 cursor = 54;
    masks[0] = ReadLong(cursor);
    masks[1] = ReadLong(cursor);
    masks[2] = ReadLong(cursor);
    // A header of 56 bytes or more holds the alpha mask; after a 40-byte
    // header the word at 66 is a mask only when the pixels start after it.
    const bool alphaMask = biSize >= 52 ? biSize >= 56 : bfOffBits >= 70;
    masks[3] = alphaMask ? ReadLong(cursor) : 0;
}

void BmpFileStruct::SetCodec(unsigned int compression, unsigned int bits)
{
    using Codecs::BaseCodec;
    // Each code has the depths it is defined for; in the headers of the OS/2
    // bitmaps (sizes other than the Windows 40, 52, 56, 108 and 124) code 3
    // is Huffman coding, not bit fields. Decoding any of them otherwise shows
    // noise as a picture.
    const bool windowsHeader = biSize == 40 || biSize == 52 || biSize == 56 || biSize == 108 || biSize == 124;
    const bool known = compression == 0 || (compression == 1 && bits == 8) ||
                       (compression == 2 && bits == 4) ||
                       (compression == 3 && windowsHeader && (bits == 16 || bits == 32));
    if (!known) {
        throw FileFormatError(
            QCoreApplication::translate("FileFormat", "Unsupported compression: %1").arg(compression));
    }
    boost::shared_ptr<BaseCodec> codec;
    m_runState = nullptr;
    m_plainRows = false;
    if (compression == 3) {
        quint32 masks[4];
        BitFieldMasks(masks);
        if (bits == 16)
            codec.reset(new Codecs::BitFields16(this, quint16(masks[0]), quint16(masks[1]), quint16(masks[2]),
                                                quint16(masks[3])));
        else
            codec = MakeBitFields32(this, masks);
    } else if (compression == 1) {
        auto* runs = new Codecs::RLE8(this, AbsHeight(biHeight));
        codec.reset(runs);
        m_runState = &runs->State();
    } else if (compression == 2) {
        auto* runs = new Codecs::RLE4(this, AbsHeight(biHeight));
        codec.reset(runs);
        m_runState = &runs->State();
    } else if (bits == 16) {
        codec.reset(new Codecs::BitFields16(this, 0x7C00, 0x03E0, 0x001F, 0));
    } else {
        codec.reset(new BaseCodec(this));
        m_plainRows = true;
    }
    BaseReadWrite::SetCodec(codec);
}

template <typename Extractor>
void BmpFileStruct::ConvertRow(const quint8* source, quint8* target, int width, unsigned step, bool alpha,
                               int pixelSize, int first) const
{
    if (!palette.empty()) {
        const Private::RGBQUAD black{0, 0, 0, 0};
        for (int x = first; x < width; ++x) {
            const unsigned index = Extractor::Code(source, size_t(x) * step);
            // An index past the palette reads black, never outside it.
            const Private::RGBQUAD& e = index < palette.size() ? palette[index] : black;
            if (pixelSize == 1) {
                target[x - first] = e.rgbRed;
            } else {
                quint8* t = target + size_t(x - first) * pixelSize;
                t[0] = e.rgbRed;
                t[1] = e.rgbGreen;
                t[2] = e.rgbBlue;
            }
        }
        return;
    }
    if (alpha) {
        for (int x = first; x < width; ++x) {
            const quint8* s = source + size_t(4) * x * step;
            quint8* t = target + size_t(4) * (x - first);
            t[0] = s[2];
            t[1] = s[1];
            t[2] = s[0];
            t[3] = s[3];
        }
    } else {
        for (int x = first; x < width; ++x) {
            const quint8* s = source + size_t(3) * x * step;
            quint8* t = target + size_t(3) * (x - first);
            t[0] = s[2];
            t[1] = s[1];
            t[2] = s[0];
        }
    }
}

namespace {

// The spans [x0, x1) of the target pixels of a stored row read at 1/step
// whose bytes from b to bytes - 1 are not 0 (those before b are),
// pixelsPerByte pixels a byte; runs of zeros shorter than a tile stay inside
// a span.
void PaintedSpans(const quint8* row, std::size_t b, std::size_t bytes, unsigned pixelsPerByte, unsigned step,
                  int width, std::vector<std::pair<int, int>>& spans)
{
    constexpr std::size_t gap = DataChannel::TileSide;
    spans.clear();
    while (b < bytes) {
        for (quint64 word = 0; b + 8 <= bytes; b += 8) {
            std::memcpy(&word, row + b, 8);
            if (word != 0) break;
        }
        while (b < bytes && row[b] == 0)
            ++b;
        if (b >= bytes) break;
        const std::size_t start = b;
        std::size_t end = ++b;
        for (; b < bytes && b - end < gap; ++b)
            if (row[b] != 0) end = b + 1;
        b = end;
        const quint64 x0 = (quint64(start) * pixelsPerByte + step - 1) / step;
        const quint64 x1 =
            std::min<quint64>((quint64(end) * pixelsPerByte + step - 1) / step, quint64(width));
        if (x0 < x1) spans.emplace_back(int(x0), int(x1));
    }
}

} // namespace

// A 2-byte end-of-row code stands for a whole row, and the missing bytes of
// a cut last row are those of the row before or zeros: converting every
// pixel of such rows one by one would make a few bytes cost minutes.
bool BmpFileStruct::PaletteSpans() const
{
    return !palette.empty();
}

template <typename Extractor>
void BmpFileStruct::FillEntryZero(PixelPlane& plane, const PixelFormat& format, bool alpha) const
{
    const quint8 zero[8] = {};
    quint8 pixel[8] = {};
    ConvertRow<Extractor>(zero, pixel, 1, 1, alpha, format.pixelSize);
    // A new plane is zeros already.
    if (std::any_of(pixel, pixel + format.pixelSize, [](quint8 v) { return v != 0; }))
        fill(plane, plane.bounds(), pixel, format);
}

namespace {

// A row's pixels go through a buffer of a few tiles' width: a row of any
// width then costs the same small buffer, where a whole converted row of a
// wide picture would hold gigabytes.
constexpr int PixelsPerPiece = 256 * DataChannel::TileSide;

// Room for a piece of the widest pixels, 4 bytes.
std::vector<quint8> PieceBuffer()
{
    return std::vector<quint8>(std::size_t(PixelsPerPiece) * 4, 0);
}

} // namespace

template <typename Extractor>
void BmpFileStruct::PutPixels(PixelPlane& plane, int y, const quint8* source, int x0, int x1, unsigned step,
                              bool alpha, const PixelFormat& format, std::vector<quint8>& buffer) const
{
    const int pixelSize = format.pixelSize;
    while (x0 < x1) {
        const int end = x1 - x0 > PixelsPerPiece ? x0 + PixelsPerPiece : x1;
        ConvertRow<Extractor>(source, buffer.data(), end, step, alpha, pixelSize, x0);
        setData(plane, RectT<int>(x0, y, end, y + 1), buffer.data(), unsigned(end - x0) * unsigned(pixelSize),
                format);
        x0 = end;
    }
}

bool BmpFileStruct::PaintedRow(const quint8* source, unsigned step, int width)
{
    // The codec says which bytes its codes may have left other than 0.
    const qint64 rowBytes = qint64(ScanlineSize());
    const qint64 first = m_runState ? std::min(m_runState->dirtyFirst, rowBytes) : 0;
    const qint64 end = m_runState ? std::min(m_runState->dirtyEnd, rowBytes) : rowBytes;
    PaintedSpans(source, std::size_t(first), std::size_t(std::max(first, end)), 8u / biBitCount, step, width,
                 m_spans);
    return !m_spans.empty();
}

template <typename Extractor>
void BmpFileStruct::SetPaintedSpans(PixelPlane& plane, int y, const quint8* source, unsigned step, bool alpha,
                                    const PixelFormat& format, std::vector<quint8>& buffer)
{
    PaintedRow(source, step, plane.width());
    for (const auto& [x0, x1] : m_spans)
        PutPixels<Extractor>(plane, y, source, x0, x1, step, alpha, format, buffer);
}

namespace {

// Whether the stored rows are the plane's pixels as they stand, in the
// file's blue-green-red order: uncompressed true colour read whole.
bool PlainTrueColour(const BmpFileStruct& file, unsigned scale)
{
    return scale <= 1 && file.biCompression == 0 && file.palette.empty() &&
           (file.biBitCount == 24 || file.biBitCount == 32);
}

// The rows of a plain true-colour file, one band of the plane at a time:
// its stored rows in one read, then each row straight into the tiles in the
// file's channel order. A bottom-up file stores the tile rows from the last
// up, so the reads still follow the file. A short read may cut only the last
// stored row; its missing bytes are those of the row stored before it, as
// when the rows are read one by one into one buffer.
void ReadPlainTrueColour(BmpFileStruct& file, PixelPlane& plane, ProgressData* progress)
{
    static const int bgr[] = {ChannelBlue, ChannelGreen, ChannelRed, -1};
    static const int bgra[] = {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha, -1};
    const PixelFormat format(file.biBitCount == 32 ? bgra : bgr, ChannelTypeUInt8);
    const int H = plane.height();
    const std::size_t rowBytes = std::size_t(file.ScanlineSize());
    // A band is a tile row, or in a narrow picture as many as make up 64
    // tiles (tileBandRows), so that a picture of one column opens its tiles
    // and reads the file once per band of tiles, not once per tile row.
    const int side = tileBandRows(plane, rowBytes, std::size_t(64) << 20);
    // Slot 0 holds the last row of the band before, for a cut last row. A
    // picture of fewer rows than a band holds only its own rows.
    std::vector<quint8> band(rowBytes * std::size_t(std::min(side, H) + 1), 0);
    const bool topDown = file.biHeight < 0;
    const int bands = (H + side - 1) / side;
    ProgressHelper helper(progress, H);
    if (!file.Seek(file.bfOffBits)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    int stored = 0; // stored rows read so far
    for (int b = 0; b < bands; ++b) {
        const int top = (topDown ? b : bands - 1 - b) * side;
        const int rows = std::min(side, H - top);
        quint8* first = band.data() + rowBytes;
        const qint64 want = qint64(rowBytes) * rows;
        qint64 got = 0;
        while (got < want) {
            // A sequential device may hand over less than is asked at a time.
            const qint64 n = file.ReadBuffer(first + got, want - got);
            if (n <= 0) break;
            got += n;
        }
        if (got < want) {
            // Only the last stored row may be short.
            if (stored + rows != H || got < want - qint64(rowBytes))
                Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            quint8* last = first + rowBytes * std::size_t(rows - 1);
            const std::size_t have = std::size_t(got - qint64(rowBytes) * (rows - 1));
            std::memcpy(last + have, last - rowBytes + have, rowBytes - have);
        }
        TileRowWriter writer(plane, top, rows, format);
        for (int k = 0; k < rows; ++k) {
            const int r = topDown ? k : rows - 1 - k;
            writer.setRow(r, first + rowBytes * std::size_t(k));
            helper.NextStep();
        }
        std::memcpy(band.data(), first + rowBytes * std::size_t(rows - 1), rowBytes);
        stored += rows;
    }
}

// The most bytes of a band of converted rows.
constexpr std::size_t MostBandBytes = std::size_t(64) << 20;

} // namespace

// A narrow plane's rows, of fewer tiles across than a band's 64, are
// gathered in bands of tile rows (TileRowBands), so that a picture of one
// column looks at its tables once a band of tiles rather than once a row; a
// wider plane's rows each cover a band's tiles already and go to them in
// pieces as they come, so that no buffer holds a whole wide row.
class BmpFileStruct::RowBands
{
public:
    RowBands(PixelPlane& plane, const PixelFormat& format)
    {
        const std::size_t rowBytes = std::size_t(plane.width()) * std::size_t(format.pixelSize);
        if (tileBandRows(plane, rowBytes, MostBandBytes) > DataChannel::TileSide)
            m_bands.emplace(plane, format, MostBandBytes);
    }
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    bool banded() const { return m_bands.has_value(); }
    // Whether row y, next to the row handed out last, is in its band: the
    // rows of a palette picture that hold entry 0 alone then still join the
    // band, and are left out (the plane holds entry 0) only before a band's
    // first row of other entries.
    bool joins(int y) const
    {
        const int rows = m_bands->bandRows();
        return m_last >= 0 && y / rows == m_last / rows;
    }
    quint8* row(int y)
    {
        m_last = y;
        return static_cast<quint8*>(m_bands->row(y));
    }
    void flush()
    {
        if (m_bands) m_bands->flush();
    }

private:
    std::optional<TileRowBands> m_bands;
    int m_last = -1;
};

template <typename Extractor>
void BmpFileStruct::PutRow(RowBands& bands, PixelPlane& plane, int y, const quint8* source, unsigned step,
                           bool alpha, const PixelFormat& format, std::vector<quint8>& buffer)
{
    const bool spans = PaletteSpans();
    if (!bands.banded()) {
        if (spans)
            SetPaintedSpans<Extractor>(plane, y, source, step, alpha, format, buffer);
        else
            PutPixels<Extractor>(plane, y, source, 0, plane.width(), step, alpha, format, buffer);
        return;
    }
    // The bytes that are 0 are entry 0, as the plane holds already: a band
    // of such rows is not written at all, and a narrow row costs its width.
    if (spans && !bands.joins(y) && !PaintedRow(source, step, plane.width())) return;
    ConvertRow<Extractor>(source, bands.row(y), plane.width(), step, alpha, format.pixelSize);
}

template <typename Extractor>
void BmpFileStruct::Processing(PixelPlane& plane, unsigned int scale, bool alpha, ProgressData* progress)
{
    if (PlainTrueColour(*this, scale)) {
        ReadPlainTrueColour(*this, plane, progress);
        if (!alpha) FillAlpha(plane);
        return;
    }
    const unsigned s = std::max(1u, scale);
    const PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const int H = plane.height();
    const quint32 rowBytes = quint32(ScanlineSize());
    std::vector<quint8> target = PieceBuffer();
    const bool topDown = biHeight < 0;
    int y = topDown ? 0 : H - 1;
    const int direction = topDown ? 1 : -1;
    ProgressHelper helper(progress, H);
    const bool spans = PaletteSpans();
    if (spans) FillEntryZero<Extractor>(plane, format, alpha);
    if (spans && m_runState) m_runState->sameBuffer = true;
    if (!Seek(bfOffBits)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    RowBands bands(plane, format);
    StoredRows rows(*this, rowBytes, m_plainRows);
    try {
        for (int k = 0; k < H; ++k) {
            const quint8* const row = rows.next(k == H - 1);
            PutRow<Extractor>(bands, plane, y, row, s, alpha, format, target);
            y += direction;
            if (s > 1 && k != H - 1) rows.skip(s - 1);
            helper.NextStep();
        }
    } catch (...) {
        // The rows read before the error stay in the plane, as they did a row at a time.
        bands.flush();
        throw;
    }
    bands.flush();
    if (!alpha) FillAlpha(plane);
}

template <typename Extractor>
void BmpFileStruct::Processing(PixelPlane& plane, PixelPlane& preview, unsigned int factor, bool alpha,
                               ProgressData* progress)
{
    const unsigned f = std::max(1u, factor);
    const PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const int H = plane.height();
    const quint32 rowBytes = quint32(ScanlineSize());
    std::vector<quint8> target = PieceBuffer();
    const bool topDown = biHeight < 0;
    const int direction = topDown ? 1 : -1;
    int y = topDown ? 0 : H - 1;
    int py = topDown ? 0 : preview.height() - 1;
    ProgressHelper helper(progress, H);
    const bool spans = PaletteSpans();
    if (spans) {
        FillEntryZero<Extractor>(plane, format, alpha);
        FillEntryZero<Extractor>(preview, format, alpha);
        if (m_runState) m_runState->sameBuffer = true;
    }
    if (!Seek(bfOffBits)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    RowBands bands(plane, format), previewBands(preview, format);
    StoredRows rows(*this, rowBytes, m_plainRows);
    try {
        for (int k = 0; k < H; ++k) {
            const quint8* const row = rows.next(k == H - 1);
            PutRow<Extractor>(bands, plane, y, row, 1, alpha, format, target);
            y += direction;
            // The preview's rows are every f-th pixel of the stored row; its
            // palette rows too convert only the pixels whose bytes are not 0, or
            // a preview of one wide row would cost more than the plane.
            if (k % int(f) == 0) {
                PutRow<Extractor>(previewBands, preview, py, row, f, alpha, format, target);
                py += direction;
            }
            helper.NextStep();
        }
    } catch (...) {
        bands.flush();
        previewBands.flush();
        throw;
    }
    bands.flush();
    previewBands.flush();
    if (!alpha) {
        FillAlpha(plane);
        FillAlpha(preview);
    }
}

namespace {

// Uncompressed rows are checked against the file before the plane exists:
// the plane costs what its rows would hold, so the file must hold them. Only
// the last row may be cut short, and by no more bytes than the file holds
// of its rows: a cut row then costs at most what the rows before it or its
// own first half pay for, and a row of gigapixels that the file does not
// hold opens as nothing. Run-length codes end rows at most 255 to a code
// of 4 bytes (a delta down, which passes over the rows between), so the
// rows present are bounded by the codes present.
void CheckRowsFit(BmpFileStruct& file)
{
    // A row the format allows that is longer than a row buffer takes makes
    // a picture too large to open.
    const quint64 stored = file.ScanlineSize();
    if (stored > quint64(std::numeric_limits<qint32>::max() / 2))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    const quint64 height = quint64(AbsHeight(file.biHeight));
    // A run-length row of gigapixels stores in a few bytes; past the longest
    // side its tiles would cost many times a square of its area. A side past
    // it is the refusal whether or not the file holds its rows, for every
    // compression alike.
    if (!PictureSidesAllowed(quint64(file.biWidth), height))
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    if (file.biCompression == 1 || file.biCompression == 2) {
        if (quint64(file.bfOffBits) + (4 * height + 254) / 255 > quint64(file.Size()))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    } else {
        const quint64 rowFileBytes = file.biBitCount == 16 ? stored / 2 : stored;
        const quint64 size = quint64(std::max<qint64>(file.Size(), 0));
        const quint64 held = size > file.bfOffBits ? size - file.bfOffBits : 0;
        const quint64 declared = rowFileBytes * height;
        if (held < declared && (held <= rowFileBytes * (height - 1) || declared - held > held))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    }
}

PixelPlane MakePlane(ColorSpace space, int width, int height)
{
    return PixelPlane(ChannelSet::standardChannels(space, true), ChannelTypeUInt8, SizeT<int>(width, height));
}

template <typename Run> void Dispatch(unsigned bits, Run&& run)
{
    switch (bits) {
    case 1:
        run(LoadArray1pixel(), false);
        break;
    case 4:
        run(LoadArray4pixel(), false);
        break;
    case 8:
    case 24:
        run(LoadArray8(), false);
        break;
    case 16:
    case 32:
        run(LoadArray8(), true);
        break;
    default:
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
    }
}

} // namespace

void BmpFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadScaledImage(plane, 1, progress);
}

void BmpFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int scale, ProgressData* progress)
{
    SetCodec(biCompression, biBitCount);
    Dispatch(biBitCount, [](auto, bool) {});
    CheckRowsFit(*this);
    const unsigned s = std::max(1u, scale);
    const int H = AbsHeight(biHeight);
    PixelPlane fresh =
        MakePlane(colorSpace, int((quint32(biWidth) + s - 1) / s), int((quint32(H) + s - 1) / s));
    plane.swap(fresh);
    Dispatch(biBitCount,
             [&](auto extractor, bool alpha) { Processing<decltype(extractor)>(plane, s, alpha, progress); });
    if (!StoredAlpha(*this, plane)) FillAlpha(plane);
}

void BmpFileStruct::ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned int previewSize,
                              ProgressData* progress)
{
    SetCodec(biCompression, biBitCount);
    Dispatch(biBitCount, [](auto, bool) {});
    CheckRowsFit(*this);
    const int H = AbsHeight(biHeight);
    const unsigned f = PreviewFactor(biWidth, H, previewSize);
    PixelPlane full = MakePlane(colorSpace, biWidth, H);
    plane.swap(full);
    PixelPlane small =
        MakePlane(colorSpace, int((quint32(biWidth) + f - 1) / f), int((quint32(H) + f - 1) / f));
    preview.swap(small);
    Dispatch(biBitCount, [&](auto extractor, bool alpha) {
        Processing<decltype(extractor)>(plane, preview, f, alpha, progress);
    });
    if (!StoredAlpha(*this, plane)) {
        FillAlpha(plane);
        FillAlpha(preview);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
