// Fuzz target of the Huffman tree builders: the first byte chooses counts or
// pairs; the tree is then walked along the input's bits as a decoder would.
#include "formats/stream/HuffmanNode.h"
#include "formats/stream/fuzz/FuzzSupport.h"

using namespace LarkfenFuzz;
using Qorva::Document::FileFormat::HuffmanNode;

namespace {

void Walk(const HuffmanNode* root, const std::uint8_t* bits, std::size_t size)
{
    std::size_t bit = 0;
    const std::size_t total = size * 8;
    while (bit < total) {
        const HuffmanNode* node = root;
        int depth = 0;
        while (node && node->child[0] && bit < total) {
            node = node->child[(bits[bit / 8] >> (7 - bit % 8)) & 1];
            ++bit;
            if (++depth > 16) Fail(); // no code is longer than 16 bits
        }
        if (depth == 0) ++bit;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    HuffmanNode* root = nullptr;
    if (data[0] & 1) {
        std::uint8_t counts[16] = {};
        for (std::size_t i = 0; i < 16 && 1 + i < size; ++i)
            counts[i] = data[1 + i];
        const std::size_t valuesAt = std::min<std::size_t>(size, 17);
        root = HuffmanNode::BuildTree(counts, data + valuesAt, size - valuesAt);
    } else {
        root = HuffmanNode::BuildTree(std::vector<quint8>(data + 1, data + size));
        if (!root) Fail(); // the pair form never fails
    }
    if (root) Walk(root, data, size);
    delete root;
    return 0;
}
