// The row codec of uncompressed 8-bit DNG samples, in 8- and 16-bit rows.
#pragma once

#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Keeps no state: each byte of the stream is one sample.
class Dng8Bit : public BaseCodec
{
public:
    explicit Dng8Bit(BaseReadWrite* stream);
    ~Dng8Bit() override;

    using BaseCodec::DecodeRow;
    // n samples, or the bytes there were.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    // n bytes widened to samples, or the bytes there were.
    qint32 DecodeRow(quint16* row, qint32 count) override;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
