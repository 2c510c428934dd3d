// BMP 4-bit run-length rows (decoding only; encoding is the pass-through).
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps the skip a delta code carries into the next rows, in 4-bit pixels.
class RLE4 : public BaseCodec
{
public:
    explicit RLE4(BaseReadWrite* stream);
    ~RLE4() override;

    using BaseCodec::DecodeRow;
    // count: the row's bytes, two pixels each, the first in the high nibble.
    qint32 DecodeRow(quint8* row, qint32 count) override;

private:
    qint64 m_skip = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
