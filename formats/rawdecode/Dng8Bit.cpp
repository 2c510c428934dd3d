// 8-bit DNG samples: one buffer read per row, widened in place for 16-bit rows.
#include "formats/rawdecode/Dng8Bit.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Dng8Bit::Dng8Bit(BaseReadWrite* stream) : BaseCodec(stream) {}

Dng8Bit::~Dng8Bit() = default;

qint32 Dng8Bit::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint64 got = m_stream->ReadBuffer(row, count);
    return got > 0 ? qint32(got) : 0;
}

qint32 Dng8Bit::DecodeRow(quint16* row, qint32 count)
{
    if (count <= 0) return 0;
    // The bytes land in the row's upper half and are widened from the front:
    // sample i ends at byte 2i + 1, before byte i + 1 of the upper half, so
    // no byte is overwritten before it is read.
    quint8* bytes = reinterpret_cast<quint8*>(row) + count;
    const qint64 got = m_stream->ReadBuffer(bytes, count);
    if (got <= 0) return 0;
    for (qint64 i = 0; i < got; ++i)
        row[i] = bytes[i];
    return qint32(got);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
