// PackBits, the BMP run-length and bit-field codecs and the Radiance scanline
// codec, each against its table of known byte sequences.
#include "formats/stream/BitFields16.h"
#include "formats/stream/BitFields32.h"
#include "formats/stream/NewRleCodec.h"
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/RLE4.h"
#include "formats/stream/RLE8.h"
#include "formats/stream/tests/TestStreams.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

using namespace LarkfenTest;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

// The marks are the letters II and MM as two bytes. Both bytes are equal, so each mark reads the
// same in either byte order.
constexpr quint16 II = 0x4949;
constexpr quint16 MM = 0x4D4D;

using Factory = std::function<BaseCodec*(BaseReadWrite*)>;

// The codec is given the stream it works on when it is made. The caller owns the returned pointer
// and puts it in a shared_ptr for SetCodec at once.
BaseCodec* MakePackBits(BaseReadWrite* s)
{
    return new PackBitsCodec(s);
}
BaseCodec* MakeRle8(BaseReadWrite* s)
{
    return new RLE8(s);
}
// Made without a row count, as in MakeRle8; the tests of deltas that leave the image pass one as
// the second argument.
BaseCodec* MakeRle4(BaseReadWrite* s)
{
    return new RLE4(s);
}
BaseCodec* MakeNewRle(BaseReadWrite* s)
{
    return new NewRleCodec(s);
}

// The value is an int, so bytes above 127 such as 0xAA can be written without a cast at each call.
QByteArray Repeat(int n, int v)
{
    return QByteArray(n, char(v));
}

// Byte i is i % 7, so neighbours differ even where 6 wraps to 0. The byte after the first 128 is
// therefore 128 % 7 = 2, which the 129-byte case expects.
QByteArray NoEqualNeighbours(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i % 7));
    return b;
}

// ---- Encoding: row in, exact bytes out, and the count EncodeRow returns.

struct EncodeCase
{
    // Becomes the test's name suffix, so it has to be unique in its table and made of letters and
    // digits.
    const char* name;
    Factory make;
    QByteArray row;
    QByteArray encoded;
    // Not the size of `encoded` in the Radiance cases: the count leaves out the four header bytes,
    // so 13 bytes written give 9.
    qint32 result;
};

class RunLengthEncode : public ::testing::TestWithParam<EncodeCase>
{
};

// Goes through WriteEncoded, so the path from the stream to its installed codec is tested together
// with the coding itself.
TEST_P(RunLengthEncode, WritesExactBytes)
{
    const EncodeCase& c = GetParam();
    MemoryStream s(MM);
    // Replaces the pass-through codec that a new stream holds. The codec works on the same stream
    // that owns it.
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(c.make(s.stream.get())));
    EXPECT_EQ(
        s.stream->WriteEncoded(reinterpret_cast<const quint8*>(c.row.constData()), quint32(c.row.size())),
        c.result);
    // Compared as hex text, so a failure prints the differing bytes in readable form.
    EXPECT_EQ(s.data().toHex(' '), c.encoded.toHex(' '));
}

// Four bytes a pixel, stored pixel by pixel. The encoder has to gather each component from every
// fourth byte.
QByteArray Pixels(std::initializer_list<std::array<int, 4>> pixels)
{
    QByteArray b;
    for (const auto& p : pixels)
        for (int v : p)
            b.append(char(v));
    return b;
}

// Gives 800 bytes whose first component is 0x42 throughout and whose other three are zero, so each
// component is one run of 200.
QByteArray RadianceRed200()
{
    QByteArray b;
    for (int i = 0; i < 200; ++i)
        b += Bytes({0x42, 0, 0, 0});
    return b;
}

