#include "formats/stream/BitFieldsCodec.h"

#include "formats/stream/BaseReadWrite.h"

#include <type_traits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

template <typename Word> BitFieldsCodec<Word>::BitFieldsCodec(BaseReadWrite* stream) : BaseCodec(stream)
{
    m_red = BitFieldChannel::FromMask(stream->ReadLong());
    m_green = BitFieldChannel::FromMask(stream->ReadLong());
    m_blue = BitFieldChannel::FromMask(stream->ReadLong());
    m_alpha = BitFieldChannel::FromMask(stream->ReadLong());
}

template <typename Word>
BitFieldsCodec<Word>::BitFieldsCodec(BaseReadWrite* stream, Word red, Word green, Word blue, Word alpha)
    : BaseCodec(stream), m_red(BitFieldChannel::FromMask(red)), m_green(BitFieldChannel::FromMask(green)),
      m_blue(BitFieldChannel::FromMask(blue)), m_alpha(BitFieldChannel::FromMask(alpha))
{
}

template <typename Word> qint32 BitFieldsCodec<Word>::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint32 pixels = count / 4;
    const BitFieldPixel fields{m_red, m_green, m_blue, m_alpha};
    for (qint32 i = 0; i < pixels; ++i) {
        if constexpr (std::is_same<Word, quint16>::value)
            fields.Store(m_stream->ReadWord(), row + 4 * i);
        else
            fields.Store(m_stream->ReadLong(), row + 4 * i);
    }
    return count;
}

template class BitFieldsCodec<quint16>;
template class BitFieldsCodec<quint32>;

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
