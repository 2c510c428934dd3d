// The table of a tree's short codes.
#include "formats/rawdecode/HuffmanLookup.h"

#include "formats/stream/HuffmanNode.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

void HuffmanLookup::Build(const HuffmanNode* tree)
{
    m_entries.assign(std::size_t(1) << Bits, 0);
    // A leaf at the root takes no bits at all, which an entry cannot say.
    if (tree && tree->child[0]) Fill(tree, 0, 0);
}

void HuffmanLookup::Set(unsigned code, int depth, quint8 value)
{
    const unsigned first = code << (Bits - depth);
    const unsigned count = 1u << (Bits - depth);
    std::fill_n(m_entries.begin() + std::ptrdiff_t(first), count, quint16((depth << 8) | value));
}

void HuffmanLookup::Fill(const HuffmanNode* node, unsigned code, int depth)
{
    if (!node->child[0]) {
        Set(code, depth, node->value);
        return;
    }
    if (depth == Bits) return;
    for (unsigned bit = 0; bit < 2; ++bit) {
        const HuffmanNode* child = node->child[bit];
        if (child)
            Fill(child, (code << 1) | bit, depth + 1);
        else
            Set((code << 1) | bit, depth + 1, 0);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