// PackBits stores a run of n as 257 - n and a literal of n as n - 1: three zeros give FE 00, and
// 130 equal bytes split into 128 (81) and 2 (FF). RLE8 splits 300 into 255 and 45 (2D). One or two
// unlike pixels become runs there, because 0 1 and 0 2 are escapes. Radiance adds 128 to a run's
// length: 127 gives FF and 73 gives C9.
INSTANTIATE_TEST_SUITE_P(
    Vectors, RunLengthEncode,
    ::testing::Values(
        EncodeCase{"PackBitsRunThenLiteral", MakePackBits, Bytes({0, 0, 0, 1, 2}), Bytes({0xFE, 0, 1, 1, 2}),
                   5},
        EncodeCase{"PackBitsSingleByte", MakePackBits, Bytes({7}), Bytes({0, 7}), 2},
        EncodeCase{"PackBits130Equal", MakePackBits, Repeat(130, 0x33), Bytes({0x81, 0x33, 0xFF, 0x33}), 4},
        EncodeCase{"PackBits129Distinct", MakePackBits, NoEqualNeighbours(129),
                   Bytes({0x7F}) + NoEqualNeighbours(128) + Bytes({0, 128 % 7}), 131},
        EncodeCase{"PackBitsLiteralStopsBeforePair", MakePackBits, Bytes({'A', 'B', 'C', 'C', 'C'}),
                   Bytes({1, 'A', 'B', 0xFE, 'C'}), 5},
        EncodeCase{"PackBitsEmpty", MakePackBits, QByteArray(), QByteArray(), 0},
        EncodeCase{"Rle8RunThenAbsolute", MakeRle8, Bytes({5, 5, 5, 1, 2, 3, 4}),
                   Bytes({3, 5, 0, 4, 1, 2, 3, 4, 0, 0}), 10},
        EncodeCase{"Rle8TwoPixelsAsRuns", MakeRle8, Bytes({1, 2}), Bytes({1, 1, 1, 2, 0, 0}), 6},
        EncodeCase{"Rle8ThreeHundredEqual", MakeRle8, Repeat(300, 0x44),
                   Bytes({0xFF, 0x44, 0x2D, 0x44, 0, 0}), 6},
        EncodeCase{"Rle8OddAbsoluteIsPadded", MakeRle8, Bytes({1, 2, 3, 9, 9, 9, 9}),
                   Bytes({0, 3, 1, 2, 3, 0, 4, 9, 0, 0}), 10},
        EncodeCase{"Rle8Empty", MakeRle8, QByteArray(), Bytes({0, 0}), 2},
        EncodeCase{"RadianceTwoPixels", MakeNewRle, Pixels({{10, 20, 30, 128}, {10, 21, 30, 128}}),
                   Bytes({2, 2, 0, 2, 0x82, 0x0A, 0x02, 0x14, 0x15, 0x82, 0x1E, 0x82, 0x80}), 9},
        EncodeCase{"RadianceOnePixel", MakeNewRle, Pixels({{1, 2, 3, 4}}),
                   Bytes({2, 2, 0, 1, 1, 1, 1, 2, 1, 3, 1, 4}), 8},
        EncodeCase{"Radiance200RedAre127Plus73", MakeNewRle, RadianceRed200(),
                   Bytes({2,    2, 0,    200, 0xFF, 0x42, 0xC9, 0x42, 0xFF, 0,
                          0xC9, 0, 0xFF, 0,   0xC9, 0,    0xFF, 0,    0xC9, 0}),
                   16}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Decoding: bytes in, the row, the count, and what stays in the stream.

struct DecodeCase
{
    const char* name;
    Factory make;
    QByteArray data;
    // Bytes, not pixels; a row for the 4-bit code holds twice as many pixels.
    int rowSize;
    QByteArray row; // the row after decoding, from a row filled with AA
    // Bytes the codec counts as decoded, which is less than rowSize when a bitmap end, a damaged
    // packet or the end of the data stops the row.
    qint32 result;
    QByteArray left; // bytes still unread
};

class RunLengthDecode : public ::testing::TestWithParam<DecodeCase>
{
};

// The three checks belong together: a decoder can fill the row correctly and still stop at the
// wrong byte, which would put every later row out of step.
TEST_P(RunLengthDecode, GivesRowCountAndLeavesRest)
{
    const DecodeCase& c = GetParam();
    MemoryStream s(MM, c.data);
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(c.make(s.stream.get())));
    // The fill shows which bytes the decoder did not store. It differs from the zeros that an
    // early end of line or a delta puts in the row.
    QByteArray row(c.rowSize, '\xAA');
    EXPECT_EQ(s.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(c.rowSize)), c.result);
    EXPECT_EQ(row.toHex(' '), c.row.toHex(' '));
    // ReadAll starts at the device's position, so it returns what the decoder did not consume.
    EXPECT_EQ(s.stream->ReadAll().toHex(' '), c.left.toHex(' '));
}

// Two marker bytes of 2, then the width as a 16-bit number, high byte first: 0 2 is two pixels,
// which matches the 8-byte rows below.
const QByteArray kHeader = Bytes({2, 2, 0, 2});

