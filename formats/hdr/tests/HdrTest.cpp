// The Radiance format: the pixel code both ways, the header, resolution line
// and codec choice, the level correction, and a round trip through a format
// manager that registers it.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "formats/hdr/FileFormatHDR.h"
#include "formats/hdr/HdrFileStruct.h"
#include "formats/options/FileSaveOptionsHDR.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/FullDevice.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;

namespace {

QByteArray File(const QByteArray& header, const QByteArray& resolution, const QByteArray& body)
{
    const QByteArray lines = header.isEmpty() ? QByteArray("\n") : header + "\n\n";
    return QByteArray("#?RADIANCE\n") + lines + resolution + "\n" + body;
}

std::vector<float> RGB(const PixelPlane& plane)
{
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat);
    std::vector<float> values(size_t(plane.width()) * plane.height() * 3);
    getData(plane, plane.bounds(), values.data(), unsigned(plane.width() * 12), format);
    return values;
}

struct Loaded
{
    bool ok;
    QString error;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new Qorva::Document::MetaData};
    QString warning;
};

// With a preview, the load also converts the reduced picture for display.
Loaded Load(QByteArray bytes, bool preview = false)
{
    Loaded loaded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatHDR format;
    QImage small;
    loaded.ok = format.LoadPlane(&buffer, loaded.plane, loaded.profile, loaded.metadata,
                                 preview ? &small : nullptr, nullptr);
    loaded.error = format.LastError();
    loaded.warning = format.LoadWarning();
    return loaded;
}

} // namespace

TEST(HdrPixel, DecodeAndEncodeExamples)
{
    float rgb[3];
    DecodeRGBE({128, 64, 32, 129}, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.00390625f);
    EXPECT_FLOAT_EQ(rgb[1], 0.50390625f);
    EXPECT_FLOAT_EQ(rgb[2], 0.25390625f);
    DecodeRGBE({200, 100, 50, 0}, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0f);

    struct Case
    {
        float r, g, b;
        quint8 expected[4];
    } cases[] = {{1.0f, 0.5f, 0.25f, {127, 63, 31, 129}},
                 {1e-33f, 0.0f, 0.0f, {0, 0, 0, 0}},
                 {2.0f, -1.0f, 0.0f, {127, 0, 0, 130}}};
    for (const Case& c : cases) {
        const RGBEstruct<quint8> p = EncodeRGBE(c.r, c.g, c.b);
        EXPECT_EQ(p.red, c.expected[0]) << c.r;
        EXPECT_EQ(p.green, c.expected[1]) << c.r;
        EXPECT_EQ(p.blue, c.expected[2]) << c.r;
        EXPECT_EQ(p.exponent, c.expected[3]) << c.r;
    }
}

TEST(HdrFile, ProbeRefusesCarriageReturnMagic)
{
    QByteArray bytes("#?RADIANCE\r\n\n-Y 1 +X 1\n\0\0\0\0", 25);
    QBuffer buffer(&bytes);
    FileFormatHDR format;
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.LastError(), "Bad File Format");
}

TEST(HdrFile, PlainBodyOfTwentyFourBytesGivesThreeByTwoWithoutCorrectionWhenUniform)
{
    QByteArray body;
    for (int i = 0; i < 6; ++i)
        body.append(QByteArray("\x80\x80\x80\x81", 4));
    const Loaded loaded =
        Load(File("FORMAT=32-bit_rle_rgbe\nEXPOSURE=1\nEXPOSURE=2.5\nSOFTWARE=x y", "-Y 2 +X 3", body));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(loaded.plane.width(), 3);
    EXPECT_EQ(loaded.plane.height(), 2);
    for (float v : RGB(loaded.plane))
        EXPECT_FLOAT_EQ(v, 1.00390625f);
    EXPECT_FALSE(loaded.profile);
    auto ifd0 = loaded.metadata->GetSection("/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_DOUBLE_EQ(ifd0->GetValue("Exposure").toDouble(), 2.5);
    EXPECT_EQ(ifd0->GetValue("SOFTWARE").toString(), "x y");
    EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("Width").toUInt(), 3u);
    EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "HDR");
}

