// The decoder of Nikon's compressed raw data: Huffman-coded differences from
// the same colour two columns left (two rows up in the first two columns),
// mapped through the camera's linearisation curve.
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

// Owns the bit reader, the code tree in use, the two pairs of vertical
// predictors (one per row parity), the curve and the row counter; all persist
// from row to row, so rows are decoded in order from the first.
class NikonHuffmanCodec : public BaseCodec
{
public:
    // `tableIndex` picks one of the six built-in codes; from `splitRow` (0:
    // never) on the next table is used. An empty curve stands for 1000
    // entries of 4 x i, and then the vertical predictors all start at 500
    // whatever `predictors` holds; otherwise they are predictors[0..3], the
    // first pair then the second (a null pointer gives zeros). A table index
    // above 5, or above 4 with a split row, has no code: such a codec
    // decodes nothing.
    NikonHuffmanCodec(BaseReadWrite* stream, quint32 tableIndex, quint32 splitRow, const quint16* predictors,
                      const std::vector<quint16>& curve);
    ~NikonHuffmanCodec() override;

    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree); }
    int GetBits(int count) { return m_bits.GetBits(count); }

    using BaseCodec::DecodeRow;
    // One row: n, or the samples stored before the data ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    // The tree of a built-in table (0 to 5); null for any other index.
    static boost::shared_ptr<HuffmanNode> BuiltInTree(quint32 tableIndex);

    static constexpr quint32 TableCount = 6;

private:
    MsbBitReader m_bits;
    boost::shared_ptr<HuffmanNode> m_tree;
    quint32 m_tableIndex;
    quint32 m_splitRow;
    qint16 m_vertical[2][2] = {};
    std::vector<quint16> m_curve;
    quint32 m_rowCounter = 0;
    qint32 m_lastCurveIndex = 0;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