// In Rle8Delta, 2 7 stores two pixels, 0 2 1 0 skips one as zero, and the run of four 8s is cut to
// the two that fit. In Rle4EndOfBitmapCountsWholeBytes three pixels fill one and a half bytes, so
// the half byte is stored as 40 but the count is 1. In RadianceRunPastComponentEnd 0x83 asks for
// three values in a row of two: two are stored and counted, then decoding stops with 7 unread.
INSTANTIATE_TEST_SUITE_P(
    Vectors, RunLengthDecode,
    ::testing::Values(
        DecodeCase{"PackBitsRunThenLiteral",
                   MakePackBits,
                   Bytes({0xFE, 0, 1, 1, 2}),
                   5,
                   Bytes({0, 0, 0, 1, 2}),
                   5,
                   {}},
        DecodeCase{
            "PackBitsNoOpHeaderSkipped", MakePackBits, Bytes({0x80, 0xFF, 7}), 2, Bytes({7, 7}), 2, {}},
        DecodeCase{"PackBitsLiteralCutAtRowEnd", MakePackBits, Bytes({3, 'A', 'B', 'C', 'D'}), 2,
                   Bytes({'A', 'B'}), 2, Bytes({'C', 'D'})},
        DecodeCase{"PackBitsRepeatCutAtRowEnd", MakePackBits, Bytes({0xFD, 5, 9}), 2, Bytes({5, 5}), 2,
                   Bytes({9})},
        DecodeCase{"PackBitsEmptyRowReadsNothing", MakePackBits, Bytes({0}), 0, QByteArray(), 0, Bytes({0})},
        DecodeCase{"Rle8RunThenEndOfLine", MakeRle8, Bytes({3, 5, 0, 0}), 5, Bytes({5, 5, 5, 0, 0}), 5, {}},
        DecodeCase{"Rle8AbsoluteConsumesPadding",
                   MakeRle8,
                   Bytes({0, 3, 1, 2, 3, 0, 0, 0}),
                   3,
                   Bytes({1, 2, 3}),
                   3,
                   {}},
        DecodeCase{
            "Rle8Delta", MakeRle8, Bytes({2, 7, 0, 2, 1, 0, 4, 8, 0, 0}), 5, Bytes({7, 7, 0, 8, 8}), 5, {}},
        DecodeCase{"Rle8EndOfBitmapLeavesRow", MakeRle8, Bytes({0, 1}), 4, Repeat(4, 0xAA), 0, {}},
        // Data that end inside a row of bit fields: the whole pixels are
        // stored and counted, the rest of the row stays as it was.
        DecodeCase{
            "BitFields16EndInsideAPixel",
            [](BaseReadWrite* s) -> BaseCodec* { return new BitFields16(s, 0x7C00, 0x03E0, 0x001F, 0); },
            Bytes({0x7F, 0xFF, 0x00}),
            12,
            Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + Repeat(8, 0xAA),
            4,
            {}},
        DecodeCase{
            "BitFields32EndAfterAPixel",
            [](BaseReadWrite* s) -> BaseCodec* { return new BitFields32(s); },
            Bytes({0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 1, 2}),
            8,
            Bytes({0x30, 0x20, 0x10, 0xFF, 0xAA, 0xAA, 0xAA, 0xAA}),
            4,
            {}},
        DecodeCase{
            "Rle4RunAlternatesNibbles", MakeRle4, Bytes({3, 0x12, 0, 0}), 2, Bytes({0x12, 0x10}), 2, {}},
        DecodeCase{"Rle4AbsoluteOfThreeHasNoPadding",
                   MakeRle4,
                   Bytes({0, 3, 0x12, 0x30, 0, 0}),
                   2,
                   Bytes({0x12, 0x30}),
                   2,
                   {}},
        DecodeCase{"Rle4AbsoluteOfFiveIsPadded",
                   MakeRle4,
                   Bytes({0, 5, 0x12, 0x34, 0x50, 0, 0, 0}),
                   3,
                   Bytes({0x12, 0x34, 0x50}),
                   3,
                   {}},
        DecodeCase{"Rle4EndOfBitmapCountsWholeBytes",
                   MakeRle4,
                   Bytes({3, 0x45, 0, 1}),
                   4,
                   Bytes({0x45, 0x40, 0xAA, 0xAA}),
                   1,
                   {}},
        DecodeCase{"RadianceTwoPixels",
                   MakeNewRle,
                   kHeader + Bytes({0x82, 0x0A, 2, 0x14, 0x15, 0x82, 0x1E, 0x82, 0x80}),
                   8,
                   Bytes({0x0A, 0x14, 0x1E, 0x80, 0x0A, 0x15, 0x1E, 0x80}),
                   8,
                   {}},
        DecodeCase{"RadianceFirstPacketZero", MakeNewRle, kHeader + Bytes({0, 0x0A}), 8, Repeat(8, 0xAA), 0,
                   Bytes({0x0A})},
        DecodeCase{"RadianceEndsInThirdComponent",
                   MakeNewRle,
                   kHeader + Bytes({0x82, 0x0A, 2, 0x14, 0x15, 1, 0x1E}),
                   8,
                   Bytes({0x0A, 0x14, 0x1E, 0xAA, 0x0A, 0x15, 0xAA, 0xAA}),
                   5,
                   {}},
        DecodeCase{"RadianceRunPastComponentEnd", MakeNewRle, kHeader + Bytes({0x83, 0x0A, 0x7}), 8,
                   Bytes({0x0A, 0xAA, 0xAA, 0xAA, 0x0A, 0xAA, 0xAA, 0xAA}), 2, Bytes({0x7})},
        DecodeCase{"RadianceLiteralPastComponentEnd", MakeNewRle, kHeader + Bytes({3, 1, 2, 3}), 8,
                   Bytes({1, 0xAA, 0xAA, 0xAA, 2, 0xAA, 0xAA, 0xAA}), 2, Bytes({3})}),
    [](const auto& info) { return std::string(info.param.name); });

// For PackBits, 5 announces six literal bytes and two follow. For RLE8 and RLE4, 5 1 is a whole
// run, and then the count 2 has no value byte.
TEST(RunLength, EndOfDataInsideRowIsReadError)
{
    for (const Factory& make : {Factory(MakePackBits), Factory(MakeRle8), Factory(MakeRle4)}) {
        MemoryStream s(II, Bytes({5, 1, 2}));
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(make(s.stream.get())));
        quint8 row[16];
        // Data that run out are reported differently from codes that do not fit, which give
        // "Damaged file!" in the next test.
        EXPECT_EQ(ErrorOf([&] { s.stream->ReadDecoded(row, 16); }), "Read error!");
    }
}

