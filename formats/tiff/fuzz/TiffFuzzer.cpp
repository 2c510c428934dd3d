// Fuzz target of the TIFF reader: the probe, the image summary and both reads
// (full with preview, and one plane) of every page, from a QBuffer over the
// input. Seeded with the public TIFF test files and inputs of our own.
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/planes/PixelPlane.h"

#include <QBuffer>
#include <QByteArray>

#include <tiffio.h>

#include <cstdint>
#include <new>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// Pages the harness cannot afford to fill are left to the directory checks.
bool Affordable(TIFF* tiff)
{
    quint32 width = 0, length = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
    return quint64(width) * length <= (quint64(1) << 22);
}

template <class Work> void Guard(Work work)
{
    try {
        work();
    } catch (const FileFormatError&) {
    } catch (const std::bad_alloc&) {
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
    return 0;
}
