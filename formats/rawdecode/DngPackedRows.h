// The row codec of uncompressed DNG samples of a depth other than 8 and 16
// bits: packed most significant bit first whatever the file's byte order,
// each row of the strip or tile starting on a new byte.
#pragma once

#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bit reader. Every call starts on a byte, as does every row of
// rowSamples samples inside a call (a tile asks for all its rows at once).
class DngPackedRows : public BaseCodec
{
public:
    // bits from 1 to 15; rowSamples, the samples of one stored row, at least 1.
    DngPackedRows(BaseReadWrite* stream, int bits, qint32 rowSamples);
    ~DngPackedRows() override;

    using BaseCodec::DecodeRow;
    // count samples; fewer when the data ends.
    qint32 DecodeRow(quint8* row, qint32 count) override;
    qint32 DecodeRow(quint16* row, qint32 count) override;

    // The depths this codec unpacks.
    static bool Unpacks(unsigned bits) { return bits >= 1 && bits <= 15 && bits != 8; }

private:
    template <typename T> qint32 Decode(T* row, qint32 count);

    MsbBitReader m_bits;
    const int m_depth;
    const qint32 m_rowSamples;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