// Codes no image can hold: the codec refuses them instead of reading on
// out of step. A run cut at the row's end is kept when the row ends there.
// Rows of 4 bytes (8 pixels for the 4-bit code) in an image of 2 rows.
TEST(RunLength, CodesOutsideTheImageAreDamage)
{
    // The second argument is the number of rows. With it the codec can tell a delta that leaves
    // the image at the bottom.
    const auto rle8 = [](BaseReadWrite* s) -> BaseCodec* { return new RLE8(s, 2); };
    const auto rle4 = [](BaseReadWrite* s) -> BaseCodec* { return new RLE4(s, 2); };
    // Positions run on from row to row. In a 4 by 2 image the delta 0 2 0 2 lands on position 8,
    // just after the last pixel, and is accepted, while 0 2 1 2 lands on 9 and is refused. Columns
    // are checked too: after 3 pixels, a delta of 2 right and 1 down would reach column 5 of 4. A
    // run past the end is cut, but an absolute run past it, 2 + 3 pixels in a row of 4, is
    // refused.
    struct Case
    {
        const char* name;
        Factory make;
        QByteArray data;
        const char* error; // null: both rows decode
    } cases[] = {
        {"8-bit run to the row's end", rle8, Bytes({4, 1, 0, 0, 2, 1, 2, 2, 0, 0}), nullptr},
        {"8-bit run cut at the row's end", rle8, Bytes({4, 1, 0, 0, 2, 1, 3, 2, 0, 0}), nullptr},
        {"8-bit run cut at the row's end, then pixels", rle8, Bytes({4, 1, 0, 0, 2, 1, 3, 2, 1, 5}),
         "Damaged file!"},
        {"8-bit run cut at the row's end, then a delta", rle8, Bytes({5, 1, 0, 2, 0, 1}), "Damaged file!"},
        {"8-bit absolute run past the row's end", rle8, Bytes({2, 1, 0, 3, 1, 2, 3, 0}), "Damaged file!"},
        {"8-bit delta to the row's end", rle8, Bytes({1, 1, 0, 2, 3, 0, 0, 0, 0, 1}), nullptr},
        {"8-bit delta past the row's end", rle8, Bytes({1, 1, 0, 2, 4, 0, 1, 1}), "Damaged file!"},
        {"8-bit delta past the row's end into the next", rle8, Bytes({3, 1, 0, 2, 2, 1, 0, 0}),
         "Damaged file!"},
        {"8-bit delta to the image's last pixel", rle8, Bytes({0, 2, 3, 1, 1, 5, 0, 1}), nullptr},
        {"8-bit delta right after the image's last pixel", rle8, Bytes({0, 2, 0, 2, 0, 1, 0, 1}), nullptr},
        {"8-bit delta below the image", rle8, Bytes({0, 2, 1, 2, 0, 1}), "Damaged file!"},
        {"8-bit delta rows below the image", rle8, Bytes({0, 2, 0, 9, 0, 1}), "Damaged file!"},
        {"4-bit run to the row's end", rle4, Bytes({8, 0x12, 0, 0, 0, 1}), nullptr},
        {"4-bit run cut at the row's end, then pixels", rle4, Bytes({9, 0x12, 1, 0x30, 0, 0}),
         "Damaged file!"},
        {"4-bit absolute run past the row's end", rle4, Bytes({4, 0x12, 0, 5, 0x12, 0x34, 0x50, 0}),
         "Damaged file!"},
        {"4-bit delta past the row's end", rle4, Bytes({0, 2, 9, 0, 0, 0}), "Damaged file!"},
        {"4-bit delta below the image", rle4, Bytes({0, 2, 0, 3, 0, 1}), "Damaged file!"},
    };
    for (const Case& c : cases) {
        MemoryStream s(II, c.data);
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(c.make(s.stream.get())));
        quint8 row[4];
        // Both rows are read under one catch, because several cases have a good first row and the
        // bad code in the second.
        const QString error = ErrorOf([&] {
            s.stream->ReadDecoded(row, 4);
            s.stream->ReadDecoded(row, 4);
        });
        // A null error stands for the text ErrorOf gives when nothing was thrown.
        EXPECT_EQ(error.toStdString(), c.error ? c.error : "no exception") << c.name;
    }
}

TEST(PackBitsCodec, MmWordsAreEncodedMostSignificantFirst)
{
    // Two samples 0x0102 in "MM": bytes 01 02 01 02, no equal neighbours.
    MemoryStream s(MM);
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new PackBitsCodec(s.stream.get())));
    // On a little-endian machine these lie in memory as 02 01 02 01, so encoding them without the
    // swap to "MM" would show in the bytes.
    const quint16 words[2] = {0x0102, 0x0102};
    // The argument counts samples but the result counts bytes: one header and four literals.
    EXPECT_EQ(s.stream->WriteEncoded(words, 2), 5);
    EXPECT_EQ(s.data(), Bytes({3, 1, 2, 1, 2}));
}

