// The DNG sample codecs (PackBits, 8- and 10-bit) and the 10- and 12-bit
// packings, on the byte vectors that define them.
#include "formats/rawdecode/Canon10Bit.h"
#include "formats/rawdecode/DNGPackBitsCodec.h"
#include "formats/rawdecode/Dng10Bit.h"
#include "formats/rawdecode/Dng8Bit.h"
#include "formats/rawdecode/Nikon12Bit.h"
#include "formats/rawdecode/Packed12Bit.h"
#include "formats/rawdecode/Packed12BitR.h"
#include "formats/rawdecode/PackedRaw.h"
#include "formats/rawdecode/Raw12Bit.h"
#include "formats/rawdecode/Raw12BitR.h"
#include "formats/rawdecode/tests/DecodeHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RawTest;
using LarkfenTest::Bytes;
using Qorva::Document::FileFormat::BaseReadWrite;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

using Samples = std::vector<quint16>;

// A fresh codec of the case's class on a stream.
using Make = std::function<BaseCodec*(BaseReadWrite*)>;
template <typename Codec> Make MakeOf()
{
    return [](BaseReadWrite* s) { return new Codec(s); };
}

struct Decoded
{
    Decoded(const QByteArray& data, quint16 order, const Make& make)
        : memory(order, data, QIODevice::ReadOnly)
    {
        memory.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(memory.stream.get())));
    }
    Samples Row(quint32 n, qint32* count = nullptr)
    {
        Samples row(n, Unwritten);
        const qint32 got = memory.stream->ReadDecoded(row.data(), n);
        if (count) *count = got;
        return row;
    }
    LarkfenTest::MemoryStream memory;
};

} // namespace

struct VectorCase
{
    const char* name;
    Make make;
    quint16 order;
    QByteArray data;
    Samples expected;
};

class SampleVector : public ::testing::TestWithParam<VectorCase>
{
};

// One row of the vector's length; then one more sample, which the data no
// longer holds: count 0 and nothing written.
TEST_P(SampleVector, GivesTheSamples)
{
    const VectorCase& p = GetParam();
    Decoded d(p.data, p.order, p.make);
    qint32 count = 0;
    EXPECT_EQ(d.Row(quint32(p.expected.size()), &count), p.expected);
    EXPECT_EQ(count, qint32(p.expected.size()));
    EXPECT_EQ(d.Row(1, &count), Samples{Unwritten});
    EXPECT_EQ(count, 0);
}

const QByteArray kWords = Bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32, 0x54, 0x76});

