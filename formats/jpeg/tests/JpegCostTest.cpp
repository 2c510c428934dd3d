// Files whose metadata, header or scans once cost the reader far more than
// their size, and what the reader keeps of them; the flat arithmetic-coded
// pictures that must open whatever their size and the cut ones whose
// missing data must show.
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/XmlReadingCost.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "color/xform/cProfile.h"
#include "document/metadata/MetaDataSection.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;
using namespace jpegcrafted;

namespace {

struct Opened
{
    bool ok = false;
    QString error;
    QString warning;
    PixelPlane plane;
    shared_ptr<MetaData> metadata{new MetaData};
};

Opened open(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    FileFormatJpeg format;
    Opened out;
    SmartPtr<CMM::cProfile> profile;
    out.ok = format.LoadPlane(&buffer, out.plane, profile, out.metadata, nullptr, nullptr);
    out.error = format.LastError();
    out.warning = format.LoadWarning();
    return out;
}

// The file dialog's thumbnail of the bytes, none where it failed.
QImage thumbnailOf(QByteArray bytes, unsigned size)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatJpeg format;
    QImage image;
    EXPECT_TRUE(format.LoadThumbnail(&buffer, image, size, nullptr)) << format.LastError().toStdString();
    return image;
}

QByteArray xmpOf(const Opened& opened)
{
    const MetaDataSection::Ptr& section = opened.metadata->GetSection("/XMP");
    return section ? section->GetValue("XMP").toByteArray() : QByteArray();
}

// The parts after the picture the reader named as left out.
QByteArray leftOutParts(const Opened& opened)
{
    const MetaDataSection::Ptr& section = opened.metadata->GetSection("/TMP");
    return section ? section->GetValue("LeftOutParts").toByteArray() : QByteArray();
}

QByteArray small()
{
    return encode(32, 24, 3, JCS_RGB, pattern(32, 24, 3));
}

