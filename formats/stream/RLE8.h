// BMP 8-bit run-length rows, decoded and encoded.
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/RleRowState.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps where a delta code moved the position in later rows; the BMP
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
    // The bytes written, at most INT_MAX: a row whose codes pass that goes
    // through EncodeWideRow.
    qint32 EncodeRow(const quint8* row, qint32 count) override;
    // The same codes for a row of any length, counted in 64 bits: a bitmap's
    // padded row is 2^31 bytes at the widest, and its codes can take an
    // eighth more than that.
    qint64 EncodeWideRow(const quint8* row, qint64 count);

private:
    RleRowState m_state;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
