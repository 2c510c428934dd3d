// Most-significant-bit-first reading and tree walks of the raw decoders.
#include "formats/rawdecode/MsbBitReader.h"

#include "formats/stream/HuffmanNode.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

int MsbBitReader::GetBits(int count)
{
    quint32 result = 0;
    // Whole runs of the current byte at a time: the decoders spend most of
    // their time here.
    while (count > 0) {
        if (m_bitIndex < 0) Refill();
        const int available = m_bitIndex + 1;
        const int take = std::min(available, count);
        const quint32 bits = (quint32(m_byte) >> (available - take)) & ((1u << take) - 1);
        result = (result << take) | bits;
        m_bitIndex -= take;
        count -= take;
    }
    return int(result);
}

int MsbBitReader::GetHufValue(const HuffmanNode* tree, bool inverted)
{
    const HuffmanNode* node = tree;
    if (!node) return 0;
    const int flip = inverted ? 1 : 0;
    while (node->child[0]) {
        node = node->child[NextBit() ^ flip];
        if (!node) return 0;
    }
    return node->value;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
