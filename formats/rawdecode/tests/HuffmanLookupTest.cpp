// The short-code table of the Huffman decoders: decoding through it gives
// the same values, in the same number of bits, as the walk of the tree, for
// long codes, missing branches and stuffed 0xFF bytes, up to the very end of
// the data.
#include "formats/rawdecode/HuffmanLookup.h"
#include "formats/rawdecode/MsbBitReader.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/HuffmanNode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::Document::FileFormat;

namespace {

struct TreeCase
{
    const char* name;
    quint8 counts[16];
    int values;
};

// Counts per code length 1 to 16; values 0, 1, 2, ... in code order.
const TreeCase kTrees[] = {
    // Lengths 2 to 16, the longest beyond the table.
    {"LongCodes", {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, 17},
    // Codes of 1 to 3 bits that leave the 1-branches below 110 empty.
    {"MissingBranches", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
    // A lossless-JPEG-like table: the usual 9 to 16-bit tail.
    {"JpegLike", {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 19},
};

class HuffmanLookupCase : public ::testing::TestWithParam<TreeCase>
{
};

// Every byte value appears, 0xFF followed by the 0x00 the JPEG-style data
// stuffs after it, and the data ends without a marker.
QByteArray Data()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i) {
        const quint8 b = quint8((i * 73 + (i >> 3) * 11) & 0xFF);
        bytes.append(char(b));
        if (b == 0xFF) bytes.append('\0');
    }
    return bytes;
}

// Decodes until the data runs out; the values and how many came before the end.
std::vector<int> Decode(const QByteArray& data, const HuffmanNode* tree, const HuffmanLookup* lookup)
{
    LarkfenTest::MemoryStream memory(0x4949, data, QIODevice::ReadOnly);
    JpegBitReader bits(memory.stream.get());
    std::vector<int> values;
    try {
        for (;;) {
            values.push_back(lookup ? bits.GetHufValue(tree, *lookup) : bits.GetHufValue(tree));
            // A difference after each code keeps the bit position moving
            // like a decoder's.
            values.push_back(bits.GetBits(values.back() % 7));
        }
    } catch (const FileFormatError&) {
    }
    return values;
}

TEST_P(HuffmanLookupCase, DecodesAsTheTreeWalkDoes)
{
    const TreeCase& tc = GetParam();
    quint8 values[32];
    for (int i = 0; i < 32; ++i)
        values[i] = quint8(i);
    const std::unique_ptr<HuffmanNode> tree(
        HuffmanNode::BuildTree(tc.counts, values, std::size_t(tc.values)));
    ASSERT_TRUE(tree);
    const HuffmanLookup lookup(tree.get());
    const QByteArray data = Data();
    const std::vector<int> walked = Decode(data, tree.get(), nullptr);
    ASSERT_GT(walked.size(), 1000u);
    EXPECT_EQ(Decode(data, tree.get(), &lookup), walked);
}

INSTANTIATE_TEST_SUITE_P(Trees, HuffmanLookupCase, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HuffmanLookup, NoTreeOrARootLeafResolvesNothing)
{
    EXPECT_EQ(HuffmanLookup(nullptr).Entry(0), 0);
    HuffmanNode root;
    root.value = 9;
    const HuffmanLookup leaf(&root);
    for (unsigned i = 0; i < (1u << HuffmanLookup::Bits); ++i)
        ASSERT_EQ(leaf.Entry(i), 0);
}

} // namespace
