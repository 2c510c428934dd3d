// The writer template through the writer dispatch: round trips through the
// loader for every colour space, alpha, division, planar configuration and
// compression, the layout fields it sets, the Lab bytes, progress, the
// refusals and a failing device; other readers check the files it writes.
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffSaveProcessing.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/core/ProgressData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <climits>
#include <cstdlib>
#include <tuple>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;

namespace {

// A smooth plane (so that JPEG stays close) with every channel distinct.
PixelPlane MakePlane(ColorSpace space, int width, int height)
{
    // The plane carries alpha in each colour space, and pixelFormat(3) counts it: C is 2 for grey
    // and 5 for CMYK. Whether alpha reaches the file is up to WriteSpec.
    PixelPlane plane(ChannelSet::standardChannels(space, true), ChannelTypeUInt8, SizeT<int>(width, height));
    const PixelFormat format = plane.pixelFormat(3);
    const int C = format.count;
    std::vector<quint8> data(size_t(width) * height * C);
    // In the 37 by 35 round trips the largest sample is 36 * 2 + 34 * 2 + 4 * 25 = 240, so nothing
    // wraps at 256 and no hard edge disturbs JPEG. The larger planes do wrap, and they are written
    // without JPEG.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < C; ++s)
                data[(size_t(y) * width + x) * C + s] = quint8((x * 2 + y * 2 + s * 25) % 256);
    setData(plane, plane.bounds(), data.data(), unsigned(width * C), format);
    return plane;
}

PixelPlane Load(const QByteArray& bytes)
{
    PixelPlane plane;
    ReadOne(bytes, plane);
    return plane;
}

using RoundTrip = std::tuple<ColorSpace, bool, int, quint16, quint16>;

class TiffWriterRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(TiffWriterRoundTrip, LoadsBackWhatWasWritten)
{
    const auto [space, alpha, division, planar, compression] = GetParam();
    // Neither 37 nor 35 is a multiple of the 16 used for tiles and strips, so the last tile column
    // holds 5 real columns, and the last strip or tile row 3 real rows.
    const PixelPlane plane = MakePlane(space, 37, 35);
    WriteSpec spec;
    spec.alpha = alpha;
    spec.division = division;
    spec.planar = planar;
    spec.compression = compression;
    // The generated colours are not multiplied by alpha, so the extra sample is tagged as
    // unassociated; the default kind 1 would declare them premultiplied.
    spec.extraKind = EXTRASAMPLE_UNASSALPHA;
    QByteArray bytes;
    const QString error = ErrorOf([&] { bytes = WritePlane(plane, spec); });
    // Interleaved CMYK with alpha has five samples. In separate planes each one is coded alone, so
    // the same page with planar 2 is expected to succeed.
    if (compression == COMPRESSION_JPEG && space == ColorSpaceCMYK && alpha && planar == 1) {
        // The library's JPEG coder takes at most four interleaved samples.
        EXPECT_EQ(error, "Write error!");
        return;
    }
    ASSERT_EQ(error, "");
    ASSERT_FALSE(bytes.isEmpty());
    const PixelPlane loaded = Load(bytes);
    ASSERT_EQ(loaded.width(), 37);
    ASSERT_EQ(loaded.height(), 35);
    const std::vector<quint8> expected = Samples<quint8>(plane);
    const std::vector<quint8> actual = Samples<quint8>(loaded);
    ASSERT_EQ(actual.size(), expected.size());
    const int C = plane.pixelFormat(3).count;
    const int tolerance = compression == COMPRESSION_JPEG ? 24 : 0;
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        const bool alphaSample = int(i % C) == C - 1;
        // A file without alpha loads as opaque, so the value to find is 255 and not the alpha of
        // the source plane.
        const int want = alphaSample && !alpha ? 255 : expected[i];
        worst = std::max(worst, std::abs(int(actual[i]) - want));
    }
    EXPECT_LE(worst, tolerance);

