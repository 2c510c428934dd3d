// Panasonic compressed and unpacked rows, Fujifilm summed rows and Samsung
// adaptive blocks, on streams written by the test encoders or by hand.
#include "formats/rawdecode/FujiCodec.h"
#include "formats/rawdecode/PanasonicCodec.h"
#include "formats/rawdecode/PanasonicUnpacked.h"
#include "formats/rawdecode/SamsungCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace RawTest;
using LarkfenTest::Bytes;
using Qorva::Document::FileFormat::Codecs::FujiCodec;
using Qorva::Document::FileFormat::Codecs::PanasonicCodec;
using Qorva::Document::FileFormat::Codecs::PanasonicUnpacked;
using Qorva::Document::FileFormat::Codecs::SamsungCodec;

namespace {

std::vector<quint16> Values(std::initializer_list<int> values)
{
    return std::vector<quint16>(values.begin(), values.end());
}

QByteArray RandomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray b(size, '\0');
    for (auto& c : b)
        c = char(random());
    return b;
}

// Rows of 12-bit samples that change slowly within each colour.
std::vector<std::vector<quint16>> SmoothRows(int rows, int width, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::vector<quint16>> out;
    for (int r = 0; r < rows; ++r) {
        std::vector<quint16> row(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            row[std::size_t(x)] = quint16(2000 + std::lround(1500 * std::sin((x + 7 * r) / 300.0)) +
                                          (x & 1) * 300 + int(random() % 16));
        out.push_back(row);
    }
    return out;
}

} // namespace

// The whole block read a byte at a time: group g's bytes come 15 down to 0,
// and the buffer holds the file's block rotated by the split offset. The
// first read of the next block returns that block's byte 15 again.
TEST(PanasonicCodec, SplitOffsetRotatesEachBlockIntoTheBuffer)
{
    const QByteArray file = RandomBytes(2 * 0x4000, 11);
    for (int split : {8200, 0}) {
        SCOPED_TRACE(split);
        const auto bufferByte = [&](int block, int i) {
            const int fileIndex = i >= split ? i - split : (0x4000 - split) + i;
            return quint8(file[block * 0x4000 + fileIndex]);
        };
        if (split == 8200) {
            EXPECT_EQ(bufferByte(0, 8200), quint8(file[0]));
            EXPECT_EQ(bufferByte(0, 16383), quint8(file[8183]));
            EXPECT_EQ(bufferByte(0, 0), quint8(file[8184]));
            EXPECT_EQ(bufferByte(0, 8199), quint8(file[16383]));
        }
        Decoding<PanasonicCodec> d(file, 0x4949, split);
        for (int k = 0; k < 0x4000; ++k) {
            const int index = 16 * (k / 16) + 15 - k % 16;
            ASSERT_EQ(d.codec->GetBits(8), bufferByte(0, index)) << "read " << k;
        }
        EXPECT_EQ(d.codec->GetBits(8), bufferByte(1, 15));
    }
}

TEST(PanasonicCodec, ZeroBitsStartANewBuffer)
{
    const QByteArray file = RandomBytes(2 * 0x4000, 12);
    Decoding<PanasonicCodec> d(file, 0x4949, 0);
    EXPECT_EQ(d.codec->GetBits(8), quint8(file[15]));
    EXPECT_EQ(d.codec->GetBits(4), quint8(file[14]) >> 4);
    EXPECT_EQ(d.codec->GetBits(0), 0);
    EXPECT_EQ(d.codec->GetBits(8), quint8(file[0x4000 + 15]));
}

struct ShiftStepCase
{
    const char* name;
    int first;    // the first even sample: non-zero value x 16 + low bits
    int selector; // 2 bits: shift 0, 1, 2 or 4
    int v;
    int expected;
};

class PanasonicShiftStep : public ::testing::TestWithParam<ShiftStepCase>
{
};

