#include "formats/png/PngFileStruct.h"

#include "formats/core/PixelBatch.h"
#include "formats/png/PngCrc.h"
#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/PngZipCodec.h"
#include "pixels/identity/Software.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

[[noreturn]] void Fail(const char* text)
{
    throw FileFormatError::Translated(text);
}

inline quint8 Paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return quint8(a);
    if (pb <= pc) return quint8(b);
    return quint8(c);
}

// A short row of n bytes unfiltered from its filtered bytes x into row,
// beside the row before it in prev; false for a type the format lacks.
inline bool UnfilterShort(int type, const quint8* x, const quint8* prev, quint8* row, unsigned n,
                          unsigned bpp)
{
    switch (type) {
    case 0:
        for (unsigned j = 0; j < n; ++j)
            row[j] = x[j];
        return true;
    case 1:
        for (unsigned j = 0; j < n; ++j)
            row[j] = quint8(x[j] + (j >= bpp ? row[j - bpp] : 0));
        return true;
    case 2:
        for (unsigned j = 0; j < n; ++j)
            row[j] = quint8(x[j] + prev[j]);
        return true;
    case 3:
        for (unsigned j = 0; j < n; ++j)
            row[j] = quint8(x[j] + (((j >= bpp ? row[j - bpp] : 0) + unsigned(prev[j])) >> 1));
        return true;
    case 4:
        for (unsigned j = 0; j < n; ++j)
            row[j] = quint8(x[j] +
                            (j >= bpp ? Paeth(row[j - bpp], prev[j], prev[j - bpp]) : Paeth(0, prev[j], 0)));
        return true;
    default:
        return false;
    }
}

// Rows of N bytes of one pixel, unfiltered from their filtered bytes x
// (avail of them, a type byte before each row) into row on, `stride` bytes
// apart beside the row before each: no byte has one to its left, so filter 1
// copies as 0 does and the Paeth predictor is the byte above. Stops before
// the row whose bytes are not all there, after `most` rows, or at a type the
// format lacks (`bad`); `used` is the bytes taken. Samples of 16 bits are put
// in host order as they are read.
template <unsigned N, bool Swap>
unsigned UnfilterPixelRows(const quint8* x, size_t avail, quint8* row, size_t stride, unsigned most,
                           size_t& used, bool& bad)
{
    unsigned k = 0;
    const quint8* const start = x;
    // The rows whose bytes are all there, counted once: one test a row.
    const unsigned whole = unsigned(std::min<size_t>(most, avail / (N + 1)));
    for (unsigned end = whole; k < whole;) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if constexpr (N == 1 && !Swap) {
            // Rows of one byte whose lines lie two bytes apart, as the bytes
            // of the stream do: eight rows of type None or Sub (the same for
            // one byte) are their bytes as they stand, copied at once. The
            // line's spare byte between two rows takes a type byte, which
            // nothing reads. Eight rows with another type go one at a time.
            constexpr std::uint64_t Types = 0x00FF00FF00FF00FFull, Ones = 0x0001000100010001ull;
            if (stride == 2) {
                while (k + 8 <= whole) {
                    std::uint64_t a, b;
                    std::memcpy(&a, x, 8);
                    std::memcpy(&b, x + 8, 8);
                    if (((a | b) & Types & ~Ones) != 0) break;
                    std::memcpy(row, x + 1, 15);
                    k += 8;
                    row += 16;
                    x += 16;
                }
                end = std::min(whole, k + 8);
            }
        }
#endif
        for (; k < end; ++k, row += stride, x += N + 1) {
            const quint8* const prev = row - stride;
            const quint8* const b = x + 1;
            switch (x[0]) {
            case 0:
            case 1:
                for (unsigned j = 0; j < N; ++j)
                    row[j] = b[Swap ? j ^ 1u : j];
                break;
            case 2:
            case 4:
                for (unsigned j = 0; j < N; ++j)
                    row[j] = quint8(b[Swap ? j ^ 1u : j] + prev[j]);
                break;
            case 3:
                for (unsigned j = 0; j < N; ++j)
                    row[j] = quint8(b[Swap ? j ^ 1u : j] + (prev[j] >> 1));
                break;
            default:
                bad = true;
                used = size_t(x - start) + N + 1;
                return k;
            }
        }
    }
    used = size_t(x - start);
    return k;
}