    // The library's own reader takes every file without a complaint.
    QTemporaryDir dir;
    QFile file(dir.filePath("written.tif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the file before another process reads it. With -D, tiffinfo decodes the
    // image data without printing it; the library's warnings go to standard error and need not
    // change the exit code, hence the check of both.
    file.close();
    QProcess process;
    process.start("tiffinfo", {"-D", file.fileName()});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
}

// The test framework needs unique names of letters, digits and underscores. CMYK with alpha,
// division 2, separate planes and LZW becomes CmykAlphaDiv2Planar2Lzw. The spaces array is indexed
// by the enum's value, so its order has to follow ColorSpace.
std::string RoundTripName(const testing::TestParamInfo<RoundTrip>& info)
{
    static const char* spaces[] = {"", "Gray", "Rgb", "Cmyk", "Lab"};
    const auto [space, alpha, division, planar, compression] = info.param;
    std::string name = std::string(spaces[space]) + (alpha ? "Alpha" : "") + "Div" +
                       std::to_string(division) + "Planar" + std::to_string(planar);
    switch (compression) {
    case COMPRESSION_NONE:
        return name + "None";
    case COMPRESSION_LZW:
        return name + "Lzw";
    case COMPRESSION_ADOBE_DEFLATE:
        return name + "Deflate";
    case COMPRESSION_PACKBITS:
        return name + "PackBits";
    // JPEG is the one value left of those instantiated below. Another compression would need its
    // own case, or it would share this name.
    default:
        return name + "Jpeg";
    }
}

INSTANTIATE_TEST_SUITE_P(Lossless, TiffWriterRoundTrip,
                         testing::Combine(testing::Values(ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK,
                                                          ColorSpaceLab),
                                          testing::Bool(), testing::Values(0, 1, 2), testing::Values(1, 2),
                                          testing::Values(COMPRESSION_NONE, COMPRESSION_LZW,
                                                          COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS)),
                         RoundTripName);
INSTANTIATE_TEST_SUITE_P(Jpeg, TiffWriterRoundTrip,
                         testing::Combine(testing::Values(ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK),
                                          testing::Bool(), testing::Values(0, 1, 2), testing::Values(1, 2),
                                          testing::Values(COMPRESSION_JPEG)),
                         RoundTripName);

// Counts steps of the innermost range.
struct CountingProgress : ProgressData
{
    int steps = 0;
    void incStep() override
    {
        // The base method still runs, so counting adds to its bookkeeping and replaces nothing.
        ProgressData::incStep();
        ++steps;
    }
};

TEST(TiffWriter, TilesCoverTheImageWithPaddingDropped)
{
    const PixelPlane plane = MakePlane(ColorSpaceRGB, 1000, 600);
    CountingProgress progress;
    WriteSpec spec;
    spec.division = 2;
    spec.tileWidth = spec.tileHeight = 256;
    spec.compression = COMPRESSION_LZW;
    spec.progress = &progress;
    const QByteArray bytes = WritePlane(plane, spec);
    // 1000 by 600 pixels need 4 by 3 tiles of 256, with one step for each. The last column holds
    // 232 real pixels and the last row 88; the rest is padding.
    EXPECT_EQ(progress.steps, 12);
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    EXPECT_EQ(TIFFNumberOfTiles(file.Handle()), 12u);
    PixelPlane loaded;
    file.ReadImage(loaded, nullptr);
    std::vector<quint8> expected = Samples<quint8>(plane);
    // The spec left alpha out, so each fourth sample comes back as 255 whatever the plane held.
    for (size_t i = 3; i < expected.size(); i += 4)
        expected[i] = 255;
    EXPECT_EQ(Samples<quint8>(loaded), expected);
}

// A plane may be one row of INT_MAX pixels, or one column as tall: the tile
// that reaches its far edge would end past what an int holds. Saving such a
// plane takes gigabytes, so the rectangle each tile reads is checked alone.
TEST(TiffWriter, TileRectanglesEndAtThePlaneWhateverItsSize)
{
    struct Case
    {
        const char* name;
        unsigned tx, ty, tw, th, width, height;
        RectT<int> expected;
    };
    // The largest multiple of 16 within INT_MAX is 2147483632. A 16-wide tile from there would end
    // at 2^31, one more than an int holds, so its rectangle has to stop at INT_MAX and cover 15
    // pixels.
    const unsigned lastAcross = INT_MAX / 16 * 16;
    const unsigned lastOf256 = INT_MAX / 256 * 256;
    const Case cases[] = {
        {"inside", 256, 512, 256, 256, 1000, 1000, RectT<int>(256, 512, 512, 768)},
        {"edge tile of a small plane", 768, 512, 256, 256, 1000, 600, RectT<int>(768, 512, 1000, 600)},
        {"last tile of a row INT_MAX wide", lastAcross, 0, 16, 16, INT_MAX, 1,
         RectT<int>(int(lastAcross), 0, INT_MAX, 1)},
        {"last 256-wide tile of that row", lastOf256, 0, 256, 16, INT_MAX, 1,
         RectT<int>(int(lastOf256), 0, INT_MAX, 1)},
        {"last tile of a column INT_MAX tall", 0, lastAcross, 16, 16, 1, INT_MAX,
         RectT<int>(0, int(lastAcross), 1, INT_MAX)},
        {"last of the widest tiles of 16 rows", 15u << 27, 0, 1u << 27, 16, INT_MAX, 1,
         RectT<int>(15 << 27, 0, INT_MAX, 1)},
    };
    for (const Case& c : cases) {
        const RectT<int> r = TiffWriting::TileRect(c.tx, c.ty, c.tw, c.th, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        // A far edge that wrapped to a negative int would lie before the near one and leave the
        // rectangle empty.
        EXPECT_FALSE(r.isEmpty()) << c.name;
    }
}

TEST(TiffWriter, LayoutFieldsFollowTheArguments)
{
    const PixelPlane plane = MakePlane(ColorSpaceRGB, 100, 50);
    struct Case
    {
        bool alpha;
        int division;
        quint16 planar;
        quint16 samples;
        quint32 strips;
        int steps;
    };
    // With 16 rows per strip, 50 rows take 4 strips, and separate planes take 4 for each of 3
    // samples, 12 in all. Progress counts rows here: 50 when interleaved, 3 * 50 = 150 in separate
    // planes.
    const Case cases[] = {{false, 0, 1, 3, 1, 50}, {true, 1, 1, 4, 4, 50}, {false, 1, 2, 3, 12, 150}};
    for (const Case& c : cases) {
        CountingProgress progress;
        WriteSpec spec;
        spec.alpha = c.alpha;
        spec.division = c.division;
        spec.planar = c.planar;
        spec.progress = &progress;
        // Opened without strip chopping, which would split a large
        // uncompressed strip into smaller ones while reading.
        QTemporaryDir dir;
        QFile out(dir.filePath("layout.tif"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(WritePlane(plane, spec));
        out.close();
        // The c in the mode turns chopping off. The first case is one strip of 100 * 50 * 3 =
        // 15000 bytes, above the library's default strip size of about 8 KB, and would otherwise
        // be counted as several.
        TIFF* tiff = TIFFOpen(QFile::encodeName(out.fileName()).constData(), "rc");
        ASSERT_TRUE(tiff);
        quint16 samples = 0, planar = 0;
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(planar, c.planar);
        EXPECT_EQ(TIFFNumberOfStrips(tiff), c.strips) << "division " << c.division;
        TIFFClose(tiff);
        EXPECT_EQ(progress.steps, c.steps);
    }
}

TEST(TiffWriter, LabChromaIsWrittenAsSignedBytes)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceLab, true), ChannelTypeUInt8, SizeT<int>(2, 1));
    // Chroma is stored as the value minus 128 in a signed byte: 128 becomes 0, 118 becomes -10 or
    // 0xF6, 0 becomes 0x80 and 255 becomes 0x7F. Lightness stays as it is, 100 being 0x64.
    const quint8 pixels[] = {100, 128, 118, 50, 0, 255};
    setData(plane, plane.bounds(), pixels, 6, plane.pixelFormat(1));
    QByteArray bytes = WritePlane(plane, WriteSpec());
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct file(&device);
    quint8 row[6] = {};
    // Reading the scanline directly from the library shows the bytes of the file, before the
    // loader could turn the chroma back.
    ASSERT_EQ(TIFFReadScanline(file.Handle(), row, 0, 0), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(row), 6), QByteArray("\x64\x00\xF6\x32\x80\x7F", 6));
}

TEST(TiffWriter, PlanesWithoutAWriterAreRefused)
{
    for (ChannelType type : {ChannelTypeDouble}) {
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), type, SizeT<int>(4, 4));
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        TiffFileStruct file(&device, 0x4949);
        EXPECT_EQ(ErrorOf([&] {
                      file.WriteImageData(plane, false, ImageDivisionWhole, 1, 0, SizeT<int>(), nullptr);
                  }),
                  "Unsupported bit depth!")
            << type;
    }
}

