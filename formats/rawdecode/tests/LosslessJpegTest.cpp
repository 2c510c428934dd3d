// Lossless JPEG rows of DNG strips and tiles and of Leaf data, on streams
// written by the tests' encoder from the standard, and hand-made streams for
// the decoders' own rules and limits.
#include "formats/rawdecode/LeafJpegCodec.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/BaseReadWrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace RawTest;
using Qorva::Document::FileFormat::Codecs::LeafJpegCodec;
using Qorva::Document::FileFormat::Codecs::StripJpegCodec;
using Qorva::Document::FileFormat::Codecs::TileJpegCodec;

namespace {

// Samples within the precision: a smooth ramp with noise, and now and then a
// jump over the whole range, so that long differences occur.
LosslessJpegFrame RandomFrame(int width, int height, int components, int precision, int predictor, int tables,
                              unsigned seed)
{
    LosslessJpegFrame f;
    f.width = width;
    f.height = height;
    f.components = components;
    f.precision = precision;
    f.predictor = predictor;
    f.tables = tables;
    std::mt19937 random(seed);
    const int top = (1 << precision) - 1;
    f.samples.resize(std::size_t(width) * std::size_t(height) * std::size_t(components));
    for (std::size_t i = 0; i < f.samples.size(); ++i) {
        const int smooth = int((i * 37) % std::size_t(top + 1));
        const int v = random() % 8 == 0 ? int(random() % unsigned(top + 1)) : smooth + int(random() % 9) - 4;
        f.samples[i] = quint16(std::clamp(v, 0, top));
    }
    return f;
}

std::vector<quint16> Concat(const std::vector<std::vector<quint16>>& rows)
{
    std::vector<quint16> all;
    for (const auto& r : rows)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

// The encoder's first table: the code of each difference length.
Code LengthCode(int length)
{
    const JpegTable t = LosslessTable(0);
    return CanonicalCodes(t.counts, t.values.data()).at(length);
}

// A stream of one component, P = 16, whose coded data is `bits` as given.
QByteArray OneComponentStream(int width, int height, const std::function<void(StuffedBitWriter&)>& put,
                              int precision = 16)
{
    LosslessJpegFrame f;
    f.width = width;
    f.height = height;
    f.precision = precision;
    f.samples.assign(std::size_t(width) * std::size_t(height), 0);
    QByteArray header = f.Encode();
    // Everything up to the end of the scan header.
    const int sos = header.indexOf(QByteArray("\xFF\xDA", 2));
    header.truncate(sos + 2 + (quint8(header[sos + 2]) << 8 | quint8(header[sos + 3])));
    StuffedBitWriter bits;
    put(bits);
    return header + bits.Finish();
}

void PutDifference(StuffedBitWriter& bits, int d)
{
    const int length = DifferenceLength(d);
    const Code code = LengthCode(length);
    bits.Put(code.bits, code.length);
    bits.Put(DifferenceBits(d, length), length);
}

} // namespace

struct FrameCase
{
    int components, precision, predictor, tables;
};

class LosslessRoundTrip : public ::testing::TestWithParam<FrameCase>
{
};

// 13 x 7 samples per component of noisy ramps with jumps, every predictor,
// one to four components, precisions 8 to 16, one or two tables.
TEST_P(LosslessRoundTrip, StripAndTileGiveTheEncodersSamples)
{
    const FrameCase p = GetParam();
    const LosslessJpegFrame f = RandomFrame(13, 7, p.components, p.precision, p.predictor, p.tables,
                                            unsigned(p.predictor * 100 + p.precision));
    const QByteArray stream = f.Encode();
    const quint32 rowLength = quint32(13 * p.components);

    Decoding<StripJpegCodec> strip(stream, 0x4949, false);
    std::vector<std::vector<quint16>> rows;
    for (int y = 0; y < 7; ++y) {
        qint32 count = 0;
        rows.push_back(strip.Row(rowLength, &count));
        EXPECT_EQ(count, qint32(rowLength));
    }
    EXPECT_EQ(Concat(rows), f.samples);

    Decoding<TileJpegCodec> tile(stream, 0x4D4D, false);
    qint32 count = 0;
    EXPECT_EQ(tile.Row(rowLength * 7, &count), f.samples);
    EXPECT_EQ(count, qint32(rowLength * 7));
    // The stream's own byte order is back after the header.
    EXPECT_EQ(tile.memory.stream->ByteOrder(), 0x4D4D);
}

INSTANTIATE_TEST_SUITE_P(Frames, LosslessRoundTrip,
                         ::testing::Values(FrameCase{1, 16, 1, 1}, FrameCase{2, 14, 1, 2},
                                           FrameCase{1, 12, 2, 1}, FrameCase{3, 8, 3, 2},
                                           FrameCase{4, 10, 4, 1}, FrameCase{2, 16, 4, 2},
                                           FrameCase{1, 15, 5, 1}, FrameCase{3, 13, 6, 2},
                                           FrameCase{4, 16, 7, 2}, FrameCase{2, 9, 7, 1},
                                           FrameCase{4, 11, 5, 2}, FrameCase{1, 8, 6, 1}),
                         [](const auto& info) {
                             const FrameCase& p = info.param;
                             return "C" + std::to_string(p.components) + "P" + std::to_string(p.precision) +
                                    "Predictor" + std::to_string(p.predictor) + "Tables" +
                                    std::to_string(p.tables);
                         });

TEST(LosslessJpeg, StripRowsOfHalfTheLengthReturnEachJpegRowInTwoCalls)
{
    // 2 components x 10 samples per JPEG row, read 10 at a time.
    const LosslessJpegFrame f = RandomFrame(10, 4, 2, 12, 1, 2, 3);
    Decoding<StripJpegCodec> strip(f.Encode(), 0x4949, false);
    std::vector<std::vector<quint16>> halves;
    for (int i = 0; i < 8; ++i) {
        qint32 count = 0;
        halves.push_back(strip.Row(10, &count));
        ASSERT_EQ(count, 10);
    }
    EXPECT_EQ(Concat(halves), f.samples);
    // The data is used up: nothing more, and no sample written.
    qint32 count = -1;
    EXPECT_EQ(strip.Row(3, &count), std::vector<quint16>(3, Unwritten));
    EXPECT_EQ(count, 0);
}

TEST(LosslessJpeg, EightBitRowsTakeTheLowBits)
{
    const LosslessJpegFrame f = RandomFrame(9, 3, 1, 12, 1, 1, 5);
    const QByteArray stream = f.Encode();
    std::vector<quint8> expected;
    for (quint16 v : f.samples)
        expected.push_back(quint8(v));
    for (int tiled = 0; tiled < 2; ++tiled) {
        LarkfenTest::MemoryStream memory(0x4949, stream, QIODevice::ReadOnly);
        boost::shared_ptr<Qorva::Document::FileFormat::Codecs::BaseCodec> codec;
        if (tiled)
            codec.reset(new TileJpegCodec(memory.stream.get(), false));
        else
            codec.reset(new StripJpegCodec(memory.stream.get(), false));
        memory.stream->SetCodec(codec);
        std::vector<quint8> got(27);
        EXPECT_EQ(memory.stream->ReadDecoded(got.data(), 27), 27);
        EXPECT_EQ(got, expected) << (tiled ? "tile" : "strip");
    }
}

TEST(LosslessJpeg, WithoutSoiTheHeaderFailsAndTheByteOrderStays)
{
    for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
        QByteArray stream = RandomFrame(4, 2, 1, 12, 1, 1, 1).Encode();
        stream[1] = char(0xD9);
        Decoding<TileJpegCodec> tile(stream, order, false);
        EXPECT_FALSE(tile.codec->ReadJpegHeader());
        EXPECT_EQ(tile.memory.stream->ByteOrder(), order);
    }
}