TEST(HdrFile, ResolutionLinesAndOrientations)
{
    struct Case
    {
        const char* line;
        bool ok;
        int width, height;
        const char* error = "Damaged file!";
    } cases[] = {{"-Y 2 +X 3", true, 3, 2},
                 {"+X 2 -Y 3", true, 2, 3},
                 {"-X 3 -Y 2", true, 3, 2},
                 {"-Y 2 +Z 3", false, 0, 0},
                 {"-Y 0 +X 3", false, 0, 0},
                 {"-Y 2 +X 40000", false, 0, 0, "The picture is too large to open!"},
                 {"-Y 3000000000 +X 2", false, 0, 0, "The picture is too large to open!"},
                 {"-Y 2", false, 0, 0}};
    for (const Case& c : cases) {
        const Loaded loaded = Load(File("", c.line, QByteArray(24, '\x01')));
        EXPECT_EQ(loaded.ok, c.ok) << c.line;
        if (!c.ok) {
            EXPECT_EQ(loaded.error.toStdString(), c.error) << c.line;
            continue;
        }
        EXPECT_EQ(loaded.plane.width(), c.width) << c.line;
        EXPECT_EQ(loaded.plane.height(), c.height) << c.line;
    }
}

// A valid flat file one pixel wider or taller than the longest side the
// reader opens is too large to open, for the image information too; one at
// that side opens.
TEST(HdrFile, AFlatFileJustPastTheLongestSideIsTooLargeToOpen)
{
    const struct
    {
        const char* line;
        bool opens;
    } cases[] = {{"-Y 1 +X 32767", true},
                 {"-Y 1 +X 32768", false},
                 {"+X 1 -Y 32768", false},
                 {"-Y 32768 +X 1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QByteArray line(c.line);
        const int count = line.split(' ')[1].toInt() * line.split(' ')[3].toInt();
        QByteArray bytes = File("", line, QByteArray(count * 4, '\x01'));
        const Loaded loaded = Load(bytes);
        EXPECT_EQ(loaded.ok, c.opens);
        EXPECT_EQ(loaded.error.toStdString(), c.opens ? "" : "The picture is too large to open!");
        EXPECT_EQ(loaded.plane.width() * loaded.plane.height(), c.opens ? count : 0);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatHDR format;
        ImageInfoStruct info;
        EXPECT_EQ(format.GetImageInfo(&buffer, info), c.opens);
        if (!c.opens) {
            EXPECT_EQ(format.LastError().toStdString(), "The picture is too large to open!");
        }
    }
}

// A picture of one column costs its channels' tables a few looks a tile,
// as its square does, not one a row: with its preview and without, the
// same pixels.
TEST(HdrFile, OneColumnCostsLooksPerTileNotPerRow)
{
    const int H = 16384;
    const std::uint64_t tiles = std::uint64_t(H / DataChannel::TileSide);
    QByteArray body;
    for (int y = 0; y < H; ++y)
        body += QByteArray(1, char(1 + y % 200)) + char(2 + y % 100) + char(3 + y % 50) + char(128);
    QByteArray bytes = File("FORMAT=32-bit_rle_rgbe", "-Y 16384 +X 1", body);
    std::vector<float> first;
    for (bool preview : {false, true}) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        FileFormatHDR format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        QImage small;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, metadata, preview ? &small : nullptr, nullptr))
            << qPrintable(format.LastError());
        ASSERT_EQ(plane.height(), H) << preview;
        for (int channel : {int(ChannelRed), int(ChannelAlpha)}) {
            const DataChannel* data = plane.channelReadOnly(channel);
            ASSERT_NE(data, nullptr) << preview;
            // The bands' writers, the correction and the check for one-value
            // tiles each look about once a tile.
            EXPECT_LE(data->tableLooks(), 4 * tiles) << preview << ", channel " << channel;
        }
        const std::vector<float> rgb = RGB(plane);
        if (first.empty()) {
            first = rgb;
            bool varied = false;
            for (int y = 1; y < H; ++y)
                varied = varied || rgb[size_t(y) * 3] != rgb[0];
            EXPECT_TRUE(varied);
        } else {
            EXPECT_TRUE(rgb == first) << preview;
        }
    }
}

