// Leaf MOS files of the MOS test writer through the structure and the front:
// lossless-JPEG data read like plain data, the back's turns applied to the
// developed picture, and whole loads of a photograph-like scene.
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/RafMosWriters.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/jpeg/XmlReadingCost.h"
#include "formats/rawfronts/MosFileStruct.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/stream/ReadBudget.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

std::vector<unsigned short> mosaicOf(const QByteArray& file)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    MosFileStruct mos(&buffer);
    PContainerNode root;
    if (!mos.ReadMetaData(root)) return {};
    mos.SetCodec();
    mos.MovingMosaic();
    PixelPlane plane;
    mos.ReadImage(plane, nullptr);
    const auto rgb = rgbOf(plane);
    std::vector<unsigned short> samples(rgb.size() / 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (unsigned short)(rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]);
    return samples;
}

struct Developed
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    QImage thumbnail;
};

Developed develop(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatMos mos;
    Developed d;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    d.ok = mos.LoadPlane(&buffer, d.plane, profile, metadata, &d.thumbnail, nullptr);
    d.error = mos.LastError();
    return d;
}

// A smooth scene with some detail: what a photograph of a wall and a sky
// gives the mosaic, in 16 bits.
QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(60 + 120 * x / width, 80 + 100 * y / height,
                                int(120 + 60 * std::sin(double(x + y) / 7.0))));
    return image;
}

TEST(MosFile, LosslessJpegLinesMatchThePlainLines)
{
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "MM" : "II");
        MosSpec spec;
        spec.bigEndian = big;
        spec.width = 24;
        spec.height = 10;
        spec.samples = MosaicOf(scene(24, 10), 16, [](int y, int x) { return (y & 1) + (x & 1); });
        const std::vector<unsigned short> plain = mosaicOf(MakeMos(spec));
        spec.losslessJpeg = true;
        const std::vector<unsigned short> jpeg = mosaicOf(MakeMos(spec));
        EXPECT_EQ(plain, spec.samples);
        EXPECT_EQ(jpeg, spec.samples);
    }
    {
        // Paired lines from both ends come out of the JPEG lines the same way.
        MosSpec spec;
        spec.width = 8;
        spec.height = 6;
        spec.rowsData = 1;
        const std::vector<unsigned short> plain = mosaicOf(MakeMos(spec));
        spec.losslessJpeg = true;
        EXPECT_EQ(mosaicOf(MakeMos(spec)), plain);
    }
}

