// The lossy DNG codecs against libjpeg-turbo's own tools: a tile made by
// cjpeg decodes to the bytes that djpeg gives with the same settings, through
// the strip and the tile codec; cut and oversized streams give short counts.
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/rawlossy/StripLossyJpegCodec.h"
#include "formats/rawlossy/TileLossyJpegCodec.h"
#include "formats/stream/tests/TestStreams.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using LarkfenTest::ErrorOf;
using LarkfenTest::MemoryStream;
using Qorva::Document::FileFormat::Codecs::BaseCodec;
using Qorva::Document::FileFormat::Codecs::StripLossyJpegCodec;
using Qorva::Document::FileFormat::Codecs::TileLossyJpegCodec;
using Qorva::TestSupport::MessageCapture;

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// The tool's output for `input` fed on its standard input; empty on failure.
QByteArray Run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

// A 24 x 16 picture with edges and gradients, as PPM (3 components) or PGM.
QByteArray Picture(int components)
{
    QByteArray pnm = QByteArray(components == 3 ? "P6\n" : "P5\n") + QByteArray::number(kWidth) + " " +
                     QByteArray::number(kHeight) + "\n255\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < components; ++c)
                pnm.append(char((x * 11 + y * 7 * (c + 1) + ((x / 5 + y / 3) % 2) * 90) & 0xFF));
    return pnm;
}

// The pixel bytes of a binary PNM (after its three header lines).
QByteArray PixelsOf(const QByteArray& pnm)
{
    int at = 0;
    for (int lines = 0; lines < 3; ++lines)
        at = pnm.indexOf('\n', at) + 1;
    return pnm.mid(at);
}

struct Tile
{
    QByteArray jpeg;
    QByteArray pixels; // djpeg's decode
};

Tile MakeTile(int components)
{
    Tile t;
    t.jpeg = Run("cjpeg", {"-baseline", "-quality", "85", "-sample", "1x1"}, Picture(components));
    t.pixels = PixelsOf(Run("djpeg", {"-pnm", "-dct", "int"}, t.jpeg));
    return t;
}

} // namespace

class LossyTile : public ::testing::TestWithParam<int>
{
};

// Components 1 (grey) and 3 (YCbCr to RGB), 24 x 16, quality 85.
TEST_P(LossyTile, TileAndStripGiveWhatDjpegGives)
{
    const int components = GetParam();
    const Tile t = MakeTile(components);
    ASSERT_FALSE(t.jpeg.isEmpty()) << "cjpeg failed";
    ASSERT_EQ(t.pixels.size(), kWidth * kHeight * components) << "djpeg failed";

    MemoryStream tileStream(0x4949, t.jpeg, QIODevice::ReadOnly);
    tileStream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(tileStream.stream.get()));
    QByteArray tile(t.pixels.size(), '\0');
    EXPECT_EQ(tileStream.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), quint32(tile.size())),
              tile.size());
    EXPECT_EQ(tile, t.pixels);

    MemoryStream stripStream(0x4D4D, t.jpeg, QIODevice::ReadOnly);
    const int rowBytes = kWidth * components;
    stripStream.stream->SetCodec(
        boost::make_shared<StripLossyJpegCodec>(stripStream.stream.get(), rowBytes, kHeight));
    QByteArray strip;
    for (int y = 0; y < kHeight; ++y) {
        QByteArray row(rowBytes, '\0');
        ASSERT_EQ(stripStream.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(rowBytes)),
                  rowBytes);
        strip += row;
    }
    EXPECT_EQ(strip, t.pixels);
    // No scanline is left.
    QByteArray extra(rowBytes, '\0');
    EXPECT_EQ(stripStream.stream->ReadDecoded(reinterpret_cast<quint8*>(extra.data()), quint32(rowBytes)), 0);
}

INSTANTIATE_TEST_SUITE_P(Components, LossyTile, ::testing::Values(1, 3));

