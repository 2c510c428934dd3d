// A PNG file's metadata: the eXIf block, the XMP packet and the texts reach
// the document (damaged chunks passed over), a PNG save writes them back as
// exiftool reads them, a JPEG save keeps the EXIF block's resolution, and
// what a PNG cannot hold is named as lost.
#include "formats/core/DocumentLoading.h"
#include "formats/core/tests/SaveToBytes.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/tests/LostFeaturesCheck.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/tests/PngTestSupport.h"
#include "pixels/core/ChannelSet.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace pngtest;
using Qorva::SizeT;
using Qorva::SmartPtr;
using Qorva::Document::MetaData;

namespace {

const QByteArray kPacket = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"image/png\" "
                           "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" tiff:ImageWidth=\"99\"/>"
                           "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";

// A big-endian TIFF block of one directory: Make "Cam", the orientation when
// given, 300 x 250 pixels per inch, and a Copyright of its own.
QByteArray ExifBlock(quint16 orientation = 0)
{
    struct Entry
    {
        quint16 tag, type;
        quint32 count;
        QByteArray value; // inline when at most 4 bytes, else placed after the directory
    };
    std::vector<Entry> entries = {{0x010F, 2, 4, QByteArray("Cam\0", 4)},
                                  {0x011A, 5, 1, Be32(300) + Be32(1)},
                                  {0x011B, 5, 1, Be32(250) + Be32(1)},
                                  {0x0128, 3, 1, Be16(2) + Be16(0)},
                                  {0x8298, 2, 5, QByteArray("EXIF\0", 5)}};
    if (orientation) entries.insert(entries.begin() + 1, Entry{0x0112, 3, 1, Be16(orientation) + Be16(0)});
    const int count = int(entries.size());
    QByteArray directory = Be16(quint16(count)), data;
    const quint32 dataStart = 8 + 2 + 12 * quint32(count) + 4;
    for (const Entry& e : entries) {
        directory += Be16(e.tag) + Be16(e.type) + Be32(e.count);
        if (e.value.size() <= 4) {
            directory += e.value.leftJustified(4, '\0');
        } else {
            directory += Be32(dataStart + quint32(data.size()));
            data += e.value;
            if (data.size() % 2) data.append('\0');
        }
    }
    return QByteArray("MM\0*", 4) + Be32(8) + directory + Be32(0) + data;
}

QByteArray Text(const char* keyword, const QByteArray& text)
{
    return Chunk("tEXt", QByteArray(keyword) + '\0' + text);
}

// A 2 x 2 gray picture with the chunks given before its image data.
QByteArray File(const QByteArray& chunks)
{
    return Signature() + IHDR(2, 2, 8, 0) + chunks + IDAT(QByteArray(6, '\0')) + IEND();
}

QByteArray Source()
{
    QByteArray damaged = Text("Comment", "lost to damage");
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    const QByteArray bomb = Zlib(QByteArray(20 << 20, 'x'));
    return File(Chunk("eXIf", ExifBlock()) +
                Chunk("iTXt", QByteArray("XML:com.adobe.xmp\0\x01\0\0\0", 22) + Zlib(kPacket)) +
                Text("Author", "Ada L\xF6we") +
                Chunk("zTXt", QByteArray("Description\0\0", 13) + Zlib("A harbour at dusk")) +
                Chunk("iTXt", QByteArray("Copyright\0\0\0en\0\0", 16) + QString::fromUtf8("© Ada").toUtf8()) +
                Text("Comment", "Scanned 1998") + Text("Title", "Harbour") + damaged +
                Chunk("zTXt", QByteArray("Warning\0\0", 9) + bomb) + Text("Software", "Some editor"));
}

QString Value(const Loaded& loaded, const char* path, const char* key)
{
    return loaded.metadata->IsExistSection(path) ? loaded.metadata->GetSection(path)->GetValue(key).toString()
                                                 : QString();
}

QByteArray SaveJpeg(const Loaded& loaded)
{
    FileFormatJpeg jpeg;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    PixelPlane plane = loaded.plane;
    plane.dropChannel(ChannelAlpha);
    jpeg.CollectFeatures(plane, loaded.profile, loaded.metadata, features, lost);
    SmartPtr<FileSaveOptionsJpeg> options(
        new FileSaveOptionsJpeg(&jpeg, ColorSpaceGray, ChannelTypeUInt8, features, lost, false));
    options->SetUsedExif(true);
    options->SetPlane(plane);
    options->SetMetadata(loaded.metadata);
    QByteArray bytes;
    EXPECT_TRUE(SaveToBytes(jpeg, options.get(), bytes)) << jpeg.LastError().toStdString();
    return bytes;
}

QByteArray SavePng(const Loaded& loaded)
{
    FileFormatPNG format;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(loaded.plane, loaded.profile, loaded.metadata, features, lost);
    SmartPtr<FileSaveOptionsPNG> options(
        new FileSaveOptionsPNG(&format, ColorSpaceGray, ChannelTypeUInt8, features, lost, false));
    PixelPlane plane = loaded.plane;
    plane.dropChannel(ChannelAlpha);
    options->SetPlane(plane);
    options->SetMetadata(loaded.metadata);
    QByteArray bytes;
    EXPECT_TRUE(SaveToBytes(format, options.get(), bytes)) << format.LastError().toStdString();
    return bytes;
}

// exiftool's reading of the file, with its validation's verdict.
QJsonObject Exiftool(const QByteArray& bytes, const char* name = "saved.png")
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (tool.isEmpty()) return QJsonObject();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    QProcess p;
    p.start(tool, {"-j", "-n", "-G1", "-a", "-validate", "-all:all", path});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
}

