// The decoder of the lossless JPEG data of CR2 files (predictor 1): the CR2
// reader parses the frame and hands over the code tables and the counts.
#pragma once

#include "formats/rawdecode/HuffmanLookup.h"
#include "formats/rawdecode/MsbBitReader.h"
#include "formats/stream/BaseCodec.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class HuffmanNode;

namespace Codecs {

// Owns the bit reader, the code trees of the DHT payload with their lookup
// tables, the table chosen
// per component and the running values: the last value of each component in
// the current call and the first-column value of each component, which
// carries from call to call (the reader makes one call per frame row).
class CanonHuffmanCodec : public BaseCodec
{
public:
    // `dhtPayload`: the DHT segment's bytes after its length, one table after
    // another; `initialPredictor`: 2^(P-1) for the frame precision P;
    // `components`: frame components plus the extra ones; `extraCount`: the
    // extra components of a subsampled frame. Components 0 to extraCount
    // use the first table, the others the second. A codec without the tables
    // it needs, or with no or more than six components, decodes nothing.
    CanonHuffmanCodec(BaseReadWrite* stream, const std::vector<quint8>& dhtPayload, qint32 initialPredictor,
                      quint32 components, quint32 extraCount);
    ~CanonHuffmanCodec() override;

    int GetBit() { return m_bits.GetBit(); }
    int GetBits(int count) { return m_bits.GetBits(count); }
    int GetHufValue(const HuffmanNode* tree) { return m_bits.GetHufValue(tree); }

    using BaseCodec::DecodeRow;
    // Groups of one sample per component, so n must be a multiple of the
    // component count (0 otherwise). n, or the samples stored before the data
    // ended.
    qint32 DecodeRow(quint16* row, qint32 count) override;

    int TableCount() const { return int(m_tables.size()); }

    static constexpr quint32 MaxComponents = 6;

private:
    JpegBitReader m_bits;
    std::vector<boost::shared_ptr<HuffmanNode>> m_tables;
    // The short codes of each tree, in the same order.
    std::vector<HuffmanLookup> m_lookups;
    int m_selectors[MaxComponents] = {};
    // Wrapping: only their low 16 bits ever reach a sample.
    std::vector<quint32> m_left;
    std::vector<quint32> m_vertical;
    quint32 m_extraCount;
    bool m_usable = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
