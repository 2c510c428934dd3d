// The small value records (colours, blend settings) and the metadata
// records: the section tree of a MetaData with typed values, read through the
// metadata node tree and converted into the document only when complete.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"

#include "color/bridge/ColorExchange.h"
#include "document/metadata/MetaDataSection.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/FileFormatBase.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/PixelFormat.h"

#include <QColor>

#include <cmath>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Gives the number of colour floats in a stored record, without alpha. Zero covers every other
// space: WriteColor then uses its single-channel form, while ReadColor rejects the record as
// damaged.
int ComponentCount(int space)
{
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceRGB:
    case ColorSpaceLab:
        return 3;
    case ColorSpaceCMYK:
        return 4;
    default:
        return 0;
    }
}

// These numbers are stored in the file as the low 15 bits of a value's code word, so existing ones
// must keep their meaning. Zero stays free for "not stored", and ReadMetaDataValue uses KindColor
// as its upper bound, so a kind added after it has to move that bound. KindUInt8, KindInt16,
// KindUInt16 and KindFloat are understood when reading, but KindOf does not produce them.
enum eKind
{
    KindBool = 1,
    KindChar = 2,
    KindUInt8 = 3,
    KindInt16 = 4,
    KindUInt16 = 5,
    KindInt = 6,
    KindUInt = 7,
    KindLongLong = 8,
    KindULongLong = 9,
    KindFloat = 10,
    KindDouble = 11,
    KindChannel = 12,
    KindByteArray = 13,
    KindString = 14,
    KindColor = 15,
};

// The kind a value of this type is stored as; 0 for types that are not stored.
int KindOf(const QVariant& value)
{
    const int type = value.userType();
    if (type == DataChannelMetaType()) return KindChannel;
    switch (type) {
    case QMetaType::Bool:
        return KindBool;
    case QMetaType::QChar:
        return KindChar;
    case QMetaType::Int:
        return KindInt;
    case QMetaType::UInt:
        return KindUInt;
    case QMetaType::LongLong:
        return KindLongLong;
    case QMetaType::ULongLong:
        return KindULongLong;
    case QMetaType::Double:
        return KindDouble;
    case QMetaType::QByteArray:
        return KindByteArray;
    case QMetaType::QString:
        return KindString;
    case QMetaType::QColor:
        return KindColor;
    default:
        return 0;
    }
}

// Whether an element of a list can be written in the list's kind.
bool FitsKind(const QVariant& value, int kind)
{
    // A list takes its kind from its first element; the later ones need only be convertible to it.
    // canConvert looks at the type and not at the content, so the string "12" is accepted in a
    // list of ints and is stored as 12.
    switch (kind) {
    case KindChannel:
        return value.userType() == DataChannelMetaType();
    case KindBool:
    case KindChar:
    case KindInt:
    case KindUInt:
        return value.userType() == QMetaType::QChar || value.canConvert<unsigned>();
    case KindLongLong:
    case KindULongLong:
        return value.canConvert<qulonglong>();
    case KindDouble:
        return value.canConvert<double>();
    case KindByteArray:
        return value.canConvert<QByteArray>();
    case KindString:
        return value.canConvert<QString>();
    case KindColor:
        return value.canConvert<QColor>();
    default:
        return false;
    }
}

// Gives the 32-bit pattern to store, whatever the sign: an int of -1 becomes 0xFFFFFFFF, and
// KindInt casts it back to -1 on reading. A 64-bit integer keeps its low half.
quint32 LowBits(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QChar:
        return value.toChar().unicode();
    case QMetaType::Int:
        return quint32(value.toInt());
    case QMetaType::LongLong:
        return quint32(value.toLongLong());
    default:
        return value.toUInt();
    }
}

// The 64-bit counterpart of LowBits. Signed values are extended first, so an int of -1 is stored
// with all 64 bits set, and a double in an integer list loses its fraction: -2.7 becomes -2.
quint64 Bits64(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Int:
        return quint64(qint64(value.toInt()));
    case QMetaType::LongLong:
        return quint64(value.toLongLong());
    case QMetaType::Double:
        return quint64(qint64(value.toDouble()));
    default:
        return value.toULongLong();
    }
}