TEST(PngMetadata, ExifXmpAndTextsReachTheDocument)
{
    const Loaded loaded = Load(Source());
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    // No pHYs: the EXIF block's resolution is the file's, not 72.
    EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("YResolution").toDouble(), 250.0);
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Make"), "Cam");
    EXPECT_EQ(loaded.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), kPacket);
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Artist"), QString::fromLatin1("Ada L\xF6we"));
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "ImageDescription"), "A harbour at dusk");
    // The EXIF block's copyright stays; the text that says otherwise is
    // kept beside it.
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Copyright"), "EXIF");
    EXPECT_EQ(Value(loaded, "/TEXT", "Copyright\ten\t"), QString::fromUtf8("© Ada"));
    EXPECT_EQ(Value(loaded, "/TEXT", "Comment"), "Scanned 1998");
    EXPECT_EQ(Value(loaded, "/TEXT", "Title"), "Harbour");
    EXPECT_FALSE(loaded.metadata->GetSection("/TEXT")->IsExistValue("Warning")) << "the bomb is left out";
    EXPECT_FALSE(loaded.metadata->GetSection("/TEXT")->IsExistValue("Software"));

    // A pHYs chunk, where there is one, gives the resolution.
    const QByteArray phys = Chunk("pHYs", Be32(3780) + Be32(3780) + QByteArray(1, '\1'));
    const Loaded both = Load(File(phys + Chunk("eXIf", ExifBlock())));
    ASSERT_TRUE(both.ok);
    EXPECT_NEAR(both.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 96.012, 1e-9);
    // Where the chunk is the EXIF block's resolution rounded to whole pixels
    // per metre, as a save writes both, the block's finer value stands: else
    // every save of a save would move it (300 dpi to 299.9994).
    const QByteArray rounded = Chunk("pHYs", Be32(11811) + Be32(9843) + QByteArray(1, '\1'));
    const Loaded agreeing = Load(File(rounded + Chunk("eXIf", ExifBlock())));
    ASSERT_TRUE(agreeing.ok);
    EXPECT_EQ(agreeing.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_EQ(agreeing.metadata->GetSection("/STD")->GetValue("YResolution").toDouble(), 250.0);
}

