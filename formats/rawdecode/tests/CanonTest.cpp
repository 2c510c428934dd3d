// Canon's CR2 and CRW decoders on hand-made streams: the table of each
// component, the shared prediction of subsampled frames, the CRW blocks with
// their runs, row resets and low parts, and the refused set-ups.
#include "formats/rawdecode/CRWHuffmanCodec.h"
#include "formats/rawdecode/CanonHuffmanCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/HuffmanNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace RawTest;
using Qorva::Document::FileFormat::HuffmanNode;
using Qorva::Document::FileFormat::Codecs::CanonHuffmanCodec;
using Qorva::Document::FileFormat::Codecs::CRWHuffmanCodec;

namespace {

using Samples = std::vector<quint16>;

// Both test tables in one DHT payload, or only the first.
std::vector<quint8> DhtPayloadOf(int tables)
{
    QByteArray p;
    for (int t = 0; t < tables; ++t)
        p += DhtPayload(LosslessTable(t), t);
    return std::vector<quint8>(p.begin(), p.end());
}

void PutDiff(StuffedBitWriter& bits, int table, int d)
{
    const JpegTable t = LosslessTable(table);
    const int length = DifferenceLength(d);
    const Code code = CanonicalCodes(t.counts, t.values.data()).at(length);
    bits.Put(code.bits, code.length);
    bits.Put(DifferenceBits(d, length), length);
}

// The code of every leaf value of a tree, the first in code order.
void CollectCodes(const HuffmanNode* node, Code path, std::map<int, Code>& codes)
{
    if (!node) return;
    if (!node->child[0]) {
        codes.emplace(node->value, path);
        return;
    }
    CollectCodes(node->child[0], Code{path.bits << 1, path.length + 1}, codes);
    CollectCodes(node->child[1], Code{path.bits << 1 | 1, path.length + 1}, codes);
}

std::map<int, Code> CodesOf(const boost::shared_ptr<HuffmanNode>& tree)
{
    std::map<int, Code> codes;
    CollectCodes(tree.get(), Code{}, codes);
    return codes;
}

// CRW blocks of table 0 as leaves (value, difference bits).
class CrwWriter
{
public:
    CrwWriter()
        : m_first(CodesOf(CRWHuffmanCodec::FirstTree(0))), m_second(CodesOf(CRWHuffmanCodec::SecondTree(0)))
    {
    }
    // A first leaf: the length of difference d.
    void First(int d) { Leaf(m_first, DifferenceLength(d), d); }
    // A later leaf: run r, then difference d (none when d is 0 and r > 0
    // and the leaf has length 0).
    void Later(int run, int d)
    {
        const int length = DifferenceLength(d);
        Leaf(m_second, run << 4 | length, d);
    }
    void End() { Leaf(m_second, 0, 0); }
    QByteArray Bytes() { return bits.Finish(); }
    StuffedBitWriter bits;

private:
    void Leaf(const std::map<int, Code>& codes, int value, int d)
    {
        const Code code = codes.at(value);
        bits.Put(code.bits, code.length);
        const int length = value & 15;
        bits.Put(DifferenceBits(d, length), length);
    }
    std::map<int, Code> m_first, m_second;
};

} // namespace

// Four components, extra count 0, initial value 2048: component 0 in the
// first table, 1 to 3 in the second (whose codes differ).
TEST(CanonHuffman, ComponentZeroUsesTheFirstTableAndTheOthersTheSecond)
{
    StuffedBitWriter bits;
    const int diffs[8] = {5, -3, 100, -1000, 1, 2, -4, 8};
    for (int i = 0; i < 8; ++i)
        PutDiff(bits, i % 4 == 0 ? 0 : 1, diffs[i]);
    Decoding<CanonHuffmanCodec> d(bits.Finish(), 0x4949, DhtPayloadOf(2), 2048, 4u, 0u);
    EXPECT_EQ(d.codec->TableCount(), 2);
    // Group 0 from the vertical predictors, group 1 from group 0.
    EXPECT_EQ(d.Row(8), (Samples{2053, 2045, 2148, 1048, 2054, 2047, 2144, 1056}));
}

// Two rows of one group each: the second row's group starts from the first's.
TEST(CanonHuffman, FirstGroupOfEachCallIsPredictedFromTheRowAbove)
{
    StuffedBitWriter bits;
    for (int d : {10, 20, -1, -2})
        PutDiff(bits, 0, d);
    Decoding<CanonHuffmanCodec> d(bits.Finish(), 0x4949, DhtPayloadOf(1), 512, 2u, 1u);
    // Extra count 1: both components on the first table; in the very first
    // group component 1 follows component 0's value.
    EXPECT_EQ(d.Row(2), (Samples{522, 542}));
    // Next call: component 0 from its vertical value 522, component 1 from
    // the shared value.
    EXPECT_EQ(d.Row(2), (Samples{521, 519}));
}

