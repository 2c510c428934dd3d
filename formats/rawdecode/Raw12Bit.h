// Unpacks 12-bit samples stored two in three bytes, high bits first: the
// uncompressed data of DNG, KDC, NEF, ORF, PEF and SRW files.
#pragma once

#include "formats/rawdecode/SampleCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the half-done flag and the byte saved for the second sample of a
// group; they carry over between rows, so a row may end inside a group.
class Raw12Bit : public SampleCodec<Raw12Bit>
{
public:
    using SampleCodec::SampleCodec;

    // From bytes b0 b1 b2: b0 x 16 + (b1 >> 4), then (b1 & 15) x 256 + b2.
    int Get12Bits();

    using BaseCodec::DecodeRow;
    // n, or the samples formed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    bool m_halfDone = false;
    quint8 m_saved = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
