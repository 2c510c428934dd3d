// The public TIFF test files: decoded references, the library's own RGBA
// reader (tiff2rgba) and uncompressed copies (tiffcp) as second opinions,
// siblings of one picture stored in different encodings, and the refusals.
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdlib>
#include <cstring>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

// R, G, B of every pixel (grey replicated), or the colour samples alone for
// other spaces; alpha dropped.
std::vector<int> Colours(const PixelPlane& plane)
{
    // The last channel of each pixel is the one left out. Grey is written three times so that the
    // list lines up with one taken from an RGB picture: a grey pixel (90, 255) becomes 90, 90, 90.
    const std::vector<quint8> samples = Samples<quint8>(plane);
    const int C = plane.pixelFormat(3).count;
    const int colours = C - 1;
    std::vector<int> out;
    // The bound asks for a whole pixel, so an empty plane gives an empty list and samples[p + c]
    // stays inside the vector.
    for (size_t p = 0; p + C <= samples.size(); p += C) {
        if (colours == 1)
            out.insert(out.end(), 3, samples[p]);
        else
            for (int c = 0; c < colours; ++c)
                out.push_back(samples[p + c]);
    }
    return out;
}

// Largest distance between two lists, element by element. Lists of different length give 1 << 20,
// far above the 255 that 8-bit samples can reach, so a size mismatch fails under every tolerance
// used here. Two empty lists give 0.
int MaxDifference(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size()) return 1 << 20;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// Reads through ReadScaledImage with the default step and orientation of ReadOne. A refusal leaves
// as an exception, so a returned plane comes from a completed read.
PixelPlane LoadOne(const QByteArray& bytes)
{
    PixelPlane plane;
    ReadOne(bytes, plane);
    return plane;
}

// Reads through ReadImage, which fills a full plane and a preview in one call. The preview is
// dropped; the tests use this to hold the second reading path to the same pixels as LoadOne.
PixelPlane LoadFull(const QByteArray& bytes)
{
    PixelPlane full, preview;
    ReadTwo(bytes, full, preview, 64);
    return full;
}

// Returns the whole content, or an empty array when the file cannot be opened.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(TiffSuite, DecodedReferencesMatch)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {"rgb-3c-8b", "minisblack-1c-8b", "miniswhite-1c-1b"};
    const char* references[] = {".ppm", ".pgm", ".pbm"};
    for (int i = 0; i < 3; ++i) {
        // Qt decodes the reference, so this expectation depends on neither the TIFF library nor
        // our reader. Converting to RGB888 turns grey and one-bit pictures into three equal values
        // per pixel, the form Colours gives.
        const QImage reference =
            QImage(Fixture(QString(names[i]) + references[i])).convertToFormat(QImage::Format_RGB888);
        ASSERT_FALSE(reference.isNull()) << names[i];
        std::vector<int> expected;
        // Rows from the top and pixels from the left, the order in which Colours walks the plane.
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb rgb = reference.pixel(x, y);
                expected.insert(expected.end(), {qRed(rgb), qGreen(rgb), qBlue(rgb)});
            }
        const QByteArray bytes = FixtureBytes(QString(names[i]) + ".tiff");
        // Both reading paths must match exactly; nothing is rounded for these three pages.
        EXPECT_EQ(MaxDifference(Colours(LoadOne(bytes)), expected), 0) << names[i];
        EXPECT_EQ(MaxDifference(Colours(LoadFull(bytes)), expected), 0) << names[i];
    }
}

