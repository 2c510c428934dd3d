// The loader template and the dispatch on built pages: preview factors and
// sampling, strips and tiles (odd tile sides included), separate planes,
// palettes, extra samples, alpha fill, step N, cancellation, orientation,
// read errors and the refusals of the dispatch.
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/PixelBatch.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/LibtiffBytes.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;

namespace {

quint8 Pattern(quint32 x, quint32 y, unsigned s)
{
    return quint8(x * 3 + y * 5 + s * 71);
}

// An 8-bit page whose sample s of pixel (x, y) is Pattern(x, y, s).
QByteArray PatternPage(PageSpec spec)
{
    const unsigned spp = spec.samples;
    if (spec.tileWidth) {
        std::vector<QByteArray> tiles;
        const quint32 across = (spec.width + spec.tileWidth - 1) / spec.tileWidth;
        const quint32 down = (spec.height + spec.tileLength - 1) / spec.tileLength;
        const unsigned planes = spec.planar == 2 ? spp : 1;
        const unsigned perPixel = spec.planar == 2 ? 1 : spp;
        for (unsigned p = 0; p < planes; ++p)
            for (quint32 ty = 0; ty < down; ++ty)
                for (quint32 tx = 0; tx < across; ++tx) {
                    QByteArray tile(int(spec.tileWidth * spec.tileLength * perPixel), '\0');
                    for (quint32 j = 0; j < spec.tileLength; ++j)
                        for (quint32 i = 0; i < spec.tileWidth; ++i)
                            for (unsigned s = 0; s < perPixel; ++s)
                                tile[int((j * spec.tileWidth + i) * perPixel + s)] =
                                    char(Pattern(tx * spec.tileWidth + i, ty * spec.tileLength + j, p + s));
                    tiles.push_back(tile);
                }
        return BuildTiff(spec, tiles);
    }
    if (spec.planar == 2) {
        std::vector<QByteArray> rows;
        for (unsigned s = 0; s < spp; ++s)
            for (quint32 y = 0; y < spec.height; ++y) {
                QByteArray row(int(spec.width), '\0');
                for (quint32 x = 0; x < spec.width; ++x)
                    row[int(x)] = char(Pattern(x, y, s));
                rows.push_back(row);
            }
        return BuildTiff(spec, rows);
    }
    return BuildTiff(spec, Rows(spec.height, spec.width * spp,
                                [spp](quint32 y, quint32 i) { return Pattern(i / spp, y, i % spp); }));
}

PageSpec Rgb(quint32 width, quint32 height)
{
    PageSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    return spec;
}

// Checks every pixel of an RGB(A) plane against the pattern sampled at `step`.
void ExpectPattern(const PixelPlane& plane, unsigned step, bool alphaFromFile, const char* what)
{
    const std::vector<quint8> samples = Samples<quint8>(plane);
    int mismatches = 0;
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x)
            for (unsigned s = 0; s < 4; ++s) {
                const quint8 expected =
                    s == 3 && !alphaFromFile ? 255 : Pattern(quint32(x) * step, quint32(y) * step, s);
                const quint8 actual = samples[(size_t(y) * plane.width() + x) * 4 + s];
                if (actual != expected && mismatches++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " sample " << s << " is "
                                  << int(actual) << ", expected " << int(expected);
            }
}

unsigned Factor(quint32 width, quint32 height, unsigned minSide)
{
    unsigned factor = 8;
    while (factor > 1 && width / factor < minSide && height / factor < minSide)
        factor /= 2;
    return factor;
}

TEST(TiffLoader, PreviewFactorAndSizes)
{
    struct Case
    {
        quint32 width, height;
        int previewWidth, previewHeight;
        unsigned factor;
    };
    const Case cases[] = {{3000, 2000, 375, 250, 8},
                          {300, 200, 300, 200, 1},
                          {2047, 100, 512, 25, 4},
                          {1001, 2100, 126, 263, 8}};
    for (const Case& c : cases) {
        PageSpec spec = Rgb(c.width, c.height);
        spec.rowsPerStrip = 64;
        spec.compression = COMPRESSION_LZW;
        PixelPlane full, preview;
        ReadTwo(PatternPage(spec), full, preview, 256);
        ASSERT_EQ(full.width(), int(c.width));
        ASSERT_EQ(full.height(), int(c.height));
        ASSERT_EQ(preview.width(), c.previewWidth) << c.width << "x" << c.height;
        ASSERT_EQ(preview.height(), c.previewHeight) << c.width << "x" << c.height;
        ExpectPattern(full, 1, false, "full");
        ExpectPattern(preview, c.factor, false, "preview");
    }
}

TEST(TiffLoader, TilesWithOddSidesOversizeAndSeparatePlanesLoadInBothForms)
{
    struct Case
    {
        quint32 width, height, tileWidth, tileLength;
        quint16 planar;
    };
    // 1000 wide in 256 tiles: the last tile's columns 1000 to 1023 are dropped.
    const Case cases[] = {{1000, 300, 256, 256, 1},
                          {70, 45, 24, 40, 1},
                          {70, 45, 24, 40, 2},
                          {20, 10, 64, 64, 1},
                          {33, 17, 16, 16, 2}};
    for (const Case& c : cases) {
        PageSpec spec = Rgb(c.width, c.height);
        spec.tileWidth = c.tileWidth;
        spec.tileLength = c.tileLength;
        spec.planar = c.planar;
        const QByteArray bytes = PatternPage(spec);
        PixelPlane full, preview, one;
        ProgressData progress;
        ReadTwo(bytes, full, preview, 8, &progress);
        ExpectPattern(full, 1, false, "tiled full");
        ExpectPattern(preview, Factor(c.width, c.height, 8), false, "tiled preview");
        ReadOne(bytes, one);
        ExpectPattern(one, 1, false, "tiled one-plane");
        ReadOne(bytes, one, 3);
        ASSERT_EQ(one.width(), int((c.width + 2) / 3));
        ExpectPattern(one, 3, false, "tiled step 3");
    }
}

TEST(TiffLoader, ExtraSamplesBeyondTheAlphaAreSkipped)
{
    // SamplesPerPixel 5 with two extra samples: C is 4, pixels lie five samples apart.
    PageSpec spec = Rgb(9, 4);
    spec.samples = 5;
    spec.extraSamples = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED};
    for (quint32 tile : {0u, 16u}) {
        spec.tileWidth = spec.tileLength = tile;
        PixelPlane full, preview;
        ReadTwo(PatternPage(spec), full, preview, 256);
        ASSERT_EQ(full.pixelFormat(3).count, 4);
        ExpectPattern(full, 1, true, tile ? "tiles" : "strips");
    }
}

