// Nikon Huffman rows and Sony's Huffman and 8-bit rows, on streams written
// by the test encoders.
#include "formats/rawdecode/NikonHuffmanCodec.h"
#include "formats/rawdecode/Sony8Bit.h"
#include "formats/rawdecode/SonyHuffmanCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/HuffmanNode.h"

#include <gtest/gtest.h>

#include <random>

using namespace RawTest;
using Qorva::Document::FileFormat::HuffmanNode;
using Qorva::Document::FileFormat::Codecs::NikonHuffmanCodec;
using Qorva::Document::FileFormat::Codecs::Sony8Bit;
using Qorva::Document::FileFormat::Codecs::SonyHuffmanCodec;

namespace {

// The six Nikon tables as the camera firmware defines them.
const quint8 kNikonCounts[6][16] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0}, {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0}, {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
};
const quint8 kNikonValues[6][15] = {
    {0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00},
    {0x39, 0x5A, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0B, 0x0C, 0x0C},
    {0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0A, 0x0B, 0x0C},
    {0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E},
    {0x08, 0x5C, 0x4B, 0x3A, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0D, 0x0E},
    {0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0A, 0x03, 0x0B, 0x0C, 0x02, 0x00, 0x01, 0x0D, 0x0E},
};

std::map<int, Code> NikonCodes(int table)
{
    return CanonicalCodes(kNikonCounts[table], kNikonValues[table]);
}

std::vector<quint16> IdentityCurve()
{
    std::vector<quint16> curve(4096);
    for (int i = 0; i < 4096; ++i)
        curve[std::size_t(i)] = quint16(i);
    return curve;
}

// Differences in table 0's codes (all without shift).
QByteArray NikonDiffs(std::initializer_list<int> diffs)
{
    const auto codes = NikonCodes(0);
    MsbBitWriter bits;
    for (int d : diffs) {
        const int length = DifferenceLength(d);
        bits.Put(codes.at(length).bits, codes.at(length).length);
        bits.Put(DifferenceBits(d, length), length);
    }
    return bits.Bytes();
}

std::vector<quint16> Values(std::initializer_list<int> values)
{
    return std::vector<quint16>(values.begin(), values.end());
}

} // namespace

struct NikonLeafCase
{
    const char* name;
    quint32 table;
    const char* bits; // a code, then the difference bits
    int diff;
};

class NikonLeaf : public ::testing::TestWithParam<NikonLeafCase>
{
};

// Predictors (0, 0, 1000, 1000), identity curve: the first row's first sample
// is 1000 + diff.
TEST_P(NikonLeaf, GivesItsDifference)
{
    const quint16 predictors[4] = {0, 0, 1000, 1000};
    MsbBitWriter bits;
    bits.Put(GetParam().bits);
    Decoding<NikonHuffmanCodec> d(bits.Bytes(), 0x4949, GetParam().table, 0u, predictors, IdentityCurve());
    qint32 count = 0;
    EXPECT_EQ(d.Row(1, &count), Values({1000 + GetParam().diff}));
    EXPECT_EQ(count, 1);
}

