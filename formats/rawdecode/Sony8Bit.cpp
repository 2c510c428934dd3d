// Sony 8-bit rows: the tone curve from its points and the 16-sample blocks.
#include "formats/rawdecode/Sony8Bit.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Entry 0 is 0, and each step between points j and j + 1 adds 2^j: points starting 0, 2, 4 give 0,
// 1, 2, 4, 6. A pair that does not ascend adds nothing.
Sony8Bit::Sony8Bit(BaseReadWrite* stream, const std::vector<quint32>& points)
    : BaseCodec(stream), m_source(stream)
{
    m_curve.reserve(CurveSize);
    if (points.size() < 6) {
        for (int i = 0; i < CurveSize; ++i)
            m_curve.push_back(quint16(i));
        return;
    }
    m_curve.push_back(0);
    quint32 accumulator = 0;
    // A file's points could ask for billions of entries; past the 4096 that
    // samples can reach, more would only cost memory.
    for (int j = 0; j < 5 && m_curve.size() < std::size_t(CurveSize); ++j) {
        // The index is 64 bits wide because a point of 2^32 - 1 plus 1 would wrap to 0 in 32 bits.
        for (quint64 i = quint64(points[std::size_t(j)]) + 1;
             i <= points[std::size_t(j) + 1] && m_curve.size() < std::size_t(CurveSize); ++i) {
            accumulator += 1u << j;
            m_curve.push_back(quint16(accumulator));
        }
    }
    // An empty curve is the mark DecodeRow tests; a short one would be read past its end, since
    // indexes are limited to 4095 and not to the curve's size.
    if (m_curve.size() < std::size_t(CurveSize)) m_curve.clear();
}

Sony8Bit::~Sony8Bit() = default;

// Collects a value across bytes: 11 bits from 0x34, 0x12 are 0x34 plus the low three bits of 0x12
// (2) shifted by 8, so 0x234. The next call goes on at bit 3 of the second byte.
int Sony8Bit::GetBits(int count)
{
    quint32 result = 0;
    int done = 0;
    while (done < count) {
        if (m_bitIndex > 7) {
            m_byte = m_source.Next();
            m_bitIndex = 0;
        }
        const int take = std::min(8 - m_bitIndex, count - done);
        const quint32 bits = (quint32(m_byte) >> m_bitIndex) & ((1u << take) - 1);
        result |= bits << done;
        m_bitIndex += take;
        done += take;
    }
    return int(result);
}

qint32 Sony8Bit::DecodeRow(quint16* row, qint32 count)
{
    if (m_curve.empty() || count < 0) return 0;
    const ByteSource::RowScope giveBack(m_source);
    const quint16* curve = m_curve.data();
    qint32 blocks = 0;
    try {
        for (qint64 p = 0; p < qint64(count) - 30;) {
            const int max = GetBits(11);
            const int min = GetBits(11);
            const int imax = GetBits(4);
            const int imin = GetBits(4);
            const int range = max - min;
            int shift = 4;
            if (range >= 0) {
                // Wider ranges take coarser steps: a range of 300 gives shift 2, so offsets count
                // in fours. A negative range keeps shift 4.
                shift = range <= 127 ? 0 : range <= 255 ? 1 : range <= 511 ? 2 : range <= 1023 ? 3 : 4;
            }
            for (int i = 0; i < 16; ++i) {
                int value;
                if (i == imax) {
                    // No clamp is needed here, as an 11-bit value doubled is at most 4094. If both
                    // positions are equal, the maximum wins and 15 offsets are read instead of 14.
                    value = curve[2 * max] >> 1;
                } else if (i == imin) {
                    value = curve[2 * min] >> 1;
                } else {
                    const int v = GetBits(7);
                    // With v 10, shift 2 and min 100 the index is 2 x (40 + 100) = 280. The
                    // largest sum, 2 x (2032 + 2047) = 8158, needs the clamp.
                    value = curve[std::clamp(2 * ((v << shift) + min), 0, CurveSize - 1)] >> 1;
                }
                row[p + 2 * i] = quint16(value);
            }
            ++blocks;
            // The next block fills the odd positions of these 32 samples, or
            // starts the next 32.
            p += 32;
            // Starts run 0, 1, 32, 33, 64: from 0, 32 is even and goes back to 1; from 1, 33 is
            // odd and goes back to 32. The loop's bound keeps the last write, p + 30, inside the
            // row.
            p -= (p & 1) ? 1 : 31;
        }
    } catch (const FileFormatError&) {
        return 16 * blocks;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
