// Fuzz target of the Panasonic, Samsung, Leaf or Fujifilm reader (chosen at build time): the
// probe, the metadata pass, the raw lines through every codec, the
// development and the previews, through every load entry of the format.
// Seeded with small files of the test writers.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/rawfronts/RawFormats.h"

#include <cstdint>

using namespace Qorva::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
#if defined(LARKFEN_FUZZ_rw2)
    FileFormatRw2 format;
#elif defined(LARKFEN_FUZZ_mos)
    FileFormatMos format;
#elif defined(LARKFEN_FUZZ_raf)
    FileFormatRaf format;
#else
    FileFormatSRW format;
#endif
    FuzzReaderEntries(format, bytes);
    return 0;
}
