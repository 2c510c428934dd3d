// IPTC records: the parser over byte-built blocks (names, repeated datasets,
// character sets, dates and times, extended lengths and damage), the
// Photoshop resource around them, and the writer's bytes.
#include "formats/tags/tests/TagTestSupport.h"

#include <gtest/gtest.h>

using namespace TagTest;
using Qorva::Document::MetaData;
using Qorva::Document::MetaDataSection;
using Qorva::Document::shared_ptr;

namespace {

// The rows give names without spaces or punctuation because these become part of the test names,
// where GoogleTest accepts only unique names of ASCII letters, digits and underscores.
struct ParseCase
{
    const char* name;
    QByteArray block;
    const char* tree; // Dump of "IPTC"
    // What ParseIPTC returns. Each row keeps true, the malformed ones included: a dataset the
    // parser cannot accept ends the block quietly, and what came before it stays. The false result
    // has its own test below.
    bool result = true;
};

std::vector<ParseCase> ParseCases()
{
    // Seven bytes, since the ü takes two (c3 bc). Read as Latin-1 those two become "Ã¼", which is
    // how the rows tell one decoding from the other.
    const QByteArray caption = QString::fromUtf8("Zürich").toUtf8();
    const QByteArray utf8 = IptcDatasetBytes(1, 90, Hex("1b2547"));
    // Extended form: the length word 8004 has its top bit set and says that four length bytes
    // follow, here 00009c40 = 40000. The rows with 8000 and 8005 use the same form with zero and
    // five length bytes, and both end the parse.
    QByteArray extended = Hex("1c02ca8004") + Hex("00009c40") + QByteArray(40000, 'p');
    // An escape counts only for text that follows it, so its place in the block matters. A time
    // with a usable zone is expected as quoted text, while one with no zone, or with 25 hours of
    // it, is a plain clock time. An unnamed dataset is labelled record * 65536 + dataset: 2 *
    // 65536 + 14 = 131086. In the rows that end early, the keyword "b" behind the bad length must
    // not appear, which shows that the parser does not search for the next marker.
    return {
        {"ThreeKeywordsInStreamOrder",
         IptcDatasetBytes(2, 25, "one") + IptcDatasetBytes(2, 25, "two") + IptcDatasetBytes(2, 25, "three"),
         "IPTC{Keywords=\"one\",\"two\",\"three\"}"},
        {"CaptionAfterUtf8Escape", utf8 + IptcDatasetBytes(2, 120, caption),
         "IPTC{CodeCharacterSet=0x1b2547 Caption=\"Zürich\"}"},
        {"CaptionWithoutEscapeIsLatin1", IptcDatasetBytes(2, 120, caption), "IPTC{Caption=\"ZÃ¼rich\"}"},
        {"EscapeAfterTheCaptionChangesNothing", IptcDatasetBytes(2, 120, caption) + utf8,
         "IPTC{Caption=\"ZÃ¼rich\" CodeCharacterSet=0x1b2547}"},
        {"TextEndsAtZeroByte", IptcDatasetBytes(2, 5, QByteArray("ab\0cd", 5)), "IPTC{ObjectName=\"ab\"}"},
        {"VersionsAreInts", IptcDatasetBytes(1, 0, Hex("0004")) + IptcDatasetBytes(2, 0, Hex("0002")),
         "IPTC{ModelVersion=4 RecordVersion=2}"},
        {"DatesAndTimes",
         IptcDatasetBytes(2, 55, "20120304") + IptcDatasetBytes(2, 30, "2012-03-04") +
             IptcDatasetBytes(2, 60, "101530+0200"),
         "IPTC{DateCreated=2012-03-04 ReleaseDate=invalid TimeCreated=\"10:15:30+02:00\"}"},
        {"TimesWithoutAWholeZoneAreTheClockAlone",
         IptcDatasetBytes(2, 35, "101530") + IptcDatasetBytes(2, 38, "101530+2500") +
             IptcDatasetBytes(2, 63, "1015"),
         "IPTC{ReleaseTime=10:15:30 ExpirationTime=10:15:30 DigitalCreationTime=invalid}"},
        {"EnvelopeDatasetSkippedByItsLength",
         IptcDatasetBytes(1, 20, Hex("0001")) + IptcDatasetBytes(2, 5, "name"),
         "IPTC{FileFormat ObjectName=\"name\"}"},
        {"ProvinceStateAndUnknownNames", IptcDatasetBytes(2, 95, "Bavaria") + IptcDatasetBytes(2, 14, "x"),
         "IPTC{Province-State=\"Bavaria\" Unknown (131086)=\"x\"}"},
        {"OtherRecordSkipped", IptcDatasetBytes(3, 10, "zzz") + IptcDatasetBytes(2, 25, "k"),
         "IPTC{Keywords=\"k\"}"},
        {"ExtendedLengthOf40000", extended + IptcDatasetBytes(2, 25, "after"),
         "IPTC{ObjDataPreviewData=\"<40000 chars>\" Keywords=\"after\"}"},
        {"FourBytesParseNothing", Hex("1c020500"), "IPTC{}"},
        {"ExtendedLengthOfZeroOctetsEnds",
         IptcDatasetBytes(2, 25, "a") + Hex("1c0219800061") + IptcDatasetBytes(2, 25, "b"),
         "IPTC{Keywords=\"a\"}"},
        {"ExtendedLengthOfFiveOctetsEnds",
         IptcDatasetBytes(2, 25, "a") + Hex("1c021980050000000001") + IptcDatasetBytes(2, 25, "b"),
         "IPTC{Keywords=\"a\"}"},
        {"LengthPastTheBlockEnds", IptcDatasetBytes(2, 25, "a") + Hex("1c021900ff") + QByteArray(20, 'q'),
         "IPTC{Keywords=\"a\"}"},
    };
}

QString DumpIptc(const PContainerNode& root)
{
    QString text = Dump(root.GetSubContainer("IPTC"));
    // Long texts show by their length, as long byte arrays do.
    const PDataNode preview = root.GetSubContainer("IPTC").GetDataNode("ObjDataPreviewData");
    // Rows without this dataset have no value to shorten. The swap works on the finished dump, so
    // the length shown is that of the decoded text, not of the bytes in the block.
    if (!preview.isEmpty())
        text.replace(preview.GetValue(0).toString(),
                     QStringLiteral("<%1 chars>").arg(preview.GetValue(0).toString().size()));
    return text;
}

class ParseIptcTest : public ::testing::TestWithParam<ParseCase>
{
};

// "Block at 7 in a little-endian stream positioned at 2": the parser reads
// big-endian and gives the stream back as it found it.
TEST_P(ParseIptcTest, ParsesIntoIptcAndRestoresTheStream)
{
    const ParseCase& c = GetParam();
    // The bytes on both sides catch a parser that ignores its offset or its size. The three at the
    // end matter most for the four-byte block: with them a full five-byte header could be read, so
    // only the size passed in stops it.
    const QByteArray bytes = QByteArray(7, '\0') + c.block + QByteArray(3, 'T');
    // The stream's own order is the wrong one for IPTC: a length of 0003 would read as 768 here if
    // the parser did not switch to big-endian.
    Engine e(bytes, II);
    // Position 2 is neither the start of the stream nor the start of the block, so a parser that
    // rewinds to either one fails the check below.
    e.tags->Seek(2);
    PContainerNode root;
    EXPECT_EQ(e.tags->ParseIPTC(root, 7, unsigned(c.block.size())), c.result);
    // toStdString gives UTF-8, so the expected texts with letters such as ü rely on this source
    // being read as UTF-8 too.
    EXPECT_EQ(DumpIptc(root).toStdString(), c.tree);
    EXPECT_EQ(e.tags->Position(), 2);
    EXPECT_EQ(e.tags->ByteOrder(), II);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ParseIptcTest, ::testing::ValuesIn(ParseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseIptc, DataPastTheStreamIsAReadFailureThatKeepsEarlierNodes)
{
    // The block claims 100 bytes; the stream ends inside the second dataset.
    const QByteArray bytes = IptcDatasetBytes(2, 25, "a") + Hex("1c02190050") + "short";
    Engine e(bytes, MM);
    PContainerNode root;
    // The second dataset claims 0x50 = 80 bytes from offset 11 and would end at 91, inside the
    // claimed 100. The block limit therefore does not stop it; the stream, only 16 bytes long,
    // does. That is the difference from a length past the block, which returns true.
    EXPECT_FALSE(e.tags->ParseIPTC(root, 0, 100));
    EXPECT_EQ(DumpIptc(root).toStdString(), "IPTC{Keywords=\"a\"}");
    // Position is checked on the failing path too: a caller can go on from where it was even after
    // false.
    EXPECT_EQ(e.tags->Position(), 0);
}

TEST(ParseIptc, ASecondBlockAddsToTheNodesOfTheFirst)
{
    // Datasets of one id gather in one node, across blocks too, whatever others lie between.
    const QByteArray first =
        IptcDatasetBytes(2, 25, "a") + IptcDatasetBytes(2, 5, "title") + IptcDatasetBytes(2, 25, "b");
    const QByteArray second = IptcDatasetBytes(2, 120, "caption") + IptcDatasetBytes(2, 25, "c");
    Engine e(first + second, MM);
    PContainerNode root;
    EXPECT_TRUE(e.tags->ParseIPTC(root, 0, unsigned(first.size())));
    // The second block starts at 22, the size of the first (6 + 10 + 6). The same root is passed
    // again, so the call must add to the existing "IPTC" container and not replace it. A node
    // keeps the place where its id first came up, hence Keywords ahead of ObjectName with "c" at
    // its end.
    EXPECT_TRUE(e.tags->ParseIPTC(root, unsigned(first.size()), unsigned(second.size())));
    EXPECT_EQ(DumpIptc(root).toStdString(),
              "IPTC{Keywords=\"a\",\"b\",\"c\" ObjectName=\"title\" Caption=\"caption\"}");
}

// Builds one resource: signature, id, name with a length byte, data size, data. Numbers are
// written big-endian by hand, byte by byte. The name's length must fit in its single byte. With
// pad false an odd-sized resource ends right after its data.
QByteArray Resource(quint16 id, const QByteArray& name, const QByteArray& data, bool pad = true)
{
    QByteArray b("8BIM");
    b.append(char(id >> 8)).append(char(id & 0xFF));
    b.append(char(name.size())).append(name);
    // Length byte and name together must fill an even number of bytes. "abc" takes 1 + 3 = 4 and
    // needs nothing, "ab" takes 3 and gets a zero, and an empty name becomes two zero bytes.
    if (name.size() % 2 == 0) b.append('\0');
    const int n = data.size();
    // The size counts the data alone. The pad byte added below is not in it, so a reader has to
    // round an odd size up by itself.
    b.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    b.append(data);
    if (pad && n % 2) b.append('\0');
    return b;
}

TEST(ReadIptc, ResourceHeaderNamePadAndOddSize)
{
    // Size 7: eight bytes are read, the pad byte included; one dataset uses seven.
    const QByteArray seven = IptcDatasetBytes(2, 25, "ab");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool result;
        const char* tree;
    };
    // The names of three and two characters cover both paddings of the name; a reader that gets
    // one wrong takes the size from the wrong bytes. A refused resource must leave no "IPTC"
    // container behind, which dumps as "{}".
    for (const Case& c :
         {Case{"odd size 7, empty name", Resource(0x0404, "", seven), true, "IPTC{Keywords=\"ab\"}"},
          Case{"name of 3", Resource(0x0404, "abc", seven), true, "IPTC{Keywords=\"ab\"}"},
          Case{"name of 2", Resource(0x0404, "ab", seven), true, "IPTC{Keywords=\"ab\"}"},
          Case{"not 8BIM", "8BIN" + Resource(0x0404, "", seven).mid(4), false, "{}"},
          Case{"other id", Resource(0x0405, "", seven), false, "{}"},
          Case{"size 0", Resource(0x0404, "", QByteArray()), false, "{}"},
          Case{"pad byte missing at the end", Resource(0x0404, "", seven, /*pad=*/false), false, "{}"},
          Case{"size beyond the stream", Resource(0x0404, "", seven).left(11) + Hex("7fffffff") + seven,
               false, "{}"}}) {
        SCOPED_TRACE(c.name);
        Engine e(c.bytes, MM);
        PContainerNode root;
        EXPECT_EQ(e.tags->ReadIPTC(root), c.result);
        EXPECT_EQ(Dump(root.GetSubContainer("IPTC")).toStdString(), c.tree);
    }
}

TEST(ReadIptc, OtherResourcesBeforeTheIptcOneArePassedOver)
{
    // An editor's block: resolution info (16 bytes), a named resource of odd
    // size and an empty one, then the IPTC records.
    const QByteArray records = IptcDatasetBytes(2, 80, "A. Person") + IptcDatasetBytes(2, 25, "harbour") +
                               IptcDatasetBytes(2, 90, "Port");
    const QByteArray resolution = Resource(0x03ED, "", QByteArray(16, '\x01'));
    // Twenty bytes in all: 4 + 2, four for the name, four for the size, then five of data and a
    // pad. A walk that steps over five instead of six lands on the pad byte and misses the next
    // signature.
    const QByteArray named = Resource(0x0421, "ver", QByteArray(5, 'v'));
    // A size of zero is refused for the IPTC resource itself, but in another resource it is valid
    // and the walk goes on behind its header.
    const QByteArray empty = Resource(0x0408, "", QByteArray());
    const char* tree = "IPTC{Creator=\"A. Person\" Keywords=\"harbour\" City=\"Port\"}";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool result;
        const char* tree;
    };
    // The last two cases put readable records behind the damage, so they fail if the walk searches
    // ahead for another signature. In the last one left(8) keeps signature, id and padded name,
    // and the four bytes after it replace the size with 0x7ffffff0.
    for (const Case& c :
         {Case{"after resolution info", resolution + Resource(0x0404, "", records), true, tree},
          Case{"after three others", resolution + named + empty + Resource(0x0404, "", records), true, tree},
          Case{"the first IPTC resource is the one read",
               resolution + Resource(0x0404, "", IptcDatasetBytes(2, 90, "First")) +
                   Resource(0x0404, "", records),
               true, "IPTC{City=\"First\"}"},
          Case{"no IPTC among them", resolution + named + empty, false, "{}"},
          Case{"garbage after another resource ends the walk",
               resolution + "8BIN" + Resource(0x0404, "", records).mid(4), false, "{}"},
          Case{"another resource running past the stream",
               Resource(0x03ED, "", QByteArray(16, '\x01')).left(8) + Hex("7ffffff0") +
                   Resource(0x0404, "", records),
               false, "{}"}}) {
        SCOPED_TRACE(c.name);
        Engine e(c.bytes, MM);
        PContainerNode root;
        EXPECT_EQ(e.tags->ReadIPTC(root), c.result);
        EXPECT_EQ(Dump(root.GetSubContainer("IPTC")).toStdString(), c.tree);
    }
}

