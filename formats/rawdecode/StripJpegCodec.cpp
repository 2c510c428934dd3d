// DNG lossless JPEG strips: the samples of the frame's rows in order, cut to
// whatever row length the reader asks for.
#include "formats/rawdecode/StripJpegCodec.h"

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

StripJpegCodec::StripJpegCodec(BaseReadWrite* stream, bool length16ReadsBits)
    : JpegCodec(stream, length16ReadsBits)
{
    ReadJpegHeader();
    // Marks the current row as used up, so that the first Decode reads a row before it touches the
    // null m_currentRow.
    m_rowPosition = m_decoder.RowLength();
}

StripJpegCodec::~StripJpegCodec() = default;

// Copies runs that end at the request or at the decoded row, whichever is first. With rows of 6
// and requests of 4, the second call takes samples 4 and 5, then 0 and 1 of the next row.
template <typename T> qint32 StripJpegCodec::Decode(T* row, qint32 count)
{
    if (!m_decoder.Usable() || count <= 0) return 0;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    const int rowLength = m_decoder.RowLength();
    qint32 stored = 0;
    try {
        while (stored < count) {
            if (m_rowPosition >= rowLength) {
                // The row number advances even when ReadRow throws, while the position stays at
                // the end, so a later call asks for the following row. The pointer is kept between
                // calls and must stay valid until the next ReadRow.
                m_currentRow = m_decoder.ReadRow(m_nextRow++);
                m_rowPosition = 0;
            }
            const int take = std::min(count - stored, rowLength - m_rowPosition);
            const quint16* from = m_currentRow + m_rowPosition;
            for (int i = 0; i < take; ++i)
                row[stored + i] = T(from[i]);
            stored += take;
            m_rowPosition += take;
        }
    } catch (const FileFormatError&) {
        return stored;
    }
    return stored;
}

qint32 StripJpegCodec::DecodeRow(quint8* row, qint32 count)
{
    return Decode(row, count);
}

qint32 StripJpegCodec::DecodeRow(quint16* row, qint32 count)
{
    return Decode(row, count);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