TEST(PngMetadata, APngSaveWritesThemBackAsExiftoolReadsThem)
{
    const Loaded loaded = Load(Source());
    ASSERT_TRUE(loaded.ok);
    const QByteArray saved = SavePng(loaded);
    const Loaded reread = Load(saved);
    ASSERT_TRUE(reread.ok);
    EXPECT_EQ(reread.metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    for (const char* key : {"Make", "Artist", "ImageDescription", "Copyright"})
        EXPECT_EQ(Value(reread, "/TMP/IFD0", key), Value(loaded, "/TMP/IFD0", key)) << key;
    for (const char* key : {"Comment", "Title"})
        EXPECT_EQ(Value(reread, "/TEXT", key), Value(loaded, "/TEXT", key)) << key;
    // The packet's width is made the saved picture's.
    const QByteArray packet = reread.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    EXPECT_EQ(packet, QByteArray(kPacket).replace("tiff:ImageWidth=\"99\"", "tiff:ImageWidth=\"2\""));

    const QJsonObject tags = Exiftool(saved);
    if (tags.isEmpty()) GTEST_SKIP() << "exiftool not installed";
    EXPECT_EQ(tags.value("IFD0:Make").toString(), "Cam");
    EXPECT_EQ(tags.value("IFD0:XResolution").toDouble(), 300.0);
    EXPECT_EQ(tags.value("PNG:Author").toString(), QString::fromLatin1("Ada L\xF6we"));
    EXPECT_EQ(tags.value("PNG:Description").toString(), "A harbour at dusk");
    EXPECT_EQ(tags.value("PNG:Comment").toString(), "Scanned 1998");
    EXPECT_EQ(tags.value("PNG:Title").toString(), "Harbour");
    EXPECT_EQ(tags.value("XMP-dc:Format").toString(), "image/png");
    // Errors, warnings and minor warnings of the validation: none.
    EXPECT_EQ(tags.value("ExifTool:Validate").toString(), "0 0 0")
        << QJsonDocument(tags).toJson().toStdString();
}

// "A photograph taken at +05:00, saved here": the save writes its own
// modification time, and the offset beside it must be that time's, not the
// source's, or the pair names a moment hours away.
TEST(PngMetadata, TheOffsetTimeIsThatOfTheTimeTheSaveWrites)
{
    Loaded loaded = Load(File(Chunk("eXIf", ExifBlock())));
    ASSERT_TRUE(loaded.ok);
    loaded.metadata.data()->rwGetSection("/EXIF").data()->SetValue(OffsetTimeKey().constData(), "+05:00");
    const Loaded reread = Load(SavePng(loaded));
    ASSERT_TRUE(reread.ok);
    const QDateTime written = reread.metadata->GetSection("/TMP/IFD0")->GetValue("DateTime").toDateTime();
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(Value(reread, "/EXIF", OffsetTimeKey().constData()),
              QString::fromLatin1(OffsetTimeOf(written)));
}

// "A GeoTIFF saved as PNG": a first directory whose tags no EXIF block
// holds gives no block of the save's own tags alone, so that a save of the
// saved file gives the same file; one tag the block holds gives the block.
TEST(PngMetadata, NoExifBlockOfTheSavesOwnTagsAlone)
{
    for (const auto& [key, block] :
         {std::make_pair("Unknown (33550)", false), std::make_pair("Make", true)}) {
        Loaded loaded = Load(File(QByteArray()));
        ASSERT_TRUE(loaded.ok);
        loaded.metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue(key, "30 30 0");
        EXPECT_EQ(SavePng(loaded).contains("eXIf"), block) << key;
    }
}

// "A JPEG whose extended XMP lost a part, saved as PNG": the chunk holds
// the whole packet, so its note of an extension goes, and the parts that
// came unjoined are named as lost.
TEST(PngMetadata, XmpKeepsNoNoteOfAnExtensionItLacks)
{
    Loaded loaded = Load(File(QByteArray()));
    ASSERT_TRUE(loaded.ok);
    loaded.metadata.data()->rwGetSection("/XMP").data()->SetValue(
        "XMP", QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                          "rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmpNote:HasExtendedXMP=\"01FCE7364107FE0DA9ACA116024E75A3\" "
                          "dc:format=\"image/jpeg\"/></rdf:RDF></x:xmpmeta>"));
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    FileFormatPNG().CollectFeatures(loaded.plane, loaded.profile, loaded.metadata, features, lost);
    EXPECT_TRUE(lost.testFlag(LostXmp));
    const Loaded reread = Load(SavePng(loaded));
    ASSERT_TRUE(reread.ok);
    const QByteArray packet = reread.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    EXPECT_FALSE(packet.contains("HasExtendedXMP"));
    // The rest stays, with the media type of the file it is in.
    EXPECT_TRUE(packet.contains("dc:format=\"image/png\""));
}

