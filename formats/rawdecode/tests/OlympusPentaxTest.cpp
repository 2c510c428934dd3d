// Olympus adaptive rows and Pentax maker-note Huffman rows, on streams
// written by the test encoders.
#include "formats/rawdecode/OlympusHuffmanCodec.h"
#include "formats/rawdecode/PentaxHuffmanCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/HuffmanNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace RawTest;
using Qorva::Document::FileFormat::HuffmanNode;
using Qorva::Document::FileFormat::Codecs::OlympusHuffmanCodec;
using Qorva::Document::FileFormat::Codecs::PentaxHuffmanCodec;

namespace {

// Takes ints so that a list may hold values a quint16 cannot; the copy keeps the low 16 bits, so
// 0x10000 - 24 becomes 65512.
std::vector<quint16> Values(std::initializer_list<int> values)
{
    return std::vector<quint16>(values.begin(), values.end());
}

// The fixed seed gives the same rows on every run, so a failure can be repeated. Range must lie in
// 1 to 65536: zero would divide by zero, and more would be cut to 16 bits.
std::vector<std::vector<quint16>> RandomRows(int rows, int width, unsigned seed, int range)
{
    std::mt19937 random(seed);
    std::vector<std::vector<quint16>> out;
    for (int r = 0; r < rows; ++r) {
        std::vector<quint16> row(static_cast<std::size_t>(width));
        for (auto& v : row)
            v = quint16(random() % unsigned(range));
        out.push_back(row);
    }
    return out;
}

// Smooth rows: a ramp per colour with small noise, as a photograph gives.
std::vector<std::vector<quint16>> SmoothRows(int rows, int width, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::vector<quint16>> out;
    for (int r = 0; r < rows; ++r) {
        std::vector<quint16> row(static_cast<std::size_t>(width));
        // Samples two columns apart differ by 6 plus noise, that is by -2 to 14, while direct
        // neighbours lie about 400 apart.
        for (int x = 0; x < width; ++x)
            row[std::size_t(x)] = quint16(800 + 3 * x + 5 * r + (x & 1) * 400 + int(random() % 9));
        out.push_back(row);
    }
    return out;
}

} // namespace

struct OlympusFirstSampleCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* bits; // sign and low bits, high part, low part of 4 bits
    int sample;
};

// Empty, since TEST_P needs a fixture type only to carry the parameter.
class OlympusFirstSample : public ::testing::TestWithParam<OlympusFirstSampleCase>
{
};

