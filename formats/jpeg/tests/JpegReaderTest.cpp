// The JPEG stream object against the reference decoder of the same library:
// pixels at every scale, inks, the marker parsers and libjpeg's errors.
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/jpeg/tests/JpegTestSupport.h"
#include "formats/stream/FileFormatError.h"

#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;
using namespace jpegtest;

namespace {

PixelPlane decode(QByteArray bytes, unsigned scale, unsigned orientation = 1)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    EXPECT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, true));
    PixelPlane plane;
    jpeg.ReadScaledImage(plane, scale, false, orientation, nullptr);
    return plane;
}

void expectSame(const Image& expected, const Image& actual)
{
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    ASSERT_EQ(expected.components, actual.components);
    ASSERT_EQ(expected.samples.size(), actual.samples.size());
    EXPECT_TRUE(expected.samples == actual.samples);
}

struct ScaleCase
{
    const char* file;
    unsigned scale;
};

class DjpegPixels : public testing::TestWithParam<ScaleCase>
{
};

// Same library, same defaults: the rows must be djpeg's byte for byte.
TEST_P(DjpegPixels, EqualsReferenceDecoderAtScale)
{
    const QByteArray bytes = fixture(GetParam().file);
    const Image expected =
        parsePnm(runTool("djpeg", {"-pnm", "-scale", QString("1/%1").arg(GetParam().scale)}, bytes));
    expectSame(expected, planeImage(decode(bytes, GetParam().scale)));
}

std::vector<ScaleCase> scaleCases()
{
    std::vector<ScaleCase> cases;
    for (const char* file : {"gray.jpg", "s420.jpg", "s422.jpg", "s444.jpg", "progressive.jpg",
                             "restarts.jpg", "arithmetic.jpg", "truncated.jpg"})
        for (unsigned scale : {1u, 2u, 4u, 8u})
            cases.push_back({file, scale});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DjpegPixels, testing::ValuesIn(scaleCases()));

TEST(DjpegBands, RowsAcrossTileBandsEqualReferenceDecoder)
{
    // 67 x 131: rows reach the store in bands of 64, the last one 3 rows; the
    // first band is one flat value, which the store keeps as a shared tile.
    const int width = 67, height = 131;
    for (int components : {1, 3}) {
        QByteArray samples = pattern(width, height, components);
        std::fill(samples.begin(), samples.begin() + width * 64 * components, char(90));
        const QByteArray bytes =
            encode(width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, samples);
        for (unsigned scale : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << components << " components, 1/" << scale);
            const Image expected =
                parsePnm(runTool("djpeg", {"-pnm", "-scale", QString("1/%1").arg(scale)}, bytes));
            expectSame(expected, planeImage(decode(bytes, scale)));
        }
    }
}

// ImageMagick inverts the inks of Adobe files as the reader must.
TEST(JpegInks, AdobeCmykGivesReferenceInks)
{
    const QByteArray bytes = fixture("cmyk.jpg");
    QTemporaryDir dir;
    QFile file(dir.path() + "/c.jpg");
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QProcess process;
    process.start("convert", {file.fileName(), "-depth", "8", "cmyk:-"});
    process.waitForFinished(60000);
    const QByteArray expected = process.readAllStandardOutput();
    const Image actual = planeImage(decode(bytes, 1));
    ASSERT_EQ(4, actual.components);
    EXPECT_TRUE(expected == actual.samples);
}

// YCCK with APP14 comes back inverted; the same CMYK data without APP14 as stored.
TEST(JpegInks, YcckInvertedAndPlainCmykAsStored)
{
    const int w = 19, h = 11;
    const QByteArray inks = pattern(w, h, 4);
    QByteArray inverted = inks;
    for (char& c : inverted)
        c = char(255 - uchar(c));
    const QByteArray ycck = encode(w, h, 4, JCS_CMYK, inverted, [](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, JCS_YCCK);
        jpeg_set_quality(&info, 100, TRUE);
    });
    ASSERT_EQ(JCS_YCCK, [&] {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(ycck.constData()), ycck.size());
        jpeg_read_header(&info, TRUE);
        const J_COLOR_SPACE space = info.jpeg_color_space;
        jpeg_destroy_decompress(&info);
        return space;
    }());
    const Image fromYcck = planeImage(decode(ycck, 1));
    ASSERT_EQ(4, fromYcck.components);
    int worst = 0;
    for (int i = 0; i < inks.size(); ++i)
        worst = std::max(worst, std::abs(int(uchar(fromYcck.samples[i])) - int(uchar(inks[i]))));
    EXPECT_LE(worst, 8) << "YCCK inks not inverted back";

    const QByteArray plain = encode(w, h, 4, JCS_CMYK, inks, [](jpeg_compress_struct& info) {
        info.write_Adobe_marker = FALSE;
        jpeg_set_quality(&info, 100, TRUE);
    });
    const Image stored = planeImage(decode(plain, 1));
    worst = 0;
    for (int i = 0; i < inks.size(); ++i)
        worst = std::max(worst, std::abs(int(uchar(stored.samples[i])) - int(uchar(inks[i]))));
    EXPECT_LE(worst, 4) << "CMYK without APP14 must stay as stored";
}