// Pages of 1 to 8 bits without alpha: grey, RGB and palettes, strips and
// tiles, every compression the library reads.
TEST(TiffSuite, PagesEqualTheLibrarysRgbaReading)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {"rgb-3c-8b.tiff",
                           "minisblack-1c-8b.tiff",
                           "miniswhite-1c-1b.tiff",
                           "palette-1c-1b.tiff",
                           "palette-1c-4b.tiff",
                           "palette-1c-8b.tiff",
                           "tiled-rgb-u8.tif",
                           "tiled-gray-i1.tif",
                           "planar-rgb-u8.tif",
                           "quad-lzw-compat.tiff",
                           "no_rows_per_strip.tiff",
                           "fax4.tiff",
                           "big_g4.tif",
                           "imagemagick_group4.tiff",
                           "tiled-rect-rgb-u8.tif",
                           "seq/seq-1c-1b-71f6a21a.tiff",
                           "seq/seq-1c-1b-fax3-lsb-71f6a21a.tiff",
                           "seq/seq-1c-2b-58b25f76.tiff",
                           "seq/seq-1c-4b-fb92dcae.tiff",
                           "seq/seq-1c-4b-miniswhite-fb92dcae.tiff",
                           "seq/seq-1c-4b-palette-85108c5a.tiff",
                           "seq/seq-1c-8b-palette-89b39bc3.tiff",
                           "seq/seq-1c-8b-lzw-hpredict-20f3db0c.tiff",
                           "seq/seq-3c-8b-bigendian-8743c999.tiff",
                           "seq/seq-3c-8b-tiled-8743c999.tiff"};
    QTemporaryDir dir;
    for (const char* name : names) {
        // The name is reused for each page. That works because RunTool waits for the tool and the
        // result is read into memory before the next round overwrites it.
        const QString rgba = dir.filePath("rgba.tif");
        // Option -n drops alpha from the output, and -c none stores it uncompressed, so what comes
        // back is a plain RGB page.
        RunTool("tiff2rgba", {"-c", "none", "-n", Fixture(name), rgba});
        // The expectation passes through our own reader too, but only as uncompressed 8-bit RGB.
        // The decoding of the original's compression, palette or tiles is still the library's.
        const std::vector<int> expected = Colours(LoadOne(ReadFile(rgba)));
        const QByteArray bytes = FixtureBytes(name);
        // 16-bit ColorMap entries: the library scales by 255/65535, we take
        // the high byte; the two differ by at most one level.
        const int tolerance = QString(name).contains("palette") ? 1 : 0;
        // For a ColorMap entry of 0x8000 the high byte is 128, while 32768 * 255 / 65535 is 127.5
        // and truncates to 127. Pages whose name lacks "palette" must match exactly.
        EXPECT_LE(MaxDifference(Colours(LoadOne(bytes)), expected), tolerance) << name << " one-plane";
        EXPECT_LE(MaxDifference(Colours(LoadFull(bytes)), expected), tolerance) << name << " two-plane";
    }
}

// CMYK, signed, oversize and rectangular tiles, planar, extra samples and
// JPEG-in-TIFF: equal to the uncompressed strip copy the library makes.
TEST(TiffSuite, PagesEqualTheirUncompressedStripCopy)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {"tiled-cmyk-i8.tif",
                           "seq/seq-4c-8b-cmyk-352ac1da.tiff",
                           "cmyk-3c-8b.tiff",
                           "tiled-oversize-gray-i8.tif",
                           "tiled-rect-rgb-u8.tif",
                           "minisblack-2c-8b-alpha.tiff",
                           "extra_bits_rgb_8b.tiff",
                           "extra_bits_gray_8b.tiff",
                           "seq/seq-4c-8b-rgba-50969cda.tiff",
                           "tiled-jpeg-rgb-u8.tif",
                           "quad-tile.jpg.tiff"};
    QTemporaryDir dir;
    for (const char* name : names) {
        const QString copy = dir.filePath("copy.tif");
        // The copy has strips of seven rows and no compression, so tiles, separate planes and
        // codecs of the original are undone by the library before our reader sees the samples.
        RunTool("tiffcp", {"-c", "none", "-s", "-r", "7", Fixture(name), copy});
        const QByteArray bytes = FixtureBytes(name);
        const PixelPlane original = LoadOne(bytes);
        // Without this check two empty planes would compare as equal and the page would pass
        // untested.
        ASSERT_GT(original.width(), 0) << name;
        // Whole planes are compared here, alpha included, because Colours would hide a wrong extra
        // sample.
        EXPECT_EQ(Samples<quint8>(original), Samples<quint8>(LoadOne(ReadFile(copy)))) << name;
        // The two-plane path is held to the plane that was just compared with the copy, which ties
        // it to the library's decoding as well.
        EXPECT_EQ(Samples<quint8>(LoadFull(bytes)), Samples<quint8>(original)) << name;
    }
}