template <bool Swap>
unsigned UnfilterPixelRows(unsigned n, const quint8* x, size_t avail, quint8* row, size_t stride,
                           unsigned most, size_t& used, bool& bad)
{
    switch (n) {
    case 1:
        return UnfilterPixelRows<1, Swap>(x, avail, row, stride, most, used, bad);
    case 2:
        return UnfilterPixelRows<2, Swap>(x, avail, row, stride, most, used, bad);
    case 3:
        return UnfilterPixelRows<3, Swap>(x, avail, row, stride, most, used, bad);
    case 4:
        return UnfilterPixelRows<4, Swap>(x, avail, row, stride, most, used, bad);
    case 6:
        return UnfilterPixelRows<6, Swap>(x, avail, row, stride, most, used, bad);
    case 8:
        return UnfilterPixelRows<8, Swap>(x, avail, row, stride, most, used, bad);
    default:
        used = 0;
        return 0;
    }
}

// The Paeth predictor of sixteen bytes at once, widened to 16 bits so that
// the distances cannot wrap; the same choice and tie order as Paeth().
#if defined(__SSE2__)
inline __m128i Abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

inline __m128i Pick16(__m128i a, __m128i b, __m128i c)
{
    const __m128i pa = Abs16(_mm_sub_epi16(b, c));
    const __m128i pb = Abs16(_mm_sub_epi16(a, c));
    const __m128i pc = Abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i takeC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bc = _mm_or_si128(_mm_andnot_si128(takeC, b), _mm_and_si128(takeC, c));
    return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bc));
}

inline __m128i Paeth16(__m128i a, __m128i b, __m128i c)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        Pick16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i high =
        Pick16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    return _mm_packus_epi16(low, high);
}

inline __m128i Load(const quint8* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(quint8* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// One pixel of Bpp bytes in a vector's low bytes, the others zero. The
// bytes are gathered in a register: narrow stores into a buffer read back
// whole would stall on every pixel.
template <unsigned Bpp> inline __m128i LoadPixel(const quint8* p)
{
    static_assert(Bpp == 3 || Bpp == 4 || Bpp == 6 || Bpp == 8, "whole pixels of 3 to 8 bytes");
    if constexpr (Bpp == 3 || Bpp == 6) {
        constexpr unsigned low = Bpp - Bpp / 3;
        using Low = std::conditional_t<Bpp == 3, quint16, quint32>;
        using High = std::conditional_t<Bpp == 3, quint8, quint16>;
        Low l;
        High h;
        std::memcpy(&l, p, sizeof l);
        std::memcpy(&h, p + low, sizeof h);
        return _mm_set_epi64x(0, qint64(quint64(l) | quint64(h) << (8 * low)));
    } else {
        std::conditional_t<Bpp == 4, quint32, quint64> v;
        std::memcpy(&v, p, sizeof v);
        return _mm_set_epi64x(0, qint64(v));
    }
}

template <unsigned Bpp> inline void StorePixel(quint8* p, __m128i v)
{
    quint64 bits;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&bits), v);
    std::memcpy(p, &bits, Bpp);
}

// Undoes filter type 1, 3 or 4 on the whole pixels of a row of n bytes,
// which holds the row before on entry. Each pixel waits on the one to its
// left, so the step is a pixel with all its bytes at once, and the decoded
// neighbours stay in registers instead of going through memory; byte by
// byte, each one waited on the store of the byte a pixel before.
template <int Type, unsigned Bpp> void UnfilterPixels(const quint8* x, quint8* row, unsigned n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = zero, c = zero; // the decoded pixel to the left, and the pixel above that
    for (unsigned j = 0; j + Bpp <= n; j += Bpp) {
        const __m128i b = LoadPixel<Bpp>(row + j);
        __m128i predicted;
        if (Type == 1) {
            predicted = a;
        } else if (Type == 3) {
            // The rounding average less its carried half: floor((a + b) / 2).
            predicted = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        } else {
            predicted = _mm_packus_epi16(
                Pick16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero)),
                zero);
        }
        a = _mm_add_epi8(LoadPixel<Bpp>(x + j), predicted);
        StorePixel<Bpp>(row + j, a);
        c = b;
    }
}