TEST(MosFile, BackTurnsTurnTheDevelopedPicture)
{
    // The left half of the stored image is bright: a turn of 90 degrees
    // (orientation 6) brings it to the top, one of 270 (orientation 8) to the
    // bottom.
    MosSpec spec;
    spec.width = 20;
    spec.height = 12;
    spec.samples.resize(20 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            spec.samples[std::size_t(y * 20 + x)] = x < 10 ? 40000 : 4000;
    struct Case
    {
        const char* angle;
        bool brightOnTop;
    } const cases[] = {{"90", true}, {"270", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        spec.angle = c.angle;
        const Developed d = develop(MakeMos(spec));
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        ASSERT_EQ(d.plane.width(), 12);
        ASSERT_EQ(d.plane.height(), 20);
        const auto rgb = rgbOf(d.plane);
        const auto green = [&](int x, int y) {
            return int(rgb[(std::size_t(y) * 12 + std::size_t(x)) * 3 + 1]);
        };
        const int top = green(6, 3), bottom = green(6, 16);
        if (c.brightOnTop)
            EXPECT_GT(top, bottom + 10000);
        else
            EXPECT_GT(bottom, top + 10000);
    }
}

TEST(MosFile, PhotographLikeSceneOpensWholeThroughTheFront)
{
    // The same scene stored plainly and as lossless JPEG develops the same;
    // a neutral grey card stays neutral under the back's neutrals and tone curve.
    MosSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.samples = MosaicOf(scene(64, 48), 16, [](int y, int x) { return (y & 1) + (x & 1); });
    spec.preview = scene(32, 24);
    spec.neutrals = "1000\n1000\n1000\n1000";
    spec.tones = "0\n0\n32768\n40000\n65535\n65535";
    const Developed plain = develop(MakeMos(spec));
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    EXPECT_EQ(plain.plane.width(), 64);
    EXPECT_EQ(plain.plane.height(), 48);
    EXPECT_FALSE(plain.thumbnail.isNull());
    spec.losslessJpeg = true;
    const Developed jpeg = develop(MakeMos(spec));
    ASSERT_TRUE(jpeg.ok) << jpeg.error.toStdString();
    EXPECT_EQ(rgbOf(plain.plane), rgbOf(jpeg.plane));

    MosSpec grey = spec;
    grey.losslessJpeg = false;
    // The top rows are dark, so that the levels estimated from the data
    // find black there.
    grey.samples.assign(64 * 48, 20000);
    std::fill(grey.samples.begin(), grey.samples.begin() + 2 * 64, 1000);
    const Developed card = develop(MakeMos(grey));
    ASSERT_TRUE(card.ok);
    const auto rgb = rgbOf(card.plane);
    const std::size_t centre = (24 * 64 + 32) * 3;
    EXPECT_GT(rgb[centre + 1], 2000);
    EXPECT_NEAR(rgb[centre], rgb[centre + 1], rgb[centre + 1] / 10);
    EXPECT_NEAR(rgb[centre + 2], rgb[centre + 1], rgb[centre + 1] / 10);
}

// An XMP packet of the MOS writer's frame around the given description body
// and attributes.
QByteArray exifPacket(const QByteArray& attributes, const QByteArray& elements)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
           "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
           "xmlns:exif='http://ns.adobe.com/exif/1.0/'" +
           attributes + ">" + elements + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// "100,000 EXIF elements of distinct names, each FNumber-like name given
// twice": every value is read, in order, the later of a name standing.
QByteArray manyExifElements(int count)
{
    QByteArray elements;
    for (int i = 0; i < count; ++i)
        elements += "<exif:T" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</exif:T" +
                    QByteArray::number(i) + ">";
    elements += "<exif:T0>7</exif:T0><exif:FNumber>56/10</exif:FNumber>";
    return exifPacket(QByteArray(), elements);
}

// One description of 50,000 attributes and an exposure time as an element.
QByteArray manyAttributes(int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " exif:A" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    return exifPacket(attributes, "<exif:ExposureTime>1/60</exif:ExposureTime>");
}

PContainerNode exifOf(const QByteArray& xmp)
{
    MosSpec spec;
    spec.xmp = xmp;
    QByteArray bytes = MakeMos(spec);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    MosFileStruct mos(&buffer);
    PContainerNode root;
    EXPECT_TRUE(mos.ReadMetaData(root));
    return root.GetSubContainer("EXIF");
}

TEST(MosFile, AnXmpPacketOfManyExifElementsGivesEveryValue)
{
    constexpr int kElements = 100000;
    const PContainerNode exif = exifOf(manyExifElements(kElements));
    ASSERT_EQ(exif->dataNodes.size(), std::size_t(kElements + 1));
    EXPECT_EQ(exif->dataNodes[0]->name, "T1");
    EXPECT_EQ(exif->dataNodes[kElements - 1]->name, "T0") << "a name given again moves to the end";
    EXPECT_EQ(exif.GetDataNode("T0").GetValue(0).toInt(), 7);
    EXPECT_EQ(exif.GetDataNode("T99999").GetValue(0).toInt(), 99999);
    EXPECT_FLOAT_EQ(exif.GetDataNode("FNumber").GetValue(0).toFloat(), 5.6f);
}

// "One description of 50,000 attributes (some 700 KB) beside an element":
// Qt's reader would compare each attribute with every earlier one, so the
// packet is read without its attributes, which give no values anyway; the
// element's value stays. Just within the bound, all is read as it stands.
TEST(MosFile, AnElementOfManyAttributesLeavesTheElementValues)
{
    EXPECT_FALSE(XmlWithinReaderBound(manyAttributes(50000)));
    PContainerNode exif = exifOf(manyAttributes(50000));
    ASSERT_EQ(exif->dataNodes.size(), 1u);
    EXPECT_FLOAT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toFloat(), 1.0f / 60);
    EXPECT_TRUE(XmlWithinReaderBound(manyAttributes(4000)));
    exif = exifOf(manyAttributes(4000));
    EXPECT_FLOAT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toFloat(), 1.0f / 60);
}

