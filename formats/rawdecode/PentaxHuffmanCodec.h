// The decoder of Pentax's compressed raw data: differences coded with the
// Huffman code that the maker note describes, predicted per colour from two
// columns left (two rows up in the first two columns).
#pragma once

#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class HuffmanNode;

namespace Codecs {

// Owns the bit reader, the code tree, the row counter and the two pairs of
// vertical predictors (one per row parity); all persist from row to row.
class PentaxHuffmanCodec : public BaseCodec
{
public:
    // `description`: the maker-note bytes; byte 1 gives the number of codes,
    // the 16-bit big-endian code words start at byte 14 and their lengths
    // follow them. A description without codes, with a length outside 1 to
    // 16, shorter than its codes need, or whose codes do not fit a code tree
    // leaves the codec without a tree: it then decodes nothing.
    PentaxHuffmanCodec(BaseReadWrite* stream, const std::vector<quint8>& description);
    ~PentaxHuffmanCodec() override;

    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree); }
    int GetBits(int count) { return m_bits.GetBits(count); }

    using BaseCodec::DecodeRow;
    // n, or the samples stored before the data ended (the row counter then
    // stays).
    qint32 DecodeRow(quint16* row, qint32 count) override;

    // The tree a description gives, or null where the codec would refuse it.
    static HuffmanNode* BuildDescribedTree(const std::vector<quint8>& description);

private:
    MsbBitReader m_bits;
    boost::shared_ptr<HuffmanNode> m_tree;
    quint32 m_rowCounter = 0;
    qint16 m_vertical[2][2] = {};
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
