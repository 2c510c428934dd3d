// The JPEG format object: probing, image facts, loading with profile,
// metadata, resolution and preview, thumbnails and their sizes.
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "color/xform/cProfile.h"
#include "document/metadata/MetaDataSection.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;

namespace {

// A big-endian TIFF structure: IFD0 with short entries (tag, value) and
// rationals, then an IFD1 pointing at thumbnail JPEG bytes when given.
QByteArray tiff(const std::vector<std::pair<int, int>>& shorts,
                const std::vector<std::pair<int, double>>& rationals,
                const QByteArray& thumbnail = QByteArray())
{
    QByteArray out("MM\0\x2a\0\0\0\x08", 8);
    auto word = [&](int v) { out.append(char(v >> 8)).append(char(v & 0xFF)); };
    auto longWord = [&](quint32 v) {
        word(int(v >> 16));
        word(int(v & 0xFFFF));
    };
    const int entries = int(shorts.size() + rationals.size());
    const int ifd0End = 8 + 2 + entries * 12 + 4;
    int data = ifd0End;
    const int ifd1 = ifd0End + int(rationals.size()) * 8;
    word(entries);
    for (auto [tag, value] : shorts) {
        word(tag), word(3), longWord(1), word(value), word(0);
    }
    for (auto [tag, value] : rationals) {
        (void)value;
        word(tag), word(5), longWord(1), longWord(quint32(data));
        data += 8;
    }
    longWord(thumbnail.isEmpty() ? 0 : quint32(ifd1));
    for (auto [tag, value] : rationals) {
        (void)tag;
        longWord(quint32(value * 100)), longWord(100);
    }
    if (!thumbnail.isEmpty()) {
        const int thumbAt = ifd1 + 2 + 2 * 12 + 4;
        word(2);
        word(0x201), word(4), longWord(1), longWord(quint32(thumbAt));
        word(0x202), word(4), longWord(1), longWord(quint32(thumbnail.size()));
        longWord(0);
        out.append(thumbnail);
    }
    return out;
}

QByteArray withExif(const QByteArray& jpeg, const QByteArray& tiffBytes)
{
    return withSegments(jpeg, segment(0xE1, QByteArray("Exif\0\0", 6) + tiffBytes));
}

QByteArray plainJpeg(int width, int height, int components = 3, J_COLOR_SPACE space = JCS_RGB)
{
    return encode(width, height, components, space, pattern(width, height, components),
                  [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 60, TRUE); });
}

struct Device
{
    explicit Device(const QByteArray& data) : bytes(data), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
};

struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata{new MetaData};
    QImage preview;
};

Loaded load(const QByteArray& bytes)
{
    FileFormatJpeg format;
    Device device(bytes);
    Loaded out;
    out.ok = format.LoadPlane(&device.buffer, out.plane, out.profile, out.metadata, &out.preview, nullptr);
    EXPECT_TRUE(out.ok) << format.LastError().toStdString();
    return out;
}

QVariant stdValue(const Loaded& loaded, const char* key)
{
    return loaded.metadata->GetSection("/STD")->GetValue(key);
}

TEST(JpegProbe, RefusesWhatIsNoImageWithBadFileFormat)
{
    const QByteArray cases[] = {
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        QByteArray("\xFF\xD8\xFF\xE0\0", 5),
        QByteArray("hello", 5),
        fixture("tables-only.jpg"),
    };
    for (const QByteArray& bytes : cases) {
        FileFormatJpeg format;
        Device device(bytes);
        EXPECT_FALSE(format.CanLoadFile(&device.buffer)) << bytes.toHex().constData();
        EXPECT_EQ(QString("Bad File Format"), format.LastError()) << bytes.toHex().constData();
        EXPECT_TRUE(format.GetThumbnailSizes(&device.buffer).empty());
    }
    FileFormatJpeg format;
    Device device(fixture("s420.jpg"));
    EXPECT_TRUE(format.CanLoadFile(&device.buffer));
}