TEST(TiffSuite, JpegYCbCrStripsEqualTheLibrarysRgbaReading)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    // Subsampled strips go through the strip buffer of the file structure.
    QTemporaryDir dir;
    const QString rgba = dir.filePath("rgba.tif");
    RunTool("tiff2rgba", {"-c", "none", "-n", Fixture("tiled-jpeg-ycbcr.tif"), rgba});
    const QByteArray bytes = FixtureBytes("tiled-jpeg-ycbcr.tif");
    const std::vector<int> expected = Colours(LoadOne(ReadFile(rgba)));
    // Up to two levels of difference are accepted per sample on this page, on both reading paths;
    // the comparison is against the library's conversion to RGB, not against stored YCbCr samples.
    EXPECT_LE(MaxDifference(Colours(LoadOne(bytes)), expected), 2);
    EXPECT_LE(MaxDifference(Colours(LoadFull(bytes)), expected), 2);
}

// Whether the first page of the file keeps associated alpha.
bool AssociatedAlpha(const QString& path)
{
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    // A file the library cannot open counts as having no associated alpha.
    if (!tiff) return false;
    quint16 count = 0;
    quint16* kinds = nullptr;
    // Only the first extra sample decides. The count is tested before kinds[0] is read, and kinds
    // points into memory owned by the handle, so the answer is settled before TIFFClose.
    const bool associated = TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 && kinds &&
                            kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    TIFFClose(tiff);
    return associated;
}

// Files of seq/ that share a trailing tag hold one picture; every encoding
// read here must give the same planes (WhiteIsZero files store it inverted).
TEST(TiffSuite, SiblingsOfOnePictureAgree)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    QDir seq(Fixture("seq"));
    QMap<QString, QStringList> groups;
    // The capture is the eight hex digits before the extension:
    // seq-1c-8b-lzw-hpredict-20f3db0c.tiff goes into group 20f3db0c. Names without such a tag are
    // left out.
    const QRegularExpression tag("-([0-9a-f]{8})\\.tiff$");
    // Sorting by name fixes which sibling becomes the reference, so a failure names the same pair
    // on each run.
    for (const QString& name : seq.entryList({"*.tiff"}, QDir::Files, QDir::Name)) {
        const auto match = tag.match(name);
        if (match.hasMatch()) groups[match.captured(1)].append(name);
    }
    int compared = 0;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // Siblings of the same element type compare: 8-bit, 16-bit and float planes.
        QMap<int, QString> first;
        // Both maps share one key: twice the channel type, plus one for associated alpha. Doubling
        // keeps the lowest bit free for the alpha kind, so no two combinations meet under one key.
        QMap<int, std::vector<double>> reference;
        for (const QString& name : group.value()) {
            PixelPlane plane;
            // A file the reader refuses, such as the 7-bit ones, is skipped here. The count at the
            // end of the test keeps such skipping from going too far.
            const QString error = ErrorOf([&] { ReadOne(ReadFile(seq.filePath(name)), plane); });
            if (!error.isEmpty()) continue;
            // The suite stores the same bytes under associated and
            // unassociated alpha, which a reader shows differently: each
            // kind is compared with its own.
            const int type = plane.colorChannelType() * 2 + int(AssociatedAlpha(seq.filePath(name)));
            // Samples of each type are widened to double, which holds 8-bit, 16-bit and float
            // values exactly, so one comparison serves all three.
            std::vector<double> samples;
            double level = 1.0;
            if (plane.colorChannelType() == ChannelTypeUInt8) {
                for (quint8 v : Samples<quint8>(plane))
                    samples.push_back(v);
            } else if (plane.colorChannelType() == ChannelTypeUInt16) {
                for (quint16 v : Samples<quint16>(plane))
                    samples.push_back(v);
            } else {
                for (float v : Samples<float>(plane))
                    samples.push_back(v);
                level = 1e-6;
            }
            // The first readable sibling of a key is stored as the reference and compared with
            // nothing.
            if (!first.contains(type)) {
                first[type] = name;
                reference[type] = samples;
                continue;
            }
            // WhiteIsZero: full - trunc(v * full / M) may exceed trunc((M - v) * full / M)
            // by one level; floats by a rounding.
            const bool inverted = name.contains("miniswhite") || first[type].contains("miniswhite");
            // With M = 63 and full = 255, v = 1 gives 255 - trunc(4.05) = 251 inverted, but
            // trunc(62 * 255 / 63) = 250 when stored the other way round. Siblings without an
            // inverted file must be equal.
            const double tolerance = inverted ? level : 0.0;
            const std::vector<double>& want = reference[type];
            // Planes of different size start at 1e9, which also keeps the loop from running, so
            // want[i] is not read past its end and the expectation fails.
            double worst = samples.size() == want.size() ? 0.0 : 1e9;
            for (size_t i = 0; worst < 1e9 && i < samples.size(); ++i)
                worst = std::max(worst, std::abs(samples[i] - want[i]));
            EXPECT_LE(worst, tolerance) << name.toStdString() << " vs " << first[type].toStdString();
            ++compared;
        }
    }
    // Refused files are passed over silently, so without a minimum the test would succeed even if
    // the reader refused the whole directory.
    EXPECT_GE(compared, 30);
}

