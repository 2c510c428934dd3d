// The codecs against files written by independent tools, run as outside
// programs at test time: libtiff's tiffcp for deflate and PackBits strips,
// ImageMagick for run-length BMP and Radiance files; libtiff and ImageMagick
// also read back what the codecs write.
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/NewRleCodec.h"
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/RLE8.h"
#include "formats/stream/ZipCodec.h"
#include "formats/stream/tests/TestStreams.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>

using namespace LarkfenTest;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

// At 8 rows a strip, 41 rows make five full strips and a last one of a single row, which exercises
// the short strip. The Radiance test spells both numbers out in its resolution line, so change
// them together.
constexpr int kWidth = 67;
constexpr int kHeight = 41;

// Gradients, flat bands and a checker: runs and literals for every codec.
quint8 Sample(int x, int y, int c)
{
    // Rows 0 to 2 of each ten are flat per channel (7, 47, 87), rows 3 to 5 step by 5 per pixel so
    // that neighbours differ, and the rest alternate in blocks of four pixels, shifted from row to
    // row.
    if (y % 10 < 3) return quint8(40 * c + 7);
    if (y % 10 < 6) return quint8((x * 5 + y * 3 + c * 60) & 0xFF);
    return quint8(((x / 4 + y) % 2) ? 200 - c : 30 + c);
}

QString Tool(const QString& name)
{
    // The distribution's own binaries first.
    const QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    // With no path list, findExecutable searches PATH. An empty result is passed on and caught by
    // RunTool.
    return path.isEmpty() ? QStandardPaths::findExecutable(name) : path;
}

QString Convert()
{
    const QString im6 = Tool(QStringLiteral("convert-im6.q16"));
    return im6.isEmpty() ? Tool(QStringLiteral("convert")) : im6;
}

// A failed ASSERT returns from this function only; the calling test records the failure and
// carries on.
void RunTool(const QString& program, const QStringList& args)
{
    ASSERT_FALSE(program.isEmpty()) << "tool missing: install it with scripts/setup.sh";
    QProcess p;
    p.start(program, args);
    // Also false when the program could not be started; the limit is 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << qPrintable(program) << " " << qPrintable(args.join(' ')) << ": "
                               << p.readAllStandardError().constData();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& data)
{
    // The file is closed when f goes out of scope, so the data is on disk before a tool is started
    // on it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray SourcePpm()
{
    // Binary PPM: a text header, then interleaved RGB rows from the top, 67 * 41 * 3 = 8241 bytes
    // with no padding.
    QByteArray b =
        QByteArray("P6\n") + QByteArray::number(kWidth) + " " + QByteArray::number(kHeight) + "\n255\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                b.append(char(Sample(x, y, c)));
    return b;
}

QByteArray SourceGray()
{
    // Samples only, without a header, so the same bytes serve as tool input after a PGM header and
    // as the reference for comparison.
    QByteArray b;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            b.append(char(Sample(x, y, 1) & 0xF0)); // 16 levels: stays a palette image
    return b;
}

quint32 Le32(const QByteArray& b, int at)
{
    // Each byte goes through quint8 first: where char is signed, a byte of 0x80 or more would
    // otherwise spread ones into the higher bits. Bytes 36 04 00 00 give 0x436, or 1078.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

class RealFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(dir.isValid());
        // Applies to the whole process, not just to one open file.
        TIFFSetWarningHandler(nullptr);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A TIFF of the source image with strips of 8 rows, compressed by tiffcp.
    QString CompressedTiff(const char* compression)
    {
        // ImageMagick writes the TIFF uncompressed, so the compressed strips are made by tiffcp
        // alone.
        WriteFile(Path("src.ppm"), SourcePpm());
        RunTool(Convert(),
                {Path("src.ppm"), QStringLiteral("-compress"), QStringLiteral("None"), Path("base.tif")});
        const QString out = Path(compression) + QStringLiteral(".tif");
        RunTool(Tool(QStringLiteral("tiffcp")),
                {QStringLiteral("-c"), QString::fromLatin1(compression), QStringLiteral("-r"),
                 QStringLiteral("8"), Path("base.tif"), out});
        return out;
    }

    // Every strip decoded row by row with a fresh codec, against libtiff's decoding.
    template <typename Codec> void CheckStrips(const QString& path)
    {
        TIFF* tif = TIFFOpen(qPrintable(path), "r");
        ASSERT_TRUE(tif);
        // libtiff owns both arrays and they last only as long as tif is open, so TIFFClose has to
        // come after the loop.
        uint64_t* offsets = nullptr;
        uint64_t* sizes = nullptr;
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets));
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &sizes));
        const tmsize_t rowBytes = TIFFScanlineSize(tif);
        const uint32_t strips = TIFFNumberOfStrips(tif);
        // With a single strip, switching codecs between strips would go untested.
        ASSERT_GT(strips, 1u);
        // A second handle on the same file: libtiff decodes through its own, while the codec reads
        // the raw strip bytes through this one.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The TIFF byte order marks: MM for big-endian, II for little-endian.
        BaseReadWrite stream(&file, TIFFIsBigEndian(tif) ? 0x4D4D : 0x4949);
        for (uint32_t s = 0; s < strips; ++s) {
            QByteArray expected(int(TIFFStripSize(tif)), '\0');
            // -1 asks for the whole strip. The size returned is the real one: 8 * 201 = 1608 bytes
            // for a full strip, 201 for the last, to which the buffer is then cut.
            const tmsize_t got = TIFFReadEncodedStrip(tif, s, expected.data(), -1);
            ASSERT_GT(got, 0);
            expected.resize(int(got));
            // Seek first, then install a new codec, so that decoding starts at the strip's first
            // byte with no state from the strip before.
            ASSERT_TRUE(stream.Seek(offsets[s]));
            stream.SetCodec(boost::shared_ptr<BaseCodec>(new Codec(&stream)));
            QByteArray decoded(expected.size(), '\0');
            // Rows of a deflate strip share one compressed stream, so the codec has to keep its
            // place between calls and still deliver exactly one row each time.
            for (int at = 0; at < expected.size(); at += int(rowBytes))
                ASSERT_EQ(
                    stream.ReadDecoded(reinterpret_cast<quint8*>(decoded.data()) + at, quint32(rowBytes)),
                    qint32(rowBytes));
            EXPECT_EQ(decoded, expected) << "strip " << s;
            // An upper bound only: the codec may leave trailing bytes of the strip unread, but
            // must not run into what follows it.
            EXPECT_LE(stream.Position(), qint64(offsets[s] + sizes[s]));
        }
        TIFFClose(tif);
    }

    // gtest builds a new fixture for each test, so each has its own directory, removed with the
    // fixture, and file names can repeat between tests.
    QTemporaryDir dir;
};