template <unsigned Bpp> bool UnfilterPixels(int type, const quint8* x, quint8* row, unsigned n)
{
    switch (type) {
    case 1:
        UnfilterPixels<1, Bpp>(x, row, n);
        return true;
    case 3:
        UnfilterPixels<3, Bpp>(x, row, n);
        return true;
    case 4:
        UnfilterPixels<4, Bpp>(x, row, n);
        return true;
    default:
        return false;
    }
}

// Whether the pixel-step path took the row: 8-bit RGB and RGBA, 16-bit RGB
// and RGBA, rows of whole pixels.
bool UnfilterPixels(int type, const quint8* x, quint8* row, unsigned n, unsigned bpp)
{
    if (n % bpp != 0) return false;
    switch (bpp) {
    case 3:
        return UnfilterPixels<3>(type, x, row, n);
    case 4:
        return UnfilterPixels<4>(type, x, row, n);
    case 6:
        return UnfilterPixels<6>(type, x, row, n);
    case 8:
        return UnfilterPixels<8>(type, x, row, n);
    default:
        return false;
    }
}
#endif

// The candidate rows of the filter choice, without their type bytes. Every
// candidate byte depends on the unfiltered rows alone, so the bytes past the
// first pixel go sixteen at a time.
void Candidates(const quint8* row, const quint8* prior, size_t n, size_t bpp, quint8* const out[5])
{
    std::memcpy(out[0], row, n);
    const size_t head = std::min(bpp, n);
    for (size_t j = 0; j < head; ++j) {
        out[1][j] = row[j];
        if (!prior) continue;
        out[2][j] = quint8(row[j] - prior[j]);
        out[3][j] = quint8(row[j] - (prior[j] >> 1));
        out[4][j] = quint8(row[j] - Paeth(0, prior[j], 0));
    }
    size_t j = head;
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi8(1);
    for (; j + 16 <= n; j += 16) {
        const __m128i x = Load(row + j);
        const __m128i a = Load(row + j - bpp);
        Store(out[1] + j, _mm_sub_epi8(x, a));
        if (!prior) continue;
        const __m128i b = Load(prior + j);
        const __m128i c = Load(prior + j - bpp);
        Store(out[2] + j, _mm_sub_epi8(x, b));
        // The rounding average less its carried half: floor((a + b) / 2).
        const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        Store(out[3] + j, _mm_sub_epi8(x, mean));
        Store(out[4] + j, _mm_sub_epi8(x, Paeth16(a, b, c)));
    }
#endif
    for (; j < n; ++j) {
        const int x = row[j], a = row[j - bpp];
        out[1][j] = quint8(x - a);
        if (!prior) continue;
        const int b = prior[j], c = prior[j - bpp];
        out[2][j] = quint8(x - b);
        out[3][j] = quint8(x - ((a + b) >> 1));
        out[4][j] = quint8(x - Paeth(a, b, c));
    }
}

// The byte counts of a row, in four interleaved tables summed at the end, so
// that runs of one value do not wait on their own increments.
void Histogram(const quint8* bytes, size_t n, quint64 counts[256])
{
    quint64 part[4][256];
    std::memset(part, 0, sizeof part);
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        ++part[0][bytes[j]];
        ++part[1][bytes[j + 1]];
        ++part[2][bytes[j + 2]];
        ++part[3][bytes[j + 3]];
    }
    for (; j < n; ++j)
        ++part[0][bytes[j]];
    for (int v = 0; v < 256; ++v)
        counts[v] = part[0][v] + part[1][v] + part[2][v] + part[3][v];
}

} // namespace

PngFileStruct::PngFileStruct(QIODevice* device) : FlatFileStruct(device, 0x4D4D)
{
    if (device) device->seek(0);
}

PngFileStruct::~PngFileStruct() = default;

