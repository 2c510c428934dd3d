// DNG lossless JPEG tiles: header and all rows of one stream per call.
#include "formats/rawdecode/TileJpegCodec.h"

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

TileJpegCodec::TileJpegCodec(BaseReadWrite* stream, bool length16ReadsBits, qint64 tileSamples)
    : JpegCodec(stream, length16ReadsBits), m_tileSamples(tileSamples)
{
}

TileJpegCodec::~TileJpegCodec() = default;

// Resets the decoder and reads a header on each call, so nothing of the previous tile's rows
// carries over.
template <typename T> qint32 TileJpegCodec::Decode(T* row, qint32 count)
{
    Reset();
    if (!ReadJpegHeader()) return 0;
    const int rowLength = m_decoder.RowLength();
    const int height = m_decoder.Height();
    const qint64 frame = qint64(height) * rowLength;
    // Checked before anything is written. A frame of 1200 samples with a count of 1000 is refused
    // when m_tileSamples is 0, but gives its first 1000 when it is 1200.
    if (count < 0 || frame > (m_tileSamples > 0 ? m_tileSamples : qint64(count))) return 0;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    int y = 0;
    try {
        // Rows stop once they cover the count: with rows of 400 and a count of 1000, rows 0 and 1
        // are copied whole and row 2 gives 200. The products are 64-bit so that large frames do
        // not overflow.
        for (; y < height && qint64(y) * rowLength < count; ++y) {
            const quint16* samples = m_decoder.ReadRow(y);
            T* to = row + qint64(y) * rowLength;
            const qint64 take = std::min<qint64>(rowLength, count - qint64(y) * rowLength);
            for (qint64 i = 0; i < take; ++i)
                to[i] = T(samples[i]);
        }
    } catch (const FileFormatError&) {
        // y still names the row that failed, so a failure in row 2 of 400-sample rows returns 800.
        return qint32(std::min<qint64>(qint64(y) * rowLength, count));
    }
    return count;
}

qint32 TileJpegCodec::DecodeRow(quint8* row, qint32 count)
{
    return Decode(row, count);
}

qint32 TileJpegCodec::DecodeRow(quint16* row, qint32 count)
{
    return Decode(row, count);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
