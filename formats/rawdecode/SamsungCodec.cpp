// Samsung rows: block headers that adjust four code lengths, and
// sign-extended differences.
#include "formats/rawdecode/SamsungCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"

#include <QtEndian>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// Reads v as a two's complement number of `width` bits: with width 4, 13 (1101) has its top bit
// set and gives 13 - 16 = -3, while 5 (0101) stays 5.
int SignExtend(quint32 v, int width)
{
    if (width <= 0) return 0;
    if (width >= 32) return int(v);
    return (v >> (width - 1)) & 1 ? int(qint64(v) - (qint64(1) << width)) : int(v);
}

} // namespace

SamsungCodec::SamsungCodec(BaseReadWrite* stream) : BaseCodec(stream), m_source(stream) {}

SamsungCodec::~SamsungCodec() = default;

quint32 SamsungCodec::GetBits(int count)
{
    if (count <= 0) return 0;
    count = std::min(count, 32);
    // A refill happens only with fewer than `count` bits held, so at most 31, and 31 + 32 = 63
    // still fits the 64-bit buffer. The word is complete before the buffer changes.
    if (count > m_bitsHeld) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8 | m_source.Next();
        // In the stream's byte order, as its ReadLong would give it.
        if (!m_stream->IsBigEndian()) word = qbswap(word);
        m_bitBuffer = (m_bitBuffer << 32) | word;
        m_bitsHeld += 32;
    }
    // The left shift drops the bits already used and the right shift keeps the top `count`. With
    // 32 held and 2 wanted, the shifts are 32 and 62. A count of 0 has returned earlier, as a
    // shift by 64 is undefined.
    const quint32 value = quint32((m_bitBuffer << (64 - m_bitsHeld)) >> (64 - count));
    m_bitsHeld -= count;
    return value;
}

qint32 SamsungCodec::DecodeRow(quint16* row, qint32 count)
{
    if (count < 0) return 0;
    const ByteSource::RowScope giveBack(m_source);
    m_bitBuffer = 0;
    m_bitsHeld = 0;
    int lengths[4];
    std::fill(lengths, lengths + 4, m_rowCounter < 2 ? 7 : 4);
    try {
        for (qint64 b = 0; b < count; b += 16) {
            const bool fromAbove = GetBits(1) != 0;
            int ops[4];
            for (int& op : ops)
                op = int(GetBits(2));
            // All four operations are read before the first new length. Lengths 7 7 7 7 with
            // operations 0 1 2 3 and then the bits 1010 become 7 8 6 10.
            for (int k = 0; k < 4; ++k) {
                if (ops[k] == 3)
                    lengths[k] = int(GetBits(4));
                else if (ops[k] == 2)
                    --lengths[k];
                else if (ops[k] == 1)
                    ++lengths[k];
            }
            // Even samples first (lengths 0 and 1), then odd (2 and 3); a
            // damaged file can drive a length below 0 or past 32, which is
            // read as 0 or 32 bits.
            for (int odd = 0; odd < 2; ++odd) {
                for (int c = odd; c < 16; c += 2) {
                    const int width = std::clamp(lengths[2 * odd + (c >> 3)], 0, 32);
                    const int diff = SignExtend(GetBits(width), width);
                    const qint64 x = b + c;
                    // The difference is read even for a position past the row's end: with 20
                    // samples, the second block's even positions 20 to 30 come before its odd
                    // position 17, which would otherwise be decoded from the wrong bits.
                    if (x >= count) continue;
                    int prediction = 128;
                    // Even samples look one row up and odd ones two rows up. Otherwise the whole
                    // block shares the previous block's last even or last odd sample, and the
                    // first block uses 128.
                    if (fromAbove)
                        prediction = Above(odd ? m_beforePrevious : m_previous, qint32(x));
                    else if (b > 0)
                        prediction = row[b - 2 + odd];
                    row[x] = quint16(quint32(prediction) + quint32(diff));
                }
            }
        }
    } catch (const FileFormatError&) {
        return 0;
    }
    // Swapping first keeps the old previous row as the one before it; assigning first would lose
    // it. Only a complete row gets here.
    m_beforePrevious.swap(m_previous);
    m_previous.assign(row, row + count);
    ++m_rowCounter;
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
