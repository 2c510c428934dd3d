// Metadata and previews: the choice of the embedded picture (size rule,
// damaged JPEG candidates, orientation fallbacks), the standard metadata
// values, and the format's refusals.
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/core/ProgressData.h"
#include "pixels/testsupport/Fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <map>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// Builds TIFF files in memory, or takes them from the fixtures, and checks which picture is served
// as the thumbnail and which metadata comes out. RgbPage and HalvesPage make plain pages,
// BuildTiff turns pages into bytes, and the tests hand these either to OpenFile, which reads the
// tag tree and gives access to TiffFileStruct itself, or through a QBuffer to FileFormatTiff.
// JpegCandidateFile adds nodes to the tree that OpenFile has read, so a JPEG candidate needs no
// directory in the file. Results are held against expected sizes and samples, against pixels
// decoded by libtiff, or against what outside tools report.
PageSpec RgbPage(quint32 width, quint32 height, int subfileType = -1)
{
    PageSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = 3;
    // In TIFF terms photometric 2 is RGB and compression 5 is LZW. Pages higher than 64 rows are
    // split into several strips, so a test that needs a single strip has to raise rowsPerStrip
    // itself.
    spec.photometric = 2;
    spec.compression = 5;
    spec.rowsPerStrip = 64;
    spec.subfileType = subfileType;
    return spec;
}

// Left half black, right half white.
Page HalvesPage(const PageSpec& spec)
{
    // The callback gets the row and the byte index within it, so i / 3 is the pixel column. With a
    // width of 40, byte 59 belongs to column 19 and is 0, while byte 60 starts column 20 and is
    // 255.
    return {spec, Rows(spec.height, spec.width * 3,
                       [&](quint32, quint32 i) { return quint8(i / 3 < spec.width / 2 ? 0 : 255); })};
}

// Keeps everything an open file depends on in one object. The order of the members matters: device
// holds a pointer to bytes and file one to device, so they are built in that order and destroyed
// in reverse, with file going while its device still exists. The tree is filled in the
// constructor, and a test may add nodes to root before it asks for a thumbnail.
struct OpenFile
{
    explicit OpenFile(const QByteArray& data) : bytes(data), device(&bytes)
    {
        device.open(QIODevice::ReadOnly);
        file.reset(new TiffFileStruct(&device));
        file->ReadMetaData(root);
    }
    QByteArray bytes;
    QBuffer device;
    std::unique_ptr<TiffFileStruct> file;
    PContainerNode root;
};

TEST(TiffPreviewTest, ThumbnailDirectoryServesSmallSizesAndTheMainImageLargeOnes)
{
    // main image 4000 x 3000, thumbnail directory 256 x 192
    const QByteArray bytes =
        BuildTiff({HalvesPage(RgbPage(4000, 3000, 0)), HalvesPage(RgbPage(256, 192, 1))});
    // The longer side decides whether a picture is large enough: 256 is still served by 256 x 192
    // although its height is just 192. At 1024 the thumbnail directory falls short and the main
    // image takes over. The plane comes back at the size of the picture chosen, not scaled to the
    // size asked for.
    struct Case
    {
        unsigned size;
        SizeT<int> expected;
    };
    for (const Case& c : {Case{128, {256, 192}}, Case{256, {256, 192}}, Case{1024, {4000, 3000}}}) {
        OpenFile open(bytes);
        PixelPlane plane;
        ProgressData progress;
        ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, c.size, &progress)) << c.size;
        EXPECT_EQ(plane.size(), c.expected) << c.size;
        EXPECT_TRUE(plane.profile()) << "a directory without ICC gets its colour space's profile";
    }
    // QBuffer needs a byte array it may modify, hence the copy of the const bytes.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    FileFormatTiff format;
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&device, image, 1024, nullptr));
    // Unlike the plane above, the QImage is scaled to the size asked for: 4000 / 1024 is 3.90625,
    // and 3000 / 3.90625 gives the height of 768.
    EXPECT_EQ(image.size(), QSize(1024, 768));
    EXPECT_EQ(format.GetThumbnailSizes(&device), (std::list<SizeT<int>>{{4000, 3000}, {256, 192}}));
}

