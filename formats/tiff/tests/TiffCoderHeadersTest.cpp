// What a bitonal or web-coded stream's own header declares is held to its
// strip before the library's decoder allocates from it: the headers (and the
// bitonal NEWLEN marker) read as the decoders read them, and crafted strips
// in pages the library's own coder wrote, whose largest allocation the
// address-sanitizer build watches.
#include "formats/tiff/TiffCoderHeaders.h"
#include "color/planes/PixelPlane.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks; GCC ships the runtime without
// its interface headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::LibtiffBytes;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

#if defined(__SANITIZE_ADDRESS__)
std::atomic<size_t> gLargestAllocation{0};

void OnAllocation(const volatile void*, size_t size)
{
    size_t seen = gLargestAllocation.load();
    while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
    }
}

void OnRelease(const volatile void*) {}
#endif

// The largest single allocation `work` makes, where the build lets the test
// see allocations.
std::optional<size_t> LargestAllocation(const std::function<void()>& work)
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool watched = __sanitizer_install_malloc_and_free_hooks(&OnAllocation, &OnRelease) != 0;
    gLargestAllocation = 0;
    work();
    if (watched) return gLargestAllocation.load();
    return std::nullopt;
#else
    work();
    return std::nullopt;
#endif
}

// Less than a 64 x 64 page's read allocates at once (a few megabytes of
// batches and tables at most), and less than each transform of a lossless
// web picture of 16,384 x 16,384 (64 MiB).
constexpr size_t kPageAllocation = size_t(32) << 20;

void PutBigEndian32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A header of one layer: XD columns, YD rows, P planes, stripes of 64 rows.
QByteArray Header(quint32 columns, quint32 rows, quint8 planes = 1, quint8 options = 0)
{
    QByteArray header(int(TiffCoderHeaders::JbigHeaderBytes), '\0');
    header[2] = char(planes);
    PutBigEndian32(header, 4, columns);
    PutBigEndian32(header, 8, rows);
    PutBigEndian32(header, 12, 64);
    header[19] = char(options);
    return header;
}

constexpr quint8 VLength = 0x20;

QByteArray NewLength(quint32 rows)
{
    QByteArray marker("\xFF\x05", 2);
    marker.append(4, '\0');
    PutBigEndian32(marker, 2, rows);
    return marker;
}

// Coded data with a stuffed 0xFF, then the end of its stripe.
const QByteArray kStripe("\x12\xFF\x00\x34\xFF\x02", 6);

// Given in a buffer of the stream's own size, so that the address checker
// sees a read past its end.
bool Fits(const QByteArray& stream, quint64 bytes)
{
    const std::vector<quint8> exact(stream.begin(), stream.end());
    return TiffCoderHeaders::JbigFits(exact.data(), exact.size(), bytes);
}

// The bytes of one 64 x 64 page of a strip, 512 bytes a plane.
constexpr quint64 kStrip = 64 * 64 / 8;

// A 64 x 64 white page of the library's own `compression`: its one strip as
// the library's coder wrote it, handed to `edit` in the bit order the
// decoder reads (the bitonal coder's strips are stored bit-reversed under
// the default FillOrder), then written as the page's strip.
QByteArray CodedPage(quint16 compression, const std::function<void(QByteArray&)>& edit)
{
    const bool bitonal = compression == COMPRESSION_JBIG;
    auto tags = [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 64u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 64u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bitonal ? 1 : 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, bitonal ? 1 : 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, bitonal ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64u);
        if (compression == COMPRESSION_WEBP) TIFFSetField(tiff, TIFFTAG_WEBP_LOSSLESS, 1);
    };
    QByteArray stream = RawStrip(Written([&](TIFF* tiff) {
        tags(tiff);
        QByteArray white(int(bitonal ? kStrip : 64 * 64 * 3), bitonal ? '\0' : '\xFF');
        TIFFWriteEncodedStrip(tiff, 0, white.data(), white.size());
    }));
    if (stream.isEmpty()) return {};
    auto reverse = [&](QByteArray& bytes) {
        if (bitonal) TIFFReverseBits(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    };
    reverse(stream);
    edit(stream);
    reverse(stream);
    return Written([&](TIFF* tiff) {
        tags(tiff);
        TIFFWriteRawStrip(tiff, 0, stream.data(), stream.size());
    });
}

