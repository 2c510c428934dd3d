// Three-byte groups of two 12-bit samples, high bits first.
#include "formats/rawdecode/Raw12Bit.h"

#include "formats/rawdecode/SampleLoop.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Raw12Bit::Raw12Bit(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

Raw12Bit::~Raw12Bit() = default;

int Raw12Bit::Get12Bits()
{
    if (!m_halfDone) {
        const int b0 = m_source.Next();
        m_saved = m_source.Next();
        m_halfDone = true;
        return b0 << 4 | m_saved >> 4;
    }
    const int b2 = m_source.Next();
    m_halfDone = false;
    return (m_saved & 0x0F) << 8 | b2;
}

qint32 Raw12Bit::DecodeRow(quint16* row, qint32 count)
{
    return DecodeSamples(m_source, row, count, [this] { return Get12Bits(); });
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
