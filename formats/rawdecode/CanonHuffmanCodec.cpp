// CR2 rows: the tables of the DHT payload, and differences from the previous
// sample of the same component, from the shared value of the subsampled
// components, or from the row above in the first group.
#include "formats/rawdecode/CanonHuffmanCodec.h"

#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

CanonHuffmanCodec::CanonHuffmanCodec(BaseReadWrite* stream, const std::vector<quint8>& dhtPayload,
                                     qint32 initialPredictor, quint32 components, quint32 extraCount)
    : BaseCodec(stream), m_bits(stream), m_extraCount(extraCount)
{
    // Tables follow each other while the next one starts inside the payload;
    // one whose values run past the payload's end is not taken.
    std::size_t at = 0;
    while (at < dhtPayload.size()) {
        if (dhtPayload.size() - at < 17) break;
        const quint8* counts = dhtPayload.data() + at + 1;
        std::size_t valueCount = 0;
        for (int i = 0; i < 16; ++i)
            valueCount += counts[i];
        if (dhtPayload.size() - at - 17 < valueCount) break;
        m_tables.emplace_back(HuffmanNode::BuildTree(counts, counts + 16, valueCount));
        m_lookups.emplace_back(m_tables.back().get());
        at += 17 + valueCount;
    }
    if (components < 1 || components > MaxComponents) return;
    bool needsSecond = false;
    for (quint32 c = 0; c < components; ++c) {
        m_selectors[c] = c <= extraCount ? 0 : 1;
        needsSecond = needsSecond || c > extraCount;
    }
    m_left.assign(components, 0);
    m_vertical.assign(components, quint32(initialPredictor));
    m_usable = m_tables.size() >= (needsSecond ? 2u : 1u);
}

CanonHuffmanCodec::~CanonHuffmanCodec() = default;

qint32 CanonHuffmanCodec::DecodeRow(quint16* row, qint32 count)
{
    const qint32 components = qint32(m_left.size());
    if (!m_usable || count <= 0 || count % components != 0) return 0;
    const ByteSource::RowScope giveBack(m_bits.Source());
    const HuffmanNode* tables[MaxComponents];
    const HuffmanLookup* lookups[MaxComponents];
    for (qint32 c = 0; c < components; ++c) {
        tables[c] = m_tables[std::size_t(m_selectors[c])].get();
        lookups[c] = &m_lookups[std::size_t(m_selectors[c])];
    }
    const quint32 extra = m_extraCount;
    quint32 shared = 0;
    qint32 index = 0;
    qint32 c = 0;
    try {
        for (; index < count; index += components) {
            for (c = 0; c < components; ++c) {
                const int diff = ReadDifference(m_bits, m_bits.GetHufValue(tables[c], *lookups[c]));
                quint32& left = m_left[std::size_t(c)];
                if (extra != 0 && quint32(c) <= extra && (index != 0 || c != 0)) {
                    left = shared + quint32(diff);
                } else if (index > 0) {
                    left += quint32(diff);
                } else {
                    m_vertical[std::size_t(c)] += quint32(diff);
                    left = m_vertical[std::size_t(c)];
                }
                if (quint32(c) <= extra) shared = left;
                row[index + c] = quint16(left);
            }
        }
    } catch (const FileFormatError&) {
        return index + c;
    }
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
