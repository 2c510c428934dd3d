// Unpacks 12-bit samples stored two in three bytes, low bits first: the
// uncompressed data of ARW and SRW files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the half-done flag and the byte saved for the second sample of a
// group; they carry over between rows, so a row may end inside a group.
class Raw12BitR : public SampleCodec<Raw12BitR>
{
public:
    using SampleCodec::SampleCodec;

    // From bytes b0 b1 b2: (b1 & 15) x 256 + b0, then b2 x 16 + (b1 >> 4).
    int Get12Bits();

private:
    bool m_halfDone = false;
    quint8 m_saved = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
