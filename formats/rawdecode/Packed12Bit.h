// Unpacks 12-bit samples packed into 32-bit words from their least
// significant end: the data of some RAF files.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bits of the current word not yet used; they carry over between
// rows, and a sample may span two words.
class Packed12Bit : public BaseCodec
{
public:
    explicit Packed12Bit(BaseReadWrite* stream);
    ~Packed12Bit() override;

    int Get12Bits();

    using BaseCodec::DecodeRow;
    // n, or the samples formed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    ByteSource m_source;
    quint32 m_bitBuffer = 0;
    qint32 m_bitsLeft = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
