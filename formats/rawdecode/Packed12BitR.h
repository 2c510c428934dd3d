// Unpacks 12-bit samples packed into 32-bit words from their most
// significant end: the data of some NEF, ORF and RAF files.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the current word and the count of its bits not yet used; they carry
// over between rows, and a sample may span two words.
class Packed12BitR : public BaseCodec
{
public:
    explicit Packed12BitR(BaseReadWrite* stream);
    ~Packed12BitR() override;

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