// Orientation 6 turns clockwise: width and height swap, the stored top-left
// pixel lands at the top-right.
TEST(JpegOrientation, SixTurnsPlaneAfterDecoding)
{
    const QByteArray bytes = fixture("s444.jpg");
    const Image upright = planeImage(decode(bytes, 1, 1));
    const Image turned = planeImage(decode(bytes, 1, 6));
    ASSERT_EQ(upright.width, turned.height);
    ASSERT_EQ(upright.height, turned.width);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(upright.samples[c], turned.samples[(turned.width - 1) * 3 + c]);
}

struct Collected
{
    int header = 0;
    std::vector<std::vector<unsigned char>> icc;
    QByteArray exif;
    std::vector<QString> comments;
    QByteArray photoshop;
    QByteArray xmp;
};

Collected collect(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    Collected out;
    out.header = jpeg.ReadHeader(true, true);
    out.icc = jpeg.Source()->iccChunks;
    out.exif = jpeg.Source()->exifData;
    out.comments = jpeg.Source()->comments;
    out.photoshop = jpeg.Source()->photoshopData;
    out.xmp = jpeg.Source()->xmpData;
    return out;
}

const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);

TEST(JpegMarkers, LastExifAndLastXmpWin)
{
    const QByteArray base = fixture("s444.jpg");
    const QByteArray first = QByteArray("Exif\0\0", 6) + "MM-first";
    const QByteArray second = QByteArray("Exif\0\0", 6) + "MM-second";
    const Collected c =
        collect(withSegments(base, segment(0xE1, first) + segment(0xE1, kXmpId + "<one/>") +
                                       segment(0xE1, second) + segment(0xE1, kXmpId + "<two/>")));
    EXPECT_EQ(QByteArray("MM-second"), c.exif);
    EXPECT_EQ(QByteArray("<two/>"), c.xmp);
}

// A segment shorter than its parser's fixed bytes is skipped by its length:
// the comment right after it is still read whole.
TEST(JpegMarkers, ShortSegmentsSkipByTheirLength)
{
    const QByteArray base = fixture("s444.jpg");
    struct Case
    {
        int marker;
        QByteArray payload;
    } cases[] = {
        {0xE1, ""},                                                // L = 2
        {0xE1, "Ex"},                                              // below the identifier
        {0xE1, "Exif\0"},                                          // below the two pad bytes
        {0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0x", 25)}, // L = 27: no XMP
        {0xE1, kXmpId.left(27)},                                   // L = 29 <= 31, begins like XMP
        {0xE2, "ICC_PRO"},
        {0xE2, QByteArray("ICC_PROFILE\0\1", 13)},
        {0xED, "Photo"},
        {0xFE, ""},
    };
    for (const Case& k : cases) {
        const Collected c = collect(withSegments(base, segment(k.marker, k.payload) + segment(0xFE, "next")));
        EXPECT_EQ(JPEG_HEADER_OK, c.header) << k.payload.toHex().constData();
        ASSERT_FALSE(c.comments.empty());
        EXPECT_EQ(QString("next"), c.comments.back()) << k.payload.toHex().constData();
        EXPECT_TRUE(c.xmp.isEmpty());
    }
}

TEST(JpegMarkers, PhotoshopPrefixAndLatin1Comment)
{
    const QByteArray base = fixture("s444.jpg");
    const QByteArray resources("8BIM-data");
    EXPECT_EQ(
        resources,
        collect(withSegments(base, segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resources))).photoshop);
    EXPECT_EQ(
        resources,
        collect(withSegments(base, segment(0xED, QByteArray("Photoshop 2.5\0", 14) + resources))).photoshop);
    EXPECT_TRUE(collect(withSegments(base, segment(0xED, QByteArray("XPhotoshop 3.0\0", 15) + resources)))
                    .photoshop.isEmpty());

    const Collected c = collect(fixture("comment.jpg"));
    ASSERT_EQ(1u, c.comments.size());
    EXPECT_EQ(QString::fromUtf8("caf\xc3\xa9"), c.comments[0]);
    EXPECT_EQ(QChar(0xE9), c.comments[0][3]);
    // A comment in UTF-8, as the writer and other programs write them, is
    // read as such; bytes that are no UTF-8 stay Latin-1.
    const QString utf8 = QString::fromUtf8("Köln café 港");
    const Collected both =
        collect(withSegments(base, segment(0xFE, utf8.toUtf8()) + segment(0xFE, QByteArray("caf\xE9 \xC3"))));
    ASSERT_EQ(2u, both.comments.size());
    EXPECT_EQ(utf8, both.comments[0]);
    EXPECT_EQ(QString::fromLatin1("caf\xE9 \xC3"), both.comments[1]);
}

