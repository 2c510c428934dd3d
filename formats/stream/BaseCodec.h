// The row codec interface, and by itself the pass-through codec that moves
// samples unchanged in the stream's byte order.
#pragma once

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

class BaseReadWrite;

namespace Codecs {

// Reads and writes through the stream it was constructed with (not owned),
// which must outlive the codec; held through boost::shared_ptr by the stream
// that uses it. Counts are samples (bytes for 8-bit rows); DecodeRow returns
// the samples produced, EncodeRow the bytes written during the call.
class BaseCodec
{
public:
    explicit BaseCodec(BaseReadWrite* stream) : m_stream(stream) {}
    BaseCodec(const BaseCodec&) = delete;
    BaseCodec& operator=(const BaseCodec&) = delete;
    virtual ~BaseCodec();

    virtual void Reset();
    // Ends a streaming codec's compressed data; returns the bytes this wrote.
    virtual qint32 FlushData();

    virtual qint32 DecodeRow(quint8* row, qint32 count);
    virtual qint32 DecodeRow(quint16* row, qint32 count);
    virtual qint32 DecodeRow(float* row, qint32 count);
    virtual qint32 DecodeRow(double* row, qint32 count);
    virtual qint32 EncodeRow(const quint8* row, qint32 count);
    virtual qint32 EncodeRow(const quint16* row, qint32 count);
    virtual qint32 EncodeRow(const float* row, qint32 count);
    virtual qint32 EncodeRow(const double* row, qint32 count);

    BaseReadWrite* Stream() const { return m_stream; }

protected:
    BaseReadWrite* m_stream;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
