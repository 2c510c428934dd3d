// Skin colour maps, palette XML writing and lenient reading, and the dark
// style's stored palettes.
#include "style/core/ExtendedPalette.h"
#include "style/core/XmlPaletteReader.h"
#include "style/core/XmlPaletteWriter.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

using namespace Qorva::Style;

namespace {

// Parses a standard palette from memory. The reader only borrows the device, so the buffer is
// opened first and declared before the reader to outlive it. Entries found in the text are laid
// over `base`, which is also the result when the XML is faulty.
QPalette readStd(const QByteArray& xml, const QPalette& base)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    XmlPaletteReader reader(&buffer);
    return reader.readStdPalette(base);
}

// The same for skin colours, where `base` supplies the ids that the text does not mention.
ExtendedPalette readExt(const QByteArray& xml, const ExtendedPalette& base)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    XmlPaletteReader reader(&buffer);
    return reader.readExtPalette(base);
}

// The writer tests compare against this text byte by byte, so its line breaks, quotes and
// attributes are part of the expected file format. Each line of the body must bring its own indent
// of four blanks and its line end.
QByteArray document(const QByteArray& body, const QByteArray& doctype = "<!DOCTYPE palette>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "\n<palette version=\"1.0\">\n" + body +
           "</palette>\n";
}

// The rows of the dark style's "Standard.palette".
struct StdRow
{
    QPalette::ColorRole role;
    // The values carry no alpha; DarkPaletteFilesTest adds 0xff000000 before comparing.
    QRgb active, inactive, disabled;
};
// Most rows repeat the active colour for inactive. Base is one that does not, with 0x686f7b
// against 0x363a40, so a reader that mixed up the groups would be caught.
const StdRow darkStandard[] = {{QPalette::WindowText, 0xe6e6e6, 0xaeaeae, 0x6b737f},
                               {QPalette::Button, 0x363a40, 0x363a40, 0x363a40},
                               {QPalette::Light, 0x515760, 0x515760, 0x515760},
                               {QPalette::Midlight, 0x434850, 0x434850, 0x5c636e},
                               {QPalette::Dark, 0x1b1d20, 0x1b1d20, 0x1b1d20},
                               {QPalette::Mid, 0x24262a, 0x24262a, 0x24262a},
                               {QPalette::Text, 0xffffff, 0xffffff, 0x7e8896},
                               {QPalette::BrightText, 0xffffff, 0xffffff, 0xffffff},
                               {QPalette::ButtonText, 0xffffff, 0xffffff, 0x6a727e},
                               {QPalette::Base, 0x686f7b, 0x363a40, 0x363a40},
                               {QPalette::Window, 0x363a40, 0x363a40, 0x363a40},
                               {QPalette::Shadow, 0x000000, 0x000000, 0x000000},
                               {QPalette::Highlight, 0x4f759a, 0x4f759a, 0x567594},
                               {QPalette::HighlightedText, 0xffffff, 0xffffff, 0xffffff},
                               {QPalette::Link, 0x0000ee, 0x0000ee, 0x0000ee},
                               {QPalette::LinkVisited, 0x52188b, 0x52188b, 0x52188b},
                               {QPalette::AlternateBase, 0x5e6570, 0x5e6570, 0x5e6570},
                               {QPalette::ToolTipBase, 0xffffdc, 0xffffdc, 0xffffdc},
                               {QPalette::ToolTipText, 0x000000, 0x000000, 0x000000}};

