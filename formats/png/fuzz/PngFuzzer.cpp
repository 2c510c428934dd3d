// Fuzz target of the PNG reader: the header scan, the colour chunks and both
// image reads (plain and with a reduced preview), image facts and thumbnails.
// Seeded with the public PNG suite and files of our own.
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngFileStruct.h"
#include "pixels/planes/PixelPlane.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cstdint>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A declared size the harness cannot afford to fill is left to the header
    // checks alone: the reader fills every row of what it declares.
    if (bytes.size() >= 24) {
        const quint64 w = qFromBigEndian<quint32>(bytes.constData() + 16);
        const quint64 h = qFromBigEndian<quint32>(bytes.constData() + 20);
        if (w * h > (quint64(1) << 22)) bytes.truncate(24);
    }
    FileFormatPNG format;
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
