// Building the Huffman code trees of the camera raw decoders.
#include "formats/stream/HuffmanNode.h"

#include <map>
#include <utility>

namespace Qorva {
namespace Document {
namespace FileFormat {

HuffmanNode::~HuffmanNode()
{
    delete child[0];
    delete child[1];
}

HuffmanNode* HuffmanNode::AddNode(HuffmanNode*& slot, unsigned depth, quint8 value)
{
    if (!slot) {
        slot = new HuffmanNode;
    } else if (!slot->child[0]) {
        return nullptr; // a leaf already holds this code
    }
    if (depth == 0) {
        slot->value = value;
        return slot;
    }
    // Codes arrive in order of non-decreasing length, so a node created here
    // always finds room to the left and a failed search creates nothing.
    if (HuffmanNode* node = AddNode(slot->child[0], depth - 1, value)) return node;
    return AddNode(slot->child[1], depth - 1, value);
}

HuffmanNode* HuffmanNode::BuildTree(const quint8* counts, const quint8* values, std::size_t valueCount)
{
    std::size_t needed = 0;
    for (int i = 0; i < 16; ++i)
        needed += counts[i];
    if (needed > valueCount) return nullptr;
    HuffmanNode* root = nullptr;
    std::size_t next = 0;
    for (unsigned length = 1; length <= 16; ++length) {
        for (unsigned k = 0; k < counts[length - 1]; ++k) {
            if (!AddNode(root, length, values[next++])) {
                delete root;
                return nullptr;
            }
        }
    }
    return root;
}

HuffmanNode* HuffmanNode::BuildTree(const std::vector<quint8>& pairs)
{
    // By code byte; a later pair with the same code replaces the earlier.
    std::map<quint8, std::pair<unsigned, std::size_t>> byCode;
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2)
        byCode[pairs[k + 1]] = {pairs[k] > 8 ? 8u : unsigned(pairs[k]), k / 2};
    HuffmanNode* root = new HuffmanNode;
    for (const auto& [code, entry] : byCode) {
        HuffmanNode* node = root;
        for (unsigned bit = 0; bit < entry.first; ++bit) {
            const int b = (code >> (7 - bit)) & 1;
            if (!node->child[b]) node->child[b] = new HuffmanNode;
            node = node->child[b];
        }
        node->value = quint8(entry.second);
    }
    return root;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
