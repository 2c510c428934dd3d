// Fuzz target of the CR2 reader: the probe, the metadata pass with the Canon
// maker note, the lossless-JPEG raw data, the development and the previews,
// through every load entry of the format. Seeded with small files of the
// test writer and crafted damage (cuts, huge frames, slice counts). A sensor
// over the raw cap goes through the entries that read no samples only.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/dng/fuzz/RawFuzzCap.h"
#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/FileFormatCr2.h"

#include <cstdint>

using namespace Qorva::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatCr2 format;
    if (LarkfenFuzz::SensorAffordable<Cr2FileStruct>(bytes))
        FuzzReaderEntries(format, bytes);
    else
        LarkfenFuzz::FuzzEntriesWithoutSamples(format, bytes);
    return 0;
}
