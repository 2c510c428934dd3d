// The directory writer: metadata values to tag nodes, single entries, whole
// directories with their EXIF sub-directory (the worked example byte for
// byte), the relocation list, and text and dates that must survive a load
// and a save unchanged.
#include "formats/tags/MakerNoteLayout.h"
#include "formats/tags/TAG.h"
#include "formats/tags/tests/TagTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <tuple>

using namespace TagTest;
using Qorva::Document::MetaData;
using Qorva::Document::MetaDataSection;
using Qorva::Document::shared_ptr;

namespace {

// The document's metadata of a file of these bytes, as a save starts from it.
void ReadMetaData(const QByteArray& bytes, quint16 order, shared_ptr<MetaData>& metadata)
{
    // The result comes back through a parameter because ASSERT_TRUE can only be used in a function
    // returning void. A failed assertion leaves only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE; without it they would go on with metadata that was never set.
    Engine e(bytes, order);
    PContainerNode root;
    ASSERT_TRUE(e.tags->ReadMetaData(root));
    metadata = shared_ptr<MetaData>(new MetaData);
    // Sections are named after the path of their container, which is why a directory read from a
    // file is saved from "/TMP/IFD0" but its EXIF from "/EXIF".
    NodeContainerToMetaData(metadata, root);
}

// An invalid variant must give a node with no values at all, not a node holding one invalid value;
// the cases without a value depend on the difference.
PDataNode Node(const QByteArray& name, const QVariant& value)
{
    return value.isValid() ? PDataNode(name, value) : PDataNode(name);
}

// The writer's search: the IFD0 table, then EXIF, then interoperability.
bool Convert(const PDataNode& source, PDataNode target)
{
    // The first table that accepts the name decides, and the later ones are not asked. A table
    // that refuses has to leave the target untouched, or the next would add to a half-filled node.
    return TagsFileStruct::ValueToTag(source, target, Ifd0TagTable, Ifd0TagRows) ||
           TagsFileStruct::ValueToTag(source, target, ExifTagTable, ExifTagRows) ||
           TagsFileStruct::ValueToTag(source, target, InteroperabilityTagTable, InteroperabilityTagRows);
}

// The same search for the section's form of an entry, so both sources can be held to one expected
// result.
bool Convert(const MetaDataSection::Entry& source, PDataNode target)
{
    return TagsFileStruct::ValueToTag(source, target, Ifd0TagTable, Ifd0TagRows) ||
           TagsFileStruct::ValueToTag(source, target, ExifTagTable, ExifTagRows) ||
           TagsFileStruct::ValueToTag(source, target, InteroperabilityTagTable, InteroperabilityTagRows);
}

// One metadata value and the tag node it must turn into, with one expectation for both overloads
// of ValueToTag.
struct ConvertCase
{
    const char* name;
    QByteArray key;
    QVariant value; // invalid: a node without values
    int type;       // 0: no row matches (or the value is left out)
    // The TIFF count, in units of the type. For text it includes the closing zero: "abc" gives 4,
    // and a date of 19 characters gives 20. A list of two numbers gives 2.
    unsigned length;
    // The node's text without its name, so "=300" stands for XResolution=300.
    const char* values;
};

std::vector<ConvertCase> ConvertCases()
{
    // Given without a zone, so it is local time, and the tag must show the same clock reading.
    const QDateTime march(QDate(2012, 3, 4), QTime(5, 6, 7));
    // The name selects the row, and the row fixes the type: 300.0 becomes a RATIONAL and 6 a
    // SHORT. The count follows the value given, so an ImageUniqueID of 32 characters becomes 33
    // with its zero. Names are matched with their case.
    return {
        {"ExifVersionIsUndefined4", "ExifVersion", QString("0220"), 7, 4, "='0220'"},
        {"OrientationIsShort", "Orientation", 6, 3, 1, "=6"},
        {"XResolutionIsRationalWhateverTheRowCount", "XResolution", 300.0, 5, 1, "=300"},
        {"XResolutionListGivesTwoValues", "XResolution", QVariantList{72.0, 96.5}, 5, 2, "=72,96.5"},
        {"DateTimeOfADate", "DateTime", march, 2, 20, "='2012:03:04 05:06:07'"},
        {"DateTimeTextInExifFormPasses", "DateTime", QString("2012:03:04 05:06:07"), 2, 20,
         "='2012:03:04 05:06:07'"},
        {"DateTimeInvalidIsLeftOut", "DateTime", QDateTime(), 0, 0, ""},
        {"DateTimeOtherTextIsLeftOut", "DateTimeOriginal", QString("yesterday"), 0, 0, ""},
        // Text goes out in UTF-8 with its zero, as the TIFF writer writes
        // it and readers take it (Latin-1 gave "?" beyond it, and no zero).
        {"TextTakesItsZeroByte", "Software", QString("abc"), 2, 4, "=0x61626300"},
        {"TextIsUtf8", "Artist", QString::fromUtf8("é"), 2, 3, "=0xc3a900"},
        {"TextBeyondLatin1IsUtf8", "Copyright", QString::fromUtf8("© 日"), 2, 7, "=0xc2a920e697a500"},
        {"TextWithItsZeroTakesNoOther", "Make", QString::fromUtf8("ab\0", 3), 2, 3, "=0x616200"},
        {"BytesPassUnchanged", "Artist", QByteArray("\xC3\xA9\0", 3), 2, 3, "=0xc3a900"},
        {"ImageUniqueIdTakesItsOwnLength", "ImageUniqueID", QString(32, 'f'), 2, 33, "=<33 bytes>"},
        {"DotRangeIsShort", "DotRange", QVariantList{0, 255}, 3, 2, "=0,255"},
        {"PixelXDimensionIsLong", "PixelXDimension", 4000, 4, 1, "=4000"},
        {"ExposureBiasIsSigned", "ExposureBiasValue", -0.5, 10, 1, "=-0.5"},
        {"ExifPointerRowIsOrdinary", "Exif IFD Pointer", 1234, 4, 1, "=1234"},
        {"InteroperabilityIndexFromTheThirdTable", "InteroperabilityIndex", QString("R98"), 2, 4,
         "=0x52393800"},
        {"NoValueNumericGivesZero", "Orientation", QVariant(), 3, 1, "=0"},
        {"NoValueAsciiIsEmpty", "Make", QVariant(), 2, 0, "=''"},
        {"GpsLatitudeMatchesNothing", "GPSLatitude", 48.1, 0, 0, ""},
        {"MakerNoteMatchesNothing", "MakerNote", QByteArray("x"), 0, 0, ""},
        {"LowerCaseMatchesNothing", "xresolution", 72.0, 0, 0, ""},
        {"PrivateLayerTagsAreNotSearched", "LayerName", QByteArray("x"), 0, 0, ""},
    };
}

class ValueToTagTest : public ::testing::TestWithParam<ConvertCase>
{
};

TEST_P(ValueToTagTest, NodeAndSectionEntryConvertAlike)
{
    const ConvertCase& c = GetParam();
    PDataNode fromNode;
    PDataNode fromEntry;
    // The same key and value go in once as a node and once as a section entry, the two forms in
    // which the writer accepts metadata.
    const bool nodeResult = Convert(Node(c.key, c.value), fromNode);
    const bool entryResult = Convert(MetaDataSection::Entry{c.key, c.value, QVariant()}, fromEntry);
    ASSERT_EQ(nodeResult, c.type != 0);
    ASSERT_EQ(entryResult, c.type != 0);
    for (const PDataNode& tag : {fromNode, fromEntry}) {
        // A refusal has to leave nothing behind, neither a value nor a name, since the caller
        // tries the next table with the same target.
        if (c.type == 0) {
            EXPECT_TRUE(tag.isEmpty());
            EXPECT_TRUE(tag->name.isEmpty());
            continue;
        }
        EXPECT_EQ(tag->name, c.key);
        EXPECT_EQ(tag.GetAttribute("Type").toInt(), c.type);
        EXPECT_EQ(tag.GetAttribute("Length").toUInt(), c.length);
        // The dump starts with the name, already compared above, so it is cut off before the rest
        // is compared.
        EXPECT_EQ(NodeText(tag).mid(c.key.size()).toStdString(), c.values);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ValueToTagTest, ::testing::ValuesIn(ConvertCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueToTag, NodeWithSeveralValuesWritesThemAll)
{
    // As a metadata list comes back from the node tree: one value per element.
    PDataNode white("WhitePoint", 0.3127);
    // The count must come from the number of values on the node, giving 2 here, where the section
    // form would carry one list.
    white.AddValue(0.329);
    PDataNode tag;
    ASSERT_TRUE(Convert(white, tag));
    EXPECT_EQ(tag.GetAttribute("Length").toUInt(), 2u);
    EXPECT_EQ(NodeText(tag).toStdString(), "WhitePoint=0.3127,0.329");
}

// Builds the node WriteTag expects without going through ValueToTag. The length is given apart
// from the values, so a case can declare a count that its data doesn't fill, like the date of 19
// characters with a count of 20.
PDataNode Tag(int id, int type, unsigned length, std::initializer_list<QVariant> values)
{
    PDataNode tag;
    tag.SetAttribute("Id", id);
    tag.SetAttribute("Type", type);
    tag.SetAttribute("Length", length);
    for (const QVariant& v : values)
        tag.AddValue(v);
    return tag;
}

// One tag with the 12 bytes of its entry and the bytes that go to the data stream. An empty `data`
// means that the value fits into the entry.
struct EntryCase
{
    const char* name;
    PDataNode tag;
    const char* entry; // hex, big-endian
    const char* data;
};

TEST(WriteTag, EntriesAndOutOfLineValues)
{
    // Values of up to four bytes stay in the entry, padded with zeros: "abc" gives 61626300, while
    // three SHORTs need six bytes and move out. An unsigned RATIONAL can't hold -2.5 and becomes
    // 0/1; the signed type keeps it as -5/2. An integer too wide for a BYTE keeps its low byte, so
    // 258 becomes 02.
    for (const EntryCase& c : {
             EntryCase{"ascii 3 inline with a zero", Tag(305, 2, 3, {QByteArray("abc")}),
                       "013100020000000361626300", ""},
             EntryCase{"ascii 5 out of line without a zero", Tag(305, 2, 5, {QByteArray("abcde")}),
                       "013100020000000500000000", "6162636465"},
             EntryCase{"date of 19 characters and count 20",
                       Tag(306, 2, 20, {QByteArray("2012:03:04 05:06:07")}), "013200020000001400000000",
                       "323031323a30333a30342030353a30363a303700"},
             EntryCase{"short 1 then a zero word", Tag(274, 3, 1, {6}), "011200030000000100060000", ""},
             EntryCase{"short 2 inline", Tag(321, 3, 2, {7, 8}), "014100030000000200070008", ""},
             EntryCase{"short 3 out of line", Tag(280, 3, 3, {7, 8, 9}), "011800030000000300000000",
                       "000700080009"},
             EntryCase{"rational -2.5 is 0/1", Tag(282, 5, 1, {-2.5}), "011a00050000000100000000",
                       "0000000000000001"},
             EntryCase{"srational -2.5 is -5/2", Tag(37380, 10, 1, {-2.5}),
                       "920400"
                       "0a0000000100000000",
                       "fffffffb00000002"},
             EntryCase{"long 1", Tag(34665, 4, 1, {1234}),
                       "876900040000000100000"
                       "4d2",
                       ""},
             EntryCase{"bytes from integers", Tag(336, 1, 2, {1, 258}), "015000010000000201020000", ""},
             EntryCase{"float inline", Tag(1000, 11, 1, {1.5}), "03e8000b000000013fc00000", ""},
             EntryCase{"double out of line", Tag(1000, 12, 1, {-2.0}), "03e8000c0000000100000000",
                       "c000000000000000"},
         }) {
        SCOPED_TRACE(c.name);
        // Two bytes stand ahead of the entry, as a directory's count would, so that the returned
        // position can be told from one counted from the entry itself.
        Sink entries(MM, QByteArray(2, '\0'));
        // One byte is already in the data stream, so the offset written must be 1; starting from
        // an empty stream, a right offset and a field never filled in would both be 0.
        Sink data(MM, "d");
        const unsigned r = TagsFileStruct::WriteTag(c.tag, *entries.stream, *data.stream);
        // The table gives the offset field as zeros. It is replaced below by the offset expected
        // in this test.
        QByteArray expectedEntry = Hex(c.entry);
        const bool outOfLine = *c.data != 0;
        if (outOfLine) expectedEntry.replace(8, 4, Hex("00000001")); // data held one byte before
        EXPECT_EQ(entries.data.mid(2).toHex().toStdString(), expectedEntry.toHex().toStdString());
        EXPECT_EQ(data.data.mid(1).toHex().toStdString(), c.data);
        // The return value is the place of the offset field in the entry stream: 2 bytes ahead of
        // the entry plus 8 within it. Zero says that there is no offset to relocate, which is
        // unambiguous because the field always has eight bytes of its entry before it.
        EXPECT_EQ(r, outOfLine ? 10u : 0u);
    }
}

TEST(WriteTag, LongCountInEitherByteOrder)
{
    // Each field is turned by itself: tag 0x8769 becomes 6987, and the value 1234, or 0x4d2,
    // becomes d2040000.
    for (const auto& [order, hex] : {std::pair<quint16, const char*>{MM, "8769000400000001000004d2"},
                                     std::pair<quint16, const char*>{II, "6987040001000000d2040000"}}) {
        Sink entries(order);
        Sink data(order);
        TagsFileStruct::WriteTag(Tag(34665, 4, 1, {1234}), *entries.stream, *data.stream);
        EXPECT_EQ(entries.data.toHex().toStdString(), hex);
    }
}

// Adds the values first and the sub-directories after them. The writer sorts by tag, so the order
// given here isn't the order written.
PContainerNode Container(const QByteArray& name, std::initializer_list<PDataNode> nodes,
                         std::initializer_list<PContainerNode> children = {})
{
    PContainerNode c(name);
    for (const PDataNode& n : nodes)
        c.AddNode(n);
    for (const PContainerNode& child : children)
        c.AddNode(child);
    return c;
}

// Writes the header and IFD0 as the JPEG and PSD writers do.
QByteArray WriteExifBlock(const PContainerNode& ifd0, quint16 order, std::vector<unsigned>& offsets,
                          int* count = nullptr)
{
    Builder header(order);
    header.Header(8);
    // The stream starts with the header already in it, so the directory lands at 8 and the offsets
    // written count from the start of the block, as a reader takes them.
    Sink out(order, header.data());
    // The last argument is the offset of the next directory; zero ends the chain. Positions of
    // offset fields are collected in `offsets`.
    const int n = TagsFileStruct::SaveTiffIfd(ifd0, *out.stream, offsets, 0);
    if (count) *count = n;
    return out.data;
}

class WorkedExampleTest : public ::testing::TestWithParam<quint16>
{
};

// IFD0: Orientation inline, XResolution out of line, the EXIF pointer; the
// EXIF block holds FNumber out of line. base 8, head 42.
TEST_P(WorkedExampleTest, ByteForByteWithItsRelocationList)
{
    const quint16 order = GetParam();
    // XResolution is given ahead of Orientation although its tag number is higher, so the expected
    // block also shows the sorting.
    const PContainerNode ifd0 =
        Container("IFD0", {PDataNode("XResolution", 300.0), PDataNode("Orientation", 6)},
                  {Container("EXIF", {PDataNode("FNumber", 2.8)})});
    std::vector<unsigned> offsets;
    int count = 0;
    const QByteArray block = WriteExifBlock(ifd0, order, offsets, &count);

    Builder expected(order);
    // The directory takes 2 + 3 * 12 + 4 = 42 bytes, so the first value lies at 8 + 42 = 50.
    // XResolution fills 8 bytes there, which puts the EXIF block at 58.
    expected.Header(8).U16(3);
    expected.EntryShort(274, 6).Entry(282, 5, 1, 50).Entry(34665, 4, 1, 58).U32(0);
    expected.U32(300).U32(1);                           // 50: XResolution
    // The EXIF directory with its one entry takes 18 bytes, and its value follows at 76. Its
    // offset counts from the start of the whole block, not from the EXIF directory.
    expected.U16(1).Entry(33437, 5, 1, 58 + 18).U32(0); // 58: the EXIF block
    // 2.8 as a fraction in lowest terms, 14/5.
    expected.U32(14).U32(5);                            // 76: FNumber
    // The pointer to EXIF counts as an entry; the tags inside EXIF don't.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(block.toHex().toStdString(), expected.data().toHex().toStdString());
    // Positions of the fields and not their contents: 30 is 8 + 2 + 12 + 8, the value field of the
    // second entry; 42 is that of the third; 68 is 58 + 2 + 8 in the EXIF directory. Orientation
    // is inline and so isn't listed.
    EXPECT_EQ(offsets, (std::vector<unsigned>{30, 42, 68}));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, WorkedExampleTest, ::testing::Values(II, MM));

QString ReadBack(const QByteArray& bytes, quint16 order)
{
    Engine e(bytes, order);
    PContainerNode root;
    // EXPECT and not ASSERT, since the function returns a value. After a failure the caller still
    // compares whatever tree there is.
    EXPECT_TRUE(e.tags->ReadMetaData(root));
    return DumpChildren(root);
}

// "Moved by 1000 bytes": adding the distance at every listed position must
// give a block that reads into the same tree, so no offset field is missed.
TEST(SaveTiffIfd, RelocatedBlockReadsIntoTheSameTree)
{
    for (quint16 order : {II, MM}) {
        // Mixes inline values with out-of-line ones in both directories, so the list has positions
        // at both levels.
        const PContainerNode ifd0 =
            Container("IFD0",
                      {PDataNode("Make", QString("Maker of cameras")), PDataNode("XResolution", 72.0),
                       PDataNode("YResolution", 72.0), PDataNode("ResolutionUnit", 2),
                       PDataNode("Software", QString("Lark")),
                       PDataNode("DateTime", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC))},
                      {Container("EXIF", {PDataNode("ExposureTime", 0.004), PDataNode("FNumber", 5.6),
                                          PDataNode("ISOSpeedRatings", QVariantList{100, 200, 400}),
                                          PDataNode("UserComment", QByteArray("ASCII\0\0\0comment", 15))})});
        std::vector<unsigned> offsets;
        const QByteArray block = WriteExifBlock(ifd0, order, offsets);
        const QString tree = ReadBack(block, order);
        // Without this, two trees that both lack EXIF would compare as equal and prove nothing
        // about its offsets.
        ASSERT_NE(tree.indexOf("EXIF{"), -1) << tree.toStdString();

        constexpr quint32 j = 1000;
        // The header stays in place and 1000 filler bytes go in behind it, so everything
        // SaveTiffIfd wrote moves by the same distance.
        QByteArray moved = block.left(8) + QByteArray(int(j), 'j') + block.mid(8);
        Builder patch(order);
        // The header is written over the copied one and now names 1008 as the place of IFD0. That
        // offset belongs to the caller and isn't in the relocation list.
        patch.Raw(moved).Header(8 + j);
        moved = patch.data();
        for (unsigned p : offsets) {
            // The list holds positions in the block before the move, so the distance is added to
            // the position as well as to the value found there.
            const int at = int(p + j);
            // The old value is read from `moved`, which is never changed, while the new one goes
            // into `patch`.
            Engine e(moved, order);
            quint64 cursor = quint64(at);
            const quint32 v = e.tags->ReadLong(cursor);
            patch.At(at).U32(v + j);
        }
        // Only IFD0's own offset, which the header names, has moved.
        QString movedTree = ReadBack(patch.data(), order);
        movedTree.replace(QStringLiteral("IFD0@1008"), QStringLiteral("IFD0@8"));
        EXPECT_EQ(movedTree.toStdString(), tree.toStdString());
    }
}

TEST(SaveTiffIfd, OnlyMakerNotesThatPointWithinThemselvesAreWrittenAsRead)
{
    // A Nikon note of the third kind: its directory has a text value at an
    // offset counted from its own header, 10 bytes into the note.
    const QByteArray nikon =
        QByteArray("Nikon\0\x02\x10\0\0", 10) + QByteArray("MM\0\x2a\0\0\0\x08"
                                                           "\0\x01"
                                                           "\0\x04\0\x02\0\0\0\x06\0\0\0\x1a"
                                                           "\0\0\0\0"
                                                           "D850\0\0",
                                                           32);
    // A Canon-like note: a bare directory whose text lies at an offset
    // counted from the block's header.
    const QByteArray canon("\0\x01\0\x06\0\x02\0\0\0\x06\0\0\x01\x00\0\0\0\0", 18);
    // A saved block is laid out anew, so a maker note may end up at another position. Offsets
    // counted from the block would then point at other data, while offsets counted from within the
    // note move along with it; `kept` tells the two apart.
    struct Case
    {
        const char* name;
        QByteArray note;
        bool kept;
    };
    // In the first note the value offset 0x1a is 26 from its own header: 8 for that header and 18
    // for a directory of one entry, which leads to "D850". In the bare directory the offset is
    // 256, far outside its 18 bytes, so it can only count from elsewhere.
    const Case cases[] = {
        {"Nikon, own big-endian header", nikon, true},
        {"Nikon, own little-endian header", QByteArray("Nikon\0\x02\x00\0\0II\x2a\0\x08\0\0\0\0\0", 18),
         true},
        {"Nikon of the first kind, no header", QByteArray("Nikon\0\x01\0\x05\0\x02\0\0\0", 14), false},
        {"Nikon cut before its header", QByteArray("Nikon\0\x02\x10\0\0MM", 12), false},
        {"FUJIFILM, from its own start", QByteArray("FUJIFILM\x0c\0\0\0\0\0", 14), true},
        {"OLYMPUS, from its own start", QByteArray("OLYMPUS\0II\x03\0\0\0", 14), true},
        {"OLYMP, from the block", QByteArray("OLYMP\0\x01\0\0\0", 10), false},
        {"bare directory, from the block", canon, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks the rule directly; the loop below then shows that the writer follows it.
        EXPECT_EQ(MakerNoteKeepsItsOffsets(c.note), c.kept);
        // The note keeps its bytes whatever the order of the block around it, so a big-endian note
        // is expected unchanged in a little-endian block too.
        for (quint16 order : {II, MM}) {
            const PContainerNode ifd0 = Container(
                "IFD0", {PDataNode("Orientation", 1)},
                {Container("EXIF", {PDataNode("ExposureProgram", 2), PDataNode("MakerNote", c.note)})});
            std::vector<unsigned> offsets;
            Engine e(WriteExifBlock(ifd0, order, offsets), order);
            PContainerNode root;
            ASSERT_TRUE(e.tags->ReadMetaData(root));
            const PContainerNode exif = root.FindContainer("EXIF");
            // The neighbouring tag has to come through in each case, so a refused note costs the
            // note alone and not its directory.
            EXPECT_EQ(exif.GetDataNode("ExposureProgram").GetUIntValue(0), 2u);
            const PDataNode note = exif.GetDataNode("MakerNote");
            if (c.kept)
                EXPECT_EQ(note.GetValue(0).toByteArray(), c.note);
            else
                EXPECT_TRUE(note.isEmpty());
        }
    }
}

TEST(SaveTiffIfd, WhatIsWrittenAndWhatIsDropped)
{
    // A directory given to the writer, the number of entries its IFD0 gets and the tree read back
    // from it.
    struct Case
    {
        const char* name;
        PContainerNode directory;
        // Entries of IFD0 itself, with pointers to sub-directories included: one Orientation and a
        // GPS pointer make 2. A sub-directory with nothing to write gets no pointer, so its case
        // counts 1.
        int count;
        const char* tree; // what the written block reads back as
    };
    // In the interoperability case the position follows from the sizes: IFD0 with one entry ends
    // at 8 + 18 = 26, and EXIF with two entries takes 30, which gives 56. In the GPS case
    // Orientation is dropped, because that directory takes only the names of its own table.
    for (const Case& c : {
             Case{"nothing writable", Container("IFD0", {PDataNode("GPSLatitude", 1.0)}), 0, ""},
             Case{"exif child without writable values",
                  Container("IFD0", {PDataNode("Orientation", 1)},
                            {Container("EXIF", {PDataNode("MakerNote", 1)})}),
                  1, "TMP{IFD0@8{Orientation=1}}"},
             Case{"gps child with its own tags only",
                  Container("IFD0", {PDataNode("Orientation", 1)},
                            {Container("GPS", {PDataNode("GPSLatitude", QVariantList{48.0, 51.0, 30.0}),
                                               PDataNode("Orientation", 2)})}),
                  2, "TMP{IFD0@8{Orientation=1}} GPS{GPSLatitude=48,51,30}"},
             Case{"interoperability inside exif kept",
                  Container("IFD0", {},
                            {Container("EXIF", {PDataNode("Contrast", 1)},
                                       {Container("Interoperability",
                                                  {PDataNode("InteroperabilityIndex", "R98")})})}),
                  1, "TMP{IFD0@8{}} EXIF{Contrast=1 Interoperability@56{InteroperabilityIndex=0x52393800}}"},
             Case{"exif tag in ifd0 keeps its id there",
                  Container("IFD0", {PDataNode("Contrast", 2), PDataNode("Orientation", 3)}), 2,
                  "TMP{IFD0@8{Orientation=3 Contrast=2}}"},
         }) {
        SCOPED_TRACE(c.name);
        for (quint16 order : {II, MM}) {
            // The list starts with a foreign entry to show that a directory with nothing to write
            // leaves the caller's list as it was.
            std::vector<unsigned> offsets{77};
            // Starts at a value the writer can't return, so a count of 0 is known to come from it.
            int count = -1;
            const QByteArray bytes = WriteExifBlock(c.directory, order, offsets, &count);
            EXPECT_EQ(count, c.count);
            if (c.count == 0) {
                // Only the eight header bytes: no empty directory is written when no entry
                // qualifies.
                EXPECT_EQ(bytes.size(), 8);
                EXPECT_EQ(offsets, std::vector<unsigned>{77});
            } else {
                EXPECT_EQ(ReadBack(bytes, order).toStdString(), c.tree);
            }
        }
    }
}

// "Software, Make, ExposureTime, Artist and an EXIF child given out of order":
// entries come out in ascending tag order, values at even offsets, and the
// next-directory field is written as given without being listed.
TEST(SaveTiffIfd, AscendingTagsEvenValueOffsetsAndNextIfd)
{
    // Each of these values is too long for the four-byte field, so every entry of IFD0 holds an
    // offset, and the loop below can test all five for being even.
    const PContainerNode ifd0 =
        Container("IFD0",
                  {PDataNode("Software", QByteArray("abcde")), PDataNode("Make", QByteArray("fghij")),
                   PDataNode("ExposureTime", 0.5), PDataNode("Artist", QByteArray("klmno"))},
                  {Container("EXIF", {PDataNode("ImageUniqueID", QByteArray("pqrst"))})});
    // Eight bytes stand in for the header, which the writer doesn't write itself; without them the
    // offsets would count from a different start.
    Sink out(MM, QByteArray(8, '\0'));
    std::vector<unsigned> offsets;
    ASSERT_EQ(TagsFileStruct::SaveTiffIfd(ifd0, *out.stream, offsets, 0x1234), 5);
    const QByteArray& b = out.data;
    Engine e(b, MM);
    // ReadWord and ReadLong move the cursor they are given, so each lambda works on a copy of its
    // own.
    auto word = [&](int at) {
        quint64 c = quint64(at);
        return e.tags->ReadWord(c);
    };
    auto dword = [&](int at) {
        quint64 c = quint64(at);
        return e.tags->ReadLong(c);
    };
    std::vector<int> tags;
    for (int i = 0; i < 5; ++i) {
        tags.push_back(word(8 + 2 + 12 * i));
        // The value field lies 8 bytes into an entry, after tag, type and count.
        EXPECT_EQ(dword(8 + 2 + 12 * i + 8) % 2, 0u) << "entry " << i;
    }
    // ExposureTime, 33434, belongs to the EXIF table but was given in IFD0, so it is sorted in
    // there, ahead of the EXIF pointer 34665.
    EXPECT_EQ(tags, (std::vector<int>{271, 305, 315, 33434, 34665}));
    // The field behind five entries, at 8 + 2 + 60 = 70. The caller chose this number, so the
    // caller has to move it when the block moves, and its position must not be in the list.
    EXPECT_EQ(dword(8 + 2 + 60), 0x1234u);
    EXPECT_EQ(offsets.size(), 6u); // five out-of-line values and the EXIF pointer; not the next field
    for (unsigned p : offsets)
        EXPECT_NE(p, 8u + 2 + 60);
}

TEST(SaveTiffIfd, SectionAndNodeTreeWriteTheSameBytes)
{
    shared_ptr<MetaData> metadata(new MetaData);
    // Only the EXIF section lies below this one by its path; the writer has to find it from
    // "/IFD0" just as it finds the child container in the tree.
    MetaDataSection* ifd0 = metadata.data()->rwGetSection("/IFD0").data();
    ifd0->SetValue("Orientation", 6);
    ifd0->SetValue("WhitePoint", QVariantList{0.3127, 0.329});
    ifd0->SetValue("Model", QString("Lark"));
    metadata.data()->rwGetSection("/IFD0/EXIF").data()->SetValue("FNumber", 4.0);
    PContainerNode tree;
    // The list of WhitePoint becomes a node with two values here, so the two saves start from
    // different forms of the same metadata.
    MetaDataToNodeContainer(tree, metadata);
    for (quint16 order : {II, MM}) {
        Sink fromSection(order, QByteArray(8, '\0'));
        Sink fromTree(order, QByteArray(8, '\0'));
        std::vector<unsigned> a;
        std::vector<unsigned> b;
        // Four entries: Orientation, WhitePoint, Model and the pointer to EXIF.
        EXPECT_EQ(TagsFileStruct::SaveTiffIfd(metadata->GetSection("/IFD0"), *fromSection.stream, a, 0), 4);
        EXPECT_EQ(TagsFileStruct::SaveTiffIfd(tree.GetSubContainer("IFD0"), *fromTree.stream, b, 0), 4);
        EXPECT_EQ(fromSection.data.toHex().toStdString(), fromTree.data.toHex().toStdString());
        // Equal bytes don't prove equal lists: a position missing from one would show only when
        // the block is moved.
        EXPECT_EQ(a, b);
    }
}

// A file's IFD0 read, converted into document metadata and saved from the
// section again: text is written back byte for byte, whatever its encoding.
TEST(SaveTiffIfd, TextReadFromAFileIsWrittenBackByteForByte)
{
    const QByteArray make("Maker\0", 6);
    // The byte E9 followed by "t" is not valid UTF-8, and a zero stands in the middle. Decoding
    // the text or stopping at the first zero would change it.
    const QByteArray artist("\xE9t\xE9\0junk", 9);
    Builder b(II);
    b.Header(8).Directory(8, 3);
    // Writes the entry first and then puts four chosen bytes over its value field at 18. The field
    // ends at 22, just where the next entry has to begin, so the calls that follow continue
    // correctly.
    b.Entry(270, 2, 2, 0).At(8 + 2 + 8).Raw(Hex("4e00ff00"));
    b.Entry(271, 2, 6, 100).Entry(315, 2, 9, 120).U32(0);
    b.At(100).Raw(make).At(120).Raw(artist);
    shared_ptr<MetaData> metadata;
    ASSERT_NO_FATAL_FAILURE(ReadMetaData(b.data(), II, metadata));

    Sink out(II, QByteArray(8, '\0'));
    std::vector<unsigned> offsets;
    // Saved from the section made out of TMP/IFD0, with no tree in between.
    ASSERT_EQ(TagsFileStruct::SaveTiffIfd(metadata->GetSection("/TMP/IFD0"), *out.stream, offsets, 0), 3);
    Builder header(II);
    header.Header(8);
    // The eight placeholder bytes are exchanged for a real header, so that the result can be read
    // as a whole block.
    const QByteArray written = header.data() + out.data.mid(8);
    Engine back(written, II);
    PContainerNode again;
    ASSERT_TRUE(back.tags->ReadMetaData(again));
    const PContainerNode ifd0 = again.FindContainer("TMP/IFD0");
    EXPECT_EQ(ifd0.GetDataNode("Make").GetValue(0).toByteArray(), make);
    EXPECT_EQ(ifd0.GetDataNode("Artist").GetValue(0).toByteArray(), artist);
    // The count is 2, but the reader keeps the entire field, and the FF behind the counted bytes
    // has to survive the round trip as well.
    EXPECT_EQ(ifd0.GetDataNode("ImageDescription").GetValue(0).toByteArray(), Hex("4e00ff00"));
}

// "A geotagger's decimal degrees": a GPS directory read from a file and saved
// again in either order keeps its fractions (51477928/1000000 in lowest
// terms, not 4633/90, 17 m away; 359999/1000, not 360) and writes each
// reference letter with its zero as count 2, not the 4 bytes of the field.
TEST(SaveGpsIfd, FractionsAndReferenceLettersAsRead)
{
    Builder b(II);
    b.Header(8).Directory(8, 1).Entry(34853, 4, 1, 26).U32(0);
    // The latitude is one fraction of degrees with minutes and seconds of 0/1, in 24 bytes at 100;
    // the direction follows at 124.
    b.Directory(26, 4).EntryBytes(1, 2, 2, QByteArray("N\0", 2)).Entry(2, 5, 3, 100);
    b.EntryBytes(16, 2, 2, QByteArray("T\0", 2)).Entry(17, 5, 1, 124).U32(0);
    b.At(100).U32(51477928).U32(1000000).U32(0).U32(1).U32(0).U32(1).U32(359999).U32(1000);
    shared_ptr<MetaData> metadata;
    ASSERT_NO_FATAL_FAILURE(ReadMetaData(b.data(), II, metadata));

    for (quint16 order : {II, MM}) {
        SCOPED_TRACE(order == II ? "saved little-endian" : "saved big-endian");
        // The stream starts empty, so the directory lies at 0 and its entries begin at 2.
        Sink out(order);
        std::vector<unsigned> offsets;
        ASSERT_EQ(TagsFileStruct::SaveGpsIfd(metadata->GetSection("/GPS"), *out.stream, offsets), 4);
        Engine back(out.data, order);
        // Each read moves `at` on to the next field, so tag, type and count are read in statements
        // of their own. Only one read is left among the arguments of make_tuple, whose order of
        // evaluation C++ doesn't fix.
        auto entry = [&](int index) {
            quint64 at = 2 + 12 * quint64(index);
            const quint16 tag = back.tags->ReadWord(at);
            const quint16 type = back.tags->ReadWord(at);
            const quint32 count = back.tags->ReadLong(at);
            return std::make_tuple(tag, type, count, back.tags->ReadLong(at));
        };
        auto fractions = [&](quint64 at, quint32 count) {
            QStringList list;
            for (quint32 i = 0; i < count; ++i) {
                // The numerator is read in its own statement, so it is sure to come before the
                // denominator.
                const quint32 n = back.tags->ReadLong(at);
                list << QString("%1/%2").arg(n).arg(back.tags->ReadLong(at));
            }
            return list.join(' ').toStdString();
        };
        const auto [refTag, refType, refCount, refValue] = entry(0);
        EXPECT_EQ(refTag, 1);
        EXPECT_EQ(refType, 2);
        EXPECT_EQ(refCount, 2u);
        // The bytes are 4e 00 00 00 in either order; only reading them as one number makes them
        // differ. Text isn't turned to the block's order.
        EXPECT_EQ(refValue, order == II ? 0x4Eu : 0x4E000000u);
        const auto [latitudeTag, latitudeType, latitudeCount, latitudeAt] = entry(1);
        EXPECT_EQ(latitudeTag, 2);
        // Both terms of 51477928/1000000 are divided by 8. The zero minutes and seconds stay 0/1.
        EXPECT_EQ(fractions(latitudeAt, latitudeCount), "6434741/125000 0/1 0/1");
        EXPECT_EQ(std::get<2>(entry(2)), 2u);
        // 359999 and 1000 share no factor, so the fraction comes back as it was.
        EXPECT_EQ(fractions(std::get<3>(entry(3)), 1), "359999/1000");
    }
}

// "A Unicode comment from a little-endian TIFF saved into a big-endian JPEG"
// and the other way round, and every character-coded text of two-byte
// characters with it (a Windows photo browser's JIS UserComment, a phone's
// UNICODE GPSProcessingMethod and GPSAreaInformation): the units are in the
// order of the block they are written into, whatever the order they were
// read in, as readers decode them.
TEST(SaveTiffIfd, TwoByteCodedTextsTakeTheOrderWritten)
{
    const QString text = QString::fromUtf8("Привет, мир");
    // "Harbour" in JIS X 0208 (kanji and kana row-cell codes).
    const std::vector<quint16> jisUnits = {0x3941, 0x244E, 0x3C2B};
    // Gives the bytes expected for a text in one order, and serves both to build the file and to
    // check the result. The eight-byte character code in front is the same in both orders.
    auto encoded = [&](const QByteArray& code, quint16 order) {
        QByteArray bytes = code;
        // One-byte characters have no order to turn.
        if (code.startsWith("ASCII")) return bytes + "Harbour";
        std::vector<quint16> units = jisUnits;
        if (code.startsWith("UNICODE")) {
            // The JIS units are only the default, so they have to go before the UTF-16 units of
            // the text take their place.
            units.clear();
            for (const QChar c : text)
                units.push_back(c.unicode());
        }
        // The high byte comes first for MM and the low byte first for II: the unit 0x3941 gives 39
        // 41 or 41 39.
        for (const quint16 u : units)
            bytes.append(char(order == MM ? u >> 8 : u & 0xFF)).append(char(order == MM ? u & 0xFF : u >> 8));
        return bytes;
    };
    const struct
    {
        const char* name;
        bool gps;
        quint16 tag;
        QByteArray code;
    } cases[] = {
        {"UNICODE UserComment", false, 37510, QByteArray("UNICODE\0", 8)},
        {"JIS UserComment", false, 37510, QByteArray("JIS\0\0\0\0\0", 8)},
        {"UNICODE GPSProcessingMethod", true, 27, QByteArray("UNICODE\0", 8)},
        {"UNICODE GPSAreaInformation", true, 28, QByteArray("UNICODE\0", 8)},
        {"JIS GPSAreaInformation", true, 28, QByteArray("JIS\0\0\0\0\0", 8)},
        {"ASCII GPSProcessingMethod", true, 27, QByteArray("ASCII\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        for (quint16 from : {II, MM}) {
            Builder b(from);
            // The pointer's tag decides whether the directory at 26 is read as GPS or as EXIF.
            b.Header(8).Directory(8, 1).Entry(c.gps ? 34853 : 34665, 4, 1, 26).U32(0);
            b.Directory(26, 1)
                .Entry(c.tag, 7, quint32(encoded(c.code, from).size()), 100)
                .U32(0)
                .At(100)
                .Raw(encoded(c.code, from));
            shared_ptr<MetaData> metadata;
            ASSERT_NO_FATAL_FAILURE(ReadMetaData(b.data(), from, metadata));
            // Includes saving in the order read, where the bytes must stay as they are: turning
            // them without regard to the source order would pass one half of the pairs and fail
            // the other.
            for (quint16 to : {II, MM}) {
                SCOPED_TRACE(std::string(c.name) + ", " + (from == II ? "II" : "MM") + " to " +
                             (to == II ? "II" : "MM"));
                Sink out(to);
                std::vector<unsigned> offsets;
                // GPS has a writer of its own. The EXIF section goes through the general one,
                // which takes it as a main directory.
                if (c.gps)
                    ASSERT_EQ(TagsFileStruct::SaveGpsIfd(metadata->GetSection("/GPS"), *out.stream, offsets),
                              1);
                else
                    ASSERT_EQ(
                        TagsFileStruct::SaveTiffIfd(metadata->GetSection("/EXIF"), *out.stream, offsets, 0),
                        1);
                Engine back(out.data, to);
                // The value field of the only entry: 2 bytes of count and 8 into the entry, in a
                // stream that began empty.
                quint64 at = 2 + 8;
                const quint32 offset = back.tags->ReadLong(at);
                EXPECT_EQ(out.data.mid(int(offset), encoded(c.code, to).size()).toHex().toStdString(),
                          encoded(c.code, to).toHex().toStdString());
            }
        }
    }
}

// The sensor tags of a raw file's EXIF directory (a big-endian one, as
// several cameras write) are saved again in either order: the one-byte codes
// with their count of one, not the four bytes of the entry's field, and the
// CFA pattern with its counts turned to the order written. Pattern bytes
// without counts are no EXIF pattern and are left out.
TEST(SaveTiffIfd, SensorTagsOfARawFileSurviveTheSaveInEitherOrder)
{
    // Two counts of two bytes, 2 by 2, and then one byte for each of the four cells. Only the
    // counts depend on the byte order.
    const QByteArray pattern = Hex("0002000200010102");
    for (const bool withCounts : {true, false}) {
        SCOPED_TRACE(withCounts ? "EXIF pattern" : "pattern without counts");
        Builder b(MM);
        b.Header(8).Directory(8, 1).Entry(34665, 4, 1, 26).U32(0);
        b.Directory(26, 4).EntryShort(41495, 2);
        b.EntryBytes(41728, 7, 1, Hex("03")).EntryBytes(41729, 7, 1, Hex("01"));
        // With its counts the pattern has eight bytes and must lie outside the entry; the four
        // bare cells fit into the field.
        if (withCounts)
            b.Entry(41730, 7, 8, 100);
        else
            b.EntryBytes(41730, 7, 4, Hex("00010102"));
        b.U32(0).At(100).Raw(pattern);
        shared_ptr<MetaData> metadata;
        ASSERT_NO_FATAL_FAILURE(ReadMetaData(b.data(), MM, metadata));

        for (quint16 order : {II, MM}) {
            SCOPED_TRACE(order == II ? "saved little-endian" : "saved big-endian");
            Sink out(order, QByteArray(8, '\0'));
            std::vector<unsigned> offsets;
            // Without counts the pattern isn't written, which leaves three of the four entries.
            EXPECT_EQ(TagsFileStruct::SaveTiffIfd(metadata->GetSection("/EXIF"), *out.stream, offsets, 0),
                      withCounts ? 4 : 3);
            Builder header(order);
            header.Header(8);
            Engine back(header.data() + out.data.mid(8), order);
            PContainerNode again;
            ASSERT_TRUE(back.tags->ReadMetaData(again));
            // The EXIF section was saved as the block's first directory, so it reads back as IFD0.
            const PContainerNode saved = again.FindContainer("TMP/IFD0");
            EXPECT_EQ(saved.GetDataNode("SensingMethod").GetUIntValue(0), 2u);
            for (const auto& [name, code] :
                 {std::pair<const char*, char>{"FileSource", 3}, {"SceneType", 1}}) {
                const PDataNode node = saved.GetDataNode(name);
                // Reading returns all four bytes of the field, so only the count shows that one
                // byte was meant. Writing by the size of the value would turn 1 into 4.
                EXPECT_EQ(node.GetAttribute("Length").toUInt(), 1u) << name;
                EXPECT_EQ(node.GetValue(0).toByteArray().left(1), QByteArray(1, code)) << name;
            }
            const PDataNode cfa = saved.GetDataNode("CFAPattern");
            if (!withCounts) {
                EXPECT_TRUE(cfa.isEmpty());
                continue;
            }
            // The counts are turned to the order saved, while the cells after them stay as they
            // were.
            const QByteArray counts = order == MM ? Hex("00020002") : Hex("02000200");
            EXPECT_EQ(cfa.GetValue(0).toByteArray().toHex().toStdString(),
                      (counts + pattern.mid(4)).toHex().toStdString());
        }
    }
}

// "2021:03:28 02:30:00 in Berlin", an hour the clocks skip: the date read from
// a file is written back as the same text.
TEST(SaveTiffIfd, DateInADaylightSavingGapSurvivesLoadAndSave)
{
    // The test changes the zone for the whole process, so the old value is kept to be put back.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again only when told to; local times depend on it from here on.
    tzset();
    // Nineteen characters and the closing zero, which is the literal's own terminator.
    const QByteArray date("2021:03:28 02:30:00", 20);
    Builder b(MM);
    b.Header(8).Directory(8, 1).Entry(306, 2, 20, 100).U32(0).At(100).Raw(date);
    shared_ptr<MetaData> metadata;
    ASSERT_NO_FATAL_FAILURE(ReadMetaData(b.data(), MM, metadata));
    Sink out(MM, QByteArray(8, '\0'));
    std::vector<unsigned> offsets;
    ASSERT_EQ(TagsFileStruct::SaveTiffIfd(metadata->GetSection("/TMP/IFD0"), *out.stream, offsets, 0), 1);
    // The twenty bytes must appear as they were. A date passed through local time would move,
    // since 02:30 doesn't exist on that day.
    EXPECT_TRUE(out.data.contains(date)) << out.data.toHex().toStdString();
    // A null array means that the variable wasn't set, which differs from its being set but empty,
    // so it is removed and not set to an empty text.
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

} // namespace