// Table 1 starts with leaf 0x39 ("00"); table 0 with leaf 0x05 ("00").
INSTANTIATE_TEST_SUITE_P(Leaves, NikonLeaf,
                         ::testing::Values(NikonLeafCase{"Shift3HighBit", 1, "00 100000", 260},
                                           NikonLeafCase{"Shift3Zeros", 1, "00 000000", -508},
                                           NikonLeafCase{"Shift3AllOnes", 1, "00 111111", 508},
                                           NikonLeafCase{"Length5Bit4Set", 0, "00 10110", 22},
                                           NikonLeafCase{"Length5Bit4Clear", 0, "00 00110", 6 - 31},
                                           NikonLeafCase{"Length5Zero", 0, "00 00000", -31},
                                           NikonLeafCase{"LeafZeroReadsNothing", 0, "11110", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NikonHuffman, LeafZeroLeavesTheFollowingCodeInPlace)
{
    // Leaf 0x00 ("11110") and then leaf 0x05 with 10110 in the same row.
    const quint16 predictors[4] = {0, 0, 1000, 1000};
    MsbBitWriter bits;
    bits.Put("11110 00 10110");
    Decoding<NikonHuffmanCodec> d(bits.Bytes(), 0x4949, 0u, 0u, predictors, IdentityCurve());
    EXPECT_EQ(d.Row(2), Values({1000, 1022}));
}

TEST(NikonHuffman, BuiltInTreesDecodeEveryCodeOfTheirTables)
{
    for (int table = 0; table < 6; ++table) {
        SCOPED_TRACE(table);
        const auto all = AllCodes(kNikonCounts[table], kNikonValues[table]);
        MsbBitWriter bits;
        for (const auto& [value, code] : all)
            bits.Put(code.bits, code.length);
        Decoding<NikonHuffmanCodec> d(bits.Bytes(), 0x4949, quint32(table), 0u, nullptr, IdentityCurve());
        const auto tree = NikonHuffmanCodec::BuiltInTree(quint32(table));
        ASSERT_TRUE(tree);
        for (const auto& [value, code] : all)
            EXPECT_EQ(d.codec->GetHufValue(tree.get()), value) << "code length " << code.length;
    }
    EXPECT_FALSE(NikonHuffmanCodec::BuiltInTree(6));
}

// Rows 0 to 99 in table 0, from row 100 in table 1, whose codes differ: any
// switch at another row decodes garbage.
TEST(NikonHuffman, SplitRowSwitchesToTheNextTableAtThatRow)
{
    const quint16 predictors[4] = {2000, 2100, 2200, 2300};
    NikonEncoder encoder(NikonCodes(0), NikonCodes(1), 100, predictors);
    std::mt19937 random(7);
    std::vector<std::vector<quint16>> rows;
    for (int r = 0; r < 103; ++r) {
        std::vector<quint16> row(6);
        for (auto& v : row)
            v = quint16(2000 + random() % 31); // differences within table 1's shift-free lengths
        encoder.EncodeRow(row);
        rows.push_back(row);
    }
    Decoding<NikonHuffmanCodec> d(encoder.bits.Bytes(), 0x4949, 0u, 100u, predictors, IdentityCurve());
    for (int r = 0; r < 103; ++r)
        ASSERT_EQ(d.Row(6), rows[std::size_t(r)]) << "row " << r;
}

TEST(NikonHuffman, RandomRowsComeBackInEveryShiftFreeTable)
{
    const quint16 predictors[4] = {0, 4095, 17, 2048};
    for (quint32 table : {0u, 2u, 3u, 5u}) {
        SCOPED_TRACE(table);
        NikonEncoder encoder(NikonCodes(int(table)), {}, 0, predictors);
        std::mt19937 random(table);
        std::vector<std::vector<quint16>> rows;
        for (int r = 0; r < 4; ++r) {
            std::vector<quint16> row(33);
            for (auto& v : row)
                v = quint16(random() % 4096);
            encoder.EncodeRow(row);
            rows.push_back(row);
        }
        Decoding<NikonHuffmanCodec> d(encoder.bits.Bytes(), 0x4949, table, 0u, predictors, IdentityCurve());
        for (const auto& row : rows)
            EXPECT_EQ(d.Row(33), row);
    }
}

// No curve: 1000 entries of 4 x i and all predictors 500, whatever was given.
// Differences -200, +600 (vertical), then -400 from the first column's 300.
TEST(NikonHuffman, WithoutCurveMapsTimesFourAndClampsBothEnds)
{
    const quint16 ignored[4] = {7, 7, 7, 7};
    Decoding<NikonHuffmanCodec> d(NikonDiffs({-200, 600, -400}), 0x4949, 0u, 0u, ignored,
                                  std::vector<quint16>());
    EXPECT_EQ(d.Row(3), Values({1200, 3996, 0}));
}

TEST(NikonHuffman, GivenCurveIsClampedToItsLastEntry)
{
    const quint16 predictors[4] = {0, 0, 0, 0};
    Decoding<NikonHuffmanCodec> d(NikonDiffs({1, 2, 9}), 0x4949, 0u, 0u, predictors, Values({10, 20, 30}));
    EXPECT_EQ(d.Row(3), Values({20, 30, 30}));
}

// Predictors (a, b, c, d) = (10, 20, 30, 40), zero differences: the first row
// starts from c and d, the second from a and b, the third from the first's.
TEST(NikonHuffman, FirstRowUsesTheSecondPairOfPredictors)
{
    const quint16 predictors[4] = {10, 20, 30, 40};
    Decoding<NikonHuffmanCodec> d(NikonDiffs({0, 0, 0, 0, 0, 5, -5, 0}), 0x4949, 0u, 0u, predictors,
                                  IdentityCurve());
    EXPECT_EQ(d.Row(2), Values({30, 40}));
    EXPECT_EQ(d.Row(3), Values({10, 20, 10}));
    EXPECT_EQ(d.Row(3), Values({35, 35, 35}));
}

TEST(NikonHuffman, TablesWithoutCodeDecodeNothing)
{
    const quint16 predictors[4] = {};
    const QByteArray data = NikonDiffs({1, 2, 3, 4}) + QByteArray(16, '\0');
    struct Case
    {
        quint32 table, split;
        qint32 expected;
    };
    for (const Case c :
         {Case{6, 0, 0}, Case{5, 1, 0}, Case{0xFFFFFFFF, 0, 0}, Case{5, 0, 2}, Case{4, 1, 2}}) {
        Decoding<NikonHuffmanCodec> d(data, 0x4949, c.table, c.split, predictors, IdentityCurve());
        qint32 count = -1;
        d.Row(2, &count);
        EXPECT_EQ(count, c.expected) << "table " << c.table << " split " << c.split;
    }
}

TEST(NikonHuffman, EndOfDataGivesTheSamplesStored)
{
    const quint16 predictors[4] = {};
    Decoding<NikonHuffmanCodec> d(NikonDiffs({1, 2, 3}), 0x4949, 0u, 0u, predictors, IdentityCurve());
    qint32 count = -1;
    const auto row = d.Row(8, &count);
    // The padding bits of the last byte decode as one more sample at most.
    EXPECT_GE(count, 3);
    EXPECT_LT(count, 8);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], 2);
    EXPECT_EQ(row[2], 4);
    EXPECT_EQ(row[std::size_t(count)], Unwritten);
    d.Row(8, &count);
    EXPECT_EQ(count, 0);
}