// A packet with nothing in its frame adds nothing and takes nothing away;
// one that is no XML is named and the others still combine.
TEST(JpegXmpPackets, WhatCannotBeCombinedIsNamedAndTheRestKept)
{
    const QByteArray rated = xmpPacket("xmp:Rating=\"4\" dc:creator=\"Jane\"");
    const QByteArray empty =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"></rdf:RDF></x:xmpmeta>";
    const QByteArray labelled = xmpPacket("xmp:Label=\"Blue\"");
    struct Case
    {
        const char* name;
        QByteArray segments;
        QByteArrayList kept;
        bool named;
    } cases[] = {
        {"rated, then an empty frame",
         xmpSegment(rated) + xmpSegment(empty),
         {"Rating=\"4\"", "Jane"},
         false},
        {"an empty frame, then rated",
         xmpSegment(empty) + xmpSegment(rated),
         {"Rating=\"4\"", "Jane"},
         false},
        {"rated, no XML, labelled",
         xmpSegment(rated) + xmpSegment("<not xml") + xmpSegment(labelled),
         {"Rating=\"4\"", "Jane", "Blue"},
         true},
        {"rated, labelled, no XML last",
         xmpSegment(rated) + xmpSegment(labelled) + xmpSegment("<x:xmpmeta>"),
         {"Rating=\"4\"", "Jane", "Blue"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = open(withSegments(small(), c.segments));
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        const QByteArray xmp = xmpOf(opened);
        for (const QByteArray& value : c.kept)
            EXPECT_TRUE(xmp.contains(value)) << value.constData() << " in " << xmp.constData();
        EXPECT_EQ(opened.warning.contains("XMP"), c.named) << opened.warning.toStdString();
    }
    EXPECT_EQ(CombineXmp(rated, empty), rated);
}

// Two hundred packets give one, read once each: the last value of a property
// stands, the others' own properties stay.
TEST(JpegXmpPackets, ManyPacketsCombineIntoOne)
{
    QByteArray segments;
    for (int i = 0; i < 200; ++i)
        segments += xmpSegment(xmpPacket("xmp:Label=\"label " + QByteArray::number(i) + "\" dc:p" +
                                         QByteArray::number(i) + "=\"own " + QByteArray::number(i) + "\""));
    const Opened opened = open(withSegments(small(), segments));
    ASSERT_TRUE(opened.ok);
    const QByteArray xmp = xmpOf(opened);
    EXPECT_TRUE(xmp.contains("label 199"));
    EXPECT_FALSE(xmp.contains("\"label 0\""));
    EXPECT_TRUE(xmp.contains("own 0"));
    EXPECT_TRUE(xmp.contains("own 199"));
    EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
    // Nothing grows by the copies: one description a packet at most.
    EXPECT_LE(xmp.count("<rdf:Description"), 200);
}

// Comments past the thousandth are counted, not kept, and named.
TEST(JpegComments, ThousandsOfCommentsKeepTheFirstAndNameTheRest)
{
    const Opened many = open(manyComments(small(), 5000));
    ASSERT_TRUE(many.ok);
    const MetaDataSection::Ptr& text = many.metadata->GetSection("/TEXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->values().size(), 1000u);
    EXPECT_TRUE(many.warning.contains("4000")) << many.warning.toStdString();

    const Opened two = open(withSegments(small(), segment(0xFE, "first") + segment(0xFE, "second")));
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.metadata->GetSection("/TEXT")->values().size(), 2u);
    EXPECT_TRUE(two.warning.isEmpty());
}

// A header that declares more samples than a channel takes is refused
// before any plane is made, in either coding; a Huffman-coded one also when
// its data could not hold the blocks declared, whatever the metadata before
// the frame.
TEST(JpegArithmeticSize, DeclarationsPastTheSizeLimitsAreRefused)
{
    for (const bool progressive : {false, true}) {
        const QByteArray tiny =
            encode(16, 16, 3, JCS_RGB, pattern(16, 16, 3), [&](jpeg_compress_struct& info) {
                info.arith_code = TRUE;
                if (progressive) jpeg_simple_progression(&info);
            });
        // 46341 x 46341 is the smallest square past 2^31 samples; libjpeg
        // reads no side beyond 65500.
        for (const quint16 side : {quint16(46341), quint16(65500)}) {
            const Opened opened = open(declaringSize(tiny, side));
            EXPECT_FALSE(opened.ok) << side << (progressive ? " progressive" : "");
            EXPECT_EQ(opened.error.toStdString(), "The picture is too large to open!");
        }
    }
    const QByteArray huffman = encode(16, 16, 3, JCS_RGB, pattern(16, 16, 3));
    const Opened padded = open(manyComments(declaringSize(huffman, 16000), 20000));
    EXPECT_FALSE(padded.ok);
    EXPECT_EQ(padded.error.toStdString(), "Damaged file!");
}

// A valid flat square of the smallest side past 2^31 samples is too large to
// open, not damaged, and nothing of it is decoded; one a side smaller passes
// the same check.
TEST(JpegArithmeticSize, AFlatSquareJustPastTheSampleLimitIsTooLargeToOpen)
{
    const QByteArray past = fixture("flat-arithmetic-46341.jpg");
    ASSERT_FALSE(past.isEmpty());
    const Opened opened = open(past);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.error.toStdString(), "The picture is too large to open!");
    EXPECT_EQ(opened.plane.width(), 0);

    QByteArray inside = fixture("flat-arithmetic-46340.jpg");
    ASSERT_FALSE(inside.isEmpty());
    QBuffer buffer(&inside);
    buffer.open(QIODevice::ReadOnly);
    JpegFileStruct file(&buffer, true);
    file.ReadHeader(true, false);
    EXPECT_EQ(file.Width(), 46340u);
    EXPECT_NO_THROW(file.CheckDecodedSize());
}

// The adaptive arithmetic coder spends about a hundred bytes on a flat
// picture of any size, so the bytes cannot tell such a file from a crafted
// one: flat pictures well past four megapixels, as a writer makes them,
// open whole and give the file dialog its thumbnail, as any picture of
// their size does.
TEST(JpegArithmeticSize, FlatPicturesOfAnySizeOpen)
{
    struct Case
    {
        const char* name;
        int width, height, components;
        char value;
        bool load;
    } cases[] = {{"a flat 5 MP colour picture", 2592, 1944, 3, char(90), true},
                 {"a blank A4 page at 300 dpi", 2480, 3508, 1, char(255), true},
                 {"a white 24 MP frame", 6000, 4000, 3, char(255), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray flat =
            encode(c.width, c.height, c.components, c.components == 3 ? JCS_RGB : JCS_GRAYSCALE,
                   QByteArray(c.width * c.height * c.components, c.value),
                   [](jpeg_compress_struct& info) { info.arith_code = TRUE; });
        ASSERT_LT(flat.size(), 1000);
        if (c.load) {
            const Opened opened = open(flat);
            ASSERT_TRUE(opened.ok) << opened.error.toStdString();
            EXPECT_EQ(opened.plane.width(), c.width);
            EXPECT_EQ(opened.plane.height(), c.height);
            EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
            const Image image = planeImage(opened.plane);
            EXPECT_EQ(image.samples.count(c.value), image.samples.size());
        }
        QByteArray data = flat;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        FileFormatJpeg format;
        QImage thumbnail;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 256, nullptr))
            << format.LastError().toStdString();
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 256);
    }
}

