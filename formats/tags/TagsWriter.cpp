// The directory writer: metadata values to tag nodes through the writable-tag
// tables, tag nodes to 12-byte entries with a data area, and whole
// directories with their EXIF and GPS sub-directories, every offset counted
// from the start of the output stream and listed for relocation.
#include "formats/tags/TAG.h"
#include "formats/tags/TagsFileStruct.h"

#include "formats/stream/FileFormatError.h"
#include "formats/tags/MakerNoteLayout.h"
#include "formats/tags/Rational.h"
#include "formats/tags/TagsPrivate.h"

#include <QBuffer>
#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace TagsPrivate;

namespace {

// Text passes as it is when it is bytes already (text read from a file goes
// back byte for byte); other text is written in UTF-8, as the TIFF writer
// writes it and readers take it.
QByteArray Bytes(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::QVariantList: {
        QByteArray bytes;
        for (const QVariant& element : value.toList())
            bytes.append(char(element.toUInt() & 0xFF));
        return bytes;
    }
    default:
        return value.toByteArray();
    }
}

// An ASCII value: bytes as read, or text in UTF-8 with the terminating zero
// that the type asks for (Latin-1 gave "?" for every other character, and
// bytes that readers take for broken UTF-8).
QByteArray AsciiText(const QVariant& value)
{
    if (value.userType() == QMetaType::QByteArray) return value.toByteArray();
    QByteArray text = value.toString().toUtf8();
    if (!text.isEmpty() && !text.endsWith('\0')) text.append('\0');
    return text;
}

// The 19 characters of an EXIF date, or nothing when the value is neither a
// valid date and time nor text in the EXIF form already.
QByteArray ExifDateText(const QVariant& value)
{
    const int type = value.userType();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QString) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid()) return dt.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    }
    if (type != QMetaType::QString && type != QMetaType::QByteArray) return QByteArray();
    QByteArray text = AsciiText(value);
    const int zero = text.indexOf('\0');
    if (zero >= 0) text.truncate(zero);
    if (!IsExifDateText(text)) return QByteArray();
    return text;
}

// The chosen TIFF type of a row: the widest type of its set, the date bit
// standing for itself.
int ChosenType(quint32 types)
{
    const quint32 bits = types & 0x7FFE;
    if (bits == 0) return 0;
    int n = 14;
    while (!(bits & (1u << n)))
        --n;
    return n;
}

const TAG* FindRow(const QByteArray& name, const TAG* table, unsigned rows)
{
    if (!table) return nullptr;
    for (unsigned i = 0; i < rows; ++i)
        if (table[i].name == name) return &table[i];
    return nullptr;
}

bool ConvertValue(const QByteArray& name, const QVariant& value, const QVariant& numbers, PDataNode target,
                  TAG* table, unsigned rows)
{
    const TAG* row = FindRow(name, table, rows);
    if (!row) return false;

    const int type = ChosenType(row->types);
    QList<QVariant> values;
    quint32 length = row->count;
    switch (type) {
    case 1:
    case 6:
    case 7: {
        QByteArray bytes = Bytes(value);
        // A reader keeps the whole 4-byte field of a short value; a row of a
        // fixed count writes that many, so a one-byte code is not sent out
        // as four.
        if (row->count != 0 && quint32(bytes.size()) > row->count) bytes.truncate(int(row->count));
        values.append(bytes);
        length = quint32(bytes.size());
        break;
    }
    case 2: {
        QByteArray bytes = AsciiText(value);
        // Likewise a short text read keeps its field's padding: a row of a
        // fixed count (a GPS reference letter and its zero) takes only the
        // count when what lies beyond is that padding.
        const int zero = bytes.indexOf('\0');
        if (row->count != 0 && quint32(bytes.size()) > row->count && zero >= 0 && quint32(zero) < row->count)
            bytes.truncate(int(row->count));
        values.append(bytes);
        length = quint32(bytes.size());
        break;
    }
    case TIFF_DATETIME: {
        const QByteArray text = ExifDateText(value);
        // An unwritable date is left out rather than written as twenty zero bytes.
        if (text.isEmpty()) return false;
        values.append(text);
        length = 20;
        break;
    }
    default: {
        auto convert = [type](const QVariant& v) -> QVariant {
            switch (type) {
            case 3:
            case 4:
            case 13:
                return v.toUInt();
            case 8:
            case 9:
                return v.toInt();
            default:
                return v.toDouble();
            }
        };
        if (numbers.userType() == QMetaType::QVariantList) {
            for (const QVariant& element : numbers.toList())
                values.append(convert(element));
        } else {
            values.append(convert(numbers));
        }
        length = quint32(values.size());
        break;
    }
    }

    target.SetAttribute("Id", int(row->tag));
    target->name = row->name;
    target.SetAttribute("Length", uint(length));
    target.SetAttribute("Type", type == TIFF_DATETIME ? 2 : type);
    target->values = values;
    return true;
}