// Page `page` of the file as libtiff reads it, RGBA top row first.
std::vector<quint32> LibtiffRgba(const QByteArray& bytes, int page, quint32& width, quint32& height)
{
    // TIFFOpen wants a path, so the bytes go through a temporary file. An empty result stands for
    // failure at any step, which callers catch by checking the number of pixels. The directory
    // index counts from 0. The width and height are set once the directory has been selected and
    // keep the caller's values if it fails before that.
    QTemporaryDir dir;
    QFile file(dir.filePath("peer.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    // Closing flushes what QFile still buffers, so that libtiff finds the whole file on disk.
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return {};
    std::vector<quint32> pixels;
    if (TIFFSetDirectory(tiff, tdir_t(page))) {
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        pixels.resize(size_t(width) * height);
        // The plain TIFFReadRGBAImage puts the origin at the bottom left, so the top left is asked
        // for here to match the row order of QImage. The last argument of 0 lets libtiff go on
        // after a decoding error instead of stopping at it.
        if (!TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0))
            pixels.clear();
    }
    TIFFClose(tiff);
    return pixels;
}

// How many pixels of the image differ from libtiff's RGBA pixels.
int Differing(const QImage& image, const std::vector<quint32>& peer, quint32 width, quint32 height)
{
    // The sizes are not checked here: the caller must first make sure that the image and peer both
    // have width x height pixels. The comparison covers the alpha byte too, since qRgb sets it to
    // 255, so a pixel of the image that is not opaque counts as different. The alpha of libtiff's
    // pixel is left out.
    int differing = 0;
    for (quint32 y = 0; y < height; ++y)
        for (quint32 x = 0; x < width; ++x) {
            const quint32 p = peer[size_t(y) * width + x];
            differing +=
                image.pixel(int(x), int(y)) != qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)));
        }
    return differing;
}

// A masked file with overviews as a cloud-optimised writer lays it out: the
// picture, its mask (NewSubfileType 4), then each overview followed by its
// reduced mask (NewSubfileType 5 = reduced | mask), a white plane with a
// black corner. Only the picture's pages stand for it.
TEST(TiffPreviewTest, MaskPagesAreNeverThumbnails)
{
    // Red grows with the column and green with the row, while blue stays at 96. A black and white
    // mask has no pixel with such a blue, so serving the mask by mistake would make every pixel
    // differ.
    const auto picture = [](quint32 width, quint32 height, int kind) {
        PageSpec spec = RgbPage(width, height, kind);
        return Page{spec, Rows(height, width * 3, [=](quint32 y, quint32 i) {
                        return quint8(i % 3 == 0 ? i / 3 * 255 / width : i % 3 == 1 ? y * 255 / height : 96);
                    })};
    };
    // One bit per pixel, packed into (width + 7) / 8 bytes per row. For 256 x 192 that is 32
    // bytes, and the black corner covers the first 8 bytes of the first 48 rows, which is 64 x 48
    // pixels or a quarter of each side. Photometric 4 marks a transparency mask and compression 8
    // is deflate.
    const auto mask = [](quint32 width, quint32 height, int kind) {
        PageSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = 1;
        spec.photometric = 4;
        spec.compression = 8;
        spec.rowsPerStrip = height;
        spec.subfileType = kind;
        return Page{spec, Rows(height, (width + 7) / 8, [=](quint32 y, quint32 i) {
                        return quint8(y < height / 4 && i < width / 32 ? 0x00 : 0xFF);
                    })};
    };
    // Each mask has exactly the size of the picture before it, so a choice made by size alone
    // could not tell the two apart. Counted from 0, the pictures are directories 0, 2 and 4, and
    // the masks are 1, 3 and 5.
    const QByteArray bytes = BuildTiff({picture(1024, 768, 0), mask(1024, 768, 4), picture(512, 384, 1),
                                        mask(512, 384, 5), picture(256, 192, 1), mask(256, 192, 5)});
    quint32 width = 0, height = 0;
    // Directory 4 is the 256 x 192 overview, the picture expected for a request of 256.
    const std::vector<quint32> peer = LibtiffRgba(bytes, 4, width, height);
    ASSERT_EQ(peer.size(), size_t(256 * 192));

    QByteArray copy = bytes;
    QBuffer device(&copy);
    FileFormatTiff format;
    EXPECT_EQ(format.GetThumbnailSizes(&device),
              (std::list<SizeT<int>>{{1024, 768}, {512, 384}, {256, 192}}));
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&device, image, 256, nullptr));
    // This has to stop the test on a mismatch, because Differing reads pixels by the width and
    // height of the peer.
    ASSERT_EQ(image.size(), QSize(256, 192));
    EXPECT_EQ(Differing(image, peer, width, height), 0)
        << "the thumbnail is the overview libtiff reads, not its mask";

    // The chooser's own answer at every size it serves.
    for (unsigned size : {64u, 256u, 400u, 1000u}) {
        // The sizes include two that match no picture, 400 and 1000, so the choice is also checked
        // between the steps of 256, 512 and 1024.
        OpenFile open(bytes);
        TiffFileStruct::ThumbnailChoice choice;
        ASSERT_TRUE(open.file->ChooseThumbnail(open.root, FileFormatTiff::ThumbnailKinds, size, choice))
            << size;
        // TIFFGetField leaves the variable alone when the tag is absent, so it starts at 0, the
        // default that TIFF gives the tag. SetDirectory must come first, as the handle answers for
        // its current directory. A kind of 1 gives 1 & 4 = 0 and passes, while 5 gives 4 and
        // fails.
        uint32_t kind = 0;
        ASSERT_TRUE(open.file->SetDirectory(choice.directory));
        TIFFGetField(open.file->Handle(), TIFFTAG_SUBFILETYPE, &kind);
        EXPECT_EQ(kind & FILETYPE_MASK, 0u) << size;
    }
}