// A grey picture in two progressive scans, its DC and then all of its AC at
// full precision, as libjpeg writes it; in colour, the DC of the three
// components in one scan and the AC of each in a scan of its own.
QByteArray progressiveAtFullPrecision(const QByteArray& samples, int components, bool arithmetic)
{
    static const jpeg_scan_info grey[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    static const jpeg_scan_info colour[] = {
        {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}};
    return encode(48, 32, components, components == 3 ? JCS_RGB : JCS_GRAYSCALE, samples,
                  [&](jpeg_compress_struct& info) {
                      jpeg_set_quality(&info, 90, TRUE);
                      for (int c = 0; c < info.num_components; ++c)
                          info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
                      info.scan_info = components == 3 ? colour : grey;
                      info.num_scans = components == 3 ? 4 : 2;
                      info.arith_code = arithmetic ? TRUE : FALSE;
                  });
}

QByteArray otherPattern(int width, int height, int components)
{
    QByteArray samples(width * height * components, '\0');
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i * 37 + (i / 7) * 11) & 0xFF);
    return samples;
}

// The scans of a file may walk the whole picture's blocks a thousand times,
// however many scans that takes: each AC scan of a colour component walks a
// third of them. A scan that would walk more is not read, nor any after it:
// the picture is that of the scans read, with the incomplete-image warning.
// A scan repeated gives the coefficients it gave before; the last scan of
// each file adds another picture's AC, so whether it was read shows.
TEST(JpegScans, ScansPastAThousandPassesAreLeftOutWithTheWarning)
{
    struct Case
    {
        const char* name;
        int components;
        int repeated; // the scan repeated: the AC scan of one component
        int times;
        bool whole;
    } cases[] = {{"grey, 1000 scans", 1, 1, 997, true},
                 {"grey, 1001 scans", 1, 1, 998, false},
                 {"colour, 2998 scans, 1000 passes", 3, 2, 2993, true},
                 {"colour, 2999 scans, 1000 passes and a third", 3, 2, 2994, false}};
    for (const bool arithmetic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (arithmetic ? ", arithmetic" : ", Huffman"));
            const QByteArray mine =
                progressiveAtFullPrecision(pattern(48, 32, c.components), c.components, arithmetic);
            const ScanParts parts = splitScans(mine);
            const ScanParts other = splitScans(
                progressiveAtFullPrecision(otherPattern(48, 32, c.components), c.components, arithmetic));
            ASSERT_EQ(parts.scans.size(), c.components == 3 ? 4u : 2u);
            ASSERT_EQ(other.scans.size(), parts.scans.size());
            const QByteArray last = other.scans[std::size_t(c.repeated)];
            const Image own = planeImage(open(mine).plane);
            const Image withLast = planeImage(open(withRepeatedScan(parts, c.repeated, 0, last)).plane);
            ASSERT_NE(own.samples, withLast.samples);

            const QByteArray file = withRepeatedScan(parts, c.repeated, c.times, last);
            const Opened opened = open(file);
            ASSERT_TRUE(opened.ok) << opened.error.toStdString();
            // The scans left out are the picture's, which the warning tells
            // of, and no data after it; another program's after them is.
            EXPECT_EQ(leftOutParts(opened), QByteArray());
            EXPECT_EQ(leftOutParts(open(file + QByteArray("vendor\0data", 11))), QByteArray("TrailingData"));
            if (c.whole) {
                EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
                EXPECT_TRUE(planeImage(opened.plane).samples == withLast.samples);
            } else {
                EXPECT_EQ(opened.warning.toStdString(), FileFormatBase::IncompleteImageText().toStdString());
                EXPECT_TRUE(planeImage(opened.plane).samples == own.samples);
            }

            // The file dialog's thumbnail decodes the same scans.
            QByteArray data = file;
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            FileFormatJpeg format;
            QImage thumbnail;
            EXPECT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 32, nullptr))
                << format.LastError().toStdString();
        }
    }
}