// The same words stored big-endian.
QByteArray Swapped32(const QByteArray& b)
{
    QByteArray out;
    for (int i = 0; i + 3 < b.size(); i += 4)
        for (int k = 3; k >= 0; --k)
            out.append(b[i + k]);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, SampleVector,
    ::testing::Values(
        VectorCase{"Raw12Bit", MakeOf<Raw12Bit>(), 0x4949, Bytes({0x12, 0x34, 0x56}), {0x123, 0x456}},
        VectorCase{"Raw12BitR", MakeOf<Raw12BitR>(), 0x4949, Bytes({0x12, 0x34, 0x56}), {0x412, 0x563}},
        VectorCase{"Packed12BitLittleEndian",
                   MakeOf<Packed12Bit>(),
                   0x4949,
                   kWords,
                   {0x301, 0x452, 0x967, 0xAB8, 0xFCD, 0x10E, 0x432, 0x765}},
        VectorCase{"Packed12BitBigEndian",
                   MakeOf<Packed12Bit>(),
                   0x4D4D,
                   Swapped32(kWords),
                   {0x301, 0x452, 0x967, 0xAB8, 0xFCD, 0x10E, 0x432, 0x765}},
        VectorCase{"Packed12BitRLittleEndian",
                   MakeOf<Packed12BitR>(),
                   0x4949,
                   kWords,
                   {0x674, 0x523, 0x01E, 0xFCD, 0xAB8, 0x976, 0x543, 0x210}},
        VectorCase{"Packed12BitRBigEndian",
                   MakeOf<Packed12BitR>(),
                   0x4D4D,
                   Swapped32(kWords),
                   {0x674, 0x523, 0x01E, 0xFCD, 0xAB8, 0x976, 0x543, 0x210}},
        VectorCase{"Canon10BitLittleEndian",
                   MakeOf<Canon10Bit>(),
                   0x4949,
                   Bytes({0xC0, 0xFF, 0x56, 0x05}),
                   {0x3FF, 0x000, 0x155}},
        VectorCase{"Canon10BitBigEndian",
                   MakeOf<Canon10Bit>(),
                   0x4D4D,
                   Bytes({0xFF, 0xC0, 0x05, 0x56}),
                   {0x3FF, 0x000, 0x155}},
        VectorCase{"Dng10Bit",
                   MakeOf<Dng10Bit>(),
                   0x4949,
                   Bytes({0xFF, 0xC0, 0x05, 0x56, 0xAA}),
                   {0x3FF, 0x000, 0x155, 0x2AA}},
        VectorCase{"Dng8Bit", MakeOf<Dng8Bit>(), 0x4D4D, Bytes({0x00, 0x7F, 0xFF}), {0x00, 0x7F, 0xFF}},
        VectorCase{"PackBitsLittleEndian",
                   MakeOf<DNGPackBitsCodec>(),
                   0x4949,
                   Bytes({0x03, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xAB}),
                   {0x3412, 0x7856, 0xABAB}},
        VectorCase{"PackBitsBigEndian",
                   MakeOf<DNGPackBitsCodec>(),
                   0x4D4D,
                   Bytes({0x03, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xAB}),
                   {0x1234, 0x5678, 0xABAB}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedSamples, Raw12BitRowOfThreeLeavesTheGroupHalfDone)
{
    // Groups 12 34 56 and 78 9A BC: the second row's sample takes BC with the
    // 9A saved from the first row.
    Decoded d(Bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), 0x4949, MakeOf<Raw12Bit>());
    EXPECT_EQ(d.Row(3), (Samples{0x123, 0x456, 0x789}));
    EXPECT_EQ(d.memory.stream->Position(), 5);
    EXPECT_EQ(d.Row(1), (Samples{0xABC}));
}

// 30000 noisy bytes in odd rows of 1001 samples (every other row starts
// half-done), across the byte source's chunks: the plain formula's samples.
TEST(PackedSamples, Raw12BitWholeGroupPathAgreesWithTheFormulaAcrossChunks)
{
    QByteArray data(30000, '\0');
    quint32 noise = 3;
    for (char& c : data) {
        noise = noise * 1664525u + 1013904223u;
        c = char(noise >> 24);
    }
    Samples expected;
    for (int i = 0; i + 2 < data.size(); i += 3) {
        const int b0 = quint8(data[i]), b1 = quint8(data[i + 1]), b2 = quint8(data[i + 2]);
        expected.push_back(quint16(b0 << 4 | b1 >> 4));
        expected.push_back(quint16((b1 & 15) << 8 | b2));
    }
    Decoded d(data, 0x4949, MakeOf<Raw12Bit>());
    Samples got;
    for (;;) {
        qint32 count = 0;
        const Samples row = d.Row(1001, &count);
        got.insert(got.end(), row.begin(), row.begin() + count);
        if (count < 1001) break;
    }
    EXPECT_EQ(got, expected);
}

// 32 bytes 00 01 ... 1F with bytes 15 and 31 as fillers: the 30 others in
// 20 samples, as the plain packing of those 30 bytes gives them.
TEST(PackedSamples, EverySixteenthByteIsDropped)
{
    QByteArray data, kept;
    for (int i = 0; i < 32; ++i) {
        data.append(char(i));
        if (i != 15 && i != 31) kept.append(char(i));
    }
    const std::pair<Make, Make> pairs[] = {{MakeOf<Nikon12Bit>(), MakeOf<Raw12Bit>()},
                                           {MakeOf<PackedRaw>(), MakeOf<Raw12BitR>()}};
    for (const auto& [filtered, plain] : pairs) {
        Decoded d(data, 0x4949, filtered);
        qint32 count = 0;
        const Samples got = d.Row(21, &count);
        EXPECT_EQ(count, 20);
        EXPECT_EQ(Samples(got.begin(), got.begin() + 20), Decoded(kept, 0x4949, plain).Row(20));
        EXPECT_EQ(got[20], Unwritten);
    }
}

TEST(PackedSamples, RowPastTheEndReturnsTheWholeSamplesFormed)
{
    qint32 count = 0;
    // Four bytes: one group and the first byte of the next.
    Decoded(Bytes({0x12, 0x34, 0x56, 0x78}), 0x4949, MakeOf<Raw12Bit>()).Row(4, &count);
    EXPECT_EQ(count, 2);
    // Six bytes: one word and a half; the third sample needs the second word.
    Decoded(kWords.left(6), 0x4949, MakeOf<Packed12Bit>()).Row(8, &count);
    EXPECT_EQ(count, 2);
    // Three bytes of 10-bit samples: two whole samples.
    Decoded(Bytes({0xFF, 0xC0, 0x05}), 0x4949, MakeOf<Dng10Bit>()).Row(3, &count);
    EXPECT_EQ(count, 2);
}

TEST(DngSamples, TenBitRowsRunOnWithoutPadding)
{
    // 0x3FF 0 0x155 0x2AA in five bytes, then 0x201 in the next two (and six
    // spare bits).
    const QByteArray data = Bytes({0xFF, 0xC0, 0x05, 0x56, 0xAA, 0x80, 0x40});
    Decoded whole(data, 0x4949, MakeOf<Dng10Bit>());
    EXPECT_EQ(whole.Row(4), (Samples{0x3FF, 0x000, 0x155, 0x2AA}));
    EXPECT_EQ(whole.memory.stream->Position(), 5);
    EXPECT_EQ(whole.Row(1), Samples{0x201});
    // A row of three leaves the last two bits of the fourth byte for the next.
    Decoded split(data, 0x4949, MakeOf<Dng10Bit>());
    EXPECT_EQ(split.Row(3), (Samples{0x3FF, 0x000, 0x155}));
    EXPECT_EQ(split.Row(2), (Samples{0x2AA, 0x201}));
}

TEST(DngSamples, EightBitRowsWidenToSixteenBits)
{
    Decoded d(Bytes({0x01, 0x80, 0xFF, 0x7E, 0x02}), 0x4D4D, MakeOf<Dng8Bit>());
    qint32 count = 0;
    EXPECT_EQ(d.Row(4, &count), (Samples{0x01, 0x80, 0xFF, 0x7E}));
    EXPECT_EQ(d.Row(3, &count), (Samples{0x02, Unwritten, Unwritten}));
    EXPECT_EQ(count, 1);
}

struct PackBitsCase
{
    const char* name;
    QByteArray data;
    qint32 n;
    QByteArray expected;
    qint64 position; // where the stream stands afterwards
};

class PackBits : public ::testing::TestWithParam<PackBitsCase>
{
};

TEST_P(PackBits, ByteRows)
{
    const PackBitsCase& p = GetParam();
    LarkfenTest::MemoryStream memory(0x4949, p.data, QIODevice::ReadOnly);
    memory.stream->SetCodec(boost::shared_ptr<BaseCodec>(new DNGPackBitsCodec(memory.stream.get())));
    QByteArray row(p.n + 1, '\x5A');
    const qint32 got = memory.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(p.n));
    EXPECT_EQ(got, p.expected.size());
    EXPECT_EQ(row.left(got), p.expected);
    EXPECT_EQ(row[got], '\x5A');
    EXPECT_EQ(memory.stream->Position(), p.position);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PackBits,
    ::testing::Values(
        PackBitsCase{"RepeatOfThree", Bytes({0xFE, 0x41}), 3, QByteArray(3, 0x41), 2},
        PackBitsCase{"Header80RepeatsNotSkips", Bytes({0x80, 0x00}), 129, QByteArray(129, '\0'), 2},
        PackBitsCase{"LiteralCutAtTheRowEnd", Bytes({0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 4,
                     Bytes({1, 2, 3, 4}), 5},
        PackBitsCase{"RepeatCutAtTheRowEnd", Bytes({0xF0, 0x07, 0x01, 0x09}), 5, QByteArray(5, 7), 2},
        PackBitsCase{"RunsJoinedToARow", Bytes({0x01, 0x0A, 0x0B, 0xFF, 0x0C}), 4,
                     Bytes({0x0A, 0x0B, 0x0C, 0x0C}), 5},
        PackBitsCase{"DataEndsInsideALiteral", Bytes({0x05, 1, 2}), 6, Bytes({1, 2}), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackBits, RunNeverContinuesIntoTheNextRow)
{
    // A repeat of 17 cut at 5; the next row starts with the literal header.
    Decoded d(Bytes({0xF0, 0x07, 0x01, 0x12, 0x34}), 0x4D4D, MakeOf<DNGPackBitsCodec>());
    EXPECT_EQ(d.Row(1), Samples{0x0707});
    EXPECT_EQ(d.Row(1), Samples{0x1234});
}

TEST(PackBits, OddByteCountGivesTheWholeSamples)
{
    qint32 count = 0;
    Decoded(Bytes({0x02, 0x12, 0x34, 0x56}), 0x4949, MakeOf<DNGPackBitsCodec>()).Row(2, &count);
    EXPECT_EQ(count, 1);
}
