// DNG lossless JPEG tiles: header and all rows of one stream per call.
#include "formats/rawdecode/TileJpegCodec.h"

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/FileFormatError.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

TileJpegCodec::TileJpegCodec(BaseReadWrite* stream, bool length16ReadsBits)
    : JpegCodec(stream, length16ReadsBits)
{
}

TileJpegCodec::~TileJpegCodec() = default;

template <typename T> qint32 TileJpegCodec::Decode(T* row, qint32 count)
{
    Reset();
    if (!ReadJpegHeader()) return 0;
    const int rowLength = m_decoder.RowLength();
    const int height = m_decoder.Height();
    if (qint64(height) * rowLength > count) return 0;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    int y = 0;
    try {
        for (; y < height; ++y) {
            const quint16* samples = m_decoder.ReadRow(y);
            T* to = row + qint64(y) * rowLength;
            for (int i = 0; i < rowLength; ++i)
                to[i] = T(samples[i]);
        }
    } catch (const FileFormatError&) {
        return y * rowLength;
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
