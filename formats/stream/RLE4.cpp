// BMP 4-bit run-length codes on pixel positions; a row of n bytes holds 2n
// pixels and each completed byte holds its first pixel in the high nibble.
#include "formats/stream/RLE4.h"

#include "formats/stream/RleRowDecoder.h"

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

// Two pixels a byte, the first in the high nibble.
struct NibblePixels
{
    static constexpr qint64 PixelsPerByte = 2;
    static qint64 Pixels(qint32 count) { return 2 * qint64(count); }
    static void Zeros(quint8* row, qint64 from, qint64 to) { StoreZeros(row, from, to); }
    static void Run(quint8* row, qint64 pos, qint64 k, quint8 value)
    {
        for (qint64 i = 0; i < k; ++i)
            StorePixel(row, pos + i, (i & 1) ? (value & 0x0F) : (value >> 4));
    }
    static void Absolute(BaseReadWrite* stream, quint8* row, qint64 pos, qint64 take)
    {
        quint8 byte = 0;
        for (qint64 i = 0; i < take; ++i) {
            if ((i & 1) == 0) byte = stream->GetChar();
            StorePixel(row, pos + i, (i & 1) ? (byte & 0x0F) : (byte >> 4));
        }
    }
    // The run's bytes, not its pixels, are padded to an even count.
    static bool Padded(qint64 m) { return (((m + 1) / 2) & 1) != 0; }
    static qint32 EndOfData(quint8* row, qint64 pos)
    {
        // A row ending on an odd pixel holds it in the low half until its
        // partner comes; move it to the high half where it belongs.
        if (pos & 1) StorePixel(row, pos, 0);
        return qint32(pos / 2);
    }
};

} // namespace

RLE4::RLE4(BaseReadWrite* stream, qint64 rows) : BaseCodec(stream)
{
    m_state.rows = rows;
}

RLE4::~RLE4() = default;

qint32 RLE4::DecodeRow(quint8* row, qint32 count)
{
    return DecodeRleRow<NibblePixels>(m_stream, row, count, m_state);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