// Sony: differences 5, -3, 100, 7 in n = 4 land at 0, 2, 1, 3 as running sums.
TEST(SonyHuffman, EvenPositionsFirstThenOddAndTheSumContinues)
{
    MsbBitWriter bits;
    for (int diff : {5, -3, 100, 7, -9, 1, 1, 1})
        PutSonyDifference(bits, diff);
    Decoding<SonyHuffmanCodec> d(bits.Bytes(), 0x4949);
    qint32 count = 0;
    EXPECT_EQ(d.Row(4, &count), Values({5, 102, 2, 109}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(d.Row(4), Values({100, 102, 101, 103}));
}

TEST(SonyHuffman, OddCountWritesOnlyTheEvenPositions)
{
    MsbBitWriter bits;
    for (int diff : {1, 2, 3, 4})
        PutSonyDifference(bits, diff);
    Decoding<SonyHuffmanCodec> d(bits.Bytes(), 0x4949);
    qint32 count = 0;
    EXPECT_EQ(d.Row(5, &count), Values({1, Unwritten, 3, Unwritten, 6}));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(d.Row(1), Values({10}));
}

// Every code length of the inverted code (0 to 17) in one stream; the sum
// wraps to 16 bits in the output.
TEST(SonyHuffman, EveryCodeLengthDecodes)
{
    std::vector<int> diffs = {0};
    for (int length = 1; length <= 17; ++length)
        diffs.push_back(length % 2 ? (1 << length) - 1 : -(1 << (length - 1)));
    MsbBitWriter bits;
    for (int diff : diffs)
        PutSonyDifference(bits, diff);
    Decoding<SonyHuffmanCodec> d(bits.Bytes(), 0x4949);
    int sum = 0;
    for (int diff : diffs) {
        sum += diff;
        EXPECT_EQ(d.Row(1), Values({quint16(sum)})) << "difference " << diff;
    }
}

TEST(SonyHuffman, EndOfDataGivesTheDifferencesDecoded)
{
    // Eleven bits; the five zero bits of padding start a code that never ends.
    MsbBitWriter bits;
    for (int diff : {1, 2, 3})
        PutSonyDifference(bits, diff);
    Decoding<SonyHuffmanCodec> d(bits.Bytes(), 0x4949);
    qint32 count = -1;
    EXPECT_EQ(d.Row(8, &count), Values({1, Unwritten, 3, Unwritten, 6, Unwritten, Unwritten, Unwritten}));
    EXPECT_EQ(count, 3);
}

namespace {

// 32 samples as two blocks: evens then odds.
QByteArray Sony8BitTwoBlocks(int max, int min, int imax, int imin, int valuesPerBlock)
{
    LsbBitWriter bits;
    for (int block = 0; block < 2; ++block)
        PutSony8BitBlock(bits, max, min, imax, imin, std::vector<int>(std::size_t(valuesPerBlock), 1));
    return bits.Bytes();
}

} // namespace

struct ShiftCase
{
    int max, min, shift;
};

class Sony8BitShift : public ::testing::TestWithParam<ShiftCase>
{
};

// Identity curve: an offset of 1 gives min + 2^shift.
TEST_P(Sony8BitShift, ScalesOffsetsByTheRange)
{
    const ShiftCase c = GetParam();
    Decoding<Sony8Bit> d(Sony8BitTwoBlocks(c.max, c.min, 0, 1, 14), 0x4949, std::vector<quint32>());
    const auto row = d.Row(32);
    EXPECT_EQ(row[0], c.max);
    EXPECT_EQ(row[2], c.min);
    EXPECT_EQ(row[4], std::min(c.min + (1 << c.shift), 2047));
}

INSTANTIATE_TEST_SUITE_P(Ranges, Sony8BitShift,
                         ::testing::Values(ShiftCase{227, 100, 0}, ShiftCase{228, 100, 1},
                                           ShiftCase{355, 100, 1}, ShiftCase{356, 100, 2},
                                           ShiftCase{611, 100, 2}, ShiftCase{612, 100, 3},
                                           ShiftCase{1123, 100, 3}, ShiftCase{1124, 100, 4},
                                           ShiftCase{100, 2047, 4}));

TEST(Sony8Bit, BlockLayoutFillsEvensThenOddsOfEach32Samples)
{
    LsbBitWriter bits;
    for (int block = 0; block < 4; ++block) {
        std::vector<int> offsets;
        for (int i = 0; i < 14; ++i)
            offsets.push_back(block * 14 + i);
        PutSony8BitBlock(bits, 2000, 0, 0, 15, offsets);
    }
    Decoding<Sony8Bit> d(bits.Bytes(), 0x4949, std::vector<quint32>());
    // max - min = 2000: shift 4. Position p + 2i holds offset 16 x (block x 14 + i - 1).
    const auto row = d.Row(64);
    const int starts[4] = {0, 1, 32, 33};
    for (int block = 0; block < 4; ++block) {
        EXPECT_EQ(row[std::size_t(starts[block])], 2000);
        EXPECT_EQ(row[std::size_t(starts[block] + 30)], 0);
        for (int i = 1; i < 15; ++i)
            EXPECT_EQ(row[std::size_t(starts[block] + 2 * i)], std::min(16 * (block * 14 + i - 1), 2047))
                << "block " << block << " i " << i;
    }
}

// n = 40: blocks at 0 and 1 only (the next would start at 32, not below 10).
TEST(Sony8Bit, TailWithoutWholeBlockIsLeftUnwritten)
{
    Decoding<Sony8Bit> d(Sony8BitTwoBlocks(50, 10, 0, 1, 14), 0x4949, std::vector<quint32>());
    qint32 count = 0;
    const auto row = d.Row(40, &count);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(row[31], 11);
    for (int x = 32; x < 40; ++x)
        EXPECT_EQ(row[std::size_t(x)], Unwritten);
}

TEST(Sony8Bit, ShortRowsDecodeNothingAndReadNothing)
{
    Decoding<Sony8Bit> d(Sony8BitTwoBlocks(50, 10, 0, 1, 14), 0x4949, std::vector<quint32>());
    qint32 count = 0;
    EXPECT_EQ(d.Row(30, &count), std::vector<quint16>(30, Unwritten));
    EXPECT_EQ(count, 30);
    EXPECT_EQ(d.Row(32)[0], 50);
}

// With imax = imin the maximum wins and fifteen offsets follow; the second
// block decodes right only if exactly fifteen were read.
TEST(Sony8Bit, SamePositionForMaxAndMinReadsFifteenOffsets)
{
    Decoding<Sony8Bit> d(Sony8BitTwoBlocks(60, 20, 3, 3, 15), 0x4949, std::vector<quint32>());
    const auto row = d.Row(32);
    EXPECT_EQ(row[6], 60);
    EXPECT_EQ(row[0], 21);
    EXPECT_EQ(row[7], 60);
    EXPECT_EQ(row[1], 21);
    EXPECT_EQ(row[31], 21);
}

// Points (0, 1000, 2000, 3000, 3500, 4095): samples are curve entries halved.
TEST(Sony8Bit, ToneCurveFromPointsRisesInDoublingSlopes)
{
    const std::vector<quint32> points = {0, 1000, 2000, 3000, 3500, 4095};
    LsbBitWriter bits;
    // Maximum 500 -> entry 1000, minimum 1000 -> entry 2000 (max < min: shift 4).
    PutSony8BitBlock(bits, 500, 1000, 0, 1, std::vector<int>(14, 0));
    // Maximum 1500 -> entry 3000, minimum 1750 -> entry 3500; offset 127 << 4 +
    // 1750 is above 2047 -> entry 4095.
    PutSony8BitBlock(bits, 1500, 1750, 0, 1, std::vector<int>(14, 127));
    Decoding<Sony8Bit> d(bits.Bytes(), 0x4949, points);
    const auto row = d.Row(32);
    EXPECT_EQ(row[0], 1000 / 2);
    EXPECT_EQ(row[2], 3000 / 2);
    EXPECT_EQ(row[4], 3000 / 2); // offset 0 reads the minimum's entry
    EXPECT_EQ(row[1], 7000 / 2);
    EXPECT_EQ(row[3], 11000 / 2);
    EXPECT_EQ(row[5], 20520 / 2);
}

TEST(Sony8Bit, PointsGivingAShortCurveDecodeNothing)
{
    const QByteArray data = Sony8BitTwoBlocks(50, 10, 0, 1, 14);
    for (const auto& points :
         {std::vector<quint32>{0, 10, 20, 30, 40, 50}, std::vector<quint32>{5, 4, 3, 2, 1, 0},
          std::vector<quint32>{0, 1000, 2000, 3000, 3500, 4094}}) {
        Decoding<Sony8Bit> d(data, 0x4949, points);
        qint32 count = -1;
        EXPECT_EQ(d.Row(32, &count), std::vector<quint16>(32, Unwritten));
        EXPECT_EQ(count, 0);
    }
    // Points far past 4095 build only what samples can reach.
    Decoding<Sony8Bit> huge(data, 0x4949, std::vector<quint32>{0, 0xFFFFFFF0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0});
    EXPECT_EQ(huge.Row(32)[0], 50);
}

TEST(Sony8Bit, EndOfDataCountsWholeBlocks)
{
    QByteArray data = Sony8BitTwoBlocks(50, 10, 0, 1, 14);
    data.chop(3);
    Decoding<Sony8Bit> d(data, 0x4949, std::vector<quint32>());
    qint32 count = -1;
    d.Row(64, &count);
    EXPECT_EQ(count, 16);
}
