// Unpacks 12-bit samples packed into 32-bit words from their least
// significant end: the data of some RAF files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// The bit buffer holds the bits of the current word not yet used, shifted
// down to its low end.
class Packed12Bit : public WordSampleCodec<Packed12Bit>
{
public:
    using WordSampleCodec::WordSampleCodec;

    int Get12Bits();
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