// A maker note goes back only in the layouts that point where they did
// wherever they stand, as the bytes read; any other is left out whole, never
// written with offsets that would point at other data.
bool MakerNoteToTag(const QByteArray& name, const QVariant& value, PDataNode target)
{
    if (name != "MakerNote" || value.userType() != QMetaType::QByteArray) return false;
    const QByteArray note = value.toByteArray();
    if (!MakerNoteKeepsItsOffsets(note)) return false;
    target.SetAttribute("Id", 37500);
    target->name = name;
    target.SetAttribute("Length", uint(note.size()));
    target.SetAttribute("Type", 7);
    target->values = QList<QVariant>{note};
    return true;
}

// The EXIF CFA pattern opens with its repeat's columns and rows, two SHORTs
// in the byte order of the block around it. A pattern read from a file of
// the other order has them turned to the order written; bytes that are no
// such pattern (a TIFF/EP pattern without the counts, say) are left out
// rather than written as one.
bool FitCfaPattern(PDataNode tag, bool big)
{
    QByteArray bytes = tag.GetValue(0).toByteArray();
    auto fits = [&bytes](bool asBig) {
        if (bytes.size() < 4) return false;
        const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
        const quint64 columns = asBig ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        const quint64 rows = asBig ? qFromBigEndian<quint16>(p + 2) : qFromLittleEndian<quint16>(p + 2);
        return columns != 0 && rows != 0 && 4 + columns * rows == quint64(bytes.size());
    };
    if (fits(big)) return true;
    if (!fits(!big)) return false;
    bytes = bytes.mid(1, 1) + bytes.mid(0, 1) + bytes.mid(3, 1) + bytes.mid(2, 1) + bytes.mid(4);
    tag->values = QList<QVariant>{bytes};
    return true;
}

bool InlineValue(int type, quint32 count)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return count <= 4;
    case 3:
    case 8:
        return count <= 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return count <= 1;
    case 5:
    case 10:
    case 12:
        return false;
    default:
        return true;
    }
}

template <typename T> void Put(QByteArray& out, int at, T value, bool big)
{
    uchar* p = reinterpret_cast<uchar*>(out.data()) + at;
    if (big)
        qToBigEndian(value, p);
    else
        qToLittleEndian(value, p);
}

