// Fuzz target of the whole DNG load: the probe, the summary, the preview
// sizes and image, the metadata-only load and the plane load, each from a
// fresh device over the same bytes. Seeded with small files of the DNG test
// writer and the crafted files of the front's tests. A raw image over the raw
// cap goes through the entries that read no samples only.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/dng/DngFileStruct.h"
#include "formats/dng/fuzz/RawFuzzCap.h"
#include "formats/rawfronts/FileFormatDng.h"

#include <cstdint>

using namespace Qorva::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatDng format;
    if (!LarkfenFuzz::SensorAffordable<DngFileStruct>(bytes)) {
        LarkfenFuzz::FuzzEntriesWithoutSamples(format, bytes);
        return 0;
    }
    FuzzReaderEntries(format, bytes);
    // The file dialog's two questions beyond the driver's walk.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    format.GetThumbnailSizes(&device);
    QImage image;
    format.LoadThumbnail(&device, image, 2000, nullptr);
    return 0;
}
