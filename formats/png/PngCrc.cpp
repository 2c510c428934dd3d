#include "formats/png/PngCrc.h"

#include <zlib.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

quint32 Crc32UpdateBytes(quint32 crc, const quint8* data, size_t length)
{
    // zlib's CRC runs several bytes a step, where a byte-at-a-time table
    // loop cost a tenth of a large image's load; zlib takes lengths of at
    // most an unsigned int, so longer runs go in pieces.
    constexpr size_t piece = size_t(1) << 30;
    uLong c = crc;
    for (; length > piece; data += piece, length -= piece)
        c = crc32(c, data, uInt(piece));
    return quint32(crc32(c, data, uInt(length)));
}

quint32 Crc32UpdateLong(quint32 crc, quint32 value)
{
    const quint8 bytes[4] = {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
    return Crc32UpdateBytes(crc, bytes, 4);
}

quint32 Crc32UpdateWord(quint32 crc, quint16 value)
{
    const quint8 bytes[2] = {quint8(value >> 8), quint8(value)};
    return Crc32UpdateBytes(crc, bytes, 2);
}

quint32 Crc32UpdateByte(quint32 crc, quint8 value)
{
    return Crc32UpdateBytes(crc, &value, 1);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
