// Fuzz target of the TIFF reader: the probe, the image summary, both reads
// (full with preview, and one plane) of every page, the format's document,
// plane, thumbnail, metadata and mask loading, from a QBuffer over the input,
// and the layer-record blob readers on the raw bytes. Seeded with the public
// TIFF test files, layered files and inputs of our own.
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <boost/make_shared.hpp>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <new>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// Pages the harness cannot afford to fill, or to decode every sample of,
// are left to the directory checks.
bool Affordable(TIFF* tiff)
{
    quint32 width = 0, length = 0;
    quint16 samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const quint64 area = quint64(width) * length;
    return area <= (quint64(1) << 22) && area * std::max<quint16>(samples, 4) <= (quint64(1) << 24);
}

template <class Work> void Guard(Work work)
{
    try {
        work();
    } catch (const FileFormatError&) {
    } catch (const std::bad_alloc&) {
    }
}

// Every directory of the file affordable, so that whole-file loads stay small.
bool AllAffordable(QByteArray& bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        TiffFileStruct file(&device);
        int pages = 0;
        do {
            if (!Affordable(file.Handle())) return false;
        } while (++pages < 64 && TIFFReadDirectory(file.Handle()));
        return pages < 64;
    } catch (...) {
        return true; // the format operations refuse it themselves
    }
}

void FormatOperations(QByteArray& bytes)
{
    using namespace Qorva::Document;
    FileFormatTiff format;
    {
        QBuffer device(&bytes);
        snapshots_t snapshots;
        format.LoadData(&device, snapshots, nullptr);
    }
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        QImage thumbnail;
        format.LoadPlane(&device, plane, profile, metadata, &thumbnail, nullptr);
    }
    {
        QBuffer device(&bytes);
        QImage thumbnail;
        format.GetThumbnailSizes(&device);
        format.LoadThumbnail(&device, thumbnail, 128, nullptr);
    }
    {
        QBuffer device(&bytes);
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        format.LoadMetaInfo(&device, metadata);
    }
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        Qorva::SharedPtr<DataChannel> mask(new DataChannel(Qorva::SizeT<int>{64, 64}, ChannelTypeUInt8));
        format.LoadMask(&device, mask);
    }
}

void BlobReaders(QByteArray& bytes)
{
    using namespace Qorva::Document::FileFormat::Codecs;
    for (int reader = 0; reader < 2; ++reader) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(boost::make_shared<QorvaZipCodec>(&stream));
        Guard([&] {
            if (reader == 0) {
                PixelPlane plane;
                ReadPixelPlane(&stream, plane);
            } else {
                DataChannel channel;
                ReadDataChannel(&stream, channel);
            }
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatTiff format;
    {
        QBuffer device(&bytes);
        format.CanLoadFile(&device);
    }
    {
        QBuffer device(&bytes);
        ImageInfoStruct info;
        format.GetImageInfo(&device, info);
    }
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Guard([&] {
        TiffFileStruct file(&device);
        int pages = 0;
        do {
            if (!Affordable(file.Handle())) continue;
            Guard([&] {
                PixelPlane full, preview;
                file.ReadImage(full, preview, 64, nullptr);
            });
            Guard([&] {
                PixelPlane plane;
                file.ReadImage(plane, nullptr);
            });
        } while (++pages < 16 && TIFFReadDirectory(file.Handle()));
    });
    if (AllAffordable(bytes)) FormatOperations(bytes);
    BlobReaders(bytes);
    return 0;
}
