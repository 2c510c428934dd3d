// Nikon Huffman rows: the built-in code tables, the difference coding with a
// shift, and the curve lookup.
#include "formats/rawdecode/NikonHuffmanCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// Counts of code lengths 1 to 16, then the values in code order; a value's
// low four bits are the difference length, its high four bits the shift.
struct NikonTable
{
    // counts[i] is the number of codes that are i + 1 bits long. In the first table one code has 2
    // bits and five have 3, so 0x05 takes the 2-bit code and the next five values the 3-bit ones.
    quint8 counts[16];
    quint8 values[16];
    // Equals the sum of `counts`. Entries of `values` past it are zero fill, and since 0x00 is
    // also a real value, the end can't be told from the values themselves.
    quint8 valueCount;
};

const NikonTable kTables[NikonHuffmanCodec::TableCount] = {
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00},
     14},
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x39, 0x5A, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0B, 0x0C, 0x0C},
     14},
    {{0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0A, 0x0B, 0x0C},
     13},
    {{0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
     {0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E},
     15},
    {{0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0},
     {0x08, 0x5C, 0x4B, 0x3A, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0D, 0x0E},
     15},
    {{0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0A, 0x03, 0x0B, 0x0C, 0x02, 0x00, 0x01, 0x0D, 0x0E},
     15},
};

} // namespace

boost::shared_ptr<HuffmanNode> NikonHuffmanCodec::BuiltInTree(quint32 tableIndex)
{
    if (tableIndex >= TableCount) return {};
    const NikonTable& table = kTables[tableIndex];
    return boost::shared_ptr<HuffmanNode>(
        HuffmanNode::BuildTree(table.counts, table.values, table.valueCount));
}

NikonHuffmanCodec::NikonHuffmanCodec(BaseReadWrite* stream, quint32 tableIndex, quint32 splitRow,
                                     const quint16* predictors, const std::vector<quint16>& curve)
    : BaseCodec(stream), m_bits(stream), m_tableIndex(tableIndex), m_splitRow(splitRow), m_curve(curve)
{
    // With a split row the following table must exist too.
    const bool usable = tableIndex < TableCount && (splitRow == 0 || tableIndex + 1 < TableCount);
    // Because the table after the split was checked too, the switch in DecodeRow can't ask for a
    // table that does not exist.
    if (usable) m_tree = BuiltInTree(tableIndex);
    if (m_curve.empty()) {
        m_curve.resize(1000);
        for (int i = 0; i < 1000; ++i)
            m_curve[std::size_t(i)] = quint16(4 * i);
        for (auto& pair : m_vertical)
            pair[0] = pair[1] = 500;
    } else if (predictors) {
        m_vertical[0][0] = qint16(predictors[0]);
        m_vertical[0][1] = qint16(predictors[1]);
        m_vertical[1][0] = qint16(predictors[2]);
        m_vertical[1][1] = qint16(predictors[3]);
    }
    // The curve has at least one entry by now, so size - 1 can't wrap. The index comes from a
    // signed 16-bit value, hence the ceiling of 0x7FFF; the default curve gives 999.
    m_lastCurveIndex = qint32(std::min<std::size_t>(m_curve.size() - 1, 0x7FFF));
}

NikonHuffmanCodec::~NikonHuffmanCodec() = default;

qint32 NikonHuffmanCodec::DecodeRow(quint16* row, qint32 count)
{
    if (!m_tree || count < 0) return 0;
    const ByteSource::RowScope giveBack(m_bits.Source());
    // Compared before the counter goes up, so a split row of 100 changes the tree at the start of
    // the 101st call. The vertical predictors carry on across the change.
    if (m_splitRow != 0 && m_splitRow == m_rowCounter) m_tree = BuiltInTree(m_tableIndex + 1);
    ++m_rowCounter;
    qint16* vertical = m_vertical[m_rowCounter & 1];
    qint16 horizontal[2] = {0, 0};
    const HuffmanNode* tree = m_tree.get();
    qint32 x = 0;
    try {
        for (; x < count; ++x) {
            const int leaf = m_bits.GetHufValue(tree);
            const int length = leaf & 15;
            const int shift = leaf >> 4;
            int diff = 0;
            if (length > 0) {
                // Only the top length - shift bits are stored; half a step stands in for the rest.
                // Leaf 0x39 means length 9 and shift 3, so six bits are read, and v = 40 gives (81
                // << 3) >> 1 = 324.
                const int v = m_bits.GetBits(length - shift);
                diff = ((2 * v + 1) << shift) >> 1;
                // A clear top bit marks a negative difference. With leaf 0x39 and v = 5, diff is
                // 44, bit 8 is clear and 44 - 512 = -468; with length 3, shift 0 and v = 2 it is 2
                // - 7 = -5.
                if (!((diff >> (length - 1)) & 1)) diff -= shift == 0 ? (1 << length) - 1 : 1 << length;
            }
            if (x < 2) {
                vertical[x] = qint16(vertical[x] + diff);
                horizontal[x] = vertical[x];
            } else {
                horizontal[x & 1] = qint16(horizontal[x & 1] + diff);
            }
            // Only the index is clamped. The predictor keeps its out-of-range value, since the
            // next difference of this colour is relative to it.
            const qint32 index = std::clamp<qint32>(horizontal[x & 1], 0, m_lastCurveIndex);
            row[x] = m_curve[std::size_t(index)];
        }
    } catch (const FileFormatError&) {
        return x;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
