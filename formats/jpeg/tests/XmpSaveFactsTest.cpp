// An XMP packet brought in line with a save: the properties it repeats of the
// EXIF block take the save's values in either form the packet writes them,
// under whatever prefix, and nothing else of the packet changes.
#include "formats/jpeg/XmpSaveFacts.h"

#include "color/xform/cProfile.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/SaveFacts.h"

#include <QTextCodec>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

QByteArray Packet(const QByteArray& description)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
           description + "\n</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

const QByteArray kNamespaces = " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\""
                               " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\""
                               " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"";

TEST(XmpSaveFacts, PropertiesTheSaveChangesTakeItsValues)
{
    // Saved 40 x 30 on 29 December 2026 at 22:30:05, two hours east of UTC.
    const XmpSaveFacts facts{40, 30, QDateTime(QDate(2026, 12, 29), QTime(22, 30, 5), QTimeZone(7200))};
    struct Case
    {
        const char* name;
        QByteArray description;
        QByteArray expected;
    };
    const Case cases[] = {
        {"attributes",
         "<rdf:Description" + kNamespaces +
             " tiff:Orientation=\"6\" tiff:ImageWidth=\"30\" tiff:ImageLength=\"40\""
             " exif:PixelXDimension='30' exif:PixelYDimension='40' xmp:ModifyDate=\"2020-01-02T03:04:05\""
             " xmp:MetadataDate=\"2020-01-02T03:04:05+01:00\" xmp:CreateDate=\"2019-05-06T07:08:09\"/>",
         "<rdf:Description" + kNamespaces +
             " tiff:Orientation=\"1\" tiff:ImageWidth=\"40\" tiff:ImageLength=\"30\""
             " exif:PixelXDimension='40' exif:PixelYDimension='30' "
             "xmp:ModifyDate=\"2026-12-29T22:30:05+02:00\""
             " xmp:MetadataDate=\"2026-12-29T22:30:05+02:00\" xmp:CreateDate=\"2019-05-06T07:08:09\"/>"},
        {"elements under other prefixes",
         "<rdf:Description xmlns:t=\"http://ns.adobe.com/tiff/1.0/\" "
         "xmlns:e=\"http://ns.adobe.com/exif/1.0/\">"
         "<t:Orientation>8</t:Orientation><e:PixelXDimension>30</e:PixelXDimension>"
         "<e:PixelXDimensionNote>30</e:PixelXDimensionNote></rdf:Description>",
         "<rdf:Description xmlns:t=\"http://ns.adobe.com/tiff/1.0/\" "
         "xmlns:e=\"http://ns.adobe.com/exif/1.0/\">"
         "<t:Orientation>1</t:Orientation><e:PixelXDimension>40</e:PixelXDimension>"
         "<e:PixelXDimensionNote>30</e:PixelXDimensionNote></rdf:Description>"},
        {"a prefix bound to another namespace is not touched",
         "<rdf:Description xmlns:tiff=\"http://example.com/tiff/\" tiff:Orientation=\"6\"/>",
         "<rdf:Description xmlns:tiff=\"http://example.com/tiff/\" tiff:Orientation=\"6\"/>"},
        // Only the document's own properties: an ingredient's facts are those
        // of the placed document, and a prefix means what it is bound to where
        // it stands.
        {"nested resources and rebound prefixes stay",
         "<rdf:Description rdf:about=\"\"" + kNamespaces +
             " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" tiff:ImageWidth=\"30\">"
             "<xmpMM:Pantry><rdf:Bag><rdf:li><rdf:Description tiff:Orientation=\"6\" "
             "tiff:ImageWidth=\"800\" xmp:ModifyDate=\"2001-02-03\"><exif:PixelXDimension>800"
             "</exif:PixelXDimension></rdf:Description></rdf:li></rdf:Bag></xmpMM:Pantry>"
             "<tiff:ImageLength>40</tiff:ImageLength></rdf:Description>\n"
             "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://example.com/tiff/\" tiff:ImageWidth=\"7\">"
             "<tiff:ImageLength>9</tiff:ImageLength></rdf:Description>\n"
             "<rdf:Description rdf:about=\"other.tif\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
             "exif:PixelXDimension=\"5\"/>",
         "<rdf:Description rdf:about=\"\"" + kNamespaces +
             " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" tiff:ImageWidth=\"40\">"
             "<xmpMM:Pantry><rdf:Bag><rdf:li><rdf:Description tiff:Orientation=\"6\" "
             "tiff:ImageWidth=\"800\" xmp:ModifyDate=\"2001-02-03\"><exif:PixelXDimension>800"
             "</exif:PixelXDimension></rdf:Description></rdf:li></rdf:Bag></xmpMM:Pantry>"
             "<tiff:ImageLength>30</tiff:ImageLength></rdf:Description>\n"
             "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://example.com/tiff/\" tiff:ImageWidth=\"7\">"
             "<tiff:ImageLength>9</tiff:ImageLength></rdf:Description>\n"
             "<rdf:Description rdf:about=\"other.tif\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
             "exif:PixelXDimension=\"5\"/>"},
        {"absent properties are not added",
         "<rdf:Description" + kNamespaces + " xmp:CreatorTool=\"Scanner\"/>",
         "<rdf:Description" + kNamespaces + " xmp:CreatorTool=\"Scanner\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmpMatchingSave(Packet(c.description), facts), Packet(c.expected));
    }
    // Without the save's time the dates stay; a byte that is not UTF-8 is
    // read as Latin-1, and its packet brought in line as any other.
    const QByteArray dated = Packet("<rdf:Description" + kNamespaces + " xmp:ModifyDate=\"2020-01-02\"/>");
    EXPECT_EQ(XmpMatchingSave(dated, XmpSaveFacts{40, 30, QDateTime()}), dated);
    const QByteArray latin1 =
        Packet("<rdf:Description" + kNamespaces + " tiff:Orientation=\"6\" xmp:Label=\"caf\xE9\"/>");
    EXPECT_EQ(XmpMatchingSave(latin1, facts), Packet("<rdf:Description" + kNamespaces +
                                                     " tiff:Orientation=\"1\" xmp:Label=\"caf\xC3\xA9\"/>"));
}

// "A turned photograph whose packet holds one Latin-1 byte is saved with
// its orientation and old date over the upright pixels": a packet in any
// encoding is read in its own and given in UTF-8, its UTF-8 characters
// beside a Latin-1 byte kept as they are, and brought in line.
TEST(XmpSaveFacts, APacketInAnotherEncodingIsReadInItsOwn)
{
    const QString text =
        QString::fromUtf8(Packet("<rdf:Description" + kNamespaces +
                                 " tiff:Orientation=\"6\" xmp:ModifyDate=\"2020-01-02T03:04:05\" "
                                 "xmp:Label=\"caf\xC3\xA9 \xE6\xB8\xAF\"/>"));
    const QByteArray utf8 = text.toUtf8();
    const auto encoded = [&text](const char* codec, bool mark) {
        QTextCodec::ConverterState state(mark ? QTextCodec::DefaultConversion : QTextCodec::IgnoreHeader);
        return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
    };
    const struct
    {
        const char* name;
        QByteArray packet;
    } cases[] = {
        {"UTF-8", utf8},
        {"a Latin-1 byte among UTF-8", QByteArray(utf8).replace("caf\xC3\xA9", "caf\xE9")},
        {"UTF-16 with its mark", encoded("UTF-16", true)},
        {"UTF-16 big-endian without", encoded("UTF-16BE", false)},
        {"UTF-16 little-endian without", encoded("UTF-16LE", false)},
        {"UTF-32 with its mark", encoded("UTF-32", true)},
        {"UTF-32 little-endian without", encoded("UTF-32LE", false)},
    };
    const XmpSaveFacts facts{40, 30, QDateTime(QDate(2026, 12, 29), QTime(22, 30, 5), QTimeZone(7200))};
    const QByteArray expected = QByteArray(utf8)
                                    .replace("tiff:Orientation=\"6\"", "tiff:Orientation=\"1\"")
                                    .replace("2020-01-02T03:04:05", "2026-12-29T22:30:05+02:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmpAsUtf8(c.packet), utf8);
        EXPECT_EQ(XmpMatchingSave(c.packet, facts), expected);
    }
    // A declaration of the packet's encoding says UTF-8's.
    EXPECT_EQ(XmpAsUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xE9\"/>"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xC3\xA9\"/>"));
    // Cut characters and forms UTF-8 does not allow are single bytes.
    EXPECT_EQ(XmpAsUtf8("a\xC3"), QByteArray("a\xC3\x83"));
    EXPECT_EQ(XmpAsUtf8("\xC0\xAF"), QByteArray("\xC3\x80\xC2\xAF"));
    EXPECT_EQ(XmpAsUtf8("\xED\xA0\x80"), QByteArray("\xC3\xAD\xC2\xA0\xC2\x80"));
}