// Bindings around thousands of empty frames in an extension cost one pass.
TEST(JpegExtendedXmp, ScopesAroundManyFramesReadOnce)
{
    const Opened opened = open(extendedXmpScopes(small(), 300, 3000));
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    EXPECT_FALSE(xmpOf(opened).isEmpty());
    EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
}

// "An extension of 300,000 empty tags (1.2 MB), past the 262,144 tokens a
// packet was once read with": the markup a packet may hold grows with its
// bytes, so it merges whole, as one of ordinary size does.
TEST(JpegExtendedXmp, AnExtensionOfAnyLengthMerges)
{
    for (const int tags : {300000, 1000}) {
        const Opened opened = open(extendedXmpTags(small(), tags));
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        EXPECT_TRUE(opened.warning.isEmpty()) << tags << ": " << opened.warning.toStdString();
        const QByteArray xmp = xmpOf(opened);
        EXPECT_FALSE(xmp.contains("HasExtendedXMP")) << tags;
        EXPECT_EQ(xmp.count("<a/>"), tags);
    }
}

// "One description of 50,000 attributes (590 KB) in an extension, and one
// of 6,500, just past the bound": Qt's reader would compare each with every
// earlier one, so the extension is left out and named and the standard
// packet stays; 4,000 attributes, within the bound in a packet of any
// length, merge.
TEST(JpegExtendedXmp, AnExtensionOfTooManyAttributesInOneTagIsNamed)
{
    for (const int attributes : {50000, 6500}) {
        const Opened many = open(extendedXmpAttributes(small(), attributes));
        ASSERT_TRUE(many.ok) << many.error.toStdString();
        EXPECT_TRUE(many.warning.contains("XMP")) << attributes << ": " << many.warning.toStdString();
        EXPECT_TRUE(xmpOf(many).contains("HasExtendedXMP"));
        EXPECT_FALSE(xmpOf(many).contains("a:p10=")) << attributes;
    }

    const Opened within = open(extendedXmpAttributes(small(), 4000));
    ASSERT_TRUE(within.ok);
    EXPECT_TRUE(within.warning.isEmpty()) << within.warning.toStdString();
    EXPECT_TRUE(xmpOf(within).contains("a:p3999="));
    EXPECT_TRUE(xmpOf(within).contains("<a:title>Harbour</a:title>"));
}

// "25,000 nested declarations around 150,000 unprefixed empty elements",
// here 2,000 around 20,000: Qt's reader looks up the empty prefix of each
// element among every binding in scope, so the extension is left out and
// named, and the standard packet stays.
TEST(JpegExtendedXmp, DeclarationsNestedAroundUnprefixedElementsAreNamed)
{
    const Opened opened = open(extendedXmpNestedScopes(small(), 2000, 20000));
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    EXPECT_TRUE(opened.warning.contains("XMP")) << opened.warning.toStdString();
    EXPECT_TRUE(xmpOf(opened).contains("HasExtendedXMP"));
    EXPECT_FALSE(xmpOf(opened).contains("<e/>"));
}