TEST(TiffLoader, AlphaIsFullWithoutExtraSamples)
{
    PixelPlane full, preview;
    ReadTwo(PatternPage(Rgb(5, 3)), full, preview, 256);
    ExpectPattern(full, 1, false, "8-bit");
    ExpectPattern(preview, 1, false, "8-bit preview");

    PageSpec spec;
    spec.width = 3;
    spec.bits = 32;
    spec.sampleFormat = SAMPLEFORMAT_IEEEFP;
    const float values[] = {0.25f, -1.0f, 2.0f};
    QByteArray row(reinterpret_cast<const char*>(values), sizeof values);
    PixelPlane plane;
    ReadOne(BuildTiff(spec, {row}), plane);
    EXPECT_EQ(Samples<float>(plane), (std::vector<float>{0.25f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}));
}

// Counts the steps and the estimate of the innermost range.
struct CountingProgress : ProgressData
{
    int steps = 0;
    int stopAfter = -1;
    void incStep() override
    {
        ProgressData::incStep();
        if (++steps == stopAfter) stop = true;
    }
};

TEST(TiffLoader, SeparateRgbaStripsTakeFourPassesAndTheirPreviewComesLast)
{
    PageSpec spec = Rgb(40, 24);
    spec.samples = 4;
    spec.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    spec.planar = 2;
    PixelPlane full, preview;
    CountingProgress progress;
    ReadTwo(PatternPage(spec), full, preview, 8, &progress);
    EXPECT_EQ(progress.steps, 4 * 24);
    ExpectPattern(full, 1, true, "full");
    ASSERT_EQ(preview.width(), 10);
    ExpectPattern(preview, 4, true, "preview");
}

TEST(TiffLoader, CancelAfterTheThirdRowKeepsTheFinalSizeAndTheRowsRead)
{
    PixelPlane full, preview;
    CountingProgress progress;
    progress.stopAfter = 2; // stopped while the third row is read
    const QString error = ErrorOf([&] { ReadTwo(PatternPage(Rgb(6, 8)), full, preview, 256, &progress); });
    EXPECT_EQ(error, "Canceled by user");
    ASSERT_EQ(full.width(), 6);
    ASSERT_EQ(full.height(), 8);
    const std::vector<quint8> samples = Samples<quint8>(full);
    EXPECT_EQ(samples[(2 * 6 + 1) * 4], Pattern(1, 2, 0)) << "row 2 is loaded";
    EXPECT_EQ(samples[(3 * 6 + 1) * 4], 0) << "row 3 is not";
    EXPECT_EQ(samples[(3 * 6 + 1) * 4 + 3], 0) << "nor is its alpha";
}

TEST(TiffLoader, StepTwoOnStripsTakesEveryOtherRow)
{
    PixelPlane plane;
    ReadOne(PatternPage(Rgb(5, 5)), plane, 2);
    ASSERT_EQ(plane.width(), 3);
    ASSERT_EQ(plane.height(), 3);
    ExpectPattern(plane, 2, false, "step 2");
}

TEST(TiffLoader, PalettesExpandHighBytesAndCarryTheirAlpha)
{
    // 4-bit palette with one extra sample: index 5 maps red 0x12FF -> 0x12.
    std::vector<quint16> red(16), green(16), blue(16);
    for (int i = 0; i < 16; ++i) {
        red[i] = quint16(i * 0x1000 + 0xFF);
        green[i] = quint16(0xFFFF - i * 0x1000);
        blue[i] = quint16(0x80FF);
    }
    red[5] = 0x12FF;
    for (quint16 planar : {1, 2}) {
        PageSpec spec;
        spec.width = 4;
        spec.height = 2;
        spec.bits = 4;
        spec.samples = 2;
        spec.photometric = PHOTOMETRIC_PALETTE;
        spec.extraSamples = {EXTRASAMPLE_UNASSALPHA};
        spec.planar = planar;
        spec.red = red;
        spec.green = green;
        spec.blue = blue;
        std::vector<QByteArray> rows;
        if (planar == 1) {
            // index, alpha pairs: (5,15) (1,0) (15,15) (0,7)
            rows = {QByteArray("\x5F\x10\xFF\x07", 4), QByteArray("\x5F\x10\xFF\x07", 4)};
        } else {
            rows = {QByteArray("\x51\xF0", 2), QByteArray("\x51\xF0", 2), QByteArray("\xF0\xF7", 2),
                    QByteArray("\xF0\xF7", 2)};
        }
        PixelPlane full, preview;
        ReadTwo(BuildTiff(spec, rows), full, preview, 256);
        const std::vector<quint8> expected = {0x12, 0xAF, 0x80, 255, 0x10, 0xEF, 0x80, 0,
                                              0xF0, 0x0F, 0x80, 255, 0x00, 0xFF, 0x80, 119};
        std::vector<quint8> firstRow = Samples<quint8>(full);
        firstRow.resize(16);
        EXPECT_EQ(firstRow, expected) << "planar " << planar;
        std::vector<quint8> previewRow = Samples<quint8>(preview);
        previewRow.resize(16);
        EXPECT_EQ(previewRow, expected) << "planar " << planar << " preview carries the alpha";
    }
}