TEST(LosslessJpeg, OneTableServesEveryComponent)
{
    const LosslessJpegFrame f = RandomFrame(5, 2, 4, 12, 1, 1, 9);
    Decoding<TileJpegCodec> tile(f.Encode(), 0x4949, false);
    ASSERT_TRUE(tile.codec->ReadJpegHeader());
    const auto& decoder = tile.codec->Decoder();
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(decoder.Table(c), decoder.Table(0)) << c;
}

// Sampling byte 0x21 (2 x 1) on the first of three components.
TEST(LosslessJpeg, SubsampledFirstComponentAddsOneSlotOnTheFirstTable)
{
    LosslessJpegFrame f = RandomFrame(4, 2, 3, 12, 1, 2, 2);
    QByteArray stream = f.Encode();
    const int sof = stream.indexOf(QByteArray("\xFF\xC3", 2));
    stream[sof + 4 + 6 + 1] = char(0x21);
    Decoding<StripJpegCodec> strip(stream, 0x4949, false);
    const auto& decoder = strip.codec->Decoder();
    ASSERT_TRUE(decoder.Usable());
    EXPECT_EQ(decoder.Components(), 4);
    EXPECT_EQ(decoder.ExtraComponents(), 1);
    EXPECT_NE(decoder.Table(0), decoder.Table(2));
    EXPECT_EQ(decoder.Table(1), decoder.Table(0));
    for (int c = 3; c < 6; ++c)
        EXPECT_EQ(decoder.Table(c), decoder.Table(2)) << c;
}

