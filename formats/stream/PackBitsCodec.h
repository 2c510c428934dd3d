// PackBits run-length rows (PSD channels with compression 1) for 8-bit,
// 16-bit and float samples.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// No state between rows; the scratch arrays hold a row in the stream's byte
// order. Bytes move one at a time through the stream's GetChar and PutChar.
class PackBitsCodec : public BaseCodec
{
public:
    explicit PackBitsCodec(BaseReadWrite* stream);
    ~PackBitsCodec() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;
    qint32 DecodeRow(float* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint16* row, qint32 count) override;
    qint32 EncodeRow(const float* row, qint32 count) override;

private:
    template <typename T> qint32 EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch);
    template <typename T> qint32 DecodeTyped(T* row, qint32 count);

    std::vector<quint16> m_scratch16;
    std::vector<quint32> m_scratch32;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
