// The decoder of Olympus's compressed raw data: per sample 2 low bits, a sign
// and a magnitude whose raw low part adapts its width to the recent
// magnitudes, added to a gradient prediction from the same colour.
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

// Owns the bit reader, the unary code of the magnitudes' high parts and two
// row buffers of the row width: at the start of a row, A holds the row two
// above and B the row above. Each call must be one whole row, in order.
class OlympusHuffmanCodec : public BaseCodec
{
public:
    OlympusHuffmanCodec(BaseReadWrite* stream, quint32 rowWidth);
    ~OlympusHuffmanCodec() override;

    // The high-part tree is walked with every bit inverted: k zero bits and a
    // 1 give k, twelve zero bits give 12.
    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree, /*inverted=*/true); }
    int GetBits(int count) { return m_bits.GetBits(count); }

    using BaseCodec::DecodeRow;
    // n, or the samples stored before the data ended (the row buffers then
    // keep their partial update and are not exchanged). Rows of fewer than
    // 2 samples or more than the row width give 0 and read nothing.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    // The width of a magnitude's raw low part, from the previous magnitude and
    // the count of small ones before it.
    static int LowWidth(int magnitude, int smallCount);
    // The prediction of a column from two or more: W two columns left, N two
    // rows up, NW two up and two left.
    static int Predict(int w, int n, int nw);

private:
    MsbBitReader m_bits;
    boost::shared_ptr<HuffmanNode> m_tree;
    std::vector<quint16> m_rowA;
    std::vector<quint16> m_rowB;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