TEST(JpegProbe, OtherLibjpegMessagesStayUntranslated)
{
    QByteArray precision = fixture("s444.jpg");
    precision[precision.indexOf("\xFF\xC0") + 4] = 12;
    FileFormatJpeg format;
    Device device(precision);
    EXPECT_FALSE(format.CanLoadFile(&device.buffer));
    EXPECT_EQ(QString("Unsupported JPEG data precision 12"), format.LastError());
}

TEST(JpegInfo, FactsFollowColourAndOrientation)
{
    struct Case
    {
        const char* file;
        int width, height, samples, space;
    } cases[] = {
        {"s420.jpg", 67, 45, 3, ColorSpaceRGB},    {"gray.jpg", 67, 45, 1, ColorSpaceGray},
        {"cmyk.jpg", 67, 45, 4, ColorSpaceCMYK},   {"orient6.jpg", 45, 67, 3, ColorSpaceRGB},
        {"orient4.jpg", 67, 45, 3, ColorSpaceRGB},
    };
    for (const Case& k : cases) {
        FileFormatJpeg format;
        Device device(fixture(k.file));
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&device.buffer, info)) << k.file;
        EXPECT_EQ(k.width, info.width) << k.file;
        EXPECT_EQ(k.height, info.height) << k.file;
        EXPECT_EQ(8, info.bitsPerSample);
        EXPECT_EQ(k.samples, info.samplesPerPixel) << k.file;
        EXPECT_EQ(k.space, info.colorSpace) << k.file;
    }
}

// YCbCr loads as RGB with opaque alpha, turned upright; "STD" keeps the stored size.
TEST(JpegLoad, UprightRgbWithOpaqueAlphaAndStoredSize)
{
    const Loaded loaded = load(fixture("orient6.jpg"));
    EXPECT_EQ(45, loaded.plane.width());
    EXPECT_EQ(67, loaded.plane.height());
    EXPECT_EQ(ChannelSet::standardChannels(ColorSpaceRGB, true), loaded.plane.channelSet(3));
    unsigned char alpha = 0;
    EXPECT_TRUE(loaded.plane.channelReadOnly(ChannelAlpha)->isMonotone(&alpha));
    EXPECT_EQ(255, alpha);
    EXPECT_EQ(67, stdValue(loaded, "Width").toInt());
    EXPECT_EQ(45, stdValue(loaded, "Height").toInt());
    EXPECT_EQ(QString("JPEG"),
              loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString());
    EXPECT_FALSE(loaded.preview.isNull());
    // Smaller than the preview size: kept as decoded, upright.
    EXPECT_EQ(45, loaded.preview.width());
    EXPECT_EQ(67, loaded.preview.height());
}

// 1100 x 700, red left of x = 550 and blue right of it, turned by
// orientation 6 (the stored left becomes the top); no EXIF thumbnail. The
// preview comes from the one decode (reduction 2 keeps a side of at least
// 512): 256 pixels on its longer side, upright, red above and blue below.
TEST(JpegLoad, PreviewOfALargeImageIsReducedAndUpright)
{
    const int w = 1100, h = 700;
    QByteArray samples(w * h * 3, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = samples.data() + (y * w + x) * 3;
            p[0] = x < w / 2 ? char(220) : char(20);
            p[2] = x < w / 2 ? char(20) : char(220);
        }
    const Loaded loaded = load(withExif(encode(w, h, 3, JCS_RGB, samples), tiff({{274, 6}}, {})));
    EXPECT_EQ(h, loaded.plane.width());
    EXPECT_EQ(w, loaded.plane.height());
    ASSERT_FALSE(loaded.preview.isNull());
    EXPECT_EQ(256, loaded.preview.height());
    EXPECT_EQ(163, loaded.preview.width());
    const QColor top = loaded.preview.pixelColor(80, 30), bottom = loaded.preview.pixelColor(80, 225);
    EXPECT_GT(top.red(), 180);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 180);
    EXPECT_LT(bottom.red(), 60);
}