// Four components with extra count 1 (sampling 0x21 on three frame
// components would make four): 0 and 1 share one running value, 2 and 3
// keep their own; 2 groups in one call.
TEST(CanonHuffman, SubsampledComponentsShareTheValueDecodedLast)
{
    StuffedBitWriter bits;
    const int diffs[8] = {4, 6, 7, -7, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i)
        PutDiff(bits, i % 4 <= 1 ? 0 : 1, diffs[i]);
    Decoding<CanonHuffmanCodec> d(bits.Finish(), 0x4949, DhtPayloadOf(2), 1000, 4u, 1u);
    // Group 0: 1004, 1004 + 6, 1000 + 7, 1000 - 7. Group 1: component 0 from
    // the shared 1010, component 1 from the new 1011, then 1007 + 3, 993 + 4.
    EXPECT_EQ(d.Row(8), (Samples{1004, 1010, 1007, 993, 1011, 1013, 1010, 997}));
}

TEST(CanonHuffman, CallCutByTheDataReturnsTheSamplesStored)
{
    StuffedBitWriter bits;
    for (int d : {300, -300, 5})
        PutDiff(bits, 0, d);
    QByteArray data = bits.Finish();
    qint32 count = 0;
    Decoding<CanonHuffmanCodec> d(data, 0x4949, DhtPayloadOf(1), 2048, 2u, 1u);
    d.Row(4, &count);
    // The third difference's bits reach into the padding; the fourth runs out.
    EXPECT_EQ(count, 3);
}

struct CanonRefusal
{
    const char* name;
    int tables;
    quint32 components, extra;
    qint32 n;
};

class CanonRefused : public ::testing::TestWithParam<CanonRefusal>
{
};