// The c values of a tag node in the stream's byte order.
QByteArray EncodeValues(const PDataNode& tag, int type, quint32 count, bool big)
{
    const quint64 size = quint64(count) * quint64(TagElementSize(type));
    if (size > quint64(INT_MAX)) ThrowWriteError();
    QByteArray out(int(size), '\0');
    const QVariant first = tag.GetValue(0);
    switch (type) {
    case 1:
    case 2:
    case 7:
        if (first.userType() == QMetaType::QByteArray) {
            const QByteArray bytes = first.toByteArray();
            std::memcpy(out.data(), bytes.constData(),
                        std::min<std::size_t>(size, std::size_t(bytes.size())));
        } else {
            for (quint32 i = 0; i < count; ++i)
                out[int(i)] = char(tag.GetValue(int(i)).toUInt() & 0xFF);
        }
        break;
    case 6: {
        const QByteArray bytes = first.toByteArray();
        std::memcpy(out.data(), bytes.constData(), std::min<std::size_t>(size, std::size_t(bytes.size())));
        break;
    }
    case 3:
    case 8:
        for (quint32 i = 0; i < count; ++i) {
            const QVariant v = tag.GetValue(int(i));
            Put<quint16>(out, int(2 * i), quint16(type == 3 ? v.toUInt() : quint32(v.toInt())), big);
        }
        break;
    case 4:
    case 9:
    case 13:
        for (quint32 i = 0; i < count; ++i) {
            const QVariant v = tag.GetValue(int(i));
            Put<quint32>(out, int(4 * i), type == 9 ? quint32(v.toInt()) : v.toUInt(), big);
        }
        break;
    case 11:
        for (quint32 i = 0; i < count; ++i) {
            const float f = float(tag.GetValue(int(i)).toDouble());
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            Put<quint32>(out, int(4 * i), bits, big);
        }
        break;
    case 12:
        for (quint32 i = 0; i < count; ++i) {
            const double d = tag.GetValue(int(i)).toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            Put<quint64>(out, int(8 * i), bits, big);
        }
        break;
    // A number read from a fraction is written as that fraction, so that an
    // unchanged value reads back the same. Other numbers (a float's binary
    // fraction, a scaled resolution) keep the approximation in short terms.
    case 5:
        for (quint32 i = 0; i < count; ++i) {
            double d = tag.GetValue(int(i)).toDouble();
            if (!(d > 0)) d = 0; // also NaN
            const URational r = WrittenURational(d);
            Put<quint32>(out, int(8 * i), r.numerator, big);
            Put<quint32>(out, int(8 * i + 4), r.denominator, big);
        }
        break;
    case 10:
        for (quint32 i = 0; i < count; ++i) {
            const double d = tag.GetValue(int(i)).toDouble();
            const Rational r = WrittenRational(d);
            Put<quint32>(out, int(8 * i), quint32(r.numerator), big);
            Put<quint32>(out, int(8 * i + 4), quint32(r.denominator), big);
        }
        break;
    default:
        break;
    }
    return out;
}

void AppendAtEnd(BaseReadWrite& stream, const QByteArray& bytes)
{
    if (!stream.Seek(quint64(stream.Size()))) ThrowSeekError();
    stream.WriteBuffer(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
}

// TIFF and EXIF readers expect word-aligned values and directories.
void AlignToWord(BaseReadWrite& data)
{
    if (data.Size() % 2) AppendAtEnd(data, QByteArray(1, '\0'));
}

void AddToLong(BaseReadWrite& stream, quint64 position, quint32 delta)
{
    quint64 cursor = position;
    const quint32 v = stream.ReadLong(cursor);
    if (!stream.Seek(position)) ThrowSeekError();
    stream.WriteLong(v + delta);
}

quint16 StreamOrder(const BaseReadWrite& stream)
{
    return stream.IsBigEndian() ? 0x4D4D : 0x4949;
}

// Puts the n entries of a finished entry block in ascending tag order (a
// stable sort) and moves the listed value-field positions with them.
void SortEntries(QByteArray& block, int n, bool big, std::vector<unsigned>& fixes)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    auto tagOf = [&](int i) {
        const uchar* p = reinterpret_cast<const uchar*>(block.constData()) + 2 + 12 * i;
        return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tagOf(a) < tagOf(b); });
    std::vector<int> newIndex(static_cast<std::size_t>(n));
    QByteArray sorted = block;
    for (int j = 0; j < n; ++j) {
        newIndex[std::size_t(order[std::size_t(j)])] = j;
        std::memcpy(sorted.data() + 2 + 12 * j, block.constData() + 2 + 12 * order[std::size_t(j)], 12);
    }
    for (unsigned& fix : fixes) {
        const int i = int((fix - 10) / 12);
        fix = unsigned(2 + 12 * newIndex[std::size_t(i)] + 8);
    }
    block = sorted;
}

