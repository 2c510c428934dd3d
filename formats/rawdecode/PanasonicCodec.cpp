// Panasonic rows: the reversed bit order of the 16-byte groups and the
// prediction with an adaptive shift.
#include "formats/rawdecode/PanasonicCodec.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

PanasonicCodec::PanasonicCodec(BaseReadWrite* stream, qint32 splitOffset)
    : BaseCodec(stream), m_buffer(BufferSize + 1, 0), m_splitOffset(std::clamp(splitOffset, 0, BufferSize))
{
}

PanasonicCodec::~PanasonicCodec() = default;

void PanasonicCodec::Refill()
{
    // The counts are not looked at: where the data ends, the previous bytes
    // stay and are decoded again, as the format's readers have always done.
    m_stream->ReadBuffer(m_buffer.data() + m_splitOffset, qint64(BufferSize - m_splitOffset));
    m_stream->ReadBuffer(m_buffer.data(), qint64(m_splitOffset));
}

int PanasonicCodec::GetBits(int count)
{
    if (count <= 0) {
        m_bitPosition = 0;
        return 0;
    }
    count = std::min(count, 16);
    if (m_bitPosition == 0) Refill();
    m_bitPosition = (m_bitPosition - count) & 0x1FFFF;
    const int byte = (m_bitPosition >> 3) ^ 0x3FF0;
    const quint32 word = quint32(m_buffer[std::size_t(byte)]) | quint32(m_buffer[std::size_t(byte) + 1]) << 8;
    return int((word >> (m_bitPosition & 7)) & ((1u << count) - 1));
}

qint32 PanasonicCodec::DecodeRow(quint16* row, qint32 count)
{
    for (qint32 x = 0; x < count; ++x) {
        const int i = x % 14;
        const int j = i & 1;
        if (i == 0) {
            m_prediction[0] = m_prediction[1] = 0;
            m_nonZero[0] = m_nonZero[1] = 0;
        } else if (i % 3 == 2) {
            m_shift = 4 >> (3 - GetBits(2));
        }
        if (m_nonZero[j] != 0) {
            const int v = GetBits(8);
            if (v != 0) {
                m_prediction[j] -= 0x80 << m_shift;
                if (m_prediction[j] < 0 || m_shift == 4) m_prediction[j] &= (1 << m_shift) - 1;
                m_prediction[j] += v << m_shift;
            }
        } else {
            m_nonZero[j] = GetBits(8);
            if (m_nonZero[j] != 0 || i > 11) m_prediction[j] = m_nonZero[j] * 16 + GetBits(4);
        }
        row[x] = quint16(m_prediction[x & 1]);
    }
    return std::max(count, 0);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