TEST_P(CanonRefused, DecodesNothing)
{
    const CanonRefusal& p = GetParam();
    Decoding<CanonHuffmanCodec> d(QByteArray(64, '\x11'), 0x4949, DhtPayloadOf(p.tables), 2048, p.components,
                                  p.extra);
    qint32 count = -1;
    EXPECT_EQ(d.Row(quint32(p.n), &count), Samples(std::size_t(p.n), Unwritten));
    EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, CanonRefused,
                         ::testing::Values(CanonRefusal{"CountNotAMultipleOfTheComponents", 2, 4, 0, 6},
                                           CanonRefusal{"SecondTableMissing", 1, 4, 0, 4},
                                           CanonRefusal{"NoTableAtAll", 0, 1, 0, 4},
                                           CanonRefusal{"NoComponents", 2, 0, 0, 4},
                                           CanonRefusal{"SevenComponents", 2, 7, 0, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanonHuffman, PayloadIsParsedOnlyWithinItsLength)
{
    // The second table's values cut short: it is not taken, so a frame that
    // needs it decodes nothing.
    std::vector<quint8> payload = DhtPayloadOf(2);
    payload.resize(payload.size() - 1);
    Decoding<CanonHuffmanCodec> d(QByteArray(8, '\0'), 0x4949, payload, 2048, 2u, 0u);
    EXPECT_EQ(d.codec->TableCount(), 1);
    qint32 count = -1;
    d.Row(2, &count);
    EXPECT_EQ(count, 0);
}

TEST(CrwHuffman, BuiltInTreesHoldEveryValueOfTheirTables)
{
    for (quint32 t = 0; t < 4; ++t) {
        EXPECT_EQ(CodesOf(CRWHuffmanCodec::FirstTree(t)).size(), 13u) << t;
        EXPECT_EQ(CodesOf(CRWHuffmanCodec::SecondTree(t)).size(), 162u) << t;
    }
    // Index 3 is taken as 2.
    EXPECT_EQ(CodesOf(CRWHuffmanCodec::SecondTree(3)).at(0x35).bits,
              CodesOf(CRWHuffmanCodec::SecondTree(2)).at(0x35).bits);
}

// Row width 1000 (no reset inside the block).
TEST(CrwHuffman, FirstLeafZeroIsAZeroDifferenceAndALaterOneEndsTheBlock)
{
    CrwWriter w;
    w.First(0);
    w.Later(0, 1);
    w.End();
    Decoding<CRWHuffmanCodec> d(w.Bytes(), 0x4949, 1000u, 0u);
    Samples expected(64);
    for (int i = 0; i < 64; ++i)
        expected[std::size_t(i)] = i % 2 ? 513 : 512;
    EXPECT_EQ(d.Row(64), expected);
}

TEST(CrwHuffman, RunLeafSkipsPositionsAndStoresAfterThem)
{
    // Positions 1 to 3 +1 each, leaf 0x35 at position 4: +16 at 7.
    CrwWriter w;
    w.First(0);
    for (int i = 0; i < 3; ++i)
        w.Later(0, 1);
    w.Later(3, 16);
    w.End();
    Decoding<CRWHuffmanCodec> d(w.Bytes(), 0x4949, 1000u, 0u);
    const Samples got = d.Row(10);
    EXPECT_EQ(got, (Samples{512, 513, 513, 514, 513, 514, 513, 530, 513, 530}));
}

// Row width 96, four blocks whose only differences are the first ones
// (+5, then 0: the carry keeps 5): the base values restart before samples 0,
// 96 (inside block 1) and 192.
TEST(CrwHuffman, RowStartsResetTheBaseValuesEvenInsideABlock)
{
    CrwWriter w;
    w.First(5);
    w.End();
    for (int b = 0; b < 3; ++b) {
        w.First(0);
        w.End();
    }
    Decoding<CRWHuffmanCodec> d(w.Bytes(), 0x4949, 96u, 0u);
    std::vector<Samples> rows;
    // Rows of 50 samples: blocks run across the caller's rows.
    Samples all;
    for (int r = 0; r < 5; ++r) {
        const Samples row = d.Row(50);
        all.insert(all.end(), row.begin(), row.end());
    }
    all.resize(256);
    EXPECT_EQ(all[0], 517);
    EXPECT_EQ(all[1], 512);
    EXPECT_EQ(all[64], 522); // 517 + the carry 5
    EXPECT_EQ(all[95], 512);
    EXPECT_EQ(all[96], 512); // reset in the middle of block 1
    EXPECT_EQ(all[128], 517);
    EXPECT_EQ(all[190], 517);
    EXPECT_EQ(all[192], 517); // reset, then the carry
    EXPECT_EQ(all[193], 512);
}

// 16 x 8 samples: two blocks, 32 bytes of low parts before the coded data.
TEST(CrwHuffman, LowPartsComeFromTheStartOfTheData)
{
    CrwWriter w;
    for (int b = 0; b < 2; ++b) {
        w.First(b == 0 ? 3 : 0);
        w.End();
    }
    // Block 0's bytes give low parts 0, 1, 2, 3; block 1's 3, 2, 1, 0.
    const QByteArray low = QByteArray(16, char(0xE4)) + QByteArray(16, char(0x1B));
    Decoding<CRWHuffmanCodec> d(low + w.Bytes(), 0x4949, 16u, 8u, 0u);
    const Samples first = d.Row(64);
    const Samples second = d.Row(64);
    // Both blocks: +3 at position 0 (block 1 by the carry), so the even
    // samples are 515 until the row reset at 16, everything else 512.
    for (int i = 0; i < 64; ++i) {
        const int base = i < 16 && i % 2 == 0 ? 515 : 512;
        EXPECT_EQ(first[std::size_t(i)], base * 4 + i % 4) << i;
        EXPECT_EQ(second[std::size_t(i)], base * 4 + 3 - i % 4) << i;
    }
}

TEST(CrwHuffman, RowWidthZeroDecodesNothing)
{
    CrwWriter w;
    w.First(1);
    w.End();
    qint32 count = -1;
    Decoding<CRWHuffmanCodec> d(w.Bytes(), 0x4949, 0u, 0u);
    EXPECT_EQ(d.Row(4, &count), Samples(4, Unwritten));
    EXPECT_EQ(count, 0);
}

TEST(CrwHuffman, FailedBlockReturnsTheSamplesBeforeIt)
{
    CrwWriter w;
    w.First(1);
    w.End();
    // One block, then a first code cut short.
    QByteArray data = w.Bytes();
    qint32 count = -1;
    Decoding<CRWHuffmanCodec> d(data, 0x4949, 1000u, 0u);
    d.Row(100, &count);
    EXPECT_EQ(count, 64);
}

// A difference length of 16 reads its 16 bits in CR2 data (no fixed -32768).
TEST(CanonHuffman, LengthSixteenReadsItsBits)
{
    const JpegTable t = LosslessTable(0);
    const Code sixteen = CanonicalCodes(t.counts, t.values.data()).at(16);
    StuffedBitWriter bits;
    bits.Put(sixteen.bits, sixteen.length);
    bits.Put(0x8001, 16);
    PutDiff(bits, 0, 1);
    Decoding<CanonHuffmanCodec> d(bits.Finish(), 0x4949, DhtPayloadOf(1), 32768, 1u, 0u);
    // 32768 + 0x8001 wraps to 1, then + 1.
    EXPECT_EQ(d.Row(2), (Samples{1, 2}));
}
