#include "formats/stream/BitFieldsCodec.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>
#include <cstddef>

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
    const bool big = m_stream->IsBigEndian();
    // A piece of the row at a time. Where the data end inside the row, the
    // pixels they hold whole are stored and the rest of the row is left as it
    // was: the count says how much was stored, so that the reader keeps a cut
    // last row as it keeps one of every other depth.
    constexpr qint32 PieceWords = 2048;
    quint8 piece[PieceWords * sizeof(Word)];
    for (qint32 done = 0; done < pixels;) {
        const qint64 bytes = qint64(std::min(PieceWords, pixels - done)) * qint64(sizeof(Word));
        qint64 got = 0;
        // A sequential device may hand over less than is asked at a time.
        while (got < bytes) {
            const qint64 n = m_stream->ReadBuffer(piece + got, bytes - got);
            if (n <= 0) break;
            got += n;
        }
        const qint32 whole = qint32(got / qint64(sizeof(Word)));
        for (qint32 i = 0; i < whole; ++i) {
            const quint8* at = piece + std::size_t(i) * sizeof(Word);
            quint32 value = 0;
            for (std::size_t b = 0; b < sizeof(Word); ++b)
                value |= quint32(at[big ? sizeof(Word) - 1 - b : b]) << (8 * b);
            fields.Store(value, row + 4 * std::size_t(done + i));
        }
        done += whole;
        if (got < bytes) return 4 * done;
    }
    return count;
}

template class BitFieldsCodec<quint16>;
template class BitFieldsCodec<quint32>;

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
