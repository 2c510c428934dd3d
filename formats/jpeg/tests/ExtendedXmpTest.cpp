// Packets too long for one JPEG segment: the split into a standard packet
// and its extension, the join of the extension's parts and the merge of the
// two back into one packet.
#include "formats/jpeg/ExtendedXmp.h"

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;

namespace {

constexpr int kLimit = 65501;

QByteArray Words(int count, const char* stem)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += stem + QByteArray::number(i) + " caf\xC3\xA9 &amp; ";
    return text;
}

// A packet as editors write it: the wrapper, a title, a long description,
// a long attribute in the compact form and the padding for edits in place.
QByteArray Packet(const QByteArray& description, const QByteArray& history, int padding = 2048)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" photoshop:History=\"" +
           history +
           "\">\n"
           "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>\n"
           "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           description +
           "</rdf:li></rdf:Alt></dc:description>\n"
           "  </rdf:Description>\n"
           " </rdf:RDF>\n"
           "</x:xmpmeta>\n" +
           QByteArray(padding, ' ') + "\n<?xpacket end=\"w\"?>";
}

// The values of a packet's properties, simple ones as an attribute or as an
// element alike, the frame and the padding left out: what a reader sees.
QStringList Contents(const QByteArray& packet)
{
    QStringList contents;
    QString text;
    QXmlStreamReader xml(packet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
            continue;
        }
        if (!text.trimmed().isEmpty()) contents << text;
        text.clear();
        if (xml.isStartElement())
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.namespaceUri() != QLatin1String("http://www.w3.org/1999/02/22-rdf-syntax-ns#"))
                    contents << a.value().toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    contents.sort();
    return contents;
}

