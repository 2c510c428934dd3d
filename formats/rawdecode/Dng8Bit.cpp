// 8-bit DNG samples: buffer reads, widened for 16-bit rows.
#include "formats/rawdecode/Dng8Bit.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

Dng8Bit::Dng8Bit(BaseReadWrite* stream) : BaseCodec(stream) {}

Dng8Bit::~Dng8Bit() = default;

qint32 Dng8Bit::DecodeRow(quint8* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint64 got = m_stream->ReadBuffer(row, count);
    return got > 0 ? qint32(got) : 0;
}

qint32 Dng8Bit::DecodeRow(quint16* row, qint32 count)
{
    // Through a chunk on the stack, so that the row holds nothing but samples.
    quint8 chunk[4096];
    qint32 stored = 0;
    while (stored < count) {
        const qint64 want = std::min<qint64>(count - stored, qint64(sizeof chunk));
        const qint64 got = m_stream->ReadBuffer(chunk, want);
        if (got <= 0) break;
        std::copy(chunk, chunk + got, row + stored);
        stored += qint32(got);
        if (got < want) break;
    }
    return stored;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
