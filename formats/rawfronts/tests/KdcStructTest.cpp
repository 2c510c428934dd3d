// The KDC structure on files made by the test writer: the metadata pass and
// its edge cases, the maker note, the raw lines and the previews.
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/KdcFileStruct.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

// A structure over an in-memory file, with the buffer it reads.
using Opened = OpenedStruct<KdcFileStruct>;

// Copies a plane into packed 16-bit RGB without alpha, row after row, so that channel c of pixel
// (x, y) is at (y * width + x) * 3 + c.
std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    // The width is widened before the multiplication, so the product is not computed in int.
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    // The row stride is in bytes: three samples of two bytes make 6 per pixel, or 48 for a row of
    // 8.
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

// Makes samples that are easy to tell apart: the first are 1, 98 and 195, and sample 42 wraps to
// 75. Values stay within 1 to 4000, so they fit 12 bits and are never the 0 of an unset pixel; 97
// and 4000 share no factor, so none repeats within 4000 samples.
std::vector<unsigned short> ramp(int w, int h)
{
    std::vector<unsigned short> s(std::size_t(w) * h);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (unsigned short)(1 + (i * 97) % 4000);
    return s;
}

// The null case checks the message too, hence the try block; ADD_FAILURE catches the constructor
// returning normally. The second case needs just the exception type.
TEST(KdcStruct, ConstructorRefusesNullDeviceAndUnknownByteOrder)
{
    const QString text = "Can not create KdcFileStruct!";
    try {
        KdcFileStruct file(nullptr);
        ADD_FAILURE() << "null device accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), text);
    }
    // "XX" stands where a TIFF has II or MM; the rest looks like a normal little-endian header, so
    // the byte order mark is what gets refused.
    QByteArray bytes("XX*\0\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(KdcFileStruct file(&buffer), FileFormatError);
}

// The same frame is written in both byte orders and has to give identical fields.
TEST(KdcStruct, MetadataPassFillsTheSensor)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        KdcSpec spec;
        spec.bigEndian = big;
        // The blanks at both ends must be gone from the model that is read, and the model key is
        // expected to be that of the trimmed name.
        spec.model = "  KODAK TEST CAMERA ";
        Opened f(MakeKdc(spec));
        ASSERT_TRUE(f.Read());
        const KdcFileStruct& k = *f.file;
        EXPECT_EQ(k.sensorWidth, 8);
        EXPECT_EQ(k.sensorHeight, 6);
        EXPECT_EQ(k.visibleWidth, 8u);
        EXPECT_EQ(k.visibleHeight, 6u);
        EXPECT_EQ(k.model, "KODAK TEST CAMERA");
        EXPECT_EQ(k.make, "EASTMAN KODAK COMPANY");
        EXPECT_EQ(k.modelId, CameraModelKey("KODAK TEST CAMERA"));
        EXPECT_EQ(k.bitsPerSample, 12u);
        // The largest 12-bit value, 2^12 - 1.
        EXPECT_EQ(k.whiteLevel, 4095);
        EXPECT_EQ(k.colorCount, 3u);
        // The multipliers are relative to green: levels of 512, 256 and 384, for example, give 2,
        // 1 and 1.5.
        EXPECT_FLOAT_EQ(k.multipliers[0], 2.0f);
        EXPECT_FLOAT_EQ(k.multipliers[1], 1.0f);
        EXPECT_FLOAT_EQ(k.multipliers[2], 1.5f);
        ASSERT_EQ(k.asShotNeutral.size(), 3u);
        // The neutral is the reciprocal of the multipliers: 1 / 2 is 0.5 for red and 1 / 1.5 is
        // about 0.667 for blue. The latter has no exact binary form, hence the tolerance.
        EXPECT_DOUBLE_EQ(k.asShotNeutral[0], 0.5);
        EXPECT_NEAR(k.asShotNeutral[2], 1 / 1.5, 1e-6);
        EXPECT_EQ(k.blackLevels, std::vector<unsigned short>({0, 0, 0}));
        EXPECT_EQ(k.calibrationTemperature1, 2850.0);
        EXPECT_EQ(k.calibrationTemperature2, 6500.0);
        // The two resolutions differ, so mixing up the axes would show.
        EXPECT_DOUBLE_EQ(k.xResolution, 300.0);
        EXPECT_DOUBLE_EQ(k.yResolution, 240.0);
        EXPECT_EQ(k.resolutionUnit, 3);
        EXPECT_FLOAT_EQ(k.fNumber, 4.0f);
        EXPECT_EQ(k.iso, 100u);
        EXPECT_EQ(k.stripOffsets.size(), 1u);
        EXPECT_EQ(k.rowsPerStrip, 6);
        // Before any line is read the row counter already stands at a full strip, so the first
        // ReadScanline has to move on to the first strip.
        EXPECT_EQ(k.rowsReadInStrip, k.rowsPerStrip);
        // The 2 x 2 pattern 0, 1, 1, 2 (red, green, green, blue) is repeated four times to fill 16
        // bytes.
        EXPECT_EQ(k.cfaPattern, QByteArray("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16));
        // The Kodak names of the private directory.
        const PContainerNode kodak = f.root.FindContainer("TMP/IFD0/KodakKDCPrivateIFD");
        EXPECT_FALSE(kodak.GetDataNode("WB_RGBLevels").isEmpty());
        EXPECT_FALSE(kodak.GetDataNode("SensorWidth").isEmpty());
    }
}

// Each case alters one aspect of a default spec, builds the file, runs the metadata pass and
// checks the fields concerned. All of these files must pass; those that must fail have tests of
// their own.
TEST(KdcStruct, MetadataEdgeCases)
{
    struct Case
    {
        const char* name;
        // Works on a fresh spec, so no change carries over to the next case.
        std::function<void(KdcSpec&)> change;
        std::function<void(const KdcFileStruct&)> check;
    } const cases[] = {
        {"no private directory: size from the raw SubIFD", [](KdcSpec& s) { s.withPrivate = false; },
         [](const KdcFileStruct& k) {
             EXPECT_EQ(k.sensorWidth, 8);
             EXPECT_EQ(k.sensorHeight, 6);
             EXPECT_FLOAT_EQ(k.multipliers[0], 1.0f);
         }},
        {"raw SubIFD size overrides the private one",
         [](KdcSpec& s) {
             // Sizes unlike the real 8 x 6, so the check can tell which directory won.
             s.privateWidth = 100;
             s.privateHeight = 50;
         },
         [](const KdcFileStruct& k) { EXPECT_EQ(k.sensorWidth, 8); }},
        {"neither size: 64 x 64",
         [](KdcSpec& s) {
             // The frame itself is made 64 x 64 to match the fallback, while both places that
             // could state the size are left out.
             s.width = s.height = 64;
             s.withPrivate = false;
             s.withRawSize = false;
         },
         [](const KdcFileStruct& k) {
             EXPECT_EQ(k.visibleWidth, 64u);
             EXPECT_EQ(k.visibleHeight, 64u);
         }},
        {"zero green level keeps the multipliers",
         [](KdcSpec& s) {
             // Green is the divisor, so a zero there cannot give ratios; all four multipliers stay
             // at 1 and the neutral with them.
             s.wbLevels = {512, 0, 384};
         },
         [](const KdcFileStruct& k) {
             for (int i = 0; i < 4; ++i)
                 EXPECT_FLOAT_EQ(k.multipliers[i], 1.0f);
             EXPECT_EQ(k.asShotNeutral, std::vector<double>({1.0, 1.0, 1.0}));
         }},
        {"zero red level keeps the multipliers",
         [](KdcSpec& s) {
             // Blue over green would still be 384 / 256 = 1.5, yet blue stays at 1: one zero level
             // discards the whole set and not just its own colour.
             s.wbLevels = {0, 256, 384};
         },
         [](const KdcFileStruct& k) { EXPECT_FLOAT_EQ(k.multipliers[2], 1.0f); }},
        {"a reduced SubIFD after the raw one is passed over", [](KdcSpec& s) { s.decoySubIfd = true; },
         [](const KdcFileStruct& k) {
             EXPECT_EQ(k.sensorWidth, 8);
             EXPECT_EQ(k.stripOffsets.size(), 1u);
         }},
        {"strips of two rows", [](KdcSpec& s) { s.rowsPerStrip = 2; },
         [](const KdcFileStruct& k) {
             // Six rows in strips of two make three strips.
             EXPECT_EQ(k.stripOffsets.size(), 3u);
             EXPECT_EQ(k.rowsPerStrip, 2);
         }},
        {"ImageOffset without StripOffsets: one strip of all rows", [](KdcSpec& s) { s.imageOffset = true; },
         [](const KdcFileStruct& k) {
             EXPECT_EQ(k.stripOffsets.size(), 1u);
             EXPECT_EQ(k.rowsPerStrip, 6);
         }},
        {"code 3 of the pattern is green", [](KdcSpec& s) { s.cfa = QByteArray("\2\3\3\0", 4); },
         [](const KdcFileStruct& k) {
             // The codes 2, 3, 3, 0 become 2, 1, 1, 0 and are then repeated to 16 bytes.
             EXPECT_EQ(k.cfaPattern, QByteArray("\2\1\1\0\2\1\1\0\2\1\1\0\2\1\1\0", 16));
         }},
        {"an 8-byte pattern is written twice", [](KdcSpec& s) { s.cfa = QByteArray("\0\1\1\2\1\0\2\1", 8); },
         [](const KdcFileStruct& k) {
             EXPECT_EQ(k.cfaPattern, QByteArray("\0\1\1\2\1\0\2\1\0\1\1\2\1\0\2\1", 16));
         }},
        {"portrait orientation", [](KdcSpec& s) { s.orientation = 6; },
         [](const KdcFileStruct& k) { EXPECT_EQ(k.orientation, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KdcSpec spec;
        c.change(spec);
        Opened f(MakeKdc(spec));
        ASSERT_TRUE(f.Read());
        c.check(*f.file);
    }
}

// A file with SubIFDs but no raw one makes the pass return false, without an exception.
TEST(KdcStruct, NoQualifyingSubIfdFailsThePass)
{
    TiffRawWriter tiff(false);
    // Tag 254 with value 1 marks a reduced-resolution image. The next directory lacks the tag
    // altogether, and a missing type does not count as raw either.
    const uint32_t reduced = tiff.WriteIfd({Entry::Long(254, {1}), Entry::Long(256, {8})});
    const uint32_t untyped = tiff.WriteIfd({Entry::Long(256, {8})});
    Opened f(tiff.Finish({Entry::Ascii(272, "KODAK X"), Entry::Long(330, {reduced, untyped})}));
    EXPECT_FALSE(f.Read());
}

TEST(KdcStruct, TwoRawSubIfdsReadTheLaterOne)
{
    KdcSpec spec;
    spec.samples = ramp(8, 6);
    spec.twoRawSubIfds = true;
    Opened f(MakeKdc(spec));
    ASSERT_TRUE(f.Read());
    // SetCodec comes after the metadata pass and before any image data is read; the other reading
    // tests keep this order too.
    f.file->SetCodec();
    PixelPlane plane;
    f.file->ReadImage(plane, nullptr);
    const auto v = rgbOf(plane);
    // Pixel (0, 0) is red: the second directory's samples are doubled.
    EXPECT_EQ(v[0], std::min(4095, spec.samples[0] * 2));
}

// The maker note carries its own byte order mark, big-endian inside a little-endian file, so the
// reader must switch order for the note and switch back afterwards.
TEST(KdcStruct, MakerNoteInTheOtherByteOrder)
{
    KdcSpec spec;
    spec.makerNoteOrderMark = true;
    spec.makerNoteBigEndian = true;
    spec.withCameraInfo = true;
    Opened f(MakeKdc(spec));
    ASSERT_TRUE(f.Read());
    EXPECT_FALSE(f.file->IsBigEndian()) << "the file's own order after the maker note";
    const PContainerNode note = f.root.FindContainer("TMP/MakerNote");
    EXPECT_EQ(note.GetDataNode("Unknown (1)").GetValue(0).toUInt(), 7u);
    EXPECT_TRUE(note.GetDataNode("CameraInfo").isEmpty()) << "the 0xFF00 entry itself is not kept";
    // The entry turns into a container of the same name, so the name is found as a sub-container
    // but not as a data node.
    const PContainerNode info = note.GetSubContainer("CameraInfo");
    EXPECT_EQ(info.GetDataNode("SensorWidth").GetValue(0).toUInt(), 8u);
    EXPECT_EQ(info.GetDataNode("KodakInfoType").GetValue(0).toUInt(), 3u);
    EXPECT_FALSE(info.GetDataNode("SerialNumber").isEmpty());
    // The directories after the maker note are still read in the file's order.
    EXPECT_EQ(f.file->iso, 100u);
    EXPECT_EQ(f.file->sensorWidth, 8);
}

// GetImageInfo is called on a newly opened structure, without Read() before it.
TEST(KdcStruct, ImageInfoOfLandscapeAndPortraitFiles)
{
    for (int orientation : {1, 3, 6, 8}) {
        KdcSpec spec;
        spec.orientation = orientation;
        Opened f(MakeKdc(spec));
        ImageInfoStruct info;
        ASSERT_TRUE(f.file->GetImageInfo(info));
        // Orientations above 4 include a quarter turn, so 8 x 6 is reported as 6 x 8; orientation
        // 3 is a half turn and keeps the sides.
        const bool turned = orientation > 4;
        EXPECT_EQ(info.width, turned ? 6 : 8) << orientation;
        EXPECT_EQ(info.height, turned ? 8 : 6) << orientation;
        EXPECT_EQ(info.bitsPerSample, 12);
        EXPECT_EQ(info.samplesPerPixel, 1);
        EXPECT_EQ(info.colorSpace, 2);
    }
}

// Checks the undemosaiced image: each pixel has its sample in one channel and 0 in the other two.
TEST(KdcStruct, MosaicPlacesEachSampleInItsFilterColour)
{
    // 0 leaves the frame in one strip, 1 starts a strip on each row, and 4 does not divide 6, so
    // the last strip is a short one of two rows.
    for (int rowsPerStrip : {0, 1, 4}) {
        SCOPED_TRACE(rowsPerStrip);
        KdcSpec spec;
        spec.samples = ramp(8, 6);
        spec.rowsPerStrip = rowsPerStrip;
        Opened f(MakeKdc(spec));
        ASSERT_TRUE(f.Read());
        f.file->SetCodec();
        PixelPlane plane;
        f.file->ReadImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 8);
        ASSERT_EQ(plane.height(), 6);
        EXPECT_TRUE(plane.hasChannel(ChannelAlpha));
        const auto v = rgbOf(plane);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // The colour by position: even row and even column is red (0), odd row and odd
                // column is blue (2), the other two are green (1).
                const int code = (y & 1) * 2 + (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(v[(std::size_t(y) * 8 + x) * 3 + c], c == code ? spec.samples[y * 8 + x] : 0)
                        << x << "," << y << " channel " << c;
            }
        // Rounds up: with 4 rows per strip, (6 + 3) / 4 gives 2 strips.
        const int strips = rowsPerStrip ? (6 + rowsPerStrip - 1) / rowsPerStrip : 1;
        EXPECT_EQ(f.file->stripIndex, strips) << "one seek per strip";
    }
}

// Data that ends early is no error for ReadImage; the rows it could not fill stay at 0. Since ramp
// never yields 0, a zero really means "not read".
TEST(KdcStruct, TruncatedDataLeavesTheLowerRowsUnset)
{
    KdcSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.samples = ramp(16, 16);
    spec.truncateData = true;
    Opened f(MakeKdc(spec));
    ASSERT_TRUE(f.Read());
    f.file->SetCodec();
    PixelPlane plane;
    f.file->ReadImage(plane, nullptr);
    const auto v = rgbOf(plane);
    EXPECT_EQ(v[0], spec.samples[0]) << "the first row was read";
    // Index 15 * 16 * 3 = 720 is the start of the last of 16 rows. The rows between are not
    // checked, so the exact place of the cut does not matter here.
    for (std::size_t i = std::size_t(15) * 16 * 3; i < v.size(); ++i)
        ASSERT_EQ(v[i], 0) << "last row";
}

// Guards against allocating for a size the file cannot hold: 60000 x 4000 is 240 million samples.
// The refusal comes as an exception from Read(), before any plane exists.
TEST(KdcStruct, DeclaredSizeFarBeyondTheDataIsRefused)
{
    KdcSpec spec;
    spec.privateWidth = 60000;
    spec.privateHeight = 4000;
    // Without this the raw SubIFD's size would override the private one, and the huge size would
    // never take effect.
    spec.withRawSize = false;
    Opened f(MakeKdc(spec));
    try {
        f.Read();
        ADD_FAILURE() << "a 60000 x 4000 frame in a few hundred bytes was accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Damaged file!");
    }
}

TEST(KdcStruct, ScanlineFailsWithoutStrips)
{
    Opened f(MakeKdc(KdcSpec()));
    ASSERT_TRUE(f.Read());
    f.file->SetCodec();
    std::vector<unsigned short> line(8);
    // Cleared after SetCodec, so it is ReadScanline itself that meets the empty list; it must fail
    // without advancing stripIndex.
    f.file->stripOffsets.clear();
    EXPECT_FALSE(f.file->ReadScanline(line.data(), 8));
    EXPECT_EQ(f.file->stripIndex, 0);

    Opened g(MakeKdc(KdcSpec()));
    ASSERT_TRUE(g.Read());
    g.file->SetCodec();
    // Uses up the six rows of the single strip. The seventh call needs another strip and finds
    // none.
    for (int y = 0; y < 6; ++y)
        ASSERT_TRUE(g.file->ReadScanline(line.data(), 8));
    EXPECT_FALSE(g.file->ReadScanline(line.data(), 8)) << "the strips are used up";
}

// The two halves differ in colour, so a test can tell from the pixels how the preview was turned.
QByteArray preview640x480()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, 480, Qt::red); // left half red
    return MakeJpeg(image);
}