// Runs `program` with `arguments`; false, with the reason, where it fails.
bool Ran(const QString& program, const QStringList& arguments, std::string& why)
{
    // A program that cannot be started, one that runs longer than two minutes and one that crashes
    // all count as failures. The exit status is looked at before the exit code, which means
    // nothing after a crash. The reason is written on failure alone; on success the string stays
    // as it was.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        why = (program + " " + arguments.join(' ') + ": ").toStdString() +
              process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A cloud-optimised file of a masked picture as the geospatial library
// writes it (an RGBA page made into RGB with an internal mask, overviews
// made for it and its mask): the thumbnail at an overview's size is that
// overview as the same library reads it, not its mask.
TEST(TiffPreviewTest, AMaskedCloudOptimisedFileShowsItsPictureAsTheThumbnail)
{
    // The tool is an optional dependency, so the test is skipped rather than failed on a machine
    // without it.
    if (QStandardPaths::findExecutable("gdal_translate").isEmpty())
        GTEST_SKIP() << "gdal_translate not found (package gdal-bin)";
    QTemporaryDir dir;
    PageSpec spec = RgbPage(2048, 1536);
    spec.samples = 4;
    // An extra sample of 2 is unassociated alpha, which means that the colours are not multiplied
    // by it.
    spec.extraSamples = {2};
    spec.rowsPerStrip = 64;
    const Page rgba{spec, Rows(1536, 2048 * 4, [](quint32 y, quint32 i) {
                        const quint32 x = i / 4;
                        // The transparent corner is 512 x 384, a quarter of each side. The colour
                        // samples there keep their ramp. The divisors keep the ramps within a
                        // byte: 2047 / 8 and 1535 / 6 both give 255, and (2047 + 1535) / 16 gives
                        // 223.
                        if (i % 4 == 3) return quint8(x < 512 && y < 384 ? 0 : 255);
                        return quint8(i % 4 == 0 ? x / 8 : i % 4 == 1 ? y / 6 : (x + y) / 16);
                    })};
    QFile source(dir.filePath("rgba.tif"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(BuildTiff({rgba}));
    source.close();
    std::string why;
    const QString cog = dir.filePath("cog.tif"), peer = dir.filePath("peer.tif");
    // Bands 1 to 3 become the picture and band 4 becomes its mask, so the alpha is no longer a
    // sample of the page.
    ASSERT_TRUE(Ran("gdal_translate",
                    {"-q", "-of", "COG", "-co", "COMPRESS=DEFLATE", "-b", "1", "-b", "2", "-b", "3", "-mask",
                     "4", source.fileName(), cog},
                    why))
        << why;
    // 512 x 384 is the picture divided by 4 on both sides, a size that halving it twice gives.
    // Nearest neighbour resampling avoids mixing pixels, so the reference can be compared exactly.
    ASSERT_TRUE(Ran("gdal_translate", {"-q", "-outsize", "512", "384", "-r", "nearest", cog, peer}, why))
        << why;
    QFile file(cog), reference(peer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && reference.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    quint32 width = 0, height = 0;
    const std::vector<quint32> expected = LibtiffRgba(reference.readAll(), 0, width, height);
    // Stops the test if libtiff could not read the reference or its size is wrong, since the pixel
    // count below would index past its end.
    ASSERT_EQ(expected.size(), size_t(512 * 384));

    QBuffer device(&bytes);
    FileFormatTiff format;
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&device, image, 512, nullptr));
    ASSERT_EQ(image.size(), QSize(512, 384));
    EXPECT_EQ(Differing(image, expected, width, height), 0);
}

// LZW makes more than a thousand bytes of a byte of a flat picture: a flat
// white 2048 x 1536 thumbnail directory in one LZW strip (9.4 MB from about
// 8 KB) still serves, not only pages of deflate's ratio.
TEST(TiffPreviewTest, FlatLzwThumbnailDirectoryIsNotTakenForDamage)
{
    PageSpec preview = RgbPage(2048, 1536, 1);
    // All rows go into one strip, so the whole 2048 x 1536 x 3 = 9,437,184 bytes come out of a
    // single run of LZW data. With the 64 rows of RgbPage the data would be spread over 24 strips.
    preview.rowsPerStrip = 1536;
    const Page flat{preview, Rows(1536, 2048 * 3, [](quint32, quint32) { return quint8(255); })};
    const QByteArray bytes = BuildTiff({HalvesPage(RgbPage(4000, 3000, 0)), flat});
    OpenFile open(bytes);
    PixelPlane plane;
    ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 1024, nullptr));
    // Both directories are large enough for 1024, so the size tells which was used: 4000 x 3000
    // here would mean that the flat one had been passed over.
    EXPECT_EQ(plane.size(), SizeT<int>(2048, 1536));
}