// Subsampled frame (extra 1) of 2 frame components, 2 x 2 pixels, predictor
// 1, P = 12: component 0 and the extra slot share one running value across
// columns; component 2 has its own.
TEST(LosslessJpeg, SubsampledSlotsShareThePredictionAcrossColumns)
{
    LosslessJpegFrame f;
    f.width = 2;
    f.height = 1;
    f.components = 2;
    f.precision = 12;
    f.samples.assign(4, 0);
    QByteArray stream = f.Encode();
    const int sof = stream.indexOf(QByteArray("\xFF\xC3", 2));
    stream[sof + 4 + 6 + 1] = char(0x21);
    const int sos = stream.indexOf(QByteArray("\xFF\xDA", 2));
    stream.truncate(sos + 2 + 10);
    StuffedBitWriter bits;
    // Slots 0, 1, 2 of column 0, then of column 1.
    for (int d : {5, 3, -7, 2, 1, 4})
        PutDifference(bits, d);
    Decoding<TileJpegCodec> tile(stream + bits.Finish(), 0x4949, false);
    // Column 0: 2048 + 5, then the shared 2053 + 3; component 2 from 2048.
    // Column 1: the shared 2056 + 2, then 2058 + 1; component 2 from its left.
    EXPECT_EQ(tile.Row(6), (std::vector<quint16>{2053, 2056, 2041, 2058, 2059, 2045}));
}

// Predictor 2 (the sample above), P = 10: row 0 still goes from the left and
// column 0 from the running value that starts at 512.
TEST(LosslessJpeg, FirstRowAndColumnIgnoreTheSelection)
{
    QByteArray stream = OneComponentStream(
        3, 2,
        [](StuffedBitWriter& bits) {
            for (int d : {1, 2, 3, 4, 5, 6})
                PutDifference(bits, d);
        },
        10);
    const int sos = stream.indexOf(QByteArray("\xFF\xDA", 2));
    stream[sos + 4 + 3] = char(2);
    Decoding<TileJpegCodec> tile(stream, 0x4949, false);
    // Row 0: 513, 515, 518; row 1: 513 + 4, then above + 5, above + 6.
    EXPECT_EQ(tile.Row(6), (std::vector<quint16>{513, 515, 518, 517, 520, 524}));
}

TEST(LosslessJpeg, LengthSixteenReadsBitsOnlyWhenTheFlagSaysSo)
{
    const Code sixteen = LengthCode(16);
    const QByteArray fixed = OneComponentStream(2, 1, [&](StuffedBitWriter& bits) {
        bits.Put(sixteen.bits, sixteen.length);
        PutDifference(bits, 1);
    });
    const QByteArray withBits = OneComponentStream(2, 1, [&](StuffedBitWriter& bits) {
        bits.Put(sixteen.bits, sixteen.length);
        bits.Put(0x8001, 16);
        PutDifference(bits, 1);
    });
    // 32768 - 32768, then + 1.
    EXPECT_EQ(Decoding<TileJpegCodec>(fixed, 0x4949, false).Row(2), (std::vector<quint16>{0, 1}));
    // 32768 + 0x8001 wraps to 1, then + 1.
    EXPECT_EQ(Decoding<TileJpegCodec>(withBits, 0x4949, true).Row(2), (std::vector<quint16>{1, 2}));
}

