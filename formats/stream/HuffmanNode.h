// The binary code tree that the camera raw Huffman decoders walk bit by bit.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// A node owns its two children, so deleting the root deletes the tree. Child 0
// follows a 0 bit, child 1 a 1 bit; a node without child 0 is a leaf.
class HuffmanNode
{
public:
    HuffmanNode() = default;
    HuffmanNode(const HuffmanNode&) = delete;
    HuffmanNode& operator=(const HuffmanNode&) = delete;
    ~HuffmanNode();

    // Places a leaf at the leftmost free position at that depth below the
    // slot; null when every position there is taken (nothing is then added).
    static HuffmanNode* AddNode(HuffmanNode*& slot, unsigned depth, quint8 value);

    // Canonical codes from 16 counts (entry i: codes of length i + 1) and the
    // values in code order. Null, with nothing allocated, when the codes do
    // not fit, when all counts are 0, or when the counts need more than
    // valueCount values.
    static HuffmanNode* BuildTree(const quint8* counts, const quint8* values, std::size_t valueCount);

    // From (length, code) byte pairs: the code's top `length` bits lead to the
    // node that gets the pair's index. Lengths above 8 count as 8.
    static HuffmanNode* BuildTree(const std::vector<quint8>& pairs);

    quint8 value = 0;
    HuffmanNode* child[2] = {nullptr, nullptr};
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
