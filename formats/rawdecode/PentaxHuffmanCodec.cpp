// Pentax rows: the code from the maker note and lossless-JPEG-style
// prediction per colour.
#include "formats/rawdecode/PentaxHuffmanCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

#include <algorithm>
#include <numeric>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

HuffmanNode* PentaxHuffmanCodec::BuildDescribedTree(const std::vector<quint8>& b)
{
    if (b.size() < 2) return nullptr;
    // Only the low four bits of b[1] matter: 1 gives 13 codes, while 4 gives 0 and is refused.
    // From offset 14 come k two-byte code words, high byte first, then k one-byte lengths, so 13
    // codes need 53 bytes.
    const std::size_t k = (b[1] + 12) & 15;
    if (k == 0 || b.size() < 14 + 3 * k) return nullptr;
    quint16 codes[16];
    quint8 counts[16] = {};
    for (std::size_t i = 0; i < k; ++i) {
        codes[i] = quint16(b[14 + 2 * i] << 8 | b[15 + 2 * i]);
        const quint8 length = b[14 + 2 * k + i];
        // The length indexes `counts` on the next line, so 0 or anything above 16 would fall
        // outside the array.
        if (length < 1 || length > 16) return nullptr;
        ++counts[length - 1];
    }
    // The leaves carry the indices in the order of their code words.
    quint8 values[16];
    std::iota(values, values + k, quint8(0));
    // Code words 0x8000, 0x0000, 0x4000 for indices 0, 1, 2 give the order 1, 2, 0.
    std::stable_sort(values, values + k, [&](quint8 l, quint8 r) { return codes[l] < codes[r]; });
    return HuffmanNode::BuildTree(counts, values, k);
}

// A refused description leaves the tree null, and DecodeRow then returns 0 without reading.
PentaxHuffmanCodec::PentaxHuffmanCodec(BaseReadWrite* stream, const std::vector<quint8>& description)
    : BaseCodec(stream), m_bits(stream), m_tree(BuildDescribedTree(description))
{
}

PentaxHuffmanCodec::~PentaxHuffmanCodec() = default;

qint32 PentaxHuffmanCodec::DecodeRow(quint16* row, qint32 count)
{
    if (!m_tree) return 0;
    const ByteSource::RowScope giveBack(m_bits.Source());
    qint16* vertical = m_vertical[m_rowCounter & 1];
    qint16 horizontal[2] = {0, 0};
    const HuffmanNode* tree = m_tree.get();
    qint32 x = 0;
    try {
        for (; x < count; ++x) {
            const int length = GetHufValue(tree);
            // The leaf is the bit length of the difference that follows it in the data.
            const int diff = SignedDifference(m_bits.GetBits(length), length);
            if (x < 2) {
                vertical[x] = qint16(vertical[x] + diff);
                // The first two columns also start the row's running values; later columns leave
                // the vertical pair alone, ready for the row two below.
                horizontal[x] = vertical[x];
            } else {
                horizontal[x & 1] = qint16(horizontal[x & 1] + diff);
            }
            row[x] = quint16(horizontal[x & 1]);
        }
    } catch (const FileFormatError&) {
        return x;
    }
    // Reached only by a complete row: one cut short keeps the counter, so the next call uses the
    // same vertical pair.
    ++m_rowCounter;
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