// Builds metadata with just an "IPTC" section, filled in the order of the list. The order matters
// to the callers, because the writer's bytes are compared as a whole.
shared_ptr<MetaData> Iptc(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* section = metadata.data()->rwGetSection("IPTC").data();
    for (const auto& [key, value] : values)
        section->SetValue(key, value);
    return metadata;
}

// Writes into a little-endian sink and returns the bytes. Each call also checks that the writer
// gives the byte order back and that its return value equals the number of bytes it produced, so
// tests using this helper need not repeat that.
QByteArray WriteIptc(const shared_ptr<MetaData>& metadata, int* count = nullptr)
{
    Sink sink(II);
    const int written = sink.stream->WriteIPTC(metadata);
    if (count) *count = written;
    EXPECT_EQ(sink.stream->ByteOrder(), II);
    EXPECT_EQ(written, sink.data.size());
    return sink.data;
}

TEST(WriteIptc, BytesOfListsIntsDatesTimesAndTheEscape)
{
    struct Case
    {
        const char* name;
        shared_ptr<MetaData> metadata;
        QByteArray bytes;
    };
    // A list becomes one dataset per element, and elements without a value are dropped. Integers
    // take two bytes, so 4 is 0004, and a plain QTime gets the zone +0000. "café" is four bytes in
    // Latin-1 (e9) and five in UTF-8 (c3a9). Section order is kept except for the escape: it comes
    // last in its list but is written first, since a reader applies it only to later text. Names
    // are matched with their case, so "keywords" writes nothing.
    for (const Case& c : {
             Case{"keywords a, b", Iptc({{"Keywords", QVariantList{"a", "b"}}}),
                  Hex("1c02190001611c0219000162")},
             Case{"record version 4", Iptc({{"RecordVersion", 4}}), Hex("1c020000020004")},
             Case{"object type reference is 2:03", Iptc({{"ObjectTypeReference", "x"}}), Hex("1c0203000178")},
             Case{"date and time",
                  Iptc({{"DateCreated", QDate(2012, 3, 4)}, {"TimeCreated", QTime(10, 15, 30)}}),
                  IptcDatasetBytes(2, 55, "20120304") + IptcDatasetBytes(2, 60, "101530+0000")},
             Case{"latin-1 without the escape", Iptc({{"Caption", QString::fromUtf8("café")}}),
                  IptcDatasetBytes(2, 120, Hex("636166e9"))},
             Case{"escape first, then utf-8, record 1 not moved ahead",
                  Iptc({{"Caption", QString::fromUtf8("café")},
                        {"Destination", "d"},
                        {"CodeCharacterSet", Hex("1b2547")}}),
                  IptcDatasetBytes(1, 90, Hex("1b2547")) + IptcDatasetBytes(2, 120, Hex("636166c3a9")) +
                      IptcDatasetBytes(1, 5, "d")},
             Case{"other character set not written", Iptc({{"CodeCharacterSet", "x"}, {"City", "c"}}),
                  IptcDatasetBytes(2, 90, "c")},
             Case{"repeated dates and versions keep their kind",
                  Iptc({{"DateCreated", QVariantList{QDate(2012, 3, 4), QDate(2013, 1, 2)}},
                        {"RecordVersion", QVariantList{4, 4}}}),
                  IptcDatasetBytes(2, 55, "20120304") + IptcDatasetBytes(2, 55, "20130102") +
                      Hex("1c020000020004") + Hex("1c020000020004")},
             Case{"unknown names skipped", Iptc({{"Unknown (131086)", "x"}, {"keywords", "z"}}),
                  QByteArray()},
             Case{"province or state is 2:95", Iptc({{"Province-State", "y"}}), IptcDatasetBytes(2, 95, "y")},
             Case{"no value, no dataset",
                  Iptc({{"Destination", QVariant()}, {"Keywords", QVariantList{QVariant(), "k"}}}),
                  IptcDatasetBytes(2, 25, "k")},
         }) {
        SCOPED_TRACE(c.name);
        // Compared as hex so that a mismatch prints readable bytes, zeros included.
        EXPECT_EQ(WriteIptc(c.metadata).toHex().toStdString(), c.bytes.toHex().toStdString());
    }
    // Null metadata and metadata without values are both valid input and give zero bytes. Starting
    // at -1 shows that the zero was really set.
    int count = -1;
    EXPECT_TRUE(WriteIptc(shared_ptr<MetaData>(), &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(WriteIptc(shared_ptr<MetaData>(new MetaData), &count).isEmpty());
    EXPECT_EQ(count, 0);
}

// "Preview data of 40000 bytes": a 16-bit length would wrap; the extended
// form carries it and reads back whole.
TEST(WriteIptc, LongValuesTakeTheExtendedForm)
{
    const QByteArray preview(40000, 'p');
    // The short keyword comes after the long value, so reading it back proves that the parser
    // steps over exactly 40000 bytes.
    const QByteArray bytes = WriteIptc(Iptc({{"ObjDataPreviewData", preview}, {"Keywords", "k"}}));
    // Nine header bytes: marker, record, dataset, then 8004 for "four length bytes follow" and
    // 00009c40 = 40000. In the short form 9c40 itself would have the top bit set and be taken for
    // an extended length of 0x1c40 = 7232 length bytes.
    EXPECT_EQ(bytes.left(9).toHex().toStdString(), "1c02ca800400009c40");
    Engine e(bytes, MM);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ParseIPTC(root, 0, unsigned(bytes.size())));
    const PContainerNode iptc = root.GetSubContainer("IPTC");
    EXPECT_EQ(iptc.GetDataNode("ObjDataPreviewData").GetValue(0).toString().toLatin1(), preview);
    EXPECT_EQ(iptc.GetDataNode("Keywords").GetValue(0).toString(), "k");
}

// "Read, converted into document metadata, written again": times keep their
// zones (another zone would be another instant), Latin-1 text and byte
// values come back byte for byte.
TEST(WriteIptc, ReadBackThroughDocumentMetadata)
{
    // No escape is present, so e9 e8 is Latin-1 and must not come back as UTF-8, which would be
    // c3a9c3a8. The two keywords stand side by side because datasets of one id gather in one node;
    // with another dataset between them the order would not survive. The record 1 dataset at the
    // end shows that the writer does not sort by record.
    const QByteArray block = IptcDatasetBytes(2, 60, "101530+0200") + IptcDatasetBytes(2, 63, "091500-0500") +
                             IptcDatasetBytes(2, 120, Hex("e9e8")) + IptcDatasetBytes(2, 25, "a") +
                             IptcDatasetBytes(2, 25, "b") + IptcDatasetBytes(1, 0, Hex("0004"));
    Engine e(block, MM);
    PContainerNode root;
    // The rest works on the parsed nodes, so a failed parse ends the test here.
    ASSERT_TRUE(e.tags->ParseIPTC(root, 0, unsigned(block.size())));
    shared_ptr<MetaData> metadata(new MetaData);
    NodeContainerToMetaData(metadata, root);
    EXPECT_EQ(WriteIptc(metadata).toHex().toStdString(),
              (IptcDatasetBytes(2, 60, "101530+0200") + IptcDatasetBytes(2, 63, "091500-0500") +
               IptcDatasetBytes(2, 120, Hex("e9e8")) + IptcDatasetBytes(2, 25, "a") +
               IptcDatasetBytes(2, 25, "b") + IptcDatasetBytes(1, 0, Hex("0004")))
                  .toHex()
                  .toStdString());
}

// "Envelope datasets and a province from a news agency's file, read and
// saved": the envelope's values are not kept, so their datasets are left
// out rather than written empty, and the save can name them; the province
// goes back as 2:95.
TEST(WriteIptc, DatasetsLeftOutAreNamed)
{
    // Three kinds of dataset: 1:0, 2:95 and 2:25 have a value and a name the writer knows; 1:5 and
    // 1:60 get a node without a value; 2:14 has a value but only an "Unknown" name, for which the
    // writer has no dataset.
    const QByteArray block = IptcDatasetBytes(1, 0, Hex("0004")) + IptcDatasetBytes(1, 5, "Picture desk") +
                             IptcDatasetBytes(1, 60, "5") + IptcDatasetBytes(2, 95, "Bavaria") +
                             IptcDatasetBytes(2, 14, "x") + IptcDatasetBytes(2, 25, "k");
    Engine e(block, MM);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ParseIPTC(root, 0, unsigned(block.size())));
    shared_ptr<MetaData> metadata(new MetaData);
    NodeContainerToMetaData(metadata, root);
    EXPECT_EQ(WriteIptc(metadata).toHex().toStdString(),
              (IptcDatasetBytes(1, 0, Hex("0004")) + IptcDatasetBytes(2, 95, "Bavaria") +
               IptcDatasetBytes(2, 25, "k"))
                  .toHex()
                  .toStdString());
    // Both reasons for leaving a dataset out are reported, a missing value and an unknown name, in
    // the order of the block and with the section as prefix.
    EXPECT_EQ(UnwrittenIptcDatasets(metadata),
              QByteArrayList({"IPTC:Destination", "IPTC:EnvelopePriority", "IPTC:Unknown (131086)"}));
    // A character set the writer does not use is left out of the bytes as well, yet it is not
    // reported as a loss. Null metadata gives an empty list.
    EXPECT_TRUE(UnwrittenIptcDatasets(Iptc({{"CodeCharacterSet", "x"}, {"City", "c"}})).isEmpty());
    EXPECT_TRUE(UnwrittenIptcDatasets(shared_ptr<MetaData>()).isEmpty());
}

} // namespace