// A description that binds 1,000 namespaces after its own, so that Qt's
// reader finds each of its properties below all of them: just within the
// bound the extension merges whole, one property more and it is named.
TEST(JpegExtendedXmp, PropertiesFoundBelowManyBindingsMergeUpToTheBound)
{
    auto within = [](int properties) { return XmlWithinReaderBound(deepPrefixExtension(1000, properties)); };
    int low = 0;       // within the bound
    int high = 100000; // past it
    ASSERT_TRUE(within(low));
    ASSERT_FALSE(within(high));
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (within(middle) ? low : high) = middle;
    }

    const Opened merged = open(withExtendedXmp(small(), deepPrefixExtension(1000, low)));
    ASSERT_TRUE(merged.ok) << merged.error.toStdString();
    EXPECT_TRUE(merged.warning.isEmpty()) << low << ": " << merged.warning.toStdString();
    EXPECT_TRUE(xmpOf(merged).contains("<a:v" + QByteArray::number(low - 1) + ">"));
    EXPECT_TRUE(xmpOf(merged).contains("<a:title>Harbour</a:title>"));

    const Opened named = open(withExtendedXmp(small(), deepPrefixExtension(1000, high)));
    ASSERT_TRUE(named.ok) << named.error.toStdString();
    EXPECT_TRUE(named.warning.contains("XMP")) << high << ": " << named.warning.toStdString();
    EXPECT_TRUE(xmpOf(named).contains("HasExtendedXMP"));
    EXPECT_FALSE(xmpOf(named).contains("<a:v0>"));
}