TEST(TiffLoader, AssociatedAlphaIsDividedOutOfTheColours)
{
    // (64, 32, 0) stored at alpha 128 is (128, 64, 0); an opaque pixel stays,
    // one of alpha 0 keeps its zero colours; unassociated alpha is as stored.
    const QByteArray pixels("\x40\x20\x00\x80\x0A\x14\x1E\xFF\x00\x00\x00\x00", 12);
    struct Case
    {
        quint16 kind;
        quint16 planar;
        std::vector<quint8> expected;
    } cases[] = {
        {EXTRASAMPLE_ASSOCALPHA, 1, {128, 64, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}},
        {EXTRASAMPLE_ASSOCALPHA, 2, {128, 64, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}},
        {EXTRASAMPLE_UNASSALPHA, 1, {64, 32, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " planar " << c.planar);
        PageSpec spec = Rgb(3, 1);
        spec.samples = 4;
        spec.extraSamples = {c.kind};
        spec.planar = c.planar;
        std::vector<QByteArray> chunks{pixels};
        if (c.planar == 2) {
            chunks.clear();
            for (int s = 0; s < 4; ++s) {
                QByteArray plane;
                for (int x = 0; x < 3; ++x)
                    plane.append(pixels[x * 4 + s]);
                chunks.push_back(plane);
            }
        }
        PixelPlane full, preview;
        ReadTwo(BuildTiff(spec, chunks), full, preview, 256);
        EXPECT_EQ(Samples<quint8>(full), c.expected);
        EXPECT_EQ(Samples<quint8>(preview), c.expected) << "the preview as well";
    }
    // 16 bits: 0x4000 at alpha 0x8000 is half the top, rounded up.
    PageSpec wide = Rgb(1, 1);
    wide.samples = 4;
    wide.bits = 16;
    wide.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
    PixelPlane plane;
    ReadOne(BuildTiff(wide, {QByteArray("\x00\x40\x00\x20\x00\x00\x00\x80", 8)}), plane);
    EXPECT_EQ(Samples<quint16>(plane), (std::vector<quint16>{0x8000, 0x4000, 0, 0x8000}));
}

TEST(TiffLoader, AssociatedAlphaOfPagesWiderThanAConversionBatchIsDividedOutOfEveryPixel)
{
    // Rows one pixel past a batch go in pieces across, rows of half a batch
    // two at a time and then one; colour v at alpha 85 shows as 3v.
    const quint32 past = quint32(PixelBatchBytes / 4) + 1;
    const std::pair<quint32, quint32> sizes[] = {{past, 2}, {quint32(PixelBatchBytes / 8), 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        PageSpec spec = Rgb(size.first, size.second);
        spec.samples = 4;
        spec.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
        auto colour = [](quint32 x, quint32 y, quint32 s) { return quint8((x + y + s) % 85); };
        PixelPlane plane;
        ReadOne(BuildTiff(spec, Rows(spec.height, spec.width * 4,
                                     [&](quint32 y, quint32 i) {
                                         return i % 4 == 3 ? quint8(85) : colour(i / 4, y, i % 4);
                                     })),
                plane);
        ASSERT_EQ(plane.width(), int(size.first));
        const std::vector<quint8> samples = Samples<quint8>(plane);
        size_t wrong = 0;
        for (quint32 y = 0; y < size.second; ++y)
            for (quint32 x = 0; x < size.first; ++x) {
                const quint8* px = samples.data() + (size_t(y) * size.first + x) * 4;
                for (quint32 s = 0; s < 3; ++s)
                    wrong += px[s] != 3 * colour(x, y, s);
                wrong += px[3] != 85;
            }
        EXPECT_EQ(wrong, 0u);
    }
}

// Valid deflated pages of zeros in one strip, as wide as the longest side
// a reader opens or one pixel wider, and a stitched panorama: past the side
// the page is too large, read with or without a preview. (The sides are
// one check; the PNG tests take the columns.)
TEST(TiffLoader, PagesOfASideJustPastTheLongestAreRefusedAsTooLarge)
{
    const quint32 most = quint32(MaxPictureSide);
    const struct Case
    {
        quint32 width, height;
        bool opens;
    } cases[] = {{most, 1, true}, {most + 1, 1, false}, {100000, 2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        PageSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.compression = COMPRESSION_ADOBE_DEFLATE;
        spec.rowsPerStrip = c.height;
        const QByteArray bytes = BuildTiff(spec, Rows(c.height, c.width, [](quint32, quint32) { return 0; }));
        PixelPlane one, full, preview;
        const QString oneError = ErrorOf([&] { ReadOne(bytes, one); });
        const QString twoError = ErrorOf([&] { ReadTwo(bytes, full, preview, 256); });
        for (const QString& error : {oneError, twoError})
            EXPECT_EQ(error.toStdString(), c.opens ? "" : "The picture is too large to open!");
        EXPECT_EQ(one.width(), c.opens ? int(c.width) : 0);
        EXPECT_EQ(full.height(), c.opens ? int(c.height) : 0);
    }
}

TEST(TiffLoader, SizesTheStoredDataCannotHoldAreRefusedBeforeAnyPlaneIsMade)
{
    // One 8 x 1 gray strip, uncompressed and deflated, claiming larger pages.
    struct Case
    {
        quint16 compression;
        quint32 width, length;
    } cases[] = {
        {COMPRESSION_NONE, 2147483647u, 1}, // the side a plane cannot take
        {COMPRESSION_NONE, 65536, 32769},   // more than 2^31 samples
        {COMPRESSION_NONE, 40000, 40000},   // 1.6 G samples from 8 bytes
        {COMPRESSION_ADOBE_DEFLATE, 40000, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length << " compression " << c.compression);
        PageSpec spec;
        spec.width = 8;
        spec.compression = c.compression;
        const QByteArray small = BuildTiff(spec, {QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)});
        const QByteArray huge = WithLongEntry(WithLongEntry(small, 256, c.width), 257, c.length);
        PixelPlane plane;
        EXPECT_FALSE(ErrorOf([&] { ReadOne(huge, plane); }).isEmpty());
        EXPECT_EQ(plane.width(), 0);
    }
}

// Every compression the library decodes is weighed by the densest form of
// its coding: 16 bytes cannot make 60000 x 30000 samples in any of them.
// The codings that make a flat page of any size from a few bytes (JBIG,
// WebP, LERC) are weighed by the file's budget instead.
TEST(TiffLoader, EveryCompressionIsWeighedAgainstItsStoredBytes)
{
    const quint16 compressions[] = {
        COMPRESSION_JPEG,     COMPRESSION_CCITTRLE,    COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4,
        COMPRESSION_NEXT,     COMPRESSION_THUNDERSCAN, COMPRESSION_PIXARLOG,  COMPRESSION_SGILOG,
        COMPRESSION_LZMA,     COMPRESSION_ZSTD,        COMPRESSION_LZW,       COMPRESSION_CCITTRLEW,
        COMPRESSION_SGILOG24,
    };
    for (const quint16 compression : compressions) {
        SCOPED_TRACE(testing::Message() << "compression " << compression);
        // 16 stored bytes, written plain and then labelled with the compression.
        PageSpec spec;
        spec.width = 16;
        const QByteArray small = WithLongEntry(BuildTiff(spec, {QByteArray(16, '\x5a')}), 259, compression);
        const QByteArray huge = WithLongEntry(WithLongEntry(small, 256, 60000), 257, 30000);
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { ReadOne(huge, plane); }), "Bad TIFF tag!");
        EXPECT_EQ(plane.width(), 0);
    }
}