// The dark column of the skin colours, id 1 to 49, as ARGB.
const QRgb darkExtended[] = {qRgba(131, 131, 141, 255), qRgba(161, 161, 171, 255), qRgba(255, 255, 255, 128),
                             qRgba(44, 44, 44, 255),    qRgba(187, 187, 187, 255), qRgba(255, 0, 0, 255),
                             qRgba(179, 179, 179, 255), qRgba(30, 30, 30, 255),    qRgba(85, 85, 85, 255),
                             qRgba(135, 131, 126, 255), qRgba(255, 255, 255, 255), qRgba(200, 0, 0, 255),
                             qRgba(0, 0, 0, 100),       qRgba(255, 255, 255, 155), qRgba(255, 255, 255, 255),
                             qRgba(217, 217, 217, 255), qRgba(80, 80, 80, 255),    qRgba(185, 185, 185, 255),
                             qRgba(0, 0, 3, 0),         qRgba(153, 153, 153, 255), qRgba(255, 255, 255, 255),
                             qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0),         qRgba(192, 220, 192, 255),
                             qRgba(217, 217, 217, 255), qRgba(119, 119, 119, 255), qRgba(185, 185, 185, 255),
                             qRgba(255, 255, 255, 255), qRgba(37, 37, 37, 255),    qRgba(119, 119, 119, 255),
                             qRgba(255, 255, 255, 160), qRgba(225, 225, 225, 255), qRgba(176, 176, 176, 255),
                             qRgba(89, 89, 89, 255),    qRgba(255, 160, 0, 255),   qRgba(255, 160, 0, 100),
                             qRgba(85, 85, 85, 255),    qRgba(201, 201, 201, 255), qRgba(80, 80, 80, 255),
                             qRgba(112, 112, 112, 255), qRgba(166, 171, 179, 255), qRgba(22, 24, 26, 255),
                             qRgba(39, 42, 46, 255),    qRgba(81, 87, 96, 255),    qRgba(156, 156, 156, 255),
                             qRgba(176, 176, 176, 255), qRgba(0, 0, 0, 255),       qRgba(136, 136, 136, 255),
                             qRgba(160, 160, 160, 255)};
// The loops below use darkExtended[id - 1] for ids 1 to 49, so a missing entry would lead them
// past the end and a misplaced one would shift the later ids.
static_assert(sizeof(darkExtended) / sizeof(darkExtended[0]) == 49, "ids 1 to 49");

} // namespace

TEST(ExtendedPaletteTest, CopiesNeverSeeEachOthersChangesAndUnsetIdsGiveTheFallback)
{
    // setup: one colour set, the palette copied, then each copy changed.
    ExtendedPalette a;
    a.setColor(Skin::Button1, QColor(1, 2, 3, 4));
    // The copy is made before Button2 is set on `a`. That is why `b` must give the fallback red
    // for Button2 and still have the old Button1.
    ExtendedPalette b = a;
    b.setColor(Skin::Button1, QColor(9, 9, 9));
    a.setColor(Skin::Button2, QColor(5, 5, 5));
    EXPECT_EQ(a.getColor(Skin::Button1, Qt::red), QColor(1, 2, 3, 4));
    EXPECT_EQ(b.getColor(Skin::Button1, Qt::red), QColor(9, 9, 9));
    EXPECT_EQ(b.getColor(Skin::Button2, Qt::red), QColor(Qt::red));
    ExtendedPalette c;
    // Assignment has to separate the two as well as the copy constructor does; the change to `a`
    // on the next line must not reach `c`.
    c = a;
    // The unsigned literal is taken as an ARGB value with alpha 0. Read as a Qt::GlobalColor, the
    // number 3 would be white.
    a.setColor(Skin::Button1, 3u);
    EXPECT_EQ(c.getColor(Skin::Button1, Qt::red), QColor(1, 2, 3, 4));
    // The bare value 3 is a transparent colour with blue 3, not white.
    EXPECT_EQ(a.getColor(Skin::Button1, Qt::red).rgba(), 3u);
    // An invalid colour is stored as opaque black.
    a.setColor(Skin::ChartPen, QColor());
    EXPECT_EQ(a.getColor(Skin::ChartPen, Qt::red), QColor(0, 0, 0, 255));
}

TEST(ExtendedPaletteTest, NamesAndLookupsAreExactAndCaseSensitive)
{
    // These spellings belong to the file format. Lookup by name is exact, so correcting one in the
    // code would make the reader skip that entry in existing palette files.
    EXPECT_EQ(ExtendedPalette::NameByColorId(Skin::ViewportTilteScheme),
              QStringLiteral("ViewportTilteScheme"));
    EXPECT_EQ(ExtendedPalette::NameByColorId(Skin::SepartingLines), QStringLiteral("SepartingLines"));
    EXPECT_EQ(ExtendedPalette::NameByColorId(Skin::None), QStringLiteral("None"));
    // Id 50 is one past the last, and the answer is an empty string.
    EXPECT_TRUE(ExtendedPalette::NameByColorId(static_cast<Skin::ColorId>(50)).isEmpty());
    // Each name must lead back to its own id, which also rules out two ids sharing a name.
    for (int id = 1; id <= 49; ++id)
        EXPECT_EQ(
            XmlPaletteReader::ColorIdByName(ExtendedPalette::NameByColorId(static_cast<Skin::ColorId>(id))),
            id);
    EXPECT_EQ(XmlPaletteReader::ColorIdByName(QStringLiteral("button1")), Skin::None);
    // None is both a name and the answer for "not found", so a caller cannot tell the two apart,
    // and an element named "None" is skipped like an unknown one.
    EXPECT_EQ(XmlPaletteReader::ColorIdByName(QStringLiteral("None")), Skin::None);
    EXPECT_EQ(XmlPaletteReader::ColorRoleByName(QStringLiteral("ToolTipText")), QPalette::ToolTipText);
    EXPECT_EQ(XmlPaletteReader::ColorRoleByName(QStringLiteral("NoRole")), QPalette::NoRole);
    EXPECT_EQ(XmlPaletteReader::ColorRoleByName(QStringLiteral("window")), QPalette::NoRole);
}