// Bits of a lossless web-coded stream, least significant first.
class BitWriter
{
public:
    void Put(quint32 value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++m_bits) {
            if (m_bits % 8 == 0) m_bytes.append('\0');
            if (value >> i & 1) m_bytes[m_bytes.size() - 1] = char(m_bytes.back() | 1 << (m_bits % 8));
        }
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_bits = 0;
};

// A lossless web-coded picture of width x height in its container, with a
// predictor and a cross-colour transform of 4 x 4 blocks: each a picture of
// a sixteenth of the declared size that the decoder allocates and decodes,
// from no bits at all, since every code has one symbol.
QByteArray LosslessWithTransforms(quint32 width, quint32 height)
{
    BitWriter w;
    auto oneSymbolCodes = [&] {
        for (int code = 0; code < 5; ++code)
            w.Put(0b0001, 4); // simple, one symbol, a 1-bit symbol: 0
    };
    w.Put(0x2F, 8);
    w.Put(width - 1, 14);
    w.Put(height - 1, 14);
    w.Put(0, 4); // no alpha, version 0
    for (quint32 transform : {0u, 1u}) {
        w.Put(1, 1);
        w.Put(transform, 2);
        w.Put(0, 3); // blocks of 2^2
        w.Put(0, 1); // no colour cache
        oneSymbolCodes();
    }
    w.Put(0, 3); // no more transforms, no colour cache, no meta codes
    oneSymbolCodes();
    QByteArray payload = w.Bytes() + QByteArray(8, '\0');
    QByteArray chunk = QByteArray("VP8L") + QByteArray(4, '\0') + payload;
    for (int i = 0; i < 4; ++i)
        chunk[4 + i] = char(payload.size() >> (8 * i));
    if (payload.size() % 2) chunk.append('\0');
    QByteArray riff = QByteArray("RIFF") + QByteArray(4, '\0') + "WEBP" + chunk;
    for (int i = 0; i < 4; ++i)
        riff[4 + i] = char((riff.size() - 8) >> (8 * i));
    return riff;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

// Given in a buffer of the stream's own size, so that the address checker
// sees a read past its end.
bool WebpFits(const QByteArray& stream, quint64 columns, quint64 rows)
{
    const std::vector<quint8> exact(stream.begin(), stream.end());
    return TiffCoderHeaders::WebpFits(exact.data(), exact.size(), columns, rows);
}

} // namespace

