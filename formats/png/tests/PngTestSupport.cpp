/*
 * Builds PNG streams byte by byte and loads them, or the suite's files, through FileFormatPNG for
 * the tests to compare. The big-endian writers and the CRC feed Chunk(), on which the header, data
 * and end chunks rest; a test joins signature, IHDR, IDAT and IEND in that order to get a file.
 * Load() runs the reader and gathers its result, messages, plane, profile and metadata in one
 * struct, and Samples() flattens a plane into plain integers. The helpers share no state, and the
 * builders do not check their arguments, so streams with invalid fields can be made as well.
 */
#include "formats/png/tests/PngTestSupport.h"

#include "color/planes/InterleavedAccess.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngCrc.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <zlib.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace pngtest {

QString SuitePath(const QString& name)
{
    return Qorva::TestSupport::FixturePath("pngsuite/" + name);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one; the caller notices it when the
    // load or a size check fails.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QByteArray Be32(quint32 v)
{
    QByteArray b;
    // Shifts by 24, 16, 8 and 0, so 0x01020304 becomes the bytes 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8)
        b.append(char(v >> s));
    return b;
}

QByteArray Be16(quint16 v)
{
    QByteArray b;
    b.append(char(v >> 8)).append(char(v));
    return b;
}

QByteArray Chunk(const char* type, const QByteArray& data)
{
    // The CRC of a PNG chunk covers the type and the data but not the length, hence the joined
    // body. The type must have four characters, as exactly four bytes are read from it.
    QByteArray body = QByteArray(type, 4) + data;
    const quint32 crc =
        Crc32UpdateBytes(0, reinterpret_cast<const quint8*>(body.constData()), size_t(body.size()));
    return Be32(quint32(data.size())) + body + Be32(crc);
}

QByteArray Signature()
{
    return QByteArray("\x89PNG\r\n\x1A\n", 8);
}

QByteArray IHDR(quint32 width, quint32 height, int depth, int colorType, int interlace)
{
    QByteArray d = Be32(width) + Be32(height);
    // The two zero bytes are the compression and filter methods, for which PNG defines only 0.
    d.append(char(depth)).append(char(colorType)).append('\0').append('\0').append(char(interlace));
    return Chunk("IHDR", d);
}

QByteArray Zlib(const QByteArray& data, int level)
{
    // compressBound() gives the worst case for the buffer; compress2() then sets size to the bytes
    // really written, and the resize cuts off the rest.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), level);
    out.resize(int(size));
    return out;
}

QByteArray ZeroZlib(quint64 bytes, int segment)
{
    // Raw deflate: the zlib header and the checksum are written here, so
    // that the segments need not all pass through the deflater.
    z_stream z{};
    // Negative window bits ask zlib for raw deflate. Z_RLE looks only for matches at distance one,
    // which is enough for runs of zeros.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_RLE);
    const QByteArray zeros(segment, '\0');
    std::vector<Bytef> out(size_t(segment) / 64 + 4096);
    auto deflated = [&](int n, int flush) {
        QByteArray piece;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(n);
        // A full output buffer may mean that more output is pending, so the deflater is called
        // again until it leaves room.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            piece.append(reinterpret_cast<const char*>(out.data()), int(out.size() - z.avail_out));
        } while (z.avail_out == 0);
        return piece;
    };
    QByteArray stream("\x78\xDA", 2);
    // After a full flush the deflater starts afresh: once a segment comes
    // out as the one before it did, so do all the rest.
    QByteArray last;
    bool settled = false;
    for (quint64 i = 0, whole = bytes / quint64(segment); i < whole; ++i) {
        if (!settled) {
            const QByteArray piece = deflated(segment, Z_FULL_FLUSH);
            // The first piece is compared with an empty one, so at least two segments are deflated
            // before the rest are copied.
            settled = piece == last;
            last = piece;
        }
        stream += last;
    }
    // Runs even when the remainder is 0, since Z_FINISH writes the final block that ends the
    // stream. For 40,000,000 bytes and the default segment, two whole segments come first and
    // 6,445,568 bytes are left.
    stream += deflated(int(bytes % quint64(segment)), Z_FINISH);
    deflateEnd(&z);
    // Adler-32 of zeros: the running sum stays 1, the sum of sums counts.
    return stream + Be32(quint32((bytes % 65521) << 16 | 1));
}

QByteArray IDAT(const QByteArray& rows, int level)
{
    return Chunk("IDAT", Zlib(rows, level));
}

QByteArray IEND()
{
    return Chunk("IEND", QByteArray());
}

std::vector<int> Samples(const PixelPlane& plane, int filter)
{
    const PixelFormat format = plane.pixelFormat(filter);
    const int n = plane.width() * plane.height() * format.count;
    std::vector<int> values(static_cast<size_t>(n));
    if (format.commonType == ChannelTypeUInt16) {
        // The spare element keeps the buffer non-empty when the plane has no pixels. Rows are
        // packed, with a stride of width times pixelSize.
        std::vector<quint16> buffer(size_t(n) + 1);
        getData(plane, plane.bounds(), buffer.data(), unsigned(plane.width() * format.pixelSize), format);
        std::copy(buffer.begin(), buffer.begin() + n, values.begin());
    } else {
        std::vector<quint8> buffer(size_t(n) + 1);
        getData(plane, plane.bounds(), buffer.data(), unsigned(plane.width() * format.pixelSize), format);
        std::copy(buffer.begin(), buffer.begin() + n, values.begin());
    }
    return values;
}

Loaded Load(const QByteArray& bytes, bool preview)
{
    // QBuffer takes a pointer to a byte array that is not const, so it gets a local copy that
    // outlives the read.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return Load(buffer, preview);
}

Loaded Load(QIODevice& device, bool preview)
{
    Loaded result;
    FileFormatPNG format;
    // The metadata object is made beforehand, as LoadPlane() is handed it to fill.
    result.metadata = FileFormatBase::MetaDataPtr(new Qorva::Document::MetaData);
    QImage image;
    result.ok = format.LoadPlane(&device, result.plane, result.profile, result.metadata,
                                 preview ? &image : nullptr, nullptr);
    result.error = format.LastError();
    result.warning = format.LoadWarning();
    return result;
}

} // namespace pngtest
