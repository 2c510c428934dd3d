// The bit reader shared by the Huffman-coded camera raw decoders: bytes taken
// one at a time from the stream and consumed from their most significant bit.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/stream/HuffmanNode.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The difference coding of these decoders: `length` bits whose top bit is 0
// stand for a negative difference, v - (2^length - 1); a length of 0 is 0.
inline int SignedDifference(int v, int length)
{
    if (length <= 0) return 0;
    return (v >> (length - 1)) & 1 ? v : v - ((1 << length) - 1);
}

// Holds the bits not yet consumed of the bytes taken, and the byte source it
// takes bytes from; the end of the data surfaces as the stream's
// FileFormatError. A decoder gives the source's read-ahead back at the end of
// each row (ByteSource::RowScope). These formats have no 0xFF stuffing.
class MsbBitReader
{
public:
    explicit MsbBitReader(BaseReadWrite* stream) : m_source(stream) {}

    // `count` bits (0 to 31), the first read the most significant; 0 for a
    // count of 0 or below, reading nothing. Inline, as the tree walk below:
    // the decoders spend most of their time in these two.
    int GetBits(int count)
    {
        if (count <= 0) return 0;
        // Bytes are taken only as the bits are needed, so the source stands
        // after the last byte used.
        while (m_bitsHeld < count) {
            m_held = (m_held << 8) | m_source.Next();
            m_bitsHeld += 8;
        }
        m_bitsHeld -= count;
        return int((m_held >> m_bitsHeld) & ((quint64(1) << count) - 1));
    }

    // Walks the tree from the root, child 0 for a 0 bit (child 1 when
    // `inverted`), until a node without child 0. A missing branch, or no tree
    // at all, gives 0.
    int GetHufValue(const HuffmanNode* tree, bool inverted = false)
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

    ByteSource& Source() { return m_source; }

private:
    int NextBit()
    {
        if (m_bitsHeld == 0) {
            m_held = m_source.Next();
            m_bitsHeld = 8;
        }
        return int(m_held >> --m_bitsHeld) & 1;
    }

    ByteSource m_source;
    // The bits taken from the source and not yet consumed are the low
    // m_bitsHeld bits of m_held: the rest of the current byte, and whole
    // bytes only while a GetBits needs them.
    quint64 m_held = 0;
    int m_bitsHeld = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