struct NodeSource
{
    const PContainerNode& node;
    template <typename F> void ForEachValue(F&& f) const
    {
        for (const PDataNode& d : node->dataNodes)
            f(d);
    }
    template <typename F> void ForEachChild(F&& f) const
    {
        for (const PContainerNode& c : node->containers)
            f(c->name, NodeSource{c});
    }
    static bool Convert(const PDataNode& d, PDataNode target, TAG* table, unsigned rows)
    {
        return TagsFileStruct::ValueToTag(d, target, table, rows);
    }
    static bool MakerNote(const PDataNode& d, PDataNode target)
    {
        return MakerNoteToTag(d->name, d.GetValue(0), target);
    }
};

struct SectionSource
{
    const MetaDataSection* section;
    template <typename F> void ForEachValue(F&& f) const
    {
        for (const MetaDataSection::Entry& e : section->values())
            f(e);
    }
    template <typename F> void ForEachChild(F&& f) const
    {
        for (const MetaDataSection::Ptr& s : section->subsections())
            if (s.get()) f(s->name(), SectionSource{s.get()});
    }
    static bool Convert(const MetaDataSection::Entry& e, PDataNode target, TAG* table, unsigned rows)
    {
        return TagsFileStruct::ValueToTag(e, target, table, rows);
    }
    static bool MakerNote(const MetaDataSection::Entry& e, PDataNode target)
    {
        return MakerNoteToTag(e.key, e.value, target);
    }
};

// The tag a directory gets for one value: a row of the GPS table in a GPS
// directory, which takes no other tag; elsewhere a row of the three tables
// or a maker note that may move.
template <typename Source, typename Value>
bool DirectoryTag(const Value& value, PDataNode tag, bool gps, bool big)
{
    // The character-coded texts are held big-endian: a little-endian block
    // gets their two-byte characters turned.
    const auto inOrderWritten = [&tag, big] {
        if (big || tag.GetValue(0).userType() != QMetaType::QByteArray) return;
        tag->values = QList<QVariant>{SwappedCodedText(tag.GetValue(0).toByteArray())};
    };
    if (gps) {
        if (!Source::Convert(value, tag, GpsTagTable, GpsTagRows)) return false;
        if (IsCodedTextTag(tag.GetAttribute("Id").toUInt(), /*gps=*/true)) inOrderWritten();
        return true;
    }
    const bool converted = Source::Convert(value, tag, Ifd0TagTable, Ifd0TagRows) ||
                           Source::Convert(value, tag, ExifTagTable, ExifTagRows) ||
                           Source::Convert(value, tag, InteroperabilityTagTable, InteroperabilityTagRows) ||
                           Source::MakerNote(value, tag);
    if (!converted) return false;
    switch (tag.GetAttribute("Id").toUInt()) {
    case 41730:
        return FitCfaPattern(tag, big);
    case 37510:
        inOrderWritten();
        return true;
    default:
        return true;
    }
}