// Writes a row of words and a row of floats to one stream. The second decodes correctly only if
// the first stops exactly at its own last packet.
TEST(PackBitsCodec, TypedRowsRoundTripInBothOrders)
{
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::vector<quint16> words(300);
    std::vector<float> floats(300);
    for (std::size_t i = 0; i < 300; ++i) {
        // 1000 is 0x03E8, whose two bytes differ, so even equal words hold no run of equal bytes.
        // PackBits works on the bytes, not on the samples.
        words[i] = quint16(i < 150 ? 1000 : rng());
        // 0.25f is 0x3E800000, which gives byte runs of zeros. A converted integer is never NaN,
        // so the comparison of the vectors below holds for equal bits.
        floats[i] = i % 3 ? 0.25f : float(rng());
    }
    for (quint16 order : {II, MM}) {
        MemoryStream s(order);
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new PackBitsCodec(s.stream.get())));
        s.stream->WriteEncoded(words.data(), 300);
        s.stream->WriteEncoded(floats.data(), 300);
        // Writing left the position at the end, so the stream has to go back before it can be
        // read.
        ASSERT_TRUE(s.stream->Seek(0));
        std::vector<quint16> w(300);
        std::vector<float> f(300);
        // Typed reads count elements, not bytes: 300 words are 600 bytes.
        EXPECT_EQ(s.stream->ReadDecoded(w.data(), 300), 300);
        EXPECT_EQ(s.stream->ReadDecoded(f.data(), 300), 300);
        EXPECT_EQ(w, words);
        EXPECT_EQ(f, floats);
    }
}

TEST(RLE8, EncodedRowsDecodeBack)
{
    // Rows mixing runs, literals and the two- and three-pixel row ends.
    std::mt19937 rng(11);
    // 255 is the longest run one count byte can hold, so 255, 256 and 257 lie on both sides of a
    // split, and 600 needs more than one.
    for (int n : {1, 2, 3, 4, 5, 255, 256, 257, 600}) {
        // About a third of the bytes are random and break up runs of five equal ones, so runs and
        // absolute stretches of many lengths meet.
        QByteArray row(n, '\0');
        for (int i = 0; i < n; ++i)
            row[i] = char(rng() % 3 == 0 ? rng() : (i / 5) % 3);
        MemoryStream s(II);
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new RLE8(s.stream.get())));
        s.stream->WriteEncoded(reinterpret_cast<const quint8*>(row.constData()), quint32(n));
        ASSERT_TRUE(s.stream->Seek(0));
        QByteArray back(n, '\xAA');
        EXPECT_EQ(s.stream->ReadDecoded(reinterpret_cast<quint8*>(back.data()), quint32(n)), n);
        EXPECT_EQ(back, row) << n;
        // The row is full before its end-of-line code, and the decoder has to consume that code
        // too, or the next row would start with it.
        EXPECT_TRUE(s.stream->ReadAll().isEmpty());
    }
}

// A delta down moves the position: the codes after it are those of the row
// it lands in, from its column, and an end of line ends that row. Rows of 4
// in an image of 4 rows.
TEST(RLE8, ADeltaDownMovesTheCodesThatFollowIntoTheRowItLandsIn)
{
    // In the first case 1 5 leaves column 1 of row 0, and the delta 1 right and 2 down lands in
    // row 2, column 2. There 2 7 fills the last two pixels, 0 0 ends row 2, and 2 9 starts row 3.
    // Row 1 has no codes of its own and comes out as zeros.
    struct Case
    {
        const char* name;
        QByteArray codes;
        // Holds what each read counts, so a row cut short by the end of the bitmap is shorter than
        // 4: 9 9 in the first case.
        std::vector<QByteArray> rows;
    } cases[] = {
        {"runs after a delta down two rows",
         Bytes({1, 5, 0, 2, 1, 2, 2, 7, 0, 0, 2, 9, 0, 1}),
         {Bytes({5, 0, 0, 0}), Repeat(4, 0), Bytes({0, 0, 7, 7}), Bytes({9, 9})}},
        {"an end of line right after a delta down",
         Bytes({0, 2, 0, 1, 0, 0, 1, 3, 0, 0, 0, 0}),
         {Repeat(4, 0), Repeat(4, 0), Bytes({3, 0, 0, 0}), Repeat(4, 0)}},
        {"a delta down to the last pixel",
         Bytes({0, 2, 3, 3, 1, 4, 0, 1}),
         {Repeat(4, 0), Repeat(4, 0), Repeat(4, 0), Bytes({0, 0, 0, 4})}},
    };
    for (const Case& c : cases) {
        MemoryStream s(II, c.codes);
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new RLE8(s.stream.get(), 4)));
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            quint8 row[4] = {0xAA, 0xAA, 0xAA, 0xAA};
            const qint32 got = s.stream->ReadDecoded(row, 4);
            // Compares just the bytes that were counted, so both the length and the contents of
            // the row have to match.
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(row), got), c.rows[r]) << c.name << ", row " << r;
        }
        EXPECT_TRUE(s.stream->ReadAll().isEmpty()) << c.name;
    }
}

// The delta covers 255 * 16777216 + 255 = 4278190335 pixels, beyond the 2147483647 of a signed
// 32-bit number. The two reads use up 33554432 of them, so neither reaches the pixel coded after
// the delta.
TEST(RLE8, HugeDeltaOnWideRowDoesNotWrap)
{
    // 2^24 pixels, dy 255: the skip passes 32 bits and must stay positive.
    const int n = 1 << 24;
    MemoryStream s(II, Bytes({0, 2, 255, 255, 0, 0, 1, 7, 0, 0}));
    // No row count is passed here, so the delta of 255 rows is not measured against an image
    // height.
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new RLE8(s.stream.get())));
    std::vector<quint8> row(std::size_t(n), 0xAA);
    EXPECT_EQ(s.stream->ReadDecoded(row.data(), quint32(n)), n);
    EXPECT_EQ(s.stream->ReadDecoded(row.data(), quint32(n)), n);
    EXPECT_EQ(std::count(row.begin(), row.end(), 0), n) << "still inside the skip";
}