TEST(PngMetadata, AJpegSaveKeepsTheResolutionOfTheExifBlock)
{
    const Loaded loaded = Load(File(Chunk("eXIf", ExifBlock())));
    ASSERT_TRUE(loaded.ok);
    FileFormatJpeg jpeg;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    PixelPlane plane = loaded.plane;
    plane.dropChannel(ChannelAlpha);
    jpeg.CollectFeatures(plane, loaded.profile, loaded.metadata, features, lost);
    EXPECT_TRUE(features.testFlag(CapMetadata));
    SmartPtr<FileSaveOptionsJpeg> options(
        new FileSaveOptionsJpeg(&jpeg, ColorSpaceGray, ChannelTypeUInt8, features, lost, false));
    options->SetUsedExif(true);
    options->SetPlane(plane);
    options->SetMetadata(loaded.metadata);
    QByteArray bytes;
    ASSERT_TRUE(SaveToBytes(jpeg, options.get(), bytes));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    FileFormatBase::MetaDataPtr reread(new MetaData);
    ASSERT_TRUE(jpeg.LoadMetaInfo(&device, reread));
    EXPECT_EQ(reread->GetSection("/TMP/IFD0")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_EQ(reread->GetSection("/TMP/IFD0")->GetValue("Make").toString(), "Cam");
}

TEST(PngMetadata, TheExifOrientationTurnsThePicture)
{
    // 3 x 2 stored as rows 10 20 30 / 40 50 60; Orientation 6 turns it a
    // quarter clockwise: 2 x 3, rows 40 10 / 50 20 / 60 30.
    const QByteArray rows("\0\x0A\x14\x1E\0\x28\x32\x3C", 8);
    const QByteArray file =
        Signature() + IHDR(3, 2, 8, 0) + Chunk("eXIf", ExifBlock(6)) + IDAT(rows) + IEND();
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "with preview" : "plane only");
        const Loaded loaded = Load(file, preview);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        ASSERT_EQ(loaded.plane.width(), 2);
        ASSERT_EQ(loaded.plane.height(), 3);
        EXPECT_EQ(Samples(loaded.plane, 1), (std::vector<int>{40, 10, 50, 20, 60, 30}));
        EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("Width").toUInt(), 2u);
    }
    QByteArray copy = file;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    ImageInfoStruct info;
    ASSERT_TRUE(FileFormatPNG().GetImageInfo(&device, info));
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 3);
}

TEST(PngMetadata, WhatAPngCannotHoldIsNamed)
{
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    struct Case
    {
        const char* name;
        const char* path;
        int lost;
    };
    const Case cases[] = {
        {"EXIF", "/EXIF", 0},
        {"XMP", "/XMP", 0},
        {"comments", "/TEXT", 0},
        {"IPTC", "/IPTC", LostMetadata},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        metadata.data()->rwGetSection(c.path).data()->SetValue("Key", QStringLiteral("value"));
        ExpectLostBySaving<FileFormatPNG, FileSaveOptionsPNG>(plane, metadata, c.lost);
    }
}

// The comments of a file in order, as key and text.
std::vector<std::pair<QByteArray, QString>> Comments(const Loaded& loaded)
{
    std::vector<std::pair<QByteArray, QString>> out;
    if (const auto& section = loaded.metadata->GetSection("/TEXT"))
        for (const auto& entry : section->values())
            out.emplace_back(entry.key, entry.value.toString());
    return out;
}

QByteArray ITxt(const QByteArray& keyword, const QByteArray& language, const QString& translated,
                const QString& text)
{
    return Chunk("iTXt", keyword + QByteArray("\0\0\0", 3) + language + '\0' + translated.toUtf8() + '\0' +
                             text.toUtf8());
}

