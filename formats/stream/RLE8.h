// BMP 8-bit run-length rows, decoded and encoded.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps the skip a delta code carries into the next rows (in pixels); the BMP
// structure installs a new codec per image.
class RLE8 : public BaseCodec
{
public:
    explicit RLE8(BaseReadWrite* stream);
    ~RLE8() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 EncodeRow(const quint8* row, qint32 count) override;

private:
    // 64-bit: dy x width + dx can pass 32 bits on wide images.
    qint64 m_skip = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