// Takes the codes of run-length rows without keeping them: counts the code
// bytes and the pixels they code, and whether the last code was an end of
// line. Each byte is reported written as `weight` bytes, as a stream that
// writes in blocks may report them, so that the count a coder sums passes
// 32 bits on rows that memory and time afford.
class CodeCounter : public BaseReadWrite
{
public:
    // The device is passed on to the base class, but PutChar does not write to it, so an unopened
    // buffer will do.
    CodeCounter(QIODevice* device, qint64 weight) : BaseReadWrite(device, 0x4949), m_weight(weight) {}

    // Follows the codes one byte at a time. Count takes the first byte of a pair, Value the second
    // byte of a run, and Escape the byte after a zero count.
    qint64 PutChar(quint8 byte) override
    {
        ++bytes;
        // Cleared on every byte and set again by 0 0, so it tells whether the very last code was
        // an end of line.
        ended = false;
        // Has to come before the state checks: bytes of an absolute run may be zero or look like
        // counts, and must not be read as codes.
        if (m_literal > 0) {
            --m_literal;
        } else if (m_state == State::Count) {
            // Kept until the value byte arrives, when the pixels of the run are added.
            m_count = byte;
            m_state = byte == 0 ? State::Escape : State::Value;
        } else if (m_state == State::Value) {
            pixels += m_count;
            m_state = State::Count;
        } else {
            ended = byte == 0;
            // An absolute run and its padding to an even count.
            if (byte >= 3) {
                pixels += byte;
                // Runs are padded to an even count of bytes: 75 pixels take 76 bytes, 255 take
                // 256, and 4 need none.
                m_literal = byte + (byte & 1);
            }
            m_state = State::Count;
        }
        // The coder adds up these results, so its total is the number of code bytes times the
        // weight.
        return m_weight;
    }

    // Real code bytes without the weight, which makes it an independent check on the sum the coder
    // returns.
    qint64 bytes = 0;
    qint64 pixels = 0;
    bool ended = false;

private:
    enum class State
    {
        Count,
        Value,
        Escape
    };
    qint64 m_weight;
    State m_state = State::Count;
    int m_count = 0;
    // Bytes of the absolute run still to pass, its padding included.
    int m_literal = 0;
};

// A row of no equal neighbours takes 258 bytes for each 255 pixels; counted
// in 32 bits, the sum wrapped on the widest rows of a bitmap.
TEST(RLE8, WrittenBytesAreCountedPast32Bits)
{
    // Large enough to take the sum past 32 bits with a row of about 2 MB.
    const qint64 weight = 1024;
    const int n = 2100000;
    std::vector<quint8> row(static_cast<std::size_t>(n));
    // Alternates 1 and 2, so no two neighbours are equal and the encoder finds no run.
    for (int i = 0; i < n; ++i)
        row[std::size_t(i)] = quint8(1 + i % 2);
    // Absolute runs of 255, the rest of 75 pixels padded to 76, the end of line.
    const qint64 codes = qint64(n) / 255 * 258 + 2 + 76 + 2;
    // These two guard the test itself: after a change of n or weight the formula might not hold,
    // or the sum might no longer pass 32 bits.
    ASSERT_EQ(n % 255, 75);
    ASSERT_GT(codes * weight, qint64(INT_MAX));
    QBuffer unused;
    {
        CodeCounter counter(&unused, weight);
        // Bound directly to the counter and called without SetCodec, because the wide call is made
        // on the codec itself.
        RLE8 rle(&counter);
        EXPECT_EQ(rle.EncodeWideRow(row.data(), n), codes * weight);
        EXPECT_EQ(counter.bytes, codes);
        EXPECT_EQ(counter.pixels, n);
        EXPECT_TRUE(counter.ended);
    }
    {
        // A fresh counter, so the bytes of the first encoding do not add to the second.
        CodeCounter counter(&unused, weight);
        RLE8 rle(&counter);
        // EncodeRow returns 32 bits, so the total is held at INT_MAX. The next check shows that
        // the row was still coded whole.
        EXPECT_EQ(rle.EncodeRow(row.data(), n), INT_MAX) << "what 32 bits hold, not a wrapped count";
        EXPECT_EQ(counter.bytes, codes);
    }
}

