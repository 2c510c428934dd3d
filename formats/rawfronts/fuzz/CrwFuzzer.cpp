// Fuzz target of the CRW reader: the probe, the CIFF heap walk, the metadata,
// the compressed and packed raw data, the four-colour readers, the
// development and the previews, through every load entry of the format.
// Seeded with small files of the test writer and crafted damage (heaps that
// point back at themselves, huge records and frames, cut data). A sensor
// over the raw cap goes through the entries that read no samples only.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/dng/fuzz/RawFuzzCap.h"
#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCrw.h"

#include <cstdint>

using namespace Qorva::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatCRW format;
    if (LarkfenFuzz::SensorAffordable<CrwFileStruct>(bytes))
        FuzzReaderEntries(format, bytes);
    else
        LarkfenFuzz::FuzzEntriesWithoutSamples(format, bytes);
    return 0;
}
