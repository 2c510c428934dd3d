// The pieces of a "TySh" block: EngineData text read and written, the
// descriptors around it and the block itself, including damaged counts and
// nesting.
#include "formats/psd/tests/PsdTestSupport.h"

#include "formats/psd/EngineData.h"

#include <gtest/gtest.h>

using namespace PsdTest;
using namespace Qorva::Document::FileFormat;

namespace {

// Packs a four-letter code big-endian into a number, so K("TEXT") is 0x54455854, with the first
// letter in the top byte. The array parameter of length 5 makes the compiler reject a literal that
// is not four letters plus its terminator. The casts to quint8 come first because a plain char may
// be signed, and a byte from 0x80 up would otherwise spread its sign bits over the other letters.
constexpr quint32 K(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

// The dictionary of a text, as the raw-data reader sees it; an empty
// container when the text adds nothing.
PContainerNode Parse(const QByteArray& text)
{
    // The parser gets the text's size as its limit, and GetTree hangs what it read into target
    // under the name given, here Root. When nothing was added, the lookup yields a container that
    // tests false, which the damage tests rely on.
    Memory m(text);
    PContainerNode target("target");
    EPSParser parser(m.psd.get(), quint32(text.size()));
    parser.GetTree("Root", target);
    return target.GetSubContainer("Root");
}

// Gives the FE FF mark and then the high and the low byte of each UTF-16 unit, so "A" becomes FE
// FF 00 41. Nothing is escaped: a character whose low byte is 28, 29 or 5C has to be spelled out
// by the caller, as the escape test does.
QByteArray Utf16(const QString& s)
{
    QByteArray b("\xFE\xFF", 2);
    for (const QChar c : s) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// Runs f on a structure over an empty buffer and returns what landed in it. QBuffer writes
// straight into m.data, so no flush is needed, and the returned array outlives the structure. The
// reference that f gets is valid during the call alone.
template <class F> QByteArray Written(F&& f)
{
    Memory m;
    f(*m.psd);
    return m.data;
}

QByteArray Generated(const QVariant& value)
{
    return Written([&](PsdFileStruct& psd) { EPSGenerator(&psd).WriteValue(value); });
}

TEST(EngineDataParser, TokensAndValues)
{
    // Key 5 and Key [5] read alike; the last of repeated values stays.
    for (const char* text : {"<< /Key 5 >>", "<<\n\t/Key [ 5 ]\n>>", "<< /Key 1 5 >>"}) {
        SCOPED_TRACE(text);
        const PDataNode key = Parse(text).GetDataNode("Key");
        ASSERT_EQ(key->values.size(), 1);
        EXPECT_EQ(key.GetValue(0), QVariant(5));
        EXPECT_TRUE(key->attributes.isEmpty());
    }

    // Number forms the reader tells apart: digits with an optional sign become an int, a decimal
    // point makes a float even without a leading zero, and an exponent such as 1e5 is no number
    // here and stays as bytes, like the word abc. The words true and false become booleans.
    const PContainerNode values = Parse("<< /A 1.5 /B .5 /C -3 /D true /E abc /F 1e5 /G +5 /H false >>");
    struct Case
    {
        const char* key;
        QVariant value;
    };
    const Case cases[] = {
        {"A", QVariant::fromValue(1.5f)},
        {"B", QVariant::fromValue(0.5f)},
        {"C", QVariant(-3)},
        {"D", QVariant(true)},
        {"E", QVariant(QByteArray("abc"))},
        {"F", QVariant(QByteArray("1e5"))},
        {"G", QVariant(5)},
        {"H", QVariant(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QVariant v = values.GetDataNode(c.key).GetValue(0);
        // QVariant equality converts between numeric types, so an int 5 equals a float 5.
        // Comparing the type as well keeps a value that was read as the wrong kind from passing.
        EXPECT_EQ(v.userType(), c.value.userType());
        EXPECT_EQ(v, c.value);
    }

    // A name ends at the first byte that is neither letter nor digit, which
    // is consumed: Size becomes a word under Font, then 1 replaces it.
    const PContainerNode font = Parse("<< /Font_Size 1 >>");
    EXPECT_EQ(font.GetDataNode("Font").GetValue(0), QVariant(1));
    EXPECT_TRUE(font.GetDataNode("Size").isEmpty());
}

TEST(EngineDataParser, ArraysOfDictionariesValuesAndBoth)
{
    // Dictionaries in an array turn into subcontainers named by their index in square brackets,
    // below a container with the array's key. Without plain values there is no data node of that
    // key.
    const PContainerNode dicts = Parse("<< /Key [ << /A 1 >> << /B 2 >> ] >>");
    const PContainerNode key = dicts.GetSubContainer("Key");
    EXPECT_EQ(key.GetSubContainer("[0]").GetDataNode("A").GetValue(0), QVariant(1));
    EXPECT_EQ(key.GetSubContainer("[1]").GetDataNode("B").GetValue(0), QVariant(2));
    EXPECT_TRUE(dicts.GetDataNode("Key").isEmpty());

    const PContainerNode empty = Parse("<< /Key [ ] /Other 1 >>");
    EXPECT_TRUE(empty->containers.empty());
    ASSERT_EQ(empty->dataNodes.size(), 1u);
    EXPECT_EQ(empty->dataNodes.front()->name, "Other");

    // In a mixed array the two kinds part: dictionaries go to the container Key, values to the
    // data node Key. The index counts dictionaries and not array places, so the one in second
    // place is still [0].
    const PContainerNode mixed = Parse("<< /Key [ 1 << /A 3 >> 2 ] >>");
    EXPECT_EQ(mixed.GetSubContainer("Key").GetSubContainer("[0]").GetDataNode("A").GetValue(0), QVariant(3));
    EXPECT_EQ(mixed.GetDataNode("Key")->values, (QList<QVariant>{1, 2}));
}

TEST(EngineDataParser, TextStrings)
{
    // A low byte 5C takes the next byte as the low byte; a high byte 29 ends the string.
    const QByteArray escaped = "<< /T (" + Utf16("A") + QByteArray("\x00\x5C\x29\x00\x42", 5) + ") >>";
    // Trace: 00 41 gives A; 00 5C is an escape, so the following 29 becomes the low byte and the
    // unit is 00 29, a closing bracket that does not end the string; 00 42 gives B.
    EXPECT_EQ(Parse(escaped).GetDataNode("T").GetValue(0).toString(), QString("A)B"));
    const QByteArray ended = "<< /T (" + Utf16("A") + ")\x00\x43) /U 1 >>";
    EXPECT_EQ(Parse(ended).GetDataNode("T").GetValue(0).toString(), QString("A"));
    EXPECT_EQ(Parse(QByteArray("<< /T (") + Utf16(QString::fromUtf8("Борис")) + ") >>")
                  .GetDataNode("T")
                  .GetValue(0)
                  .toString(),
              QString::fromUtf8("Борис"));
}

TEST(EngineDataParser, NothingIsReadPastTheLengthAndDamageAddsNothing)
{
    // An unterminated string stops at the length, not in the bytes after it.
    const QByteArray text = "<< /T (" + Utf16("AB");
    Memory m(text + "\x00\x43\x00\x44) >>");
    PContainerNode target("target");
    EPSParser parser(m.psd.get(), quint32(text.size()));
    parser.GetTree("Root", target);
    EXPECT_EQ(m.psd->Position(), text.size());
    EXPECT_EQ(target.GetSubContainer("Root").GetDataNode("T").GetValue(0).toString(), QString("AB"));

    EXPECT_FALSE(Parse("/Key 5"));
    EXPECT_FALSE(Parse(""));

    // Deeper than the nesting limit: the raw-data reader keeps nothing and
    // goes on after the item.
    const QByteArray deep = QByteArray(EPSParser::MaxDepth + 1, '<').replace("<", "<<") +
                            QByteArray(EPSParser::MaxDepth + 1, '>').replace(">", ">>");
    // Laid out as ReadRawData expects it: a four-byte length, that many bytes, then a marker 7
    // that belongs to whatever follows. Reading 7 afterwards shows that the reader moved on by the
    // length although it kept nothing of the text. Doubling each bracket made MaxDepth + 1
    // openings and as many closings.
    Memory d(Bytes().U32(quint32(deep.size())).Raw(deep).U32(7).data);
    PContainerNode target2("target");
    d.psd->ReadRawData("EngineData", target2);
    EXPECT_FALSE(target2);
    EXPECT_EQ(d.psd->ReadLong(), 7u);
    // At the limit itself it reads.
    const QByteArray limit = QByteArray(EPSParser::MaxDepth, '<').replace("<", "<<") +
                             QByteArray(EPSParser::MaxDepth, '>').replace(">", ">>");
    EXPECT_TRUE(Parse(limit));
}

TEST(EngineDataGenerator, RealsAndValues)
{
    struct Case
    {
        QVariant value;
        const char* text;
    };
    // Reals are rounded to four decimals and lose trailing zeros but keep one digit after the
    // point: 12.34567 becomes 12.3457 and 2.00004 becomes 2.0. A positive value below one drops
    // its leading zero, as .5, while -0.25 keeps it. What rounds to nothing is written 0.0. Whole
    // numbers carry no point, and a byte array is written as it stands, without brackets.
    const Case cases[] = {
        {1.0, "1.0"},
        {0.5, ".5"},
        {12.34567, "12.3457"},
        {0.0, "0.0"},
        {-0.25, "-0.25"},
        {0.00001, "0.0"},
        {QVariant::fromValue(0.1f), ".1"},
        {2.00004, "2.0"},
        {-3, "-3"},
        {7u, "7"},
        {true, "true"},
        {QByteArray("12"), "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Generated(c.value), QByteArray(c.text));
    }
    // "\", "(" and ")" are escaped by a backslash before their low byte.
    EXPECT_EQ(Generated(QString("a(\\)")), Hex("28feff0061005c28005c5c005c2929"));
}

TEST(EngineDataGenerator, ArraysIndentationAndTheRawDataLayout)
{
    PDataNode empty("Empty");
    empty.SetAttribute("Type", QByteArray("Array"));
    EXPECT_EQ(Written([&](PsdFileStruct& psd) { EPSGenerator(&psd).WriteDataNode(empty); }),
              QByteArray("/Empty [ ]\n"));

    // A chain of 26 dictionaries: the 25th is written at depth 25.
    PContainerNode root("root");
    // Copies of a container share one node, so at walks down the tree while root keeps seeing what
    // is added. Moving at to next after AddNode makes the following dictionary a child of this
    // one.
    PContainerNode at = root;
    for (int i = 1; i <= 26; ++i) {
        PContainerNode next("L" + QByteArray::number(i));
        at.AddNode(next);
        at = next;
    }
    const QByteArray nested =
        Written([&](PsdFileStruct& psd) { EPSGenerator(&psd).WriteRootContainer(root); });
    EXPECT_TRUE(nested.contains("\n" + QByteArray(25, '\t') + "/L25\n"));
    // L26 is written at 26 tabs and has nothing inside, so no line reaches 27.
    EXPECT_FALSE(nested.contains(QByteArray(27, '\t')));
    EXPECT_EQ(
        Parse(nested)
            .FindContainer(
                "L1/L2/L3/L4/L5/L6/L7/L8/L9/L10/L11/L12/L13/L14/L15/L16/L17/L18/L19/L20/L21/L22/L23/L24/L25")
            ->containers.size(),
        1u);

    PContainerNode item("EngineData");
    item.AddNode(PDataNode("Version", 1));
    PContainerNode editor("Editor");
    editor.AddNode(PDataNode("Text", QString("Hi")));
    item.AddNode(editor);
    const QByteArray raw = Written([&](PsdFileStruct& psd) {
        // The count returned includes the four bytes of the length field in front: it matches the
        // position, which began at 0. The length field itself counts just the text after it, as
        // the comparison below shows.
        const qint64 n = psd.WriteRawData(item);
        EXPECT_EQ(n, psd.Position());
    });
    static const char lines[] =
        "\n\n<<\n\t/Version 1\n\t/Editor\n\t<<\n\t\t/Text (\xFE\xFF\x00H\x00i)\n\t>>\n>>\n";
    // The literal holds zero bytes, the high bytes of H and i, so its length has to come from
    // sizeof less the closing terminator. Building the array from the pointer alone would stop at
    // the first zero.
    const QByteArray layout(lines, sizeof lines - 1);
    EXPECT_EQ(raw, Bytes().U32(quint32(layout.size())).Raw(layout).data);
}

// A descriptor's bytes, and the tree read back from them.
struct Descriptor
{
    PContainerNode descriptor{QByteArray("TxLr")};

    // The Type attribute tells the writer which item type to put after the key, since the QVariant
    // alone does not settle it: flag holds the int 1 and goes out as a bool of one byte.
    PDataNode Item(const char* key, const QVariant& value, const char (&type)[5])
    {
        PDataNode n(key, value);
        n.SetAttribute("Type", K(type));
        descriptor.AddNode(n);
        return n;
    }
    // An enumeration is a container named by the key, with one data node whose name is the
    // enumeration's type and whose value is the chosen constant. In the file that becomes key,
    // enum, type, value.
    PContainerNode Enum(const char* key, const char* type, const QByteArray& value)
    {
        PContainerNode c(key);
        c.SetAttribute("Type", K("enum"));
        c.AddNode(PDataNode(type, value));
        descriptor.AddNode(c);
        return c;
    }
    QByteArray Bytes() const
    {
        return Written([&](PsdFileStruct& psd) {
            const qint64 n = psd.WriteDescriptor(descriptor);
            EXPECT_EQ(n, psd.Position());
        });
    }
    // ReadDescriptor adds the tree below parent under its class ID. The position check catches a
    // reader that leaves bytes unread, which a comparison of values would miss.
    PContainerNode ReadBack() const
    {
        Memory m(Bytes());
        PContainerNode parent("parent");
        m.psd->ReadDescriptor(parent);
        EXPECT_EQ(m.psd->Position(), m.data.size());
        return parent.GetSubContainer(descriptor->name);
    }
};

TEST(Descriptors, KeyFields)
{
    // Length 0: exactly four bytes, zeros kept; with a length zeros drop.
    Memory m(Bytes().U32(0).Raw(QByteArray("T\0xt", 4)).U32(4).Raw(QByteArray("Txt\0", 4)).data);
    EXPECT_EQ(m.psd->ReadKey(), QByteArray("T\0xt", 4));
    EXPECT_EQ(m.psd->ReadKey(), QByteArray("Txt"));

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // A key of up to four letters is written with length 0 and filled with blanks to four bytes,
    // so Txt ends in a blank. A longer one has its real length and no terminator: warpNone gives 8
    // and eight bytes.
    const Case cases[] = {
        {"Txt", Bytes().U32(0).Raw("Txt ").data},
        {"Hrzn", Bytes().U32(0).Raw("Hrzn").data},
        {"warpNone", Bytes().U32(8).Raw("warpNone").data},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written([&](PsdFileStruct& psd) { psd.WriteKey(c.name); }), c.bytes) << c.name;
}

TEST(Descriptors, ClassIdsItemsAndTheirOrder)
{
    // The enumeration is added first and yet expected last: data nodes and containers sit in
    // separate lists, and the writer takes the data nodes first. Their common count is 4 + 1 = 5.
    Descriptor d;
    d.Enum("Ornt", "Ornt", "Hrzn");
    d.Item("Txt ", QString("abc"), "TEXT");
    d.Item("TextIndex", 7u, "long");
    d.Item("flag", 1, "bool");
    d.Item("warpValue", 2.5, "doub");
    // A TEXT value counts its terminator, so abc gives 4 and eight bytes; keys do not, so
    // TextIndex gives 9. Doubles are big-endian: 2.5 is 4004000000000000.
    const QByteArray expected = Bytes()
                                    .U32(1)
                                    .U16(0) // empty class name with its terminator
                                    .U32(0)
                                    .Raw("TxLr") // class ID
                                    .U32(5)      // data nodes, then the enumeration
                                    .U32(0)
                                    .Raw("Txt ")
                                    .Raw("TEXT")
                                    .U32(4)
                                    .Raw(Hex("0061006200630000"))
                                    .U32(9)
                                    .Raw("TextIndex")
                                    .Raw("long")
                                    .U32(7)
                                    .U32(0)
                                    .Raw("flag")
                                    .Raw("bool")
                                    .U8(1)
                                    .U32(9)
                                    .Raw("warpValue")
                                    .Raw("doub")
                                    .Raw(Hex("4004000000000000"))
                                    .U32(0)
                                    .Raw("Ornt")
                                    .Raw("enum")
                                    .U32(0)
                                    .Raw("Ornt")
                                    .U32(0)
                                    .Raw("Hrzn")
                                    .data;
    EXPECT_EQ(d.Bytes(), expected);

    const PContainerNode back = d.ReadBack();
    EXPECT_EQ(back.GetDataNode("Txt ").GetValue(0), QVariant(QString("abc")));
    EXPECT_EQ(back.GetDataNode("TextIndex").GetValue(0), QVariant(7u));
    // A boolean item reads as the integer byte.
    EXPECT_EQ(back.GetDataNode("flag").GetValue(0), QVariant(1));
    EXPECT_EQ(back.GetDataNode("warpValue").GetValue(0), QVariant(2.5));
    EXPECT_EQ(back.GetSubContainer("Ornt").GetDataNode("Ornt").GetValue(0), QVariant(QByteArray("Hrzn")));
    EXPECT_TRUE(back.GetDataNode("flag")->attributes.isEmpty());

    // A longer class ID carries its terminator; an empty descriptor counts 0 items.
    Descriptor nine;
    nine.descriptor->name = "textClass";
    EXPECT_EQ(nine.Bytes(), Bytes().U32(1).U16(0).U32(10).Raw("textClass").U8(0).U32(0).data);
    Memory m(nine.Bytes());
    PContainerNode parent("parent");
    m.psd->ReadDescriptor(parent);
    ASSERT_EQ(parent->containers.size(), 1u);
    EXPECT_EQ(parent->containers.front()->name, QByteArray("textClass"));
}

TEST(Descriptors, RawDataNestedObjectsAndUnknownTypes)
{
    // Raw data not starting with "<<" adds nothing; the reader goes on after it.
    // An unknown type code consumes nothing more: its next bytes are the next key.
    const QByteArray bytes = Bytes()
                                 .U32(1)
                                 .U16(0)
                                 .U32(0)
                                 .Raw("TxLr")
                                 .U32(4)
                                 .U32(0)
                                 .Raw("Engi")
                                 .Raw("tdta")
                                 .U32(6)
                                 .Raw("/Key 5")
                                 .U32(0)
                                 .Raw("what")
                                 .Raw("XyZw")
                                 .U32(0)
                                 .Raw("Obj ")
                                 .Raw("Objc")
                                 .U32(0)
                                 .U32(0)
                                 .Raw("Innr")
                                 .U32(1)
                                 .U32(0)
                                 .Raw("lval")
                                 .Raw("long")
                                 .U32(3)
                                 .U32(0)
                                 .Raw("last")
                                 .Raw("long")
                                 .U32(9)
                                 .data;
    // The count of 4 covers Engi, what, Obj and last. The unknown item uses up one of the four
    // although it adds no node, and last shows that the reader is still in step after the three
    // before it.
    Memory m(bytes);
    PContainerNode parent("parent");
    m.psd->ReadDescriptor(parent);
    const PContainerNode d = parent.GetSubContainer("TxLr");
    EXPECT_FALSE(d.GetSubContainer("Engi"));
    EXPECT_TRUE(d.GetDataNode("what").isEmpty());
    // A nested object sits in a container named by its key, with its own class ID below that,
    // hence the path of two names. The blank in the key is part of the name.
    EXPECT_EQ(d.FindContainer("Obj /Innr").GetDataNode("lval").GetValue(0), QVariant(3u));
    EXPECT_EQ(d.GetDataNode("last").GetValue(0), QVariant(9u));
    EXPECT_EQ(m.psd->Position(), bytes.size());
}

TEST(Descriptors, DamagedCountsAndNesting)
{
    const QByteArray head = Bytes().U32(1).U16(0).U32(0).Raw("TxLr").data;
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // In each case a count promises far more than the bytes that follow. Some also strain the
    // arithmetic: 0x40000000 characters take 0x80000000 bytes, past a signed 32-bit integer, and
    // 0xFFFFFFF0 read as signed is -16. The reader has to answer with its own error.
    std::vector<Case> cases = {
        {"class name", Bytes().U32(0x40000000).data},
        {"key length", Bytes().U32(0).U32(0xFFFFFF).data},
        {"item count", Bytes().Raw(head).U32(0xFFFFFFF0).data},
        {"TEXT count", Bytes().Raw(head).U32(1).U32(0).Raw("Txt ").Raw("TEXT").U32(0x7FFFFFFF).data},
        {"raw data", Bytes().Raw(head).U32(1).U32(0).Raw("Engi").Raw("tdta").U32(0x7FFFFFFF).data},
    };
    // Objects nested past the limit.
    Bytes deep;
    for (int i = 0; i <= PsdFileStruct::MaxDescriptorDepth; ++i)
        deep.Raw(head).U32(1).U32(0).Raw("Obj ").Raw("Objc");
    // The loop opens MaxDescriptorDepth + 1 objects, one inside the other, and this innermost
    // descriptor with no items completes them. No byte is missing, so depth is the sole reason to
    // refuse.
    deep.Raw(head).U32(0);
    cases.push_back({"nesting", deep.data});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory m(c.bytes);
        PContainerNode parent("parent");
        // ErrorOf gives an empty string when nothing is thrown, so a damaged input that is
        // accepted fails here too.
        EXPECT_EQ(ErrorOf([&] { m.psd->ReadDescriptor(parent); }), "Damaged file!");
    }
}

// A text tree as the type-layer writer fills it.
PContainerNode BlockTree(bool transform)
{
    PContainerNode tree("1");
    if (transform) {
        PDataNode t("Transform");
        for (double v : {1.0, 0.0, 0.0, 1.0, 10.0, 20.0})
            t.AddValue(v);
        tree.AddNode(t);
    }
    PDataNode r("Rectangle");
    for (double v : {0.0, 1.0, 2.0, 3.0})
        r.AddValue(v);
    tree.AddNode(r);
    PContainerNode text("TxLr");
    PDataNode txt("Txt ", QString("A"));
    txt.SetAttribute("Type", K("TEXT"));
    text.AddNode(txt);
    tree.AddNode(text);
    PContainerNode warp("warp");
    PContainerNode style("warpStyle");
    style.SetAttribute("Type", K("enum"));
    style.AddNode(PDataNode("warpStyle", QByteArray("warpNone")));
    warp.AddNode(style);
    tree.AddNode(warp);
    return tree;
}

TEST(TypeLayerBlock, WrittenOrderAndPad)
{
    const QByteArray txlr = Bytes()
                                .U32(1)
                                .U16(0)
                                .U32(0)
                                .Raw("TxLr")
                                .U32(1)
                                .U32(0)
                                .Raw("Txt ")
                                .Raw("TEXT")
                                .U32(2)
                                .Raw(Hex("00410000"))
                                .data;
    for (bool transform : {true, false}) {
        SCOPED_TRACE(transform);
        PSDLayerStruct record;
        record.textData = BlockTree(transform);
        Memory m;
        const qint64 n = m.psd->WriteLayerTextData(record);
        EXPECT_EQ(n, m.data.size());
        // The block is padded to an even size. These trees give 176 bytes with the transform and
        // 128 without; the difference is six doubles of eight bytes.
        EXPECT_EQ(n % 2, 0);
        Bytes expected;
        expected.U16(1);
        if (transform)
            expected.Raw(Hex("3ff0000000000000"
                             "0000000000000000"
                             "0000000000000000"
                             "3ff0000000000000"
                             "4024000000000000"
                             "4034000000000000"));
        // After the matrix come the text descriptor and then the warp descriptor, each behind its
        // own two numbers, and the rectangle ends the block. The rectangle is stored as 32-bit
        // floats, 3f800000 being 1.0, whereas the matrix is stored as doubles.
        expected.U16(50).U32(16).Raw(txlr).U16(1).U32(16);
        const QByteArray warpBytes = Bytes()
                                         .U32(1)
                                         .U16(0)
                                         .U32(0)
                                         .Raw("warp")
                                         .U32(1)
                                         .U32(9)
                                         .Raw("warpStyle")
                                         .Raw("enum")
                                         .U32(9)
                                         .Raw("warpStyle")
                                         .U32(8)
                                         .Raw("warpNone")
                                         .data;
        expected.Raw(warpBytes).Raw(Hex("00000000"
                                        "3f800000"
                                        "40000000"
                                        "40400000"));
        if (expected.data.size() % 2 != 0) expected.U8(0);
        EXPECT_EQ(m.data, expected.data);
    }
    PSDLayerStruct empty;
    Memory m;
    // A record without a text tree writes nothing, not even the leading number, and the 0 returned
    // says so.
    EXPECT_EQ(m.psd->WriteLayerTextData(empty), 0);
    EXPECT_TRUE(m.data.isEmpty());
}

TEST(TypeLayerBlock, ReadsBackSkipsItsRestAndRefusesOverruns)
{
    PSDLayerStruct written;
    written.textData = BlockTree(true);
    Memory w;
    const quint32 n = quint32(w.psd->WriteLayerTextData(written));

    // A length beyond the content: reading continues after the whole block.
    Memory m(w.data + QByteArray(10, '\x7F') + Bytes().U32(0xABCD).data);
    PSDLayerStruct record;
    // The tree read is named after the id of the record it goes into, so it must come out as 3 and
    // not as the 1 of the tree written.
    record.layerId = 3;
    m.psd->ReadLayerTextData(record, n + 10);
    EXPECT_EQ(m.psd->ReadLong(), 0xABCDu);
    const PContainerNode tree = record.textData;
    EXPECT_EQ(tree->name, QByteArray("3"));
    EXPECT_EQ(tree.GetDataNode("Transform").GetValue(4), QVariant(10.0));
    EXPECT_EQ(tree.GetDataNode("Rectangle").GetValue(3), QVariant::fromValue(3.0f));
    EXPECT_EQ(tree.FindContainer("TxLr").GetDataNode("Txt ").GetValue(0), QVariant(QString("A")));
    EXPECT_EQ(tree.FindContainer("warp/warpStyle").GetDataNode("warpStyle").GetValue(0),
              QVariant(QByteArray("warpNone")));

    // Content past the length.
    Memory shorter(w.data);
    PSDLayerStruct other;
    // The bytes are present in full; just the length given is short. At n - 8 = 168 it ends after
    // two of the rectangle's four floats, so the error comes from the limit of the block and not
    // from the end of the device.
    EXPECT_EQ(ErrorOf([&] { shorter.psd->ReadLayerTextData(other, n - 8); }), "Damaged file!");
}

} // namespace

namespace {

TEST(Descriptors, ItemsOfOtherKnownTypesAreSteppedOver)
{
    // Unit floats, lists and class items that real type layers carry in
    // their bounds do not derail the items after them.
    const QByteArray bytes = Bytes()
                                 .U32(1)
                                 .U16(0)
                                 .U32(0)
                                 .Raw("TxLr")
                                 .U32(4)
                                 .U32(0)
                                 .Raw("Left")
                                 .Raw("UntF")
                                 .Raw("#Pxl")
                                 .Raw(Hex("4024000000000000"))
                                 .U32(0)
                                 .Raw("list")
                                 .Raw("VlLs")
                                 .U32(2)
                                 .Raw("long")
                                 .U32(1)
                                 .Raw("UntF")
                                 .Raw("#Pxl")
                                 .Raw(Hex("0000000000000000"))
                                 .U32(0)
                                 .Raw("clss")
                                 .Raw("type")
                                 .U32(1)
                                 .U16(0)
                                 .U32(0)
                                 .Raw("Clss")
                                 .U32(0)
                                 .Raw("last")
                                 .Raw("long")
                                 .U32(9)
                                 .data;
    // Stepping over needs the size of each type: UntF has a four-byte unit and an eight-byte
    // double, VlLs a count and then elements that have a type but no key, type a class name and a
    // class ID. One byte too few or too many would make the reader look for the key of last in the
    // wrong place.
    Memory m(bytes);
    PContainerNode parent("parent");
    m.psd->ReadDescriptor(parent);
    EXPECT_EQ(parent.GetSubContainer("TxLr").GetDataNode("last").GetValue(0), QVariant(9u));
    EXPECT_EQ(m.psd->Position(), bytes.size());
}

} // namespace
