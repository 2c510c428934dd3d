// Helpers of the PNG tests: files of the public suite, chunk streams built by
// hand, and planes read back as interleaved samples.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

namespace pngtest {

QString SuitePath(const QString& name);
QByteArray ReadFile(const QString& path);

// One chunk with its length and CRC.
QByteArray Chunk(const char* type, const QByteArray& data);
QByteArray Signature();
QByteArray IHDR(quint32 width, quint32 height, int depth, int colorType, int interlace = 0);
// The data as one zlib stream.
QByteArray Zlib(const QByteArray& data, int level = 9);
// A zlib stream of `bytes` zero bytes, deflated a segment at a time: rows of
// gigabytes, all of filter None, in the time of one segment.
QByteArray ZeroZlib(quint64 bytes, int segment = 1 << 24);
// The rows (each with its filter byte) as one zlib stream in one IDAT.
QByteArray IDAT(const QByteArray& rows, int level = 6);
QByteArray IEND();
QByteArray Be32(quint32 v);
QByteArray Be16(quint16 v);

// The plane's colour and alpha channels (filter 3) interleaved, as 16-bit
// values whatever the sample type.
std::vector<int> Samples(const Qorva::DataStorage::PixelPlane& plane, int filter = 3);

struct Loaded
{
    bool ok = false;
    QString error;
    // The recoverable damage the load reported.
    QString warning;
    Qorva::DataStorage::PixelPlane plane;
    Qorva::Document::FileFormat::FileFormatBase::ProfilePtr profile;
    Qorva::Document::FileFormat::FileFormatBase::MetaDataPtr metadata;
};
Loaded Load(const QByteArray& bytes, bool preview = false);
// The same from an open device.
Loaded Load(QIODevice& device, bool preview = false);

} // namespace pngtest
