// BMP 4-bit run-length rows (decoding only; encoding is the pass-through).
#pragma once

#include "formats/stream/BaseCodec.h"
#include "formats/stream/RleRowState.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps where a delta code moved the position in later rows, in 4-bit pixels.
class RLE4 : public BaseCodec
{
public:
    // rows: the stored rows of the image, which no delta may pass; 0 when
    // not known.
    explicit RLE4(BaseReadWrite* stream, qint64 rows = 0);
    ~RLE4() override;

    using BaseCodec::DecodeRow;
    // count: the row's bytes, two pixels each, the first in the high nibble.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // What the decoder carries from row to row, for a reader to tune.
    RleRowState& State() { return m_state; }

private:
    RleRowState m_state;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
