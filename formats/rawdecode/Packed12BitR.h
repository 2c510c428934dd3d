// Unpacks 12-bit samples packed into 32-bit words from their most
// significant end: the data of some NEF, ORF and RAF files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// The bit buffer holds the whole current word; its unused bits are the
// low bits-left ones.
class Packed12BitR : public WordSampleCodec<Packed12BitR>
{
public:
    using WordSampleCodec::WordSampleCodec;

    int Get12Bits();
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