// "An 8-bit JPEG that says image/tiff and 16 16 16": the media type and the
// depth of each sample are the file's, as a simple value and as the
// sequence the array is, whatever form the source gave them.
TEST(XmpSaveFacts, MediaTypeAndSampleDepthAreTheFilesWritten)
{
    XmpSaveFacts facts{40, 30, QDateTime()};
    facts.format = "image/jpeg";
    facts.bitsPerSample = SampleBits(3, 8);
    const QByteArray dc = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
    const struct
    {
        const char* name;
        QByteArray description;
        QByteArray expected;
    } cases[] = {
        {"a sequence and an attribute",
         "<rdf:Description" + kNamespaces + dc +
             " dc:format=\"image/tiff\"><tiff:BitsPerSample><rdf:Seq><rdf:li>16</rdf:li><rdf:li>16</rdf:li>"
             "<rdf:li>16</rdf:li></rdf:Seq></tiff:BitsPerSample></rdf:Description>",
         "<rdf:Description" + kNamespaces + dc +
             " dc:format=\"image/jpeg\"><tiff:BitsPerSample><rdf:Seq><rdf:li>8</rdf:li><rdf:li>8</rdf:li>"
             "<rdf:li>8</rdf:li></rdf:Seq></tiff:BitsPerSample></rdf:Description>"},
        {"a sequence of another length, an element",
         "<rdf:Description" + kNamespaces + dc +
             "><dc:format>image/png</dc:format><tiff:BitsPerSample>\n <rdf:Seq>\n  <rdf:li>16</rdf:li>\n"
             " </rdf:Seq>\n</tiff:BitsPerSample></rdf:Description>",
         "<rdf:Description" + kNamespaces + dc +
             "><dc:format>image/jpeg</dc:format><tiff:BitsPerSample><rdf:Seq><rdf:li>8</rdf:li><rdf:li>8"
             "</rdf:li><rdf:li>8</rdf:li></rdf:Seq></tiff:BitsPerSample></rdf:Description>"},
        {"absent, not added", "<rdf:Description" + kNamespaces + dc + "/>",
         "<rdf:Description" + kNamespaces + dc + "/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmpMatchingSave(Packet(c.description), facts), Packet(c.expected)) << c.name;
    // Without them the source's stay.
    const QByteArray typed = Packet("<rdf:Description" + kNamespaces + dc + " dc:format=\"image/tiff\"/>");
    EXPECT_EQ(XmpMatchingSave(typed, XmpSaveFacts{40, 30, QDateTime()}), typed);
}

// "A CMYK document's packet saved as an RGB file": the colour mode and the
// profile's name are the file's, as attribute and as element; a file whose
// profile has no name drops the packet's, and without a mode both stay.
TEST(XmpSaveFacts, ColourModeAndProfileNameAreTheFilesWritten)
{
    const QByteArray ps = " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"";
    const auto attributes = [&ps](const QByteArray& properties) {
        return Packet("<rdf:Description" + ps + properties + " photoshop:City=\"Port\"/>");
    };
    const QByteArray cmyk =
        attributes(" photoshop:ColorMode=\"4\" photoshop:ICCProfile=\"Japan Color 2001 Coated\"");
    const QByteArray lab = Packet("<rdf:Description" + ps +
                                  "><photoshop:ColorMode>9</photoshop:ColorMode><photoshop:ICCProfile>"
                                  "Lab D50</photoshop:ICCProfile></rdf:Description>");
    XmpSaveFacts facts{40, 30, QDateTime()};
    Qorva::CMM::cProfile::ptr_t profile = Qorva::CMM::cProfile::Create_sRGB();
    ASSERT_TRUE(profile);
    // The name goes into the packet's text escaped.
    profile->SetTag<QString>(Qorva::CMM::Tags::desc, QStringLiteral("Editor's \"RGB\" & <more>"));
    TakeColour(facts, Qorva::DataStorage::ColorSpaceRGB, profile);
    EXPECT_EQ(facts.colorMode, "3");
    const QByteArray name = "Editor&#39;s &quot;RGB&quot; &amp; &lt;more&gt;";
    EXPECT_EQ(XmpMatchingSave(cmyk, facts),
              attributes(" photoshop:ColorMode=\"3\" photoshop:ICCProfile=\"" + name + "\""));
    EXPECT_EQ(XmpMatchingSave(lab, facts),
              Packet("<rdf:Description" + ps +
                     "><photoshop:ColorMode>3</photoshop:ColorMode><photoshop:ICCProfile>" + name +
                     "</photoshop:ICCProfile></rdf:Description>"));
    // A file of no profile.
    TakeColour(facts, Qorva::DataStorage::ColorSpaceGray, {});
    EXPECT_EQ(XmpMatchingSave(cmyk, facts), attributes(" photoshop:ColorMode=\"1\""));
    for (const auto& [space, mode] : {std::make_pair(Qorva::DataStorage::ColorSpaceCMYK, "4"),
                                      std::make_pair(Qorva::DataStorage::ColorSpaceLab, "9"),
                                      std::make_pair(Qorva::DataStorage::ColorSpaceNone, "")}) {
        TakeColour(facts, space, profile);
        EXPECT_EQ(facts.colorMode, mode);
    }
    EXPECT_EQ(XmpMatchingSave(cmyk, XmpSaveFacts{40, 30, QDateTime()}), cmyk);
}

// "A CMYK JPEG saved as an RGB sRGB PNG": every property that describes the
// pixels is the file's, as attribute and as element; without the colour
// taken, the colour's properties stay as the source gave them.
TEST(XmpSaveFacts, PropertiesOfThePixelsAreTheFilesWritten)
{
    const QByteArray ps = " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"";
    const auto packet = [&ps](const QByteArray& photometric, const QByteArray& samples,
                              const QByteArray& space, const QByteArray& mode) {
        return Packet("<rdf:Description" + kNamespaces + ps + " tiff:PhotometricInterpretation=\"" +
                      photometric + "\" exif:ColorSpace=\"" + space + "\" photoshop:ColorMode=\"" + mode +
                      "\"><tiff:SamplesPerPixel>" + samples + "</tiff:SamplesPerPixel></rdf:Description>");
    };
    const QByteArray cmyk = packet("5", "4", "65535", "4");
    const Qorva::CMM::cProfile::ptr_t srgb = Qorva::CMM::cProfile::Create_sRGB();
    ASSERT_TRUE(srgb);
    const struct
    {
        const char* name;
        Qorva::DataStorage::ColorSpace space;
        Qorva::CMM::cProfile::ptr_t profile;
        int samples;
        QByteArray expected;
    } cases[] = {
        {"RGB of sRGB", Qorva::DataStorage::ColorSpaceRGB, srgb, 3, packet("2", "3", "1", "3")},
        {"RGB and alpha of no profile", Qorva::DataStorage::ColorSpaceRGB, {}, 4, packet("2", "4", "1", "3")},
        {"grey of no profile", Qorva::DataStorage::ColorSpaceGray, {}, 1, packet("1", "1", "65535", "1")},
        {"CMYK", Qorva::DataStorage::ColorSpaceCMYK, {}, 4, packet("5", "4", "65535", "4")},
        {"Lab", Qorva::DataStorage::ColorSpaceLab, {}, 3, packet("8", "3", "65535", "9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmpSaveFacts facts{40, 30, QDateTime()};
        facts.bitsPerSample = SampleBits(c.samples, 8);
        TakeColour(facts, c.space, c.profile);
        EXPECT_EQ(XmpMatchingSave(cmyk, facts), c.expected);
    }
    XmpSaveFacts samplesOnly{40, 30, QDateTime()};
    samplesOnly.bitsPerSample = SampleBits(3, 8);
    EXPECT_EQ(XmpMatchingSave(cmyk, samplesOnly), packet("5", "3", "65535", "4"));
}

// "A save of an editor's file": each save is a new instance of the
// document, which stays; a conversion to another format was derived from
// the source's instance and document, in place of what the source was
// derived from; a packet that tracks no instance is left alone.
TEST(XmpSaveFacts, EachSaveIsANewInstanceOfItsDocument)
{
    const QByteArray mm = " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\""
                          " xmlns:stRef=\"http://ns.adobe.com/xap/1.0/sType/ResourceRef#\"";
    const QByteArray older = "<xmpMM:DerivedFrom rdf:parseType=\"Resource\"><stRef:instanceID>xmp.iid:older"
                             "</stRef:instanceID></xmpMM:DerivedFrom>";
    const QByteArray tracked = Packet("<rdf:Description rdf:about=\"\"" + mm +
                                      " xmpMM:DocumentID=\"xmp.did:doc\"><xmpMM:InstanceID>xmp.iid:source"
                                      "</xmpMM:InstanceID>" +
                                      older + "</rdf:Description>");
    XmpSaveFacts facts{40, 30, QDateTime()};
    facts.instanceId = "xmp.iid:saved";
    const QByteArray saved = XmpMatchingSave(tracked, facts);
    EXPECT_EQ(saved, QByteArray(tracked).replace("xmp.iid:source", "xmp.iid:saved"));

    facts.converted = true;
    const QByteArray converted = XmpMatchingSave(tracked, facts);
    const QByteArray media = "http://ns.adobe.com/xap/1.0/mm/";
    EXPECT_EQ(XmpDocumentValue(converted, media, "InstanceID"), "xmp.iid:saved");
    EXPECT_EQ(XmpDocumentValue(converted, media, "DocumentID"), "xmp.did:doc");
    EXPECT_FALSE(converted.contains("xmp.iid:older"));
    EXPECT_TRUE(converted.contains("<xmpMM:DerivedFrom rdf:parseType=\"Resource\"><stRef:instanceID>"
                                   "xmp.iid:source</stRef:instanceID><stRef:documentID>xmp.did:doc"
                                   "</stRef:documentID></xmpMM:DerivedFrom>"));
    // What it was derived from is kept by a save in its own format.
    XmpSaveFacts again = facts;
    again.converted = false;
    again.instanceId = "xmp.iid:again";
    EXPECT_EQ(XmpMatchingSave(converted, again),
              QByteArray(converted).replace("xmp.iid:saved", "xmp.iid:again"));

    // A document with no instance of its own yet gets one; a packet of no
    // media management, and a save that names no instance, change nothing.
    const QByteArray documentOnly =
        Packet("<rdf:Description rdf:about=\"\"" + mm + " xmpMM:DocumentID=\"xmp.did:doc\"/>");
    EXPECT_EQ(XmpDocumentValue(XmpMatchingSave(documentOnly, facts), media, "InstanceID"), "xmp.iid:saved");
    const QByteArray untracked =
        Packet("<rdf:Description rdf:about=\"\"" + kNamespaces + " xmp:Rating=\"4\"/>");
    EXPECT_EQ(XmpMatchingSave(untracked, facts), untracked);
    EXPECT_EQ(XmpMatchingSave(tracked, XmpSaveFacts{40, 30, QDateTime()}), tracked);

    // A conversion is a save in another format than the one read, or of a
    // source whose format is not known.
    shared_ptr<MetaData> metadata(new MetaData);
    TakeInstance(facts, metadata, "JPEG");
    EXPECT_TRUE(facts.converted);
    const QByteArray first = facts.instanceId;
    metadata.data()->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", QString("JPEG"));
    TakeInstance(facts, metadata, "JPEG");
    EXPECT_FALSE(facts.converted);
    EXPECT_TRUE(facts.instanceId.startsWith("xmp.iid:"));
    EXPECT_NE(facts.instanceId, first);
    TakeInstance(facts, metadata, "PNG");
    EXPECT_TRUE(facts.converted);
}

TEST(XmpSaveFacts, OrientationOfPixelsLeftAsStoredStays)
{
    const QByteArray packet =
        Packet("<rdf:Description" + kNamespaces + " tiff:Orientation=\"6\" tiff:ImageWidth=\"1\"/>");
    XmpSaveFacts facts{40, 30, QDateTime()};
    facts.turned = false;
    EXPECT_EQ(XmpMatchingSave(packet, facts),
              Packet("<rdf:Description" + kNamespaces + " tiff:Orientation=\"6\" tiff:ImageWidth=\"40\"/>"));

    // The metadata says whether the loading turned the pixels.
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
    auto orientation = [&](const shared_ptr<MetaData>& m) {
        const QByteArray saved = WithXmpMatchingSave(m, XmpSaveFacts{40, 30, QDateTime()})
                                     ->GetSection("/XMP")
                                     ->GetValue("XMP")
                                     .toByteArray();
        return saved.mid(saved.indexOf("tiff:Orientation=") + 18, 1);
    };
    EXPECT_EQ(orientation(metadata), "6");
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 1);
    EXPECT_EQ(orientation(metadata), "6");
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 8);
    EXPECT_EQ(orientation(metadata), "1");
}

TEST(XmpSaveFacts, PropertiesThatPointAtAVideoAfterThePictureGo)
{
    const QByteArray camera = " xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\""
                              " xmlns:Camera=\"http://ns.google.com/photos/1.0/camera/\""
                              " xmlns:Container=\"http://ns.google.com/photos/1.0/container/\""
                              " xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\"";
    const QByteArray packet =
        Packet("<rdf:Description rdf:about=\"\"" + camera + kNamespaces +
               " GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"4096\" xmp:Rating=\"3\" "
               "Camera:MotionPhoto=\"1\">"
               "<Container:Directory><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><Container:Item "
               "Item:Mime=\"video/mp4\" "
               "Item:Semantic=\"MotionPhoto\" Item:Length=\"4096\"/></rdf:li></rdf:Seq></Container:Directory>"
               "<Camera:MotionPhotoVersion>1</Camera:MotionPhotoVersion></rdf:Description>");
    EXPECT_EQ(XmpMatchingSave(packet, XmpSaveFacts{40, 30, QDateTime()}),
              Packet("<rdf:Description rdf:about=\"\"" + camera + kNamespaces +
                     " xmp:Rating=\"3\"></rdf:Description>"));

    // What the packet says the file holds after the picture: the directory
    // says it; an older packet gives the video by its offset alone.
    const std::vector<XmpTrailerItem> items = XmpTrailerItems(packet);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].semantic, "MotionPhoto");
    EXPECT_EQ(items[0].mime, "video/mp4");
    EXPECT_EQ(items[0].length, 4096);
    const std::vector<XmpTrailerItem> older = XmpTrailerItems(
        Packet("<rdf:Description" + camera + " GCamera:MicroVideo=\"1\" GCamera:MicroVideoOffset=\"812\"/>"));
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(older[0].semantic, "MotionPhoto");
    EXPECT_EQ(older[0].length, 812);
    EXPECT_TRUE(XmpTrailerItems(Packet("<rdf:Description" + camera +
                                       " xmp:Rating=\"3\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"/>"))
                    .empty());
}

// A phone's HDR photograph: what announces the gain map after the picture
// goes, in either maker's namespace, and a container directory that lists
// a gain map names the map, not a video.
TEST(XmpSaveFacts, PropertiesThatAnnounceAGainMapAfterThePictureGo)
{
    const QByteArray spaces = " xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\""
                              " xmlns:HDRGainMap=\"http://ns.apple.com/HDRGainMap/1.0/\""
                              " xmlns:Container=\"http://ns.google.com/photos/1.0/container/\""
                              " xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\"";
    const QByteArray directory =
        "<Container:Directory><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><Container:Item "
        "Item:Semantic=\"GainMap\" Item:Mime=\"image/jpeg\" Item:Length=\"470\"/>"
        "</rdf:li></rdf:Seq></Container:Directory>";
    const QByteArray packet = Packet("<rdf:Description rdf:about=\"\"" + spaces + kNamespaces +
                                     " hdrgm:Version=\"1.0\" HDRGainMap:HDRGainMapVersion=\"131072\" "
                                     "xmp:Rating=\"3\">" +
                                     directory + "</rdf:Description>");
    EXPECT_EQ(XmpMatchingSave(packet, XmpSaveFacts{40, 30, QDateTime()}),
              Packet("<rdf:Description rdf:about=\"\"" + spaces + kNamespaces +
                     " xmp:Rating=\"3\"></rdf:Description>"));

    // The directory lists the map by its meaning, in either form of its
    // fields; the versions list no item (the MPF index places the map).
    const QByteArray fieldsAsElements =
        "<Container:Directory><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><Container:Item "
        "rdf:parseType=\"Resource\"><Item:Semantic>Primary</Item:Semantic><Item:Mime>image/jpeg</Item:Mime>"
        "</Container:Item></rdf:li><rdf:li rdf:parseType=\"Resource\"><Container:Item "
        "rdf:parseType=\"Resource\">"
        "<Item:Semantic>GainMap</Item:Semantic><Item:Mime>image/jpeg</Item:Mime><Item:Length>470</"
        "Item:Length>"
        "</Container:Item></rdf:li></rdf:Seq></Container:Directory>";
    for (const QByteArray& listed : {directory, fieldsAsElements}) {
        const std::vector<XmpTrailerItem> items = XmpTrailerItems(Packet(
            "<rdf:Description rdf:about=\"\"" + spaces + kNamespaces + ">" + listed + "</rdf:Description>"));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].semantic, "GainMap");
        EXPECT_EQ(items[0].mime, "image/jpeg");
        EXPECT_EQ(items[0].length, 470);
    }
    EXPECT_TRUE(XmpTrailerItems(Packet("<rdf:Description rdf:about=\"\"" + spaces + kNamespaces +
                                       " hdrgm:Version=\"1.0\"/>"))
                    .empty());
}