QByteArray JpegBytes(int width, int height)
{
    // Black on the left and white on the right, like HalvesPage, so a turn by 180 degrees shows in
    // the first row. JPEG is lossy even at quality 95, which is why tests compare its samples with
    // thresholds and not with 0 and 255.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // An ASSERT would not compile here, since it returns without a value; a failed save is
    // reported and the function carries on.
    EXPECT_TRUE(image.save(&buffer, "JPG", 95));
    return out;
}

// A file whose IFD1 is a JPEG picture appended to it (to a 40 x 20 page
// unless the file is given), described in the tree as the tag engine
// describes EXIF thumbnails; array replaces the bytes that the reader
// decodes when given.
struct JpegCandidateFile : OpenFile
{
    JpegCandidateFile(const QByteArray& jpeg, const QByteArray& array, int orientation)
        : JpegCandidateFile(BuildTiff({HalvesPage(RgbPage(40, 20))}), jpeg, array, orientation)
    {
    }
    // Appending the JPEG after the TIFF leaves the offsets within the TIFF valid. The base class
    // has already read the tree when the nodes are added, and they describe the picture to the
    // chooser without a second directory in the file.
    JpegCandidateFile(const QByteArray& tiff, const QByteArray& jpeg, const QByteArray& array,
                      int orientation)
        : OpenFile(tiff + jpeg)
    {
        PContainerNode ifd1("IFD1");
        ifd1.AddNode(PDataNode("NewSubfileType", 1u));
        // The offset is where the appended bytes begin: with a TIFF of 3,000 bytes and a JPEG of
        // 700, bytes holds 3,700 and the offset is 3,000.
        ifd1.AddNode(PDataNode("JPEGInterchangeFormat", uint(bytes.size() - jpeg.size())));
        ifd1.AddNode(PDataNode("JPEGInterchangeFormatLength", uint(jpeg.size())));
        // A null array means that no such node is added; an array that is empty but not null would
        // still add one. For the orientation, 0 means no node.
        if (!array.isNull()) ifd1.AddNode(PDataNode("JPEGInterchangeFormatArray", array));
        if (orientation) ifd1.AddNode(PDataNode("Orientation", uint(orientation)));
        root.GetSubContainer("TMP").AddNode(ifd1);
    }
};

TEST(TiffPreviewTest, JpegCandidateIsTurnedByItsOwnOrientation)
{
    // JPEG thumbnail 16 x 8, Orientation 3 in its container
    JpegCandidateFile open(JpegBytes(16, 8), QByteArray(), 3);
    PixelPlane plane;
    ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 8, nullptr));
    // A half turn keeps the size, so this does not show that the picture was turned; the samples
    // below do.
    ASSERT_EQ(plane.size(), (SizeT<int>{16, 8}));
    const auto samples = Samples<quint8>(plane);
    // The number of channels is worked out from the plane, so the test does not depend on whether
    // the decoder delivers three or four. Sample 0 belongs to the first pixel of the top row and
    // sample channels * 15 to its last.
    const size_t channels = samples.size() / (16 * 8);
    EXPECT_GT(samples[0], 200) << "turned by 180 degrees: the white half is on the left";
    EXPECT_LT(samples[channels * 15], 50);
}

TEST(TiffPreviewTest, DamagedJpegCandidateIsPassedOver)
{
    // the list measures the valid JPEG in the file, the reader meets a damaged array
    JpegCandidateFile open(JpegBytes(16, 8), QByteArray("\xFF\xD8\xFF\xE0 no header", 15), 0);
    PixelPlane plane;
    ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 8, nullptr));
    EXPECT_EQ(plane.size(), (SizeT<int>{40, 20})) << "the entry before it, the main image, is read";
}