TEST_F(RealFiles, ZipCodecDecodesTiffcpDeflateStrips)
{
    CheckStrips<ZipCodec>(CompressedTiff("zip"));
}

TEST_F(RealFiles, PackBitsCodecDecodesTiffcpPackBitsStrips)
{
    CheckStrips<PackBitsCodec>(CompressedTiff("packbits"));
}

TEST_F(RealFiles, LibtiffReadsPackBitsCodecStripUnchanged)
{
    // One strip of the whole image, encoded row by row.
    const QByteArray ppm = SourcePpm();
    // Taking the last 8241 bytes drops the text header whatever its length.
    const QByteArray pixels = ppm.right(kWidth * kHeight * 3);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    stream.SetCodec(boost::shared_ptr<BaseCodec>(new PackBitsCodec(&stream)));
    // TIFF has PackBits pack each row separately, so a run must not cross a row's end.
    for (int y = 0; y < kHeight; ++y)
        stream.WriteEncoded(reinterpret_cast<const quint8*>(pixels.constData()) + y * kWidth * 3, kWidth * 3);
    const QByteArray strip = buffer.data();

    TIFF* out = TIFFOpen(qPrintable(Path("ours.tif")), "w");
    ASSERT_TRUE(out);
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    // All rows in one strip, so strip 0 below is the entire image.
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, kHeight);
    // Stores the bytes as they are, bypassing libtiff's own encoder; the compression tag set above
    // is what makes the reader unpack them. The const_cast only satisfies the signature.
    ASSERT_EQ(TIFFWriteRawStrip(out, 0, const_cast<char*>(strip.constData()), strip.size()), strip.size());
    // Closing writes the directory, without which the file could not be reopened below.
    TIFFClose(out);

    TIFF* in = TIFFOpen(qPrintable(Path("ours.tif")), "r");
    ASSERT_TRUE(in);
    QByteArray back(pixels.size(), '\0');
    EXPECT_EQ(TIFFReadEncodedStrip(in, 0, back.data(), -1), pixels.size());
    TIFFClose(in);
    EXPECT_EQ(back, pixels);
}