namespace {

// A flat page written by the library's own encoder at its densest
// settings, as the file's bytes.
QByteArray FlatPage(quint16 compression, quint32 side, quint16 bits, quint16 samples)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("flat.tif").toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 samples == 3 ? PHOTOMETRIC_RGB
                 : bits == 1  ? PHOTOMETRIC_MINISWHITE
                              : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
    if (compression == COMPRESSION_WEBP) TIFFSetField(tiff, TIFFTAG_WEBP_LOSSLESS, 1);
    if (compression == COMPRESSION_ZSTD) TIFFSetField(tiff, TIFFTAG_ZSTD_LEVEL, 19);
    if (compression == COMPRESSION_LZMA) TIFFSetField(tiff, TIFFTAG_LZMAPRESET, 9);
    if (compression == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 9);
    const tmsize_t bytes = tmsize_t(side) * side * samples * bits / 8;
    std::vector<quint8> flat(std::size_t(bytes), bits == 1 ? 0 : 0x80);
    const bool written = TIFFWriteEncodedStrip(tiff, 0, flat.data(), bytes) >= 0 && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    QFile file(dir.filePath("flat.tif"));
    return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The bounds leave room for the densest pages real encoders make: flat
// pages of 2048 x 2048 (4096 x 4096 for the bitonal codes) load.
TEST(TiffLoader, TheDensestPagesOfTheEncodersStillLoad)
{
    const struct
    {
        quint16 compression, bits, samples;
    } cases[] = {
        {COMPRESSION_ADOBE_DEFLATE, 8, 1}, {COMPRESSION_LZW, 8, 1},  {COMPRESSION_PACKBITS, 8, 1},
        {COMPRESSION_JPEG, 8, 1},          {COMPRESSION_JPEG, 8, 3}, {COMPRESSION_ZSTD, 8, 1},
        {COMPRESSION_LZMA, 8, 1},          {COMPRESSION_WEBP, 8, 3}, {COMPRESSION_LERC, 8, 1},
        {COMPRESSION_PIXARLOG, 8, 1},      {COMPRESSION_JBIG, 1, 1}, {COMPRESSION_CCITTFAX4, 1, 1},
        {COMPRESSION_CCITTFAX3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "compression " << c.compression << ", " << c.samples << " x " << c.bits << " bits");
        const quint32 side = c.bits == 1 ? 4096 : 2048;
        const QByteArray bytes = FlatPage(c.compression, side, c.bits, c.samples);
        ASSERT_FALSE(bytes.isEmpty());
        PixelPlane plane;
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, plane); }), QString());
        EXPECT_EQ(plane.width(), int(side));
    }
}

TEST(TiffLoader, WhiteIsZeroInvertsGreyButNotAlpha)
{
    PageSpec spec;
    spec.width = 3;
    spec.samples = 2;
    spec.photometric = PHOTOMETRIC_MINISWHITE;
    spec.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
    PixelPlane plane;
    ReadOne(BuildTiff(spec, {QByteArray("\x00\xFF\x40\xFF\xFF\x80", 6)}), plane);
    EXPECT_EQ(Samples<quint8>(plane), (std::vector<quint8>{255, 255, 191, 255, 0, 128}));
}

TEST(TiffLoader, LabBytesLoadWithTheChromaOffset)
{
    PageSpec spec;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_CIELAB;
    PixelPlane plane;
    ReadOne(BuildTiff(spec, {QByteArray("\x64\x00\xF6", 3)}), plane);
    EXPECT_EQ(Samples<quint8>(plane), (std::vector<quint8>{100, 128, 118, 255}));
}

TEST(TiffLoader, OrientationTurnsBothPlanesAndTheDefaultAppliesWithoutTheTag)
{
    PageSpec spec = Rgb(4, 2);
    spec.orientation = 6;
    PixelPlane full, preview;
    ReadTwo(PatternPage(spec), full, preview, 100);
    ASSERT_EQ(full.width(), 2);
    ASSERT_EQ(full.height(), 4);
    ASSERT_EQ(preview.width(), 2);
    ASSERT_EQ(preview.height(), 4);
    EXPECT_EQ(Samples<quint8>(preview), Samples<quint8>(full));
    // Orientation 6: the stored top row becomes the right column.
    EXPECT_EQ(Samples<quint8>(full)[(0 * 2 + 1) * 4], Pattern(0, 0, 0));

    PixelPlane plane;
    ReadOne(PatternPage(Rgb(4, 2)), plane, 1, /*defaultOrientation=*/3);
    ASSERT_EQ(plane.width(), 4);
    EXPECT_EQ(Samples<quint8>(plane)[0], Pattern(3, 1, 0)) << "turned by 180 degrees";
}

TEST(TiffLoader, DispatchRefusesWhatNoLoaderReads)
{
    struct Case
    {
        quint16 bits, sampleFormat, samples;
        int photometric;
        quint16 compression;
        const char* error;
    };
    const Case cases[] = {
        {7, 0, 1, PHOTOMETRIC_MINISBLACK, 1, "Unsupported color space!"},
        {16, SAMPLEFORMAT_IEEEFP, 3, PHOTOMETRIC_CIELAB, 1, "Unsupported color space!"},
        {16, 0, 1, PHOTOMETRIC_MINISBLACK, 1, ""},
        {16, 0, 1, PHOTOMETRIC_CIELAB, 1, "Unsupported color space!"},   // one sample where Lab needs three
        {8, 0, 3, PHOTOMETRIC_SEPARATED, 1, "Unsupported color space!"}, // fewer samples than CMYK needs
        {8, 0, 3, PHOTOMETRIC_LOGLUV, 1, "Unsupported color space!"},
        {8, SAMPLEFORMAT_IEEEFP, 1, PHOTOMETRIC_MINISBLACK, 1, ""}, // plain 8-bit
        {8, SAMPLEFORMAT_INT, 1, PHOTOMETRIC_MINISBLACK, 1, ""},
    };
    for (const Case& c : cases) {
        PageSpec spec;
        spec.width = 4;
        spec.bits = c.bits;
        spec.sampleFormat = c.sampleFormat;
        spec.samples = c.samples;
        spec.photometric = c.photometric;
        const QByteArray bytes = BuildTiff(
            spec, Rows(1, (4 * c.samples * c.bits + 7) / 8, [](quint32, quint32 i) { return quint8(i); }));
        PixelPlane full, preview, one;
        EXPECT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 256); }), c.error) << c.bits << " bits";
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one); }), c.error) << c.bits << " bits";
    }
}

TEST(TiffLoader, OldStyleJpegIsRefusedFirst)
{
    // An uncompressed page relabelled as Compression 6.
    QByteArray bytes = PatternPage(Rgb(4, 2));
    quint32 ifd = 0;
    std::memcpy(&ifd, bytes.constData() + 4, 4);
    const quint16 entries = quint16(uchar(bytes[int(ifd)]) | uchar(bytes[int(ifd) + 1]) << 8);
    for (int e = 0; e < entries; ++e) {
        const int at = int(ifd) + 2 + e * 12;
        if (uchar(bytes[at]) == 0x03 && uchar(bytes[at + 1]) == 0x01) bytes[at + 8] = 6;
    }
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, plane); }), "Unsupported compression: COMPRESSION_OJPEG");
    // The window's loads say so too: the image list names such a page by
    // its JPEG data, and the page is still read from its own directory.
    FileFormatTiff format;
    {
        QBuffer device(&bytes);
        Qorva::Document::snapshots_t snapshots;
        EXPECT_FALSE(format.LoadData(&device, snapshots, nullptr));
        EXPECT_EQ(format.LastError(), "Unsupported compression: COMPRESSION_OJPEG");
    }
    {
        QBuffer device(&bytes);
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        QImage thumbnail;
        EXPECT_FALSE(format.LoadPlane(&device, plane, profile, metadata, &thumbnail, nullptr));
        EXPECT_EQ(format.LastError(), "Unsupported compression: COMPRESSION_OJPEG");
    }
}