// "Two Comment chunks, a third one compressed, and a German and a French
// title": every text is kept with its language and translated keyword, a
// PNG save writes each back as it was, and a save of that save writes the
// same texts again.
TEST(PngMetadata, EveryTextIsKeptWithItsLanguage)
{
    const QByteArray file =
        File(Text("Comment", "first") + Text("Comment", "second") +
             Chunk("zTXt", QByteArray("Comment\0\0", 9) + Zlib("third")) +
             ITxt("Title", "de", QString::fromUtf8("Titel"), QString::fromUtf8("Hafen am Morgen")) +
             ITxt("Title", "fr", QString::fromUtf8("Titre"), QString::fromUtf8("Le port à l'aube")) +
             ITxt("Comment", "", QString(), QString::fromUtf8("Köln café 港")));
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const auto comments = Comments(loaded);
    std::vector<QString> texts;
    for (const auto& comment : comments)
        texts.push_back(comment.second);
    EXPECT_EQ(texts, (std::vector<QString>{"first", "second", "third", QString::fromUtf8("Hafen am Morgen"),
                                           QString::fromUtf8("Le port à l'aube"),
                                           QString::fromUtf8("Köln café 港")}));

    const QByteArray saved = SavePng(loaded);
    const Loaded reread = Load(saved);
    ASSERT_TRUE(reread.ok);
    EXPECT_EQ(Comments(reread), comments);
    EXPECT_EQ(Comments(Load(SavePng(reread))), comments);
    // Only text beyond Latin-1, or with a language, takes an iTXt.
    EXPECT_EQ(saved.count("tEXtComment"), 3);

    const QJsonObject tags = Exiftool(saved);
    if (tags.isEmpty()) GTEST_SKIP() << "exiftool not installed";
    EXPECT_EQ(tags.value("PNG:Title-de").toString(), QString::fromUtf8("Hafen am Morgen"));
    EXPECT_EQ(tags.value("PNG:Title-fr").toString(), QString::fromUtf8("Le port à l'aube"));
    EXPECT_EQ(tags.value("ExifTool:Validate").toString(), "0 0 0");
}

// "20,000 tEXt chunks of one keyword, one of them written as a numbered key
// would be, then 20,000 of distinct keywords": every text is kept in file
// order, the k-th repeat numbered k and the literal key passed over.
TEST(PngMetadata, ManyTextsOfOneKeywordAreNumberedInOrder)
{
    constexpr int kRepeats = 20000;
    QByteArray chunks;
    for (int i = 1; i <= kRepeats; ++i)
        chunks += Text("Comment", QByteArray::number(i));
    chunks += ITxt("Comment", "", QString(), QString::fromUtf8("Köln"));
    for (int i = 0; i < kRepeats; ++i)
        chunks += Text(("Note" + QByteArray::number(i)).constData(), "n");
    const QByteArray file = File(chunks);
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const auto comments = Comments(loaded);
    ASSERT_EQ(comments.size(), std::size_t(2 * kRepeats + 1));
    EXPECT_EQ(comments[0].first, "Comment");
    for (int i = 2; i <= kRepeats; ++i) {
        ASSERT_EQ(comments[std::size_t(i - 1)].first, "Comment\t\t\t" + QByteArray::number(i)) << i;
        ASSERT_EQ(comments[std::size_t(i - 1)].second, QString::number(i));
    }
    EXPECT_EQ(comments[kRepeats].first, "Comment\t\t\t" + QByteArray::number(kRepeats + 1));
    EXPECT_EQ(comments[kRepeats].second, QString::fromUtf8("Köln"));
    EXPECT_EQ(comments.back().first, "Note" + QByteArray::number(kRepeats - 1));
}

// "An XMP packet of 17 MiB in an iTXt chunk, once stored as it is and once
// compressed": the stored one costs the file's own bytes and is read whole,
// past the 16 MiB that inflated texts share; the compressed one is left out
// at loading and named as lost XMP by a save.
TEST(PngMetadata, AStoredPacketOfAnyLengthIsReadWholeAndAnUninflatedOneNamed)
{
    const QByteArray packet = kPacket.left(kPacket.indexOf("/>")) + "><dc:description>" +
                              QByteArray(17 << 20, 'x') + "</dc:description></rdf:Description>" +
                              kPacket.mid(kPacket.indexOf("/>") + 2);
    const QByteArray keyword("XML:com.adobe.xmp\0", 18);
    const Loaded stored = Load(File(Chunk("iTXt", keyword + QByteArray(4, '\0') + packet)));
    ASSERT_TRUE(stored.ok) << stored.error.toStdString();
    EXPECT_TRUE(stored.warning.isEmpty()) << stored.warning.toStdString();
    EXPECT_EQ(stored.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8,
                           SizeT<int>(2, 2));
    ExpectLostBySaving<FileFormatPNG, FileSaveOptionsPNG>(plane, stored.metadata, 0);

    const Loaded compressed = Load(File(Chunk("iTXt", keyword + QByteArray("\x01\0\0\0", 4) + Zlib(packet))));
    ASSERT_TRUE(compressed.ok) << compressed.error.toStdString();
    EXPECT_TRUE(compressed.warning.contains("XML:com.adobe.xmp")) << compressed.warning.toStdString();
    EXPECT_TRUE(compressed.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray().isEmpty());
    ExpectLostBySaving<FileFormatPNG, FileSaveOptionsPNG>(plane, compressed.metadata, LostXmp);
}

