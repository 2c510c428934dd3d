// The pass-through rows: the stream's buffer reads and writes as they are.
#include "formats/stream/BaseCodec.h"

#include "formats/stream/BaseReadWrite.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

BaseCodec::~BaseCodec() = default;

// Passing through keeps no state besides the stream pointer, so there is nothing to reset.
void BaseCodec::Reset() {}

// Rows reach the stream within EncodeRow itself, so no bytes are pending when
// BaseReadWrite::SetCodec ends the codec.
qint32 BaseCodec::FlushData()
{
    return 0;
}

// The byte overload hands on the device's own result: a short count near the end of the data, -1
// when the read fails.
qint32 BaseCodec::DecodeRow(quint8* row, qint32 count)
{
    return qint32(m_stream->ReadBuffer(row, qint64(count)));
}
// Counts samples, not bytes, and a failed read gives 0 here.
qint32 BaseCodec::DecodeRow(quint16* row, qint32 count)
{
    return qint32(m_stream->ReadBuffer(row, qint64(count)));
}
qint32 BaseCodec::DecodeRow(float* row, qint32 count)
{
    return qint32(m_stream->ReadBuffer(row, qint64(count)));
}
qint32 BaseCodec::DecodeRow(double* row, qint32 count)
{
    return qint32(m_stream->ReadBuffer(row, qint64(count)));
}
qint32 BaseCodec::EncodeRow(const quint8* row, qint32 count)
{
    return qint32(m_stream->WriteBuffer(row, qint64(count)));
}
// Returns bytes: three quint16 samples give 6. A failed write leaves as an exception from
// WriteBuffer.
qint32 BaseCodec::EncodeRow(const quint16* row, qint32 count)
{
    return qint32(m_stream->WriteBuffer(row, qint64(count)));
}
qint32 BaseCodec::EncodeRow(const float* row, qint32 count)
{
    return qint32(m_stream->WriteBuffer(row, qint64(count)));
}
qint32 BaseCodec::EncodeRow(const double* row, qint32 count)
{
    return qint32(m_stream->WriteBuffer(row, qint64(count)));
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
