// Fuzz target of the Radiance reader: the header lines, the resolution line
// and the scanlines of every codec, with and without preview, image facts and
// thumbnails. Seeded with small files of our own.
#include "formats/hdr/FileFormatHDR.h"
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
    // Scanlines end with the data, so a short input bounds the work.
    if (bytes.size() > 4096) bytes.truncate(4096);
    FileFormatHDR format;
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
