// The decoder of Sony's Huffman-coded raw data: one running sum of
// differences over the whole image, each call filling its even positions
// first and then its odd ones.
#pragma once

#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

#include <boost/shared_ptr.hpp>

namespace Qorva {
namespace Document {
namespace FileFormat {

class HuffmanNode;

namespace Codecs {

// Owns the bit reader, the fixed code tree and the running sum, which is never
// reset: each call continues it.
class SonyHuffmanCodec : public BaseCodec
{
public:
    explicit SonyHuffmanCodec(BaseReadWrite* stream);
    ~SonyHuffmanCodec() override;

    // The tree is walked with every bit inverted (a 1 bit takes child 0).
    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree, /*inverted=*/true); }
    int GetBits(int count) { return m_bits.GetBits(count); }

    using BaseCodec::DecodeRow;
    // Positions 0, 2, 4, ... then 1, 3, ... (the odd ones only for an even
    // n): n, or the differences decoded before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

private:
    MsbBitReader m_bits;
    qint32 m_sum = 0;
    boost::shared_ptr<HuffmanNode> m_tree;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
