// Fuzz target of the bitmap reader: the headers, palette and profile and the
// pixels through every codec, with and without preview, image facts and thumbnails.
// Seeded with the public bitmap suite and files of our own.
#include "formats/bmp/FileFormatBMP.h"
#include "pixels/planes/PixelPlane.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A declared size the harness cannot afford to fill is left to the header
    // checks alone: the reader fills every row of what it declares.
    if (bytes.size() >= 26) {
        const qint64 w = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const qint64 h = qFromLittleEndian<qint32>(bytes.constData() + 22);
        if (std::abs(w * h) > (qint64(1) << 22)) bytes.truncate(26);
    }
    FileFormatBMP format;
    for (int mode = 0; mode < 4; ++mode) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        QImage image;
        ImageInfoStruct info;
        switch (mode) {
        case 0:
            format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr);
            break;
        case 1:
            format.LoadPlane(&device, plane, profile, metadata, &image, nullptr);
            break;
        case 2:
            format.GetImageInfo(&device, info);
            format.LoadMetaInfo(&device, metadata);
            break;
        default:
            format.LoadThumbnail(&device, image, 16, nullptr);
            break;
        }
    }
    return 0;
}