TEST(TiffLoader, TruncatedDataEndsWithReadError)
{
    PageSpec spec = Rgb(64, 64);
    spec.compression = COMPRESSION_LZW;
    QByteArray bytes = PatternPage(spec);
    // Cut the strip's data in the middle; the directory sits after it.
    quint32 ifd = 0;
    std::memcpy(&ifd, bytes.constData() + 4, 4);
    QByteArray damaged = bytes;
    for (quint32 i = 8 + (ifd - 8) / 2; i < ifd; ++i)
        damaged[int(i)] = char(0xFF);
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { ReadOne(damaged, plane); }), "Read error!");

    spec.tileWidth = spec.tileLength = 16;
    spec.compression = COMPRESSION_NONE;
    bytes = PatternPage(spec);
    bytes.truncate(bytes.size() / 2);
    EXPECT_FALSE(ErrorOf([&] { ReadOne(bytes, plane); }).isEmpty());
}

} // namespace

namespace {

// A tile may reach far past its page: valid tiles of 256 x 256, and wider
// and taller than a page of 16 x 16 or 20 x 300, load in both forms and at a
// step, plain, deflated and in separate planes.
TEST(TiffLoader, TilesLargerThanTheirPageLoadInBothForms)
{
    struct Case
    {
        quint32 width, height, tileWidth, tileLength;
        quint16 planar, compression;
    } const cases[] = {
        {16, 16, 256, 256, 1, COMPRESSION_NONE},          {16, 16, 256, 256, 1, COMPRESSION_ADOBE_DEFLATE},
        {16, 16, 256, 256, 2, COMPRESSION_ADOBE_DEFLATE}, {20, 300, 1024, 64, 1, COMPRESSION_LZW},
        {20, 300, 1024, 512, 2, COMPRESSION_PACKBITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " in tiles of " << c.tileWidth << " x "
                     << c.tileLength << ", planar " << c.planar << ", compression " << c.compression);
        PageSpec spec = Rgb(c.width, c.height);
        spec.tileWidth = c.tileWidth;
        spec.tileLength = c.tileLength;
        spec.planar = c.planar;
        spec.compression = c.compression;
        const QByteArray bytes = PatternPage(spec);
        PixelPlane full, preview, one;
        ReadTwo(bytes, full, preview, 8);
        ExpectPattern(full, 1, false, "full");
        ExpectPattern(preview, Factor(c.width, c.height, 8), false, "preview");
        ReadOne(bytes, one);
        ExpectPattern(one, 1, false, "one-plane");
        ReadOne(bytes, one, 2);
        ExpectPattern(one, 2, false, "step 2");
    }
}

// One deflated 16 x 16 tile of a 16 x 16 page whose tile sides are then
// declared `side` x `side`.
QByteArray PageInADeclaredTile(quint32 side)
{
    PageSpec spec;
    spec.width = spec.height = 16;
    spec.tileWidth = spec.tileLength = 16;
    spec.compression = COMPRESSION_ADOBE_DEFLATE;
    return WithLongEntry(WithLongEntry(PatternPage(spec), TIFFTAG_TILEWIDTH, side), TIFFTAG_TILELENGTH, side);
}

// A tile is weighed by its own stored bytes, not the page's: a few hundred
// bytes cannot fill the rows of a tile of 46,336 (about 2 GB whole) or
// 65,536 (4 GiB) pixels a side that the page covers, so the page is too
// large to open in both forms, in the window and as the thumbnail, before
// anything of the tile's size is made.
TEST(TiffLoader, TilesTheirBytesCannotFillAreTooLargeToOpen)
{
    for (const quint32 side : {46336u, 65536u}) {
        SCOPED_TRACE(side);
        QByteArray bytes = PageInADeclaredTile(side);
        ASSERT_LT(bytes.size(), 1024);
        PixelPlane full, preview, one;
        EXPECT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 256); }), "The picture is too large to open!");
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one); }), "The picture is too large to open!");
        EXPECT_EQ(ErrorOf([&] { ReadOne(bytes, one, 2); }), "The picture is too large to open!");
        FileFormatTiff format;
        {
            QBuffer device(&bytes);
            Qorva::Document::snapshots_t snapshots;
            EXPECT_FALSE(format.LoadData(&device, snapshots, nullptr));
            EXPECT_EQ(format.LastError(), "The picture is too large to open!");
        }
        {
            QBuffer device(&bytes);
            QImage thumbnail;
            EXPECT_FALSE(format.LoadThumbnail(&device, thumbnail, 128, nullptr));
            EXPECT_EQ(format.LastError(), "The picture is too large to open!");
        }
    }
    // The same page in its own 16 x 16 tile opens.
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { ReadOne(PageInADeclaredTile(16), plane); }), "");
    EXPECT_EQ(plane.width(), 16);
}

// A page of `width` columns and as many rows as its tile, stored in one tile
// of `tile` x `tile` pixels (or, without a tile, in plain strips), written by
// the library's own encoder: sample s of pixel (x, y) of the page is
// Pattern(x, y, s) scaled to the depth, every column past the page 0.
struct WideTileCase
{
    const char* what;
    quint32 width, tile;
    quint16 bits, samples, planar, compression, predictor = PREDICTOR_NONE;
    quint16 sampleFormat = SAMPLEFORMAT_UINT;
};

QByteArray WideTilePage(const WideTileCase& c, bool tiled)
{
    const quint32 width = tiled ? c.tile : c.width;
    const quint16 perRow = c.planar == PLANARCONFIG_SEPARATE ? 1 : c.samples;
    const quint64 rowBytes = (quint64(width) * perRow * c.bits + 7) / 8;
    auto row = [&](quint32 y, quint16 plane) {
        std::vector<quint8> bytes(size_t(rowBytes), 0);
        for (quint32 x = 0; x < c.width; ++x)
            for (quint16 k = 0; k < perRow; ++k) {
                const unsigned s = perRow == 1 ? plane : k;
                const quint8 v = Pattern(x, y, s);
                const size_t at = size_t(x) * perRow + k;
                if (c.bits == 1) {
                    if (v & 0x10) bytes[at / 8] |= quint8(0x80u >> (at % 8));
                } else if (c.bits == 8) {
                    bytes[at] = v;
                } else if (c.bits == 16) {
                    const quint16 w = quint16(v * 257);
                    std::memcpy(&bytes[at * 2], &w, 2);
                } else {
                    const float f = float(v) / 255.0f;
                    std::memcpy(&bytes[at * 4], &f, 4);
                }
            }
        return bytes;
    };
    return LibtiffBytes::Written([&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, c.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, c.tile);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, c.sampleFormat);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, c.planar);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, c.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, tiled ? c.compression : COMPRESSION_NONE);
        if (tiled && c.predictor != PREDICTOR_NONE) TIFFSetField(tiff, TIFFTAG_PREDICTOR, c.predictor);
        const quint16 planes = c.planar == PLANARCONFIG_SEPARATE ? c.samples : 1;
        if (!tiled) {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64u);
            for (quint16 p = 0; p < planes; ++p)
                for (quint32 y = 0; y < c.tile; ++y)
                    TIFFWriteScanline(tiff, row(y, p).data(), y, p);
            return;
        }
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, c.tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, c.tile);
        std::vector<quint8> tile(size_t(rowBytes) * c.tile);
        for (quint16 p = 0; p < planes; ++p) {
            for (quint32 y = 0; y < c.tile; ++y) {
                const std::vector<quint8> bytes = row(y, p);
                std::memcpy(&tile[size_t(y) * rowBytes], bytes.data(), bytes.size());
            }
            TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, 0, 0, 0, p), tile.data(), tmsize_t(tile.size()));
        }
    });
}