// A file cut part way opens with the rows that were whole and says so, in
// every coding; the whole file after it does not. Arithmetic coding reads a
// marker inside its data as zeros without a warning of its own, so only the
// early end of the data tells the cut.
TEST(JpegLoad, ACutFileKeepsItsDecodedRowsAndWarns)
{
    struct Coding
    {
        const char* name;
        bool progressive;
        bool arithmetic;
    } codings[] = {{"baseline", false, false},
                   {"progressive", true, false},
                   {"arithmetic", false, true},
                   {"progressive arithmetic", true, true}};
    for (const Coding& coding : codings) {
        const QByteArray whole =
            encode(128, 512, 3, JCS_RGB, pattern(128, 512, 3), [&](jpeg_compress_struct& info) {
                jpeg_set_quality(&info, 90, TRUE);
                if (coding.progressive) jpeg_simple_progression(&info);
                info.arith_code = coding.arithmetic ? TRUE : FALSE;
            });
        const Image reference = planeImage(load(whole).plane);
        for (const int percent : {10, 30, 50, 90}) {
            SCOPED_TRACE(std::string(coding.name) + " cut at " + std::to_string(percent) + " %");
            FileFormatJpeg format;
            Device device(whole.left(whole.size() * percent / 100));
            Loaded cut;
            ASSERT_TRUE(
                format.LoadPlane(&device.buffer, cut.plane, cut.profile, cut.metadata, nullptr, nullptr))
                << format.LastError().toStdString();
            EXPECT_EQ(format.LoadWarning().toStdString(),
                      FileFormatBase::IncompleteImageText().toStdString());
            EXPECT_EQ(cut.plane.height(), 512);
            if (!coding.progressive && percent >= 30) {
                // The first rows are the photograph's own.
                const Image top = planeImage(cut.plane);
                EXPECT_EQ(top.samples.left(128 * 3 * 16), reference.samples.left(128 * 3 * 16));
            }
        }
        FileFormatJpeg fresh;
        Device device(whole);
        Loaded complete;
        ASSERT_TRUE(fresh.LoadPlane(&device.buffer, complete.plane, complete.profile, complete.metadata,
                                    nullptr, nullptr));
        EXPECT_TRUE(fresh.LoadWarning().isEmpty()) << coding.name;
    }
}

// Where each scan's SOS marker starts: the marker segments are walked by
// their lengths and each scan's entropy-coded data up to the next marker.
std::vector<int> scanStarts(const QByteArray& jpeg)
{
    std::vector<int> starts;
    auto at = [&](int i) { return quint8(jpeg[i]); };
    int i = 2;
    while (i + 3 < jpeg.size() && at(i) == 0xFF) {
        const int code = at(i + 1);
        if (code == 0xD9) break;
        if (code == 0xDA) starts.push_back(i);
        i += 2 + (at(i + 2) << 8 | at(i + 3));
        if (code != 0xDA) continue;
        while (i + 1 < jpeg.size() && !(at(i) == 0xFF && at(i + 1) != 0 && (at(i + 1) & 0xF8) != 0xD0))
            ++i;
    }
    return starts;
}