// Takes the first bytes and refuses the rest.
class FullBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        // A write that crosses byte 64 is refused whole, not cut short. The 8-byte header fits; an
        // uncompressed row of 300 bytes or a tile of 768 does not.
        if (pos() + size > 64) return -1;
        return QBuffer::writeData(data, size);
    }
};

TEST(TiffWriter, AFailedWriteEndsWithWriteError)
{
    const PixelPlane plane = MakePlane(ColorSpaceRGB, 100, 50);
    for (int division : {1, 2}) {
        QByteArray bytes;
        // The order of declaration matters: destruction runs backwards, so the file structure goes
        // before its device, and the device before the bytes it points to.
        FullBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        TiffFileStruct file(&device, 0x4949);
        TIFF* tiff = file.Handle();
        // WritePlane takes no device, so this test calls WriteImageData itself and first has to
        // set the size, depth and photometric tags by hand.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 100u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 50u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        EXPECT_EQ(ErrorOf([&] {
                      file.WriteImageData(plane, false, ImageDivision(division), 1, 1, SizeT<int>(16, 16),
                                          nullptr);
                  }),
                  "Write error!");
    }
}

// ImageMagick reads the lossless files to the same samples.
TEST(TiffWriter, ImageMagickReadsTheSameSamples)
{
    struct Case
    {
        ColorSpace space;
        bool alpha;
        int division;
        quint16 planar;
        const char* format;
    };
    // The cases pair strips and tiles with both planar configurations, each pair once.
    const Case cases[] = {{ColorSpaceGray, false, 1, 1, "gray"},
                          {ColorSpaceRGB, false, 2, 2, "rgb"},
                          {ColorSpaceRGB, true, 1, 2, "rgba"},
                          {ColorSpaceCMYK, false, 2, 1, "cmyk"}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const PixelPlane plane = MakePlane(c.space, 37, 35);
        WriteSpec spec;
        spec.alpha = c.alpha;
        spec.division = c.division;
        spec.planar = c.planar;
        spec.compression = COMPRESSION_LZW;
        spec.extraKind = EXTRASAMPLE_UNASSALPHA;
        QFile file(dir.filePath(QString("im-%1.tif").arg(c.format)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WritePlane(plane, spec));
        file.close();
        // The format prefix with a dash makes ImageMagick write bare interleaved samples to
        // standard output, and -depth 8 keeps them at one byte each.
        const QByteArray magick =
            RunTool("convert", {file.fileName(), "-depth", "8", QString("%1:-").arg(c.format)});
        std::vector<quint8> expected = Samples<quint8>(plane);
        const int C = plane.pixelFormat(3).count;
        QByteArray want;
        // Raw output has no alpha when the format names none, so that sample is left out here
        // instead of being expected as 255.
        for (size_t i = 0; i < expected.size(); ++i)
            if (c.alpha || int(i % C) != C - 1) want.append(char(expected[i]));
        EXPECT_EQ(magick, want) << c.format;
    }
}

} // namespace