#ifdef __linux__
// An 8-bit bitmap INT_MAX pixels wide pads its row to 2^31 bytes, all of
// which the writer codes. The row is mapped, never written, so its pages are
// the one page of zeros.
TEST(RLE8, PaddedRowOf2GiBIsCodedWhole)
{
    // Widened before the shift, since 2^31 does not fit in a 32-bit int.
    const qint64 count = qint64(1) << 31;
    // Reading an untouched anonymous page gives zeros, so the row is one long run without 2 GiB of
    // memory behind it. MAP_NORESERVE asks for no swap space to back it.
    void* at =
        mmap(nullptr, std::size_t(count), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at == MAP_FAILED) GTEST_SKIP() << "no address space for a 2 GiB row";
    QBuffer unused;
    CodeCounter counter(&unused, 1);
    RLE8 rle(&counter);
    // Rounds up: 2^31 is 8421504 runs of 255 and 128 pixels over, so 8421505 runs of two bytes and
    // the end of line give 16843012.
    const qint64 codes = (count + 254) / 255 * 2 + 2;
    EXPECT_EQ(rle.EncodeWideRow(static_cast<const quint8*>(at), count), codes);
    EXPECT_EQ(counter.bytes, codes);
    EXPECT_EQ(counter.pixels, count);
    EXPECT_TRUE(counter.ended);
    // The checks above are EXPECT, which lets the test go on after a failure, so the mapping is
    // released then as well.
    munmap(at, std::size_t(count));
}
#endif

struct BitFieldCase
{
    const char* name;
    std::function<BaseCodec*(BaseReadWrite*)> make;
    QByteArray data; // masks when read from the stream, then pixels ("II")
    // May end inside a pixel: 6 is one whole pixel and two bytes that have to stay AA.
    int rowSize;
    QByteArray bgra;
};

class BitFieldsDecode : public ::testing::TestWithParam<BitFieldCase>
{
};

// The count is the full row size even when its last pixel is partial, as long as the data do not
// run out. Compare the cut data in RunLengthDecode, where just the stored pixels count.
TEST_P(BitFieldsDecode, SplitsPixelsByMasks)
{
    const BitFieldCase& c = GetParam();
    MemoryStream s(II, c.data);
    s.stream->SetCodec(boost::shared_ptr<BaseCodec>(c.make(s.stream.get())));
    QByteArray row(c.rowSize, '\xAA');
    EXPECT_EQ(s.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(c.rowSize)), c.rowSize);
    EXPECT_EQ(row.toHex(' '), c.bgra.toHex(' '));
}

// Five bits each for red, green and blue. The alpha mask is 0, and alpha then comes out as 0xFF.
BaseCodec* Make555(BaseReadWrite* s)
{
    return new BitFields16(s, 0x7C00, 0x03E0, 0x001F, 0);
}
// Green has six bits here, so its shift to eight differs from that of red and blue.
BaseCodec* Make565(BaseReadWrite* s)
{
    return new BitFields16(s, 0xF800, 0x07E0, 0x001F, 0);
}
// Without mask arguments the codec reads four 32-bit masks, red, green, blue and alpha, from the
// stream before the first pixel. The data of these cases therefore start with 16 bytes of masks.
BaseCodec* MakeFields16(BaseReadWrite* s)
{
    return new BitFields16(s);
}
BaseCodec* MakeFields32(BaseReadWrite* s)
{
    return new BitFields32(s);
}

// In the last case the masks are 0F00, 00F0, 000F and 3000, and the pixel is 0x2C5A. Red C becomes
// CC, green 5 becomes 55, blue A becomes AA, and the two-bit alpha 2 of 3 becomes AA. With one-bit
// masks, 5 is binary 101: red and blue are full, green is zero.
INSTANTIATE_TEST_SUITE_P(
    Vectors, BitFieldsDecode,
    ::testing::Values(
        BitFieldCase{"Rgb555FullAndZero", Make555, Bytes({0xFF, 0x7F, 0, 0}), 8,
                     Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF})},
        // The lowest bit of each channel lands on bit 3, 2 and 3: shifts 8, 3 and -3.
        BitFieldCase{"Rgb565LowestBits", Make565, Bytes({0x21, 0x08}), 4, Bytes({0x08, 0x04, 0x08, 0xFF})},
        BitFieldCase{
            "Fields32ByteMasksWithAlpha", MakeFields32,
            Bytes({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0x10, 0x20, 0x40, 0x80}), 4,
            Bytes({0x10, 0x20, 0x40, 0x80})},
        BitFieldCase{"Fields32OneBitMasksAndPartialPixel", MakeFields32,
                     Bytes({1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}), 6,
                     Bytes({0xFF, 0x00, 0xFF, 0xFF, 0xAA, 0xAA})},
        BitFieldCase{"Fields16MasksFromStreamTwoBitAlpha", MakeFields16,
                     Bytes({0x00, 0x0F, 0, 0, 0xF0, 0, 0, 0, 0x0F, 0, 0, 0, 0x00, 0x30, 0, 0, 0x5A, 0x2C}), 4,
                     Bytes({0xAA, 0x55, 0xCC, 0xAA})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NewRleCodec, RowsRoundTripAndWriteErrorGivesZero)
{
    std::mt19937 rng(3);
    // 127 is the longest run in one packet, so 127 and 128 lie on both sides of a split.
    for (int width : {1, 2, 8, 127, 128, 300}) {
        // Filled half with values from 0 to 2 and half with random bytes, so that each component
        // has short runs as well as literals.
        QByteArray row(4 * width, '\0');
        for (int i = 0; i < row.size(); ++i)
            row[i] = char(rng() % 2 ? rng() % 3 : rng());
        MemoryStream s(MM);
        s.stream->SetCodec(boost::shared_ptr<BaseCodec>(new NewRleCodec(s.stream.get())));
        const qint32 written =
            s.stream->WriteEncoded(reinterpret_cast<const quint8*>(row.constData()), quint32(row.size()));
        // The returned count leaves out the four header bytes, which are in the device all the
        // same.
        EXPECT_EQ(written + 4, s.data().size());
        ASSERT_TRUE(s.stream->Seek(0));
        QByteArray back(row.size(), '\0');
        EXPECT_EQ(s.stream->ReadDecoded(reinterpret_cast<quint8*>(back.data()), quint32(row.size())),
                  row.size());
        EXPECT_EQ(back, row) << width;
    }
    // Room for the header's 4 bytes but not for the 3 of the first packet, so the write fails
    // partway. The result is then 0, neither an exception nor a count of what was written.
    LimitedDevice device(6);
    BaseReadWrite s(&device, MM);
    s.SetCodec(boost::shared_ptr<BaseCodec>(new NewRleCodec(&s)));
    const quint8 row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.WriteEncoded(row, 8), 0);
}

} // namespace