// A file of several scans cut right before one of its later scans keeps the
// scans received, and says that the picture is incomplete. Cut only before
// its end marker, every scan is there: it opens without a word, in either
// coding.
TEST(JpegLoad, AFileCutBetweenTwoScansWarns)
{
    // One scan per colour component in sequential coding.
    static const jpeg_scan_info componentScans[] = {
        {1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
    struct Coding
    {
        const char* name;
        bool progressive;
        bool arithmetic;
        bool scanPerComponent;
    } codings[] = {{"progressive", true, false, false},
                   {"progressive arithmetic", true, true, false},
                   {"sequential, a scan per component", false, false, true},
                   {"arithmetic, a scan per component", false, true, true}};
    for (const Coding& coding : codings) {
        const QByteArray whole =
            encode(96, 80, 3, JCS_RGB, pattern(96, 80, 3), [&](jpeg_compress_struct& info) {
                jpeg_set_quality(&info, 90, TRUE);
                if (coding.progressive) jpeg_simple_progression(&info);
                if (coding.scanPerComponent) {
                    info.scan_info = componentScans;
                    info.num_scans = 3;
                }
                info.arith_code = coding.arithmetic ? TRUE : FALSE;
            });
        const std::vector<int> starts = scanStarts(whole);
        ASSERT_GE(starts.size(), 3u) << coding.name;
        for (size_t s = 1; s < starts.size(); ++s) {
            SCOPED_TRACE(std::string(coding.name) + " cut before scan " + std::to_string(s + 1));
            FileFormatJpeg format;
            Device device(whole.left(starts[s]));
            Loaded cut;
            ASSERT_TRUE(
                format.LoadPlane(&device.buffer, cut.plane, cut.profile, cut.metadata, nullptr, nullptr))
                << format.LastError().toStdString();
            EXPECT_EQ(format.LoadWarning().toStdString(),
                      FileFormatBase::IncompleteImageText().toStdString());
        }
        ASSERT_EQ(whole.right(2), QByteArray("\xFF\xD9"));
        FileFormatJpeg format;
        Device device(whole.left(whole.size() - 2));
        Loaded ended;
        ASSERT_TRUE(
            format.LoadPlane(&device.buffer, ended.plane, ended.profile, ended.metadata, nullptr, nullptr));
        EXPECT_TRUE(format.LoadWarning().isEmpty()) << coding.name << " without its end marker";
        EXPECT_EQ(planeImage(ended.plane).samples, planeImage(load(whole).plane).samples) << coding.name;
    }
}

// The arithmetic coder reads a few bytes past its last blocks' data, and
// encoders leave the final zeros of a scan out: a file without its end
// marker is whole, as a Huffman-coded one is, down to a flat picture whose
// scan ends long before its last blocks (320 x 240, the lower half one
// grey). Cut some way into the last rows' data, it is not.
TEST(JpegLoad, AnArithmeticFileMissingOnlyItsEndMarkerOpensWhole)
{
    QByteArray flat = pattern(320, 240, 3);
    flat.fill(char(128), 320 * 3 * 120);
    flat = flat.right(320 * 3 * 120) + flat.left(320 * 3 * 120);
    struct Coding
    {
        const char* name;
        QByteArray samples;
        bool progressive;
        int restartRows;
    } codings[] = {{"sequential", pattern(320, 240, 3), false, 0},
                   {"progressive", pattern(320, 240, 3), true, 0},
                   {"restart every row", pattern(320, 240, 3), false, 1},
                   {"flat lower half", flat, false, 0},
                   {"flat lower half, progressive", flat, true, 0}};
    for (const Coding& coding : codings) {
        for (const bool arithmetic : {false, true}) {
            SCOPED_TRACE(std::string(coding.name) + (arithmetic ? ", arithmetic" : ", Huffman"));
            const QByteArray whole =
                encode(320, 240, 3, JCS_RGB, coding.samples, [&](jpeg_compress_struct& info) {
                    jpeg_set_quality(&info, 90, TRUE);
                    if (coding.progressive) jpeg_simple_progression(&info);
                    info.restart_in_rows = coding.restartRows;
                    info.arith_code = arithmetic ? TRUE : FALSE;
                });
            ASSERT_EQ(whole.right(2), QByteArray("\xFF\xD9"));
            const QByteArray reference = planeImage(load(whole).plane).samples;
            FileFormatJpeg format;
            Device ended(whole.left(whole.size() - 2));
            Loaded plane;
            ASSERT_TRUE(format.LoadPlane(&ended.buffer, plane.plane, plane.profile, plane.metadata, nullptr,
                                         nullptr));
            EXPECT_TRUE(format.LoadWarning().isEmpty()) << format.LoadWarning().toStdString();
            EXPECT_TRUE(planeImage(plane.plane).samples == reference);

            if (coding.samples == flat) continue;
            FileFormatJpeg cutFormat;
            Device cut(whole.left(whole.size() - 300));
            Loaded damaged;
            ASSERT_TRUE(cutFormat.LoadPlane(&cut.buffer, damaged.plane, damaged.profile, damaged.metadata,
                                            nullptr, nullptr));
            EXPECT_EQ(cutFormat.LoadWarning().toStdString(),
                      FileFormatBase::IncompleteImageText().toStdString());
        }
    }
}

// A header that declares more blocks than the entropy-coded data could hold,
// or more samples than a channel takes, is refused before any plane is made.
TEST(JpegLoad, SizesTheDataCannotHoldAreRefused)
{
    const QByteArray small = plainJpeg(16, 16);
    const int sof = small.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    for (const quint16 side : {quint16(20000), quint16(65500)}) {
        QByteArray bytes = small;
        bytes[sof + 5] = char(side >> 8), bytes[sof + 6] = char(side & 0xFF);
        bytes[sof + 7] = char(side >> 8), bytes[sof + 8] = char(side & 0xFF);
        FileFormatJpeg format;
        Device device(bytes);
        Loaded out;
        EXPECT_FALSE(
            format.LoadPlane(&device.buffer, out.plane, out.profile, out.metadata, nullptr, nullptr));
        EXPECT_EQ(format.LastError().toStdString(),
                  side == 65500 ? "The picture is too large to open!" : "Damaged file!")
            << side;
        EXPECT_EQ(out.plane.width(), 0);
    }
}

// JFIF density first, EXIF's when valid; unit 1 or a zero resolution in EXIF change nothing.
TEST(JpegLoad, ResolutionFromJfifThenExif)
{
    const QByteArray cm = encode(16, 16, 3, JCS_RGB, pattern(16, 16, 3), [](jpeg_compress_struct& info) {
        info.density_unit = 2;
        info.X_density = 118;
        info.Y_density = 118;
    });
    struct Case
    {
        const char* name;
        QByteArray bytes;
        double x, y;
        int unit;
    } cases[] = {
        {"no density", fixture("s420.jpg"), 72, 72, 2},
        {"JFIF per cm", cm, 118, 118, 3},
        {"EXIF 300 inch", withExif(cm, tiff({{0x128, 2}}, {{0x11A, 300}, {0x11B, 300}})), 300, 300, 2},
        {"EXIF unit 1", withExif(cm, tiff({{0x128, 1}}, {{0x11A, 300}, {0x11B, 300}})), 118, 118, 3},
        {"EXIF zero", withExif(cm, tiff({{0x128, 2}}, {{0x11A, 0}, {0x11B, 300}})), 118, 118, 3},
    };
    for (const Case& k : cases) {
        const Loaded loaded = load(k.bytes);
        EXPECT_DOUBLE_EQ(k.x, stdValue(loaded, "XResolution").toDouble()) << k.name;
        EXPECT_DOUBLE_EQ(k.y, stdValue(loaded, "YResolution").toDouble()) << k.name;
        EXPECT_EQ(k.unit, stdValue(loaded, "ResolutionUnit").toInt()) << k.name;
    }
}

TEST(JpegLoad, ProfileFromChunksElseDefault)
{
    const Loaded withProfile = load(fixture("icc-chunks.jpg"));
    ASSERT_TRUE(withProfile.profile);
    const QString* description = withProfile.profile->Tag<QString>(CMM::Tags::desc);
    ASSERT_TRUE(description);
    EXPECT_FALSE(description->startsWith("sRGB")) << description->toStdString();

    const Loaded plain = load(fixture("s420.jpg"));
    ASSERT_TRUE(plain.profile);
    const QString* plainDescription = plain.profile->Tag<QString>(CMM::Tags::desc);
    ASSERT_TRUE(plainDescription);
    EXPECT_TRUE(plainDescription->startsWith("sRGB")) << plainDescription->toStdString();
    EXPECT_FALSE(plain.plane.profile());
}

TEST(JpegLoad, MetadataOfCommentsIptcXmpAndTwoExifs)
{
    const Loaded comment = load(fixture("comment.jpg"));
    EXPECT_EQ(QString::fromUtf8("caf\xc3\xa9"),
              comment.metadata->GetSection("/TEXT")->GetValue("0").toString());
    const Loaded iptc = load(fixture("iptc.jpg"));
    ASSERT_TRUE(iptc.metadata->IsExistSection("/IPTC"));
    const Loaded xmp = load(fixture("xmp.jpg"));
    EXPECT_TRUE(xmp.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray().contains("Harbour"));
    // The second Exif segment says 3: the plane is not turned a quarter.
    const Loaded two = load(fixture("two-exif.jpg"));
    EXPECT_EQ(67, two.plane.width());
}

// What a phone or a camera stores after the picture's data is named as left
// out, each part by what it is and only where the file holds it: the
// further images of an MPF index (an HDR gain map where the packet or an
// ISO 21496-1 block announces one; a reduced copy of the picture, as
// cameras store their preview, goes unnamed as the EXIF thumbnail does),
// the items of a packet's container directory and a motion photo's video,
// a maker's trailer at the file's end, and other data that none of these
// explain; an index, a directory or a trailer that cannot be read names no
// more than it shows, and padding or a line end names nothing.
TEST(JpegLoad, PartsAfterThePictureAreNamedAsLeftOut)
{
    // An MPF index after the segments given, in either byte order, listing
    // the picture and these images (attribute and bytes) after its data;
    // with `gone`, the images are not in the file.
    struct Image
    {
        quint32 attribute;
        QByteArray bytes;
    };
    const auto withImages = [](const QByteArray& jpeg, const QByteArray& before,
                               const std::vector<Image>& images, bool big = true, bool gone = false) {
        const auto index = [&](quint32 pictureLength, quint32 header) {
            QByteArray tiff(big ? "MM\0\x2A" : "II\x2A\0", 4);
            const auto add = [&](quint32 n, int bytes) {
                for (int i = 0; i < bytes; ++i)
                    tiff.append(char(n >> (8 * (big ? bytes - 1 - i : i))));
            };
            const quint32 count = quint32(images.size() + 1);
            add(8, 4);
            add(2, 2);
            add(0xB001, 2), add(4, 2), add(1, 4), add(count, 4);
            add(0xB002, 2), add(7, 2), add(16 * count, 4), add(8 + 2 + 2 * 12 + 4, 4);
            add(0, 4);
            add(0x20030000, 4), add(pictureLength, 4), add(0, 4), add(0, 4);
            quint32 at = pictureLength - header;
            for (const Image& image : images) {
                add(image.attribute, 4), add(quint32(image.bytes.size()), 4), add(at, 4), add(0, 4);
                at += quint32(image.bytes.size());
            }
            return segment(0xE2, QByteArray("MPF", 4) + tiff);
        };
        const int length = jpeg.size() + before.size() + index(0, 0).size();
        // SOI, the segments before, the index's marker, length and "MPF\0".
        const int header = 2 + before.size() + 8;
        QByteArray file = withSegments(jpeg, before + index(quint32(length), quint32(header)));
        if (!gone)
            for (const Image& image : images)
                file += image.bytes;
        return file;
    };
    // An index of the older form: the number of images and no entries.
    const auto mpfCount = [](quint32 images, quint32 directory = 8) {
        QByteArray index("MM\0\x2A", 4);
        const auto add = [&](quint32 n, int bytes) {
            for (int i = 0; i < bytes; ++i)
                index.append(char(n >> (8 * (bytes - 1 - i))));
        };
        add(directory, 4);
        add(1, 2), add(0xB001, 2), add(4, 2), add(1, 4), add(images, 4);
        return segment(0xE2, QByteArray("MPF", 4) + index);
    };
    const auto packet = [](const QByteArray& description) {
        return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) +
                                 "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                 "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                 "<rdf:Description rdf:about=\"\" " +
                                 description + "</rdf:RDF></x:xmpmeta>");
    };
    const QByteArray gainMap =
        packet("xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" hdrgm:Version=\"1.0\"/>");
    const QByteArray isoBlock = segment(0xE2, QByteArray("urn:iso:std:iso:ts:21496:-1\0\0\0\0\0", 32));
    const QByteArray video = packet("xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" "
                                    "GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"12\"/>");
    const QByteArray specialType = packet("xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" "
                                          "GCamera:SpecialTypeID=\"com.example.PORTRAIT\"/>");
    const QByteArray clip("\0\0\0\x18"
                          "ftypmp42",
                          12);
    const QByteArray image = plainJpeg(8, 8, 1, JCS_GRAYSCALE);
    // A container directory of the picture and one item of this meaning.
    const auto directory = [&packet](const char* semantic, const char* mime, int length) {
        return packet(
            QByteArray("xmlns:Container=\"http://ns.google.com/photos/1.0/container/\" "
                       "xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\">"
                       "<Container:Directory><rdf:Seq><rdf:li rdf:parseType=\"Resource\">"
                       "<Container:Item Item:Semantic=\"Primary\" Item:Mime=\"image/jpeg\"/></rdf:li>"
                       "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Semantic=\"") +
            semantic + "\" Item:Mime=\"" + mime + "\" Item:Length=\"" + QByteArray::number(length) +
            "\"/></rdf:li></rdf:Seq></Container:Directory></rdf:Description>");
    };
    // A trailer's directory of one entry of the given type, its length and "SEFT".
    const auto trailer = [](quint16 type, quint32 length, int padding = 0) {
        QByteArray bytes = QByteArray("SEFH") + QByteArray("\x6B\0\0\0\x01\0\0\0\0\0", 10);
        bytes.append(char(type & 0xFF)).append(char(type >> 8)).append(QByteArray("\x20\0\0\0\x10\0\0\0", 8));
        bytes += QByteArray(padding, '\0');
        for (int i = 0; i < 4; ++i)
            bytes.append(char(length >> (8 * i)));
        return bytes + "SEFT";
    };
    const QByteArray picture = plainJpeg(16, 16);
    const quint32 undefined = 0, largeThumbnail = 0x00010002, panorama = 0x00020001;
    const struct
    {
        const char* name;
        QByteArray file;
        QByteArray parts;
    } cases[] = {
        {"a plain picture", picture, {}},
        {"a gain map", withImages(picture, gainMap, {{undefined, image}}), "GainMap"},
        {"a gain map an ISO block announces", withImages(picture, isoBlock, {{undefined, image}}), "GainMap"},
        {"a second image of a little-endian index", withImages(picture, {}, {{panorama, image}}, false),
         "MpfImages"},
        {"a camera's preview", withImages(picture, {}, {{largeThumbnail, image}}), {}},
        {"the smaller preview", withImages(picture, {}, {{0x00010001, image}}, false), {}},
        {"a gain map after a preview",
         withImages(picture, gainMap, {{largeThumbnail, image}, {undefined, image}}), "GainMap"},
        {"images the index lists that are gone",
         withImages(picture, gainMap, {{undefined, image}}, true, true),
         {}},
        {"an image that is not where the index says",
         withImages(picture, {}, {{undefined, image}}, true, true) + QByteArray(2, '\0') + image,
         "TrailingData"},
        {"an index of the number of images alone", withSegments(picture, mpfCount(2)), {}},
        {"an index of the picture alone", withSegments(picture, mpfCount(1)), {}},
        {"an index whose directory lies past it", withSegments(picture, mpfCount(2, 4000)), {}},
        // A trailer of the video alone is named once, as the video.
        {"a trailer with a video", picture + trailer(0x0A30, 24), "MotionPhotoVideo"},
        {"a trailer with a capture time", picture + trailer(0x0A01, 24), "PhoneTrailer"},
        {"a trailer whose length is past the file", picture + trailer(0x0A30, 0xFFFFFFF0u), "PhoneTrailer"},
        // Other readers take directories shorter than 64 KiB; a longer one is
        // named as a trailer without a look inside.
        {"a directory of the longest length read", picture + trailer(0x0A30, 0xFFFF, 0xFFFF - 24),
         "MotionPhotoVideo"},
        {"a directory just past it", picture + trailer(0x0A30, 0x10000, 0x10000 - 24), "PhoneTrailer"},
        {"another maker's data", picture + QByteArray("vendor data\0\1\2", 14), "TrailingData"},
        {"padding", picture + QByteArray(64, '\0') + QByteArray(16, char(0xFF)), {}},
        {"a line end", picture + "\r\n", {}},
        {"a video the packet points at", withSegments(picture, video) + clip, "MotionPhotoVideo"},
        {"a video the packet points at that is gone", withSegments(picture, video), {}},
        {"data after a packet that gives the kind of picture alone",
         withSegments(picture, specialType) + QByteArray(2048, 'x'), "TrailingData"},
        {"a directory's depth map",
         withSegments(picture, directory("Depth", "image/jpeg", image.size())) + image, "MpfImages"},
        {"a directory's gain map",
         withSegments(picture, directory("GainMap", "image/jpeg", image.size())) + image, "GainMap"},
        {"a directory's video after other data",
         withSegments(picture, directory("MotionPhoto", "video/mp4", clip.size())) + "other" + clip,
         "MotionPhotoVideo,TrailingData"},
        {"a directory whose items are gone",
         withSegments(picture, directory("Depth", "image/jpeg", image.size())),
         {}},
    };
    for (const auto& c : cases) {
        const Loaded loaded = load(c.file);
        ASSERT_TRUE(loaded.ok) << c.name;
        const MetaDataSection::Ptr& tmp = loaded.metadata->GetSection("/TMP");
        EXPECT_EQ(c.parts, tmp && tmp->IsExistValue("LeftOutParts")
                               ? tmp->GetValue("LeftOutParts").toByteArray()
                               : QByteArray())
            << c.name;
    }
}

