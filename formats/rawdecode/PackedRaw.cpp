// Raw12BitR groups over bytes with a filler every 16.
#include "formats/rawdecode/PackedRaw.h"

#include "formats/rawdecode/SampleLoop.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

PackedRaw::PackedRaw(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

PackedRaw::~PackedRaw() = default;

int PackedRaw::GetByte()
{
    int byte = m_source.Next();
    // The 16th byte read is the filler: it is dropped and the 17th returned. That extra read must
    // be counted too, or the next filler would be looked for one byte late.
    if (++m_byteCounter % 16 == 0) {
        byte = m_source.Next();
        ++m_byteCounter;
    }
    return byte;
}

int PackedRaw::Get12Bits()
{
    // Bytes 0xAB, 0xCD, 0xEF give 0xDAB, then 0xEFC. A row with an odd count leaves the second
    // half for the next row.
    if (!m_halfDone) {
        const int b0 = GetByte();
        m_saved = quint8(GetByte());
        m_halfDone = true;
        return (m_saved & 0x0F) << 8 | b0;
    }
    const int b2 = GetByte();
    m_halfDone = false;
    return b2 << 4 | m_saved >> 4;
}

qint32 PackedRaw::DecodeRow(quint16* row, qint32 count)
{
    return DecodeSamples(m_source, row, count, [this] { return Get12Bits(); });
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