bool PngFileStruct::SeekChunk(quint32 type)
{
    const auto it = chunks.find(type);
    if (it == chunks.end()) return false;
    if (!Seek(it->second)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    return true;
}

bool PngFileStruct::PassChunk(quint32 length)
{
    constexpr qint64 ReadThrough = 512;
    const qint64 distance = qint64(length) + 4;
    if (distance > ReadThrough) return Skip(distance);
    char through[ReadThrough];
    return m_device->read(through, distance) == distance;
}

void PngFileStruct::ReadChunkTable()
{
    if (!Seek(8)) Fail(QT_TRANSLATE_NOOP("FileFormat", "Seek error!"));
    const qint64 size = Size();
    for (;;) {
        const quint64 p = quint64(Position());
        const quint32 length = ReadLong();
        const quint32 type = ReadLong();
        // A length running past the end means the IHDR is not there; the next
        // read fails as the truncated file it is.
        if (qint64(p) + 12 + qint64(length) > size) Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        Skip(qint64(length) + 4);
        if (type == ChunkIHDR) {
            chunks.emplace(ChunkIHDR, p);
            break;
        }
        if (type == ChunkCgBI) chunks.emplace(ChunkCgBI, p);
    }
    while (Position() < size) {
        const quint64 p = quint64(Position());
        const quint32 length = ReadLong();
        const quint32 type = ReadLong();
        if (type != ChunkIDAT || imageChunks.empty()) chunks.emplace(type, p);
        if (type == ChunkIDAT) imageChunks.push_back({p, length});
        if (type == ChunkIEND) break;
        if (!PassChunk(length)) break;
    }
    ReadIHDR();
    // An index, a grey or three colour samples, and the alpha.
    samplesPerPixel = (colorType & 2) && !(colorType & 1) ? 3 : 1;
    if (colorType & 4) ++samplesPerPixel;
}

void PngFileStruct::ReadHeader()
{
    ReadChunkTable();
    if (chunks.find(ChunkIDAT) == chunks.end())
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Missing 'IDAT' chunk!"));
    if (chunks.find(ChunkIEND) == chunks.end())
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Missing 'IEND' chunk!"));

    ReadPLTE();
    ReadpHYs();
    isCgBI = chunks.find(ChunkCgBI) != chunks.end();

    // Combinations the standard forbids: a 16-bit palette, and colour or
    // alpha samples below 8 bits.
    if ((colorType == 3 && bitDepth > 8) || (colorType != 0 && colorType != 3 && bitDepth < 8))
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Invalid bit depth!"));
    if ((colorType & 1) && palette.empty()) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    // Sides the format allows whose area no read takes: the picture is too
    // large to open, the file is not damaged.
    if (quint64(width) * quint64(height) > (quint64(1) << 32))
        Fail(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));

    if (colorType & 1) {
        const bool colourChunks =
            chunks.count(ChunkiCCP) || chunks.count(ChunksRGB) || chunks.count(ChunkcHRM);
        colorSpace = (!colourChunks && IsGrayPalette()) ? ColorSpaceGray : ColorSpaceRGB;
    } else {
        colorSpace = (colorType & 2) ? ColorSpaceRGB : ColorSpaceGray;
    }
    channelType = bitDepth == 16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
}

void PngFileStruct::ReadIHDR()
{
    SeekChunk(ChunkIHDR);
    if (ReadLong() != 13) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    width = ReadLong();
    crc = Crc32UpdateLong(crc, width);
    if (width == 0) Fail(QT_TRANSLATE_NOOP("FileFormat", "Image width is zero!"));
    height = ReadLong();
    crc = Crc32UpdateLong(crc, height);
    if (height == 0) Fail(QT_TRANSLATE_NOOP("FileFormat", "Image height is zero!"));
    bitDepth = GetChar();
    crc = Crc32UpdateByte(crc, bitDepth);
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16)
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Invalid bit depth!"));
    colorType = GetChar();
    crc = Crc32UpdateByte(crc, colorType);
    if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Invalid color type!"));
    compressionMethod = GetChar();
    crc = Crc32UpdateByte(crc, compressionMethod);
    if (compressionMethod != 0) Fail(QT_TRANSLATE_NOOP("FileFormat", "Unknown compression method!"));
    filterMethod = GetChar();
    crc = Crc32UpdateByte(crc, filterMethod);
    if (filterMethod != 0) Fail(QT_TRANSLATE_NOOP("FileFormat", "Unknown filter method!"));
    interlaceMethod = GetChar();
    crc = Crc32UpdateByte(crc, interlaceMethod);
    if (interlaceMethod > 1) Fail(QT_TRANSLATE_NOOP("FileFormat", "Unknown interlace method!"));
    if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
}