TEST(LosslessJpeg, ByteAfterFFIsDroppedUnseen)
{
    // Differences whose bits contain 0xFF bytes; each stuffed 0 replaced by a
    // marker-like byte.
    const LosslessJpegFrame f = RandomFrame(16, 6, 1, 16, 1, 1, 11);
    QByteArray stream = f.Encode();
    const int sos = stream.indexOf(QByteArray("\xFF\xDA", 2));
    int replaced = 0;
    for (int i = sos + 14; i + 3 < stream.size(); ++i) {
        if (quint8(stream[i]) == 0xFF && stream[i + 1] == '\0') {
            stream[i + 1] = char(0xD3);
            ++replaced;
            ++i;
        }
    }
    ASSERT_GT(replaced, 0) << "the data holds no 0xFF byte";
    EXPECT_EQ(Decoding<TileJpegCodec>(stream, 0x4949, false).Row(96), f.samples);
}

TEST(LosslessJpeg, TileCutInsideRowTenReturnsTheWholeRowsBefore)
{
    const LosslessJpegFrame full = RandomFrame(8, 16, 2, 12, 1, 2, 21);
    LosslessJpegFrame ten = full;
    ten.height = 10;
    ten.samples.resize(10 * 16);
    QByteArray tenRows = ten.Encode();
    tenRows.chop(2); // EOI
    // The first byte of row 10 is there (the padded byte), the rest is not.
    const QByteArray cut = full.Encode().left(tenRows.size() + 1);
    qint32 count = 0;
    Decoding<TileJpegCodec>(cut, 0x4949, false).Row(16 * 16, &count);
    EXPECT_EQ(count, 10 * 2 * 8);
}

// Of a tile held to its declared samples, a call for fewer decodes the
// first of them only, a row cut where the buffer ends; a frame larger than
// the declared tile is refused however few samples are asked for.
TEST(LosslessJpeg, TileCodecDecodesTheFirstRowsAskedFor)
{
    const LosslessJpegFrame f = RandomFrame(6, 9, 2, 14, 1, 1, 41);
    const std::vector<quint16> whole = f.samples;
    for (const quint32 asked : {12u, 30u, 108u}) {
        SCOPED_TRACE(asked);
        qint32 count = 0;
        const std::vector<quint16> row =
            Decoding<TileJpegCodec>(f.Encode(), 0x4949, false, 108).Row(asked, &count);
        EXPECT_EQ(count, qint32(asked));
        EXPECT_EQ(row, std::vector<quint16>(whole.begin(), whole.begin() + asked));
    }
    qint32 count = -1;
    Decoding<TileJpegCodec>(f.Encode(), 0x4949, false, 107).Row(12, &count);
    EXPECT_EQ(count, 0);
}

TEST(LosslessJpeg, TileCodecStartsAfreshOnEveryCall)
{
    const LosslessJpegFrame a = RandomFrame(5, 3, 1, 12, 4, 1, 31);
    const LosslessJpegFrame b = RandomFrame(3, 2, 3, 16, 7, 2, 32);
    Decoding<TileJpegCodec> tile(a.Encode() + b.Encode(), 0x4949, false);
    EXPECT_EQ(tile.Row(15), a.samples);
    tile.memory.stream->Skip(2); // a's EOI
    EXPECT_EQ(tile.Row(18), b.samples);
}