TEST(JpegMetaInfo, FalseAndUntouchedWithoutMetadataSegments)
{
    FileFormatJpeg format;
    Device device(fixture("s420.jpg"));
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/Mine").data()->SetValue("Kept", 1);
    EXPECT_FALSE(format.LoadMetaInfo(&device.buffer, metadata));
    EXPECT_FALSE(metadata->IsExistSection("/STD"));

    Device iptc(fixture("iptc.jpg"));
    ASSERT_TRUE(format.LoadMetaInfo(&iptc.buffer, metadata));
    EXPECT_EQ(72, metadata->GetSection("/STD")->GetValue("XResolution").toInt());
    EXPECT_TRUE(metadata->IsExistSection("/Mine"));
}

// The EXIF thumbnail counts when its orientation matches the image's.
TEST(JpegThumbnail, ExifThumbnailListedOnlyWithTheImagesAspect)
{
    const QByteArray image = plainJpeg(64, 48);
    const QByteArray landscape = withExif(image, tiff({{0x112, 1}}, {}, plainJpeg(40, 30)));
    const QByteArray portrait = withExif(image, tiff({{0x112, 1}}, {}, plainJpeg(30, 40)));
    FileFormatJpeg format;
    Device a(landscape);
    const std::list<SizeT<int>> sizes = format.GetThumbnailSizes(&a.buffer);
    ASSERT_EQ(2u, sizes.size());
    EXPECT_EQ(40, sizes.back().width);
    Device b(portrait);
    EXPECT_EQ(1u, format.GetThumbnailSizes(&b.buffer).size());

    QImage thumbnail;
    Device c(landscape);
    ASSERT_TRUE(format.LoadThumbnail(&c.buffer, thumbnail, 32, nullptr));
    EXPECT_EQ(32, thumbnail.width());
    Device d(portrait);
    ASSERT_TRUE(format.LoadThumbnail(&d.buffer, thumbnail, 32, nullptr));
    EXPECT_EQ(32, thumbnail.width());
}