void PngFileStruct::ReadPLTE()
{
    if (!SeekChunk(ChunkPLTE)) return;
    const qint64 at = Position();
    const quint32 length = ReadLong();
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    if (!(colorType & 1) && paletteChunkOfGreyOrColourOnlyChecked) {
        if (qint64(length) > Size() - at - 12) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        // A file without indices reads no palette: a grey one should have
        // none, a colour one may suggest one. The toolkit takes the file
        // whatever the chunk holds, if it is sound.
        quint8 piece[4096];
        for (quint32 left = length; left > 0;) {
            const qint64 take = std::min<qint64>(left, qint64(sizeof piece));
            if (ReadBuffer(piece, take) != take) Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            crc = Crc32UpdateBytes(crc, piece, size_t(take));
            left -= quint32(take);
        }
        if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
        return;
    }
    if (length > 768) Fail(QT_TRANSLATE_NOOP("FileFormat", "Invalid palette size!"));
    palette.assign(length / 3, RGBstruct<quint8>{0, 0, 0});
    for (RGBstruct<quint8>& entry : palette) {
        entry.red = GetChar();
        entry.green = GetChar();
        entry.blue = GetChar();
        const quint8 bytes[3] = {entry.red, entry.green, entry.blue};
        crc = Crc32UpdateBytes(crc, bytes, 3);
    }
    if (ReadLong() != crc) Fail(QT_TRANSLATE_NOOP("FileFormat", "CRC error!"));
}

bool PngFileStruct::ReadpHYs()
{
    if (!SeekChunk(ChunkpHYs)) return false;
    if (ReadLong() != 9) return false;
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    const quint32 x = ReadLong();
    const quint32 y = ReadLong();
    const quint8 unit = GetChar();
    crc = Crc32UpdateByte(Crc32UpdateLong(Crc32UpdateLong(crc, x), y), unit);
    if (ReadLong() != crc || x == 0 || y == 0 || unit != 1) return false;
    xResolution = x * 0.0254;
    yResolution = y * 0.0254;
    resolutionRead = true;
    return true;
}