TEST(XmlPaletteWriterTest, OutputIsByteExact)
{
    // setup: a palette of two colours (ids 2 and 49) and a standard palette of
    // one colour everywhere but WindowText.
    ExtendedPalette ext;
    // The colours are set in the order 49, 2 but expected in the order 2, 49: the output follows
    // the ids, not the order of setting. Ids that were never set produce no line.
    ext.setColor(Skin::NavigatorTicks, QColor(1, 2, 3, 4));
    ext.setColor(Skin::Button2, QColor(255, 0, 10, 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&buffer).writeExtPalette(ext);
    EXPECT_EQ(buffer.data().toStdString(),
              document("    <color name=\"Button2\" active=\"255;0;10;255\"/>\n"
                       "    <color name=\"NavigatorTicks\" active=\"1;2;3;4\"/>\n")
                  .toStdString());

    // The colours have alpha 40, yet the expected rows have three parts: a standard palette is
    // written without alpha. An extended one, above, has the fourth part even when it is 255.
    QPalette std;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            std.setColor(group, QPalette::ColorRole(role), QColor(10, 20, 30, 40));
    // One group of one role differs, so writing a wrong group to the "disabled" attribute would
    // show.
    std.setColor(QPalette::Disabled, QPalette::WindowText, QColor(7, 8, 9));
    QBuffer stdBuffer;
    stdBuffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&stdBuffer).writeStdPalette(std);
    QByteArray rows;
    // The list fixes the order of the rows and names 19 roles. The loop above also fills NoRole,
    // but it must not appear in the output.
    for (const char* name : {"WindowText", "Button", "Light", "Midlight", "Dark", "Mid", "Text", "BrightText",
                             "ButtonText", "Base", "Window", "Shadow", "Highlight", "HighlightedText", "Link",
                             "LinkVisited", "AlternateBase", "ToolTipBase", "ToolTipText"})
        rows += QByteArray("    <color name=\"") + name +
                "\" active=\"10;20;30\" inactive=\"10;20;30\" disabled=\"" +
                (QByteArray(name) == "WindowText" ? "7;8;9" : "10;20;30") + "\"/>\n";
    EXPECT_EQ(stdBuffer.data().toStdString(), document(rows).toStdString());
}

TEST(XmlPaletteWriterTest, InvalidExtendedColourWritesNothing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter writer(&buffer);
    // writeColor is called alone, without the surrounding document, so an empty buffer means that
    // the element itself was left out.
    writer.writeColor(Skin::Button1, QColor());
    EXPECT_TRUE(buffer.data().isEmpty());
}

TEST(XmlPaletteReaderTest, ForeignDoctypeThrowsForBothKinds)
{
    const QByteArray xml = document("    <color name=\"Button1\" active=\"1;2;3\"/>\n", "<!DOCTYPE html>");
    // The exception is caught by hand because its text matters too, and EXPECT_THROW checks the
    // type only. A foreign document type is an error, whereas a missing one is accepted, as the
    // "no DTD" case shows.
    try {
        readExt(xml, ExtendedPalette());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Type of document is not a palette");
    }
    EXPECT_THROW(readStd(xml, QPalette()), std::runtime_error);
}

// One case of the reader's leniency: the document body (or the whole text
// when `whole`), and the Button1 colour expected on a base of red.
struct ExtCase
{
    const char* label;
    QByteArray text;
    // True passes the text to the reader as it stands, which the cases without a document type or
    // with a cut-off end need; false wraps it with document().
    bool whole;
    QRgb expected;
};

