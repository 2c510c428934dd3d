// Sony Huffman rows: the fixed code and the interleaved running sum.
#include "formats/rawdecode/SonyHuffmanCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

SonyHuffmanCodec::SonyHuffmanCodec(BaseReadWrite* stream) : BaseCodec(stream), m_bits(stream)
{
    static const quint8 counts[16] = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0};
    static const quint8 values[18] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    m_tree.reset(HuffmanNode::BuildTree(counts, values, sizeof values));
}

SonyHuffmanCodec::~SonyHuffmanCodec() = default;

qint32 SonyHuffmanCodec::DecodeRow(quint16* row, qint32 count)
{
    if (count < 0) return 0;
    const ByteSource::RowScope giveBack(m_bits.Source());
    const HuffmanNode* tree = m_tree.get();
    qint32 decoded = 0;
    try {
        // The even positions, then (only when n is even) the odd ones.
        for (int start = 0; start < 2; ++start) {
            if (start == 1 && (count & 1)) break;
            for (qint32 x = start; x < count; x += 2) {
                const int length = GetHufValue(tree);
                m_sum += SignedDifference(m_bits.GetBits(length), length);
                row[x] = quint16(m_sum);
                ++decoded;
            }
        }
    } catch (const FileFormatError&) {
        return decoded;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
