// Type layers: the descriptors and the "TySh" block of a layer record, and
// the record's text tree made into an editable text layer.
#include "formats/psd/PsdFileStruct.h"

#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/TextLayer.h"
#include "formats/psd/EngineData.h"
#include "formats/psd/PsdFonts.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/matrix/MatrixDynamic.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPen>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Packs four characters with the first in the top byte, so the result compares directly with a
// code read by ReadLong: "long" becomes 0x6C6F6E67. The array parameter accepts just
// four-character literals, constexpr lets the codes serve as case labels, and the quint8 casts
// stop a negative char from spreading its sign into the higher bytes.
constexpr quint32 TypeCode(const char (&k)[5])
{
    return quint32(quint8(k[0])) << 24 | quint32(quint8(k[1])) << 16 | quint32(quint8(k[2])) << 8 |
           quint32(quint8(k[3]));
}

[[noreturn]] void ThrowDamaged()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Damaged file!"));
}

// Short names are filled with spaces, so "Txt" becomes "Txt " and an empty name becomes four
// spaces. Names of four or more bytes pass unchanged.
QByteArray Padded(QByteArray name)
{
    while (name.size() < 4)
        name.append(' ');
    return name;
}

// Keeps the block end of the type-layer block being read for the count
// checks of the descriptors inside it.
class TextBlockScope
{
public:
    // m_saved must take the old value before the body overwrites it. Because the destructor puts
    // it back, the outer limit also returns when a read inside the block throws.
    TextBlockScope(quint64& end, quint64 value) : m_end(end), m_saved(end) { m_end = value; }
    ~TextBlockScope() { m_end = m_saved; }

private:
    quint64& m_end;
    quint64 m_saved;
};

// Rounded to the nearest integer, halves upwards; values no placement can
// use are held to a range that keeps later sums in int.
int RoundHalfUp(double v)
{
    if (!std::isfinite(v)) return 0;
    return int(std::floor(std::clamp(v, -1e9, 1e9) + 0.5));
}

// Differs from RoundHalfUp on negative halves: -2.5 gives -3 here and -2 there. There is no test
// for NaN, so callers must pass a real number; the transform's entries are checked before they get
// here.
int RoundHalfAway(double v)
{
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

double Length(const PointT<double>& a, const PointT<double>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Maps 0..1 to 0..255, with values outside held to the ends and non-finite ones taken as 0. Level
// 128 stored as 0.5020 gives 128.01 and rounds back to 128; an error of 0.00005 shifts the product
// by about 0.013, far less than half a level.
int Level(double v)
{
    return int(std::lround(255.0 * std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0)));
}

} // namespace

// A length of zero announces a plain four-byte key; any other length is the byte count of a longer
// name. Four-byte keys keep their padding spaces, so lookups must use the padded form.
QByteArray PsdFileStruct::ReadKey()
{
    const quint32 length = ReadLong();
    if (length == 0) {
        const QByteArray key = Read(4);
        if (key.size() != 4)
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
        return key;
    }
    // Checked before Read, so a damaged length cannot ask for more bytes than the block still
    // holds.
    if (length > TextBytesLeft()) ThrowDamaged();
    const QByteArray bytes = Read(length);
    if (bytes.size() != int(length))
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
    QByteArray key;
    // Zero bytes are dropped because WriteDescriptor ends long class names with a counted zero;
    // without this the name read back would not match the one written.
    for (const char c : bytes)
        if (c != '\0') key.append(c);
    return key;
}

// Counterpart of ReadKey. "Txt" is padded and written as length 0 plus four bytes, 8 in all, while
// "warpStyle" is written as length 9 plus nine bytes, 13 in all. Unlike a long class name in
// WriteDescriptor, a long key gets no closing zero.
qint64 PsdFileStruct::WriteKey(const QByteArray& name)
{
    const QByteArray key = Padded(name);
    qint64 n = WriteLong(key.size() == 4 ? 0 : quint32(key.size()));
    n += WriteBuffer(reinterpret_cast<const quint8*>(key.constData()), key.size());
    return n;
}

// Upper bound for every length and count check in the descriptor readers. An m_textEnd of 0 means
// no type block is open, and the end of the file is the limit instead. A position at or past the
// end gives 0 rather than a wrapped, huge unsigned number.
quint64 PsdFileStruct::TextBytesLeft()
{
    const qint64 end = m_textEnd != 0 ? qint64(m_textEnd) : Size();
    const qint64 at = Position();
    return end > at ? quint64(end - at) : 0;
}

void PsdFileStruct::ReadDescriptor(PContainerNode parent)
{
    ReadDescriptorAt(parent, 1);
}

