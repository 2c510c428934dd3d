// Fuzz target of the KDC reader: the probe, the metadata pass with the
// maker note, the raw strips, the development and the preview, through every
// load entry of the format. Seeded with small files of the test writer. A
// sensor over the raw cap goes through the entries that read no samples only.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/dng/fuzz/RawFuzzCap.h"
#include "formats/rawfronts/KdcFileStruct.h"
#include "formats/rawfronts/RawFormats.h"

#include <cstdint>

using namespace Qorva::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatKdc format;
    if (LarkfenFuzz::SensorAffordable<KdcFileStruct>(bytes))
        FuzzReaderEntries(format, bytes);
    else
        LarkfenFuzz::FuzzEntriesWithoutSamples(format, bytes);
    return 0;
}
