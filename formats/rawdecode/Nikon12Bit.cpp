// Nikon's 12-bit packing: Raw12Bit groups over bytes with a filler every 16.
#include "formats/rawdecode/Nikon12Bit.h"

#include "formats/rawdecode/SampleLoop.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Nikon12Bit::Nikon12Bit(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

Nikon12Bit::~Nikon12Bit() = default;

int Nikon12Bit::GetByte()
{
    int byte = m_source.Next();
    if (++m_byteCounter % 16 == 0) {
        byte = m_source.Next();
        ++m_byteCounter;
    }
    return byte;
}

int Nikon12Bit::Get12Bits()
{
    if (!m_halfDone) {
        const int b0 = GetByte();
        m_saved = quint8(GetByte());
        m_halfDone = true;
        return b0 << 4 | m_saved >> 4;
    }
    const int b2 = GetByte();
    m_halfDone = false;
    return (m_saved & 0x0F) << 8 | b2;
}

qint32 Nikon12Bit::DecodeRow(quint16* row, qint32 count)
{
    return DecodeSamples(m_source, row, count, [this] { return Get12Bits(); });
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
