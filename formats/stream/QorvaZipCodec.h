// Rows as complete zlib streams, one per row, back to back: the rasters of the
// TIFF private layer records.
#pragma once

#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// No zlib state between rows; the scratch arrays hold a row converted to the
// stream's byte order and are only resized per row.
class QorvaZipCodec : public BaseCodec
{
public:
    explicit QorvaZipCodec(BaseReadWrite* stream);
    ~QorvaZipCodec() override;

    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;
    qint32 DecodeRow(float* row, qint32 count) override;
    qint32 DecodeRow(double* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint16* row, qint32 count) override;
    qint32 EncodeRow(const float* row, qint32 count) override;
    qint32 EncodeRow(const double* row, qint32 count) override;

protected:
    // This codec's own steps; typed rows call them directly, never a derived
    // class's 8-bit row.
    qint64 EncodeBytes(const quint8* data, qint64 size);
    qint64 DecodeBytes(quint8* data, qint64 size);

    template <typename T> qint32 EncodeTyped(const T* row, qint32 count, std::vector<T>& scratch);
    template <typename T> qint32 DecodeTyped(T* row, qint32 count);

    quint8 m_buffer[256];
    std::vector<quint16> m_scratch16;
    std::vector<quint32> m_scratch32;
    std::vector<quint64> m_scratch64;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