// Restart interval 3 x width: a marker (behind three bytes of junk) before
// rows 3, 6 and 9, each followed by predictors back at 2^(P-1).
TEST(LosslessJpeg, LeafResynchronisesAtEveryRestartInterval)
{
    const LosslessJpegFrame f = RandomFrame(6, 11, 2, 14, 1, 2, 41);
    QByteArray stream;
    for (int part = 0; part * 3 < 11; ++part) {
        LosslessJpegFrame slice = f;
        slice.height = std::min(3, 11 - part * 3);
        slice.samples.assign(f.samples.begin() + part * 3 * 12,
                             f.samples.begin() + (part * 3 + slice.height) * 12);
        QByteArray encoded = slice.Encode();
        encoded.chop(2);
        if (part == 0) {
            const int sos = encoded.indexOf(QByteArray("\xFF\xDA", 2));
            QByteArray dri;
            dri.append(char(0)).append(char(18));
            QByteArray withDri = encoded.left(sos);
            PutMarker(withDri, 0xDD, dri);
            stream = withDri + encoded.mid(sos);
        } else {
            const int sos = encoded.indexOf(QByteArray("\xFF\xDA", 2));
            const int data = sos + 2 + (quint8(encoded[sos + 2]) << 8 | quint8(encoded[sos + 3]));
            stream += QByteArray("\x12\x34\x56", 3);
            stream += char(0xFF);
            stream += char(0xD0 + (part - 1) % 8);
            stream += encoded.mid(data);
        }
    }
    Decoding<LeafJpegCodec> leaf(stream, 0x4949);
    ASSERT_EQ(leaf.codec->Decoder().RestartInterval(), 18);
    std::vector<std::vector<quint16>> rows;
    for (int y = 0; y < 11; ++y) {
        qint32 count = 0;
        rows.push_back(leaf.Row(12, &count));
        ASSERT_EQ(count, 12) << "row " << y;
    }
    EXPECT_EQ(Concat(rows), f.samples);
}

// Restart interval 12, the whole 4 x 3 frame.
TEST(LosslessJpeg, LeafRowShorterThanTheFrameRowDropsTheRest)
{
    const LosslessJpegFrame f = RandomFrame(4, 3, 1, 12, 1, 1, 51);
    const QByteArray stream = f.Encode();
    const int sos = stream.indexOf(QByteArray("\xFF\xDA", 2));
    QByteArray withDri = stream.left(sos);
    PutMarker(withDri, 0xDD, QByteArray("\x00\x0C", 2));
    Decoding<LeafJpegCodec> leaf(withDri + stream.mid(sos), 0x4949);
    qint32 count = 0;
    EXPECT_EQ(leaf.Row(3, &count), std::vector<quint16>(f.samples.begin(), f.samples.begin() + 3));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(leaf.Row(4), std::vector<quint16>(f.samples.begin() + 4, f.samples.begin() + 8));
}

struct RefusedCase
{
    const char* name;
    // Changes a valid 1-component, 4 x 2, P = 12 stream.
    std::function<void(QByteArray&)> damage;
};

class LosslessRefused : public ::testing::TestWithParam<RefusedCase>
{
};

int MarkerAt(const QByteArray& s, int marker)
{
    return s.indexOf(QByteArray("\xFF", 1) + char(marker));
}

