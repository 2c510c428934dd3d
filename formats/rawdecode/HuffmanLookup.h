// The short codes of a Huffman code tree as one table indexed by the next
// bits of the data, so that a decoder resolves most codes with one look
// instead of a walk of one node per bit.
#pragma once

#include <QtGlobal>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

class HuffmanNode;

// Owns the table; keeps no reference to the tree it was built from.
class HuffmanLookup
{
public:
    static constexpr int Bits = 11;

    // Empty: every entry sends the decoder to the tree walk.
    HuffmanLookup() = default;
    explicit HuffmanLookup(const HuffmanNode* tree) { Build(tree); }

    // Entry for the tree as the bit readers walk it (child 0 for a 0 bit):
    // a leaf reached within Bits bits, or a missing branch there (which the
    // walk reads as 0), gives its value and the bits it took; a longer path,
    // a leaf at the root or no tree at all give no entry.
    void Build(const HuffmanNode* tree);

    // (length << 8) | value of the code the Bits bits `index` start with;
    // 0 when the table does not resolve them.
    quint16 Entry(unsigned index) const { return m_entries.empty() ? 0 : m_entries[index]; }

private:
    void Fill(const HuffmanNode* node, unsigned code, int depth);
    void Set(unsigned code, int depth, quint8 value);

    std::vector<quint16> m_entries;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
