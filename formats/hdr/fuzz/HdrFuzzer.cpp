// Fuzz target of the Radiance reader: the header lines, the resolution line
// and the scanlines of every codec, with and without preview, image facts and
// thumbnails. Seeded with small files of our own.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/hdr/FileFormatHDR.h"

#include <QtEndian>

#include <cstdint>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // Scanlines end with the data, so a short input bounds the work.
    if (bytes.size() > 4096) bytes.truncate(4096);
    FileFormatHDR format;
    FuzzReaderEntries(format, bytes);
    return 0;
}
