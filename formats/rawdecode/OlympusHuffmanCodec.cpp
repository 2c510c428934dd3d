// Olympus rows: adaptive magnitudes, their running average and the gradient
// predictor.
#include "formats/rawdecode/OlympusHuffmanCodec.h"

#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

OlympusHuffmanCodec::OlympusHuffmanCodec(BaseReadWrite* stream, quint32 rowWidth)
    : BaseCodec(stream), m_bits(stream), m_rowA(rowWidth), m_rowB(rowWidth)
{
    static const quint8 counts[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0};
    static const quint8 values[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m_tree.reset(HuffmanNode::BuildTree(counts, values, sizeof values));
}

OlympusHuffmanCodec::~OlympusHuffmanCodec() = default;

namespace {

// Inline in the row loop; the public forms below are for the tests.
// The smallest width from 2 + 2t up at which (magnitude & 0xFFFF) >>
// (width + 2t) is 0, taken from the bit length of the magnitude.
inline int Width(int magnitude, int smallCount)
{
    const int t = smallCount < 3 ? 1 : 0;
    const quint32 low = quint32(magnitude) & 0xFFFF;
    const int length = low ? 32 - int(qCountLeadingZeroBits(low)) : 0;
    return std::max(2 + 2 * t, length - 2 * t);
}

inline int Prediction(int w, int n, int nw)
{
    const int dw = std::abs(w - nw);
    const int dn = std::abs(n - nw);
    if ((w < nw && nw < n) || (n < nw && nw < w)) {
        if (dw > 32 || dn > 32) return w + n - nw;
        return (w + n) >> 1;
    }
    return dw > dn ? w : n;
}

} // namespace

int OlympusHuffmanCodec::LowWidth(int magnitude, int smallCount)
{
    return Width(magnitude, smallCount);
}

int OlympusHuffmanCodec::Predict(int w, int n, int nw)
{
    return Prediction(w, n, nw);
}

qint32 OlympusHuffmanCodec::DecodeRow(quint16* row, qint32 count)
{
    if (count < 2 || quint64(count) > m_rowA.size()) return 0;
    const ByteSource::RowScope giveBack(m_bits.Source());
    // Magnitude, running average and count of small magnitudes, one set per
    // column parity, fresh in every row.
    int magnitude[2] = {0, 0};
    int average[2] = {0, 0};
    int small[2] = {0, 0};
    quint16* above2 = m_rowA.data();
    const HuffmanNode* tree = m_tree.get();
    qint32 x = 0;
    try {
        for (; x < count; ++x) {
            const int c = x & 1;
            const int width = Width(magnitude[c], small[c]);
            const int s = m_bits.GetBits(3);
            const int low = s & 3;
            const bool negative = s & 4;
            int high = GetHufValue(tree);
            if (high == 12) high = m_bits.GetBits(16 - width) >> 1;
            magnitude[c] = (high << width) | m_bits.GetBits(width);
            const int diff = (negative ? ~magnitude[c] : magnitude[c]) + average[c];
            average[c] = (diff * 3 + average[c]) >> 5;
            small[c] = magnitude[c] > 16 ? 0 : small[c] + 1;
            const int prediction = x < 2 ? above2[x] : Prediction(row[x - 2], above2[x], above2[x - 2]);
            row[x] = quint16(quint32(prediction) + ((quint32(diff) << 2) | quint32(low)));
            if (x >= 2) above2[x - 2] = row[x - 2];
        }
    } catch (const FileFormatError&) {
        return x;
    }
    above2[count - 2] = row[count - 2];
    above2[count - 1] = row[count - 1];
    std::swap(m_rowA, m_rowB);
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