void PsdFileStruct::ReadDescriptorAt(PContainerNode parent, int depth)
{
    // Nested objects and lists recurse through here and SkipItem, so the depth limit turns endless
    // nesting in a damaged file into an error instead of an exhausted stack.
    if (depth > MaxDescriptorDepth) ThrowDamaged();
    const quint32 nameUnits = ReadLong();
    // The name is counted in 16-bit units and is skipped, not stored. Widening before doubling
    // matters: 0x80000000 units times two would wrap to 0 in 32 bits and pass the check.
    if (quint64(nameUnits) * 2 > TextBytesLeft()) ThrowDamaged();
    Skip(qint64(nameUnits) * 2);

    PContainerNode descriptor(ReadKey());
    parent.AddNode(descriptor);

    const quint32 count = ReadLong();
    // An item takes more than one byte, so a count above the bytes left cannot be genuine. The
    // test is loose, but it bounds the loop.
    if (count > TextBytesLeft()) ThrowDamaged();
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray key = ReadKey();
        const quint32 type = ReadLong();
        switch (type) {
        case TypeCode("doub"):
            descriptor.AddNode(PDataNode(key, ReadDouble()));
            break;
        case TypeCode("TEXT"): {
            const quint32 units = ReadLong();
            if (quint64(units) * 2 > TextBytesLeft()) ThrowDamaged();
            QString text;
            for (quint32 k = 0; k < units; ++k) {
                const quint16 u = ReadWord();
                // Zero units are left out, which removes the terminator that is counted in the
                // length. Surrogate pairs survive because each half is appended as its own unit.
                if (u != 0) text.append(QChar(u));
            }
            descriptor.AddNode(PDataNode(key, text));
            break;
        }
        case TypeCode("bool"):
            descriptor.AddNode(PDataNode(key, int(GetChar())));
            break;
        case TypeCode("long"):
            descriptor.AddNode(PDataNode(key, ReadLong()));
            break;
        // Gives two levels in the tree: a container named by the item's key, and inside it the
        // descriptor's own container named by its class. WriteDescriptor expects the same nesting
        // when it writes the first child of an "Objc" item.
        case TypeCode("Objc"): {
            PContainerNode item(key);
            ReadDescriptorAt(item, depth + 1);
            descriptor.AddNode(item);
            break;
        }
        case TypeCode("enum"): {
            PContainerNode item(key);
            ReadEnum(item);
            descriptor.AddNode(item);
            break;
        }
        case TypeCode("tdta"):
            ReadRawData(key, descriptor);
            break;
        default:
            // Items type layers do not use are stepped over where their size
            // is known; an unknown type code consumes nothing more.
            SkipItem(type, depth);
            break;
        }
    }
}

