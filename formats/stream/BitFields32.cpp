// 32-bit bit-field pixels, read with the stream's ReadLong.
#include "formats/stream/BitFields32.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

BitFields32::BitFields32(BaseReadWrite* stream) : BaseCodec(stream)
{
    // Separate statements keep the reads in file order: red, green, blue, alpha.
    m_red = BitFieldChannel::FromMask(stream->ReadLong());
    m_green = BitFieldChannel::FromMask(stream->ReadLong());
    m_blue = BitFieldChannel::FromMask(stream->ReadLong());
    m_alpha = BitFieldChannel::FromMask(stream->ReadLong());
}

BitFields32::~BitFields32() = default;

qint32 BitFields32::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    // count is in output bytes: 10 gives 2 pixels, and bytes 8 and 9 of the row stay untouched.
    const qint32 pixels = count / 4;
    // Channels are listed red first here, while Store writes blue first. A 10-bit mask such as
    // 0x3FF00000 has shift 22, which keeps its top 8 bits.
    const BitFieldPixel fields{m_red, m_green, m_blue, m_alpha};
    for (qint32 i = 0; i < pixels; ++i)
        fields.Store(m_stream->ReadLong(), row + 4 * i);
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
