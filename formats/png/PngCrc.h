// The CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), fed piece by
// piece in the order the bytes stand in the file.
#pragma once

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Each function continues a running CRC that starts at 0; chaining them gives
// the CRC of the concatenated bytes.
quint32 Crc32UpdateBytes(quint32 crc, const quint8* data, size_t length);
// The four bytes of a 32-bit value, most significant first.
quint32 Crc32UpdateLong(quint32 crc, quint32 value);
// The two bytes of a 16-bit value, high byte first.
quint32 Crc32UpdateWord(quint32 crc, quint16 value);
quint32 Crc32UpdateByte(quint32 crc, quint8 value);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
