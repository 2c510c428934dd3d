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
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QByteArray Be32(quint32 v)
{
    QByteArray b;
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
    d.append(char(depth)).append(char(colorType)).append('\0').append('\0').append(char(interlace));
    return Chunk("IHDR", d);
}

QByteArray Zlib(const QByteArray& data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), level);
    out.resize(int(size));
    return out;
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
    Loaded result;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPNG format;
    result.metadata = FileFormatBase::MetaDataPtr(new Qorva::Document::MetaData);
    QImage image;
    result.ok = format.LoadPlane(&buffer, result.plane, result.profile, result.metadata,
                                 preview ? &image : nullptr, nullptr);
    result.error = format.LastError();
    result.warning = format.LoadWarning();
    return result;
}

} // namespace pngtest
