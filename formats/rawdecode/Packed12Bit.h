// Unpacks 12-bit samples packed into 32-bit words from their least
// significant end: the data of some RAF files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bits of the current word not yet used; they carry over between
// rows, and a sample may span two words.
class Packed12Bit : public SampleCodec<Packed12Bit>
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
