// 16-bit bit-field pixels, read with the stream's ReadWord.
#include "formats/stream/BitFields16.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

BitFields16::BitFields16(BaseReadWrite* stream) : BaseCodec(stream)
{
    m_red = BitFieldChannel::FromMask(stream->ReadLong());
    m_green = BitFieldChannel::FromMask(stream->ReadLong());
    m_blue = BitFieldChannel::FromMask(stream->ReadLong());
    m_alpha = BitFieldChannel::FromMask(stream->ReadLong());
}

BitFields16::BitFields16(BaseReadWrite* stream, quint16 red, quint16 green, quint16 blue, quint16 alpha)
    : BaseCodec(stream), m_red(BitFieldChannel::FromMask(red)), m_green(BitFieldChannel::FromMask(green)),
      m_blue(BitFieldChannel::FromMask(blue)), m_alpha(BitFieldChannel::FromMask(alpha))
{
}

BitFields16::~BitFields16() = default;

qint32 BitFields16::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint32 pixels = count / 4;
    for (qint32 i = 0; i < pixels; ++i) {
        const quint32 pixel = m_stream->ReadWord();
        quint8* out = row + 4 * i;
        out[0] = m_blue.Extract(pixel);
        out[1] = m_green.Extract(pixel);
        out[2] = m_red.Extract(pixel);
        out[3] = m_alpha.mask ? m_alpha.Extract(pixel) : 255;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