// "A portrait's depth map, a container directory's item of semantic Depth,
// keeps its seven GDepth properties describing a map the file no longer
// has": they go with the directory; an older portrait's packet that holds
// the map itself keeps them with it.
TEST(XmpSaveFacts, PropertiesOfADepthMapAfterThePictureGo)
{
    const QByteArray spaces = " xmlns:GDepth=\"http://ns.google.com/photos/1.0/depthmap/\""
                              " xmlns:Container=\"http://ns.google.com/photos/1.0/container/\""
                              " xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\"";
    const QByteArray depth =
        " GDepth:Format=\"RangeInverse\" GDepth:Near=\"0.25\" GDepth:Far=\"4.5\""
        " GDepth:Mime=\"image/jpeg\" GDepth:Units=\"m\" GDepth:MeasureType=\"OpticalAxis\""
        " GDepth:ConfidenceMime=\"image/jpeg\"";
    const QByteArray directory =
        "<Container:Directory><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><Container:Item "
        "Item:Semantic=\"Primary\" Item:Mime=\"image/jpeg\"/></rdf:li><rdf:li rdf:parseType=\"Resource\">"
        "<Container:Item Item:Semantic=\"Depth\" Item:Mime=\"image/jpeg\" Item:Length=\"340\"/></rdf:li>"
        "</rdf:Seq></Container:Directory>";
    const QByteArray portrait = Packet("<rdf:Description rdf:about=\"\"" + spaces + kNamespaces + depth +
                                       " xmp:Rating=\"3\">" + directory + "</rdf:Description>");
    const XmpSaveFacts facts{40, 30, QDateTime()};
    EXPECT_EQ(XmpMatchingSave(portrait, facts), Packet("<rdf:Description rdf:about=\"\"" + spaces +
                                                       kNamespaces + " xmp:Rating=\"3\"></rdf:Description>"));
    const std::vector<XmpTrailerItem> items = XmpTrailerItems(portrait);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].semantic, "Depth");
    EXPECT_EQ(items[0].length, 340);

    const QByteArray older = Packet("<rdf:Description rdf:about=\"\"" + spaces + kNamespaces + depth +
                                    " GDepth:Data=\"/9j/4AAQSkZJRg==\"/>");
    EXPECT_EQ(XmpMatchingSave(older, facts), older);
}

