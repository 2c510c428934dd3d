// The layered document's row codec: as QorvaZipCodec, but a row of exactly
// 4,096 samples (one 64 x 64 tile) carries one leading zero byte.
#pragma once

#include "formats/stream/QorvaZipCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

class QorvaZipPredCodec : public QorvaZipCodec
{
public:
    explicit QorvaZipPredCodec(BaseReadWrite* stream);
    ~QorvaZipPredCodec() override;

    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;
    qint32 DecodeRow(float* row, qint32 count) override;
    qint32 DecodeRow(double* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint16* row, qint32 count) override;
    qint32 EncodeRow(const float* row, qint32 count) override;
    qint32 EncodeRow(const double* row, qint32 count) override;

    static constexpr qint32 TileSamples = 4096;

private:
    template <typename T> qint32 EncodeTile(const T* row);
    template <typename T> qint32 DecodeTile(T* row);

    std::vector<quint8> m_tile;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