// A page of a few columns in a tile thousands wide keeps only its own
// columns of each of the tile's rows: in every depth, coding, predictor and
// plane layout, both reading forms, at a step and in the preview, it reads
// as the same page stored plainly in strips.
TEST(TiffLoader, APageInATileFarWiderThanItReadsAsItsOwnColumns)
{
    const WideTileCase cases[] = {
        {"deflate grey", 5, 4112, 8, 1, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE},
        {"deflate RGB, differencing", 3, 4096, 8, 3, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE,
         PREDICTOR_HORIZONTAL},
        {"LZW RGB in planes", 7, 4112, 8, 3, PLANARCONFIG_SEPARATE, COMPRESSION_LZW},
        {"PackBits 16-bit grey", 2, 4096, 16, 1, PLANARCONFIG_CONTIG, COMPRESSION_PACKBITS},
        {"zstd 16-bit RGB, differencing", 1, 2048, 16, 3, PLANARCONFIG_CONTIG, COMPRESSION_ZSTD,
         PREDICTOR_HORIZONTAL},
        {"plain bilevel", 9, 16384, 1, 1, PLANARCONFIG_CONTIG, COMPRESSION_NONE},
        {"deflate float, floating-point differencing", 3, 2064, 32, 1, PLANARCONFIG_CONTIG,
         COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT, SAMPLEFORMAT_IEEEFP},
    };
    for (const WideTileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray wide = WideTilePage(c, true), plain = WideTilePage(c, false);
        ASSERT_FALSE(wide.isEmpty());
        ASSERT_FALSE(plain.isEmpty());
        for (const unsigned step : {1u, 3u}) {
            PixelPlane got, expected;
            ASSERT_EQ(ErrorOf([&] { ReadOne(wide, got, step); }), QString()) << step;
            ReadOne(plain, expected, step);
            ASSERT_EQ(got.size(), expected.size()) << step;
            if (c.sampleFormat == SAMPLEFORMAT_IEEEFP)
                EXPECT_TRUE(Samples<float>(got) == Samples<float>(expected)) << step;
            else if (c.bits == 16)
                EXPECT_TRUE(Samples<quint16>(got) == Samples<quint16>(expected)) << step;
            else
                EXPECT_TRUE(Samples<quint8>(got) == Samples<quint8>(expected)) << step;
        }
        if (c.bits != 8) continue;
        PixelPlane full, preview, plainFull, plainPreview;
        ASSERT_EQ(ErrorOf([&] { ReadTwo(wide, full, preview, 256); }), QString());
        ReadTwo(plain, plainFull, plainPreview, 256);
        EXPECT_TRUE(Samples<quint8>(full) == Samples<quint8>(plainFull));
        EXPECT_TRUE(Samples<quint8>(preview) == Samples<quint8>(plainPreview));
    }
}

// The same holds for a JPEG tile, whose rows come from the JPEG decoder one
// at a time: equal to the library's own decoding of the tile, grey and
// YCbCr read as RGB.
TEST(TiffLoader, APageInAJpegTileFarWiderThanItReadsAsTheLibraryDecodesIt)
{
    for (const quint16 samples : {quint16(1), quint16(3)}) {
        SCOPED_TRACE(samples);
        const quint32 width = 6, tile = 4112;
        const QByteArray bytes = LibtiffBytes::Written([&](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, tile);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                         samples == 3 ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK);
            if (samples == 3) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
            std::vector<quint8> pixels(size_t(tile) * tile * samples, 0);
            for (quint32 y = 0; y < tile; ++y)
                for (quint32 x = 0; x < width; ++x)
                    for (unsigned s = 0; s < samples; ++s)
                        pixels[(size_t(y) * tile + x) * samples + s] = Pattern(x, y, s);
            TIFFWriteEncodedTile(tiff, 0, pixels.data(), tmsize_t(pixels.size()));
        });
        ASSERT_FALSE(bytes.isEmpty());
        PixelPlane plane;
        ASSERT_EQ(ErrorOf([&] { ReadOne(bytes, plane); }), QString());
        ASSERT_EQ(plane.size(), Qorva::SizeT<int>(int(width), int(tile)));

        // The library's decoding of the whole tile, cut to the page.
        QTemporaryDir dir;
        QFile file(dir.filePath("tile.tif"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
        ASSERT_TRUE(tiff);
        if (samples == 3) TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        std::vector<quint8> decoded(size_t(TIFFTileSize(tiff)));
        const bool read = TIFFReadTile(tiff, decoded.data(), 0, 0, 0, 0) >= 0;
        TIFFClose(tiff);
        ASSERT_TRUE(read);
        std::vector<quint8> expected;
        for (quint32 y = 0; y < tile; ++y)
            for (quint32 x = 0; x < width; ++x) {
                for (unsigned s = 0; s < samples; ++s)
                    expected.push_back(decoded[(size_t(y) * tile + x) * samples + s]);
                expected.push_back(255);
            }
        EXPECT_TRUE(Samples<quint8>(plane) == expected);
    }
}

// Pages in one chunk of the coders that decode a chunk whole and hold their
// stream's sides to the chunk's: a tile far wider and taller than the page
// (the rows read one at a time), a tile taller than the page (its top rows
// decoded), and a strip too large to buffer (read row by row), in 8 and 16
// bits, equal to the library's own decoding of the chunk.
struct WholeChunkCoderCase
{
    const char* what;
    quint16 compression, bits;
    quint32 width, height, tile; // tile 0: one strip
};