// Names are matched exactly, and WriteMetaData applies this just to the direct children of the
// root. A section of the same name deeper in the tree is still written.
bool IsSkippedSection(const QByteArray& name, bool withExif)
{
    if (name == "STD" || name == "TMP") return true;
    if (!withExif && (name == "EXIF" || name == "IPTC" || name == "GPS" || name == "XMP")) return true;
    return false;
}

} // namespace

// ---- Colours and blend settings

LayerCombiner::eMode ValidMode(quint32 mode)
{
    // A number from a file is cast to the enum only if it matches a listed mode; anything else
    // falls back to Normal, so callers never hold an undefined mode.
    switch (mode) {
    case LayerCombiner::PassThrough:
    case LayerCombiner::Normal:
    case LayerCombiner::Dissolve:
    case LayerCombiner::Darken:
    case LayerCombiner::Multiply:
    case LayerCombiner::ColorBurn:
    case LayerCombiner::Lighten:
    case LayerCombiner::Screen:
    case LayerCombiner::ColorDodge:
    case LayerCombiner::LinearDodge:
    case LayerCombiner::Overlay:
    case LayerCombiner::SoftLight:
    case LayerCombiner::HardLight:
    case LayerCombiner::Difference:
    case LayerCombiner::Exclusion:
    case LayerCombiner::Subtract:
    case LayerCombiner::Divide:
        return LayerCombiner::eMode(mode);
    default:
        return LayerCombiner::Normal;
    }
}

// Writes a length byte, a space byte and the components, with alpha last if it is not 1. The
// length counts its own byte: opaque RGB takes 1 + 1 + 3 * 4 = 14 bytes, and translucent RGB takes
// 18.
quint64 QorvaFileStruct::WriteColor(const ColorExchange& input)
{
    const qint64 start = Position();
    // Holds the place of the length, which is known only after the components are written.
    PutChar(0);
    ColorExchange color(input);
    const int space = color.colorSpace();
    if (space != ColorSpaceNone && color.profile()) {
        const SmartPtr<CMM::cProfile> standard = FileFormatBase::StandardProfile(ColorSpace(space));
        // The profiles are compared by pointer, so a separate object with equal contents also
        // takes the Lab route. A colour without a profile skips this block and is written
        // unchanged.
        if (color.profile().get() != standard.get()) {
            // Another profile's colour is kept as the Lab colour it stands for.
            const float zero[4] = {0, 0, 0, 1};
            ColorExchange lab(
                PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, true), ChannelTypeFloat),
                CMM::cProfile::ptr_t(), zero);
            color.ConvertTo(lab);
            color = lab;
        }
    }
    // Asked for after the conversion, because the space may have become Lab, with three components
    // where a CMYK colour had four.
    const int n = ComponentCount(color.colorSpace());
    if (n > 0) {
        PutChar(quint8(color.colorSpace()));
        for (int i = 0; i < n; ++i)
            WriteFloat(color.components()[i]);
        // Alpha follows the colour components at index n. Leaving out an alpha of 1 needs no flag,
        // since ReadColor detects the missing float from the record length.
        if (color.components()[n] != 1.0f) WriteFloat(color.components()[n]);
    } else {
        // A space byte of zero marks a single channel: its id and one float follow, which makes a
        // record of 7 bytes.
        PutChar(0);
        PutChar(quint8(color.channel()));
        WriteFloat(color.components()[0]);
    }
    const qint64 end = Position();
    const quint64 length = quint64(end - start);
    // The position goes back to fill in the length and then returns to the end. Without the second
    // seek, the next write would overwrite this record from its second byte on.
    if (!Seek(quint64(start))) ThrowError("Write error!");
    PutChar(quint8(length));
    if (!Seek(quint64(end))) ThrowError("Write error!");
    return length;
}

