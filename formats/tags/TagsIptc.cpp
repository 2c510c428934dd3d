// IPTC-IIM records: the Photoshop resource that carries them, the parser of
// records 1 and 2 into the node tree, and the writer of the section "IPTC".
// IIM numbers are big-endian whatever the stream's own order.
#include "formats/tags/TagsFileStruct.h"

#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagNames.h"
#include "formats/tags/TagsPrivate.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <climits>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace TagsPrivate;

namespace {

constexpr quint16 kBigEndian = 0x4D4D;
// IIM's escape sequence for UTF-8 in dataset 1:90.
const QByteArray kUtf8Marker("\x1B\x25\x47", 3);
// Values this long no longer fit the 15 bits of the standard length word.
constexpr int kExtendedThreshold = 0x8000;

// Switches a stream to big-endian for one call and restores its order and,
// when asked, its position on every way out.
class BigEndianScope
{
public:
    BigEndianScope(BaseReadWrite& stream, bool restorePosition)
        : m_stream(stream), m_order(stream.ByteOrder()), m_position(restorePosition ? stream.Position() : -1)
    {
        m_stream.SetByteOrder(kBigEndian);
    }
    ~BigEndianScope()
    {
        m_stream.SetByteOrder(m_order);
        if (m_position >= 0) m_stream.Seek(quint64(m_position));
    }

private:
    BaseReadWrite& m_stream;
    quint16 m_order;
    qint64 m_position;
};

QByteArray UpToZero(QByteArray bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return bytes;
}

bool IsDateDataset(quint32 id)
{
    return id == 0x2001E || id == 0x20025 || id == 0x20037 || id == 0x2003E;
}

bool IsTimeDataset(quint32 id)
{
    return id == 0x20023 || id == 0x20026 || id == 0x2003C || id == 0x2003F;
}

bool IsDigits(const QString& text, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "HH:mm:ss+hh:mm": a time of day with the zone it was given in.
bool IsZonedTime(const QString& text)
{
    return text.size() == 14 && QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss")).isValid() &&
           (text[8] == '+' || text[8] == '-') && IsDigits(text, 9, 2) && text[11] == ':' &&
           IsDigits(text, 12, 2) && text.midRef(9, 2).toInt() <= 23 && text.midRef(12, 2).toInt() <= 59;
}

// A time dataset's value: IIM's "HHMMSS+HHMM" keeps its zone, as the text
// "HH:mm:ss+hh:mm" that the writer turns back, for the zone makes the
// instant; a time without a zone (or with a damaged one) is the clock alone.
QVariant IptcTime(const QVariant& value)
{
    if (value.userType() == QMetaType::QTime) return value;
    const QString text = value.toString();
    if (IsZonedTime(text)) return text;
    const QTime time = QTime::fromString(text.left(6), QStringLiteral("HHmmss"));
    const QString zoned = time.toString(QStringLiteral("HH:mm:ss")) + text.mid(6, 3) + ':' + text.mid(9, 2);
    if (time.isValid() && text.size() == 11 && IsZonedTime(zoned)) return zoned;
    return time;
}

// Reads an image resource up to its data: the signature, the id, the name
// with its pad and the data size, rounded up to even. False where the bytes
// are no resource; read errors are thrown.
bool ReadResourceHeader(BaseReadWrite& stream, quint16& id, quint64& padded)
{
    if (stream.Read(4) != "8BIM") return false;
    id = stream.ReadWord();
    const quint8 nameLength = stream.GetChar();
    // The length byte and the name together take an even number of bytes.
    if (!stream.Skip(qint64(nameLength | 1)) || stream.Position() > stream.Size()) return false;
    const quint64 size = stream.ReadLong();
    padded = (size + 1) & ~quint64(1);
    return true;
}

bool RebuiltResource(quint16 id)
{
    switch (id) {
    case 0x0404: // IPTC-NAA records
    case 0x0425: // their digest
    case 0x0409: // thumbnails
    case 0x040C:
    case 0x040F: // ICC profile
    case 0x0422: // EXIF data
    case 0x0423:
    case 0x0424: // XMP
        return true;
    default:
        return false;
    }
}

} // namespace

bool TagsFileStruct::ReadPhotoshopResources(PContainerNode root)
{
    // Every resource the block holds is kept, however many: each takes at
    // least its 12 bytes of header from the block, so the values cost what
    // the block's bytes do (a catalogue photograph carries hundreds of
    // clipping paths).
    PContainerNode kept("PhotoshopResources");
    QHash<quint16, int> seen;
    {
        BigEndianScope order(*this, /*restorePosition=*/true);
        try {
            // As in ReadIPTC, anything that is no resource ends the walk.
            for (;;) {
                const qint64 start = Position();
                quint16 id = 0;
                quint64 padded = 0;
                if (!ReadResourceHeader(*this, id, padded)) break;
                if (padded > quint64(Size() - Position())) break;
                const qint64 end = Position() + qint64(padded);
                if (!RebuiltResource(id)) {
                    SeekOrThrow(*this, start);
                    const QByteArray record = Read(end - start);
                    if (record.size() != end - start) break;
                    AddPhotoshopResource(kept, seen, id, record);
                }
                SeekOrThrow(*this, end);
            }
        } catch (...) {
        }
    }
    if (kept->dataNodes.empty()) return false;
    root.AddNode(kept);
    return true;
}

void TagsFileStruct::AddPhotoshopResource(PContainerNode resources, QHash<quint16, int>& seen, quint16 id,
                                          const QByteArray& record)
{
    const int n = ++seen[id];
    QByteArray key = QByteArray::number(id);
    if (n > 1) key += '-' + QByteArray::number(n);
    resources.AddNode(PDataNode(key, record));
}

QByteArray TagsFileStruct::GuidesResource(const shared_ptr<MetaData>& metadata)
{
    if (!metadata.get() || !metadata->IsExistSection("/QORVA")) return QByteArray();
    const MetaDataSection::Ptr& section = metadata->GetSection("/QORVA");
    if (!section.get()) return QByteArray();
    auto guides = [&](const char* key) {
        std::vector<double> values;
        if (!section->IsExistValue(key)) return values;
        const QStringList parts = section->GetValue(key).toString().split(';', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            bool ok = false;
            const double value = part.toDouble(&ok);
            if (ok) values.push_back(value);
        }
        return values;
    };
    const std::vector<double> horizontal = guides("GuidelinesHorz");
    const std::vector<double> vertical = guides("GuidelinesVert");
    const quint32 count = quint32(horizontal.size() + vertical.size());
    if (count == 0) return QByteArray();
    QByteArray record;
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite out(&buffer, 0x4D4D);
    out.WriteBuffer(reinterpret_cast<const quint8*>("8BIM"), 4);
    out.WriteWord(0x0408);
    out.WriteWord(0); // empty name and its pad byte
    out.WriteLong(16 + 5 * count);
    // The version, the grid (576 is 18 pixels in 1/32 pixel) and the count.
    out.WriteLong(1);
    out.WriteLong(576);
    out.WriteLong(576);
    out.WriteLong(count);
    auto writeGuide = [&](double value, quint8 direction) {
        const double scaled = std::min(std::max(value * 32.0, 0.0), 4294967295.0);
        out.WriteLong(quint32(scaled));
        out.PutChar(direction);
    };
    for (double value : horizontal)
        writeGuide(value, 1);
    for (double value : vertical)
        writeGuide(value, 0);
    if (count & 1) out.PutChar(0);
    return record;
}

QByteArray TagsFileStruct::PhotoshopResources(const shared_ptr<MetaData>& metadata)
{
    QByteArray block;
    if (!metadata.get()) return block;
    bool guides = false;
    const MetaDataSection::Ptr& section = metadata->GetSection("/PhotoshopResources");
    if (section.get()) {
        for (const MetaDataSection::Entry& entry : section->values()) {
            const QByteArray record = entry.value.toByteArray();
            // Only whole records of even length go back: a value that is no
            // record would end every reader's walk.
            if (record.size() >= 12 && record.startsWith("8BIM") && record.size() % 2 == 0) {
                block += record;
                guides = guides || (record[4] == '\x04' && record[5] == '\x08');
            }
        }
    }
    // The guides a PSD file gave, which the document holds as its own.
    if (!guides) block += GuidesResource(metadata);
    return block;
}

QByteArray TagsFileStruct::IptcDigestResource(const QByteArray& iim)
{
    const QByteArray digest = QCryptographicHash::hash(iim, QCryptographicHash::Md5);
    // The signature, the id, an empty name with its pad and the size.
    return QByteArray("8BIM\x04\x25\0\0\0\0\0\x10", 12) + digest;
}

bool TagsFileStruct::Find8BIMSegment(QByteArray& data, quint16 id)
{
    try {
        quint16 found = 0;
        quint64 padded = 0;
        if (!ReadResourceHeader(*this, found, padded) || found != id) return false;
        if (padded == 0) return false;
        if (padded > quint64(Size() - Position())) return false;
        data = Read(qint64(padded));
        return quint64(data.size()) == padded;
    } catch (...) {
        return false;
    }
}

bool TagsFileStruct::ReadIPTC(PContainerNode root)
{
    QByteArray data;
    {
        BigEndianScope order(*this, /*restorePosition=*/false);
        // Editors write their other resources (resolution, print flags,
        // slices) before the IPTC one, so the block is walked resource by
        // resource until 0x0404 comes; anything that is no resource ends it.
        try {
            for (;;) {
                const qint64 start = Position();
                quint16 id = 0;
                quint64 padded = 0;
                if (!ReadResourceHeader(*this, id, padded)) return false;
                if (id == 0x0404) {
                    SeekOrThrow(*this, start);
                    if (!Find8BIMSegment(data, 0x0404)) return false;
                    break;
                }
                if (padded > quint64(Size() - Position()) || !Skip(qint64(padded))) return false;
            }
        } catch (...) {
            return false;
        }
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct block(&buffer, kBigEndian);
    return block.ParseIPTC(root, 0, unsigned(data.size()));
}

bool TagsFileStruct::ParseIPTC(PContainerNode parent, unsigned start, unsigned length)
{
    PContainerNode iptc = parent.GetSubContainer("IPTC");
    if (!iptc) {
        iptc->name = "IPTC";
        parent.AddNode(iptc);
    }
    // The node of each dataset id, found without a search of the container
    // for each of the block's datasets; a block of many names them again and again.
    QHash<quint32, PDataNode> nodes;
    for (const PDataNode& node : iptc->dataNodes) {
        const QVariant id = node.GetAttribute("Id");
        if (id.isValid() && !nodes.contains(id.toUInt())) nodes.insert(id.toUInt(), node);
    }
    BigEndianScope order(*this, /*restorePosition=*/true);
    try {
        SeekOrThrow(*this, start);
        bool utf8 = false;
        quint64 remaining = length;
        while (remaining > 4) {
            const qint64 datasetStart = Position();
            const quint16 marker = ReadWord();
            const quint8 dataset = GetChar();
            const quint16 lengthWord = ReadWord();
            quint64 k = 0;
            quint64 n = lengthWord;
            if (lengthWord & 0x8000) {
                k = lengthWord & 0x7FFF;
                // IIM allows up to four length octets; zero or more is damage, not data.
                if (k == 0 || k > 4) break;
                n = 0;
                for (quint64 i = 0; i < k; ++i)
                    n = (n << 8) | GetChar();
            }
            const quint64 used = 5 + k + n;
            // A dataset running past its block ends the parse before its data is read.
            if (used > remaining) break;
            const qint64 dataStart = Position();
            if (n > quint64(Size() - dataStart)) ThrowReadError();

            if (marker == 0x1C01 || marker == 0x1C02) {
                const quint32 id = quint32(marker & 0xFF) << 16 | dataset;
                const auto found = nodes.constFind(id);
                PDataNode node = found != nodes.constEnd() ? found.value() : PDataNode();
                if (found == nodes.constEnd()) {
                    node.SetAttribute("Id", uint(id));
                    // Named before it is added: a container finds its nodes by
                    // the names they came with.
                    const IptcDataset* row = FindIptcDataset(id);
                    node->name = row ? QByteArray(row->name) : UnknownTagName(id);
                    iptc.AddNode(node);
                    nodes.insert(id, node);
                }
                if (dataset == 0) {
                    // The version word; a dataset too short to hold one reads as version 0.
                    node.AddValue(n >= 2 ? int(ReadWord()) : 0);
                } else if (marker == 0x1C01) {
                    if (dataset == 90) {
                        const QByteArray bytes = ReadBlockAt(*this, dataStart, n, /*shortIsBadTag=*/false);
                        node.AddValue(bytes);
                        if (bytes == kUtf8Marker) utf8 = true;
                    }
                } else {
                    const QByteArray bytes =
                        UpToZero(ReadBlockAt(*this, dataStart, n, /*shortIsBadTag=*/false));
                    node.AddValue(utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
                }
                SetIPTCDescription(node);
            }
            // Each dataset is left by its declared size, whatever its reading took.
            SeekOrThrow(*this, datasetStart + qint64(used));
            remaining -= used;
        }
    } catch (...) {
        return false;
    }
    return true;
}

void TagsFileStruct::SetIPTCDescription(PDataNode node)
{
    const quint32 id = node.GetAttribute("Id").toUInt();
    const IptcDataset* row = FindIptcDataset(id);
    node->name = row ? QByteArray(row->name) : UnknownTagName(id);
    // A repeated date or time dataset finds its first value converted already.
    const QVariant first = node.GetValue(0);
    if (IsDateDataset(id)) {
        node.SetAttribute("Type", 16);
        node.SetAttribute("Length", 1);
        node.SetValue(first.userType() == QMetaType::QDate
                          ? first
                          : QVariant(QDate::fromString(first.toString(), QStringLiteral("yyyyMMdd"))));
    } else if (IsTimeDataset(id)) {
        node.SetAttribute("Type", 17);
        node.SetAttribute("Length", 1);
        node.SetValue(IptcTime(first));
    }
}

bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned& id)
{
    static const QHash<QByteArray, unsigned> ids = [] {
        QHash<QByteArray, unsigned> map;
        for (const IptcDataset& row : IptcDatasets())
            if (row.written) map.insert(row.name, row.id);
        return map;
    }();
    const auto it = ids.constFind(entry.key);
    if (it == ids.constEnd()) return false;
    id = it.value();
    return true;
}

namespace {

// Text without the 1:90 escape is 8-bit Latin-1 both ways; byte arrays are
// written as they are, so text read from a file goes back byte for byte.
QByteArray Text(const QVariant& value, bool utf8)
{
    if (value.userType() == QMetaType::QByteArray) return value.toByteArray();
    const QString text = value.toString();
    return utf8 ? text.toUtf8() : text.toLatin1();
}

qint64 WriteDataset(BaseReadWrite& out, quint32 id, const QByteArray& data)
{
    out.WriteWord(quint16(0x1C00 + (id >> 16)));
    out.PutChar(quint8(id & 0xFF));
    qint64 written = 3;
    if (data.size() < kExtendedThreshold) {
        out.WriteWord(quint16(data.size()));
        written += 2;
    } else {
        // IIM's extended form: bit 15 and the number of length octets, then the length.
        out.WriteWord(0x8004);
        out.WriteLong(quint32(data.size()));
        written += 6;
    }
    written += out.WriteBuffer(reinterpret_cast<const quint8*>(data.constData()), data.size());
    return written;
}

// Ints are 16-bit words, dates "yyyyMMdd", times "HHmmss" with their zone
// ("+0000" for a time that carries none), anything else text.
QByteArray DatasetData(quint32 id, const QVariant& value, bool utf8)
{
    if (IsTimeDataset(id) && value.userType() == QMetaType::QString && IsZonedTime(value.toString())) {
        const QString text = value.toString();
        return (text.left(2) + text.mid(3, 2) + text.mid(6, 2) + text.mid(8, 3) + text.mid(12, 2)).toLatin1();
    }
    switch (value.userType()) {
    case QMetaType::Int: {
        const quint16 word = quint16(value.toInt());
        QByteArray data(2, '\0');
        data[0] = char(word >> 8);
        data[1] = char(word & 0xFF);
        return data;
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HHmmss")).toLatin1() + "+0000";
    default:
        return Text(value, utf8);
    }
}

QVariantList Elements(const QVariant& value)
{
    return value.userType() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
}

} // namespace

QByteArrayList UnwrittenIptcDatasets(const shared_ptr<MetaData>& metadata)
{
    QByteArrayList names;
    const MetaDataSection::Ptr& section = metadata ? metadata->GetSection("IPTC") : MetaDataSection::Ptr();
    if (!section) return names;
    for (const MetaDataSection::Entry& entry : section->values()) {
        // The character set is written as the escape the texts are encoded
        // by, or not at all where they are Latin-1.
        if (entry.key == "CodeCharacterSet") continue;
        unsigned id = 0;
        const QVariantList elements = Elements(entry.value);
        const bool valued = std::any_of(elements.begin(), elements.end(),
                                        [](const QVariant& element) { return element.isValid(); });
        if (!GetIPTCId(entry, id) || !valued) names << "IPTC:" + entry.key;
    }
    return names;
}

int TagsFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata.get()) return 0;
    BigEndianScope order(*this, /*restorePosition=*/false);
    try {
        const MetaDataSection::Ptr& section = metadata->GetSection("IPTC");
        if (!section.get()) return 0;
        qint64 total = 0;
        bool utf8 = false;
        // A block read with the escape repeated holds it as a list.
        const QVariant charset = section->GetValue("CodeCharacterSet");
        const QVariantList charsets =
            charset.userType() == QMetaType::QVariantList ? charset.toList() : QVariantList{charset};
        bool marked = false;
        for (const QVariant& c : charsets)
            marked = marked || (c.isValid() && c.toByteArray() == kUtf8Marker);
        if (marked) {
            total += WriteDataset(*this, 0x1005A, kUtf8Marker);
            utf8 = true;
        }
        for (const MetaDataSection::Entry& entry : section->values()) {
            unsigned id = 0;
            if (!GetIPTCId(entry, id)) continue;
            // A repeated dataset: one dataset per element, each written by its own kind.
            for (const QVariant& element : Elements(entry.value))
                if (element.isValid()) total += WriteDataset(*this, id, DatasetData(id, element, utf8));
        }
        return total > INT_MAX ? 0 : int(total);
    } catch (...) {
        return 0;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
