#include "formats/png/PngCrc.h"

#include <array>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

std::array<quint32, 256> MakeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

const std::array<quint32, 256>& Table()
{
    static const std::array<quint32, 256> table = MakeTable();
    return table;
}

} // namespace

quint32 Crc32UpdateBytes(quint32 crc, const quint8* data, size_t length)
{
    const std::array<quint32, 256>& table = Table();
    quint32 c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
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