void BlockFileStruct::ReadColor(ColorExchange& color)
{
    const qint64 start = Position();
    const quint8 length = GetChar();
    // The whole record must lie inside the block before its contents are interpreted.
    if (start + qint64(length) > Size()) ThrowError("Read beyond of file!");
    const int space = GetChar();
    if (space == 0) {
        // The id is checked against the known channel range before a ChannelSet is built from it.
        const int id = GetChar();
        if (id < ChannelAlpha || id > ChannelExtra) ThrowError("Damaged file!");
        const float value = ReadFloat();
        ColorExchange read(PixelFormat(ChannelSet(1, id), ChannelTypeFloat), CMM::cProfile::ptr_t(), &value);
        color = read;
        return;
    }
    const int n = ComponentCount(space);
    if (n == 0) ThrowError("Damaged file!");
    // Five slots hold the largest case, four CMYK components plus alpha.
    float values[5] = {0, 0, 0, 0, 1};
    for (int i = 0; i < n; ++i)
        values[i] = ReadFloat();
    // Bytes left after the colour components mean that alpha was stored. For RGB, 14 bytes have
    // been consumed here, so a length of 14 means no alpha and 18 means one more float.
    const bool withAlpha = Position() - start < qint64(length);
    if (withAlpha) values[n] = ReadFloat();
    ColorExchange read(
        PixelFormat(ChannelSet::standardChannels(ColorSpace(space), withAlpha), ChannelTypeFloat),
        CMM::cProfile::ptr_t(), values);
    color = read;
}

quint64 QorvaFileStruct::WriteLayerCombiner(const shared_ptr<LayerCombiner>& combiner)
{
    // A null combiner is written as Normal at full opacity, so the record has the same fields in
    // either case.
    quint64 written = WriteLong(quint32(combiner ? combiner->Mode() : LayerCombiner::Normal));
    written += WriteFloat(combiner ? combiner->Opacity() : 1.0f);
    return written;
}

quint64 QorvaFileStruct::WriteLayerCombiner(const PQorvaLayerStruct& record)
{
    // Same field order as the overload above, so ReadLayerCombiner can read both. The mode goes
    // out as the record holds it and is checked on reading.
    quint64 written = WriteLong(record->mode);
    written += WriteFloat(record->opacity);
    return written;
}

quint64 QorvaFileStruct::WriteLayerCombinerFilter(const PQorvaLayerStruct& record)
{
    // Copies eight bytes as they are, so blendIf must provide at least that many.
    return quint64(WriteBuffer(record->blendIf, 8));
}

shared_ptr<LayerCombiner> BlockFileStruct::ReadLayerCombiner()
{
    // Mode comes before opacity, as written. An unknown mode turns into Normal instead of failing
    // the read, and an infinite opacity becomes 1 just as a NaN does.
    const quint32 mode = ReadLong();
    float opacity = ReadFloat();
    // A NaN survives clamping and would spread through every blend.
    if (!std::isfinite(opacity)) opacity = 1.0f;
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(ValidMode(mode));
    combiner.data()->SetOpacityCoeff(opacity);
    return combiner;
}

// ---- Metadata

quint64 QorvaFileStruct::WriteMetaData(const shared_ptr<MetaData>& metadata, bool withExif)
{
    // A result of 0 means that no bytes were written, here and in the section and value writers
    // below.
    if (!metadata) return 0;
    const MetaDataSection::Ptr& root = metadata->GetSection("/");
    if (!root) return 0;
    std::vector<MetaDataSection::Ptr> sections;
    // The sections are chosen before anything is written, so that a document with none left
    // produces no root name or table. Values held directly by the root are not written.
    for (const MetaDataSection::Ptr& section : root->subsections())
        if (section && !IsSkippedSection(section->name(), withExif)) sections.push_back(section);
    if (sections.empty()) return 0;
    quint64 written = WriteByteArray("/");
    TagList tags;
    for (const MetaDataSection::Ptr& section : sections) {
        const quint64 length = WriteMetaDataSection(section);
        written += length;
        // A section that wrote nothing gets no tag, which keeps the table in step with the bytes
        // before it. If all chosen sections are empty, the root name and an empty table are still
        // written.
        if (length) tags.emplace_back(TagMetaSection, qint64(length));
    }
    written += WriteTagsTable(tags);
    return written;
}

