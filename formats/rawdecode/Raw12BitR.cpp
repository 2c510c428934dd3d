// Three-byte groups of two 12-bit samples, low bits first.
#include "formats/rawdecode/Raw12BitR.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

int Raw12BitR::Get12Bits()
{
    if (!m_halfDone) {
        const int b0 = m_source.Next();
        m_saved = m_source.Next();
        m_halfDone = true;
        return (m_saved & 0x0F) << 8 | b0;
    }
    const int b2 = m_source.Next();
    m_halfDone = false;
    return b2 << 4 | m_saved >> 4;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