// An arithmetic file cut some bytes into its last scan has lost data: it
// opens with the warning; whole without its end marker it opens without one
// (the flat tails that need the most zeros are in FileFormatJpegTest). A
// last DC refinement codes each block's bit at a fixed estimate, so that an
// intact flat tail of it is any number of zeros: a cut there cannot show.
TEST(JpegArithmeticCut, ACutLastScanWarns)
{
    static const jpeg_scan_info dcRefinedLast[] = {{3, {0, 1, 2}, 0, 0, 0, 1},
                                                   {1, {0}, 1, 63, 0, 0},
                                                   {1, {1}, 1, 63, 0, 0},
                                                   {1, {2}, 1, 63, 0, 0},
                                                   {3, {0, 1, 2}, 0, 0, 1, 0}};
    static const jpeg_scan_info acFirstLast[] = {
        {3, {0, 1, 2}, 0, 0, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    struct Kind
    {
        const char* name;
        int scans;
        const jpeg_scan_info* script;
        bool progressive;
        bool cutShows;
    } kinds[] = {{"sequential", 0, nullptr, false, true},
                 {"progressive, AC refinement last", 0, nullptr, true, true},
                 {"progressive, AC first last", 4, acFirstLast, false, true},
                 {"progressive, DC refinement last", 5, dcRefinedLast, false, false}};
    for (const Kind& kind : kinds) {
        const QByteArray whole =
            encode(160, 120, 3, JCS_RGB, pattern(160, 120, 3), [&](jpeg_compress_struct& info) {
                jpeg_set_quality(&info, 90, TRUE);
                info.arith_code = TRUE;
                if (kind.progressive) jpeg_simple_progression(&info);
                if (kind.script) {
                    info.scan_info = kind.script;
                    info.num_scans = kind.scans;
                }
            });
        ASSERT_EQ(whole.right(2), QByteArray("\xFF\xD9"));
        const QByteArray data = whole.left(whole.size() - 2);
        const Opened ended = open(data);
        ASSERT_TRUE(ended.ok);
        EXPECT_TRUE(ended.warning.isEmpty()) << kind.name;
        if (!kind.cutShows) continue;
        for (const int cut : {12, 16, 24, 32}) {
            SCOPED_TRACE(std::string(kind.name) + ", cut by " + std::to_string(cut));
            const Opened opened = open(data.left(data.size() - cut));
            ASSERT_TRUE(opened.ok);
            EXPECT_EQ(opened.warning.toStdString(), FileFormatBase::IncompleteImageText().toStdString());
        }
    }
}

// The scans of valid progressive files of flat pictures, the least data
// any scan holds, as the tools write them: every one opens whole, also
// with a script coding each coefficient in a scan of its own and one a
// scan past that, and libjpeg's bit-by-bit progression a step past the
// hundred that walk free, which the file's bytes pay for.
TEST(JpegScans, ValidProgressionsOfFlatPicturesOpenWhole)
{
    QTemporaryDir dir;
    const auto script = [&](const QByteArray& text) {
        const QString path = dir.path() + "/script" + QString::number(qHash(text)) + ".txt";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    };
    QByteArray eachCoefficient = "0: 0 0 0 0;\n";
    for (int k = 1; k < 64; ++k)
        eachCoefficient += "0: " + QByteArray::number(k) + " " + QByteArray::number(k) + " 0 0;\n";
    const QByteArray oneMore = "0: 0 0 0 1;\n" + eachCoefficient.mid(12) + "0: 0 0 1 0;\n";
    const QByteArray refined = "0 1 2: 0 0 0 1;\n0: 1 5 0 2;\n2: 1 63 0 1;\n1: 1 63 0 1;\n0: 6 63 0 2;\n"
                               "0: 1 63 2 1;\n0 1 2: 0 0 1 0;\n2: 1 63 1 0;\n1: 1 63 1 0;\n0: 1 63 1 0;\n";
    const QByteArray grey = "P5\n512 512\n255\n" + QByteArray(512 * 512, char(200));
    const QByteArray colour = "P6\n512 512\n255\n" + QByteArray(512 * 512 * 3, char(120));
    const QByteArray baseline = runTool("cjpeg", {"-grayscale"}, grey);
    const QByteArray baselineColour = runTool("cjpeg", {"-sample", "1x1"}, colour);
    ASSERT_FALSE(baseline.isEmpty());
    struct Case
    {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"cjpeg -progressive, grey", runTool("cjpeg", {"-grayscale", "-progressive"}, grey)},
        {"cjpeg -progressive, colour", runTool("cjpeg", {"-progressive"}, colour)},
        {"cjpeg -progressive -arithmetic", runTool("cjpeg", {"-progressive", "-arithmetic"}, colour)},
        {"jpegtran, a scan for each coefficient",
         runTool("jpegtran", {"-scans", script(eachCoefficient)}, baseline)},
        {"jpegtran, a scan past that", runTool("jpegtran", {"-scans", script(oneMore)}, baseline)},
        {"jpegtran, successive approximation",
         runTool("jpegtran", {"-scans", script(refined)}, baselineColour)},
        {"jpegtran, successive approximation, arithmetic",
         runTool("jpegtran", {"-arithmetic", "-scans", script(refined)}, baselineColour)},
        {"libjpeg, 101 steps", bitByBitScans(512, 101, false)},
        {"libjpeg, 101 steps, arithmetic", bitByBitScans(512, 101, true)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.file.size(), 100);
        const Opened opened = open(c.file);
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        EXPECT_EQ(opened.plane.width(), 512);
        EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
    }
}

// Every progression the tools write from a photograph, up to the hundred
// scans their scripts take, in grey and every sampling, Huffman- and
// arithmetic-coded, by cjpeg from the samples and by jpegtran from a
// baseline file, opens whole without a word and equal to djpeg's, and the
// file dialog's thumbnail is that of the same coefficients in one scan.
// Most scans of such a file hold little, so that its bytes pay for few
// walks past its own: those are the steps of its progression.
TEST(JpegScans, ProgressionsOfAPhotographUpToAHundredScansOpenAsDjpegReadsThem)
{
    const QByteArray photo = smoothPhotograph("1/2");
    if (photo.isEmpty()) GTEST_SKIP() << "no photograph of the mate-backgrounds package installed";
    QTemporaryDir dir;
    const auto scriptFile = [&](bool grey) {
        const QString path = dir.path() + (grey ? "/grey.txt" : "/colour.txt");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(hundredScanScript(grey));
        return path;
    };
    const QString greyScript = scriptFile(true), colourScript = scriptFile(false);
    struct Case
    {
        const char* name;
        QStringList sampling;
        bool jpegtran;
    } cases[] = {{"grey", {"-grayscale"}, false},          {"4:2:0", {"-sample", "2x2"}, false},
                 {"4x2", {"-sample", "4x2"}, false},       {"4:4:4", {"-sample", "1x1"}, false},
                 {"grey, jpegtran", {"-grayscale"}, true}, {"4x2, jpegtran", {"-sample", "4x2"}, true}};
    for (const bool arithmetic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (arithmetic ? ", arithmetic" : ", Huffman"));
            const bool grey = c.sampling.front() == "-grayscale";
            QStringList coding = arithmetic ? QStringList{"-arithmetic"} : QStringList{};
            coding << "-scans" << (grey ? greyScript : colourScript);
            const QStringList quality = {"-quality", "50"};
            const QByteArray file =
                c.jpegtran ? runTool("jpegtran", coding, runTool("cjpeg", quality + c.sampling, photo))
                           : runTool("cjpeg", quality + c.sampling + coding, photo);
            ASSERT_EQ(splitScans(file).scans.size(), 100u);
            const Image expected = parsePnm(runTool("djpeg", {"-pnm"}, file));
            ASSERT_EQ(expected.width, 960);

            const Opened opened = open(file);
            ASSERT_TRUE(opened.ok) << opened.error.toStdString();
            EXPECT_TRUE(opened.warning.isEmpty()) << opened.warning.toStdString();
            const Image image = planeImage(opened.plane);
            EXPECT_EQ(image.width, expected.width);
            EXPECT_EQ(image.components, expected.components);
            EXPECT_TRUE(image.samples == expected.samples);

            const QByteArray sequential = runTool("jpegtran", {"-copy", "none"}, file);
            ASSERT_EQ(splitScans(sequential).scans.size(), 1u);
            EXPECT_TRUE(thumbnailOf(file, 256) == thumbnailOf(sequential, 256));
        }
    }
}