TEST_F(RealFiles, Rle8DecodesImageMagickRunLengthBmp)
{
    QByteArray pgm =
        QByteArray("P5\n") + QByteArray::number(kWidth) + " " + QByteArray::number(kHeight) + "\n255\n";
    WriteFile(Path("src.pgm"), pgm + SourceGray());
    RunTool(Convert(),
            {Path("src.pgm"), QStringLiteral("-type"), QStringLiteral("Palette"), QStringLiteral("-compress"),
             QStringLiteral("RLE"), QStringLiteral("BMP3:") + Path("rle.bmp")});
    // ImageMagick's own decoding of its BMP, as raw RGB from the top row down, is the reference.
    RunTool(Convert(), {Path("rle.bmp"), QStringLiteral("-depth"), QStringLiteral("8"),
                        QStringLiteral("rgb:") + Path("rle.rgb")});
    const QByteArray bmp = ReadFile(Path("rle.bmp"));
    const QByteArray expected = ReadFile(Path("rle.rgb"));
    ASSERT_GT(bmp.size(), 54);
    // Offset 30 holds the compression field, where 1 means RLE8. Without this check an
    // uncompressed file would be fed to the codec.
    ASSERT_EQ(Le32(bmp, 30), 1u) << "ImageMagick did not write RLE8";
    const int width = int(Le32(bmp, 18)), height = int(Le32(bmp, 22));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(expected.size(), width * height * 3);
    // The palette follows the info header, whose size is stored at offset 14: with 40 bytes it
    // starts at 54.
    const int palette = 14 + int(Le32(bmp, 14));

    QBuffer buffer;
    buffer.setData(bmp);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    ASSERT_TRUE(stream.Seek(Le32(bmp, 10)));
    stream.SetCodec(boost::shared_ptr<BaseCodec>(new RLE8(&stream)));
    QByteArray row(width, '\0');
    for (int r = 0; r < height; ++r) {
        // Each call must yield one full row, so the end-of-line codes between rows have to be
        // consumed by the codec and never show up as pixels.
        ASSERT_EQ(stream.ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(width)), width) << r;
        const int y = height - 1 - r; // bottom-up
        for (int x = 0; x < width; ++x) {
            // Palette entries are four bytes, blue first, so entry + 2 - c turns c = 0 into red.
            // With the palette at 54, index 3 gives entry 66 and its red at 68.
            const int entry = palette + 4 * quint8(row[x]);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(quint8(bmp[entry + 2 - c]), quint8(expected[(y * width + x) * 3 + c]))
                    << x << "," << y;
        }
    }
}

TEST_F(RealFiles, ImageMagickReadsRle8Output)
{
    const QByteArray gray = SourceGray();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    stream.SetCodec(boost::shared_ptr<BaseCodec>(new RLE8(&stream)));
    // BMP stores the bottom row first when the height is positive, as it is in the header below.
    for (int y = kHeight - 1; y >= 0; --y)
        stream.WriteEncoded(reinterpret_cast<const quint8*>(gray.constData()) + y * kWidth, kWidth);
    // Written past the codec as a raw escape pair, and only after the last row, since a reader
    // stops at it.
    stream.PutChar(0);
    stream.PutChar(1); // end of bitmap
    const QByteArray bits = buffer.data();

    // A separate stream with no codec set, so the headers and the finished bits are written as
    // they are.
    QBuffer fileBuffer;
    fileBuffer.open(QIODevice::WriteOnly);
    BaseReadWrite bmp(&fileBuffer, 0x4949);
    // File header, info header and 256 palette entries: 14 + 40 + 1024 = 1078, where the pixel
    // data starts.
    const quint32 offset = 14 + 40 + 256 * 4;
    // Little-endian, so the bytes come out as 42 4D, the letters BM.
    bmp.WriteWord(0x4D42);
    bmp.WriteLong(offset + quint32(bits.size()));
    bmp.WriteLong(0);
    bmp.WriteLong(offset);
    bmp.WriteLong(40);
    bmp.WriteLong(kWidth);
    bmp.WriteLong(kHeight);
    bmp.WriteWord(1);
    bmp.WriteWord(8);
    bmp.WriteLong(1); // RLE8
    bmp.WriteLong(quint32(bits.size()));
    bmp.WriteLong(2835);
    bmp.WriteLong(2835);
    bmp.WriteLong(256);
    bmp.WriteLong(0);
    // A grey ramp, in which index 0x80 becomes 0x00808080. Each index equals its grey level, so
    // the tool's output can be compared directly with the source samples.
    for (int i = 0; i < 256; ++i)
        bmp.WriteLong(quint32(i) * 0x010101u);
    bmp.WriteBuffer(reinterpret_cast<const quint8*>(bits.constData()), bits.size());
    WriteFile(Path("ours.bmp"), fileBuffer.data());
    RunTool(Convert(), {Path("ours.bmp"), QStringLiteral("-depth"), QStringLiteral("8"),
                        QStringLiteral("gray:") + Path("ours.gray")});
    EXPECT_EQ(ReadFile(Path("ours.gray")), gray);
}