// An image-resource block over two segments, with an unrelated APP13
// segment between them, is joined in file order; the standard XMP packets
// before the last are kept beside it. A header read again gathers the same
// again, not twice.
TEST(JpegMarkers, PhotoshopSegmentsJoinAndXmpPacketsGatherOncePerRead)
{
    const QByteArray photoshop("Photoshop 3.0\0", 14);
    QByteArray bytes =
        withSegments(fixture("s444.jpg"),
                     segment(0xED, photoshop + "8BIM-first half,") + segment(0xED, "Adobe_CM\0x") +
                         segment(0xE1, kXmpId + "<one/>") + segment(0xED, photoshop + " second half") +
                         segment(0xE1, kXmpId + "<two/>"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    for (int read = 1; read <= 2; ++read) {
        ASSERT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, true));
        EXPECT_EQ(QByteArray("8BIM-first half, second half"), jpeg.Source()->photoshopData) << read;
        EXPECT_EQ(std::vector<QByteArray>{"<one/>"}, jpeg.Source()->earlierXmp) << read;
        EXPECT_EQ(QByteArray("<two/>"), jpeg.Source()->xmpData) << read;
        // Back to the start, as a finished decode leaves it.
        jpeg_abort_decompress(jpeg.decompressInfo);
    }
}

// Stored 2, 1, 3: joined 1, 2, 3. Chunk 0 and one beyond the count are dropped.
TEST(JpegMarkers, IccChunksJoinedInSequenceOrder)
{
    const QByteArray profile = readFile("/usr/share/color/icc/colord/Rec709.icc");
    const Collected c = collect(fixture("icc-chunks.jpg"));
    QByteArray joined;
    for (const auto& chunk : c.icc)
        joined.append(reinterpret_cast<const char*>(chunk.data()), int(chunk.size()));
    EXPECT_TRUE(joined == profile);

    const QByteArray base = fixture("s444.jpg");
    auto chunk = [](int sequence, int count, const QByteArray& data) {
        return segment(0xE2, QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count) + data);
    };
    const Collected odd = collect(withSegments(base, chunk(1, 2, "AB") + chunk(0, 2, "zero") +
                                                         chunk(3, 2, "three") + chunk(2, 2, "CD")));
    ASSERT_EQ(2u, odd.icc.size());
    EXPECT_EQ(std::vector<unsigned char>({'A', 'B'}), odd.icc[0]);
    EXPECT_EQ(std::vector<unsigned char>({'C', 'D'}), odd.icc[1]);
}

struct ErrorCase
{
    const char* name;
    QByteArray bytes;
    const char* message; // a fragment of libjpeg's message
};

// libjpeg's own messages, untranslated; no crash on any of them.
TEST(JpegErrors, LibjpegMessagesArriveAsFileFormatErrors)
{
    QByteArray precision = fixture("s444.jpg");
    const int sof = precision.indexOf("\xFF\xC0");
    precision[sof + 4] = 12;
    const ErrorCase cases[] = {
        {"png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\0'),
         "Not a JPEG file: starts with 0x89 0x50"},
        {"5 bytes", QByteArray("GIF89", 5), "Not a JPEG file: starts with 0x47 0x49"},
        {"precision", precision, "Unsupported JPEG data precision 12"},
    };
    for (const ErrorCase& k : cases) {
        QByteArray bytes = k.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            JpegFileStruct jpeg(&buffer, false);
            jpeg.ReadHeader(true, true);
            PixelPlane plane;
            jpeg.ReadScaledImage(plane, 1, false, 1, nullptr);
            ADD_FAILURE() << k.name << " decoded";
        } catch (const FileFormatError& error) {
            EXPECT_TRUE(error.Message().contains(k.message))
                << k.name << ": " << error.Message().toStdString();
        }
    }
}

