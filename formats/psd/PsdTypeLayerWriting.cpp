// A text layer's type-layer tree: its paragraphs, character runs and fonts
// as the EngineData text other programs edit, placed by the transform that
// puts the text's first baseline where the layer shows it.
#include "formats/psd/PsdLayerVisitor.h"

#include "document/model/TextLayer.h"
#include "formats/psd/PSDFont.h"
#include "formats/psd/PsdFonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Packs four characters with the first in the top byte, so "enum" becomes 0x656E756D. The array
// size of 5 is four characters plus the terminator, which makes a key of another length a compile
// error. The quint8 casts keep a negative char from spreading its sign bits over the other bytes.
constexpr quint32 TypeCode(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

// A plain double would make the QVariant hold a double. Going through fromValue keeps the stored
// type float, so nodes built with this differ in type from those given literals such as 1.0.
QVariant Float(double v)
{
    return QVariant::fromValue(float(v));
}

// Builders over one container; every node is appended in call order.
struct Tree
{
    // Sub appends a child before it is filled, and callers then write through the returned Tree,
    // so this code relies on copies of a PContainerNode sharing one set of contents.
    PContainerNode node;

    explicit Tree(const PContainerNode& n) : node(n) {}

    Tree& Data(const char* name, const QVariant& value)
    {
        node.AddNode(PDataNode(name, value));
        return *this;
    }
    // An empty list still gives a node marked as an array, which the Children entry under Lines
    // depends on. The Type attribute is text here but a numeric type code in Item and Enum.
    Tree& Array(const char* name, const QList<QVariant>& values)
    {
        // Braces are needed: with parentheses this would declare a function taking a QByteArray
        // called name.
        PDataNode data{QByteArray(name)};
        for (const QVariant& v : values)
            data.AddValue(v);
        data.SetAttribute("Type", QByteArray("Array"));
        node.AddNode(data);
        return *this;
    }
    // A descriptor item of type code type.
    Tree& Item(const char* name, const QVariant& value, quint32 type)
    {
        PDataNode data(name, value);
        data.SetAttribute("Type", type);
        node.AddNode(data);
        return *this;
    }
    // Adds two levels: a container with the item's name, and inside it one data node named after
    // the enumeration type that holds the value. Enum("AntA", "Annt", "antiAliasSharp") gives AntA
    // containing Annt = antiAliasSharp.
    Tree& Enum(const char* name, const char* type, const char* value)
    {
        PContainerNode item{QByteArray(name)};
        item.SetAttribute("Type", TypeCode("enum"));
        item.AddNode(PDataNode(type, QByteArray(value)));
        node.AddNode(item);
        return *this;
    }
    // Returns the child, so calls chained after Sub write one level deeper, while Data, Array,
    // Item and Enum return the same level. To add siblings after a Sub, go back to the parent's
    // Tree.
    Tree Sub(const QByteArray& name)
    {
        PContainerNode sub(name);
        node.AddNode(sub);
        return Tree(sub);
    }
    Tree ArraySub(const char* name)
    {
        Tree sub = Sub(name);
        sub.node.SetAttribute("Type", QByteArray("Array"));
        return sub;
    }
    // Array elements are containers named by their decimal index. A call appends a new node and
    // does not look for an existing one, so keep the returned Tree when an entry needs more than
    // one statement.
    Tree Entry(int i) { return Sub(QByteArray::number(i)); }
};

// The list is alpha first, then red, green and blue, so {1.0, 0.0, 0.0, 0.0} is opaque black.
void Color(Tree parent, const char* name, const QList<QVariant>& argb)
{
    parent.Sub(name).Data("Type", 1).Array("Values", argb);
}

// The spacing and hyphenation settings the document model has no notion of.
void ParagraphConstants(Tree& p)
{
    // Shared by the default paragraph sheet and the paragraph runs so that the two agree. Both
    // callers write the justification and the three indents first, because nodes keep call order.
    p.Data("SpaceBefore", Float(0))
        .Data("SpaceAfter", Float(0))
        .Data("AutoHyphenate", true)
        .Data("HyphenatedWordSize", 6)
        .Data("PreHyphen", 2)
        .Data("PostHyphen", 2)
        .Data("ConsecutiveHyphens", 8)
        .Data("Zone", Float(36.0))
        .Array("WordSpacing", {Float(0.8), Float(1.0), Float(1.33)})
        .Array("LetterSpacing", {Float(0), Float(0), Float(0)})
        .Array("GlyphSpacing", {Float(1.0), Float(1.0), Float(1.0)})
        .Data("AutoLeading", Float(1.2))
        .Data("LeadingType", 0)
        .Data("Hanging", false)
        .Data("Burasagari", false)
        .Data("KinsokuOrder", 0)
        .Data("EveryLineComposer", false);
}

// The switch compares the whole alignment value, so an unset property, left alignment or a
// combination of flags gives 0. AddTextData uses the same result to place the anchor of point
// text, so the numbers must stay in step with the tests there.
int Justification(const QTextBlockFormat& format)
{
    const QVariant v = format.property(QTextFormat::BlockAlignment);
    switch (v.isValid() ? v.toInt() : 0) {
    case Qt::AlignHCenter:
        return 2;
    case Qt::AlignJustify:
        return 6;
    case Qt::AlignRight:
        return 1;
    default:
        return 0;
    }
}

void ParagraphProperties(Tree p, const QTextBlockFormat& format)
{
    // doubleProperty returns 0 for a property the block does not set, so an unformatted paragraph
    // gets zero indents.
    p.Data("Justification", Justification(format))
        .Data("FirstLineIndent", format.doubleProperty(QTextFormat::TextIndent))
        .Data("StartIndent", format.doubleProperty(QTextFormat::BlockLeftMargin))
        .Data("EndIndent", format.doubleProperty(QTextFormat::BlockRightMargin));
    ParagraphConstants(p);
}

void Adjustments(Tree parent)
{
    parent.Sub("Adjustments")
        .Array("Axis", {Float(1.0), Float(0), Float(1.0)})
        .Array("XY", {Float(0), Float(0)});
}

// What differs between the character properties of a style run and those of
// the default style sheet; the rest are constants.
struct CharacterValues
{
    // Index into FontSet, as handed out by FontIndex.
    int font;
    double size;
    bool fauxBold, fauxItalic;
    double leading;
    // caps is 0 for normal, 1 for small capitals and 2 for all capitals; baseline is 0 for normal,
    // 1 for superscript and 2 for subscript.
    int caps, baseline;
    bool underline, strikeOut;
    int baselineDirection;
    QList<QVariant> fill;
};

// Every character property in the order the engine data lists them.
void CharacterProperties(Tree s, const CharacterValues& v)
{
    s.Data("Font", v.font)
        .Data("FontSize", v.size)
        .Data("FauxBold", v.fauxBold)
        .Data("FauxItalic", v.fauxItalic)
        .Data("AutoLeading", true)
        .Data("Leading", v.leading)
        .Data("HorizontalScale", 1.0)
        .Data("VerticalScale", 1.0)
        .Data("Tracking", 0)
        .Data("AutoKerning", true)
        .Data("Kerning", 0)
        .Data("BaselineShift", 0.0)
        .Data("FontCaps", v.caps)
        .Data("FontBaseline", v.baseline)
        .Data("Underline", v.underline)
        .Data("Strikethrough", v.strikeOut)
        .Data("Ligatures", true)
        .Data("DLigatures", false)
        .Data("BaselineDirection", v.baselineDirection)
        .Data("Tsume", 0.0)
        .Data("StyleRunAlignment", 2)
        .Data("Language", 0)
        .Data("NoBreak", false)
        .Data("FillFlag", true)
        .Data("StrokeFlag", false)
        .Data("FillFirst", false)
        .Data("YUnderline", 1)
        .Data("OutlineWidth", 1.0);
    Color(s, "FillColor", v.fill);
    // The stroke colour is constant, and StrokeFlag above is false for the runs and the default
    // sheet alike.
    Color(s, "StrokeColor", {1.0, 0.0, 0.0, 0.0});
}

// The size is converted from points to pixels of the layer's vertical resolution: 12 pt at 96 dpi
// gives 12 * 96 / 72 = 16. entry must be the font list element that font indexes, since its
// synthetic bits decide the faux styles.
void StyleRunProperties(Tree s, const QTextCharFormat& format, int font, const PSDFont& entry, double dpiY)
{
    const QFont f = format.font();
    const QVariant caps = format.property(QTextFormat::FontCapitalization);
    const int capsValue = caps.isValid() ? caps.toInt() : 0;
    const QVariant vertical = format.property(QTextFormat::TextVerticalAlignment);
    const int verticalValue = vertical.isValid() ? vertical.toInt() : 0;
    // A format without a foreground has Qt's default brush, whose colour is opaque black.
    const QColor c = format.foreground().color();
    CharacterProperties(s, {font,
                            f.pointSizeF() * dpiY / 72.0,
                            f.weight() > QFont::Normal && (entry.synthetic & 2) != 0,
                            f.style() != QFont::StyleNormal && (entry.synthetic & 1) != 0,
                            /*leading=*/0.01,
                            capsValue == QFont::AllUppercase ? 2
                            : capsValue == QFont::SmallCaps  ? 1
                                                             : 0,
                            verticalValue == QTextCharFormat::AlignSuperScript ? 1
                            : verticalValue == QTextCharFormat::AlignSubScript ? 2
                                                                               : 0,
                            f.underline(),
                            f.strikeOut(),
                            /*baselineDirection=*/1,
                            {c.alphaF(), c.redF(), c.greenF(), c.blueF()}});
}

// The count is passed because the character tables have no terminating zero.
QString Units(const char16_t* units, int count)
{
    return QString::fromUtf16(units, count);
}

// The line-breaking character sets of Japanese text.
const char16_t Hanging[] = {0x3001, 0x3002, 0x002E, 0x002C};
const char16_t Keep[] = {0x2015, 0x2025};
const char16_t SoftNoEnd[] = {0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B,
                              0x3008, 0x300A, 0x300C, 0x300E, 0x3010};
const char16_t SoftNoStart[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01,
                                0x2019, 0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D,
                                0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005};
// Begins with the same eleven characters as SoftNoEnd, in the same order, and adds ten more.
const char16_t HardNoEnd[] = {0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008,
                              0x300A, 0x300C, 0x300E, 0x3010, 0x0028, 0x005B, 0x007B,
                              0xFFE5, 0xFF04, 0x00A3, 0xFF20, 0x00A7, 0x3012, 0xFF03};
// Contains every character of SoftNoStart and more, so the hard set is the stricter of the two.
const char16_t HardNoStart[] = {
    0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x2015, 0x2019, 0x201D,
    0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E,
    0x3005, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3,
    0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309B, 0x309C, 0x003F,
    0x0021, 0x0029, 0x005D, 0x007D, 0x002C, 0x002E, 0x003A, 0x003B, 0x2103, 0x2109, 0x00A2, 0xFF05, 0x2030};

// N is deduced from the array and equals the number of characters, 2 for Keep. A pointer would not
// match this template.
template <size_t N> QString Set(const char16_t (&units)[N])
{
    return Units(units, int(N));
}

void ResourceDict(Tree r, const std::vector<PSDFont>& fonts, const QFont& defaultFont)
{
    // The two zeros match the only entries written to StyleSheetSet and ParagraphSheetSet below.
    r.Data("TheNormalStyleSheet", 0)
        .Data("TheNormalParagraphSheet", 0)
        .Data("SuperscriptSize", 0.583)
        .Data("SuperscriptPosition", 0.333)
        .Data("SubscriptSize", 0.583)
        .Data("SubscriptPosition", 0.333)
        .Data("SmallCapSize", 0.7);

    Tree kinsoku = r.ArraySub("KinsokuSet");
    kinsoku.Entry(0)
        .Data("Name", QStringLiteral("PhotoshopKinsokuHard"))
        .Data("NoStart", Set(HardNoStart))
        .Data("NoEnd", Set(HardNoEnd))
        .Data("Keep", Set(Keep))
        .Data("Hanging", Set(Hanging));
    kinsoku.Entry(1)
        .Data("Name", QStringLiteral("PhotoshopKinsokuSoft"))
        .Data("NoStart", Set(SoftNoStart))
        .Data("NoEnd", Set(SoftNoEnd))
        .Data("Keep", Set(Keep))
        .Data("Hanging", Set(Hanging));

    Tree moji = r.ArraySub("MojiKumiSet");
    // Entries count from 0 but the names from 1: entry 0 is Photoshop6MojiKumiSet1 and entry 3 is
    // Photoshop6MojiKumiSet4.
    for (int i = 0; i < 4; ++i)
        moji.Entry(i).Data("InternalName", QStringLiteral("Photoshop6MojiKumiSet%1").arg(i + 1));

    Tree paragraphSheet = r.ArraySub("ParagraphSheetSet").Entry(0);
    paragraphSheet.Data("Name", QStringLiteral("Normal RGB")).Data("DefaultStyleSheet", 0);
    // Kept in a variable because ParagraphConstants takes a non-const reference, which cannot bind
    // to the temporary that Sub returns.
    Tree properties = paragraphSheet.Sub("Properties");
    properties.Data("Justification", 0)
        .Data("FirstLineIndent", Float(0))
        .Data("StartIndent", Float(0))
        .Data("EndIndent", Float(0));
    ParagraphConstants(properties);

    Tree styleSheet = r.ArraySub("StyleSheetSet").Entry(0);
    styleSheet.Data("Name", QStringLiteral("Normal RGB"));
    Tree data = styleSheet.Sub("StyleSheetData");
    // Font 0 is the font of the first style run, since fonts are numbered in order of first use.
    // The size is the document default in points, without the dpi scaling of the runs, and the
    // faux flags follow the default font's weight and style alone.
    CharacterProperties(data, {/*font=*/0,
                               defaultFont.pointSizeF(),
                               defaultFont.weight() > QFont::Normal,
                               defaultFont.style() != QFont::StyleNormal,
                               /*leading=*/0.0,
                               /*caps=*/0,
                               /*baseline=*/0,
                               defaultFont.underline(),
                               defaultFont.strikeOut(),
                               /*baselineDirection=*/2,
                               {1.0, 0.0, 0.0, 0.0}});

    Tree fontSet = r.ArraySub("FontSet");
    // index equals the position in the vector, so entries come out as 0, 1, 2 and so on, and the
    // Font number of a style run names one of them.
    for (const PSDFont& font : fonts)
        fontSet.Entry(font.index)
            .Data("Name", font.name)
            .Data("Script", 0)
            .Data("FontType", 1)
            .Data("Synthetic", font.synthetic);
}

// The font list entry of a run's font: its PostScript name and the styles
// the font file lacks and the renderer simulates.
int FontIndex(std::vector<PSDFont>& fonts, const QFont& font)
{
    // The search below runs before index is set, so finding a repeated font relies on PSDFont's
    // equality not depending on index.
    PSDFont entry;
    entry.name = GetFontPostScriptName(font);
    bool bold = font.weight() > QFont::Normal;
    bool italic = font.style() != QFont::StyleNormal;
    bool fileBold = false;
    bool fileItalic = false;
    // Bold italic text whose file is already bold leaves only the italic to simulate, giving 1. If
    // the file's style cannot be read, both requested styles count as simulated, giving 3.
    if (GetFontFileStyle(font, &fileBold, &fileItalic)) {
        if (fileBold) bold = false;
        if (fileItalic) italic = false;
    }
    entry.synthetic = (bold ? 2 : 0) + (italic ? 1 : 0);
    const auto found = std::find(fonts.begin(), fonts.end(), entry);
    if (found != fonts.end()) return found->index;
    entry.index = int(fonts.size());
    fonts.push_back(entry);
    return entry.index;
}

} // namespace