// A JPEG preview stands for the largest picture whose strips or tiles can
// hold it: beside a first page that declares 4,096 x 4,096 over an 8-byte
// strip, a preview of 512 x 512 is no preview of anything, and the
// thumbnail tries the page, which is refused for its data, without
// decoding the JPEG. Beside a page that holds its 640 x 512 pixels the same
// preview serves; a preview larger than that page, as before, does not.
TEST(TiffPreviewTest, AJpegPreviewIsWeighedAgainstPagesWhoseDataHoldThem)
{
    const QByteArray jpeg = JpegBytes(512, 512);

    PageSpec grey;
    grey.width = 8;
    const QByteArray bare = BuildTiff(grey, {QByteArray(8, '\x40')});
    // Just the two size entries are rewritten, so the strip still has its 8 bytes while the page
    // claims 16,777,216 pixels.
    const QByteArray declared =
        WithLongEntry(WithLongEntry(bare, TIFFTAG_IMAGEWIDTH, 4096), TIFFTAG_IMAGELENGTH, 4096);
    {
        JpegCandidateFile open(declared, jpeg, QByteArray(), 0);
        PixelPlane plane;
        EXPECT_FALSE(open.file->LoadThumbnail(open.root, plane, 3, 256, nullptr));
        // Not even the size of a refused picture may be left behind in the plane.
        EXPECT_EQ(plane.width(), 0);
    }
    struct Case
    {
        quint32 width, height;
        // The preview has to fit on both sides. 512 x 512 fits into 640 x 512 with its height
        // exactly equal, and is used. In 640 x 500 it is 12 rows too high although its width fits,
        // so the page itself is served.
        SizeT<int> expected;
    } const cases[] = {{640, 512, {512, 512}}, {640, 500, {640, 500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        JpegCandidateFile open(BuildTiff({HalvesPage(RgbPage(c.width, c.height))}), jpeg, QByteArray(), 0);
        PixelPlane plane;
        ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 256, nullptr));
        EXPECT_EQ(plane.size(), c.expected);
    }
}

TEST(TiffPreviewTest, FallbackOrientationFromIfd0AndTheMakerNote)
{
    // a 40 x 20 page without Orientation tag; nodes added to the tree
    struct Case
    {
        int camera;    // -1: no CameraOrientation
        int ifd0;      // 0: no IFD0 Orientation node
        bool portrait; // turned by a quarter
    };
    // A camera value that is understood wins over IFD0: with camera 0 the picture stays as it is
    // even though IFD0 says 6. Camera 5 is no known turn, so IFD0 decides: 6 turns the picture,
    // and no node leaves it alone. Without a camera value IFD0 decides as well, as the 8 in the
    // last case shows.
    const Case cases[] = {{-1, 0, false}, {1, 0, true},  {2, 0, true}, {5, 6, true},
                          {5, 0, false},  {0, 6, false}, {-1, 8, true}};
    for (const Case& c : cases) {
        OpenFile open(BuildTiff({HalvesPage(RgbPage(40, 20))}));
        if (c.ifd0) open.root.FindContainer("/TMP/IFD0").AddNode(PDataNode("Orientation", uint(c.ifd0)));
        // 0 is a real camera value meaning no turn, so absence is marked by -1 and the test is for
        // >= 0.
        if (c.camera >= 0) {
            PContainerNode makerNote("MakerNote"), info("CameraInfo");
            info.AddNode(PDataNode("CameraOrientation", uint(c.camera)));
            makerNote.AddNode(info);
            open.root.GetSubContainer("TMP").AddNode(makerNote);
        }
        PixelPlane plane;
        ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 16, nullptr));
        // A quarter turn swaps 40 x 20 into 20 x 40 in either direction, so this checks that the
        // picture was turned, not which way.
        EXPECT_EQ(plane.size(), c.portrait ? (SizeT<int>{20, 40}) : (SizeT<int>{40, 20}))
            << "camera " << c.camera << " ifd0 " << c.ifd0;
    }
}

TEST(TiffPreviewTest, OnlyPictureSmallerThanAskedIsStillUsed)
{
    OpenFile open(BuildTiff({HalvesPage(RgbPage(40, 20))}));
    PixelPlane plane;
    ASSERT_TRUE(open.file->LoadThumbnail(open.root, plane, 3, 256, nullptr));
    // The picture is returned at its own size and is not enlarged to 256.
    EXPECT_EQ(plane.size(), (SizeT<int>{40, 20}));
    PixelPlane none;
    EXPECT_FALSE(open.file->LoadThumbnail(open.root, none, 4, 256, nullptr)) << "no mask picture listed";
}

