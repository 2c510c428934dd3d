// BMP 8-bit run-length codes. A delta that reaches past the row fills it with
// zeros and carries the rest of its skip into the next rows; the codes that
// follow it are then read for the full row (runs store nothing there).
#include "formats/stream/RLE8.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>
#include <cstring>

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

} // namespace

RLE8::RLE8(BaseReadWrite* stream) : BaseCodec(stream) {}

RLE8::~RLE8() = default;

qint32 RLE8::DecodeRow(quint8* row, qint32 count)
{
    if (count < 0) count = 0;
    const qint64 n = count;
    qint64 pos = 0;
    if (m_skip > 0) {
        if (m_skip > n) {
            Fill(row, 0, n);
            m_skip -= n;
            pos = n;
        } else {
            Fill(row, 0, m_skip);
            pos = m_skip;
            m_skip = 0;
        }
    }
    for (;;) {
        const quint8 first = m_stream->GetChar();
        const quint8 second = m_stream->GetChar();
        if (first > 0) {
            const qint64 k = std::min<qint64>(first, n - pos);
            Fill(row + pos, second, k);
            pos += k;
            continue;
        }
        switch (second) {
        case 0:
            Fill(row + pos, 0, n - pos);
            return count;
        case 1:
            return qint32(pos);
        case 2: {
            const qint64 dx = m_stream->GetChar();
            const qint64 dy = m_stream->GetChar();
            const qint64 skip = dy * n + dx;
            const qint64 rest = n - pos;
            if (skip < rest) {
                Fill(row + pos, 0, skip);
                pos += skip;
            } else {
                Fill(row + pos, 0, rest);
                m_skip = skip - rest;
                pos = n;
            }
            break;
        }
        default: {
            const qint64 m = second;
            const qint64 rest = n - pos;
            const qint64 take = std::min(m, rest);
            if (take > 0 && m_stream->ReadBuffer(row + pos, take) != take)
                throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
            if (m > rest) return count;
            pos += m;
            if (m & 1) m_stream->GetChar();
            break;
        }
        }
    }
}

qint32 RLE8::EncodeRow(const quint8* row, qint32 count)
{
    qint32 written = 0;
    if (count <= 0) {
        written += qint32(m_stream->PutChar(0));
        written += qint32(m_stream->PutChar(0));
        return written;
    }
    qint32 pos = 0;
    while (pos < count) {
        if (pos + 1 < count && row[pos + 1] == row[pos]) {
            qint32 run = 2;
            while (run < 255 && pos + run < count && row[pos + run] == row[pos])
                ++run;
            written += qint32(m_stream->PutChar(quint8(run)));
            written += qint32(m_stream->PutChar(row[pos]));
            pos += run;
            continue;
        }
        // An absolute run stops before four equal pixels (or two or three
        // equal pixels that end the row), which an encoded run takes better.
        qint32 length = 0;
        for (qint32 c = pos; c < count && length < 255; ++c, ++length) {
            if (c != count - 1 && row[c] == row[c + 1] && (c + 2 >= count || row[c + 2] == row[c + 1]) &&
                (c + 3 >= count || row[c + 3] == row[c + 2]))
                break;
        }
        if (length >= 3) {
            written += qint32(m_stream->PutChar(0));
            written += qint32(m_stream->PutChar(quint8(length)));
            for (qint32 i = 0; i < length; ++i)
                written += qint32(m_stream->PutChar(row[pos + i]));
            if (length & 1) written += qint32(m_stream->PutChar(0));
            pos += length;
        } else {
            written += qint32(m_stream->PutChar(1));
            written += qint32(m_stream->PutChar(row[pos]));
            pos += 1;
        }
    }
    written += qint32(m_stream->PutChar(0));
    written += qint32(m_stream->PutChar(0));
    return written;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
