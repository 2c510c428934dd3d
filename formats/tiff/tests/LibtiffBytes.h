// Files made and read back through libtiff's own writer and reader, as
// bytes, for the tests and benchmarks that need pages as a real writer lays
// them out.
#pragma once

#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace LibtiffBytes {

// What `write` makes through the library's own writer, as bytes.
inline QByteArray Written(const std::function<void(TIFF*)>& write)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("page.tif"));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff) return {};
    write(tiff);
    TIFFClose(tiff);
    QFile file(dir.filePath("page.tif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first strip of a file as stored.
inline QByteArray RawStrip(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("strip.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return {};
    QByteArray strip(int(TIFFRawStripSize(tiff, 0)), '\0');
    TIFFReadRawStrip(tiff, 0, strip.data(), strip.size());
    TIFFClose(tiff);
    return strip;
}

} // namespace LibtiffBytes
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
