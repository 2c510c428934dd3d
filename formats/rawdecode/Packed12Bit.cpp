// 12-bit fields from the low end of 32-bit words (stream byte order).
#include "formats/rawdecode/Packed12Bit.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

int Packed12Bit::Get12Bits()
{
    quint32 sample = m_bitBuffer & 0x0FFF;
    const qint32 before = m_bitsLeft;
    if (before - 12 >= 0) {
        m_bitBuffer >>= 12;
        m_bitsLeft = before - 12;
        return int(sample);
    }
    // The sample's high bits come from the low end of the next word.
    const quint32 w = ReadWord<quint32>(m_source, m_stream->IsBigEndian());
    const int taken = 12 - before;
    sample = (sample | w << before) & 0x0FFF;
    m_bitBuffer = w >> taken;
    m_bitsLeft = before - 12 + 32;
    return int(sample);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