// Works in three steps: collect the runs and fonts, compute the transform, then write the tree.
// The early returns come before the first write, so in those cases record.textData stays as it
// was.
void PsdLayerVisitor::AddTextData(PSDLayerStruct& record, const TextLayer* layer) const
{
    const TextLayer::sDataHolder& holder = *layer->dataHolder().constData();
    QTextDocument* document = holder.document;
    // Font names come from the GUI application's font files.
    if (!document || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;

    // The replacement is one character for one, so run lengths counted on the document still fit
    // the text. Qt leaves out the last paragraph's separator here but counts it in block.length():
    // paragraphs "ab" and "cd" give 5 characters, while their lengths add up to 3 + 3 = 6.
    QString text = document->toPlainText();
    text.replace(QChar(0x0A), QChar(0x0D));

    // First pass: paragraph runs, style runs and fonts.
    std::vector<int> paragraphLengths;
    std::vector<QTextBlockFormat> paragraphFormats;
    // styleLengths, styleFormats and styleFonts are parallel, one element per run. New runs go
    // through startRun, which keeps them the same size and registers the font.
    std::vector<int> styleLengths;
    std::vector<QTextCharFormat> styleFormats;
    std::vector<int> styleFonts;
    std::vector<PSDFont> fonts;
    auto startRun = [&](int length, const QTextCharFormat& format) {
        styleLengths.push_back(length);
        styleFormats.push_back(format);
        styleFonts.push_back(FontIndex(fonts, format.font()));
    };
    for (QTextBlock block = document->begin(); block != document->end(); block = block.next()) {
        paragraphLengths.push_back(block.length());
        paragraphFormats.push_back(block.blockFormat());
        // Starts at the block's length including its separator. Once the fragments are subtracted,
        // the separator is what remains: "Hi" has length 3 and a fragment of 2, leaving 1.
        int remaining = block.length();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const int length = fragment.length();
            remaining -= length;
            const QTextCharFormat format = fragment.charFormat();
            // Runs are not cut at paragraph ends. "ab" and "cd" in one format become a single
            // style run of 6, but two paragraph runs of 3.
            if (!styleFormats.empty() && format == styleFormats.back())
                styleLengths.back() += length;
            else
                startRun(length, format);
        }
        // The separator joins the latest run, even when that run began in an earlier paragraph, so
        // style and paragraph lengths add up to the same total.
        if (remaining != 0) {
            // An empty first paragraph has no run yet: its separator starts
            // one in the paragraph's character format.
            if (styleLengths.empty())
                startRun(1, block.charFormat());
            else
                styleLengths.back() += 1;
        }
    }
    // The calls to front() below need at least one run and one paragraph.
    if (styleLengths.empty()) return;

    // The transform: the first baseline's anchor goes to the origin.
    const SizeT<int> bounds = holder.BoundsSize();
    // Both sides must be positive for box text; otherwise the layer is written as point text.
    const bool box = holder.boxSize.width > 0 && holder.boxSize.height > 0;
    const double w = bounds.width, h = bounds.height;
    double base = 0;
    if (box) {
        const QFontMetricsF metrics(styleFormats.front().font(), const_cast<QImage*>(&holder.layoutDevice));
        // The first run's font alone sets the baseline here. With ascent 20, leading 1 and a "^" 6
        // high, base is 20 + 1 - 6 = 15.
        base = metrics.ascent() + metrics.leading() - metrics.boundingRect(QStringLiteral("^")).height();
    } else {
        document->size(); // lays the text out
        const QTextLayout* layout = document->begin().layout();
        // Without a laid out line, base stays 0 and the baseline coincides with the top edge.
        if (layout && layout->lineCount() > 0) {
            const QTextLine line0 = layout->lineAt(0);
            base = line0.ascent() + line0.leading();
        }
    }
    // The box formula can go below zero when the "^" is taller than ascent plus leading.
    base = std::max(base, 0.0);
    double anchor = 0;
    // Point text hangs from its alignment point, chosen by the first paragraph: at width 200 the
    // anchor is 200 for right, 100 for centred and 0 otherwise. Box text keeps its left edge as
    // anchor whatever the alignment.
    if (!box) {
        const int justification = Justification(paragraphFormats.front());
        if (justification == 1)
            anchor = w;
        else if (justification == 2)
            anchor = w * 0.5;
    }
    const double theta = double(holder.angle) * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    // M = R S K, with R the rotation, S the shears and K the scales.
    const double rs00 = c - s * holder.shearY, rs01 = c * holder.shearX - s;
    const double rs10 = s + c * holder.shearY, rs11 = s * holder.shearX + c;
    // K is applied first, so scaleX multiplies the first column and scaleY the second. At 90
    // degrees without shear and with scales 2 and 3, m00 = 0, m01 = -3, m10 = 2 and m11 = 0.
    const double m00 = rs00 * holder.scaleX, m01 = rs01 * holder.scaleY;
    const double m10 = rs10 * holder.scaleX, m11 = rs11 * holder.scaleY;
    // The corners of the layer's bounds seen from the anchor: bottom left, top left, top right,
    // bottom right. y grows downwards, so the top edge lies at -base.
    const double xs[4] = {-anchor, -anchor, w - anchor, w - anchor};
    const double ys[4] = {h - base, -base, -base, h - base};
    // minX and minY become the top left of the box around the transformed corners. All four are
    // needed, since rotation or a negative scale can bring a different corner to the edge.
    double minX = m00 * xs[0] + m01 * ys[0];
    double minY = m10 * xs[0] + m11 * ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, m00 * xs[i] + m01 * ys[i]);
        minY = std::min(minY, m10 * xs[i] + m11 * ys[i]);
    }

    // Everything added through tree has to land in record.textData; nothing is assigned back at
    // the end.
    Tree tree(record.textData);
    PDataNode transform{QByteArray("Transform")};
    // Values go column by column, then the translation, which puts the top left of the transformed
    // box at record.offset. Unrotated at scale 1 with anchor 0, base 15 and offset (100, 50), minY
    // is -15, so the translation is (100, 65), with the baseline 15 below the top.
    for (double v : {m00, m10, m01, m11, double(record.offset.x) - minX, double(record.offset.y) - minY})
        transform.AddValue(v);
    tree.node.AddNode(transform);
    PDataNode rectangle{QByteArray("Rectangle")};
    for (int i = 0; i < 4; ++i)
        rectangle.AddValue(0.0);
    tree.node.AddNode(rectangle);

    Tree txlr = tree.Sub("TxLr");
    // The key has four characters, including the trailing space. The same text is written again
    // under Editor, and the run lengths count its characters.
    txlr.Item("Txt ", text, TypeCode("TEXT"))
        .Item("TextIndex", 0, TypeCode("long"))
        .Enum("textGridding", "textGridding", "None")
        .Enum("Ornt", "Ornt", "Hrzn")
        .Enum("AntA", "Annt", "antiAliasSharp");
    Tree engineData = txlr.Sub("EngineData");
    engineData.node.SetAttribute("Type", TypeCode("tdta"));

    Tree engine = engineData.Sub("EngineDict");
    engine.Data("AntiAlias", 4).Data("UseFractionalGlyphWidths", true);
    engine.Sub("Editor").Data("Text", text);

    Tree paragraphRun = engine.Sub("ParagraphRun");
    QList<QVariant> lengths;
    for (int v : paragraphLengths)
        lengths << v;
    paragraphRun.Array("RunLengthArray", lengths).Data("IsJoinable", 1);
    {
        Tree defaults = paragraphRun.Sub("DefaultRunData");
        Tree sheet = defaults.Sub("ParagraphSheet");
        // The returned Properties container is dropped on purpose: the default run data holds it
        // empty.
        sheet.Data("DefaultStyleSheet", 0).Sub("Properties");
        Adjustments(defaults);
    }
    Tree paragraphs = paragraphRun.ArraySub("RunArray");
    // Entry i belongs to element i of RunLengthArray, so both loops must follow the order of the
    // first pass.
    for (size_t i = 0; i < paragraphFormats.size(); ++i) {
        Tree entry = paragraphs.Entry(int(i));
        Tree sheet = entry.Sub("ParagraphSheet");
        sheet.Data("DefaultStyleSheet", 0);
        ParagraphProperties(sheet.Sub("Properties"), paragraphFormats[i]);
        Adjustments(entry);
    }

    Tree styleRun = engine.Sub("StyleRun");
    // The list is reused, so the paragraph lengths have to go before the style lengths are added.
    lengths.clear();
    for (int v : styleLengths)
        lengths << v;
    styleRun.Array("RunLengthArray", lengths).Data("IsJoinable", 2);
    // Creates nested containers with nothing in the innermost one; the actual values are in
    // RunArray.
    styleRun.Sub("DefaultRunData").Sub("StyleSheet").Sub("StyleSheetData");
    Tree styles = styleRun.ArraySub("RunArray");
    for (size_t i = 0; i < styleFormats.size(); ++i)
        StyleRunProperties(styles.Entry(int(i)).Sub("StyleSheet").Sub("StyleSheetData"), styleFormats[i],
                           styleFonts[i], fonts[size_t(styleFonts[i])], holder.dpi.y);

    Tree grid = engine.Sub("GridInfo");
    grid.Data("GridIsOn", false)
        .Data("ShowGrid", false)
        .Data("GridSize", 18.0)
        .Data("GridLeading", 22.0)
        .Data("AlignLineHeightToGridFlags", false);
    Color(grid, "GridColor", {0.0, 0.0, 0.0, 1.0});
    Color(grid, "GridLeadingFillColor", {0.0, 0.0, 0.0, 1.0});

    // 1 for box text and 0 for point text. The same number goes into the child, Photoshop and Base
    // nodes and has to agree with the choice between BoxBounds and PointBase.
    const int shapeType = box ? 1 : 0;
    Tree rendered = engine.Sub("Rendered");
    rendered.Data("Version", 1);
    Tree shapes = rendered.Sub("Shapes");
    shapes.Data("WritingDirection", 0);
    Tree child = shapes.ArraySub("Children").Entry(0);
    child.Data("ShapeType", shapeType).Data("Procession", 0);
    child.Sub("Lines").Data("WritingDirection", 0).Array("Children", {});
    Tree photoshop = child.Sub("Cookie").Sub("Photoshop");
    photoshop.Data("ShapeType", shapeType);
    if (box)
        photoshop.Array("BoxBounds", {0.0, 0.0, w, h});
    else
        photoshop.Array("PointBase", {0.0, 0.0});
    photoshop.Sub("Base")
        .Data("ShapeType", shapeType)
        .Array("TransformPoint0", {1.0, 0.0})
        .Array("TransformPoint1", {0.0, 1.0})
        .Array("TransformPoint2", {0.0, 0.0});

    // fonts is complete after the first pass, and the style runs above already hold indices into
    // it, so it must not be reordered before this point.
    ResourceDict(engineData.Sub("ResourceDict"), fonts, document->defaultFont());

    // A sibling of TxLr directly under the root, with fixed values that describe unwarped text. In
    // warpRotate the item's name differs from its enumeration type, Ornt.
    Tree warp = tree.Sub("warp");
    warp.Item("warpValue", 0.0, TypeCode("doub"))
        .Item("warpPerspective", 0.0, TypeCode("doub"))
        .Item("warpPerspectiveOther", 0.0, TypeCode("doub"))
        .Enum("warpStyle", "warpStyle", "warpNone")
        .Enum("warpRotate", "Ornt", "Hrzn");
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