QVariant StdValue(const QByteArray& bytes, const char* key)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    FileFormatTiff format;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&device, metadata)) << qPrintable(format.LastError());
    const auto& section = metadata->GetSection("/STD");
    // Without the section an invalid QVariant is returned. It converts to 0, so a comparison with
    // a non-zero value fails instead of the test crashing on a null section.
    return section ? section->GetValue(key) : QVariant();
}

TEST(TiffPreviewTest, MetaInfoStandardValuesFollowTheResolutionUnit)
{
    PageSpec inch = RgbPage(40, 20);
    inch.resolutionUnit = 2;
    inch.xResolution = inch.yResolution = 300;
    PageSpec none = inch;
    // Unit 2 is the inch and unit 1 means no absolute unit. The copy keeps the 300 in its
    // resolution tags, so the 72 expected below shows that the number is not taken for dots per
    // inch when the unit is missing.
    none.resolutionUnit = 1;
    const QByteArray withUnit = BuildTiff({HalvesPage(inch)});
    EXPECT_DOUBLE_EQ(StdValue(withUnit, "XResolution").toDouble(), 300);
    EXPECT_DOUBLE_EQ(StdValue(withUnit, "YResolution").toDouble(), 300);
    EXPECT_EQ(StdValue(withUnit, "ResolutionUnit").toInt(), 2);
    EXPECT_EQ(StdValue(withUnit, "Width").toUInt(), 40u);
    EXPECT_EQ(StdValue(withUnit, "Height").toUInt(), 20u);
    const QByteArray noUnit = BuildTiff({HalvesPage(none)});
    EXPECT_DOUBLE_EQ(StdValue(noUnit, "XResolution").toDouble(), 72) << "the screen resolution setting";
    EXPECT_EQ(StdValue(noUnit, "ResolutionUnit").toInt(), 2);
}

// The XMP packet of an opened file, by each way of opening it, stands as
// the other readers put theirs: a JPEG save counts it as metadata it keeps,
// and writes it.
TEST(TiffPreviewTest, XmpPacketOfTheFileReachesAJpegSave)
{
    const QByteArray packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
        "xmp:Rating=\"4\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt>"
        "</dc:title><dc:subject><rdf:Bag><rdf:li>boats</rdf:li></rdf:Bag></dc:subject>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    // The packet has no orientation, size or date properties, the ones that the next test expects
    // a save to rewrite, so it can be compared byte for byte after the JPEG save.
    PageSpec spec = RgbPage(40, 20);
    spec.xmp = packet;
    QByteArray tiff = BuildTiff({HalvesPage(spec)});
    FileFormatTiff format;

    QBuffer device(&tiff);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> fromPlane(new MetaData), fromInfo(new MetaData);
    // The plane and profile from this load are used for all three saves below; the metadata is
    // what changes from one round to the next.
    ASSERT_TRUE(format.LoadPlane(&device, plane, profile, fromPlane, nullptr, nullptr));
    ASSERT_TRUE(format.LoadMetaInfo(&device, fromInfo));
    snapshots_t snapshots;
    ASSERT_TRUE(format.LoadData(&device, snapshots, nullptr));
    const shared_ptr<MetaData> fromDocument = snapshots.snapshots.front().document->metaData();

    for (const shared_ptr<MetaData>& metadata : {fromPlane, fromInfo, fromDocument}) {
        ASSERT_TRUE(metadata->IsExistSection("/XMP"));
        EXPECT_EQ(metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);

        FileFormatJpeg jpeg;
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        // CollectFeatures has to run before the save, as it fills the two flag sets that the save
        // is then given. The packet is the metadata in question here: it must be counted as kept
        // and not as lost.
        jpeg.CollectFeatures(plane, profile, metadata, features, lost);
        EXPECT_TRUE(features.testFlag(CapMetadata));
        EXPECT_FALSE(lost.testFlag(LostMetadata));
        QByteArray saved;
        ASSERT_TRUE(SaveAsRead(jpeg, ColorSpaceRGB, plane, profile, metadata, features, lost, saved))
            << qPrintable(jpeg.LastError());

        QBuffer source(&saved);
        shared_ptr<MetaData> reread(new MetaData);
        ASSERT_TRUE(jpeg.LoadMetaInfo(&source, reread)) << qPrintable(jpeg.LastError());
        ASSERT_TRUE(reread->IsExistSection("/XMP"));
        EXPECT_EQ(reread->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);
    }
}