quint64 QorvaFileStruct::WriteMetaDataSection(const shared_ptr<MetaDataSection>& section)
{
    // An empty section leaves no trace in the file. One whose values all turn out not to be
    // storable still keeps its name and an empty table.
    if (section->values().empty() && section->subsections().empty()) return 0;
    quint64 written = WriteByteArray(section->name());
    TagList tags;
    for (const MetaDataSection::Ptr& sub : section->subsections()) {
        if (!sub) continue;
        const quint64 length = WriteMetaDataSection(sub);
        written += length;
        if (length) tags.emplace_back(TagMetaSection, qint64(length));
    }
    for (const MetaDataSection::Entry& entry : section->values()) {
        const quint64 length = WriteMetaDataValue(entry);
        written += length;
        if (length) tags.emplace_back(TagMetaValue, qint64(length));
    }
    // The table comes last because its lengths are known only once the subsections and values are
    // written.
    written += WriteTagsTable(tags);
    return written;
}

quint64 QorvaFileStruct::WriteMetaDataValue(const MetaDataSection::Entry& entry)
{
    QVariantList elements;
    bool list = false;
    if (entry.value.userType() == QMetaType::QVariantList) {
        elements = entry.value.toList();
        list = true;
        // The count is stored in 16 bits, so a list holds 1 to 65535 elements. An empty list has
        // no first element to take a kind from.
        if (elements.isEmpty() || elements.size() > 0xFFFF) return 0;
    } else {
        elements.append(entry.value);
    }
    const int kind = KindOf(elements.first());
    if (kind == 0) return 0;
    // One unsuitable element drops the whole entry. All refusals come before the first write, so
    // returning 0 leaves no partial value behind.
    for (const QVariant& element : elements)
        if (!FitsKind(element, kind)) return 0;

    quint64 written = WriteByteArray(entry.key);
    // The top bit marks a list, and a count follows it: three ints give 0x8006 and then 3. A
    // single value has the plain code 0x0006 and no count.
    written += WriteWord(quint16(kind | (list ? 0x8000 : 0)));
    if (list) written += WriteWord(quint16(elements.size()));
    for (const QVariant& element : elements) {
        switch (kind) {
        case KindBool:
        case KindChar:
            written += PutChar(quint8(LowBits(element)));
            break;
        case KindInt:
        case KindUInt:
            // Signed and unsigned share the same bits; the kind tells the reader how to interpret
            // them.
            written += WriteLong(LowBits(element));
            break;
        case KindLongLong:
        case KindULongLong:
            written += WriteLongLong(Bits64(element));
            break;
        case KindDouble:
            written += WriteDouble(element.toDouble());
            break;
        case KindChannel: {
            const SharedPtr<DataChannel> channel = element.value<SharedPtr<DataChannel>>();
            // A null channel and one for which WriteDataChannel reports 0 bytes both get the bare
            // header below, so the number of records still matches the element count.
            quint64 length = channel ? WriteDataChannel(*channel.constData()) : 0;
            if (length == 0) {
                // An empty channel still needs its header inside a value.
                const DataChannel empty;
                const DataChannel& c = channel ? *channel.constData() : empty;
                length = WriteLong(quint32(c.width()));
                length += WriteLong(quint32(c.height()));
                length += PutChar(quint8(qint8(c.type())));
            }
            written += length;
            break;
        }
        case KindByteArray:
            written += WriteByteArray(element.toByteArray());
            break;
        case KindString:
            written += WriteText(element.toString());
            break;
        case KindColor:
            written += WriteColor(ColorExchange(element.value<QColor>()));
            break;
        }
    }
    return written;
}

bool BlockFileStruct::ReadMetaData(TilesDump& tiles, shared_ptr<MetaData>& metadata)
{
    // The table is read first; the seek then returns to the start for the name. Entry positions
    // count from the end of that name, so base must be taken right after reading it.
    const Table table = ReadTable();
    Seek(0);
    PContainerNode root(ReadByteArray());
    const qint64 base = Position();
    for (const TableElement& entry : table) {
        if (entry.id == TagMetaValue) {
            // A false from any level ends the whole read before the conversion below, so the
            // caller's metadata stays as it was. Entries with other ids are passed over.
            if (!Open(base, entry)->ReadMetaDataValue(tiles, root)) return false;
        } else if (entry.id == TagMetaSection) {
            if (!Open(base, entry)->ReadMetaDataSection(tiles, root, 1)) return false;
        }
    }
    // Metadata the caller already has is filled in; a new object is made only for a null pointer.
    if (!metadata) metadata = shared_ptr<MetaData>(new MetaData);
    NodeContainerToMetaData(metadata, root);
    return true;
}