// The first sample of the first row: prediction 0, low width 4, average 0.
// The second sample is a zero ("000 1 0000").
TEST_P(OlympusFirstSample, DecodesHighAndLowParts)
{
    // For "000 001 0000" the sign and low bits are 0, the two zeros before the one give high 2 and
    // the low part is 0: (2 x 16 + 0) x 4 = 128. In the escape case 7 halved is 3, and (3 x 16 +
    // 1) x 4 = 196.
    MsbBitWriter bits;
    bits.Put(GetParam().bits);
    // The codec refuses a row of one sample, so a second one has to follow.
    bits.Put("000 1 0000");
    Decoding<OlympusHuffmanCodec> d(bits.Bytes(), 0x4949, 2u);
    EXPECT_EQ(d.Row(2), Values({GetParam().sample, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OlympusFirstSample,
    ::testing::Values(OlympusFirstSampleCase{"OneBitIsHighZero", "000 1 0101", 4 * 5},
                      OlympusFirstSampleCase{"TwoZerosAndOneIsHighTwo", "000 001 0000", 4 * 32},
                      // 16 - 4 raw bits 000000000111 halved: high 3.
                      OlympusFirstSampleCase{"TwelveZerosEscape", "000 000000000000 000000000111 0001",
                                             4 * 49},
                      OlympusFirstSampleCase{"LowBitsPassThrough", "011 1 0000", 3},
                      // Negative: ~5 = -6, times 4, as 16 bits.
                      OlympusFirstSampleCase{"SignComplements", "100 1 0101", 0x10000 - 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OlympusHuffman, LowWidthFollowsMagnitudeAndSmallCount)
{
    struct Case
    {
        int magnitude, smallCount, width;
    };
    // With a small count of 3 or more, the expected width is the bit length of the magnitude, but
    // at least 2: 16 gives 5, 0x300 gives 10. With a count of 0 it is two less, but at least 4,
    // hence 8 for 0x300. Only the low 16 bits of the magnitude count, so 0x10000 acts as 0 and
    // gives 2.
    for (const Case c : {Case{0, 0, 4}, Case{0x300, 5, 10}, Case{0x300, 0, 8}, Case{16, 3, 5}, Case{3, 3, 2},
                         Case{0x10000, 5, 2}, Case{0xFFFF, 9, 16}}) {
        EXPECT_EQ(OlympusHuffmanCodec::LowWidth(c.magnitude, c.smallCount), c.width)
            << "m " << c.magnitude << " c " << c.smallCount;
    }
}

TEST(OlympusHuffman, PredictorChoosesByGradient)
{
    struct Case
    {
        int w, n, nw, prediction;
    };
    // With NW strictly between W and N, the result is their mean, or W + N - NW once a distance to
    // NW exceeds 32. Only the case with N = 165 tells the two apart: a distance of 33 gives 100 +
    // 165 - 132 = 133, where the mean would round down to 132. With NW outside, the neighbour
    // farther from NW wins: for NW = 130, W is 30 away and N 10, so W.
    for (const Case c : {Case{100, 200, 150, 150}, Case{100, 120, 110, 110}, Case{100, 120, 130, 100},
                         Case{200, 100, 150, 150}, Case{100, 164, 132, 132}, Case{100, 165, 132, 133},
                         Case{100, 120, 90, 120}, Case{100, 100, 100, 100}}) {
        EXPECT_EQ(OlympusHuffmanCodec::Predict(c.w, c.n, c.nw), c.prediction)
            << "W " << c.w << " N " << c.n << " NW " << c.nw;
    }
}

// Random 12-bit rows reach the escape code and large magnitudes; smooth rows
// the short codes and the adaptive widths. Rows narrower than the codec's
// width are allowed.
TEST(OlympusHuffman, EncodedRowsComeBack)
{
    for (const auto& rows : {RandomRows(5, 66, 1, 4096), SmoothRows(6, 40, 2), RandomRows(3, 2, 3, 65536)}) {
        const std::size_t width = rows[0].size();
        OlympusEncoder encoder(width);
        for (const auto& row : rows)
            encoder.EncodeRow(row);
        // One decoder reads all the rows in order, because the predictions of a row use the
        // samples of the row above.
        Decoding<OlympusHuffmanCodec> d(encoder.bits.Bytes(), 0x4949, quint32(width + 10));
        for (std::size_t r = 0; r < rows.size(); ++r)
            ASSERT_EQ(d.Row(quint32(width)), rows[r]) << "width " << width << " row " << r;
    }
}

TEST(OlympusHuffman, RowsOutsideTwoToTheWidthAreRefused)
{
    const auto rows = SmoothRows(1, 4, 5);
    OlympusEncoder encoder(4);
    encoder.EncodeRow(rows[0]);
    Decoding<OlympusHuffmanCodec> d(encoder.bits.Bytes(), 0x4949, 4u);
    for (quint32 n : {0u, 1u, 5u}) {
        qint32 count = -1;
        EXPECT_EQ(d.Row(n, &count), std::vector<quint16>(n, Unwritten));
        EXPECT_EQ(count, 0) << "n " << n;
    }
    // The refused calls must not have consumed bits or changed the state, or this row would come
    // out wrong.
    EXPECT_EQ(d.Row(4), rows[0]);
}

TEST(OlympusHuffman, EndOfDataGivesTheSamplesStored)
{
    const auto rows = RandomRows(1, 20, 6, 4096);
    OlympusEncoder encoder(20);
    encoder.EncodeRow(rows[0]);
    QByteArray data = encoder.bits.Bytes();
    data.chop(data.size() / 2);
    Decoding<OlympusHuffmanCodec> d(data, 0x4949, 20u);
    qint32 count = -1;
    const auto row = d.Row(20, &count);
    // These two must stop the test on failure: with a count of 20 the last check would index past
    // the end of the row.
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 20);
    for (int x = 0; x < count; ++x)
        EXPECT_EQ(row[std::size_t(x)], rows[0][std::size_t(x)]);
    EXPECT_EQ(row[std::size_t(count)], Unwritten);
}

namespace {

// Difference lengths 0 to 12 with code lengths out of index order, so that
// the codes sorted by code word differ from the indices.
const std::vector<int> kPentaxLengths = {3, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10};

// A node without a first child is a leaf. An absent second child counts as 0, so codes that leave
// part of the tree empty are counted correctly.
int CountLeaves(const HuffmanNode* node)
{
    if (!node) return 0;
    if (!node->child[0]) return 1;
    return CountLeaves(node->child[0]) + CountLeaves(node->child[1]);
}

} // namespace

TEST(PentaxHuffman, CodeCountComesFromTheSecondByte)
{
    // Twelve codes are stored as 0, since (0 + 12) & 15 = 12.
    PentaxDescription twelve({2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(twelve.bytes[1], 0x00);
    twelve.bytes[1] = 0x10; // the same count: (0x10 + 12) & 15
    // The builder returns a raw pointer that the caller owns.
    std::unique_ptr<HuffmanNode> tree(PentaxHuffmanCodec::BuildDescribedTree(twelve.bytes));
    EXPECT_EQ(CountLeaves(tree.get()), 12);

    twelve.bytes[1] = 0x04; // (4 + 12) & 15 = 0 codes
    EXPECT_EQ(PentaxHuffmanCodec::BuildDescribedTree(twelve.bytes), nullptr);
}

TEST(PentaxHuffman, UnusableDescriptionsDecodeNothing)
{
    const PentaxDescription valid(kPentaxLengths);
    // Changes a copy, so that each case spoils the valid description in one byte only.
    auto withByte = [&](std::size_t at, quint8 value) {
        auto b = valid.bytes;
        b[at] = value;
        return b;
    };
    // With 13 codes the length bytes start at 14 + 2 x 13 = 40, after two bytes per code; offset
    // 43 is the fourth length. Three codes of length 1 cannot exist together, as one bit tells
    // only two apart.
    const std::size_t k = kPentaxLengths.size();
    const std::vector<quint8> shortByOne(valid.bytes.begin(), valid.bytes.end() - 1);
    const std::vector<std::pair<const char*, std::vector<quint8>>> cases = {
        {"no codes", withByte(1, 0x04)},
        {"length 0", withByte(14 + 2 * k, 0)},
        {"length 17", withByte(14 + 2 * k + 3, 17)},
        {"one byte short", shortByOne},
        {"one byte only", std::vector<quint8>{0}},
        {"three codes of length 1", PentaxDescription({1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}).bytes},
    };
    for (const auto& [name, description] : cases) {
        // There is plenty of data, so a count of 0 comes from the description and not from the end
        // of the stream.
        Decoding<PentaxHuffmanCodec> d(QByteArray(64, '\x55'), 0x4949, description);
        qint32 count = -1;
        EXPECT_EQ(d.Row(4, &count), std::vector<quint16>(4, Unwritten)) << name;
        EXPECT_EQ(count, 0) << name;
    }
}

TEST(PentaxHuffman, EncodedRowsComeBack)
{
    const PentaxDescription description(kPentaxLengths);
    PentaxEncoder encoder(description.codes);
    // Differences of 12-bit samples stay within 4095 either way and need at most 12 bits, the
    // longest length the table has a code for. Five rows use both pairs of vertical predictors
    // more than once, and the odd width ends in an unpaired column.
    const auto rows = RandomRows(5, 11, 8, 4096);
    for (const auto& row : rows)
        encoder.EncodeRow(row);
    Decoding<PentaxHuffmanCodec> d(encoder.bits.Bytes(), 0x4949, description.bytes);
    for (const auto& row : rows)
        EXPECT_EQ(d.Row(11), row);
}

// Row differences (5, 6), (0, 0), (0, 0), (1, 1): the first and third rows
// share the first pair of vertical predictors, the second and fourth the second.
TEST(PentaxHuffman, RowParityChoosesThePairOfVerticalPredictors)
{
    const PentaxDescription description(kPentaxLengths);
    MsbBitWriter bits;
    for (int diff : {5, 6, 0, 0, 0, 0, 1, 1}) {
        // The code stands for the bit length of the difference, whose bits follow: 5 has length 3
        // and sends 101 after its code, while 0 has length 0 and sends the code alone.
        const int length = DifferenceLength(diff);
        bits.Put(description.codes.at(length).bits, description.codes.at(length).length);
        bits.Put(DifferenceBits(diff, length), length);
    }
    Decoding<PentaxHuffmanCodec> d(bits.Bytes(), 0x4949, description.bytes);
    EXPECT_EQ(d.Row(2), Values({5, 6}));
    // With a single pair of predictors this row would repeat 5, 6.
    EXPECT_EQ(d.Row(2), Values({0, 0}));
    EXPECT_EQ(d.Row(2), Values({5, 6}));
    EXPECT_EQ(d.Row(2), Values({1, 1}));
}

TEST(PentaxHuffman, EndOfDataGivesTheSamplesStored)
{
    const PentaxDescription description(kPentaxLengths);
    PentaxEncoder encoder(description.codes);
    const auto rows = RandomRows(1, 30, 9, 4096);
    encoder.EncodeRow(rows[0]);
    QByteArray data = encoder.bits.Bytes();
    // The cut can fall inside a code or its difference bits, so the test asks for no exact count,
    // only that the samples reported are right.
    data.chop(data.size() / 2);
    Decoding<PentaxHuffmanCodec> d(data, 0x4949, description.bytes);
    qint32 count = -1;
    const auto row = d.Row(30, &count);
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 30);
    for (int x = 0; x < count; ++x)
        EXPECT_EQ(row[std::size_t(x)], rows[0][std::size_t(x)]);
}
