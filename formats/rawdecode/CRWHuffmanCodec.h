// The decoder of the compressed raw data of CRW files: blocks of 64 samples
// coded with one of three built-in pairs of code trees, with the 2-bit low
// parts of 12-bit data stored apart at the start of the raw data.
#pragma once

#include "formats/rawdecode/HuffmanLookup.h"
#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

#include <boost/shared_ptr.hpp>

namespace Qorva {
namespace Document {
namespace FileFormat {

class HuffmanNode;

namespace Codecs {

// Owns the bit reader, the two trees with their lookup tables, the current
// block, the running sums (carry of the blocks' first differences, base
// values of even and odd positions), the count of samples produced and where
// the next low parts lie. Blocks run across rows; the base values restart at
// every row start.
class CRWHuffmanCodec : public BaseCodec
{
public:
    // With low parts: they start at the stream's position, and the coded
    // data follows them, rowWidth x rowCount / 4 bytes on.
    CRWHuffmanCodec(BaseReadWrite* stream, quint32 rowWidth, quint32 rowCount, quint32 tableIndex);
    // Without low parts: the coded data starts at the stream's position.
    CRWHuffmanCodec(BaseReadWrite* stream, quint32 rowWidth, quint32 tableIndex);
    ~CRWHuffmanCodec() override;

    int GetBit() { return m_bits.GetBit(); }
    int GetBits(int count) { return m_bits.GetBits(count); }
    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree); }
    // Decodes the next block of 64 samples; the end of the data throws
    // FileFormatError.
    void GetBuffer();

    using BaseCodec::DecodeRow;
    // n samples; on a failed block, the samples stored before it. A row width
    // of 0 decodes nothing.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    // The two trees of a built-in table; indices above 2 count as 2.
    static boost::shared_ptr<HuffmanNode> FirstTree(quint32 tableIndex);
    static boost::shared_ptr<HuffmanNode> SecondTree(quint32 tableIndex);

private:
    void ReadLowParts();

    JpegBitReader m_bits;
    quint32 m_rowWidth;
    boost::shared_ptr<HuffmanNode> m_trees[2];
    HuffmanLookup m_lookups[2];
    quint16 m_block[64] = {};
    // Wrapping: only their low 16 bits ever reach a sample.
    quint32 m_carry = 0;
    quint32 m_base[2] = {0, 0};
    int m_blockPosition = 64;
    quint64 m_sampleCounter = 0;
    bool m_hasLowParts = false;
    quint64 m_lowPosition = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