// "A portrait phone photograph: the save turns the pixels but leaves
// SubjectArea and SubjectLocation in the unturned frame": stored 40 x 30
// with orientation 6, saved 30 x 40, the packet's copies of the subject's
// place and of the per-axis values say what the Exif directory written says.
TEST(XmpSaveFacts, CopiesOfValuesTheTurnMovesFollowTheExifWritten)
{
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 6);
    MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
    exif->SetValue("SubjectArea", QVariantList{10, 5, 8, 4});
    exif->SetValue("FocalPlaneXResolution", 4000.0);
    exif->SetValue("FocalPlaneYResolution", 2500.0);
    // A point outside the stored picture: no frame to turn it in.
    exif->SetValue("SubjectLocation", QVariantList{50, 4});
    const QByteArray packet = Packet(
        "<rdf:Description" + kNamespaces +
        " exif:FocalPlaneXResolution=\"4000/1\" exif:FocalPlaneYResolution=\"2500/1\""
        " tiff:XResolution=\"300/1\" tiff:YResolution=\"200/1\" tiff:ResolutionUnit=\"2\">"
        "<exif:SubjectArea><rdf:Seq><rdf:li>10</rdf:li><rdf:li>5</rdf:li><rdf:li>8</rdf:li><rdf:li>4</rdf:li>"
        "</rdf:Seq></exif:SubjectArea><exif:SubjectLocation><rdf:Seq><rdf:li>50</rdf:li><rdf:li>4</rdf:li>"
        "</rdf:Seq></exif:SubjectLocation></rdf:Description>");
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);

    // As the writers take them: the Exif directory of the upright metadata,
    // and the document's resolution, given per axis of the upright picture.
    const shared_ptr<MetaData> upright = WithExifUpright(metadata, 30, 40);
    XmpSaveFacts facts{30, 40, QDateTime()};
    TakeExifCopies(facts, SectionTree(upright, "/EXIF", "EXIF"), 200, 300, 2);
    EXPECT_EQ(WithXmpMatchingSave(upright, facts)->GetSection("/XMP")->GetValue("XMP").toByteArray(),
              Packet("<rdf:Description" + kNamespaces +
                     " exif:FocalPlaneXResolution=\"2500/1\" exif:FocalPlaneYResolution=\"4000/1\""
                     " tiff:XResolution=\"200/1\" tiff:YResolution=\"300/1\" tiff:ResolutionUnit=\"2\">"
                     "<exif:SubjectArea><rdf:Seq><rdf:li>24</rdf:li><rdf:li>10</rdf:li><rdf:li>4</rdf:li>"
                     "<rdf:li>8</rdf:li></rdf:Seq></exif:SubjectArea></rdf:Description>"));

    // Pixels left as stored keep the frame the packet's values were given in.
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 1);
    EXPECT_EQ(WithXmpMatchingSave(metadata, facts)->GetSection("/XMP")->GetValue("XMP").toByteArray(),
              packet);
    // Facts without the copies leave them as they are.
    XmpSaveFacts plain{30, 40, QDateTime()};
    EXPECT_EQ(XmpMatchingSave(packet, plain), packet);
}

