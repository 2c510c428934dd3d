// The reader fuzz targets' common walk: one input through every load entry of
// a format (plane, plane with preview, image facts with metadata, thumbnail),
// each from a fresh device over the same bytes. Messages are silenced so the
// fuzzer's output stays readable.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace Qorva {
namespace Document {
namespace FileFormat {

inline void FuzzReaderEntries(FileFormatBase& format, QByteArray& bytes)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    for (int mode = 0; mode < 4; ++mode) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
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
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