// Scans that hold nothing walk the picture as any scan does: past the
// steps of its progression that every decode may walk, the file's bytes
// pay for the walks, so that a small file of many empty scans over a large
// picture has its later scans left out, in either coding, in the window
// and in the dialog: a thousand scans repeating one, whose picture is
// whole after the first two, and the 704 steps of the longest progression,
// whose picture is that of the scans read.
TEST(JpegScans, EmptyScansPastWhatTheBytesPayForAreLeftOut)
{
    for (const bool arithmetic : {false, true}) {
        SCOPED_TRACE(arithmetic ? "arithmetic" : "Huffman");
        for (const bool repeated : {true, false}) {
            SCOPED_TRACE(repeated ? "a thousand scans, one repeated" : "704 steps");
            const QByteArray file =
                repeated ? repeatedAcScans(512, 1000, arithmetic) : bitByBitScans(512, 704, arithmetic);
            ASSERT_LT(file.size(), 64 * 1024);
            const Opened opened = open(file);
            ASSERT_TRUE(opened.ok) << opened.error.toStdString();
            EXPECT_EQ(opened.warning.toStdString(), FileFormatBase::IncompleteImageText().toStdString());
            const Image image = planeImage(opened.plane);
            if (repeated) {
                EXPECT_EQ(image.samples.count(char(90)), image.samples.size());
            }
            EXPECT_FALSE(thumbnailOf(file, 64).isNull());
        }
    }
}

// A progressive decode holds the coefficients of the whole frame, two bytes
// a sample: a valid grey picture whose coefficients take just past 512 MiB
// opens (as the dialog's thumbnail here, which reads them all at any
// scale), and sides past libjpeg's own limit are too large to open, in
// those words.
TEST(JpegLargeProgressive, CoefficientsAreThePicturesOwnCost)
{
    const int width = 16384, height = 16400;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width, 77);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray large(reinterpret_cast<const char*>(bytes), int(size));
    std::free(bytes);
    ASSERT_GT(2048ull * 2050 * 128, 512ull * 1024 * 1024);
    {
        QBuffer buffer(&large);
        buffer.open(QIODevice::ReadOnly);
        FileFormatJpeg format;
        QImage thumbnail;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 256, nullptr))
            << format.LastError().toStdString();
        EXPECT_EQ(thumbnail.width(), 256);
        EXPECT_EQ(qGray(thumbnail.pixel(128, 128)), 77);
    }
    const QByteArray tiny = encode(16, 16, 1, JCS_GRAYSCALE, pattern(16, 16, 1),
                                   [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
    for (const quint16 side : {quint16(46341), quint16(65501), quint16(65535)}) {
        const Opened opened = open(declaringSize(tiny, side));
        EXPECT_FALSE(opened.ok) << side;
        EXPECT_EQ(opened.error.toStdString(), "The picture is too large to open!") << side;
    }
}

} // namespace
