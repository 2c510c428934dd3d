// The tag engine's entry decoder, header reader and naming operations.
#include "formats/tags/TagsFileStruct.h"

#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagNames.h"
#include "formats/tags/TagsPrivate.h"

#include <QDateTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace TagsPrivate;

TagsFileStruct::TagsFileStruct(QIODevice* device, quint16 byteOrder) : BaseReadWrite(device, byteOrder) {}

TagsFileStruct::~TagsFileStruct() = default;

void TagsFileStruct::ReadMakerNote(PContainerNode, unsigned, unsigned) {}

void TagsFileStruct::ReadDNGPrivateData(PContainerNode, unsigned) {}

void TagsFileStruct::SetMakerNoteDescription(PDataNode node)
{
    node->name = UnknownTagName(node.GetAttribute("Id").toUInt());
}

void TagsFileStruct::SetDNGDescription(PDataNode node)
{
    node->name = UnknownTagName(node.GetAttribute("Id").toUInt());
}

quint16 TagsFileStruct::ReadFormat()
{
    if (!Seek(0)) ThrowSeekError();
    const quint16 order = ReadWord();
    SetByteOrder(order);
    return order;
}

namespace {

quint16 Word(const uchar* p, bool big)
{
    return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
}

quint32 Long(const uchar* p, bool big)
{
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

quint64 LongLong(const uchar* p, bool big)
{
    return big ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
}

float Float(const uchar* p, bool big)
{
    const quint32 bits = Long(p, big);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double Double(const uchar* p, bool big)
{
    const quint64 bits = LongLong(p, big);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The element size of each field type, 0 for type 0 (no data of its own).
constexpr int kElementSize[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};

} // namespace

int TagElementSize(int type)
{
    return type >= 0 && type <= 13 ? kElementSize[type] : 0;
}

void TagsFileStruct::GetTiffTag(PDataNode node, int base)
{
    const quint16 tag = ReadWord();
    const quint16 type = ReadWord();
    if (type > 13) ThrowBadTag();
    quint32 count = ReadLong();
    if (count == 0) count = 1;
    node.SetAttribute("Id", int(tag));
    node.SetAttribute("Type", int(type));
    node.SetAttribute("Length", uint(count));

    const qint64 fieldPosition = Position();
    uchar field[4];
    if (ReadBuffer(field, 4) != 4) {
        if (type == 6) ThrowBadTag();
        ThrowReadError();
    }
    const bool big = IsBigEndian();
    const quint32 word = Long(field, big);
    const qint64 at = qint64(base) + qint64(word);

    // Tags read as a plain offset whatever their type.
    const bool offsetWord =
        tag == 37500 || tag == 29217 || tag == 50740 || tag == 29264 || (tag == 33723 && type == 4);
    const quint64 bytes = quint64(count) * quint64(TagElementSize(type));
    // Values longer than the field lie elsewhere, and any number of entries may point at the
    // same ones: they are weighed against the block as a whole, before anything is read.
    const bool outOfLine = !offsetWord && bytes > 4;
    const bool byteBlock = type == 1 || type == 2 || type == 6 || type == 7;
    if (outOfLine) {
        // Values outside the stream cost nothing but their entry: the entry
        // is left out, and the walk goes on with the next.
        if (const char* unreadable = UnreadableBlockText(*this, at, bytes, byteBlock)) {
            ChargeEntry(0, 0);
            throw UnreadableTagValue(FileFormatError::Translated(unreadable).Message());
        }
    }
    ChargeEntry(outOfLine ? bytes : 0, outOfLine && !byteBlock ? count : 0);
    if (offsetWord) {
        node.AddValue(uint(word));
        node.SetAttribute("Offset", uint(quint32(at)));
        return;
    }

    switch (type) {
    case 0:
        node.AddValue(uint(word));
        break;
    case 1:
    case 2:
    case 7:
        if (count <= 4) {
            node.AddValue(QByteArray(reinterpret_cast<const char*>(field), 4));
        } else {
            node.SetAttribute("Offset", qulonglong(at));
            node.AddValue(ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/true));
        }
        break;
    case 6:
        if (count <= 4)
            node.AddValue(QByteArray(reinterpret_cast<const char*>(field), int(count)));
        else
            node.AddValue(ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/true));
        break;
    case 3:
    case 8: {
        auto add = [&](quint16 v) { node.AddValue(type == 3 ? int(v) : int(qint16(v))); };
        if (count <= 2) {
            add(Word(field, big));
            if (count == 2) add(Word(field + 2, big));
        } else {
            const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
            const uchar* p = reinterpret_cast<const uchar*>(block.constData());
            for (quint32 i = 0; i < count; ++i)
                add(Word(p + 2 * i, big));
        }
        break;
    }
    case 4:
    case 13:
        if (count == 1) {
            node.AddValue(uint(word));
            node.SetAttribute("Offset", uint(quint32(at)));
        } else {
            const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
            const uchar* p = reinterpret_cast<const uchar*>(block.constData());
            for (quint32 i = 0; i < count; ++i)
                node.AddValue(uint(Long(p + 4 * i, big)));
        }
        break;
    case 9:
        if (count == 1) {
            node.AddValue(int(qint32(word)));
        } else {
            const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
            const uchar* p = reinterpret_cast<const uchar*>(block.constData());
            for (quint32 i = 0; i < count; ++i)
                node.AddValue(int(qint32(Long(p + 4 * i, big))));
        }
        break;
    case 5:
    case 10: {
        const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
        const uchar* p = reinterpret_cast<const uchar*>(block.constData());
        for (quint32 i = 0; i < count; ++i) {
            const quint32 n = Long(p + 8 * i, big);
            const quint32 d = Long(p + 8 * i + 4, big);
            double v = type == 5 ? double(n) / double(d) : double(qint32(n)) / double(qint32(d));
            if (std::isnan(v)) v = 0.0;
            node.AddValue(v);
        }
        break;
    }
    case 11:
        if (count == 1) {
            node.AddValue(Float(field, big));
        } else {
            const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
            const uchar* p = reinterpret_cast<const uchar*>(block.constData());
            for (quint32 i = 0; i < count; ++i)
                node.AddValue(Float(p + 4 * i, big));
        }
        break;
    case 12: {
        const QByteArray block = ReadBlockAt(*this, at, bytes, /*shortIsBadTag=*/false);
        const uchar* p = reinterpret_cast<const uchar*>(block.constData());
        for (quint32 i = 0; i < count; ++i)
            node.AddValue(Double(p + 8 * i, big));
        break;
    }
    }

    // An IPTC-NAA entry stored as bytes (as most writers store it) hands the
    // IPTC parser the position of its data; SetDescription sizes it.
    if (tag == 33723 && !node.GetAttribute("Offset").isValid())
        node.SetAttribute("Offset", qulonglong(bytes <= 4 ? fieldPosition : at));
}

namespace {

// EXIF dates carry no zone. They are held as UTC so that the wall-clock
// fields survive unchanged, also at an hour that a daylight-saving change
// skips in the local zone. The fixed form is read digit by digit: Qt's
// format parser consults the local time zone on every call.
QDateTime ParseExifDateTime(const QVariant& value)
{
    QByteArray text =
        value.userType() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toLatin1();
    const int zero = text.indexOf('\0');
    if (zero >= 0) text.truncate(zero);
    if (!IsExifDateText(text)) return QDateTime();
    auto number = [&](int at, int digits) {
        int v = 0;
        for (int i = 0; i < digits; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

void TagsFileStruct::SetDescription(PDataNode node)
{
    const quint32 id = node.GetAttribute("Id").toUInt();
    const char* name = MainTagName(id);
    if (!name) {
        node->name = UnknownTagName(id);
        return;
    }
    node->name = name;
    switch (id) {
    case 306:
    case 36867:
    case 36868:
        node.SetAttribute("Type", TIFF_DATETIME);
        node.SetAttribute("Length", 1);
        node.SetValue(ParseExifDateTime(node.GetValue(0)));
        break;
    case 37510:
        if (!IsBigEndian() && node.GetAttribute("Type").toInt() == 7)
            node.SetValue(SwappedCodedText(node.GetValue(0).toByteArray()));
        break;
    case 33723: {
        const int type = node.GetAttribute("Type").toInt();
        const quint64 length = node.GetAttribute("Length").toUInt();
        if (type == 4) {
            node.SetAttribute("Offset", node.GetValue(0).toUInt());
            node.SetAttribute("Length", uint(quint32(4 * length)));
        } else {
            // Stored as bytes, words or anything else: the data's own size.
            const quint64 size = length * quint64(TagElementSize(type));
            node.SetAttribute("Length", uint(size > 0xFFFFFFFFull ? 0xFFFFFFFFu : quint32(size)));
        }
        break;
    }
    default:
        break;
    }
}

void TagsFileStruct::SetGPSDescription(PDataNode node)
{
    const quint32 id = node.GetAttribute("Id").toUInt();
    const char* name = GpsTagName(id);
    node->name = name ? QByteArray(name) : UnknownTagName(id);
    // Held big-endian, as a UserComment is.
    if (IsCodedTextTag(id, /*gps=*/true) && !IsBigEndian() && node.GetAttribute("Type").toInt() == 7)
        node.SetValue(SwappedCodedText(node.GetValue(0).toByteArray()));
}

void TagsFileStruct::SetQorvaDescription(PDataNode node)
{
    const quint32 id = node.GetAttribute("Id").toUInt();
    if (const char* name = QorvaTagName(id))
        node->name = name;
    else
        SetDescription(node);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
