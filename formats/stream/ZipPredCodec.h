// PSD channel rows deflated after horizontal differencing; float rows are
// split into byte planes first so that the differences stay small.
#pragma once

#include "formats/stream/ZipCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class ZipPredCodec : public ZipCodec
{
public:
    explicit ZipPredCodec(BaseReadWrite* stream);
    ~ZipPredCodec() override;

    using ZipCodec::DecodeRow;
    using ZipCodec::EncodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;
    qint32 DecodeRow(float* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint16* row, qint32 count) override;
    qint32 EncodeRow(const float* row, qint32 count) override;

private:
    std::vector<quint16> m_diff16;
    std::vector<quint32> m_bits;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
