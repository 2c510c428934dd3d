// Leaf lossless JPEG rows, one frame row per call.
#include "formats/rawdecode/LeafJpegCodec.h"

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

LeafJpegCodec::LeafJpegCodec(BaseReadWrite* stream)
    : BaseCodec(stream), m_decoder(stream, /*leaf=*/true, /*length16ReadsBits=*/false)
{
    // The result is not needed here: the decoder keeps it for Usable().
    ReadJpegHeader();
}

LeafJpegCodec::~LeafJpegCodec() = default;

const quint16* LeafJpegCodec::ReadJpegRow()
{
    if (!m_decoder.Usable()) return nullptr;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    return m_decoder.ReadRow(m_rowNumber);
}

qint32 LeafJpegCodec::DecodeRow(quint16* row, qint32 count)
{
    if (!m_decoder.Usable() || count < 0) return 0;
    const ByteSource::RowScope giveBack(m_decoder.Bits().Source());
    try {
        // Decodes the whole row even for a smaller count, which keeps bits and predictors in step
        // for the next call; a count of 0 uses up a row too.
        const quint16* samples = m_decoder.ReadRow(m_rowNumber);
        const qint32 take = std::min<qint32>(count, m_decoder.RowLength());
        std::copy(samples, samples + take, row);
        // Skipped when ReadRow throws; the number sets the restart points and which half of the
        // decoder's two-row buffer is written.
        ++m_rowNumber;
        return take;
    } catch (const FileFormatError&) {
        return 0;
    }
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