void PrintTo(const ExtCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExtendedReaderLeniency : public ::testing::TestWithParam<ExtCase>
{
};

TEST_P(ExtendedReaderLeniency, Button1OnARedBase)
{
    ExtendedPalette base;
    // Red on the base makes "entry skipped" visible: a case expecting qRgb(255, 0, 0) means that
    // the reader left Button1 alone.
    base.setColor(Skin::Button1, QColor(255, 0, 0));
    const ExtCase& c = GetParam();
    const ExtendedPalette read = readExt(c.whole ? c.text : document(c.text), base);
    EXPECT_EQ(read.getColor(Skin::Button1, QColor()).rgba(), c.expected) << c.label;
    // The base passed by value is never changed.
    EXPECT_EQ(base.getColor(Skin::Button1, QColor()).rgba(), qRgb(255, 0, 0));
}

// For "1;;2;3" the empty part is dropped and three remain, giving 1, 2, 3 with alpha 255. "x;2;3"
// keeps its three parts, with x read as 0. "300;2;3" makes an invalid QColor, which setColor
// stores as opaque black, so the entry counts as read and the red is lost. Text cut off after a
// valid colour gives red, since an XML error discards everything read so far.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedReaderLeniency,
    ::testing::Values(
        ExtCase{"empty file", "", true, qRgb(255, 0, 0)},
        ExtCase{"not XML", "this is no palette", true, qRgb(255, 0, 0)},
        ExtCase{"truncated after a colour",
                "<!DOCTYPE palette><palette><color name=\"Button1\" active=\"1;2;3\"/>", true,
                qRgb(255, 0, 0)},
        ExtCase{"no DTD", "<palette><color name=\"Button1\" active=\"1;2;3;4\"/></palette>", true,
                qRgba(1, 2, 3, 4)},
        ExtCase{"blanks around the name, three parts", "<color name=\" Button1 \" active=\"1;2;3\"/>", false,
                qRgb(1, 2, 3)},
        ExtCase{"five parts", "<color name=\"Button1\" active=\"1;2;3;4;5\"/>", false, qRgb(255, 0, 0)},
        ExtCase{"empty part between separators", "<color name=\"Button1\" active=\"1;;2;3\"/>", false,
                qRgb(1, 2, 3)},
        ExtCase{"blanks around numbers", "<color name=\"Button1\" active=\" 1; 2 ;3 \"/>", false,
                qRgb(1, 2, 3)},
        ExtCase{"a part that is no number reads 0", "<color name=\"Button1\" active=\"x;2;3\"/>", false,
                qRgb(0, 2, 3)},
        ExtCase{"component above 255 stores opaque black", "<color name=\"Button1\" active=\"300;2;3\"/>",
                false, qRgb(0, 0, 0)},
        ExtCase{"lower-case name skipped", "<color name=\"button1\" active=\"1;2;3\"/>", false,
                qRgb(255, 0, 0)},
        ExtCase{"None skipped", "<color name=\"None\" active=\"1;2;3\"/>", false, qRgb(255, 0, 0)},
        ExtCase{"later element wins, nested and foreign elements",
                "<color name=\"Button1\" active=\"1;2;3\"/><group><other a=\"b\"/>"
                "<color inactive=\"9;9;9\" name=\"Button1\" active=\"4;5;6\"/></group>",
                false, qRgb(4, 5, 6)},
        ExtCase{"only active is read", "<color name=\"Button1\" inactive=\"1;2;3\"/>", false,
                qRgb(255, 0, 0)}),
    [](const ::testing::TestParamInfo<ExtCase>& info) { return std::to_string(info.index); });