// A tile coded in a hundred scans, the longest script cjpeg takes, grey and
// in colour sampled 4x2, gives what djpeg gives: each of its scans, which
// hold little past the first ones, is read.
TEST(LossyJpeg, ATileOfAHundredScansGivesWhatDjpegGives)
{
    const QByteArray photo = jpegtest::smoothPhotograph("1/2");
    if (photo.isEmpty()) GTEST_SKIP() << "no photograph of the mate-backgrounds package installed";
    QTemporaryDir dir;
    for (const bool grey : {true, false}) {
        SCOPED_TRACE(grey ? "grey" : "4x2");
        const QString script = dir.path() + (grey ? "/grey.txt" : "/colour.txt");
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpegtest::hundredScanScript(grey));
        file.close();
        QStringList arguments = grey ? QStringList{"-grayscale"} : QStringList{"-sample", "4x2"};
        arguments << "-quality"
                  << "50"
                  << "-scans" << script;
        const QByteArray jpeg = ::Run("cjpeg", arguments, photo);
        ASSERT_EQ(jpegcrafted::splitScans(jpeg).scans.size(), 100u);
        const QByteArray pixels = PixelsOf(::Run("djpeg", {"-pnm"}, jpeg));
        ASSERT_EQ(pixels.size(), 960 * 640 * (grey ? 1 : 3));
        MessageCapture log;
        MemoryStream stream(0x4949, jpeg, QIODevice::ReadOnly);
        stream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(stream.stream.get()));
        QByteArray tile(pixels.size(), '\0');
        EXPECT_EQ(stream.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), quint32(tile.size())),
                  tile.size());
        EXPECT_TRUE(tile == pixels);
        EXPECT_TRUE(log.all().filter("libjpeg").isEmpty()) << log.all().join('\n').toStdString();
    }
}

// Baseline data comes in rows of 8-line blocks: a stream cut inside the
// second block row gives the 8 scanlines of the first.
TEST(LossyJpeg, TileCutShortReturnsTheScanlinesCompleted)
{
    const Tile t = MakeTile(3);
    ASSERT_FALSE(t.jpeg.isEmpty());
    const int sos = t.jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const int data = t.jpeg.size() - sos;
    const QByteArray cut = t.jpeg.left(sos + data * 4 / 5);
    MemoryStream stream(0x4949, cut, QIODevice::ReadOnly);
    stream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(stream.stream.get()));
    QByteArray tile(kWidth * kHeight * 3, '\0');
    EXPECT_EQ(stream.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), quint32(tile.size())),
              8 * kWidth * 3);
}

// A strip whose data ends gives its rows up to there and none after: the
// rows libjpeg would make up past the end cost as much as real ones.
TEST(LossyJpeg, StripCutShortEndsAtTheRowsItHolds)
{
    const Tile t = MakeTile(3);
    ASSERT_FALSE(t.jpeg.isEmpty());
    const int sos = t.jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray cut = t.jpeg.left(sos + (t.jpeg.size() - sos) * 4 / 5);
    MemoryStream stream(0x4949, cut, QIODevice::ReadOnly);
    const int rowBytes = kWidth * 3;
    stream.stream->SetCodec(boost::make_shared<StripLossyJpegCodec>(stream.stream.get(), rowBytes, kHeight));
    int rows = 0;
    for (int y = 0; y < kHeight; ++y) {
        QByteArray row(rowBytes, '\0');
        if (stream.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(rowBytes)) != rowBytes)
            break;
        EXPECT_EQ(row, t.pixels.mid(y * rowBytes, rowBytes)) << y;
        ++rows;
    }
    EXPECT_EQ(rows, 8);
}

TEST(LossyJpeg, BuffersSmallerThanTheTileOrScanlineGetNothing)
{
    const Tile t = MakeTile(3);
    ASSERT_FALSE(t.jpeg.isEmpty());
    MemoryStream tileStream(0x4949, t.jpeg, QIODevice::ReadOnly);
    tileStream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(tileStream.stream.get()));
    QByteArray small(kWidth * kHeight * 3 - 1, '\x5A');
    EXPECT_EQ(tileStream.stream->ReadDecoded(reinterpret_cast<quint8*>(small.data()), quint32(small.size())),
              0);
    EXPECT_EQ(small, QByteArray(small.size(), '\x5A'));

    MemoryStream stripStream(0x4949, t.jpeg, QIODevice::ReadOnly);
    stripStream.stream->SetCodec(
        boost::make_shared<StripLossyJpegCodec>(stripStream.stream.get(), kWidth * 3, kHeight));
    QByteArray row(kWidth * 3 - 1, '\x5A');
    EXPECT_EQ(stripStream.stream->ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(row.size())), 0);
}

TEST(LossyJpeg, StripConstructorPassesOnTheHeadersFailure)
{
    MemoryStream stream(0x4949, QByteArray("not a JPEG stream at all"), QIODevice::ReadOnly);
    EXPECT_NE(ErrorOf([&] { StripLossyJpegCodec codec(stream.stream.get(), kWidth * 3, kHeight); }),
              QStringLiteral("no exception"));
}

TEST(LossyJpeg, TileHeaderFailureGivesZero)
{
    MemoryStream stream(0x4949, QByteArray("not a JPEG stream at all"), QIODevice::ReadOnly);
    stream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(stream.stream.get()));
    QByteArray tile(64, '\0');
    EXPECT_EQ(stream.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), 64), 0);
}

// A progressive grey picture as libjpeg's simple progression writes it.
QByteArray Progressive(int width, int height)
{
    return jpegtest::encode(width, height, 1, JCS_GRAYSCALE, jpegtest::pattern(width, height, 1),
                            [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); });
}