// Each damaged header gives 0 samples from the strip, tile and Leaf codecs,
// and nothing is written.
TEST_P(LosslessRefused, DecodesNothing)
{
    QByteArray stream = RandomFrame(4, 2, 1, 12, 1, 1, 61).Encode();
    GetParam().damage(stream);
    qint32 count = -1;
    EXPECT_EQ(Decoding<StripJpegCodec>(stream, 0x4949, false).Row(8, &count),
              std::vector<quint16>(8, Unwritten));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Decoding<TileJpegCodec>(stream, 0x4949, false).Row(8, &count),
              std::vector<quint16>(8, Unwritten));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Decoding<LeafJpegCodec>(stream, 0x4949).Row(8, &count), std::vector<quint16>(8, Unwritten));
    EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LosslessRefused,
    ::testing::Values(
        RefusedCase{"CountsNeedMoreValuesThanTheSegmentHolds",
                    [](QByteArray& s) {
                        // 17 values, counts raised to need 18.
                        const int dht = MarkerAt(s, 0xC4);
                        s[dht + 5 + 14] = char(2);
                    }},
        RefusedCase{"DhtShorterThan20",
                    [](QByteArray& s) {
                        const int dht = MarkerAt(s, 0xC4);
                        s[dht + 3] = char(19);
                    }},
        RefusedCase{"NoHuffmanTable",
                    [](QByteArray& s) {
                        const int dht = MarkerAt(s, 0xC4);
                        s[dht + 1] = char(0xE1); // now an APP1 segment
                    }},
        RefusedCase{"SevenComponentsWithTheExtraOnes",
                    [](QByteArray& s) {
                        // Four components (ids and sampling bytes), the
                        // first 4 x 1: three extra slots.
                        const int sof = MarkerAt(s, 0xC3);
                        s[sof + 3] = char(8 + 3 * 4);
                        s[sof + 9] = char(4);
                        s[sof + 11] = char(0x41);
                        s.insert(sof + 13, QByteArray("\x02\x11\x00\x03\x11\x00\x04\x11\x00", 9));
                    }},
        RefusedCase{"PrecisionAbove16", [](QByteArray& s) { s[MarkerAt(s, 0xC3) + 4] = char(17); }},
        RefusedCase{"PointTransformLeavesPrecision1",
                    [](QByteArray& s) {
                        const int sos = MarkerAt(s, 0xDA);
                        s[sos + 4 + 5] = char(11);
                    }},
        RefusedCase{"NoFrameHeader",
                    [](QByteArray& s) {
                        const int sof = MarkerAt(s, 0xC3);
                        s[sof + 1] = char(0xE2);
                    }},
        RefusedCase{"NoMarkerBeforeTheScan",
                    [](QByteArray& s) {
                        const int sos = MarkerAt(s, 0xDA);
                        s[sos] = char(0x12);
                    }},
        RefusedCase{"CutInsideTheHeader", [](QByteArray& s) { s.truncate(MarkerAt(s, 0xDA) + 5); }},
        RefusedCase{"ScanHeaderShorterThanItsComponents",
                    [](QByteArray& s) {
                        const int sos = MarkerAt(s, 0xDA);
                        s[sos + 4] = char(3);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LosslessJpeg, LeafRestartIntervalZeroDecodesNothing)
{
    QByteArray stream = RandomFrame(4, 2, 1, 12, 1, 1, 71).Encode();
    const int sos = MarkerAt(stream, 0xDA);
    QByteArray withDri = stream.left(sos);
    PutMarker(withDri, 0xDD, QByteArray(2, '\0'));
    qint32 count = -1;
    Decoding<LeafJpegCodec>(withDri + stream.mid(sos), 0x4949).Row(4, &count);
    EXPECT_EQ(count, 0);
}

TEST(LosslessJpeg, TileLargerThanTheBufferDecodesNothing)
{
    // 4 x 3 samples into a buffer of 11.
    const QByteArray stream = RandomFrame(4, 3, 1, 12, 1, 1, 81).Encode();
    qint32 count = -1;
    EXPECT_EQ(Decoding<TileJpegCodec>(stream, 0x4949, false).Row(11, &count),
              std::vector<quint16>(11, Unwritten));
    EXPECT_EQ(count, 0);
}

// A code that leads nowhere (14 ones: the longest code ends in 0) is a
// difference length of 0, and decoding goes on.
TEST(LosslessJpeg, MissingBranchDecodesAsLengthZero)
{
    const QByteArray stream = OneComponentStream(2, 1, [](StuffedBitWriter& bits) {
        bits.Put(0x3FFF, 14);
        PutDifference(bits, 3);
    });
    EXPECT_EQ(Decoding<TileJpegCodec>(stream, 0x4949, false).Row(2), (std::vector<quint16>{32768, 32771}));
}

// Restart interval 12 over a 4 x 3 frame cut inside row 1: row 0 comes back
// whole, row 1 gives 0 and writes nothing.
TEST(LosslessJpeg, LeafRowCutByTheDataGivesZero)
{
    const LosslessJpegFrame f = RandomFrame(4, 3, 1, 16, 1, 1, 91);
    const QByteArray stream = f.Encode();
    const int sos = MarkerAt(stream, 0xDA);
    QByteArray withDri = stream.left(sos);
    PutMarker(withDri, 0xDD, QByteArray("\x00\x0C", 2));
    LosslessJpegFrame one = f;
    one.height = 1;
    one.samples.resize(4);
    QByteArray oneRow = one.Encode();
    oneRow.chop(2); // EOI
    // Row 0's data and the first byte of row 1.
    const QByteArray cut = withDri + stream.mid(sos, oneRow.size() - sos + 1);
    Decoding<LeafJpegCodec> leaf(cut, 0x4949);
    qint32 count = 0;
    EXPECT_EQ(leaf.Row(4, &count), std::vector<quint16>(f.samples.begin(), f.samples.begin() + 4));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(leaf.Row(4, &count), std::vector<quint16>(4, Unwritten));
    EXPECT_EQ(count, 0);
}