// The case's page written by the library's own encoder.
template <typename T> QByteArray PatternChunkPage(const WholeChunkCoderCase& c)
{
    const quint32 chunkWidth = c.tile ? c.tile : c.width;
    const quint32 chunkLength = c.tile ? c.tile : c.height;
    return LibtiffBytes::Written([&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, c.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, c.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.compression);
        if (c.tile) {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, c.tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, c.tile);
        } else {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, c.height);
        }
        std::vector<T> chunk(size_t(chunkWidth) * chunkLength * 3, T(0));
        for (quint32 y = 0; y < c.height; ++y)
            for (quint32 x = 0; x < c.width; ++x)
                for (unsigned s = 0; s < 3; ++s)
                    chunk[(size_t(y) * chunkWidth + x) * 3 + s] =
                        T(Pattern(x, y, s) * (sizeof(T) == 2 ? 257 : 1));
        const tmsize_t size = tmsize_t(chunk.size() * sizeof(T));
        if (c.tile)
            TIFFWriteEncodedTile(tiff, 0, chunk.data(), size);
        else
            TIFFWriteEncodedStrip(tiff, 0, chunk.data(), size);
    });
}

// The case's page as the library decodes its one chunk, colour then alpha
// samples pixel by pixel; empty where the library cannot read it.
template <typename T> std::vector<T> LibrarysPage(const WholeChunkCoderCase& c, const QByteArray& bytes)
{
    const quint32 chunkWidth = c.tile ? c.tile : c.width;
    const quint32 chunkLength = c.tile ? c.tile : c.height;
    std::vector<T> expected;
    QTemporaryDir dir;
    QFile file(dir.filePath("chunk.tif"));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return expected;
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return expected;
    std::vector<T> decoded(size_t(chunkWidth) * chunkLength * 3 + 1);
    const tmsize_t size = tmsize_t((decoded.size() - 1) * sizeof(T));
    const bool read = (c.tile ? TIFFReadEncodedTile(tiff, 0, decoded.data(), size)
                              : TIFFReadEncodedStrip(tiff, 0, decoded.data(), size)) > 0;
    TIFFClose(tiff);
    if (!read) return expected;
    for (quint32 y = 0; y < c.height; ++y)
        for (quint32 x = 0; x < c.width; ++x) {
            for (unsigned s = 0; s < 3; ++s)
                expected.push_back(decoded[(size_t(y) * chunkWidth + x) * 3 + s]);
            expected.push_back(std::numeric_limits<T>::max());
        }
    return expected;
}

// Both reading forms of the case's page equal the library's decoding.
template <typename T> void ExpectTheLibrarysPage(const WholeChunkCoderCase& c, const QByteArray& bytes)
{
    const std::vector<T> expected = LibrarysPage<T>(c, bytes);
    ASSERT_FALSE(expected.empty());
    PixelPlane one, full, preview;
    const QString error = ErrorOf([&] { ReadOne(bytes, one); });
    EXPECT_EQ(error, QString());
    if (error.isEmpty()) {
        EXPECT_TRUE(Samples<T>(one) == expected);
    }
    const QString twoError = ErrorOf([&] { ReadTwo(bytes, full, preview, 256); });
    EXPECT_EQ(twoError, QString());
    if (twoError.isEmpty()) {
        EXPECT_TRUE(Samples<T>(full) == expected);
    }
}

TEST(TiffLoader, PagesOfWholeChunkCodersReadAsTheLibraryDecodesThem)
{
    const WholeChunkCoderCase cases[] = {
        {"raster coder, 5 columns in a tile of 4096", COMPRESSION_LERC, 8, 5, 3000, 4096},
        {"raster coder, 16-bit, 1 column in a tile of 4096", COMPRESSION_LERC, 16, 1, 3000, 4096},
        {"web coder, 5 columns in a tile of 4096", COMPRESSION_WEBP, 8, 5, 3000, 4096},
        {"raster coder, a page in the top of its tile", COMPRESSION_LERC, 16, 100, 70, 256},
        {"web coder, a page in the top of its tile", COMPRESSION_WEBP, 8, 100, 70, 256},
        {"raster coder, a strip read by rows", COMPRESSION_LERC, 8, 2048, 3000, 0},
        {"web coder, a strip read by rows", COMPRESSION_WEBP, 8, 2048, 3000, 0},
    };
    if (!TIFFIsCODECConfigured(COMPRESSION_LERC) || !TIFFIsCODECConfigured(COMPRESSION_WEBP))
        GTEST_SKIP() << "the TIFF library here was built without the raster or the web coder";
    for (const WholeChunkCoderCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bits == 16)
            ExpectTheLibrarysPage<quint16>(c, PatternChunkPage<quint16>(c));
        else
            ExpectTheLibrarysPage<quint8>(c, PatternChunkPage<quint8>(c));
    }
}