// Declarations nested one an element around empty elements of no prefix
// ("25,000 around 150,000", here 2,000 around 20,000), whose empty prefix
// Qt's reader looks up among all of them.
QByteArray nestedDeclarations(int declarations, int elements)
{
    QByteArray nested;
    for (int i = 0; i < declarations; ++i)
        nested += "<n xmlns:p" + QByteArray::number(i) + "='u:'>";
    for (int i = 0; i < elements; ++i)
        nested += "<e/>";
    for (int i = 0; i < declarations; ++i)
        nested += "</n>";
    return exifPacket(QByteArray(), nested + "<exif:ExposureTime>1/60</exif:ExposureTime>");
}

// A description that binds `prefixes` namespaces after its own, so that Qt's
// reader finds each of its EXIF elements below all of them.
QByteArray deepExifPrefix(int prefixes, int elements)
{
    QByteArray declarations;
    for (int i = 0; i < prefixes; ++i)
        declarations += " xmlns:p" + QByteArray::number(i) + "='u:'";
    QByteArray values;
    for (int i = 0; i < elements; ++i)
        values += "<exif:T" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</exif:T" +
                  QByteArray::number(i) + ">";
    return exifPacket(declarations, values + "<exif:ExposureTime>1/60</exif:ExposureTime>");
}

// Packets whose namespace lookups would cost Qt's reader more than their
// bytes are read without their attributes and declarations, and still give
// every element value: the nested declarations, and a valid packet of
// 2,000 bindings one element past the bound.
TEST(MosFile, NamespaceLookupsPastTheBoundLeaveTheElementValues)
{
    const QByteArray nested = nestedDeclarations(2000, 20000);
    EXPECT_FALSE(XmlWithinReaderBound(nested));
    PContainerNode exif = exifOf(nested);
    ASSERT_EQ(exif->dataNodes.size(), 1u);
    EXPECT_FLOAT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toFloat(), 1.0f / 60);

    int low = 0;       // within the bound
    int high = 100000; // past it
    ASSERT_TRUE(XmlWithinReaderBound(deepExifPrefix(2000, low)));
    ASSERT_FALSE(XmlWithinReaderBound(deepExifPrefix(2000, high)));
    ASSERT_TRUE(XmlWithinReaderBound(deepExifPrefix(2000, 1)));
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (XmlWithinReaderBound(deepExifPrefix(2000, middle)) ? low : high) = middle;
    }
    for (const int elements : {low, high}) {
        exif = exifOf(deepExifPrefix(2000, elements));
        ASSERT_EQ(exif->dataNodes.size(), std::size_t(elements + 1)) << elements;
        EXPECT_EQ(exif.GetDataNode("T" + QByteArray::number(elements - 1)).GetValue(0).toInt(), elements - 1);
        EXPECT_FLOAT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toFloat(), 1.0f / 60);
    }
}

// Twelve units whose inner packets each declare the rest of the note: read
// as declared, the lines at the end would be read once for every subset of
// the units (4096 times), each time into containers of their own. Each
// packet lies inside its list: the units' inner lists hold nothing, the
// lines are read once, and the file opens.
TEST(MosFile, NestedListsNamingLaterPacketsReadEachPacketOnce)
{
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "MM" : "II");
        MosSpec spec;
        spec.bigEndian = big;
        spec.morePackets = OverlappingMosPackets(12, 200, big);
        Qorva::TestSupport::MessageCapture log;
        OpenedStruct<MosFileStruct> o(MakeMos(spec));
        ASSERT_TRUE(o.Read());
        const PContainerNode note = o.root.FindContainer("TMP/MakerNote");
        ASSERT_TRUE(bool(note));
        EXPECT_LE(ValuesIn(note), o.bytes.size());
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(bool(note.GetSubContainer("Unit_p" + QByteArray::number(i)))) << i;
        EXPECT_EQ(note.GetDataNode("Unit_lines").GetValue(0).toByteArray().size(), 200);
        EXPECT_EQ(o.file->visibleWidth, 16u);
        EXPECT_TRUE(log.warnings().isEmpty()) << log.all().join('\n').toStdString();
    }
}