TEST(XmpSaveFacts, MetadataCopyLeavesTheDocumentAlone)
{
    shared_ptr<MetaData> metadata(new MetaData);
    const QByteArray packet = Packet("<rdf:Description" + kNamespaces + " tiff:Orientation=\"6\"/>");
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
    // A photograph the loading turned upright.
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 6);
    const shared_ptr<MetaData> saved = WithXmpMatchingSave(metadata, XmpSaveFacts{4, 3, QDateTime()});
    EXPECT_TRUE(saved->GetSection("/XMP")->GetValue("XMP").toByteArray().contains("tiff:Orientation=\"1\""));
    EXPECT_EQ(metadata->GetSection("/XMP")->GetValue("XMP").toByteArray(), packet);
    const shared_ptr<MetaData> none(new MetaData);
    EXPECT_EQ(WithXmpMatchingSave(none, XmpSaveFacts{4, 3, QDateTime()}).get(), none.get());
}

// "A Photoshop packet of 70,000 document ancestors, past the 262,144 tokens
// a packet was once read with": read whole and brought in line, its
// ancestors kept.
TEST(XmpSaveFacts, APacketOfAnyLengthIsBroughtInLine)
{
    QByteArray ancestors = "<photoshop:DocumentAncestors><rdf:Bag>";
    for (int i = 0; i < 70000; ++i)
        ancestors += "<rdf:li>xmp.did:" + QByteArray::number(i) + "</rdf:li>\n";
    ancestors += "</rdf:Bag></photoshop:DocumentAncestors>";
    const QByteArray packet =
        Packet("<rdf:Description" + kNamespaces +
               " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" tiff:Orientation=\"6\""
               " xmp:ModifyDate=\"2020-01-02T03:04:05\">" +
               ancestors + "</rdf:Description>");
    const XmpSaveFacts facts{40, 30, QDateTime(QDate(2026, 12, 29), QTime(22, 30, 5), QTimeZone(7200))};
    EXPECT_EQ(XmpMatchingSave(packet, facts),
              Packet("<rdf:Description" + kNamespaces +
                     " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" tiff:Orientation=\"1\""
                     " xmp:ModifyDate=\"2026-12-29T22:30:05+02:00\">" +
                     ancestors + "</rdf:Description>"));
}