TEST(TiffPreviewTest, XmpOfATurnedPictureSaysWhatEachSaveWrote)
{
    // 40 x 20 stored, Orientation 6: the picture opens 20 x 40, and every
    // save writes it upright at that size now.
    const QByteArray packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
        "xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" tiff:Orientation=\"6\" tiff:ImageWidth=\"40\" "
        "tiff:ImageLength=\"20\" exif:PixelXDimension=\"40\" exif:PixelYDimension=\"20\" "
        "xmp:ModifyDate=\"2001-02-03T04:05:06\" xmp:MetadataDate=\"2001-02-03T04:05:06\"/>"
        "</rdf:RDF></x:xmpmeta>";
    PageSpec spec = RgbPage(40, 20);
    // Orientation 6 needs a quarter turn to show the picture upright, so width and height change
    // places on loading. The packet describes the stored state, which is no longer true of what is
    // saved.
    spec.orientation = 6;
    spec.xmp = packet;
    QByteArray tiff = BuildTiff({HalvesPage(spec)});
    QBuffer device(&tiff);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    FileFormatTiff tiffFormat;
    ASSERT_TRUE(tiffFormat.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr));
    ASSERT_EQ(plane.width(), 20);
    ASSERT_EQ(plane.height(), 40);

    FileFormatJpeg jpegFormat;
    // Both savers start from the same loaded plane and metadata, so the second round also shows
    // that the first save did not alter what they share. The casts give the list a single pointer
    // type.
    for (const FileFormatBase* format :
         {static_cast<const FileFormatBase*>(&jpegFormat), static_cast<const FileFormatBase*>(&tiffFormat)}) {
        SCOPED_TRACE(format->Extension());
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        format->CollectFeatures(plane, profile, metadata, features, lost);
        QByteArray saved;
        ASSERT_TRUE(SaveAsRead(*format, ColorSpaceRGB, plane, profile, metadata, features, lost, saved))
            << qPrintable(format->LastError());

        QBuffer source(&saved);
        shared_ptr<MetaData> reread(new MetaData);
        ASSERT_TRUE(format->LoadMetaInfo(&source, reread)) << qPrintable(format->LastError());
        ASSERT_TRUE(reread->IsExistSection("/XMP"));
        // The properties are searched as text, so they are expected in attribute form with double
        // quotes, as in the packet that was loaded.
        const QByteArray xmp = reread->GetSection("/XMP")->GetValue("XMP").toByteArray();
        for (const char* property :
             {"tiff:Orientation=\"1\"", "tiff:ImageWidth=\"20\"", "tiff:ImageLength=\"40\"",
              "exif:PixelXDimension=\"20\"", "exif:PixelYDimension=\"40\""})
            EXPECT_TRUE(xmp.contains(property)) << property << "\n" << xmp.toStdString();
        // The dates are those of the saved EXIF block, with their offset.
        const QDateTime written = reread->GetSection("/TMP/IFD0")->GetValue("DateTime").toDateTime();
        ASSERT_TRUE(written.isValid());
        // The expected date is taken from the saved file itself and not from the clock, so the
        // time the test takes does not matter. The searched text has no closing quote after the
        // seconds, because the offset from UTC follows there.
        const QByteArray date = written.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
        EXPECT_TRUE(xmp.contains("xmp:ModifyDate=\"" + date)) << xmp.toStdString();
        EXPECT_TRUE(xmp.contains("xmp:MetadataDate=\"" + date)) << xmp.toStdString();
    }
}

TEST(TiffPreviewTest, RefusalsReadNothing)
{
    FileFormatTiff format;
    // The file is a good one, so the refusal can come from the null pointer alone.
    QByteArray valid = BuildTiff({HalvesPage(RgbPage(40, 20))});
    QBuffer device(&valid);
    shared_ptr<MetaData> empty;
    EXPECT_FALSE(format.LoadMetaInfo(&device, empty)) << "no MetaData object to fill";

    QByteArray junk("JUNKJUNKJUNK");
    QBuffer junkDevice(&junk);
    QImage image;
    EXPECT_TRUE(format.GetThumbnailSizes(&junkDevice).empty());
    EXPECT_FALSE(format.LoadThumbnail(&junkDevice, image, 128, nullptr));
    // The error text is read straight after the failed load, before another call on the same
    // format could replace it.
    EXPECT_EQ(format.LastError(), FileFormatBase::BadFileFormatText());
    EXPECT_TRUE(image.isNull());
}

