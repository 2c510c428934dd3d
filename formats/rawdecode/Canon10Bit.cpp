// 10-bit fields from the high end of 16-bit words (stream byte order).
#include "formats/rawdecode/Canon10Bit.h"

#include "formats/rawdecode/SampleLoop.h"
#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Canon10Bit::Canon10Bit(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

Canon10Bit::~Canon10Bit() = default;

int Canon10Bit::GetBit()
{
    if (m_bitIndex < 0) {
        m_word = ReadWord<quint16>(m_source, m_stream->IsBigEndian());
        m_bitIndex = 15;
    }
    return (m_word >> m_bitIndex--) & 1;
}

int Canon10Bit::GetBits(int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 1 | GetBit();
    return value;
}

qint32 Canon10Bit::DecodeRow(quint16* row, qint32 count)
{
    return DecodeSamples(m_source, row, count, [this] { return GetBits(10); });
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
