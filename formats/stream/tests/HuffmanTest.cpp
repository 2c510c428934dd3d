// Huffman code trees: canonical codes from counts, refusals that leave nothing
// allocated (the leak checker watches), and trees from (length, code) pairs.
#include "formats/stream/HuffmanNode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using Qorva::Document::FileFormat::HuffmanNode;

namespace {

// A node without child 0 counts as a leaf even if it has a child 1, so this suits trees filled
// from the 0 side. A missing child 1 simply adds no entry to the map.
void CollectLeaves(const HuffmanNode* node, const std::string& path, std::map<std::string, int>& out)
{
    if (!node) return;
    if (!node->child[0]) {
        out[path] = node->value;
        return;
    }
    CollectLeaves(node->child[0], path + "0", out);
    CollectLeaves(node->child[1], path + "1", out);
}

// The decoders' walk: -1 when the bits run out; *used tells how many it took.
int Walk(const HuffmanNode* root, const std::string& bits, std::size_t* used)
{
    const HuffmanNode* node = root;
    std::size_t i = 0;
    // Only child 0 decides whether to go on. A node holding nothing but a child 1 ends the walk
    // there, and its own value is returned.
    while (node->child[0]) {
        if (i >= bits.size()) return -1;
        node = node->child[bits[i++] - '0'];
        if (!node) {
            *used = i;
            // Reached only through a missing child 1, as the loop condition has ruled out a null
            // child 0. The bit that led here is counted in *used.
            return 0;
        }
    }
    *used = i;
    return node->value;
}

TEST(HuffmanTree, LuminanceDcTableGivesCanonicalCodes)
{
    // counts[i] is the number of codes of i + 1 bits. One 2-bit code takes 00, five 3-bit codes
    // take 010 to 110, then each length from 4 to 9 has one code, 1110 up to 111111110: twelve in
    // all, matching the values.
    const quint8 counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const quint8 values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(counts, values, 12));
    ASSERT_TRUE(root);
    std::map<std::string, int> leaves;
    CollectLeaves(root.get(), "", leaves);
    const std::map<std::string, int> expected = {
        {"00", 0},   {"010", 1},   {"011", 2},    {"100", 3},     {"101", 4},       {"110", 5},
        {"1110", 6}, {"11110", 7}, {"111110", 8}, {"1111110", 9}, {"11111110", 10}, {"111111110", 11},
    };
    EXPECT_EQ(leaves, expected);
}

struct RefusedCase
{
    // Becomes the test's name suffix, so it must be unique and hold only characters gtest accepts.
    const char* name;
    quint8 counts[16];
    std::size_t valueCount;
};

class HuffmanRefused : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(HuffmanRefused, GivesNullWithNothingAllocated)
{
    // Sixteen values cover the counts of every case; only the last case passes a smaller
    // valueCount, so the others must be refused for their counts alone.
    const quint8 values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(HuffmanNode::BuildTree(GetParam().counts, values, GetParam().valueCount), nullptr);
}

// One bit gives two codes, so {3} is one too many; {2, 1} and {0, 0, 8, 1} fill a level and leave
// no prefix for a longer code. {1, 2} would fit as 0, 10, 11, but its three codes exceed the two
// values.
INSTANTIATE_TEST_SUITE_P(Counts, HuffmanRefused,
                         ::testing::Values(RefusedCase{"ThreeCodesOfLengthOne", {3}, 16},
                                           RefusedCase{"AllCountsZero", {0}, 16},
                                           RefusedCase{"LengthTwoAfterFullLengthOne", {2, 1}, 16},
                                           RefusedCase{"FullDepthThreeThenOneMore", {0, 0, 8, 1}, 16},
                                           RefusedCase{"MoreCodesThanValues", {1, 2}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HuffmanTree, AddNodeReportsFullDepth)
{
    // Two codes of length 1 fill the tree.
    HuffmanNode* root = nullptr;
    // The first call also creates the root, through the pointer passed in as null.
    ASSERT_TRUE(HuffmanNode::AddNode(root, 1, 7));
    ASSERT_TRUE(HuffmanNode::AddNode(root, 1, 8));
    EXPECT_EQ(HuffmanNode::AddNode(root, 1, 9), nullptr);
    EXPECT_EQ(HuffmanNode::AddNode(root, 3, 9), nullptr);
    // The two refused calls must not have disturbed the leaves already placed.
    EXPECT_EQ(root->child[0]->value, 7);
    EXPECT_EQ(root->child[1]->value, 8);
    delete root;
}

TEST(HuffmanTree, PairsDecodeByTheirTopBits)
{
    // (2, 0x00), (2, 0x40), (1, 0x80): 00 -> 0, 01 -> 1, 1 -> 2.
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree({2, 0x00, 2, 0x40, 1, 0x80}));
    ASSERT_TRUE(root);
    std::size_t used = 0;
    EXPECT_EQ(Walk(root.get(), "00", &used), 0);
    EXPECT_EQ(Walk(root.get(), "01", &used), 1);
    EXPECT_EQ(Walk(root.get(), "1", &used), 2);
    // Holds the count of the last walk only, as each finished walk overwrites it.
    EXPECT_EQ(used, 1u);
}

TEST(HuffmanTree, SinglePairLeavesChildZeroMissing)
{
    // Only (2, 0x40): the walk stops at the root's child 0 after one bit.
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree({2, 0x40}));
    ASSERT_TRUE(root && root->child[0]);
    EXPECT_EQ(root->child[0]->child[0], nullptr);
    ASSERT_TRUE(root->child[0]->child[1]);
    EXPECT_EQ(root->child[0]->child[1]->value, 0);
    std::size_t used = 0;
    // The inner node and the leaf at 01 both hold 0, so the value can't tell them apart; the count
    // of one bit shows where the walk stopped.
    EXPECT_EQ(Walk(root.get(), "01", &used), 0);
    EXPECT_EQ(used, 1u);
}

TEST(HuffmanTree, PairsLaterCodeWinsAndLengthsCapAtEight)
{
    // Entry 1 repeats entry 0's code; entry 2 asks for 12 bits.
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree({1, 0x80, 1, 0x80, 12, 0x00}));
    std::size_t used = 0;
    EXPECT_EQ(Walk(root.get(), "1", &used), 1);
    // The 12-bit request is cut to 8, so entry 2 sits under eight zeros and gives its index, 2.
    EXPECT_EQ(Walk(root.get(), "00000000", &used), 2);
    EXPECT_EQ(used, 8u);
    // A length of 0 uses no bits: the root itself is the leaf for entry 0.
    std::unique_ptr<HuffmanNode> zero(HuffmanNode::BuildTree({0, 0x00}));
    EXPECT_EQ(zero->child[0], nullptr);
    EXPECT_EQ(zero->value, 0);
}

} // namespace