// A raw frame the 640 x 480 preview can stand for.
KdcSpec withPreview640x480()
{
    // The frame has to be as large as the preview, because a preview larger than the sensor is
    // ignored.
    KdcSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.preview = preview640x480();
    return spec;
}

TEST(KdcStruct, PreviewSizesAndScaledThumbnail)
{
    KdcSpec spec = withPreview640x480();
    Opened f(MakeKdc(spec));
    ASSERT_TRUE(f.Read());
    const auto sizes = f.file->GetSizesOfImages(f.root);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes.front().width, 640);
    EXPECT_EQ(sizes.front().height, 480);

    PixelPlane plane;
    // 160 is asked for the longer side; the other follows the proportions, 480 * 160 / 640 = 120.
    ASSERT_TRUE(f.file->LoadThumbnail(f.root, plane, 160, nullptr));
    EXPECT_EQ(plane.width(), 160);
    EXPECT_EQ(plane.height(), 120);

    // A preview of 640 is not enlarged to 1000: the call fails and leaves the plane empty.
    PixelPlane untouched;
    EXPECT_FALSE(f.file->LoadThumbnail(f.root, untouched, 1000, nullptr));
    EXPECT_EQ(untouched.width(), 0);
}

TEST(KdcStruct, ThumbnailTurnedByTheFilesOrientation)
{
    KdcSpec spec = withPreview640x480();
    spec.orientation = 6;
    Opened f(MakeKdc(spec));
    ASSERT_TRUE(f.Read());
    PixelPlane plane;
    // The requested 160 applies to the longer side, which is the height after the turn, so the
    // plane is 120 x 160.
    ASSERT_TRUE(f.file->LoadThumbnail(f.root, plane, 160, nullptr));
    ASSERT_EQ(plane.width(), 120);
    ASSERT_EQ(plane.height(), 160);
    // Turned clockwise: the red left half of the preview is now on top.
    std::vector<unsigned char> top(3), bottom(3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false),
                             ChannelType(plane.colorChannelType()));
    // Must hold before the reads below: each target has room for three bytes, and wider samples
    // would run past its end.
    ASSERT_EQ(plane.colorChannelType(), ChannelTypeUInt8);
    // Single pixels near the top and the bottom of the middle column, well away from the edge
    // between the colours at half height.
    getData(plane, Qorva::RectT<int>(60, 10, 61, 11), top.data(), 3, format);
    getData(plane, Qorva::RectT<int>(60, 150, 61, 151), bottom.data(), 3, format);
    EXPECT_GT(top[0], 200);
    // Green is the channel that separates the halves, since both red and white are high in red.
    // The limits are loose because JPEG coding and scaling shift the values.
    EXPECT_LT(top[1], 60);
    EXPECT_GT(bottom[1], 200);
}