TEST(ExtendedXmp, LongPacketSplitsIntoAStandardPartThatFitsAndJoinsBackWhole)
{
    // 100 and 70 KB: both move, the title stays with every reader.
    const QByteArray packet = Packet(Words(5000, "description"), Words(3500, "history"));
    ASSERT_GT(packet.size(), 150000);
    SplitXmpPacket split;
    ASSERT_TRUE(SplitXmp(packet, kLimit, split));
    EXPECT_LE(split.standard.size(), kLimit);
    EXPECT_LT(split.standard.size(), 2000) << "the padding goes before any property that fits";
    EXPECT_TRUE(split.standard.contains("Harbour"));
    EXPECT_FALSE(split.standard.contains("description0 "));
    EXPECT_FALSE(split.standard.contains("history0 "));
    EXPECT_EQ(split.guid,
              QCryptographicHash::hash(split.extended, QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(ExtendedXmpGuid(split.standard), split.guid);
    // Each part is well-formed XMP of its own.
    EXPECT_FALSE(Contents(split.standard).isEmpty());
    EXPECT_TRUE(
        Contents(split.extended).contains(QString::fromUtf8(Words(3500, "history")).replace("&amp;", "&")));

    const QByteArray merged = MergeXmp(split.standard, split.extended);
    ASSERT_FALSE(merged.isEmpty());
    EXPECT_FALSE(merged.contains("HasExtendedXMP"));
    EXPECT_EQ(Contents(merged), Contents(packet));
}

TEST(ExtendedXmp, SavingThePacketOfASavedFileGivesTheSameParts)
{
    // The description the extension's properties came back in holds nothing
    // else: it leaves the standard packet with them, as the note does.
    const QByteArray packet = Packet(Words(5000, "description"), Words(3500, "history"));
    SplitXmpPacket first;
    ASSERT_TRUE(SplitXmp(packet, kLimit, first));
    QByteArray read = MergeXmp(first.standard, first.extended);
    for (int generation = 2; generation <= 3; ++generation) {
        SCOPED_TRACE(generation);
        SplitXmpPacket again;
        ASSERT_TRUE(SplitXmp(read, kLimit, again));
        EXPECT_EQ(again.standard, first.standard);
        EXPECT_EQ(again.extended, first.extended);
        read = MergeXmp(again.standard, again.extended);
    }
    EXPECT_EQ(Contents(read), Contents(packet));
}

TEST(ExtendedXmp, PacketThatFitsOnceThePaddingGoesIsNotSplit)
{
    const QByteArray packet = Packet(Words(100, "description"), "short", 70000);
    SplitXmpPacket split;
    ASSERT_TRUE(SplitXmp(packet, kLimit, split));
    EXPECT_TRUE(split.extended.isEmpty());
    EXPECT_TRUE(split.guid.isEmpty());
    EXPECT_LT(split.standard.size(), 10000);
    EXPECT_EQ(Contents(split.standard), Contents(packet));
}

TEST(ExtendedXmp, PacketsThatCannotBeSplit)
{
    const QByteArray big = Words(5000, "w");
    const struct
    {
        const char* name;
        QByteArray packet;
    } cases[] = {
        {"no XML", big},
        {"not well-formed", Packet(big, "a").replace("</dc:title>", "</dc:titel>")},
        {"a document type", "<!DOCTYPE x [<!ENTITY e \"v\">]>" + Packet(big, "a")},
        {"no RDF", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><p>" + big + "</p></x:xmpmeta>"},
        // The frame itself is too long: a description's own about text.
        {"frame too long", Packet("d", "h").replace("rdf:about=\"\"", "rdf:about=\"" + big + "\"")},
    };
    for (const auto& c : cases) {
        SplitXmpPacket split;
        EXPECT_FALSE(SplitXmp(c.packet, kLimit, split)) << c.name;
    }
}

// "A long packet, and one of 50,000 attributes of another schema beside
// the standard title": the standard part is the packet less its largest
// properties, the other schemas' going before the standard ones, with no
// note, within the limit and read whole; what cannot be split has none.
TEST(ExtendedXmp, TheStandardPartKeepsTheStandardSchemasFirst)
{
    const QByteArray packet = Packet(Words(20000, "w"), Words(3000, "h"));
    const QByteArray part = StandardXmpPart(packet, kLimit);
    ASSERT_FALSE(part.isEmpty());
    EXPECT_LE(part.size(), kLimit);
    EXPECT_FALSE(part.contains("HasExtendedXMP"));
    EXPECT_TRUE(part.contains(">Harbour</rdf:li>"));
    EXPECT_FALSE(part.contains("dc:description")) << "the largest goes";
    EXPECT_TRUE(XmpReadableWhole(part));

    QByteArray attributes;
    for (int i = 0; i < 50000; ++i)
        attributes += " a:p" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    const QByteArray many = Packet("d", "h").replace("xmlns:dc=", "xmlns:a=\"http://example.com/a/\"" +
                                                                      attributes + " xmlns:dc=");
    EXPECT_FALSE(XmpReadableWhole(many)) << "past the reader's bound";
    SplitXmpPacket split;
    EXPECT_FALSE(SplitXmp(many, kLimit, split));
    const QByteArray kept = StandardXmpPart(many, kLimit);
    EXPECT_LE(kept.size(), kLimit);
    EXPECT_TRUE(XmpReadableWhole(kept));
    EXPECT_TRUE(kept.contains(">Harbour</rdf:li>"));
    EXPECT_TRUE(kept.contains("photoshop:History=\"h\""));
    EXPECT_TRUE(kept.contains(" a:p0=\"0\""));
    EXPECT_FALSE(kept.contains(" a:p49999="));

    const QByteArray big = Words(5000, "w");
    for (const QByteArray& none : {big, Packet(big, "a").replace("</dc:title>", "</dc:titel>"),
                                   "<!DOCTYPE x [<!ENTITY e \"v\">]>" + Packet(big, "a"),
                                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><p>" + big + "</p></x:xmpmeta>",
                                   Packet("d", "h").replace("rdf:about=\"\"", "rdf:about=\"" + big + "\"")})
        EXPECT_TRUE(StandardXmpPart(none, kLimit).isEmpty()) << none.left(60).constData();
}

TEST(ExtendedXmp, PartsJoinOnlyWhenTheyCoverTheWholeExtension)
{
    const QByteArray guid(32, 'A');
    const QByteArray other(32, 'B');
    auto part = [](const QByteArray& id, quint32 full, quint32 offset, const QByteArray& bytes) {
        return ExtendedXmpPart{id, full, offset, bytes};
    };
    const struct
    {
        const char* name;
        std::vector<ExtendedXmpPart> parts;
        QByteArray joined;
    } cases[] = {
        {"in order", {part(guid, 6, 0, "abc"), part(guid, 6, 3, "def")}, "abcdef"},
        {"out of order, another packet's part between",
         {part(guid, 6, 3, "def"), part(other, 2, 0, "xy"), part(guid, 6, 0, "abc")},
         "abcdef"},
        {"a part twice",
         {part(guid, 6, 0, "abc"), part(guid, 6, 0, "abc"), part(guid, 6, 3, "def")},
         "abcdef"},
        {"the last part missing", {part(guid, 6, 0, "abc")}, ""},
        {"the first part missing", {part(guid, 6, 3, "def")}, ""},
        {"a gap", {part(guid, 7, 0, "abc"), part(guid, 7, 4, "def")}, ""},
        {"overlapping", {part(guid, 5, 0, "abc"), part(guid, 5, 2, "cde")}, ""},
        {"lengths disagree", {part(guid, 6, 0, "abc"), part(guid, 7, 3, "def")}, ""},
        {"more than the length", {part(guid, 4, 0, "abc"), part(guid, 4, 3, "def")}, ""},
        // A length field of 4 GB costs nothing: only the bytes read are kept.
        {"a huge length", {part(guid, 0xFFFFFFFF, 0, "abc")}, ""},
        {"no part of the packet", {part(other, 3, 0, "abc")}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinExtendedXmp(c.parts, guid), c.joined) << c.name;
}

TEST(ExtendedXmp, MergeNeedsTwoPacketsAndDropsAStandaloneNote)
{
    const QByteArray packet = Packet(Words(5000, "description"), "h");
    SplitXmpPacket split;
    ASSERT_TRUE(SplitXmp(packet, kLimit, split));
    // The description that held nothing but the note goes with it.
    const QByteArray merged = MergeXmp(split.standard, split.extended);
    EXPECT_EQ(merged.count("<rdf:Description"), 2);
    EXPECT_TRUE(MergeXmp(split.standard, "no xml").isEmpty());
    EXPECT_TRUE(MergeXmp("<a/>", split.extended).isEmpty());
    // A standard packet that names no extension.
    EXPECT_TRUE(ExtendedXmpGuid(Packet("d", "h")).isEmpty());
}

// Two packets of one file: the later one's values stand where both give a
// property, whatever prefix or form (attribute or element) either uses; the
// others of both are kept.
TEST(ExtendedXmp, CombinedPacketsKeepBothAndTheLaterValue)
{
    const QByteArray earlier = Packet("the first description", "edited once");
    const QByteArray later =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:e=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\">"
        "<e:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Port</rdf:li></rdf:Alt></e:title>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    const QByteArray combined = CombineXmp(earlier, later);
    const QStringList contents = Contents(combined);
    EXPECT_TRUE(contents.contains("Port")) << combined.toStdString();
    EXPECT_FALSE(contents.contains("Harbour")) << combined.toStdString();
    EXPECT_TRUE(contents.contains("the first description"));
    EXPECT_TRUE(contents.contains("edited once"));
    EXPECT_TRUE(contents.contains("3"));
    // The earlier packet's frame and padding stay.
    EXPECT_TRUE(combined.startsWith("<?xpacket begin="));
    EXPECT_TRUE(combined.endsWith("<?xpacket end=\"w\"?>"));

    // A description all of whose properties come again goes whole; a packet
    // given twice is itself; no XML combines with nothing.
    const QByteArray rerated = CombineXmp(later, QByteArray(later).replace("Rating=\"3\"", "Rating=\"4\""));
    EXPECT_EQ(rerated.count("<rdf:Description"), 1) << rerated.toStdString();
    EXPECT_TRUE(Contents(rerated).contains("4"));
    EXPECT_EQ(CombineXmp(later, later + QByteArray(3, '\0')), later + QByteArray(3, '\0'));
    EXPECT_TRUE(CombineXmp(earlier, "no xml").isEmpty());
    EXPECT_TRUE(CombineXmp("<a/>", later).isEmpty());
}

// A property a packet lacks is added in a description of the document of its
// own, under the packet's prefix of RDF or, where RDF is the default
// namespace, one bound for it; it reads back as the document's, and one the
// packet holds, or a packet with no RDF, is left.
TEST(ExtendedXmp, AddedPropertiesStandInADescriptionOfTheirOwn)
{
    const QByteArray rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
    const QByteArray media = "http://ns.adobe.com/xap/1.0/mm/";
    const std::vector<XmpPropertyAddition> instance = {
        {media, "InstanceID", "<mm:InstanceID>xmp.iid:new</mm:InstanceID>", "xmlns:mm=\"" + media + "\""}};
    const struct
    {
        const char* name;
        QByteArray packet;
        QByteArray description;
    } cases[] = {
        {"the usual prefix",
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"" + rdf +
             "\"><rdf:Description rdf:about=\"uuid:1\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
             "dc:format=\"image/png\"/></rdf:RDF></x:xmpmeta>",
         "<rdf:Description rdf:about=\"uuid:1\" xmlns:mm=\"" + media +
             "\"><mm:InstanceID>xmp.iid:new</mm:InstanceID></rdf:Description></rdf:RDF>"},
        {"a prefix of its own", "<R:RDF xmlns:R=\"" + rdf + "\"><R:Description R:about=\"\"/></R:RDF>",
         "<R:Description R:about=\"\" xmlns:mm=\"" + media +
             "\"><mm:InstanceID>xmp.iid:new</mm:InstanceID></R:Description></R:RDF>"},
        {"the default namespace", "<RDF xmlns=\"" + rdf + "\"></RDF>",
         "<rdf:Description rdf:about=\"\" xmlns:mm=\"" + media + "\" xmlns:rdf=\"" + rdf +
             "\"><mm:InstanceID>xmp.iid:new</mm:InstanceID></rdf:Description></RDF>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray added = WithXmpPropertiesAdded(c.packet, instance);
        EXPECT_TRUE(added.endsWith(c.description + (c.packet.endsWith("</x:xmpmeta>") ? "</x:xmpmeta>" : "")))
            << added.toStdString();
        EXPECT_EQ(XmpDocumentValue(added, media, "InstanceID"), "xmp.iid:new");
        EXPECT_EQ(WithXmpPropertiesAdded(added, instance), added);
    }
    EXPECT_EQ(WithXmpPropertiesAdded("no xml", instance), "no xml");
    EXPECT_EQ(WithXmpPropertiesAdded("<a/>", instance), "<a/>");
}

} // namespace
