// Fujifilm rows: two stored rows added with 16-bit wrap.
#include "formats/rawdecode/FujiCodec.h"

#include "formats/stream/BaseReadWrite.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

FujiCodec::FujiCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

FujiCodec::~FujiCodec() = default;

qint32 FujiCodec::DecodeRow(quint16* row, qint32 count)
{
    if (count <= 0) return 0;
    const qint64 first = m_stream->ReadBuffer(row, qint64(count));
    if (first < count) return qint32(std::max<qint64>(first, 0));
    // One buffer read in place of a word read per sample: the same words in
    // the stream's byte order, and a short read counts the samples completed.
    m_second.resize(std::size_t(count));
    const qint64 second = std::max<qint64>(m_stream->ReadBuffer(m_second.data(), qint64(count)), 0);
    for (qint64 i = 0; i < second; ++i)
        row[i] = quint16(row[i] + m_second[std::size_t(i)]);
    return qint32(second);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