// The header's planes, bytes a row and rows against the strip's bytes; rows
// that a NEWLEN marker shortens count as shortened, as the library hands
// them to the decoder; a marker's look-alikes inside a comment or a private
// prediction table are no marker; a stream cut inside its header does not
// fit.
TEST(TiffCoderHeaders, TheBitonalHeaderIsHeldToItsStrip)
{
    QByteArray comment("\xFF\x07\0\0\0\x06", 6);
    comment += NewLength(64);
    QByteArray privateTable = Header(64, 0xFFFFFFFF, 1, VLength | 0x04 | 0x02);
    privateTable += QByteArray(200, '\0') + NewLength(64) + QByteArray(1728 - 206, '\0');
    const struct
    {
        QByteArray stream;
        quint64 bytes;
        bool fits;
        const char* what;
    } cases[] = {
        {Header(64, 64), kStrip, true, "the strip's own size"},
        {Header(64, 65), kStrip, false, "one row more"},
        {Header(72, 64), kStrip, false, "one byte a row more"},
        {Header(64, 64, 2), kStrip, false, "two planes"},
        {Header(64, 64, 2), 2 * kStrip, true, "two planes in twice the bytes"},
        {Header(64, 150994946), kStrip, false, "150,994,946 rows"},
        {Header(0x80000000u, 0x80000000u, 255), kStrip, false, "the largest picture"},
        {Header(64, 0xFFFFFFFF, 1, VLength) + kStripe + NewLength(64), kStrip, true,
         "rows left open, then set"},
        {Header(64, 0xFFFFFFFF, 1, VLength) + kStripe + NewLength(65), kStrip, false,
         "rows set one too many"},
        {Header(64, 100, 1, VLength) + kStripe + NewLength(200), kStrip, false,
         "a NEWLEN that would lengthen"},
        {Header(64, 0xFFFFFFFF, 1, VLength) + kStripe + QByteArray("\xFF\x04", 2) + NewLength(64), kStrip,
         false, "NEWLEN after an abort"},
        {Header(64, 0xFFFFFFFF, 1, VLength) + comment, kStrip, false, "NEWLEN inside a comment"},
        {privateTable, kStrip, false, "NEWLEN inside a private table"},
        {Header(64, 0xFFFFFFFF, 1, VLength) + kStripe + QByteArray(1, '\xFF'), kStrip, false,
         "a lone escape at the end"},
        {Header(64, 0xFFFFFFFF).left(19), kStrip, false, "a header cut short"},
        {QByteArray(), kStrip, false, "no stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Fits(c.stream, c.bytes), c.fits);
    }
}

// The web coder's size: an extended header's canvas, a lossless or lossy
// bitstream's header inside the container or bare, against the strip's
// columns and rows; a stream too short to say, or neither bitstream, does
// not fit.
TEST(TiffCoderHeaders, TheWebHeaderIsHeldToItsStrip)
{
    const QByteArray riff = QByteArray("RIFF\0\0\0\0WEBP", 12);
    auto lossless = [](quint32 w, quint32 h) {
        const quint32 bits = (w - 1) | (h - 1) << 14;
        return Bytes(
            {0x2F, int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)});
    };
    auto lossy = [](quint32 w, quint32 h) {
        return Bytes(
            {0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A, int(w & 0xFF), int(w >> 8), int(h & 0xFF), int(h >> 8)});
    };
    auto extended = [](quint32 w, quint32 h) {
        return Bytes({0x10, 0, 0, 0, int((w - 1) & 0xFF), int((w - 1) >> 8), 0, int((h - 1) & 0xFF),
                      int((h - 1) >> 8), 0});
    };
    const QByteArray chunkSize(4, '\0');
    const struct
    {
        QByteArray stream;
        bool fits;
        const char* what;
    } cases[] = {
        {riff + "VP8L" + chunkSize + lossless(64, 64), true, "lossless, the strip's size"},
        {riff + "VP8L" + chunkSize + lossless(64, 65), false, "lossless, one row more"},
        {riff + "VP8L" + chunkSize + lossless(65, 64), false, "lossless, one column more"},
        {riff + "VP8L" + chunkSize + lossless(16384, 16384), false, "lossless, the largest"},
        {lossless(64, 64), true, "bare lossless"},
        {lossless(16384, 16384), false, "bare lossless, the largest"},
        {riff + "VP8 " + chunkSize + lossy(64, 64), true, "lossy"},
        {riff + "VP8 " + chunkSize + lossy(64, 16383), false, "lossy, taller"},
        {lossy(16383, 64), false, "bare lossy, wider"},
        {riff + "VP8X" + chunkSize + extended(64, 64), true, "extended canvas"},
        {riff + "VP8X" + chunkSize + extended(64, 300), false, "extended canvas, taller"},
        {riff + "VP8L" + chunkSize + lossless(64, 64).left(4), false, "a lossless header cut short"},
        {QByteArray("VP8L\0\0\0", 7), false, "a bare chunk tag"},
        {riff + "ALPH" + chunkSize + lossless(64, 64), false, "neither bitstream"},
        {lossy(64, 64).replace(3, 1, "\x9C"), false, "no lossy start code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WebpFits(c.stream, 64, 64), c.fits);
    }
    // Every stream cut anywhere before the end of the header that declares
    // its size is refused, without a read past the cut: inside the
    // container, a chunk's tag or size, or the bitstream's header.
    const QByteArray whole[] = {riff + "VP8L" + chunkSize + lossless(64, 64),
                                riff + "VP8 " + chunkSize + lossy(64, 64),
                                riff + "VP8X" + chunkSize + extended(64, 64),
                                "VP8L" + chunkSize + lossless(64, 64),
                                lossless(64, 64),
                                lossy(64, 64)};
    for (const QByteArray& stream : whole) {
        ASSERT_TRUE(WebpFits(stream, 64, 64));
        for (int cut = 0; cut < stream.size(); ++cut) {
            SCOPED_TRACE(stream.left(cut).toHex().toStdString());
            EXPECT_FALSE(WebpFits(stream.left(cut), 64, 64));
        }
    }
}

// A page whose strip declares more than the page's 64 x 64 is a read error
// before the decoder allocates anything: 150,994,946 bitonal rows (1.2 GB
// at once), 2^31 x 2^31 (which made the decoder abort the process), a
// lossless web picture of 16,384 x 16,384 whose two transforms took 64 MB
// each. A bitonal stream that leaves its rows open and sets them to the
// page's by a NEWLEN marker at its end opens, as the pages written
// unchanged do, and so does the web picture with the same transforms at the
// page's size: black.
TEST(TiffCoderHeaders, AStripIsDecodedOnlyWhenItsHeaderFitsThePage)
{
    for (quint16 compression : {COMPRESSION_JBIG, COMPRESSION_WEBP})
        if (!TIFFIsCODECConfigured(compression)) GTEST_SKIP() << "the library was built without the coder";
    const struct
    {
        quint16 compression;
        std::function<void(QByteArray&)> edit;
        bool opens;
        const char* what;
        int first = 255; // the first sample of a page that opens
    } cases[] = {
        {COMPRESSION_JBIG, [](QByteArray&) {}, true, "bitonal, as written"},
        {COMPRESSION_JBIG, [](QByteArray& s) { PutBigEndian32(s, 8, 150994946); }, false,
         "bitonal, 150,994,946 rows"},
        {COMPRESSION_JBIG,
         [](QByteArray& s) {
             PutBigEndian32(s, 4, 0x80000000u);
             PutBigEndian32(s, 8, 0x80000000u);
         },
         false, "bitonal, 2^31 x 2^31"},
        {COMPRESSION_JBIG, [](QByteArray& s) { PutBigEndian32(s, 8, 65); }, false,
         "bitonal, one row more than the page"},
        {COMPRESSION_JBIG,
         [](QByteArray& s) {
             PutBigEndian32(s, 8, 0xFFFFFFFF);
             s[19] = char(s[19] | VLength);
             s += NewLength(64);
         },
         true, "bitonal, rows left open, then set"},
        {COMPRESSION_WEBP, [](QByteArray&) {}, true, "web, as written"},
        {COMPRESSION_WEBP, [](QByteArray& s) { s = LosslessWithTransforms(64, 64); }, true,
         "web, transforms of the page's size", 0},
        {COMPRESSION_WEBP, [](QByteArray& s) { s = LosslessWithTransforms(64, 65); }, false,
         "web, one row more than the page"},
        {COMPRESSION_WEBP, [](QByteArray& s) { s = LosslessWithTransforms(16384, 16384); }, false,
         "web, transforms of 16,384 x 16,384"},
        {COMPRESSION_WEBP, [](QByteArray& s) { s = s.left(18); }, false,
         "web, cut inside the bitstream's chunk header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = CodedPage(c.compression, c.edit);
        ASSERT_FALSE(bytes.isEmpty());
        PixelPlane plane;
        QString error;
        const std::optional<size_t> largest =
            LargestAllocation([&] { error = ErrorOf([&] { ReadOne(bytes, plane); }); });
        if (largest) {
            EXPECT_LT(*largest, kPageAllocation);
        }
        if (c.opens) {
            EXPECT_EQ(error, QString());
            ASSERT_EQ(plane.width(), 64);
            EXPECT_EQ(Samples<quint8>(plane)[0], c.first);
        } else {
            EXPECT_EQ(error, "Read error!");
        }
    }
}
