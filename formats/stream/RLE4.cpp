// BMP 4-bit run-length codes on pixel positions; a row of n bytes holds 2n
// pixels and each completed byte holds its first pixel in the high nibble.
#include "formats/stream/RLE4.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

inline void StorePixel(quint8* row, qint64 p, quint8 value)
{
    quint8& byte = row[p / 2];
    byte = (p & 1) ? quint8((byte << 4) + value) : value;
}

inline void StoreZeros(quint8* row, qint64 from, qint64 to)
{
    for (qint64 p = from; p < to; ++p)
        StorePixel(row, p, 0);
}

} // namespace

RLE4::RLE4(BaseReadWrite* stream) : BaseCodec(stream) {}

RLE4::~RLE4() = default;

qint32 RLE4::DecodeRow(quint8* row, qint32 count)
{
    if (count < 0) count = 0;
    const qint64 pixels = 2 * qint64(count);
    qint64 pos = 0;
    if (m_skip > 0) {
        if (m_skip > pixels) {
            StoreZeros(row, 0, pixels);
            m_skip -= pixels;
            pos = pixels;
        } else {
            StoreZeros(row, 0, m_skip);
            pos = m_skip;
            m_skip = 0;
        }
    }
    for (;;) {
        const quint8 first = m_stream->GetChar();
        const quint8 second = m_stream->GetChar();
        if (first > 0) {
            const qint64 k = std::min<qint64>(first, pixels - pos);
            for (qint64 i = 0; i < k; ++i)
                StorePixel(row, pos + i, (i & 1) ? (second & 0x0F) : (second >> 4));
            pos += k;
            continue;
        }
        switch (second) {
        case 0:
            StoreZeros(row, pos, pixels);
            return count;
        case 1:
            // A row ending on an odd pixel holds it in the low half until its
            // partner comes; move it to the high half where it belongs.
            if (pos & 1) StorePixel(row, pos, 0);
            return qint32(pos / 2);
        case 2: {
            const qint64 dx = m_stream->GetChar();
            const qint64 dy = m_stream->GetChar();
            const qint64 skip = dy * pixels + dx;
            const qint64 rest = pixels - pos;
            if (skip < rest) {
                StoreZeros(row, pos, pos + skip);
                pos += skip;
            } else {
                StoreZeros(row, pos, pixels);
                m_skip = skip - rest;
                pos = pixels;
            }
            break;
        }
        default: {
            const qint64 m = second;
            const qint64 rest = pixels - pos;
            const qint64 take = std::min(m, rest);
            quint8 byte = 0;
            for (qint64 i = 0; i < take; ++i) {
                if ((i & 1) == 0) byte = m_stream->GetChar();
                StorePixel(row, pos + i, (i & 1) ? (byte & 0x0F) : (byte >> 4));
            }
            if (m > rest) return count;
            pos += m;
            const qint64 bytes = (m + 1) / 2;
            if (bytes & 1) m_stream->GetChar();
            break;
        }
        }
    }
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