TEST(HdrFile, SizesTheScanlinesCannotFillAreRefusedAsDamage)
{
    // Tiny bodies under large resolution lines; none may become a plane.
    struct Case
    {
        const char* name;
        QByteArray line;
        QByteArray body;
        bool ok;
    } cases[] = {
        {"flat, largest sides", "-Y 32767 +X 32767", QByteArray(24, '\x01'), false},
        {"flat, one byte short", "-Y 2 +X 3", QByteArray(23, '\x01'), false},
        {"run-length header, largest sides", "-Y 32767 +X 32767", QByteArray("\x02\x02\x7f\xff\x82\x01", 6),
         false},
        // 127 pixels a run: one header and four two-byte runs a scanline.
        {"run-length, fewest bytes", "-Y 2 +X 127",
         QByteArray("\x02\x02\x00\x7f\xff\x01\xff\x02\xff\x03\xff\x80", 12).repeated(2), true},
        {"run-length, one scanline missing", "-Y 3 +X 127",
         QByteArray("\x02\x02\x00\x7f\xff\x01\xff\x02\xff\x03\xff\x80", 12).repeated(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(File("", c.line, c.body));
        EXPECT_EQ(loaded.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(loaded.error.toStdString(), "Damaged file!");
            EXPECT_EQ(loaded.plane.width(), 0);
        }
        QByteArray bytes = File("", c.line, c.body);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        EXPECT_EQ(FileFormatHDR().GetImageInfo(&buffer, info), c.ok);
    }
}

TEST(HdrFile, PrimariesStandardKeepTheProfileOthersBuildOne)
{
    const QByteArray body(24, '\x40');
    const Loaded standard =
        Load(File("PRIMARIES=0.64 0.33 0.29 0.60 0.15 0.06 0.333 0.333", "-Y 2 +X 3", body));
    ASSERT_TRUE(standard.ok);
    EXPECT_FALSE(standard.profile);
    const Loaded wide =
        Load(File("PRIMARIES=0.7347 0.2653 0.1596 0.8404 0.0366 0.0001 0.3457 0.3585", "-Y 2 +X 3", body));
    ASSERT_TRUE(wide.ok);
    EXPECT_TRUE(wide.profile);
    const Loaded broken = Load(File("PRIMARIES=0.7347 0.2653 x", "-Y 2 +X 3", body));
    ASSERT_TRUE(broken.ok);
    EXPECT_FALSE(broken.profile);
}

// The primaries of a file that are no colour space keep the standard ones,
// with a warning: other readers ignore the line and show the picture.
// 87 bytes: x = 333,337 for red made a matrix whose fixed-point products
// passed the range of int on the way to the display.
TEST(HdrFile, PrimariesThatAreNoColourSpaceFallBackToTheStandardWithAWarning)
{
    const QByteArray rle = QByteArray("\x02\x02\x00\x08\x88\x0A\x88\x14\x88\x1E\x88\x81", 12).repeated(2);
    QByteArray flat;
    for (int i = 0; i < 16; ++i)
        flat.append(QByteArray("\x0A\x14\x1E\x81", 4));
    const struct
    {
        const char* primaries;
        QByteArray body;
    } files[] = {{"PRIMARIES=0333337 .3 2 0 333333 .3 7 .10", rle},
                 {"PRIMARIES=0333337 .3 2 0 333333 .3 0.3127 0.3290", flat}};
    for (const auto& f : files) {
        const QByteArray bytes = File(f.primaries, "+X 2 -Y 8", f.body);
        if (f.body == rle) {
            EXPECT_EQ(bytes.size(), 87);
        }
        for (bool preview : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.primaries << (preview ? ", with preview" : ""));
            const Loaded loaded = Load(bytes, preview);
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            EXPECT_FALSE(loaded.profile);
            EXPECT_EQ(loaded.warning, FileFormatBase::ChromaticitiesIgnoredText());
            ASSERT_EQ(loaded.plane.width(), 2);
            ASSERT_EQ(loaded.plane.height(), 8);
            // Every pixel is (10, 20, 30) at one exponent, which the level
            // correction spreads over the picture's range.
            std::vector<float> expected;
            for (int i = 0; i < 16; ++i)
                expected.insert(expected.end(), {0.0f, 0.5f, 1.0f});
            EXPECT_EQ(RGB(loaded.plane), expected);
        }
    }
}

// One coordinate at a time at and past the edges of a chromaticity, from
// the primaries of sRGB with a D65 white, which build a profile of their own.
TEST(HdrFile, PrimariesAtAndPastTheEdgesOfAChromaticity)
{
    const float base[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
    const struct
    {
        const char* what;
        std::vector<std::pair<int, const char*>> changes;
        bool colourSpace;
    } cases[] = {
        {"sRGB", {}, true},
        {"red x 0", {{0, "0"}}, true},
        {"red (1, 0)", {{0, "1"}, {1, "0"}}, true},
        {"green (0, 1)", {{2, "0"}, {3, "1"}}, true},
        {"blue y 0", {{5, "0"}}, true},
        {"red x 1, x + y past 1", {{0, "1"}}, false},
        {"red x negative", {{0, "-0.01"}}, false},
        {"red y negative", {{1, "-0.0001"}}, false},
        {"red x 10^6", {{0, "1000000"}}, false},
        {"green y 10^6", {{3, "1e6"}}, false},
        {"white y 0", {{7, "0"}}, false},
        {"white (0, 0)", {{6, "0"}, {7, "0"}}, false},
        {"white x 1.5", {{6, "1.5"}}, false},
        {"green on the line of red and blue", {{2, "0.395"}, {3, "0.195"}}, false},
        {"white on the line of red and green", {{6, "0.47"}, {7, "0.465"}}, false},
        {"not a number", {{4, "nan"}}, false},
        {"infinite", {{6, "inf"}}, false},
    };
    const QByteArray body(24, '\x40');
    for (const auto& c : cases) {
        QStringList values;
        for (float v : base)
            values << QString::number(double(v));
        for (const auto& change : c.changes)
            values[change.first] = QString::fromLatin1(change.second);
        const QByteArray line = "PRIMARIES=" + values.join(' ').toLatin1();
        const Loaded loaded = Load(File(line, "-Y 2 +X 3", body), /*preview=*/true);
        ASSERT_TRUE(loaded.ok) << c.what << ": " << loaded.error.toStdString();
        EXPECT_EQ(bool(loaded.profile), c.colourSpace) << c.what;
        EXPECT_EQ(loaded.warning.isEmpty(), c.colourSpace) << c.what;
    }
}

TEST(HdrFile, CorrectionMapsBelowLowToZeroAndFromHighOnToOne)
{
    // 128 pixels ramping through exponents: the lowest and highest 1/128 of
    // samples fall outside the levels.
    QByteArray body;
    for (int i = 0; i < 128; ++i) {
        const quint8 m = quint8(128 + i);
        body.append(char(m)).append(char(m)).append(char(m)).append(char(120 + i / 16));
    }
    const Loaded loaded = Load(File("", "-Y 1 +X 128", body));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const std::vector<float> v = RGB(loaded.plane);
    EXPECT_EQ(v.front(), 0.0f);
    EXPECT_EQ(v.back(), 1.0f);
    for (float x : v) {
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
    }
}

TEST(HdrFile, WrittenFileReadsBackThroughTheRunLengthCodec)
{
    const int W = 40, H = 7;
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat, SizeT<int>(W, H));
    std::vector<float> values(size_t(W) * H * 3);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (i % 7 == 0) ? 0.25f : float(i % 11) / 4.0f;
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat);
    setData(plane, plane.bounds(), values.data(), unsigned(W * 12), format);

    FileFormatHDR hdr;
    FileFormatBase::OptionsPtr options =
        hdr.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeFloat, SizeT<int>(W, H), CapSave, {});
    options->SetPlane(plane);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&out);
    ASSERT_TRUE(hdr.Save(options, nullptr)) << hdr.LastError().toStdString();
    out.close();
    ASSERT_TRUE(bytes.contains("FORMAT=32-bit_rle_rgbe\n\n-Y 7 +X 40\n\x02\x02"));

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    HdrFileStruct file(&in);
    file.ReadFileHeader(PContainerNode());
    ASSERT_TRUE(file.ReadResolutionString());
    file.SetCodec();
    std::vector<quint8> line(size_t(W) * 4);
    for (int y = 0; y < H; ++y) {
        ASSERT_TRUE(file.ReadScanline(line.data(), unsigned(line.size())));
        for (int x = 0; x < W; ++x) {
            RGBEstruct<quint8> p;
            std::memcpy(&p, &line[size_t(x) * 4], 4);
            float rgb[3];
            DecodeRGBE(p, rgb);
            for (int c = 0; c < 3; ++c) {
                const float want = values[(size_t(y) * W + x) * 3 + c];
                EXPECT_NEAR(rgb[c], want, std::max(want, 2.5f) / 128.0f) << x << "," << y;
            }
        }
    }
}

