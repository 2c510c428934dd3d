// 16-bit bit-field pixels, read with the stream's ReadWord.
#include "formats/stream/BitFields16.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

BitFields16::BitFields16(BaseReadWrite* stream) : BaseCodec(stream)
{
    // The masks are four 32-bit values in the order red, green, blue, alpha even though a pixel
    // has 16 bits, so construction moves the stream on by 16 bytes.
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

// Each pixel takes two bytes from the stream and fills four in the row. With red mask 0xF800 the
// shift is 8, so pixel 0xF800 gives 0xF8, widened by its 5 bits to 255.
qint32 BitFields16::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint32 pixels = count / 4;
    const BitFieldPixel fields{m_red, m_green, m_blue, m_alpha};
    for (qint32 i = 0; i < pixels; ++i)
        fields.Store(m_stream->ReadWord(), row + 4 * i);
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
