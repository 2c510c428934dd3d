// BMP 8-bit run-length codes: the shared row loop on one byte a pixel, and
// the encoder.
#include "formats/stream/RLE8.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/RleRowDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// A row of no pixels may come as a null pointer, which memset must not see.
inline void Fill(quint8* at, int value, qint64 count)
{
    if (count > 0) std::memset(at, value, std::size_t(count));
}

// One byte a pixel.
struct BytePixels
{
    static constexpr qint64 PixelsPerByte = 1;
    static qint64 Pixels(qint32 count) { return count; }
    static void Zeros(quint8* row, qint64 from, qint64 to) { Fill(row + from, 0, to - from); }
    static void Run(quint8* row, qint64 pos, qint64 k, quint8 value) { Fill(row + pos, value, k); }
    static void Absolute(BaseReadWrite* stream, quint8* row, qint64 pos, qint64 take)
    {
        if (take > 0 && stream->ReadBuffer(row + pos, take) != take)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    }
    static bool Padded(qint64 m) { return (m & 1) != 0; }
    static qint32 EndOfData(quint8*, qint64 pos) { return qint32(pos); }
};

} // namespace

RLE8::RLE8(BaseReadWrite* stream, qint64 rows) : BaseCodec(stream)
{
    m_state.rows = rows;
}

RLE8::~RLE8() = default;

qint32 RLE8::DecodeRow(quint8* row, qint32 count)
{
    return DecodeRleRow<BytePixels>(m_stream, row, count, m_state);
}

qint32 RLE8::EncodeRow(const quint8* row, qint32 count)
{
    return qint32(std::min<qint64>(EncodeWideRow(row, count), std::numeric_limits<qint32>::max()));
}

qint64 RLE8::EncodeWideRow(const quint8* row, qint64 count)
{
    qint64 written = 0;
    if (count <= 0) {
        written += m_stream->PutChar(0);
        written += m_stream->PutChar(0);
        return written;
    }
    qint64 pos = 0;
    while (pos < count) {
        if (pos + 1 < count && row[pos + 1] == row[pos]) {
            qint64 run = 2;
            while (run < 255 && pos + run < count && row[pos + run] == row[pos])
                ++run;
            written += m_stream->PutChar(quint8(run));
            written += m_stream->PutChar(row[pos]);
            pos += run;
            continue;
        }
        // An absolute run stops before four equal pixels (or two or three
        // equal pixels that end the row), which an encoded run takes better.
        qint64 length = 0;
        for (qint64 c = pos; c < count && length < 255; ++c, ++length) {
            if (c != count - 1 && row[c] == row[c + 1] && (c + 2 >= count || row[c + 2] == row[c + 1]) &&
                (c + 3 >= count || row[c + 3] == row[c + 2]))
                break;
        }
        if (length >= 3) {
            written += m_stream->PutChar(0);
            written += m_stream->PutChar(quint8(length));
            for (qint64 i = 0; i < length; ++i)
                written += m_stream->PutChar(row[pos + i]);
            if (length & 1) written += m_stream->PutChar(0);
            pos += length;
        } else {
            written += m_stream->PutChar(1);
            written += m_stream->PutChar(row[pos]);
            pos += 1;
        }
    }
    written += m_stream->PutChar(0);
    written += m_stream->PutChar(0);
    return written;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