bool BlockFileStruct::ReadMetaDataSection(TilesDump& tiles, PContainerNode& parent, int depth)
{
    // Sections directly under the root count as depth 1. The limit keeps a deeply nested file from
    // exhausting the stack through this recursion.
    if (depth > MaxNesting) ThrowError("Damaged file!");
    const Table table = ReadTable();
    Seek(0);
    const QByteArray name = ReadByteArray();
    const qint64 base = Position();
    // The name is looked up before a container is added, so a repeated section name continues in
    // the container found.
    PContainerNode container = parent.GetSubContainer(name);
    if (!container) {
        container->name = name;
        parent.AddNode(container);
    }
    for (const TableElement& entry : table) {
        if (entry.id == TagMetaValue) {
            if (!Open(base, entry)->ReadMetaDataValue(tiles, container)) return false;
        } else if (entry.id == TagMetaSection) {
            if (!Open(base, entry)->ReadMetaDataSection(tiles, container, depth + 1)) return false;
        }
    }
    return true;
}

bool BlockFileStruct::ReadMetaDataValue(TilesDump& tiles, PContainerNode& parent)
{
    Seek(0);
    PDataNode node(ReadByteArray());
    const quint16 code = ReadWord();
    // A single value has no count word and is read as a list of one. A stored count of 0 gives a
    // node without values.
    const int count = (code & 0x8000) ? ReadWord() : 1;
    const int kind = code & 0x7FFF;
    // The kind is checked before any element is read, since the size of an unknown kind cannot be
    // told and the rest could not be located.
    if (kind == 0 || kind > KindColor) return false;
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case KindBool:
            node.AddValue(QVariant(GetChar() != 0));
            break;
        case KindChar:
            // The byte is taken as signed and becomes an int, not a QChar: 0x41 gives 65 and 0xFF
            // gives -1.
            node.AddValue(QVariant(int(qint8(GetChar()))));
            break;
        case KindUInt8:
            // The 8-bit and 16-bit kinds are widened to int. An entry read this way is written
            // back as KindInt if its type stays the same.
            node.AddValue(QVariant(int(GetChar())));
            break;
        case KindInt16:
            node.AddValue(QVariant(int(qint16(ReadWord()))));
            break;
        case KindUInt16:
            node.AddValue(QVariant(int(ReadWord())));
            break;
        case KindInt:
            node.AddValue(QVariant(int(qint32(ReadLong()))));
            break;
        case KindUInt:
            node.AddValue(QVariant(uint(ReadLong())));
            break;
        case KindLongLong:
            node.AddValue(QVariant(qlonglong(ReadLongLong())));
            break;
        case KindULongLong:
            node.AddValue(QVariant(qulonglong(ReadLongLong())));
            break;
        case KindFloat:
            node.AddValue(QVariant(ReadFloat()));
            break;
        case KindDouble:
            node.AddValue(QVariant(ReadDouble()));
            break;
        case KindChannel: {
            // The record runs to the end of the value or to the next element.
            const qint64 at = Position();
            // The window starts at this element, so end is relative to it. With at = 20 and end =
            // 30, the next element begins at 50.
            BlockFileStruct window(this, quint64(at), quint64(Size() - at));
            SharedPtr<DataChannel> channel(new DataChannel);
            qint64 end = 0;
            window.ReadDataChannel(tiles, *channel.data(), nullptr, &end);
            // A refused seek is accepted if the record ends exactly at the end of the value, as
            // the last element does.
            if (!Seek(quint64(at + end)) && at + end != Size()) ThrowError("Read beyond of file!");
            node.AddValue(QVariant::fromValue(channel));
            break;
        }
        case KindByteArray:
            node.AddValue(QVariant(ReadByteArray()));
            break;
        case KindString:
            node.AddValue(QVariant(ReadText()));
            break;
        case KindColor: {
            ColorExchange color;
            // ReadColor consumes the record's own length byte, so colours in a list can follow
            // each other directly.
            ReadColor(color);
            node.AddValue(QVariant(color.GetQColor(CMM::cProfile::ptr_t())));
            break;
        }
        }
    }
    // The node joins its parent only after all its elements are read, so a failure midway adds no
    // partial value.
    parent.AddNode(node);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
