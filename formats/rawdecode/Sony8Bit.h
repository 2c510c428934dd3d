// The decoder of Sony's 8-bit raw data: blocks of 16 samples of one colour
// coded as an 11-bit maximum and minimum, their positions and 7-bit offsets
// from the minimum, mapped through the camera's 4096-entry tone curve.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/BaseCodec.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Owns the bit reader (bits taken from the least significant end of each
// byte, from a byte source whose read-ahead is given back after each row) and
// the tone curve; the bit reader carries over between calls.
class Sony8Bit : public BaseCodec
{
public:
    // Fewer than six points give the identity curve; otherwise the first six
    // give a curve of slopes 1, 2, 4, 8 and 16 between them. Points that do
    // not give 4096 entries leave the codec without a curve: it then decodes
    // nothing. Only the first 4096 entries are built (no sample reads more).
    Sony8Bit(BaseReadWrite* stream, const std::vector<quint32>& points);
    ~Sony8Bit() override;

    // `count` bits (0 to 31), the first read the least significant.
    int GetBits(int count);

    using BaseCodec::DecodeRow;
    // Whole blocks while their start lies below n - 30 (nothing for n of 30
    // or less): n, or 16 per block completed before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    static constexpr int CurveSize = 4096;

private:
    ByteSource m_source;
    quint8 m_byte = 0;
    int m_bitIndex = 8;
    std::vector<quint16> m_curve;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