// The numeric single values of "/TMP/IFD0" by tag name.
std::map<QString, double> Ifd0Numbers(const QString& fixture)
{
    // An unreadable file or a missing section ends in an empty map, which the minimum counts in
    // the calling test then turn into a failure.
    QByteArray bytes = FixtureBytes(fixture);
    QBuffer device(&bytes);
    FileFormatTiff format;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&device, metadata)) << qPrintable(format.LastError());
    std::map<QString, double> numbers;
    const auto& section = metadata->GetSection("/TMP/IFD0");
    if (!section) return numbers;
    for (const MetaDataSection::Entry& entry : section->values()) {
        bool ok = false;
        const double value = entry.value.toDouble(&ok);
        // QVariant also converts text such as "12" to a number, so strings and byte arrays are
        // left out by type. What remains are the values stored as numbers.
        if (ok && entry.value.userType() != QMetaType::QByteArray &&
            entry.value.userType() != QMetaType::QString)
            numbers[QString::fromLatin1(entry.key)] = value;
    }
    return numbers;
}

// Compares the tool's values of the tags that both name alike; the count of
// tags compared.
int Compare(const std::map<QString, double>& ours, const std::map<QString, double>& tool, const char* name,
            const QString& fixture)
{
    // Tags that our map lacks are skipped without an error, so the count is what keeps a
    // comparison of nothing from passing; the caller sets a minimum for it.
    int compared = 0;
    for (const auto& [key, value] : tool) {
        const auto it = ours.find(key);
        if (it == ours.end()) continue;
        // The tolerance is relative for large values and absolute below 1: a value of 300 may be
        // off by 0.0003, one of 0.5 by 0.000001. That leaves room for the digits a tool rounds
        // away when it prints.
        EXPECT_NEAR(it->second, value, 1e-6 * std::max(1.0, std::fabs(value)))
            << name << " " << key.toStdString() << " in " << fixture.toStdString();
        ++compared;
    }
    return compared;
}

TEST(TiffPreviewTest, MetaInfoAgreesWithTiffdumpAndExiftool)
{
    LARKFEN_REQUIRE_FIXTURES("tiff-rs/images");
    for (const char* fixture :
         {"int8_rgb.tif", "issue_69_lzw.tiff", "cmyk-3c-16b.tiff", "tiled-jpeg-rgb-u8.tif"}) {
        const std::map<QString, double> ours = Ifd0Numbers(QString::fromLatin1(fixture));

        // tiffdump: "Name (tag) TYPE (n) 1<value>" for single values of the first directory
        std::map<QString, double> dumped;
        const QString dump = QString::fromLocal8Bit(RunTool("tiffdump", {Fixture(fixture)}));
        // A line such as "ImageWidth (256) SHORT (3) 1<63>" gives the name ImageWidth and the
        // value 63. The 1 before the bracket is the count, so a list such as "3<8 8 8>" does not
        // match. The multiline option lets ^ and $ work on each line of the dump.
        const QRegularExpression line(QStringLiteral("^(\\w+) \\(\\d+\\) \\w+ \\(\\d+\\) 1<([-0-9.e]+)>$"),
                                      QRegularExpression::MultilineOption);
        // Directories are numbered from 0 in the dump, so this finds the start of the second.
        // Without the cut, its values would replace those of the first under the same names. A
        // result of -1 means a single directory, and the whole dump is used.
        const int second = dump.indexOf(QLatin1String("Directory 1:"));
        auto matches = line.globalMatch(second < 0 ? dump : dump.left(second));
        while (matches.hasNext()) {
            const auto match = matches.next();
            dumped[match.captured(1)] = match.captured(2).toDouble();
        }
        EXPECT_GE(Compare(ours, dumped, "tiffdump", fixture), 5) << fixture;

        // exiftool: the IFD0 group's numeric values
        std::map<QString, double> listed;
        // With -n the values stay numbers instead of being put into words, -G1 puts the group in
        // front of the name, as in "IFD0:ImageWidth", and -D adds the tag number, which turns each
        // value into an object with the value itself under "val".
        const QJsonDocument json =
            QJsonDocument::fromJson(RunTool("exiftool", {"-j", "-n", "-G1", "-D", Fixture(fixture)}));
        const QJsonObject tags = json.array().first().toObject();
        for (auto it = tags.begin(); it != tags.end(); ++it) {
            if (!it.key().startsWith(QLatin1String("IFD0:"))) continue;
            const QJsonValue value = it.value().toObject().value(QLatin1String("val"));
            // Text and lists are left out by the type check, and mid(5) cuts off "IFD0:" so that
            // the names match our keys.
            if (value.isDouble()) listed[it.key().mid(5)] = value.toDouble();
        }
        EXPECT_GE(Compare(ours, listed, "exiftool", fixture), 4) << fixture;
    }
}

} // namespace