// A small file that declares a huge progressive image fails with libjpeg's
// message at the start of decompression instead of taking the memory.
TEST(JpegErrors, HugeProgressiveDeclarationHitsMemoryCap)
{
    QByteArray bytes = fixture("progressive.jpg");
    const int sof = bytes.indexOf("\xFF\xC2");
    ASSERT_GT(sof, 0);
    bytes[sof + 5] = char(0xEA);
    bytes[sof + 6] = char(0x60);
    bytes[sof + 7] = char(0xEA);
    bytes[sof + 8] = char(0x60);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    ASSERT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, false));
    EXPECT_EQ(60000u, jpeg.Width());
    EXPECT_THROW(jpeg.StartDecompress(), FileFormatError);
}

TEST(JpegErrors, CancelBetweenRows)
{
    QByteArray bytes = fixture("s444.jpg");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    jpeg.ReadHeader(true, false);
    ProgressData progress;
    progress.stop = true;
    PixelPlane plane;
    try {
        jpeg.ReadScaledImage(plane, 1, true, 1, &progress);
        ADD_FAILURE() << "not cancelled";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(QString("Canceled by user"), error.Message());
    }
}

// JPEG data inside another stream: header from the offset, and the stream
// stands right after the JPEG when decoding has finished.
TEST(JpegExternal, DecodesAtOffsetAndStopsAfterEoi)
{
    const QByteArray jpegBytes = fixture("s420.jpg");
    QByteArray container = QByteArray(37, 'x') + jpegBytes + "TAIL";
    QBuffer buffer(&container);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    JpegFileStruct jpeg(&stream, 37);
    ASSERT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, false));
    ASSERT_TRUE(jpeg.StartDecompress());
    std::vector<unsigned char> row(jpeg.ScanlineSize());
    unsigned char* pointer = row.data();
    while (jpeg.decompressInfo->output_scanline < jpeg.decompressInfo->output_height)
        jpeg.ReadScanlines(&pointer, 1);
    ASSERT_TRUE(jpeg.FinishDecompress());
    EXPECT_EQ(jpegBytes.size(), jpeg.Position());
}

// A picture of one column costs its channels' tables a look or two a tile,
// as its square does, not one a tile row or a picked row; the picked rows
// are the picture's own.
TEST(JpegReader, OneColumnCostsLooksPerTileNotPerRow)
{
    const int H = 16384, step = 8;
    const std::uint64_t tiles = std::uint64_t(H / DataChannel::TileSide);
    QByteArray samples(H, '\0');
    for (int y = 0; y < H; ++y)
        samples[y] = char(y % 251);
    QByteArray bytes = encode(1, H, 1, JCS_GRAYSCALE, samples);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&buffer, false);
    ASSERT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, true));
    PixelPlane plane, picked;
    jpeg.ReadScaledImage(plane, 1, true, 1, nullptr, &picked, step);
    ASSERT_EQ(plane.height(), H);
    ASSERT_EQ(picked.height(), H / step);
    for (int channel : {int(ChannelGray), int(ChannelAlpha)}) {
        const DataChannel* data = plane.channelReadOnly(channel);
        ASSERT_NE(data, nullptr) << channel;
        EXPECT_LE(data->tableLooks(), 2 * tiles) << channel;
    }
    EXPECT_LE(picked.channelReadOnly(ChannelGray)->tableLooks(), 2 * tiles / step);
    std::vector<quint8> all(static_cast<size_t>(H)), small(static_cast<size_t>(H / step));
    getData(*plane.channelReadOnly(ChannelGray), plane.bounds(), all.data(), 1);
    getData(*picked.channelReadOnly(ChannelGray), picked.bounds(), small.data(), 1);
    bool same = true;
    for (int y = 0; y < H / step; ++y)
        same = same && small[size_t(y)] == all[size_t(y) * step];
    EXPECT_TRUE(same);
    EXPECT_NEAR(all[250], 250, 8);
}

} // namespace