// The preview stands for the raw frame: one with a side past the sensor's,
// either way round, is neither listed nor decoded, through the structure or
// the file dialog's entry point; one of the sensor's sides, or turned, is.
TEST(KdcStruct, APreviewIsWeighedAgainstTheSensor)
{
    // The 639 and 479 rows are off by a single pixel, so the limit itself is tested; the portrait
    // row shows that the sides are compared in either order.
    const struct
    {
        const char* name;
        int width, height;
        bool used;
    } cases[] = {
        {"an 8 x 6 sensor", 8, 6, false},
        {"a sensor one column short", 639, 480, false},
        {"a sensor one row short", 640, 479, false},
        {"a sensor of the preview's sides", 640, 480, true},
        {"a portrait sensor of the preview's sides", 480, 640, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KdcSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.preview = preview640x480();
        const QByteArray bytes = MakeKdc(spec);
        Opened f(bytes);
        ASSERT_TRUE(f.Read());
        EXPECT_EQ(f.file->GetSizesOfImages(f.root).size(), c.used ? 1u : 0u);
        PixelPlane plane;
        EXPECT_EQ(f.file->LoadThumbnail(f.root, plane, 160, nullptr), c.used);
        // A refused preview must leave the plane empty, not partly filled.
        EXPECT_EQ(plane.width(), c.used ? 160 : 0);

        // The front's entry point reads from a device of its own, so it starts at the beginning
        // and shares no state with the structure above. QBuffer needs a modifiable array, hence
        // the copy.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImage thumbnail;
        EXPECT_EQ(FileFormatKdc().LoadThumbnail(&buffer, thumbnail, 160, nullptr), c.used);
        EXPECT_EQ(thumbnail.isNull(), !c.used);
    }
}

TEST(KdcStruct, NoPreviewAndDamagedPreview)
{
    // A file without a preview is valid: it gives an empty size list and a false result, with no
    // exception.
    Opened none(MakeKdc(KdcSpec()));
    ASSERT_TRUE(none.Read());
    EXPECT_TRUE(none.file->GetSizesOfImages(none.root).empty());
    PixelPlane plane;
    EXPECT_FALSE(none.file->LoadThumbnail(none.root, plane, 160, nullptr));

    KdcSpec spec;
    // Keeps the first 300 bytes, so the data begins like a JPEG but breaks off early.
    spec.preview = preview640x480().left(300);
    Opened damaged(MakeKdc(spec));
    // The metadata pass must still succeed, since a broken preview says nothing about the raw
    // frame.
    ASSERT_TRUE(damaged.Read());
    // Whatever the JPEG decoder makes of it, nothing escapes.
    EXPECT_NO_THROW(damaged.file->GetSizesOfImages(damaged.root));
    PixelPlane partial;
    EXPECT_NO_THROW(damaged.file->LoadThumbnail(damaged.root, partial, 160, nullptr));
}

} // namespace