// Counts the rows a decode steps through, which tells the reduction chosen.
class RowCounter : public ProgressData
{
public:
    void incStep() override
    {
        ++rows;
        ProgressData::incStep();
    }
    int rows = 0;
};

TEST(JpegThumbnail, ReductionKeepsOneSideAtLeastTheSize)
{
    struct Case
    {
        int width, height;
        unsigned size;
        int rows;
    } cases[] = {
        {1000, 800, 256, 400},  // 1/2
        {600, 400, 256, 200},   // 1/2: 300 is still at least 256
        {2048, 1024, 256, 128}, // 1/8
        {200, 100, 256, 100},   // full size
    };
    for (const Case& k : cases) {
        FileFormatJpeg format;
        Device device(encode(k.width, k.height, 1, JCS_GRAYSCALE, QByteArray(k.width * k.height, '\x40')));
        RowCounter progress;
        QImage thumbnail;
        ASSERT_TRUE(format.LoadThumbnail(&device.buffer, thumbnail, k.size, &progress));
        EXPECT_EQ(k.rows, progress.rows) << k.width << " x " << k.height;
    }
}

TEST(JpegLoad, CanceledByUser)
{
    FileFormatJpeg format;
    Device device(fixture("s420.jpg"));
    ProgressData progress;
    progress.stop = true;
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&device.buffer, plane, profile, metadata, nullptr, &progress));
    EXPECT_EQ(QString("Canceled by user"), format.LastError());
}

} // namespace
