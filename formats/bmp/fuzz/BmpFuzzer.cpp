// Fuzz target of the bitmap reader: the headers, palette and profile and the
// pixels through every codec, with and without preview, image facts and thumbnails.
// Seeded with the public bitmap suite and files of our own.
#include "formats/bmp/FileFormatBMP.h"
#include "formats/core/fuzz/ReaderFuzzDriver.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A declared size the harness cannot afford to fill is left to the header
    // checks alone: the reader fills every row of what it declares.
    if (bytes.size() >= 26) {
        const qint64 w = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const qint64 h = qFromLittleEndian<qint32>(bytes.constData() + 22);
        if (std::abs(w * h) > (qint64(1) << 22)) bytes.truncate(26);
    }
    FileFormatBMP format;
    FuzzReaderEntries(format, bytes);
    return 0;
}