// "An eXIf Artist 'Jane Doe' beside a tEXt Author 'Other Person'": the EXIF
// value stays; the other text is kept where the target can hold it (a
// PNG's own Author, a JPEG's comment with its keyword), and where both say the same the
// text adds nothing.
TEST(PngMetadata, ExifValuesStayBesideTextsThatDiffer)
{
    const QByteArray file = File(Chunk("eXIf", ExifBlock()) + Text("Copyright", "Other Person") +
                                 Text("Author", "Ada") + Text("Make", "Cam"));
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Copyright"), "EXIF");
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Artist"), "Ada");
    EXPECT_EQ(Value(loaded, "/TEXT", "Copyright"), "Other Person");
    EXPECT_FALSE(loaded.metadata->GetSection("/TEXT")->IsExistValue("Author"));

    const QByteArray png = SavePng(loaded);
    EXPECT_EQ(png.count("tEXtCopyright"), 1) << "the text stands for itself, once";
    const Loaded reread = Load(png);
    EXPECT_EQ(Value(reread, "/TMP/IFD0", "Copyright"), "EXIF");
    EXPECT_EQ(Value(reread, "/TEXT", "Copyright"), "Other Person");

    const QJsonObject pngTags = Exiftool(png);
    if (pngTags.isEmpty()) GTEST_SKIP() << "exiftool not installed";
    EXPECT_EQ(pngTags.value("IFD0:Copyright").toString(), "EXIF");
    EXPECT_EQ(pngTags.value("PNG:Copyright").toString(), "Other Person");
    const QJsonObject jpegTags = Exiftool(SaveJpeg(loaded), "saved.jpg");
    EXPECT_EQ(jpegTags.value("IFD0:Copyright").toString(), "EXIF");
    EXPECT_EQ(jpegTags.value("IFD0:Artist").toString(), "Ada");
    // A comment holds the text with the keyword that says what it is.
    EXPECT_EQ(jpegTags.value("File:Comment").toString(), "Copyright: Other Person");
}

// "© 2024 日本" as a PNG's Author, saved as JPEG and as PNG: the EXIF
// Artist is that text in UTF-8 with its zero, as exiftool reads it (it was
// Latin-1 with a question mark a character), and it survives a second
// generation unchanged.
TEST(PngMetadata, TextBeyondLatin1ReachesTheExifBlockWhole)
{
    const QString author = QString::fromUtf8("© 2024 日本 Zoë");
    const Loaded loaded = Load(File(ITxt("Author", "", QString(), author) + Chunk("eXIf", ExifBlock())));
    ASSERT_TRUE(loaded.ok);
    const QByteArray jpeg = SaveJpeg(loaded);
    EXPECT_TRUE(jpeg.contains(author.toUtf8() + '\0'));
    const QByteArray png = SavePng(loaded);
    EXPECT_TRUE(png.contains(author.toUtf8() + '\0'));
    const Loaded again = Load(png);
    EXPECT_EQ(Value(again, "/TMP/IFD0", "Artist"), author);
    EXPECT_TRUE(Comments(again).empty()) << "the text says what the EXIF block says";
    const QJsonObject tags = Exiftool(jpeg, "saved.jpg");
    if (tags.isEmpty()) GTEST_SKIP() << "exiftool not installed";
    EXPECT_EQ(tags.value("IFD0:Artist").toString(), author);
}

// Hex dumps in "Raw profile type" texts, as ImageMagick and exiftool keep a
// PNG's EXIF, IPTC, XMP and image resources.
QByteArray RawProfile(const char* kind, const QByteArray& block)
{
    QByteArray text =
        "\n" + QByteArray(kind) + "\n" + QByteArray::number(block.size()).rightJustified(8, ' ');
    const QByteArray hex = block.toHex();
    for (int i = 0; i < hex.size(); i += 72)
        text += "\n" + hex.mid(i, 72);
    return Chunk("zTXt", "Raw profile type " + QByteArray(kind) + QByteArray("\0\0", 2) + Zlib(text + "\n"));
}

