// 12-bit fields from the high end of 32-bit words (stream byte order).
#include "formats/rawdecode/Packed12BitR.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

int Packed12BitR::Get12Bits()
{
    const qint32 left = m_bitsLeft - 12;
    if (left >= 0) {
        m_bitsLeft = left;
        return int((m_bitBuffer >> left) & 0x0FFF);
    }
    // The missing low bits come from the top of the next word.
    const quint32 w = ReadWord<quint32>(m_source, m_stream->IsBigEndian());
    const int missing = -left;
    const quint32 sample = ((m_bitBuffer << missing) + (w >> (left + 32))) & 0x0FFF;
    m_bitBuffer = w;
    m_bitsLeft = left + 32;
    return int(sample);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
