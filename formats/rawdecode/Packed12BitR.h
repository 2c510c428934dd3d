// Unpacks 12-bit samples packed into 32-bit words from their most
// significant end: the data of some NEF, ORF and RAF files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the current word and the count of its bits not yet used; they carry
// over between rows, and a sample may span two words.
class Packed12BitR : public SampleCodec<Packed12BitR>
{
public:
    using SampleCodec::SampleCodec;

    int Get12Bits();

private:
    quint32 m_bitBuffer = 0;
    qint32 m_bitsLeft = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