// Samples 0 and 1 set the predictions directly; sample 2 reads the shift
// selector and steps the even prediction by v.
TEST_P(PanasonicShiftStep, StepsThePrediction)
{
    const ShiftStepCase c = GetParam();
    PanasonicWriter writer(0);
    writer.Put(quint32(c.first >> 4), 8);
    writer.Put(quint32(c.first & 15), 4);
    writer.Put(0x10, 8);
    writer.Put(0, 4);
    writer.Put(quint32(c.selector), 2);
    writer.Put(quint32(c.v), 8);
    Decoding<PanasonicCodec> d(writer.Bytes(), 0x4949, 0);
    EXPECT_EQ(d.Row(3), Values({c.first, 0x100, c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Steps, PanasonicShiftStep,
                         ::testing::Values(ShiftStepCase{"Shift4NegativeKeepsLowBits", 0x123, 3, 0x20, 0x203},
                                           ShiftStepCase{"Shift4PositiveKeepsLowBitsToo", 0x923, 3, 0x20,
                                                         0x203},
                                           ShiftStepCase{"Shift0", 0x123, 0, 0x85, 0x128},
                                           ShiftStepCase{"Shift1Positive", 0x123, 1, 0x90, 0x143},
                                           ShiftStepCase{"Shift2NegativeKeepsLowBits", 0x123, 2, 0x10, 0x43},
                                           ShiftStepCase{"ZeroKeepsThePrediction", 0x123, 3, 0, 0x123}),
                         [](const auto& info) { return std::string(info.param.name); });

// All non-zero values 0: the predictions stay 0 until samples 12 and 13,
// which read 4 more bits each.
TEST(PanasonicCodec, ZeroValuesReadLowBitsOnlyAtTheEndOfTheBlock)
{
    PanasonicWriter writer(0);
    for (int i = 0; i < 14; ++i) {
        if (i % 3 == 2) writer.Put(0, 2);
        writer.Put(0, 8);
        if (i == 12) writer.Put(5, 4);
        if (i == 13) writer.Put(9, 4);
    }
    Decoding<PanasonicCodec> d(writer.Bytes(), 0x4949, 0);
    EXPECT_EQ(d.Row(14), Values({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 9}));
}

// Rows across several 16 KiB blocks, with the file's blocks stored whole or
// split; the data ends within the last block.
TEST(PanasonicCodec, EncodedRowsComeBackAcrossBlocks)
{
    const auto rows = SmoothRows(5, 4200, 13);
    for (int split : {8200, 0}) {
        PanasonicWriter writer(split);
        for (const auto& row : rows)
            writer.EncodeRow(row);
        Decoding<PanasonicCodec> d(writer.Bytes(), 0x4949, split);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            qint32 count = 0;
            ASSERT_EQ(d.Row(4200, &count), rows[r]) << "split " << split << " row " << r;
            EXPECT_EQ(count, 4200);
        }
    }
}

TEST(PanasonicCodec, SplitOffsetIsTakenWithinTheBuffer)
{
    // 20000 counts as 16384: the whole block goes to index 16384 onwards,
    // i.e. nowhere, and the rest from index 0.
    const QByteArray file = RandomBytes(0x4000, 14);
    Decoding<PanasonicCodec> large(file, 0x4949, 20000);
    EXPECT_EQ(large.codec->GetBits(8), quint8(file[15]));
    Decoding<PanasonicCodec> negative(file, 0x4949, -5);
    EXPECT_EQ(negative.codec->GetBits(8), quint8(file[15]));
}

TEST(PanasonicCodec, EndOfDataStillReportsTheRow)
{
    Decoding<PanasonicCodec> d(QByteArray(), 0x4949, 8200);
    qint32 count = 0;
    EXPECT_EQ(d.Row(28, &count), std::vector<quint16>(28, 0));
    EXPECT_EQ(count, 28);
}

struct UnpackedCase
{
    const char* name;
    quint16 order;
    QByteArray data;
    int bits;
    quint32 n;
    std::vector<quint16> expected;
};

class PanasonicUnpackedRow : public ::testing::TestWithParam<UnpackedCase>
{
};

TEST_P(PanasonicUnpackedRow, DecodesAsExpected)
{
    const UnpackedCase& c = GetParam();
    Decoding<PanasonicUnpacked> d(c.data, c.order, c.bits);
    qint32 count = -1;
    auto row = d.Row(c.n, &count);
    row.resize(std::size_t(std::max(count, 0)));
    EXPECT_EQ(row, c.expected);
}

QByteArray Words(std::initializer_list<int> words)
{
    QByteArray b;
    for (int w : words) {
        b.append(char(w & 0xFF));
        b.append(char(w >> 8));
    }
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PanasonicUnpackedRow,
    ::testing::Values(
        UnpackedCase{"TwelveBitsMovesDown", 0x4949, Words({0xABC0}), 12, 1, Values({0xABC})},
        UnpackedCase{"BigEndianWords", 0x4D4D, Bytes({0xAB, 0xC0}), 12, 1, Values({0xABC})},
        UnpackedCase{"ZeroBetweenNeighboursIsTheirMean", 0x4949,
                     Words({11, 12, 13, 100, 15, 0, 17, 300, 19, 20}), 16, 10,
                     Values({11, 12, 13, 100, 15, 200, 17, 300, 19, 20})},
        UnpackedCase{"MendedThenMoved", 0x4949, Words({16, 0x1000, 16, 0, 16, 0x3000}), 12, 6,
                     Values({1, 0x100, 1, 0x200, 1, 0x300})},
        // Left to right: a mended sample feeds the one two places on.
        UnpackedCase{"ZerosInARowUseMendedSamples", 0x4949, Words({100, 0, 0, 0, 0, 0, 0, 100}), 16, 8,
                     Values({100, 0, 50, 0, 25, 50, 0, 100})},
        UnpackedCase{"FourSamplesAreLeftAlone", 0x4949, Words({0, 8, 0, 8}), 16, 4, Values({0, 8, 0, 8})},
        UnpackedCase{"ShortDataGivesWholeWords", 0x4949, Bytes({0x10, 0x00, 0x20, 0x00, 0x30}), 16, 4,
                     Values({0x10, 0x20})},
        UnpackedCase{"NoData", 0x4949, QByteArray(), 16, 4, Values({})},
        UnpackedCase{"BitsAboveSixteenCountAsSixteen", 0x4949, Words({0xABC0}), 40, 1, Values({0xABC0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FujiCodec, SumsTwoStoredRowsPerOutputRow)
{
    struct Case
    {
        quint16 order;
        QByteArray data;
        std::vector<quint16> expected;
    };
    const Case cases[] = {
        {0x4949, Words({1, 2, 3, 10, 20, 30}), Values({11, 22, 33})},
        {0x4D4D, Bytes({0, 1, 0, 2, 0, 3, 0, 10, 0, 20, 0, 30}), Values({11, 22, 33})},
        {0x4949, Words({0xFFFF, 2, 3, 2, 0, 0}), Values({1, 2, 3})},
        // A short first row: the words read; a short second one: the sums completed.
        {0x4949, Words({1, 2}), Values({1, 2})},
        {0x4949, Words({1, 2, 3, 10, 20}), Values({11, 22})},
    };
    for (const Case& c : cases) {
        Decoding<FujiCodec> d(c.data, c.order);
        qint32 count = -1;
        auto row = d.Row(3, &count);
        row.resize(std::size_t(std::max(count, 0)));
        EXPECT_EQ(row, c.expected) << c.data.toHex().constData();
    }
}

namespace {

// Hand-written rows: bits most significant first, padded to whole words.
QByteArray SamsungWords(const char* bits, bool bigEndian = false)
{
    MsbBitWriter writer;
    writer.Put(bits);
    writer.Align(32);
    SamsungEncoder words(bigEndian);
    words.AppendWords(writer.Bytes());
    return words.Bytes();
}

// First row (lengths 7): block 0 with dir 0 and no length changes; evens
// 1111111 (-1), 0111111 (63), then zeros; odds likewise.
const char* const kSamsungFirstBlock = "0 00000000"
                                       " 1111111 0111111 0000000 0000000 0000000 0000000 0000000 0000000"
                                       " 1111111 0111111 0000000 0000000 0000000 0000000 0000000 0000000";

} // namespace

TEST(SamsungCodec, FirstBlockPredictsFrom128AndLengthSevenIsSigned)
{
    for (bool bigEndian : {false, true}) {
        Decoding<SamsungCodec> d(SamsungWords(kSamsungFirstBlock, bigEndian), bigEndian ? 0x4D4D : 0x4949);
        qint32 count = -1;
        EXPECT_EQ(d.Row(16, &count),
                  Values({127, 127, 191, 191, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128}));
        EXPECT_EQ(count, 16);
    }
}

// Block 1 sets its lengths to 2, 0, 3, 0 and predicts from samples 14 and 15;
// a length of 0 reads nothing and adds nothing.
TEST(SamsungCodec, LaterBlocksPredictFromThePreviousBlock)
{
    const std::string bits = std::string(kSamsungFirstBlock) + " 0 11111111 0010 0000 0011 0000"
                                                               " 01 01 01 01"
                                                               " 111 111 111 111";
    Decoding<SamsungCodec> d(SamsungWords(bits.c_str()), 0x4949);
    const auto row = d.Row(32);
    for (int c = 0; c < 16; ++c) {
        const int expected = c & 1 ? (c < 8 ? 127 : 128) : (c < 8 ? 129 : 128);
        EXPECT_EQ(row[std::size_t(16 + c)], expected) << "sample " << 16 + c;
    }
}

// From the third row the lengths start at 4; op 1 makes length 0 five, op 2
// length 1 three.
TEST(SamsungCodec, LengthsStartAtFourFromTheThirdRowAndOpsAdjustThem)
{
    SamsungEncoder encoder(false);
    const auto rows = SmoothRows(2, 16, 21);
    encoder.EncodeRow(rows[0]);
    encoder.EncodeRow(rows[1]);
    const QByteArray third = SamsungWords("0 01 10 00 00"
                                          " 10000 10000 10000 10000 011 011 011 011"
                                          " 0111 0111 0111 0111 0111 0111 0111 0111");
    Decoding<SamsungCodec> d(encoder.Bytes() + third, 0x4949);
    EXPECT_EQ(d.Row(16), rows[0]);
    EXPECT_EQ(d.Row(16), rows[1]);
    EXPECT_EQ(d.Row(16),
              Values({112, 135, 112, 135, 112, 135, 112, 135, 131, 135, 131, 135, 131, 135, 131, 135}));
}

// dir 1: even samples from the previous row, odd ones from the row before.
TEST(SamsungCodec, DirectionOnePredictsFromTheRowsAbove)
{
    SamsungEncoder encoder(false);
    const auto rows = SmoothRows(2, 16, 22);
    encoder.EncodeRow(rows[0]);
    encoder.EncodeRow(rows[1]);
    const QByteArray third = SamsungWords("1 00000000"
                                          " 0001 0001 0001 0001 0001 0001 0001 0001"
                                          " 1110 1110 1110 1110 1110 1110 1110 1110");
    Decoding<SamsungCodec> d(encoder.Bytes() + third, 0x4949);
    d.Row(16);
    d.Row(16);
    const auto row = d.Row(16);
    for (std::size_t c = 0; c < 16; ++c)
        EXPECT_EQ(row[c], c & 1 ? rows[0][c] - 2 : rows[1][c] + 1) << "sample " << c;
}

// The first row has no rows above; the second has a previous row of 4
// samples and none before it: missing samples count as 0.
TEST(SamsungCodec, DirectionOneWithoutRowsAboveCountsThemAsZero)
{
    const char* const aboveOnly = "1 00000000"
                                  " 0000101 0000101 0000101 0000101 0000101 0000101 0000101 0000101"
                                  " 0000011 0000011 0000011 0000011 0000011 0000011 0000011 0000011";
    Decoding<SamsungCodec> d(SamsungWords(aboveOnly) + SamsungWords(aboveOnly), 0x4949);
    EXPECT_EQ(d.Row(4), Values({5, 3, 5, 3}));
    const auto row = d.Row(16);
    EXPECT_EQ(row, Values({10, 3, 10, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3, 5, 3}));
}

// Rows whose length is not a multiple of 16 still consume whole blocks.
TEST(SamsungCodec, EncodedRowsComeBackInBothByteOrders)
{
    const auto rows = SmoothRows(4, 37, 23);
    for (bool bigEndian : {false, true}) {
        SamsungEncoder encoder(bigEndian);
        for (const auto& row : rows)
            encoder.EncodeRow(row);
        Decoding<SamsungCodec> d(encoder.Bytes(), bigEndian ? 0x4D4D : 0x4949);
        for (const auto& row : rows)
            EXPECT_EQ(d.Row(37), row);
    }
}

// A row that runs out of data gives 0 and changes nothing: the next row's
// dir 1 still predicts from the first row, with the lengths of a second row.
TEST(SamsungCodec, EndOfDataGivesZeroAndKeepsTheRowsAbove)
{
    SamsungEncoder encoder(false);
    const auto rows = SmoothRows(1, 16, 24);
    encoder.EncodeRow(rows[0]);
    const QByteArray second =
        SamsungWords("1 00000000"
                     " 0000001 0000001 0000001 0000001 0000001 0000001 0000001 0000001"
                     " 0000000 0000000 0000000 0000000 0000000 0000000 0000000 0000000");
    const QByteArray data = encoder.Bytes() + second;
    Decoding<SamsungCodec> d(data, 0x4949);
    EXPECT_EQ(d.Row(16), rows[0]);
    const qint64 secondAt = d.memory.stream->Position();
    ASSERT_TRUE(d.memory.stream->Seek(quint64(data.size() - 6)));
    qint32 count = -1;
    d.Row(16, &count);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(d.memory.stream->Seek(quint64(secondAt)));
    const auto row = d.Row(16, &count);
    EXPECT_EQ(count, 16);
    for (std::size_t c = 0; c < 16; c += 2)
        EXPECT_EQ(row[c], rows[0][c] + 1) << "sample " << c;
}
