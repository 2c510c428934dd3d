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
    // checks alone: the reader fills every row of what it declares. Run-length
    // rows that the codes present cannot end, and uncompressed rows of which
    // the file holds less than half, are refused before any row, so those
    // files go to the reader whole.
    if (bytes.size() >= 26) {
        const qint64 w = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const qint64 h = qFromLittleEndian<qint32>(bytes.constData() + 22);
        bool refusedRows = false;
        if (bytes.size() >= 34 && qFromLittleEndian<quint32>(bytes.constData() + 14) >= 40) {
            const quint32 compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
            const qint64 codes = qint64(bytes.size()) - qFromLittleEndian<quint32>(bytes.constData() + 10);
            const quint16 bits = qFromLittleEndian<quint16>(bytes.constData() + 28);
            const double rowBytes = double(((quint64(bits) * quint64(quint32(w)) + 7) / 8 + 3) & ~quint64(3));
            refusedRows = (compression == 1 || compression == 2)
                              ? 2 * std::abs(h) > codes
                              : 2.0 * double(codes) < rowBytes * double(std::abs(h));
        }
        if (std::abs(w * h) > (qint64(1) << 22) && !refusedRows) bytes.truncate(26);
    }
    FileFormatBMP format;
    FuzzReaderEntries(format, bytes);
    return 0;
}