namespace {

// A plane of W x H whose pixel x of row y is (x % 7, y, 1) / 4, saved to
// `device`; the verdict of the save.
bool SaveRamp(QIODevice& device, int W, int H, QString* error = nullptr)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat, SizeT<int>(W, H));
    std::vector<float> values(size_t(W) * H * 3);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t x = i / 3 % size_t(W), y = i / 3 / size_t(W);
        values[i] = float(i % 3 == 0 ? x % 7 : (i % 3 == 1 ? y : 1)) / 4.0f;
    }
    setData(plane, plane.bounds(), values.data(), unsigned(W * 12),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat));
    FileFormatHDR hdr;
    FileFormatBase::OptionsPtr options =
        hdr.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeFloat, SizeT<int>(W, H), CapSave, {});
    options->SetPlane(plane);
    options->SetTargetDevice(&device);
    const bool saved = hdr.Save(options, nullptr);
    options->SetTargetDevice(nullptr);
    if (error) *error = hdr.LastError();
    return saved;
}

using Qorva::TestSupport::FullDevice;

} // namespace

TEST(HdrFile, AFileThatRefusesBytesIsAFailedSave)
{
    // Room for the header and part of the first run-length row.
    QByteArray bytes;
    FullDevice device(&bytes, 100);
    device.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(SaveRamp(device, 40, 3, &error));
    EXPECT_EQ(error.toStdString(), "Write error!");
}