// The signed files of the suite against the library's own decoding of a
// contiguous strip copy, each sample's sign bit flipped and scaled as an
// unsigned sample of its width would be.
TEST(TiffSuite, SignedFilesLoadHalfTheirRangeUp)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    const char* names[] = {"int8.tif",
                           "int8_rgb.tif",
                           "int16.tif",
                           "int16_rgb.tif",
                           "int16_zstd.tif",
                           "minisblack-1c-i8b.tiff",
                           "minisblack-1c-i16b.tiff",
                           "tiled-cmyk-i8.tif",
                           "tiled-oversize-gray-i8.tif",
                           "seq/seq-1c-i8-f8446bbe.tiff",
                           "seq/seq-1c-i16-63af2488.tiff",
                           "seq/seq-1c-i32-99fddec2.tiff",
                           "seq/seq-3c-i8-d7550ce4.tiff",
                           "seq/seq-3c-i16-f7fcf423.tiff"};
    QTemporaryDir dir;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString copy = dir.filePath("copy.tif");
        // TIFFReadScanline cannot read tiles, hence -s. With -p contig the samples of a pixel lie
        // side by side, which the offset in expected relies on.
        RunTool("tiffcp", {"-c", "none", "-s", "-p", "contig", Fixture(name), copy});
        TIFF* tiff = TIFFOpen(copy.toLocal8Bit().constData(), "r");
        ASSERT_TRUE(tiff);
        quint32 width = 0, height = 0;
        quint16 bits = 0, spp = 1;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        // The defaulted getter supplies the standard's value when the tag is absent; both tags may
        // be left out of a valid file.
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
        // Each row is kept as the library delivers it, already in host byte order, so the
        // expectation can pick samples after the handle is closed.
        std::vector<std::vector<quint8>> rows(height, std::vector<quint8>(size_t(TIFFScanlineSize64(tiff))));
        for (quint32 y = 0; y < height; ++y)
            ASSERT_EQ(TIFFReadScanline(tiff, rows[y].data(), y, 0), 1);
        TIFFClose(tiff);

        PixelPlane full, preview;
        ReadTwo(FixtureBytes(name), full, preview, 16);
        ASSERT_EQ(full.width(), int(width));
        ASSERT_EQ(full.height(), int(height));
        const int C = full.pixelFormat(3).count; // the colours and alpha
        const int colours = C - 1;
        // The page may hold more samples than the plane has colours. The surplus is skipped by
        // stepping with spp, but a colour without a stored sample would read from the next pixel.
        ASSERT_LE(colours, int(spp));
        // The expected value of one colour sample. For 16-bit RGB, x = 2 and c = 1 give byte (2 *
        // 3 + 1) * 2 = 14 of the row.
        auto expected = [&](quint32 x, quint32 y, int c) -> double {
            const quint8* at = rows[y].data() + (size_t(x) * spp + size_t(c)) * (bits / 8);
            // Flipping the top bit adds half the range: -128 is stored as 0x80 and becomes 0, 0
            // becomes 128, and 127 becomes 255.
            if (bits == 8) return quint8(at[0] ^ 0x80);
            if (bits == 16) {
                quint16 v;
                // Copying avoids a misaligned read, since the row is only a byte array.
                std::memcpy(&v, at, 2);
                return quint16(v ^ 0x8000);
            }
            quint32 v;
            std::memcpy(&v, at, 4);
            // The arithmetic stays in float so that the later comparison can be exact. A stored 0
            // becomes 0x80000000 and gives 0.5; the largest value rounds up to 2^32 and gives 1.0.
            return double(float(v ^ 0x80000000u) * 0x1p-32f);
        };
        std::vector<double> got;
        if (bits == 8)
            for (quint8 v : Samples<quint8>(full))
                got.push_back(v);
        else if (bits == 16)
            for (quint16 v : Samples<quint16>(full))
                got.push_back(v);
        else
            for (float v : Samples<float>(full))
                got.push_back(v);
        // The size must be right before the loop below indexes got. C counts alpha, although only
        // the colours are compared.
        ASSERT_EQ(got.size(), size_t(width) * height * C);
        for (quint32 y = 0; y < height; ++y)
            for (quint32 x = 0; x < width; ++x)
                for (int c = 0; c < colours; ++c)
                    ASSERT_EQ(got[(size_t(y) * width + x) * C + c], expected(x, y, c))
                        << x << "," << y << " sample " << c;
    }
}