bool PngFileStruct::ReadtRNS()
{
    if (!SeekChunk(ChunktRNS)) return false;
    const quint32 length = ReadLong();
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    switch (colorType & 3) {
    case 0:
        transparentGray = ReadWord();
        crc = Crc32UpdateWord(crc, transparentGray);
        break;
    case 2:
        transparentRed = ReadWord();
        transparentGreen = ReadWord();
        transparentBlue = ReadWord();
        crc = Crc32UpdateWord(Crc32UpdateWord(Crc32UpdateWord(crc, transparentRed), transparentGreen),
                              transparentBlue);
        break;
    default: {
        // One alpha per palette entry, so never more than 256 are kept; the
        // rest of a longer chunk still enters the CRC.
        paletteAlpha.assign(std::min<quint32>(length, 256), 0);
        if (ReadBuffer(paletteAlpha.data(), qint64(paletteAlpha.size())) != qint64(paletteAlpha.size()))
            Fail(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        crc = Crc32UpdateBytes(crc, paletteAlpha.data(), paletteAlpha.size());
        for (quint32 i = quint32(paletteAlpha.size()); i < length; ++i)
            crc = Crc32UpdateByte(crc, GetChar());
        break;
    }
    }
    return ReadLong() == crc;
}

bool PngFileStruct::ReadbKGD()
{
    if (!SeekChunk(ChunkbKGD)) return false;
    const quint32 length = ReadLong();
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    switch (length) {
    case 1:
        backgroundIndex = GetChar();
        crc = Crc32UpdateByte(crc, backgroundIndex);
        break;
    case 2:
        backgroundGray = ReadWord();
        crc = Crc32UpdateWord(crc, backgroundGray);
        break;
    case 6:
        backgroundRed = ReadWord();
        backgroundGreen = ReadWord();
        backgroundBlue = ReadWord();
        crc = Crc32UpdateWord(Crc32UpdateWord(Crc32UpdateWord(crc, backgroundRed), backgroundGreen),
                              backgroundBlue);
        break;
    default:
        return false;
    }
    return ReadLong() == crc;
}

bool PngFileStruct::ReadtIME()
{
    if (!SeekChunk(ChunktIME)) return false;
    if (ReadLong() != 7) return false;
    quint32 crc = Crc32UpdateLong(0, ReadLong());
    const quint16 year = ReadWord();
    quint8 bytes[5];
    for (quint8& b : bytes)
        b = GetChar();
    crc = Crc32UpdateBytes(Crc32UpdateWord(crc, year), bytes, 5);
    if (ReadLong() != crc) return false;
    const QDateTime time(QDate(year, bytes[0], bytes[1]), QTime(bytes[2], bytes[3], bytes[4]), Qt::LocalTime);
    if (!time.isValid()) return false;
    modificationTime = time;
    return true;
}

bool PngFileStruct::IsGrayPalette() const
{
    const unsigned n = 1u << std::min<unsigned>(bitDepth, 8);
    const size_t count = std::min<size_t>(n, palette.size());
    const unsigned step = (255 / (n - 1)) % 256;
    if (count == 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned v = unsigned(i * step);
        if (palette[i].red != v || palette[i].green != v || palette[i].blue != v) return false;
    }
    return true;
}

inline void PngFileStruct::Unfilter(int type, const quint8* x, quint8* row, unsigned int start,
                                    unsigned int n, unsigned int bpp, quint8* carry)
{
#if defined(__SSE2__)
    if (start == 0 && n == rowLength && UnfilterPixels(type, x, row, n, bpp)) return;
#endif
    switch (type) {
    case 1:
        for (unsigned j = start; j < start + n; ++j)
            row[j] = quint8(x[j - start] + (j >= bpp ? row[j - bpp] : 0));
        break;
    case 2:
        for (unsigned j = start; j < start + n; ++j)
            row[j] = quint8(x[j - start] + row[j]);
        break;
    case 3:
        for (unsigned j = start; j < start + n; ++j) {
            const unsigned a = j >= bpp ? row[j - bpp] : 0;
            row[j] = quint8(x[j - start] + ((a + row[j]) >> 1));
        }
        break;
    case 4:
        // The byte of the row before, bpp places back, is gone from the row
        // by now: the last bpp of them wait in carry instead.
        for (unsigned j = start; j < start + n; ++j) {
            const int a = j >= bpp ? row[j - bpp] : 0;
            const int c = j >= bpp ? carry[j % bpp] : 0;
            carry[j % bpp] = row[j];
            row[j] = quint8(x[j - start] + Paeth(a, row[j], c));
        }
        break;
    case 0:
        std::memcpy(row + start, x, n);
        break;
    default:
        // No decoder can tell what such a row holds.
        Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
    }
}

void PngFileStruct::StartInflate(BaseReadWrite* proxy)
{
    inflatedAt = inflatedEnd = 0;
    inflating = nullptr;
    auto codec = boost::shared_ptr<Codecs::PngZipCodec>(new Codecs::PngZipCodec(proxy, isCgBI, -1));
    SetCodec(codec);
    inflating = codec.get();
}

unsigned PngFileStruct::ReadInflated(quint8* out, unsigned int n)
{
    unsigned done = 0;
    while (done < n) {
        if (inflatedAt == inflatedEnd) {
            ++codecCalls;
            if (!inflating || m_codec.get() != inflating || n - done >= kInflatedPiece) {
                const qint32 got = ReadDecoded(out + done, n - done);
                return done + unsigned(std::max<qint32>(0, got));
            }
            inflated.resize(kInflatedPiece);
            const qint32 got = inflating->DecodeSome(inflated.data(), qint32(kInflatedPiece));
            if (got <= 0) return done;
            inflatedAt = 0;
            inflatedEnd = size_t(got);
        }
        const size_t take = std::min<size_t>(n - done, inflatedEnd - inflatedAt);
        std::memcpy(out + done, inflated.data() + inflatedAt, take);
        inflatedAt += take;
        done += unsigned(take);
    }
    return done;
}

inline bool PngFileStruct::ReadFiltered(quint8* row, unsigned int n, unsigned int bpp, bool wordSwap)
{
    // The filtered bytes are inflated a piece at a time: a row as wide as a
    // picture of a gigapixel costs its unfiltered bytes only once. A short
    // row is unfiltered where the codec handed its bytes over, with many
    // rows' bytes in one call.
    rowLength = n;
    quint8 type = 0;
    if (inflatedAt < inflatedEnd) {
        type = inflated[inflatedAt++];
    } else if (n >= kInflatedPiece) {
        // A long row is inflated into itself: its type byte is not worth
        // taking the codec's block ahead over for.
        ++codecCalls;
        if (ReadDecoded(&type, 1) < 1) return false;
    } else if (ReadInflated(&type, 1) < 1) {
        return false;
    }
    quint8 carry[8] = {};
    for (unsigned start = 0; start < n;) {
        const unsigned count = std::min(n - start, kRawPiece);
        quint8* raw = nullptr;
        if (inflatedEnd - inflatedAt >= count) {
            raw = inflated.data() + inflatedAt;
            inflatedAt += count;
        } else {
            if (rawRow.size() < count) rawRow.resize(count);
            if (ReadInflated(rawRow.data(), count) < count) return false;
            raw = rawRow.data();
        }
        // The filters work on whole samples byte by byte, so the bytes may
        // be put in host order first; pieces hold whole samples.
        if (wordSwap)
            for (unsigned i = 0; i + 1 < count; i += 2)
                std::swap(raw[i], raw[i + 1]);
        Unfilter(type, raw, row, start, count, bpp, carry);
        start += count;
    }
    return true;
}

bool PngFileStruct::ReadScanLine(quint8* row, unsigned int n)
{
    const unsigned bpp = bitDepth < 8 ? 1 : samplesPerPixel;
    if (!ReadFiltered(row, n, bpp, /*wordSwap=*/false)) return false;
    if (isCgBI) {
        for (unsigned i = 2; i < n; i += 4)
            std::swap(row[i - 2], row[i]);
    }
    return true;
}

bool PngFileStruct::ReadScanLine(quint16* row, unsigned int samples)
{
    return ReadFiltered(reinterpret_cast<quint8*>(row), samples * 2, 2u * samplesPerPixel, /*wordSwap=*/true);
}

unsigned PngFileStruct::ReadScanLines(quint8* rows, size_t stride, unsigned int n, unsigned int most)
{
    return ReadRows(rows, stride, n, bitDepth < 8 ? 1 : samplesPerPixel, /*wordSwap=*/false, most);
}

unsigned PngFileStruct::ReadScanLines(quint16* rows, size_t stride, unsigned int samples, unsigned int most)
{
    return ReadRows(reinterpret_cast<quint8*>(rows), stride * 2, samples * 2, 2u * samplesPerPixel,
                    /*wordSwap=*/true, most);
}

unsigned PngFileStruct::ReadRows(quint8* rows, size_t stride, unsigned int n, unsigned int bpp, bool wordSwap,
                                 unsigned int most)
{
    unsigned k = 0;
    // Rows of one pixel (a picture of one column): the rows whose bytes the
    // codec has handed over are unfiltered in one tight loop, the row across
    // the end of those bytes as any other.
    const bool pixelRows = stride && n <= bpp && n <= 8 && !isCgBI;
    for (quint8* row = rows + stride; k < most; ++k, row += stride) {
        if (pixelRows && inflatedEnd - inflatedAt > n) {
            size_t used = 0;
            bool bad = false;
            quint8* const x = inflated.data() + inflatedAt;
            const size_t avail = inflatedEnd - inflatedAt;
            const unsigned got =
                wordSwap ? UnfilterPixelRows<true>(n, x, avail, row, stride, most - k, used, bad)
                         : UnfilterPixelRows<false>(n, x, avail, row, stride, most - k, used, bad);
            inflatedAt += used;
            if (bad) Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
            k += got;
            row += stride * got;
            if (k == most) break;
        }
        if (stride && n <= kShortRow && inflatedEnd - inflatedAt > n) {
            // The type and the bytes are all among those handed over: the
            // row is unfiltered from there beside the row before.
            quint8* x = inflated.data() + inflatedAt;
            inflatedAt += size_t(n) + 1;
            if (wordSwap)
                for (unsigned i = 1; i + 1 <= n; i += 2)
                    std::swap(x[i], x[i + 1]);
            if (!UnfilterShort(x[0], x + 1, row - stride, row, n, bpp))
                Fail(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
        } else {
            if (stride) std::memcpy(row, row - stride, n);
            if (!ReadFiltered(row, n, bpp, wordSwap)) break;
        }
        if (isCgBI && !wordSwap) {
            for (unsigned i = 2; i < n; i += 4)
                std::swap(row[i - 2], row[i]);
        }
    }
    return k;
}

qint64 PngFileStruct::FilterAndWrite(const quint8* row, size_t n, size_t bpp)
{
    if (filteredRows[0].size() < size_t(n) + 1) {
        filteredRows[0].resize(size_t(n) + 1);
        for (int t = 1; t < 5; ++t)
            filteredRows[t].assign(size_t(n) + 1, 0);
    }
    for (int t = 0; t < 5; ++t)
        filteredRows[t][0] = quint8(t);
    const bool previous = !priorRow.empty();
    const int candidates = previous ? 5 : 2;
    quint8* const out[5] = {filteredRows[0].data() + 1, filteredRows[1].data() + 1,
                            filteredRows[2].data() + 1, filteredRows[3].data() + 1,
                            filteredRows[4].data() + 1};
    Candidates(row, previous ? priorRow.data() : nullptr, n, bpp, out);
    quint64 histogram[5][256];
    for (int t = 0; t < candidates; ++t)
        Histogram(out[t], n, histogram[t]);
    std::vector<std::pair<int, float>> entropies;
    for (int t = 0; t < candidates; ++t) {
        float sum = 0.0f;
        for (quint64 c : histogram[t]) {
            if (!c) continue;
            const float p = float(double(c) / double(n + 1));
            sum = float(sum + (-double(p) * std::log(double(p))));
        }
        entropies.emplace_back(t, sum);
    }
    std::stable_sort(entropies.begin(), entropies.end(), Greater());
    if (priorRow.size() < size_t(n) + 1) priorRow.resize(size_t(n) + 1);
    std::memcpy(priorRow.data(), row, n);
    // A row of any width goes to the codec in pieces that its 32-bit
    // counts hold, as one stream.
    const quint8* chosen = filteredRows[entropies.front().first].data();
    qint64 written = 0;
    for (size_t done = 0, piece = 0; done < n + 1; done += piece) {
        piece = std::min(n + 1 - done, PixelBatchBytes);
        written += WriteEncoded(chosen + done, quint32(piece));
    }
    return written;
}

qint64 PngFileStruct::WriteScanline(const quint8* row, size_t bytes)
{
    const size_t bpp = bitDepth < 8 ? 1 : samplesPerPixel;
    return FilterAndWrite(row, bytes, bpp);
}

qint64 PngFileStruct::WriteScanline(const quint16* row, size_t samples)
{
    const size_t n = samples * 2;
    if (filteredRows[0].size() < size_t(n) + 1) rawRow.assign(size_t(n) + 1, 0);
    if (rawRow.size() < size_t(n) + 1) rawRow.resize(size_t(n) + 1);
    for (size_t i = 0; i < samples; ++i) {
        rawRow[2 * i] = quint8(row[i] >> 8);
        rawRow[2 * i + 1] = quint8(row[i]);
    }
    return FilterAndWrite(rawRow.data(), n, 2 * size_t(samplesPerPixel));
}

void PngFileStruct::WriteChunk(quint32 type, const QByteArray& data)
{
    WriteLong(quint32(data.size()));
    WriteLong(type);
    const quint8* bytes = reinterpret_cast<const quint8*>(data.constData());
    if (!data.isEmpty()) BaseReadWrite::WriteBuffer(bytes, data.size());
    WriteLong(Crc32UpdateBytes(Crc32UpdateLong(0, type), bytes, size_t(data.size())));
}

void PngFileStruct::WriteHeader()
{
    static const quint8 signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    BaseReadWrite::WriteBuffer(signature, 8);
    QByteArray data;
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char(v >> shift));
    for (quint8 v : {bitDepth, colorType, compressionMethod, filterMethod, interlaceMethod})
        data.append(char(v));
    WriteChunk(ChunkIHDR, data);
}

void PngFileStruct::WritetIME()
{
    const QDate date = modificationTime.date();
    const QTime time = modificationTime.time();
    QByteArray data;
    data.append(char(date.year() >> 8)).append(char(date.year()));
    for (int v : {date.month(), date.day(), time.hour(), time.minute(), time.second()})
        data.append(char(v));
    WriteChunk(ChunktIME, data);
}

void PngFileStruct::WritetEXt()
{
    QByteArray data("Software");
    data.append('\0').append(QorvaSoftware);
    WriteChunk(ChunktEXt, data);
}

void PngFileStruct::WritepHYs(unsigned int x, unsigned int y)
{
    QByteArray data;
    for (quint32 v : {x, y})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char(v >> shift));
    data.append(char(1));
    WriteChunk(ChunkpHYs, data);
}

void PngFileStruct::WriteEnd()
{
    WriteLong(0);
    WriteLong(ChunkIEND);
    WriteLong(0xAE426082u);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