TEST(HdrInterop, ImageMagickFilesOpenAndOurFilesReadBackInImageMagick)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.hdr");
    ASSERT_EQ(QProcess::execute("convert", {"-size", "40x9", "gradient:red-blue", theirs}), 0);
    QFile file(theirs);
    FileFormatHDR format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
    ASSERT_TRUE(format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
        << format.LastError().toStdString();
    EXPECT_EQ(plane.width(), 40);
    EXPECT_EQ(plane.height(), 9);

    // Ours, read by ImageMagick as floats (its samples taken as they are, not
    // converted from linear light): equal within the RGBE precision.
    const int W = 33, H = 5;
    PixelPlane ours(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeFloat, SizeT<int>(W, H));
    std::vector<float> values(size_t(W) * H * 3);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float((i * 7) % 64) / 64.0f;
    setData(ours, ours.bounds(), values.data(), unsigned(W * 12),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeFloat));
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(ColorSpaceRGB, ChannelTypeFloat, SizeT<int>(W, H), CapSave, {});
    options->SetPlane(ours);
    const QString path = dir.filePath("ours.hdr");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&out);
    ASSERT_TRUE(format.Save(options, nullptr));
    out.close();
    QProcess process;
    process.start("convert", {path, "-set", "colorspace", "sRGB", "-endian", "LSB", "-depth", "32", "-define",
                              "quantum:format=floating-point", "rgb:-"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray raw = process.readAllStandardOutput();
    ASSERT_EQ(raw.size(), int(values.size() * 4));
    const float* read = reinterpret_cast<const float*>(raw.constData());
    for (size_t i = 0; i < values.size(); ++i) {
        // Each channel shares the pixel's exponent: at most 1/128 of its largest channel.
        const size_t p = i / 3 * 3;
        const float largest = std::max(values[p], std::max(values[p + 1], values[p + 2]));
        EXPECT_NEAR(read[i], values[i], largest / 128.0f + 1e-6f) << i;
    }
}