// "One description of 50,000 attributes of a schema of its own beside a
// title and the orientation, and a packet whose XML is broken": neither is
// written as it stands, which would tell the source's orientation and date
// of the saved pixels. The first keeps its standard part (the standard
// schemas' properties, then the smallest others, up to what a JPEG's
// standard segment holds), brought in line; the second has none. Both are
// named as lost XMP.
TEST(XmpSaveFacts, APacketTheSaveCannotReadWholeKeepsItsStandardPart)
{
    QByteArray attributes;
    for (int i = 0; i < 50000; ++i)
        attributes += " a:p" + QByteArray::number(i) + "=\"" + QByteArray(i % 7 + 1, 'v') + "\"";
    const QByteArray many =
        Packet("<rdf:Description" + kNamespaces + " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"" +
               " xmlns:a=\"http://example.com/a/\"" +
               " tiff:Orientation=\"6\" xmp:ModifyDate=\"2020-01-02T03:04:05\"" + attributes +
               "><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>"
               "</rdf:Description>");
    const XmpSaveFacts facts{40, 30, QDateTime(QDate(2026, 12, 29), QTime(22, 30, 5), QTimeZone(7200))};
    const QByteArray saved = XmpMatchingSave(many, facts);
    EXPECT_LE(saved.size(), 65501);
    EXPECT_TRUE(saved.contains("tiff:Orientation=\"1\"")) << saved.left(400).constData();
    EXPECT_TRUE(saved.contains("xmp:ModifyDate=\"2026-12-29T22:30:05+02:00\""));
    EXPECT_TRUE(saved.contains(">Harbour</rdf:li>"));
    EXPECT_TRUE(saved.contains(" a:p0=\"v\"")) << "the smallest of other schemas stay";
    EXPECT_FALSE(saved.contains(" a:p49999=")) << "the largest go";

    const QByteArray broken =
        Packet("<rdf:Description" + kNamespaces + " tiff:Orientation=\"6\">&bad;</rdf:Description>");
    EXPECT_TRUE(XmpMatchingSave(broken, facts).isEmpty());

    for (const auto& [packet, cut] :
         {std::make_pair(many, true), std::make_pair(broken, true),
          std::make_pair(Packet("<rdf:Description" + kNamespaces + "/>"), false),
          std::make_pair(QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"), false)}) {
        shared_ptr<MetaData> metadata(new MetaData);
        metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
        EXPECT_EQ(XmpCutBySaving(metadata), cut);
    }
}

} // namespace