// Three hundred EXIF maker notes, each naming a packet of 25,000 bytes of
// lines with a count of one byte: each would read the packet's 12,501
// values again. The packets of one metadata pass are read within a budget
// of about the file's size: the IFD0 note and the first namings read whole,
// then one warning, and the rest read nothing.
TEST(MosFile, MakerNotesNamedManyTimesAreReadWithinTheFilesSize)
{
    QByteArray bytes = MakeMos(MosLinesNamed(300, 25000));
    const qint64 size = bytes.size();
    Qorva::TestSupport::MessageCapture log;
    CountingBuffer buffer(&bytes);
    MosFileStruct mos(&buffer);
    PContainerNode root;
    ASSERT_TRUE(mos.ReadMetaData(root));
    EXPECT_EQ(root.FindContainer("TMP/MakerNote").GetDataNode("Lines_info")->values.size(), 12501);
    // The tag engine's reads and the packets' reads, each within its budget.
    EXPECT_LE(buffer.taken, 4 * size + 2 * ReadBudget::Slack);
    EXPECT_EQ(log.warnings().filter("MOS:").size(), 1) << log.all().join('\n').toStdString();
}

// A note many times the budget's slack, filled with packets at the top
// level and in a nested list and named by IFD0 and the EXIF directory
// alike, reads whole both times and without a warning.
TEST(MosFile, AFileFilledWithPacketsReadsWhole)
{
    QByteArray lines;
    for (int i = 0; i < 50000; ++i)
        lines += "1\n";
    QByteArray nested;
    for (int i = 0; i < 4; ++i)
        nested += MosPacket("Big_lines" + QByteArray::number(i), lines, true);
    MosSpec spec;
    spec.morePackets = MosPacket("Big", nested, true) + MosPacket("Bytes", QByteArray(100000, 'x'), true);
    spec.exifNotes = {{0, 0}};
    Qorva::TestSupport::MessageCapture log;
    OpenedStruct<MosFileStruct> o(MakeMos(spec));
    ASSERT_TRUE(o.Read());
    const PContainerNode note = o.root.FindContainer("TMP/MakerNote");
    ASSERT_TRUE(bool(note));
    const PContainerNode big = note.GetSubContainer("Big");
    ASSERT_TRUE(bool(big));
    EXPECT_EQ(ValuesIn(big), 4 * 50001);
    EXPECT_EQ(big.GetDataNode("lines3")->values.size(), 50001);
    EXPECT_EQ(note.GetDataNode("Bytes").GetValue(0).toByteArray().size(), 100000);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.all().join('\n').toStdString();
}

// Writes the MOS fuzz replay's lossless-JPEG seeds and crafted files into
// the folder named by LARKFEN_MOS_SEEDS; run by hand when the writer
// changes.
TEST(MosFile, DISABLED_WriteFuzzSeeds)
{
    const QString folder = qEnvironmentVariable("LARKFEN_MOS_SEEDS");
    ASSERT_FALSE(folder.isEmpty());
    MosSpec spec;
    spec.width = 8;
    spec.height = 6;
    spec.losslessJpeg = true;
    spec.angle = "90";
    const std::pair<const char*, QByteArray> seeds[] = {
        {"mos-lossless-jpeg-mm", MakeMos(spec)},
        {"mos-lossless-jpeg-ii-paired",
         [&] {
             MosSpec s = spec;
             s.bigEndian = false;
             s.rowsData = 1;
             return MakeMos(s);
         }()},
        {"mos-many-exif-elements",
         [&] {
             MosSpec s = spec;
             s.xmp = manyExifElements(20000);
             return MakeMos(s);
         }()},
        {"mos-one-element-many-attributes",
         [&] {
             MosSpec s = spec;
             s.xmp = manyAttributes(20000);
             return MakeMos(s);
         }()},
        {"mos-nested-declarations",
         [&] {
             MosSpec s = spec;
             s.xmp = nestedDeclarations(2000, 20000);
             return MakeMos(s);
         }()},
        {"mos-packets-naming-later-units-4k",
         [] {
             MosSpec s;
             s.morePackets = OverlappingMosPackets(24, 200, s.bigEndian);
             return MakeMos(s);
         }()},
        {"mos-lines-named-1000-times", MakeMos(MosLinesNamed(1000, 25000))},
    };
    for (const auto& seed : seeds) {
        QFile out(QDir(folder).filePath(seed.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(seed.second);
    }
}

} // namespace
