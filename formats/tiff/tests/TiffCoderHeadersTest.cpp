// What a bitonal stream's own header declares is held to its strip before
// the library's decoder allocates from it: the header and its NEWLEN marker
// read as the decoder reads them, and crafted strips in pages the library's
// own coder wrote.
#include "formats/tiff/TiffCoderHeaders.h"
#include "color/planes/PixelPlane.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>

using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::LibtiffBytes;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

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

bool Fits(const QByteArray& stream, quint64 bytes)
{
    return TiffCoderHeaders::JbigFits(reinterpret_cast<const quint8*>(stream.constData()),
                                      size_t(stream.size()), bytes);
}

// The bytes of one 64 x 64 page of a strip, 512 bytes a plane.
constexpr quint64 kStrip = 64 * 64 / 8;

// A 64 x 64 white bitonal page: its one strip from the library's own coder,
// handed to `edit` in the bit order the decoder reads (the library stores
// it bit-reversed under the default FillOrder), then written as the page's
// strip.
QByteArray BitonalPage(const std::function<void(QByteArray&)>& edit)
{
    auto tags = [](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 64u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 64u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JBIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64u);
    };
    QByteArray stream = RawStrip(Written([&](TIFF* tiff) {
        tags(tiff);
        QByteArray white(int(kStrip), '\0');
        TIFFWriteEncodedStrip(tiff, 0, white.data(), white.size());
    }));
    if (stream.size() < int(TiffCoderHeaders::JbigHeaderBytes)) return {};
    auto reverse = [](QByteArray& bytes) {
        TIFFReverseBits(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    };
    reverse(stream);
    edit(stream);
    reverse(stream);
    return Written([&](TIFF* tiff) {
        tags(tiff);
        TIFFWriteRawStrip(tiff, 0, stream.data(), stream.size());
    });
}

} // namespace

// The header's planes, bytes a row and rows against the strip's bytes; rows
// that a NEWLEN marker shortens count as shortened, as the library hands
// them to the decoder; a marker's look-alikes inside a comment or a private
// prediction table are no marker; a stream cut inside its header declares
// nothing.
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
        {Header(64, 0xFFFFFFFF).left(19), kStrip, true, "a header cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Fits(c.stream, c.bytes), c.fits);
    }
}

// A page whose strip declares more than the page's 64 x 64 is a read error
// before the decoder allocates anything: 150,994,946 rows (1.2 GB), or
// 2^31 x 2^31 (which made the decoder abort the process). A stream that
// leaves its rows open and sets them to the page's by a NEWLEN marker at its
// end opens, as the page written unchanged does.
TEST(TiffCoderHeaders, ABitonalStripIsReadOnlyWhenItsHeaderFitsThePage)
{
    if (!TIFFIsCODECConfigured(COMPRESSION_JBIG)) GTEST_SKIP() << "the library was built without the coder";
    const struct
    {
        std::function<void(QByteArray&)> edit;
        bool opens;
        const char* what;
    } cases[] = {
        {[](QByteArray&) {}, true, "as written"},
        {[](QByteArray& s) { PutBigEndian32(s, 8, 150994946); }, false, "150,994,946 rows"},
        {[](QByteArray& s) {
             PutBigEndian32(s, 4, 0x80000000u);
             PutBigEndian32(s, 8, 0x80000000u);
         },
         false, "2^31 x 2^31"},
        {[](QByteArray& s) { PutBigEndian32(s, 8, 65); }, false, "one row more than the page"},
        {[](QByteArray& s) {
             PutBigEndian32(s, 8, 0xFFFFFFFF);
             s[19] = char(s[19] | VLength);
             s += NewLength(64);
         },
         true, "rows left open, then set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = BitonalPage(c.edit);
        ASSERT_FALSE(bytes.isEmpty());
        PixelPlane plane;
        const QString error = ErrorOf([&] { ReadOne(bytes, plane); });
        if (c.opens) {
            EXPECT_EQ(error, QString());
            ASSERT_EQ(plane.width(), 64);
            EXPECT_EQ(Samples<quint8>(plane)[0], 255);
        } else {
            EXPECT_EQ(error, "Read error!");
        }
    }
}
