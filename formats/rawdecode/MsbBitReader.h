// The bit reader shared by the Huffman-coded camera raw decoders: bytes taken
// one at a time from the stream and consumed from their most significant bit.
#pragma once

#include "formats/rawdecode/ByteSource.h"
#include "formats/rawdecode/HuffmanLookup.h"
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

// A difference of `length` bits in the JPEG-style coding, as far as the
// decoders keep it: they add it to 16-bit values, so only its value modulo
// 2^16 matters. Lengths above 16, which no valid stream holds (a code table
// may name any byte), are read in full so that the bits after them stay in
// step, and give that value modulo 2^16.
template <typename Reader> int ReadDifference(Reader& bits, int length)
{
    if (length <= 16) return SignedDifference(bits.GetBits(length), length);
    const int top = bits.GetBit();
    int low = 0;
    for (int rest = length - 1; rest > 0;) {
        const int chunk = rest < 16 ? rest : 16;
        low = ((low << chunk) | bits.GetBits(chunk)) & 0xFFFF;
        rest -= chunk;
    }
    // v - (2^length - 1) is v + 1 modulo 2^16 when the top bit is 0.
    return top ? low : (low + 1) & 0xFFFF;
}

// Holds the bits not yet consumed of the bytes taken, and the byte source it
// takes bytes from; the end of the data surfaces as the stream's
// FileFormatError. A decoder gives the source's read-ahead back at the end of
// each row (ByteSource::RowScope). Most of these formats have no 0xFF
// stuffing; in the JPEG-style data (`SkipsAfterFF`) the byte after each 0xFF
// is read and dropped unseen, so no marker is ever recognised in the data.
template <bool SkipsAfterFF> class BasicMsbBitReader
{
public:
    explicit BasicMsbBitReader(BaseReadWrite* stream) : m_source(stream) {}

    // `count` bits (0 to 31), the first read the most significant; 0 for a
    // count of 0 or below, reading nothing. Inline, as the tree walk below:
    // the decoders spend most of their time in these two.
    int GetBits(int count)
    {
        if (count <= 0) return 0;
        // Bytes are taken only as the bits are needed, so the source stands
        // after the last byte used.
        while (m_bitsHeld < count) {
            m_held = (m_held << 8) | NextByte();
            m_bitsHeld += 8;
        }
        m_bitsHeld -= count;
        return int((m_held >> m_bitsHeld) & ((quint64(1) << count) - 1));
    }

    int GetBit() { return NextBit(); }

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

    // The same as GetHufValue(tree), with the codes the lookup (built from
    // that tree) resolves found in one look. For that look the reader takes
    // whole bytes ahead of need, but never past the end of the data and, in
    // the JPEG-style data, never a 0xFF (a marker may follow it that a
    // restart has to find): the source then stands at most two bytes further
    // on, and only where more coded data follows.
    int GetHufValue(const HuffmanNode* tree, const HuffmanLookup& lookup)
    {
        if (FillAhead(HuffmanLookup::Bits)) {
            const unsigned index =
                unsigned(m_held >> (m_bitsHeld - HuffmanLookup::Bits)) & ((1u << HuffmanLookup::Bits) - 1);
            const quint16 entry = lookup.Entry(index);
            if (entry != 0) {
                m_bitsHeld -= entry >> 8;
                return entry & 0xFF;
            }
        }
        return GetHufValue(tree);
    }

    // Drops the bits held, so that the next bit comes from a new byte.
    void Restart()
    {
        m_held = 0;
        m_bitsHeld = 0;
    }

    ByteSource& Source() { return m_source; }

private:
    int NextBit()
    {
        if (m_bitsHeld == 0) {
            m_held = NextByte();
            m_bitsHeld = 8;
        }
        return int(m_held >> --m_bitsHeld) & 1;
    }

    // Takes whole bytes until `count` bits are held, while they are at hand
    // as GetHufValue(tree, lookup) allows; false when fewer are held.
    bool FillAhead(int count)
    {
        while (m_bitsHeld < count) {
            if (m_source.Available() == 0) return false;
            const quint8 byte = *m_source.Ahead();
            if (SkipsAfterFF && byte == 0xFF) return false;
            m_source.Take(1);
            m_held = (m_held << 8) | byte;
            m_bitsHeld += 8;
        }
        return true;
    }

    quint8 NextByte()
    {
        const quint8 byte = m_source.Next();
        if (SkipsAfterFF && byte == 0xFF) m_source.Next();
        return byte;
    }

    ByteSource m_source;
    // The bits taken from the source and not yet consumed are the low
    // m_bitsHeld bits of m_held: the rest of the current byte, and whole
    // bytes only while a GetBits needs them.
    quint64 m_held = 0;
    int m_bitsHeld = 0;
};

using MsbBitReader = BasicMsbBitReader<false>;
using JpegBitReader = BasicMsbBitReader<true>;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
