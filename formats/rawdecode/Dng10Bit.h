// The row codec of uncompressed 10-bit DNG samples, packed without gaps.
#pragma once

#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bit reader, whose position carries over between calls: rows and
// strips are not padded to whole bytes.
class Dng10Bit : public BaseCodec
{
public:
    explicit Dng10Bit(BaseReadWrite* stream);
    ~Dng10Bit() override;

    using BaseCodec::DecodeRow;
    // n samples of 10 bits, most significant first; fewer when the data ends.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    MsbBitReader m_bits;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