template <typename Source>
int SaveIfd(const Source& source, BaseReadWrite& out, std::vector<unsigned>& offsets, unsigned nextIfd,
            bool gps = false)
{
    const quint16 order = StreamOrder(out);
    QByteArray entryBytes;
    QByteArray dataBytes;
    QBuffer entryBuffer(&entryBytes);
    QBuffer dataBuffer(&dataBytes);
    entryBuffer.open(QIODevice::ReadWrite);
    dataBuffer.open(QIODevice::ReadWrite);
    TagsFileStruct entries(&entryBuffer, order);
    TagsFileStruct data(&dataBuffer, order);

    entries.WriteWord(0); // the entry count, written when known
    std::vector<unsigned> entryFixes;
    std::vector<unsigned> dataFixes;
    int count = 0;

    source.ForEachValue([&](const auto& value) {
        PDataNode tag;
        // GPS tags count from 0 again: they belong in their own directory
        // only, which takes no other tag.
        if (!DirectoryTag<Source>(value, tag, gps, order == 0x4D4D)) return;
        if (!InlineValue(tag.GetAttribute("Type").toInt(), tag.GetAttribute("Length").toUInt()))
            AlignToWord(data);
        if (const unsigned r = TagsFileStruct::WriteTag(tag, entries, data)) entryFixes.push_back(r);
        ++count;
    });

    source.ForEachChild([&](const QByteArray& name, const auto& child) {
        QByteArray childBytes;
        QBuffer childBuffer(&childBytes);
        childBuffer.open(QIODevice::ReadWrite);
        TagsFileStruct childStream(&childBuffer, order);
        std::vector<unsigned> childOffsets;
        if (SaveIfd(child, childStream, childOffsets, 0, name == "GPS") == 0) return;
        if (const unsigned r =
                TagsFileStruct::WriteIfdTag(name, childStream, childOffsets, entries, data, dataFixes)) {
            entryFixes.push_back(r);
            ++count;
        }
    });

    if (count == 0) return 0;

    SortEntries(entryBytes, count, entries.IsBigEndian(), entryFixes);
    const quint32 base = quint32(out.Size());
    if (!entries.Seek(0)) ThrowSeekError();
    entries.WriteWord(quint16(count));
    if (!entries.Seek(quint64(entries.Size()))) ThrowSeekError();
    entries.WriteLong(nextIfd);
    const quint32 head = quint32(entries.Size());
    for (unsigned p : entryFixes) {
        AddToLong(entries, p, base + head);
        offsets.push_back(base + p);
    }
    for (unsigned q : dataFixes) {
        AddToLong(data, q, base + head);
        offsets.push_back(base + head + q);
    }
    AppendAtEnd(entries, dataBytes);
    out.WriteBuffer(reinterpret_cast<const quint8*>(entryBytes.constData()), entryBytes.size());
    return count;
}

} // namespace

bool TagsFileStruct::ValueToTag(const PDataNode& source, PDataNode target, TAG* table, unsigned rows)
{
    // A node read from a file holds one value per element; all of them make
    // the numbers, as a list value does in a metadata section.
    const QList<QVariant>& values = source->values;
    const QVariant first = source.GetValue(0);
    const QVariant numbers = values.size() > 1 ? QVariant(QVariantList(values)) : first;
    return ConvertValue(source->name, first, numbers, target, table, rows);
}

bool TagsFileStruct::ValueToTag(const MetaDataSection::Entry& source, PDataNode target, TAG* table,
                                unsigned rows)
{
    return ConvertValue(source.key, source.value, source.value, target, table, rows);
}

bool TagsFileStruct::HasWritableRow(const QByteArray& name, bool gps)
{
    // Keep in step with DirectoryTag: the tables it searches for each directory.
    if (gps) return FindRow(name, GpsTagTable, GpsTagRows);
    return FindRow(name, Ifd0TagTable, Ifd0TagRows) || FindRow(name, ExifTagTable, ExifTagRows) ||
           FindRow(name, InteroperabilityTagTable, InteroperabilityTagRows);
}

namespace {

// The EXIF versions that added the tags written after 2.2.
QByteArray AddedIn(quint16 tag)
{
    if (tag == 42240) return "0221";
    if ((tag >= 34864 && tag <= 34869) || (tag >= 42032 && tag <= 42037)) return "0230";
    if ((tag >= 36880 && tag <= 36882) || (tag >= 37888 && tag <= 37893)) return "0231";
    return "0220";
}

QByteArray LatestVersion(const QByteArrayList& names)
{
    QByteArray version = "0220";
    for (const QByteArray& name : names)
        if (const TAG* row = FindRow(name, ExifTagTable, ExifTagRows))
            version = std::max(version, AddedIn(row->tag));
    return version;
}

} // namespace