TEST(TiffSuite, RefusalsCarryTheirMessages)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    FileFormatTiff format;
    for (const char* name :
         {"bigtiff/BigTIFF.tif", "bigtiff/BigTIFFMotorola.tif", "seq/seq-1c-8b-bigtiff-20f3db0c.tiff"}) {
        // The file is handed over unopened, so opening it is up to CanLoadFile.
        QFile file(Fixture(name));
        EXPECT_FALSE(format.CanLoadFile(&file)) << name;
        // One format object serves all names, so the message is checked straight after the call it
        // belongs to.
        EXPECT_EQ(format.LastError(), "Bad File Format") << name;
    }
    for (const char* name :
         {"logluv-3c-16b.tiff", "minisblack-1c-7b.tiff", "seq/seq-3c-7b-contig-2e4f43c5.tiff"}) {
        // These pages are refused by an exception during reading. ErrorOf returns an empty string
        // when nothing is thrown, so a page that loads fails the comparison too.
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { ReadOne(FixtureBytes(name), plane); }), "Unsupported color space!") << name;
    }
}

TEST(TiffSuite, FloatPagesLoadClamped)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    for (const char* name : {"gradient-1c-32b-float.tiff", "predictor-3-rgb-f32.tif"}) {
        PixelPlane full, preview;
        ReadTwo(FixtureBytes(name), full, preview, 16);
        ASSERT_EQ(full.colorChannelType(), ChannelTypeFloat) << name;
        // The test is written as two conditions that must hold, so a NaN fails it as well as a
        // value outside 0 to 1.
        for (float v : Samples<float>(full))
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << name << " holds " << v;
    }
}

} // namespace