// What libjpeg logged: its warnings show that the decoder ran.
QStringList JpegMessages(const MessageCapture& log)
{
    return log.all().filter("libjpeg");
}

// A tile's frame is held to the tile before the decoder starts: a frame of
// the tile's size decodes whole, one a row taller gets nothing, and so does
// one that declares 2048 x 2048 in a thousand empty scans, none of which is
// read (each would walk the declared picture).
TEST(LossyJpeg, TileFramesPastTheTileAreRefusedBeforeTheirScans)
{
    struct Case
    {
        const char* name;
        QByteArray jpeg;
        bool whole;
    } const cases[] = {
        {"256 x 256", Progressive(256, 256), true},
        {"256 x 257", Progressive(256, 257), false},
        {"2048 x 2048, 1000 empty scans", jpegcrafted::progressiveDeclaring(2048, 2048, 1000, false), false},
        {"2048 x 2048, arithmetic", jpegcrafted::progressiveDeclaring(2048, 2048, 1000, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        MemoryStream stream(0x4949, c.jpeg, QIODevice::ReadOnly);
        stream.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(stream.stream.get()));
        QByteArray tile(256 * 256, '\0');
        EXPECT_EQ(stream.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), quint32(tile.size())),
                  c.whole ? tile.size() : 0);
        EXPECT_TRUE(JpegMessages(log).isEmpty()) << JpegMessages(log).join('\n').toStdString();
    }
}

// A strip's frame is held to the strip before the decoder starts: the
// strip's own rows decode, a frame one row taller or one byte wider than the
// strip throws "Damaged file!", and so does one that declares 2048 x 2048 in
// a thousand empty scans, none of which is read.
TEST(LossyJpeg, StripFramesPastTheStripAreRefusedBeforeTheirScans)
{
    const Tile t = MakeTile(3);
    ASSERT_FALSE(t.jpeg.isEmpty());
    struct Case
    {
        const char* name;
        QByteArray jpeg;
        int rowBytes, rows;
        bool made;
    } const cases[] = {
        {"the strip's size", t.jpeg, kWidth * 3, kHeight, true},
        {"a row taller", t.jpeg, kWidth * 3, kHeight - 1, false},
        {"a byte wider", t.jpeg, kWidth * 3 - 1, kHeight, false},
        {"2048 x 2048, 1000 empty scans", jpegcrafted::progressiveDeclaring(2048, 2048, 1000, false), 256,
         256, false},
        {"2048 x 2048, arithmetic", jpegcrafted::progressiveDeclaring(2048, 2048, 1000, true), 256, 256,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture log;
        MemoryStream stream(0x4949, c.jpeg, QIODevice::ReadOnly);
        const QString error =
            ErrorOf([&] { StripLossyJpegCodec codec(stream.stream.get(), c.rowBytes, c.rows); });
        EXPECT_EQ(error.toStdString(), c.made ? "no exception" : "Damaged file!");
        EXPECT_TRUE(JpegMessages(log).isEmpty()) << JpegMessages(log).join('\n').toStdString();
    }
}

// The tiles of one file that name one JPEG of scans holding nothing share
// one account of what the file's bytes pay for: the first tile takes what
// its repeated scans walk, and the same bytes named again find
// the account spent, so that a page of thousands of such tiles costs what
// the file holds. A file's bytes pay for its first decode here.
TEST(LossyJpeg, TilesNamingOneJpegShareTheFilesAccount)
{
    using Qorva::Document::FileFormat::JpegFileStruct;
    constexpr int side = 256;
    const unsigned long long blocks = (side / 8) * (side / 8);
    QByteArray jpeg;
    for (int scans = jpegcrafted::RepeatedAcSteps + 1; scans < 1000 && jpeg.isEmpty(); ++scans) {
        const QByteArray file = jpegcrafted::repeatedAcScans(side, scans);
        const unsigned long long past = unsigned(scans - jpegcrafted::RepeatedAcSteps) * blocks;
        const unsigned long long paid = JpegFileStruct::BlocksPerByte * quint64(file.size());
        if (past * 2 > paid && past <= paid) jpeg = file;
    }
    ASSERT_FALSE(jpeg.isEmpty());
    MemoryStream file(0x4949, jpeg, QIODevice::ReadOnly);
    const quint32 bytes = side * side;
    for (const bool whole : {true, false}) {
        file.stream->Seek(0);
        file.stream->SetCodec(boost::make_shared<TileLossyJpegCodec>(file.stream.get()));
        QByteArray tile(int(bytes), '\0');
        const qint32 read = file.stream->ReadDecoded(reinterpret_cast<quint8*>(tile.data()), bytes);
        EXPECT_EQ(read == qint32(bytes), whole);
    }
}