QByteArray IptcDataset(int record, int dataset, const QByteArray& value)
{
    return QByteArray("\x1C", 1) + char(record) + char(dataset) + Be16(quint16(value.size())) + value;
}

QByteArray Resource(quint16 id, const QByteArray& data)
{
    QByteArray padded = data;
    if (padded.size() % 2) padded.append('\0');
    return "8BIM" + Be16(id) + QByteArray(2, '\0') + Be32(quint32(data.size())) + padded;
}

TEST(PngMetadata, RawProfileTextsAreReadAsTheMetadataTheyHold)
{
    const QByteArray iptc = IptcDataset(2, 80, "A. Person") + IptcDataset(2, 25, "harbour");
    const QByteArray packet = QByteArray(kPacket).replace("image/png", "image/x-raw");
    struct Case
    {
        const char* name;
        QByteArray chunks;
    };
    const Case cases[] = {
        {"exif, iptc and xmp", RawProfile("exif", QByteArray("Exif\0\0", 6) + ExifBlock(6)) +
                                   RawProfile("iptc", Resource(0x0404, iptc)) + RawProfile("xmp", packet)},
        {"APP1 and 8bim, IPTC without resources",
         RawProfile("APP1", QByteArray("Exif\0\0", 6) + ExifBlock(6)) +
             RawProfile("8bim", Resource(0x0404, iptc)) +
             RawProfile("APP1", QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet)},
        {"bare IPTC datasets",
         RawProfile("exif", ExifBlock(6)) + RawProfile("iptc", iptc) + RawProfile("xmp", packet)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded =
            Load(Signature() + IHDR(3, 2, 8, 0) + c.chunks + IDAT(QByteArray(8, '\0')) + IEND());
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Make"), "Cam");
        EXPECT_EQ(loaded.plane.width(), 2) << "the orientation of the EXIF block turns the picture";
        EXPECT_EQ(loaded.metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);
        ASSERT_TRUE(loaded.metadata->IsExistSection("/IPTC"));
        EXPECT_FALSE(loaded.metadata->GetSection("/IPTC")->values().empty());
        EXPECT_TRUE(Comments(loaded).empty()) << "no hex dump is a comment";
    }
    // A dump shorter than its length says is no profile: kept as the text it is.
    const Loaded damaged =
        Load(File(Chunk("tEXt", QByteArray("Raw profile type iptc") + '\0' + "\niptc\n      90\n1c0250")));
    ASSERT_TRUE(damaged.ok);
    EXPECT_EQ(Comments(damaged).size(), 1u);
}

// "A PNG eXIf written with the header of a JPEG segment before it".
TEST(PngMetadata, AnExifHeaderBeforeTheBlockIsPassedOver)
{
    const Loaded loaded = Load(File(Chunk("eXIf", QByteArray("Exif\0\0", 6) + ExifBlock())));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Value(loaded, "/TMP/IFD0", "Make"), "Cam");
}

// "Sixty-four compressed texts of a megabyte each": the inflated texts of
// one file share a budget; what passes it is left out and named, and what
// came before is kept.
TEST(PngMetadata, TheTextsOfAFileShareOneBudget)
{
    const QByteArray huge = Zlib(QByteArray(6 << 20, 'x'));
    QByteArray chunks = Text("Comment", "kept");
    for (int i = 0; i < 4; ++i)
        chunks += Chunk("zTXt", "Note" + QByteArray::number(i) + QByteArray("\0\0", 2) + huge);
    const Loaded loaded = Load(File(chunks));
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Value(loaded, "/TEXT", "Comment"), "kept");
    qint64 kept = 0;
    for (const auto& comment : Comments(loaded))
        kept += comment.second.size();
    EXPECT_LE(kept, 16 << 20);
    EXPECT_EQ(Comments(loaded).size(), 3u) << "two of the large texts fit";
    EXPECT_TRUE(loaded.warning.contains("Note2")) << loaded.warning.toStdString();
    EXPECT_TRUE(loaded.warning.contains("Note3")) << loaded.warning.toStdString();
}

} // namespace