QByteArray TagsFileStruct::ExifVersionFor(const PContainerNode& exif)
{
    QByteArrayList names;
    if (exif)
        for (const PDataNode& node : exif->dataNodes)
            names << node->name;
    return LatestVersion(names);
}

QByteArray TagsFileStruct::ExifVersionFor(const MetaDataSection& exif)
{
    QByteArrayList names;
    for (const MetaDataSection::Entry& entry : exif.values())
        names << entry.key;
    return LatestVersion(names);
}

bool TagsFileStruct::ValueToDirectoryTag(const PDataNode& source, PDataNode target, quint16 order)
{
    return DirectoryTag<NodeSource>(source, target, /*gps=*/false, order == 0x4D4D);
}

unsigned TagsFileStruct::WriteTag(PDataNode tag, BaseReadWrite& entries, BaseReadWrite& data)
{
    const quint32 count = tag.GetAttribute("Length").toUInt();
    const quint16 id = quint16(tag.GetAttribute("Id").toUInt());
    const quint16 type = quint16(tag.GetAttribute("Type").toUInt());
    const QByteArray values = EncodeValues(tag, type, count, entries.IsBigEndian());

    if (!entries.Seek(quint64(entries.Size()))) ThrowSeekError();
    entries.WriteWord(id);
    entries.WriteWord(type);
    entries.WriteLong(count);
    if (InlineValue(type, count)) {
        QByteArray field = values;
        field.resize(4);
        for (int i = values.size(); i < 4; ++i)
            field[i] = '\0';
        entries.WriteBuffer(reinterpret_cast<const quint8*>(field.constData()), 4);
        return 0;
    }
    const unsigned r = unsigned(entries.Size());
    entries.WriteLong(quint32(data.Size()));
    AppendAtEnd(data, values);
    return r;
}

unsigned TagsFileStruct::WriteIfdTag(const QByteArray& name, BaseReadWrite& sub,
                                     std::vector<unsigned>& subOffsets, BaseReadWrite& entries,
                                     BaseReadWrite& data, std::vector<unsigned>& dataOffsets)
{
    quint16 id = 0;
    if (name == "EXIF")
        id = 34665;
    else if (name == "GPS")
        id = 34853;
    else if (name == "Interoperability")
        id = 40965;
    else
        return 0;
    AlignToWord(data);
    if (!entries.Seek(quint64(entries.Size()))) ThrowSeekError();
    entries.WriteWord(id);
    entries.WriteWord(4);
    entries.WriteLong(1);
    const unsigned r = unsigned(entries.Size());
    const quint32 p = quint32(data.Size());
    entries.WriteLong(p);
    for (unsigned q : subOffsets) {
        AddToLong(sub, q, p);
        dataOffsets.push_back(p + q);
    }
    if (!sub.Seek(0)) ThrowSeekError();
    AppendAtEnd(data, sub.ReadAll());
    return r;
}

int TagsFileStruct::SaveTiffIfd(const PContainerNode& directory, BaseReadWrite& out,
                                std::vector<unsigned>& offsets, unsigned nextIfd)
{
    return SaveIfd(NodeSource{directory}, out, offsets, nextIfd);
}

QByteArray TagsFileStruct::SaveTiffBlock(const PContainerNode& ifd0)
{
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct stream(&buffer, 0x4D4D);
    stream.WriteWord(stream.ByteOrder());
    stream.WriteWord(42);
    stream.WriteLong(8);
    std::vector<unsigned> offsets;
    if (SaveTiffIfd(ifd0, stream, offsets, 0) <= 0) return QByteArray();
    return tiff;
}

int TagsFileStruct::SaveTiffIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                                std::vector<unsigned>& offsets, unsigned nextIfd)
{
    if (!section.get()) return 0;
    return SaveIfd(SectionSource{section.get()}, out, offsets, nextIfd);
}

int TagsFileStruct::SaveGpsIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                               std::vector<unsigned>& offsets)
{
    if (!section.get()) return 0;
    return SaveIfd(SectionSource{section.get()}, out, offsets, 0, /*gps=*/true);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
