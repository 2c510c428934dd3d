// BMP 8-bit run-length rows, decoded and encoded.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/RleRowState.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps the skip a delta code carries into the next rows (in pixels); the BMP
// structure installs a new codec per image.
class RLE8 : public BaseCodec
{
public:
    // rows: the stored rows of the image, which no delta may pass; 0 when
    // not known.
    explicit RLE8(BaseReadWrite* stream, qint64 rows = 0);
    ~RLE8() override;

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // What the decoder carries from row to row, for a reader to tune.
    RleRowState& State() { return m_state; }
    qint32 EncodeRow(const quint8* row, qint32 count) override;

private:
    RleRowState m_state;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