// Moves past a value whose key and type code are already read, since one wrong step would make
// every later item of the descriptor unreadable. Counted forms check their size first; for
// instance "UnFl" with a count of 3 skips 24 bytes after the count.
void PsdFileStruct::SkipItem(quint32 type, int depth)
{
    if (depth > MaxDescriptorDepth) ThrowDamaged();
    switch (type) {
    case TypeCode("UntF"):
        Skip(12);
        break;
    case TypeCode("UnFl"): {
        ReadLong();
        const quint32 count = ReadLong();
        if (quint64(count) * 8 > TextBytesLeft()) ThrowDamaged();
        Skip(qint64(count) * 8);
        break;
    }
    case TypeCode("comp"):
        Skip(8);
        break;
    // A nested descriptor carries no total size, so the way to find its end is to parse it. The
    // result goes into a throwaway container.
    case TypeCode("GlbO"): {
        PContainerNode dropped("GlbO");
        ReadDescriptorAt(dropped, depth + 1);
        break;
    }
    case TypeCode("type"):
    case TypeCode("GlbC"): {
        const quint32 units = ReadLong();
        if (quint64(units) * 2 > TextBytesLeft()) ThrowDamaged();
        Skip(qint64(units) * 2);
        ReadKey();
        break;
    }
    case TypeCode("alis"):
    case TypeCode("Pth "): {
        const quint32 length = ReadLong();
        if (length > TextBytesLeft()) ThrowDamaged();
        Skip(length);
        break;
    }
    // List elements have a type code but no key. The simple types are handled in this inner switch
    // because SkipItem itself has no case for them and would consume nothing, leaving the next
    // element to be read from the middle of this one.
    case TypeCode("VlLs"): {
        const quint32 count = ReadLong();
        if (count > TextBytesLeft()) ThrowDamaged();
        for (quint32 i = 0; i < count; ++i) {
            const quint32 itemType = ReadLong();
            switch (itemType) {
            case TypeCode("doub"):
                Skip(8);
                break;
            case TypeCode("long"):
                Skip(4);
                break;
            case TypeCode("bool"):
                Skip(1);
                break;
            case TypeCode("TEXT"): {
                const quint32 units = ReadLong();
                if (quint64(units) * 2 > TextBytesLeft()) ThrowDamaged();
                Skip(qint64(units) * 2);
                break;
            }
            case TypeCode("enum"):
                ReadKey();
                ReadKey();
                break;
            case TypeCode("Objc"): {
                PContainerNode dropped("Objc");
                ReadDescriptorAt(dropped, depth + 1);
                break;
            }
            default:
                SkipItem(itemType, depth + 1);
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

// Stores the pair as one data node, the enumeration's type as its name and the chosen value as its
// content. GetTextLayer relies on this when it looks for "Ornt" inside the "Ornt" container and
// compares the value with "Hrzn".
void PsdFileStruct::ReadEnum(PContainerNode target)
{
    const QByteArray type = ReadKey();
    const QByteArray value = ReadKey();
    target.AddNode(PDataNode(type, value));
}

void PsdFileStruct::ReadRawData(const QByteArray& key, PContainerNode target)
{
    const quint32 length = ReadLong();
    if (length > TextBytesLeft()) ThrowDamaged();
    // Taken after the length field, so start + length is the first byte of the next item. The
    // final Seek goes there however far the parser got, including when it threw.
    const quint64 start = quint64(Position());
    try {
        EPSParser parser(this, length);
        parser.GetTree(key, target);
    } catch (...) {
        // A damaged text contributes nothing; the descriptor goes on after it.
    }
    Seek(start + length);
}

// Writes the leading long that ReadLayerTextData consumes before it calls ReadDescriptor, then the
// descriptor itself. Nodes need a "Type" attribute with their four-byte code, since that selects
// how the value is written. Data nodes go out before containers, so the item order can differ from
// that of a file that was read.
qint64 PsdFileStruct::WriteDescriptor(const PContainerNode& descriptor)
{
    // After this long, a name count of 1 and a single zero unit would be expected by the reader;
    // the long here and the word below together supply exactly that count and unit for an empty
    // name.
    qint64 n = WriteLong(1);
    n += WriteWord(0);
    const QByteArray classId = Padded(descriptor->name);
    if (classId.size() == 4) {
        n += WriteLong(0);
        n += WriteBuffer(reinterpret_cast<const quint8*>(classId.constData()), 4);
    } else {
        // The count includes the zero byte written after the name; ReadKey strips it again.
        n += WriteLong(quint32(classId.size() + 1));
        n += WriteBuffer(reinterpret_cast<const quint8*>(classId.constData()), classId.size());
        n += PutChar(0);
    }
    n += WriteLong(quint32(descriptor->dataNodes.size() + descriptor->containers.size()));
    for (const PDataNode& node : descriptor->dataNodes) {
        n += WriteKey(node->name);
        const quint32 type = node.GetAttribute("Type").toUInt();
        n += WriteLong(type);
        const QVariant first = node.GetValue(0);
        switch (type) {
        case TypeCode("bool"):
            n += PutChar(quint8(first.toUInt()));
            break;
        case TypeCode("long"):
            n += WriteLong(first.toUInt());
            break;
        case TypeCode("doub"):
            n += WriteDouble(first.toDouble());
            break;
        case TypeCode("TEXT"): {
            const QString text = first.toString();
            // One more than the text's length, for the closing zero unit. "Abc" is written as the
            // count 4, three units and a zero, 12 bytes together.
            n += WriteLong(quint32(text.size() + 1));
            for (const QChar c : text)
                n += WriteWord(c.unicode());
            n += WriteWord(0);
            break;
        }
        default:
            break;
        }
    }
    for (const PContainerNode& item : descriptor->containers) {
        n += WriteKey(item->name);
        const quint32 type = item.GetAttribute("Type").toUInt();
        n += WriteLong(type);
        switch (type) {
        case TypeCode("enum"):
            n += WriteEnum(item);
            break;
        case TypeCode("tdta"):
            n += WriteRawData(item);
            break;
        case TypeCode("Objc"):
            if (!item->containers.empty()) n += WriteDescriptor(item->containers.front());
            break;
        default:
            break;
        }
    }
    return n;
}

qint64 PsdFileStruct::WriteEnum(const PContainerNode& item)
{
    // Two blank keys keep the stream in step, because ReadEnum reads two keys whatever they
    // contain.
    if (item->dataNodes.empty()) return WriteKey(QByteArray()) + WriteKey(QByteArray());
    const PDataNode& value = item->dataNodes.front();
    qint64 n = WriteKey(value->name);
    n += WriteKey(value.GetValue(0).toByteArray());
    return n;
}

// The size is unknown until the generator has run, so a zero is written first and replaced
// afterwards. If the generator writes 100 bytes, the stored length is 102 with the two newlines,
// and the method returns 106 with the length field.
qint64 PsdFileStruct::WriteRawData(const PContainerNode& item)
{
    const quint64 start = quint64(Position());
    WriteLong(0);
    PutChar('\n');
    PutChar('\n');
    EPSGenerator generator(this);
    const quint64 length = 2 + quint64(generator.WriteRootContainer(item));
    Seek(start);
    WriteLong(quint32(length));
    // Returns to the end of the data; without it the next item would overwrite what was just
    // generated.
    Seek(start + 4 + length);
    return qint64(4 + length);
}

// Reads the fields strictly in file order into the record's tree: six transform doubles, the text
// descriptor, the warp descriptor and four rectangle floats. The words and longs between them are
// consumed but not kept.
void PsdFileStruct::ReadLayerTextData(PSDLayerStruct record, quint32 length)
{
    const quint64 start = quint64(Position());
    // From here to the end of the method, TextBytesLeft measures against this block instead of the
    // file, so a count inside a descriptor cannot claim bytes of the following blocks.
    const TextBlockScope scope(m_textEnd, start + length);
    PContainerNode tree = record.textData;
    tree->name = QByteArray::number(record.layerId);

    ReadWord();
    PDataNode transform("Transform");
    for (int i = 0; i < 6; ++i)
        transform.AddValue(ReadDouble());
    tree.AddNode(transform);

    ReadWord();
    ReadLong();
    ReadDescriptor(tree);
    ReadWord();
    ReadLong();
    ReadDescriptor(tree);

    PDataNode rectangle("Rectangle");
    for (int i = 0; i < 4; ++i)
        rectangle.AddValue(QVariant::fromValue(ReadFloat()));
    tree.AddNode(rectangle);

    // A negative rest means the fields ran past the stated length. A positive one is padding or
    // data not used here, and skipping it leaves the stream exactly at start + length for the next
    // block.
    const qint64 rest = qint64(start) + qint64(length) - Position();
    if (rest < 0) ThrowDamaged();
    Skip(rest);
}

// Mirrors the order of ReadLayerTextData and returns the bytes written, 0 when there is no tree.
// The reader takes a fixed six doubles and four floats, so "Transform" must hold six values and
// "Rectangle" four.
qint64 PsdFileStruct::WriteLayerTextData(const PSDLayerStruct& record)
{
    const PContainerNode& tree = record.textData;
    if (!tree) return 0;
    qint64 n = WriteWord(1);
    const PDataNode transform = tree.GetDataNode("Transform");
    for (const QVariant& v : transform->values)
        n += WriteDouble(v.toDouble());
    n += WriteWord(50);
    n += WriteLong(16);
    const PContainerNode text = tree.GetSubContainer("TxLr");
    if (text) n += WriteDescriptor(text);
    n += WriteWord(1);
    n += WriteLong(16);
    const PContainerNode warp = tree.GetSubContainer("warp");
    if (warp) n += WriteDescriptor(warp);
    const PDataNode rectangle = tree.GetDataNode("Rectangle");
    for (const QVariant& v : rectangle->values)
        n += WriteFloat(float(v.toDouble()));
    // Keeps the block's size even: 1001 bytes become 1002. The added byte is part of the returned
    // count, and the reader skips it as rest.
    if (n % 2 != 0) n += PutChar(0);
    return n;
}

// Builds the text document from fonts, paragraphs and style runs, then splits the transform into
// scale, shear and angle. An empty pointer means the type cannot be shown faithfully or its data
// is incomplete, so callers must test the result.
shared_ptr<Layer> PsdFileStruct::GetTextLayer(DocumentData& document, const PSDLayerStruct& record)
{
    const PContainerNode& tree = record.textData;
    if (!tree) return shared_ptr<Layer>();
    // Fonts and layouts need the GUI application; a process without one
    // (a command-line tool) keeps the pixels.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return shared_ptr<Layer>();

    // Vertical and warped type have no form here.
    const PContainerNode orientation = tree.FindContainer("TxLr/Ornt");
    if (orientation) {
        const PDataNode value = orientation.GetDataNode("Ornt");
        if (!value.isEmpty() && value.GetValue(0).toByteArray() != "Hrzn") return shared_ptr<Layer>();
    }
    const PContainerNode warp = tree.FindContainer("warp/warpStyle");
    if (warp) {
        const PDataNode value = warp.GetDataNode("warpStyle");
        if (!value.isEmpty() && value.GetValue(0).toByteArray() != "warpNone") return shared_ptr<Layer>();
    }

    TextLayer::HolderPtr holderPtr(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& holder = *holderPtr.data();
    QTextDocument* text = holder.document;
    // Undo stays off while the document is filled and is switched on near the end, so the user's
    // first undo does not take back the import.
    text->setUndoRedoEnabled(false);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    text->setDefaultTextOption(option);
    text->setIndentWidth(40);
    // Qt's default margin would push the text away from the edge and shift the first baseline from
    // where the placement below expects it.
    text->setDocumentMargin(0);

    // A provisional position: box text replaces it, point text adds its base to it, and a
    // "Transform" node, when present, overrides both.
    PointT<int> position = record.offset;

    const PContainerNode cookie =
        tree.FindContainer("TxLr/EngineData/EngineDict/Rendered/Shapes/Children/[0]/Cookie/Photoshop");
    if (!cookie) return shared_ptr<Layer>();
    bool box = false;
    const PDataNode boxBounds = cookie.GetDataNode("BoxBounds");
    const PDataNode pointBase = cookie.GetDataNode("PointBase");
    if (!boxBounds.isEmpty()) {
        box = true;
        position =
            PointT<int>(RoundHalfUp(boxBounds.GetDoubleValue(0)), RoundHalfUp(boxBounds.GetDoubleValue(1)));
        holder.boxSize =
            SizeT<int>(RoundHalfUp(boxBounds.GetDoubleValue(2)), RoundHalfUp(boxBounds.GetDoubleValue(3)));
    } else if (!pointBase.isEmpty()) {
        position = PointT<int>(position.x + RoundHalfUp(pointBase.GetDoubleValue(0)),
                               position.y + RoundHalfUp(pointBase.GetDoubleValue(1)));
    } else {
        return shared_ptr<Layer>();
    }
    if (holder.boxSize.width > 0 && holder.boxSize.height > 0) text->setTextWidth(holder.boxSize.width);

    // The comparison also fails for NaN, so an unusable resolution falls back to 72, where one
    // pixel equals one point.
    const double dpiX = m_xResolution > 0 && std::isfinite(m_xResolution) ? m_xResolution : 72.0;
    const double dpiY = m_yResolution > 0 && std::isfinite(m_yResolution) ? m_yResolution : 72.0;
    holder.SetDPI(PointT<double>(dpiX, dpiY));

    // Fonts; an entry without a name takes no index.
    std::vector<QFont> fonts;
    const PContainerNode fontSet = tree.FindContainer("TxLr/EngineData/ResourceDict/FontSet");
    const int fontEntries = fontSet ? int(fontSet->containers.size()) : 0;
    for (int i = 0; i < fontEntries; ++i) {
        const PContainerNode entry = fontSet.GetSubContainer("[" + QByteArray::number(i) + "]");
        if (!entry) continue;
        QFont font;
        const PDataNode name = entry.GetDataNode("Name");
        if (!name.isEmpty()) font = FindFontByPostScriptName(name.GetValue(0).toString());
        const PDataNode synthetic = entry.GetDataNode("Synthetic");
        if (!synthetic.isEmpty()) {
            const unsigned v = synthetic.GetUIntValue(0);
            // Simulated styles are added; a face that is bold or italic
            // itself keeps its own style.
            if (v & 2) font.setWeight(QFont::Bold);
            if (v & 1) font.setItalic(true);
        }
        // With a named [0], an unnamed [1] and a named [2], the list holds two fonts and a run's
        // font index 1 refers to entry [2].
        if (!name.isEmpty()) fonts.push_back(font);
    }
    if (fonts.empty()) return shared_ptr<Layer>();
    text->setDefaultFont(fonts.front());

    QString content =
        tree.FindContainer("TxLr/EngineData/EngineDict/Editor").GetDataNode("Text").GetValue(0).toString();
    // The final break closes the last paragraph and would otherwise open an extra empty one. The
    // run lengths may still count it, which is why the insertion loop also tests against the text
    // size.
    if (content.endsWith(QChar(0x0D)) || content.endsWith(QChar(0x0A))) content.chop(1);
    if (content.isEmpty()) return shared_ptr<Layer>();

    // Paragraphs.
    const PContainerNode paragraphRun = tree.FindContainer("TxLr/EngineData/EngineDict/ParagraphRun");
    const PDataNode paragraphLengths = paragraphRun.GetDataNode("RunLengthArray");
    if (paragraphLengths->values.isEmpty()) return shared_ptr<Layer>();
    std::vector<int> paragraphSizes;
    std::vector<QTextBlockFormat> paragraphFormats;
    int firstJustification = 0;
    for (int j = 0; j < paragraphLengths->values.size(); ++j) {
        // Negative lengths become 0, so the running paragraph end cannot move backwards.
        paragraphSizes.push_back(std::max(0, paragraphLengths->values[j].toInt()));
        const PContainerNode properties =
            paragraphRun.FindContainer("RunArray/[" + QByteArray::number(j) + "]/ParagraphSheet/Properties");
        if (!properties) return shared_ptr<Layer>();
        QTextBlockFormat format;
        const PDataNode justification = properties.GetDataNode("Justification");
        if (!justification.isEmpty()) {
            const int v = justification.GetValue(0).toInt();
            // Kept for the placement, where the first paragraph's justification decides which
            // point of a point text's width sits on the transform's origin.
            if (j == 0) firstJustification = v;
            switch (v) {
            case 0:
                format.setAlignment(Qt::AlignLeft);
                break;
            case 1:
                format.setAlignment(Qt::AlignRight);
                break;
            case 2:
                format.setAlignment(Qt::AlignHCenter);
                break;
            case 6:
                format.setAlignment(Qt::AlignJustify);
                break;
            default:
                break;
            }
        }
        const PDataNode firstIndent = properties.GetDataNode("FirstLineIndent");
        if (!firstIndent.isEmpty()) format.setTextIndent(firstIndent.GetDoubleValue(0));
        const PDataNode startIndent = properties.GetDataNode("StartIndent");
        if (!startIndent.isEmpty()) format.setLeftMargin(startIndent.GetDoubleValue(0));
        const PDataNode endIndent = properties.GetDataNode("EndIndent");
        if (!endIndent.isEmpty()) format.setRightMargin(endIndent.GetDoubleValue(0));
        paragraphFormats.push_back(format);
    }

    // Character runs.
    const PContainerNode styleRun = tree.FindContainer("TxLr/EngineData/EngineDict/StyleRun");
    const PDataNode styleLengths = styleRun.GetDataNode("RunLengthArray");
    if (styleLengths->values.isEmpty()) return shared_ptr<Layer>();
    std::vector<int> styleSizes;
    std::vector<QTextCharFormat> styleFormats;
    bool haveShift = false;
    double baselineShift = 0;
    for (int k = 0; k < styleLengths->values.size(); ++k) {
        styleSizes.push_back(std::max(0, styleLengths->values[k].toInt()));
        const PContainerNode sheet =
            styleRun.FindContainer("RunArray/[" + QByteArray::number(k) + "]/StyleSheet/StyleSheetData");
        if (!sheet) return shared_ptr<Layer>();
        const PDataNode autoLeading = sheet.GetDataNode("AutoLeading");
        if (!autoLeading.isEmpty() && !autoLeading.GetValue(0).toBool()) return shared_ptr<Layer>();
        for (const char* scale : {"HorizontalScale", "VerticalScale"}) {
            const PDataNode node = sheet.GetDataNode(scale);
            // Written as a negated comparison so that NaN is refused too. A scale of 1.005 is
            // accepted as unscaled, 1.02 is not.
            if (!node.isEmpty() && !(std::fabs(node.GetDoubleValue(0) - 1.0) <= 0.01))
                return shared_ptr<Layer>();
        }
        QTextCharFormat format;
        const PDataNode font = sheet.GetDataNode("Font");
        // setFont replaces the format's font properties, so it has to come before the size,
        // weight, italic and strikeout set below. An index outside the list leaves the document's
        // default font in force.
        if (!font.isEmpty() && font.GetUIntValue(0) < fonts.size())
            format.setFont(fonts[font.GetUIntValue(0)]);
        const PDataNode size = sheet.GetDataNode("FontSize");
        if (!size.isEmpty()) {
            // Converts a size in pixels to points by the vertical resolution: 50 pixels at 300 dpi
            // are 12 points.
            const double points = 72.0 * size.GetDoubleValue(0) / dpiY;
            if (std::isfinite(points) && points > 0) format.setFontPointSize(std::min(points, 10000.0));
        }
        if (sheet.GetDataNode("FauxBold").GetValue(0).toBool()) format.setFontWeight(QFont::Bold);
        if (sheet.GetDataNode("FauxItalic").GetValue(0).toBool()) format.setFontItalic(true);
        if (sheet.GetDataNode("Underline").GetValue(0).toBool())
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (sheet.GetDataNode("Strikethrough").GetValue(0).toBool()) format.setFontStrikeOut(true);
        const PDataNode caps = sheet.GetDataNode("FontCaps");
        format.setFontCapitalization(!caps.isEmpty() && caps.GetValue(0).toInt() == 2 ? QFont::AllUppercase
                                                                                      : QFont::MixedCase);
        const PDataNode baseline = sheet.GetDataNode("FontBaseline");
        if (!baseline.isEmpty()) {
            const int v = baseline.GetValue(0).toInt();
            if (v == 1) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            if (v == 2) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        }
        const PDataNode shift = sheet.GetDataNode("BaselineShift");
        if (!shift.isEmpty()) {
            const double v = shift.GetDoubleValue(0);
            // The shift is applied once, to the position of the whole layer, so runs that state a
            // shift must agree on it. Runs without the entry are not compared.
            if (!haveShift) {
                haveShift = true;
                baselineShift = v;
            } else if (!(std::fabs(v - baselineShift) <= 0.0001)) {
                return shared_ptr<Layer>();
            }
        }
        const PDataNode fill = sheet.GetSubContainer("FillColor").GetDataNode("Values");
        // The first value is the alpha and the next three are red, green and blue, hence the index
        // order below.
        if (fill->values.size() >= 4) {
            // Written with four decimals: 8-bit levels come back exactly.
            format.setForeground(
                QBrush(QColor(Level(fill.GetDoubleValue(1)), Level(fill.GetDoubleValue(2)),
                              Level(fill.GetDoubleValue(3)), Level(fill.GetDoubleValue(0)))));
            format.setTextOutline(QPen(QColor(0, 0, 0, 0)));
        }
        styleFormats.push_back(format);
    }
    if (!std::isfinite(baselineShift)) return shared_ptr<Layer>();

    // The text, paragraph by paragraph and run by run; text past the last
    // run keeps the last run's format.
    QTextCursor cursor(text);
    // s is the current style run, and styleEnd and paragraphEnd are running ends in UTF-16 units.
    // Paragraphs of 6 and 5 with styles of 4 and 7 over a 10-unit text give the pieces 0-4, 4-6
    // and 6-10; mid() cuts the last one at the text's end.
    size_t s = 0;
    qint64 styleEnd = styleSizes[0];
    qint64 paragraphEnd = 0;
    qint64 at = 0;
    double firstLine = 0;
    const qint64 textSize = content.size();
    for (size_t j = 0; j < paragraphSizes.size() && at < textSize; ++j) {
        // The break that ends a paragraph is part of the inserted text and opens the next block,
        // which starts with the previous block's format. Setting the format at the start of each
        // turn replaces it.
        cursor.setBlockFormat(paragraphFormats[j]);
        cursor.setBlockCharFormat(styleFormats[s]);
        paragraphEnd += paragraphSizes[j];
        while (at < std::min(styleEnd, paragraphEnd) && at < textSize) {
            const qint64 end = std::min(styleEnd, paragraphEnd);
            const QString piece = content.mid(int(at), int(end - at));
            // Finds how far the first baseline lies below the top, taking the largest value among
            // the first paragraph's runs: 20 and 32 give 32. Box text is reduced by the height of
            // a caret glyph.
            if (j == 0) {
                const QFontMetricsF metrics(styleFormats[s].font(), &holder.layoutDevice);
                double v = metrics.ascent() + metrics.leading();
                if (box) v -= metrics.boundingRect(QStringLiteral("^")).height();
                firstLine = std::max(firstLine, v);
            }
            cursor.insertText(piece, styleFormats[s]);
            at = end;
            if (at >= styleEnd) {
                if (s + 1 < styleSizes.size()) {
                    ++s;
                    styleEnd += styleSizes[s];
                } else {
                    styleEnd = std::numeric_limits<qint64>::max();
                }
            }
        }
    }
    // A larger value moves the layout's top further above the anchor, so a positive shift raises
    // the text.
    firstLine += baselineShift;

    // Placement: the transform's origin is the first baseline's anchor.
    const PDataNode transform = tree.GetDataNode("Transform");
    if (!transform.isEmpty()) {
        double t[6];
        for (int i = 0; i < 6; ++i) {
            t[i] = transform.GetDoubleValue(i);
            if (!std::isfinite(t[i]) || std::fabs(t[i]) > 1e9) return shared_ptr<Layer>();
        }
        // The six values are stored column by column: x' = t0*x + t2*y + t4 and y' = t1*x + t3*y +
        // t5. The matrix takes the first four; the translation is added when the position is
        // computed.
        MatrixDynamic<double> m(2, 2);
        m.at(0, 0) = t[0];
        m.at(0, 1) = t[2];
        m.at(1, 0) = t[1];
        m.at(1, 1) = t[3];
        const double sx = t[0] < 0 ? -1.0 : 1.0;
        const double sy = t[3] < 0 ? -1.0 : 1.0;

        // Images of the unit square's corners. The lengths a-d and a-b are the scales along the
        // two axes, and the diagonals a-c and b-d are equal just when the axes stay perpendicular,
        // which is the shear test further down.
        const PointT<double> a = m * PointT<double>(0, 0);
        const PointT<double> b = m * PointT<double>(0, 1);
        const PointT<double> c = m * PointT<double>(1, 1);
        const PointT<double> d = m * PointT<double>(1, 0);
        const double lx = Length(a, d);
        const double ly = Length(a, b);
        const double det = t[0] * t[3] - t[1] * t[2];
        // A flat or empty axis places nothing and would divide by zero below.
        if (!(lx > 1e-9) || !(ly > 1e-9) || !(std::fabs(det) > 1e-9 * lx * ly)) return shared_ptr<Layer>();

        const SizeT<int> bounds = holder.BoundsSize();
        const double w = bounds.width, h = bounds.height;
        double anchor = 0;
        if (!box) {
            if (firstJustification == 1)
                anchor = w;
            else if (firstJustification == 2)
                anchor = w * 0.5;
        }
        // The layout's corners with the first baseline's anchor as origin. Right-justified point
        // text with w 200, h 50 and firstLine 40 spans x from -200 to 0 and y from -40 to 10. The
        // smallest transformed x and y then give the layer's top left corner.
        const PointT<double> corners[4] = {
            m * PointT<double>(-anchor, h - firstLine), m * PointT<double>(-anchor, -firstLine),
            m * PointT<double>(w - anchor, -firstLine), m * PointT<double>(w - anchor, h - firstLine)};
        double minX = corners[0].x, minY = corners[0].y;
        for (const PointT<double>& p : corners) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
        position = PointT<int>(RoundHalfAway(t[4] + minX), RoundHalfAway(t[5] + minY));

        double shear = 0;
        double scaleX, scaleY;
        if (std::fabs(Length(a, c) - Length(b, d)) >= 0.00001) {
            const double bd = Length(b, d);
            // Law of cosines in the triangle a, b, d gives the angle between the axes; the clamp
            // keeps rounding from making the square root's argument negative. For t = 1, 0, 1, 1
            // the lengths are 1, 1.414 and 1, cosine and sine are both 0.707, the shear is 1 and
            // scaleY is 1. The determinant check above keeps sine from being zero.
            const double cosine = std::clamp((lx * lx + ly * ly - bd * bd) / (2 * lx * ly), -1.0, 1.0);
            const double sine = std::sqrt(1 - cosine * cosine);
            shear = cosine / sine;
            MatrixDynamic<double> unshear(2, 2);
            unshear.at(0, 0) = 1;
            unshear.at(0, 1) = -shear;
            unshear.at(1, 1) = 1;
            m = m * unshear;
            scaleX = sx * lx;
            scaleY = sy * ly * sine;
        } else {
            // The axes are the matrix's columns.
            scaleX = sx * std::hypot(m.at(0, 0), m.at(1, 0));
            scaleY = sy * std::hypot(m.at(0, 1), m.at(1, 1));
        }
        // sx / scaleX is 1 / lx, so x and y are the cosine and sine of the first axis. The
        // arctangent stays within -90 to 90 degrees, and a negative t[0] shows as a negative scale
        // instead: -1, 0, 0, -1 gives angle 0 with both scales -1, not a half turn.
        const double x = m.at(0, 0) * sx / scaleX;
        const double y = m.at(1, 0) * sx / scaleX;
        const double angle = x != 0 ? std::atan(y / x) * 180.0 / M_PI : (y > 0 ? 90.0 : y < 0 ? -90.0 : 0.0);
        holder.angle = float(angle);
        holder.scaleX = scaleX;
        holder.scaleY = scaleY;
        holder.shearX = shear;
        holder.shearY = 0;
    }

    auto* layer = new TextLayer;
    // The shared pointer takes ownership at once, so the layer is freed if a later step throws.
    shared_ptr<Layer> result(layer);
    layer->SetOffset(position);
    text->setUndoRedoEnabled(true);
    holder.plane = PixelPlane(ChannelSet::standardChannels(m_colorSpace, true), m_channelType,
                              document.size(), document.profile());
    QAbstractTextDocumentLayout::PaintContext context;
    // Drawing comes after the text, transform values and plane have been put in the holder, and
    // before the layer receives it.
    holder.UpdateRasterPlane(tRegion<int>(), context);
    layer->SetDataHolder(holderPtr);
    CommonAttributes(*layer, document, record);
    CombinerFilter(*layer, record);
    return result;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