TEST_F(RealFiles, NewRleCodecDecodesImageMagickRadianceScanlines)
{
    WriteFile(Path("src.ppm"), SourcePpm());
    RunTool(Convert(), {Path("src.ppm"), Path("rad.hdr")});
    // Relabelled, not converted: the raw samples are then the file's linear values.
    RunTool(Convert(),
            {Path("rad.hdr"), QStringLiteral("-set"), QStringLiteral("colorspace"), QStringLiteral("sRGB"),
             QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("rgb:") + Path("rad.rgb")});
    const QByteArray hdr = ReadFile(Path("rad.hdr"));
    const QByteArray reference = ReadFile(Path("rad.rgb"));
    // Three channels of two bytes each per pixel.
    ASSERT_EQ(reference.size(), kWidth * kHeight * 6);
    // The text header ends at an empty line; the resolution line follows.
    const int blank = hdr.indexOf("\n\n");
    ASSERT_GT(blank, 0);
    // blank + 2 is the start of the resolution line, and the data begins after that line's own
    // newline. The length below leaves this newline out: with blank at 100, dataStart is 114 and
    // 114 - 100 - 3 = 11 characters.
    const int dataStart = hdr.indexOf('\n', blank + 2) + 1;
    EXPECT_EQ(hdr.mid(blank + 2, dataStart - blank - 3), QByteArray("-Y 41 +X 67"));

    QBuffer buffer;
    buffer.setData(hdr);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    ASSERT_TRUE(stream.Seek(quint64(dataStart)));
    // A run-length scanline opens with the byte 2; flat pixels would not exercise the codec.
    ASSERT_EQ(quint8(hdr[dataStart]), 2) << "ImageMagick wrote no run-length scanlines";
    stream.SetCodec(boost::shared_ptr<BaseCodec>(new NewRleCodec(&stream)));
    // Four bytes per pixel: three mantissas and a shared exponent.
    QByteArray row(4 * kWidth, '\0');
    for (int y = 0; y < kHeight; ++y) {
        ASSERT_EQ(stream.ReadDecoded(reinterpret_cast<quint8*>(row.data()), quint32(row.size())), row.size())
            << y;
        for (int x = 0; x < kWidth; ++x) {
            const quint8* p = reinterpret_cast<const quint8*>(row.constData()) + 4 * x;
            // The exponent is biased by 128 and the mantissa counts 256ths, hence 136: mantissa
            // 128 with exponent 129 gives 128 / 128 = 1.0. Exponent 0 means black.
            const double scale = p[3] ? std::ldexp(1.0, int(p[3]) - 136) : 0.0;
            for (int c = 0; c < 3; ++c) {
                // Clamped because the 16-bit reference can't hold anything brighter than 1.0.
                const double value = std::min(1.0, p[c] * scale) * 65535.0;
                const int at = ((y * kWidth + x) * 3 + c) * 2;
                // The reference samples are read low byte first.
                const int ref = quint8(reference[at]) | quint8(reference[at + 1]) << 8;
                // One mantissa step of the pixel's exponent, in 16 bits.
                ASSERT_NEAR(value, ref, scale * 65535.0 + 2) << x << "," << y << "," << c;
            }
        }
    }
    // After the last scanline the codec must have used up the file exactly, neither stopping short
    // nor reading ahead.
    EXPECT_EQ(stream.Position(), hdr.size());
}

} // namespace