// The same pages as the copying tool lays them out from plain strips.
TEST(TiffLoader, PagesOfWholeChunkCodersCopiedByTheToolReadAsTheLibraryDecodesThem)
{
    if (!TIFFIsCODECConfigured(COMPRESSION_LERC) || !TIFFIsCODECConfigured(COMPRESSION_WEBP))
        GTEST_SKIP() << "the TIFF library here was built without the raster or the web coder";
    const QStringList tiles{"-t", "-w", "4096", "-l", "4096"};
    const struct
    {
        WholeChunkCoderCase page;
        const char* coding;
    } cases[] = {
        {{"raster coder", COMPRESSION_LERC, 8, 5, 3000, 4096}, "lerc"},
        {{"raster coder, 16-bit", COMPRESSION_LERC, 16, 1, 3000, 4096}, "lerc"},
        {{"web coder", COMPRESSION_WEBP, 8, 5, 3000, 4096}, "webp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.what);
        WholeChunkCoderCase plain = c.page;
        plain.compression = COMPRESSION_NONE;
        plain.tile = 0;
        const QStringList arguments = QStringList{"-c", c.coding} + tiles;
        if (c.page.bits == 16)
            ExpectTheLibrarysPage<quint16>(c.page,
                                           TiffcpVariants(PatternChunkPage<quint16>(plain), {arguments})[0]);
        else
            ExpectTheLibrarysPage<quint8>(c.page,
                                          TiffcpVariants(PatternChunkPage<quint8>(plain), {arguments})[0]);
    }
}

// The shape at a sixth of its width: a page of one column stored as
// one deflate tile of 16,384 x 16,384 (256 MB whole, 16 KB of picture)
// costs its column, not a buffer of the tile's width for every row, in the
// window's read and as a thumbnail.
TEST(TiffLoader, APageOfOneColumnInAWideTileCostsItsColumn)
{
    const WideTileCase c{"one column", 1, 16384, 8, 1, PLANARCONFIG_CONTIG, COMPRESSION_ADOBE_DEFLATE};
    QByteArray bytes = WideTilePage(c, true);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_LT(bytes.size(), 1 << 20);
    Qorva::TestSupport::resetPeak();
    const long before = Qorva::TestSupport::peakKiB();
    PixelPlane full, preview;
    ASSERT_EQ(ErrorOf([&] { ReadTwo(bytes, full, preview, 256); }), QString());
    QBuffer device(&bytes);
    QImage thumbnail;
    FileFormatTiff format;
    ASSERT_TRUE(format.LoadThumbnail(&device, thumbnail, 256, nullptr)) << qPrintable(format.LastError());
    const long grownKiB = Qorva::TestSupport::peakKiB() - before;
    EXPECT_LT(grownKiB, 64 * 1024) << "the tile's rows whole take 256 MB";
    const std::vector<quint8> samples = Samples<quint8>(full);
    ASSERT_EQ(samples.size(), size_t(2 * 16384));
    int wrong = 0;
    for (quint32 y = 0; y < 16384; ++y)
        wrong += samples[2 * y] != Pattern(0, y, 0);
    EXPECT_EQ(wrong, 0);
}

TEST(TiffLoader, OversizedAndIncompletePagesAreRefusedCleanly)
{
    // More than 2^32 pixels: refused before any plane is made, as too large
    // to open.
    PageSpec huge;
    huge.width = 65536;
    huge.height = 65537;
    huge.tileWidth = huge.tileLength = 4095; // put together by hand
    PixelPlane plane;
    EXPECT_EQ(ErrorOf([&] { ReadOne(BuildTiff(huge, std::vector<QByteArray>(17 * 17)), plane); }),
              "The picture is too large to open!");

    // A 4-bit palette page without its ColorMap: the library refuses the
    // directory, and the reading ends with an error instead of a guess.
    PageSpec palette;
    palette.width = palette.height = 16;
    palette.bits = 4;
    palette.photometric = PHOTOMETRIC_PALETTE;
    palette.tileWidth = palette.tileLength = 17; // put together by hand, without ColorMap
    const QString error = ErrorOf([&] { ReadOne(BuildTiff(palette, {QByteArray(17 * 9, '\0')}), plane); });
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// Every layout entry of the dispatch table on a one-row grey page: the
// values it loads in each form, or the refusal of a form no instance serves.
struct EntryCase
{
    const char* name;
    quint16 bits, sampleFormat;
    int photometric;
    quint32 width;
    QByteArray row;
    std::vector<float> grey; // the grey samples loaded, 8-bit values or floats
    bool onePlane, twoPlane;
};

class TiffLayoutEntries : public testing::TestWithParam<EntryCase>
{
};

QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (float v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

TEST_P(TiffLayoutEntries, LoadOrRefuseByForm)
{
    const EntryCase& c = GetParam();
    PageSpec spec;
    spec.width = c.width;
    spec.bits = c.bits;
    spec.sampleFormat = c.sampleFormat;
    spec.photometric = c.photometric;
    const QByteArray bytes = BuildTiff(spec, {c.row});
    for (bool two : {false, true}) {
        PixelPlane plane, preview;
        const QString error = ErrorOf([&] {
            if (two)
                ReadTwo(bytes, plane, preview, 256);
            else
                ReadOne(bytes, plane);
        });
        if (!(two ? c.twoPlane : c.onePlane)) {
            EXPECT_EQ(error, "Unsupported color space!") << (two ? "two-plane" : "one-plane");
            continue;
        }
        ASSERT_EQ(error, "") << (two ? "two-plane" : "one-plane");
        std::vector<float> grey;
        if (c.bits > 16 || c.sampleFormat == SAMPLEFORMAT_IEEEFP) {
            const std::vector<float> samples = Samples<float>(plane);
            for (size_t i = 0; i < samples.size(); i += 2) {
                grey.push_back(samples[i]);
                EXPECT_EQ(samples[i + 1], 1.0f);
            }
        } else {
            const std::vector<quint8> samples = Samples<quint8>(plane);
            for (size_t i = 0; i < samples.size(); i += 2) {
                grey.push_back(samples[i]);
                EXPECT_EQ(samples[i + 1], 255);
            }
        }
        EXPECT_EQ(grey, c.grey) << (two ? "two-plane" : "one-plane");
    }
}

const QByteArray kThreeBit("\x05\x39\x77", 3);

INSTANTIATE_TEST_SUITE_P(
    Grey, TiffLayoutEntries,
    testing::Values(
        EntryCase{"Bits3", 3, 0, 1, 8, kThreeBit, {0, 36, 72, 109, 145, 182, 218, 255}, true, true},
        EntryCase{"Bits3Inv", 3, 0, 0, 8, kThreeBit, {255, 219, 183, 146, 110, 73, 37, 0}, true, true},
        EntryCase{"Bits5", 5, 0, 1, 3, QByteArray("\x08\xE1\x00", 3), {8, 24, 131}, true, true},
        EntryCase{"Bits5Inv", 5, 0, 0, 3, QByteArray("\x08\xE1\x00", 3), {247, 231, 124}, true, true},
        EntryCase{"Bits6", 6, 0, 1, 4, QByteArray("\x05\x08\x3F", 3), {4, 64, 129, 255}, true, true},
        EntryCase{"Bits6Inv", 6, 0, 0, 4, QByteArray("\x05\x08\x3F", 3), {251, 191, 126, 0}, true, true},
        EntryCase{"Bits1Inv",
                  1,
                  0,
                  0,
                  8,
                  QByteArray("\x80", 1),
                  {0, 255, 255, 255, 255, 255, 255, 255},
                  true,
                  true},
        EntryCase{"Bits2", 2, 0, 1, 4, QByteArray("\x1B", 1), {0, 85, 170, 255}, true, true},
        EntryCase{"Bits2Inv", 2, 0, 0, 4, QByteArray("\x1B", 1), {255, 170, 85, 0}, true, true},
        EntryCase{"Bits4Inv", 4, 0, 0, 2, QByteArray("\x0F", 1), {255, 0}, true, true},
        EntryCase{"Bits8Inv", 8, 0, 0, 3, QByteArray("\x00\x40\xFF", 3), {255, 191, 0}, true, true},
        EntryCase{"Float32", 32, 3, 1, 3, Floats({0.25f, -1.0f, 2.0f}), {0.25f, 0.0f, 1.0f}, true, true},
        EntryCase{"Float32Inv", 32, 3, 0, 2, Floats({0.1f, 2.0f}), {0.89999998f, 0.0f}, true, true},
        EntryCase{"Float24",
                  24,
                  3,
                  1,
                  2,
                  QByteArray("\x00\x80\x3E\x55\x55\x3D", 6),
                  {0.75f, 0.33333206f},
                  true,
                  true},
        EntryCase{
            "Float24Inv", 24, 3, 0, 2, QByteArray("\x00\x80\x3E\x00\x00\x40", 6), {0.25f, 0.0f}, true, true},
        EntryCase{"Int24", 24, 1, 1, 1, QByteArray("\x00\x00\x80", 3), {0.50000006f}, true, true},
        EntryCase{"Float16", 16, 3, 1, 1, QByteArray("\x00\x3C", 2), {1.0f}, true, true},
        EntryCase{"Float64", 64, 3, 1, 1, QByteArray(8, '\0'), {0.0f}, true, true}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

} // namespace
