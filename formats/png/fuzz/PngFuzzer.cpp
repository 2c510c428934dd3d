// Fuzz target of the PNG reader: the header scan, the colour chunks and both
// image reads (plain and with a reduced preview), image facts and thumbnails.
// Seeded with the public PNG suite and files of our own.
#include "formats/core/fuzz/ReaderFuzzDriver.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngFileStruct.h"

#include <QtEndian>

#include <cstdint>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A declared size the harness cannot afford to fill is left to the header
    // checks alone: the reader fills every row of what it declares.
    if (bytes.size() >= 24) {
        const quint64 w = qFromBigEndian<quint32>(bytes.constData() + 16);
        const quint64 h = qFromBigEndian<quint32>(bytes.constData() + 20);
        if (w * h > (quint64(1) << 22)) bytes.truncate(24);
    }
    FileFormatPNG format;
    FuzzReaderEntries(format, bytes);
    return 0;
}