TEST(XmlPaletteReaderTest, StandardEntriesReadPerGroup)
{
    // setup: a base with Text blue in every group.
    QPalette base;
    base.setColor(QPalette::Text, Qt::blue);
    // The Text entry covers three situations: four parts for active, too few for inactive, and no
    // attribute for disabled. Each group is judged separately, so a bad or missing one does not
    // spoil the others. Here a fourth part is ignored, unlike in an extended palette, where it is
    // the alpha.
    QPalette read = readStd(document("    <color name=\" Text \" active=\"1;2;3;4\" inactive=\"5;6\"/>\n"
                                     "    <color name=\"Window\" active=\"300;0;0\" disabled=\"7;8;9\"/>\n"
                                     "    <color name=\"NoRole\" active=\"7;7;7\"/>\n"),
                            base);
    // A fourth part is ignored; a group with fewer than three parts stays.
    EXPECT_EQ(read.color(QPalette::Active, QPalette::Text), QColor(1, 2, 3, 255));
    EXPECT_EQ(read.color(QPalette::Inactive, QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(read.color(QPalette::Disabled, QPalette::Text), QColor(Qt::blue));
    // A component above 255 sets an invalid colour in that group only.
    EXPECT_FALSE(read.color(QPalette::Active, QPalette::Window).isValid());
    // The disabled colour is taken although the active one of the same element was out of range.
    EXPECT_EQ(read.color(QPalette::Disabled, QPalette::Window), QColor(7, 8, 9));
    // An XML error after some colours gives the base back whole.
    QPalette broken = readStd("<palette><color name=\"Text\" active=\"1;2;3\"/><oops", base);
    // The entry 1;2;3 was complete before the break, yet the base's blue is returned: changes
    // count only when the whole document was read without an error.
    EXPECT_EQ(broken.color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
}

TEST(XmlPaletteReaderTest, WrittenPalettesReadBackExceptStandardAlpha)
{
    // setup: the dark extended palette written and read onto an empty one,
    // and a standard palette with a translucent colour.
    ExtendedPalette dark;
    // The table holds QRgb values, so alpha must survive storing, writing and reading. Id 19 is
    // the strictest case: qRgba(0, 0, 3, 0) is the bare value 3 and has to come back with alpha 0
    // and blue 3.
    for (int id = 1; id <= 49; ++id)
        dark.setColor(static_cast<Skin::ColorId>(id), darkExtended[id - 1]);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&buffer).writeExtPalette(dark);
    const ExtendedPalette back = readExt(buffer.data(), ExtendedPalette());
    for (int id = 1; id <= 49; ++id)
        EXPECT_EQ(back.getColor(static_cast<Skin::ColorId>(id), QColor()).rgba(), darkExtended[id - 1]) << id;

    QPalette std;
    // The alpha of 100 is not written, so the colour comes back opaque. The base for reading is a
    // red palette, which shows that 1, 2, 3 came from the text and not from the base.
    std.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3, 100));
    QBuffer stdBuffer;
    stdBuffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&stdBuffer).writeStdPalette(std);
    EXPECT_EQ(readStd(stdBuffer.data(), QPalette(Qt::red)).color(QPalette::Active, QPalette::Base),
              QColor(1, 2, 3, 255));
}

TEST(DarkPaletteFilesTest, ReadBackToTheirTables)
{
    // setup: the compiled-in files of the dark style, opened as the style
    // opens them (text mode, so their CR LF line ends read alike).
    QFile stdFile(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Standard.palette"));
    ASSERT_TRUE(stdFile.open(QIODevice::ReadOnly | QIODevice::Text));
    XmlPaletteReader stdReader(&stdFile);
    // A red base exposes a role missing from the file, because its colour would not match the
    // table.
    const QPalette std = stdReader.readStdPalette(QPalette(Qt::red));
    // Faulty XML gives the base back without throwing, so the reader has to be asked for errors
    // separately after the read.
    EXPECT_FALSE(stdReader.hasError());
    for (const StdRow& row : darkStandard) {
        // The OR adds full alpha to a table value: 0xe6e6e6 becomes 0xffe6e6e6, the form rgba()
        // returns.
        EXPECT_EQ(std.color(QPalette::Active, row.role).rgba(), 0xff000000 | row.active) << row.role;
        EXPECT_EQ(std.color(QPalette::Inactive, row.role).rgba(), 0xff000000 | row.inactive) << row.role;
        EXPECT_EQ(std.color(QPalette::Disabled, row.role).rgba(), 0xff000000 | row.disabled) << row.role;
    }
    QFile extFile(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Extended.palette"));
    ASSERT_TRUE(extFile.open(QIODevice::ReadOnly | QIODevice::Text));
    XmlPaletteReader extReader(&extFile);
    // The base is empty here, so no earlier skin colour can stand in for an entry that the file
    // lacks.
    const ExtendedPalette ext = extReader.readExtPalette(ExtendedPalette());
    for (int id = 1; id <= 49; ++id)
        EXPECT_EQ(ext.getColor(static_cast<Skin::ColorId>(id), QColor()).rgba(), darkExtended[id - 1]) << id;
}
