// Unpacks 10-bit samples packed into 16-bit words from their most
// significant end: the uncompressed data of some CRW files.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the current word and the index of its next bit; they carry over
// between rows, and a sample may span two words.
class Canon10Bit : public BaseCodec
{
public:
    explicit Canon10Bit(BaseReadWrite* stream);
    ~Canon10Bit() override;

    // Bits from the top of each word (stream byte order).
    int GetBit();
    int GetBits(int count);

    using BaseCodec::DecodeRow;
    // n, or the samples formed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    ByteSource m_source;
    quint16 m_word = 0;
    qint32 m_bitIndex = -1;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