// A reader that hands every row in one buffer lets the decoder store zeros
// only where an earlier row left bytes: random code streams of 6 rows of 10
// bytes (runs, absolute runs and deltas that fit, a delta to the next row,
// row ends, a bitmap end on the last row, now and then a code that does not
// fit) decode to the same rows, results and errors either way.
TEST(RunLength, OneBufferForEveryRowDecodesAsFreshZeros)
{
    std::mt19937 random(135);
    // A value from 0 to n - 1, and 0 for an n of zero or less, which keeps the modulo from
    // dividing by zero.
    const auto below = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    for (int trial = 0; trial < 1000; ++trial) {
        const bool four = trial % 2 == 1;
        // Both widths come to 10 bytes, so one buffer size serves the two codecs.
        const int n = four ? 20 : 10; // pixels a row
        QByteArray codes;
        for (int y = 0; y < 6; ++y) {
            int pos = 0;
            // Stops early one time in four at each step, so many rows end short and leave bytes
            // for the decoder to clear.
            while (pos < n && below(4) != 0) {
                const int rest = n - pos;
                const int kind = below(4);
                // An absolute run needs at least 3 pixels, so a shorter rest is coded as a run.
                if (kind == 0 || rest < 3) {
                    const int k = 1 + below(rest);
                    // Zeros are frequent on purpose: a stored zero and a cleared byte have to give
                    // the same row.
                    codes.append(char(k)).append(char(below(3) == 0 ? 0 : 1 + below(255)));
                    pos += k;
                } else if (kind == 1) {
                    const int m = 3 + below(rest - 2);
                    codes.append('\0').append(char(m));
                    // Two pixels a byte in the 4-bit code, rounded up: 5 pixels take 3 bytes, and
                    // then one of padding.
                    const int bytes = four ? (m + 1) / 2 : m;
                    for (int i = 0; i < bytes; ++i)
                        codes.append(char(below(255) + 1));
                    if (bytes & 1) codes.append('\0');
                    pos += m;
                } else if (kind == 2) {
                    // Less than the rest of the row, so the delta stays inside it, and 0 is
                    // possible.
                    const int dx = below(rest);
                    codes.append('\0').append('\2').append(char(dx)).append('\0');
                    pos += dx;
                } else {
                    // `pos` is not moved here, so the codes that follow in this row may miss their
                    // place as well, which also leads to errors to compare.
                    codes.append(char(1 + below(30))).append(char(below(256))); // may pass the row's end
                }
            }
            if (y < 5 && below(8) == 0) codes.append('\0').append('\2').append('\0').append('\1');
            codes.append('\0').append(y == 5 && below(2) == 0 ? '\1' : '\0');
        }
        // Returns a transcript of each row's count, its bytes and any error text, so one
        // comparison covers all three.
        const auto decode = [&](bool sameBuffer) {
            MemoryStream s(II, codes);
            // One of the two pointers is null, depending on the trial. The flag is set through the
            // concrete type before the stream takes ownership of the codec.
            RLE8* eight = four ? nullptr : new RLE8(s.stream.get(), 6);
            RLE4* nibbles = four ? new RLE4(s.stream.get(), 6) : nullptr;
            BaseCodec* codec = four ? static_cast<BaseCodec*>(nibbles) : eight;
            (four ? nibbles->State() : eight->State()).sameBuffer = sameBuffer;
            s.stream->SetCodec(boost::shared_ptr<BaseCodec>(codec));
            QByteArray out;
            quint8 row[10];
            // Filled once and not between rows, so each read meets what the last one left. A byte
            // wrongly left alone shows as 5A or as an old pixel.
            std::memset(row, 0x5A, sizeof row);
            for (int y = 0; y < 6; ++y) {
                // If the read throws, no count is added, but the row is still appended below, so
                // what was stored before the error is compared too.
                const QString error = ErrorOf([&] {
                    const qint32 got = s.stream->ReadDecoded(row, sizeof row);
                    out += QByteArray::number(got) + ':';
                });
                out += QByteArray(reinterpret_cast<const char*>(row), sizeof row);
                if (error != "no exception") {
                    out += error.toUtf8();
                    break;
                }
            }
            return out;
        };
        // The same codes are decoded twice with just the flag changed. ASSERT stops at the first
        // trial that differs, and its number repeats with the fixed seed.
        ASSERT_EQ(decode(true), decode(false)) << "trial " << trial;
    }
}
