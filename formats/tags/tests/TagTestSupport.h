// Shared pieces of the tag engine tests: a byte builder for TIFF structures
// in either byte order, a tag engine over a byte array, and a text rendering
// of a node tree that a test can compare with what it expects.
#pragma once

#include "document/metadata/NodeTree.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace TagTest {

using namespace Qorva::Document::FileFormat;

constexpr quint16 II = 0x4949;
constexpr quint16 MM = 0x4D4D;

inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// An IPTC dataset as stored: its marker, record and number, a two-byte
// length and the data.
inline QByteArray IptcDatasetBytes(int record, int dataset, const QByteArray& data)
{
    QByteArray b;
    b.append(char(0x1C)).append(char(record)).append(char(dataset));
    b.append(char(data.size() >> 8)).append(char(data.size() & 0xFF));
    return b + data;
}

// A Photoshop image resource as stored: its signature and id, an empty name,
// a four-byte length and the data, padded to an even length.
inline QByteArray ImageResourceBytes(quint16 id, const QByteArray& data)
{
    QByteArray bytes("8BIM");
    bytes.append(char(id >> 8)).append(char(id & 0xFF)).append(2, '\0');
    const int n = data.size();
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    bytes += data;
    if (n % 2) bytes.append('\0');
    return bytes;
}

// Bytes written in one byte order; writes past the end grow the block with zeros.
class Builder
{
public:
    explicit Builder(quint16 order) : m_big(order == MM) {}
    bool big() const { return m_big; }
    const QByteArray& data() const { return m_data; }
    int size() const { return m_data.size(); }

    Builder& At(int position)
    {
        if (m_data.size() < position) m_data.append(QByteArray(position - m_data.size(), '\0'));
        m_pos = position;
        return *this;
    }
    Builder& Raw(const QByteArray& bytes)
    {
        At(m_pos);
        if (m_data.size() < m_pos + bytes.size()) m_data.resize(m_pos + bytes.size());
        std::memcpy(m_data.data() + m_pos, bytes.constData(), std::size_t(bytes.size()));
        m_pos += bytes.size();
        return *this;
    }
    Builder& U8(quint8 v) { return Raw(QByteArray(1, char(v))); }
    Builder& U16(quint16 v) { return Number(v, 2); }
    Builder& U32(quint32 v) { return Number(v, 4); }
    Builder& U64(quint64 v) { return Number(v, 8); }
    Builder& F32(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Builder& F64(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return U64(bits);
    }
    // The TIFF header with the offset of IFD0.
    Builder& Header(quint32 ifd0)
    {
        At(0);
        Raw(m_big ? "MM" : "II");
        U16(42);
        return U32(ifd0);
    }
    // One 12-byte entry whose value field holds a number.
    Builder& Entry(quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        return U16(tag).U16(type).U32(count).U32(value);
    }
    // One entry whose value field holds these bytes (padded to four).
    Builder& EntryBytes(quint16 tag, quint16 type, quint32 count, QByteArray field)
    {
        field.append(QByteArray(4, '\0'));
        return U16(tag).U16(type).U32(count).Raw(field.left(4));
    }
    // An entry of one or two SHORT values, inline.
    Builder& EntryShort(quint16 tag, quint16 a, quint16 b = 0, quint32 count = 1)
    {
        return U16(tag).U16(3).U32(count).U16(a).U16(b);
    }
    // The start of a directory at position: its entry count.
    Builder& Directory(int position, quint16 count) { return At(position).U16(count); }
    // The next-directory field after `count` entries of the directory at position.
    Builder& Next(int directory, quint16 count, quint32 next)
    {
        return At(directory + 2 + 12 * count).U32(next);
    }

private:
    Builder& Number(quint64 v, int size)
    {
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i) {
            const int shift = m_big ? 8 * (size - 1 - i) : 8 * i;
            b[i] = char((v >> shift) & 0xFF);
        }
        return Raw(b);
    }

    bool m_big;
    QByteArray m_data;
    int m_pos = 0;
};

// A tag engine over a copy of the bytes, read-only (a writable buffer would
// grow when a read seeks past its end).
struct Engine
{
    Engine(const QByteArray& bytes, quint16 order) : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
        tags = std::make_unique<TagsFileStruct>(&buffer, order);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<TagsFileStruct> tags;
};

// A memory stream to write into.
struct Sink
{
    explicit Sink(quint16 order, const QByteArray& initial = QByteArray()) : data(initial)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadWrite);
        buffer.seek(buffer.size());
        stream = std::make_unique<TagsFileStruct>(&buffer, order);
    }
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<TagsFileStruct> stream;
};

inline QString ValueText(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        bool printable = true;
        for (char ch : bytes)
            printable = printable && ch >= 0x20 && ch < 0x7F;
        if (printable) return '\'' + QString::fromLatin1(bytes) + '\'';
        if (bytes.size() > 16) return QStringLiteral("<%1 bytes>").arg(bytes.size());
        return "0x" + QString::fromLatin1(bytes.toHex());
    }
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        : QStringLiteral("invalid");
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QStringLiteral("invalid");
    case QMetaType::QTime:
        return v.toTime().isValid() ? v.toTime().toString(Qt::ISODate) : QStringLiteral("invalid");
    case QMetaType::QString:
        return '"' + v.toString() + '"';
    default:
        return v.toString();
    }
}

// "Name=v1,v2" for a data node; values only, no attributes.
inline QString NodeText(const PDataNode& node)
{
    QStringList values;
    for (const QVariant& v : node->values)
        values << ValueText(v);
    return QString::fromLatin1(node->name) + (values.isEmpty() ? QString() : "=" + values.join(','));
}

// "Name[@ifd] { nodes; children }" with the "IFD" attribute where present.
inline QString Dump(const PContainerNode& c)
{
    QStringList parts;
    for (const PDataNode& d : c->dataNodes)
        parts << NodeText(d);
    for (const PContainerNode& sub : c->containers)
        parts << Dump(sub);
    QString head = QString::fromLatin1(c->name);
    const QVariant ifd = c.GetAttribute("IFD");
    if (ifd.isValid()) head += '@' + ifd.toString();
    return head + '{' + parts.join(' ') + '}';
}

inline QString DumpChildren(const PContainerNode& root)
{
    QStringList parts;
    for (const PContainerNode& sub : root->containers)
        parts << Dump(sub);
    return parts.join(' ');
}

} // namespace TagTest
