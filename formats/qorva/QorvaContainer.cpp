// The container layer: the writer's primitives and tag tables, the reader's
// windows with their bounded reads, and the table lookups.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"

#include "formats/stream/BaseCodec.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/QorvaZipPredCodec.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

const char* const DataChannelMetaTypeName = "Qorva::DataStorage::DataChannel::shared_ptr_t";

int DataChannelMetaType()
{
    // The static local makes the registration run once, even with several threads calling; later
    // calls only return the id.
    static const int id = [] {
        qRegisterMetaType<SharedPtr<DataStorage::DataChannel>>();
        return qRegisterMetaType<SharedPtr<DataStorage::DataChannel>>(DataChannelMetaTypeName);
    }();
    return id;
}

// Always throws, so callers put it where a result would otherwise have to be returned.
void ThrowError(const char* text)
{
    throw FileFormatError::Translated(text);
}

namespace {
const char kSignature[8] = {'Q', 'o', 'r', 'v', 'a', '\r', '\n', '\0'};
}

// ---- Writer

QorvaFileStruct::QorvaFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949)
{
    if (m_device) m_device->seek(0);
    SetCodec(boost::shared_ptr<Codecs::BaseCodec>(new Codecs::QorvaZipPredCodec(this)));
}

QorvaFileStruct::~QorvaFileStruct() = default;

quint64 QorvaFileStruct::WriteSignature()
{
    return quint64(WriteBuffer(reinterpret_cast<const quint8*>(kSignature), 8));
}

bool QorvaFileStruct::ReadSignature()
{
    if (!Seek(0)) return false;
    // The explicit length keeps the final zero in the compare; without it the array would stop at
    // seven bytes and never equal the eight read.
    return Read(8) == QByteArray(kSignature, 8);
}

quint64 QorvaFileStruct::WritePackedLong(quint32 value)
{
    return WritePackedLongLong(value);
}

// Seven bits go into each byte, lowest group first, with the top bit set while more follow. 300
// becomes 0xAC 0x02, which the reader rebuilds as 44 + (2 << 7).
quint64 QorvaFileStruct::WritePackedLongLong(quint64 value)
{
    quint64 written = 0;
    while (value >= 128) {
        written += PutChar(quint8((value & 0x7F) | 0x80));
        value >>= 7;
    }
    written += PutChar(quint8(value));
    return written;
}

quint64 QorvaFileStruct::WriteText(const QString& text)
{
    quint64 written = 0;
    for (const QChar c : text)
        written += WriteWord(c.unicode());
    written += WriteWord(0);
    return written;
}

// The count is the uncompressed size in bytes, two per UTF-16 unit, so "abc" stores 6 ahead of its
// encoded data.
quint64 QorvaFileStruct::WriteTextBlock(const QString& text)
{
    quint64 written = WriteLong(quint32(text.size()) * 2);
    written += quint64(WriteEncoded(reinterpret_cast<const quint16*>(text.utf16()), quint32(text.size())));
    return written;
}

quint64 QorvaFileStruct::WriteByteArray(const QByteArray& bytes)
{
    quint64 written = quint64(WriteBuffer(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size()));
    written += PutChar(0);
    return written;
}

// Bit i stands for channel id i, so ids 0, 1 and 2 give 7. Ids outside 0 to 24 are left out.
quint64 QorvaFileStruct::WriteChannelSet(DataStorage::ChannelSet set)
{
    quint32 mask = 0;
    for (const DataStorage::Channel id : set)
        if (int(id) >= 0 && int(id) < 25) mask |= quint32(1) << int(id);
    return WriteLong(mask);
}

// The table goes after the blocks it describes and is found from its end: entries, CRC, then a
// length that counts entries and CRC but not itself. One short entry gives 8 + 4, so the last word
// is 12 and 16 bytes are written. An empty table is still 8 bytes: a zero CRC and the length 4.
quint64 QorvaFileStruct::WriteTagsTable(TagList entries)
{
    QByteArray bytes;
    bytes.reserve(int(entries.size() * 12));
    auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    for (const auto& entry : entries) {
        const quint64 length = quint64(entry.second);
        if (length >> 32) {
            // The top bit of the tag marks a 64-bit length, making the entry 12 bytes instead of
            // 8, so a tag must leave that bit clear.
            put32(entry.first | 0x80000000u);
            char b[8];
            qToLittleEndian(length, b);
            bytes.append(b, 8);
        } else {
            put32(entry.first);
            put32(quint32(length));
        }
    }
    const quint32 crc =
        quint32(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    put32(crc);
    put32(quint32(bytes.size()) - 4 + 4);
    return quint64(WriteBuffer(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size()));
}

// ---- Windows

BlockFileStruct::BlockFileStruct(BaseReadWrite* parent, quint64 start, quint64 size)
    : BaseReadWrite(*parent), m_parent(parent)
{
    SetCodec(parent->GetCodec());
    const qint64 parentSize = parent->Size();
    const quint64 available = parentSize > 0 ? quint64(parentSize) : 0;
    if (available == 0) {
        m_start = 0;
        m_size = 0;
    } else {
        // The start stays inside the parent because its Seek refuses a position equal to the size.
        // In a parent of 100 bytes, start 90 with size 50 gives a window of 10.
        m_start = std::min(start, available - 1);
        m_size = std::min(size, available - m_start);
    }
    Seek(0);
}

BlockFileStruct::~BlockFileStruct() = default;

qint64 BlockFileStruct::Size()
{
    return qint64(m_size);
}

// The cursor belongs to the parent and is shared by all windows over it. Opening or reading a
// child moves it, so callers note their base position before the first Open.
qint64 BlockFileStruct::Position()
{
    return m_parent->Position() - qint64(m_start);
}

bool BlockFileStruct::Seek(quint64 position)
{
    if (position >= m_size) return false;
    return m_parent->Seek(m_start + position);
}

void BlockFileStruct::Need(qint64 bytes)
{
    // The shared cursor can lie before or behind this window, so both ends are checked. At
    // position 8 of 10, a four-byte read throws.
    const qint64 at = Position();
    if (at < 0 || bytes < 0 || quint64(at) + quint64(bytes) > m_size) ThrowError("Read beyond of file!");
}

quint8 BlockFileStruct::GetChar()
{
    Need(1);
    return BaseReadWrite::GetChar();
}

quint16 BlockFileStruct::ReadWord()
{
    Need(2);
    return BaseReadWrite::ReadWord();
}

quint32 BlockFileStruct::ReadLong()
{
    Need(4);
    return BaseReadWrite::ReadLong();
}

quint64 BlockFileStruct::ReadLongLong()
{
    Need(8);
    return BaseReadWrite::ReadLongLong();
}

float BlockFileStruct::ReadFloat()
{
    Need(4);
    return BaseReadWrite::ReadFloat();
}

double BlockFileStruct::ReadDouble()
{
    Need(8);
    return BaseReadWrite::ReadDouble();
}

QByteArray BlockFileStruct::ReadRaw(qint64 count)
{
    Need(count);
    QByteArray bytes = Read(count);
    if (bytes.size() != count) ThrowError("Read error!");
    return bytes;
}

quint32 BlockFileStruct::ReadPackedLong()
{
    quint32 value = 0;
    for (int i = 0; i < MaxPackedLongGroups; ++i) {
        const quint8 b = GetChar();
        // The shift is done in 64 bits because the fifth group reaches past bit 31; the cast then
        // drops the excess.
        value |= quint32(quint64(b & 0x7F) << (7 * i));
        if (!(b & 0x80)) return value;
    }
    ThrowError("Damaged file!");
}

quint64 BlockFileStruct::ReadPackedLongLong()
{
    quint64 value = 0;
    for (int i = 0; i < MaxPackedLongLongGroups; ++i) {
        const quint8 b = GetChar();
        // The tenth group is shifted by 63, the last valid shift for 64 bits; later groups are
        // read but add nothing.
        if (i < 10) value |= quint64(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) return value;
    }
    ThrowError("Damaged file!");
}

// A missing terminator cannot run on into the next block: ReadWord throws at the window's end.
QString BlockFileStruct::ReadText()
{
    QString text;
    for (;;) {
        const quint16 unit = ReadWord();
        if (unit == 0) return text;
        text.append(QChar(unit));
    }
}

QString BlockFileStruct::ReadTextBlock()
{
    const quint32 bytes = ReadLong();
    const quint32 units = bytes / 2;
    // A zlib stream inflates at most about 1032 times; a longer claim is a
    // damaged count, refused before the buffer is made.
    const quint64 compressed = quint64(std::max<qint64>(Size() - Position(), 0));
    if (quint64(units) * 2 > MaxInflateRatio * compressed) ThrowError("Damaged file!");
    if (units == 0) return QString();
    std::vector<quint16> buffer(units);
    qint32 delivered = 0;
    try {
        delivered = ReadDecoded(buffer.data(), units);
    } catch (const FileFormatError&) {
        ThrowError("Damaged file!");
    }
    // A stream that ends early gives an empty text instead of an error, unlike one the codec
    // rejects.
    if (quint32(delivered) != units) return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), int(units));
}

QByteArray BlockFileStruct::ReadByteArray()
{
    QByteArray bytes;
    for (;;) {
        const quint8 b = GetChar();
        if (b == 0) return bytes;
        bytes.append(char(b));
    }
}

DataStorage::ChannelSet BlockFileStruct::ReadChannelSet()
{
    const quint32 mask = ReadLong();
    // Room for 25 ids and the end marker.
    int ids[26];
    int n = 0;
    for (int i = 0; i < 25; ++i)
        if (mask & (quint32(1) << i)) ids[n++] = i;
    ids[n] = DataStorage::ChannelListEnd;
    return DataStorage::ChannelSet(ids);
}

// Leaves the cursor behind the CRC, so callers seek back to 0 for the header fields. The CRC is
// built up over the same little-endian bytes the writer summed, and no entry reaches a caller
// unless it matches.
BlockFileStruct::Table BlockFileStruct::ReadTable()
{
    Seek(quint64(Size() - 4));
    qint64 n = qint64(ReadLong());
    Seek(quint64(Size() - 4 - n));
    Table table;
    qint64 offset = 0;
    quint32 crc = 0;
    auto feed = [&](const void* bytes, int count) {
        crc = quint32(crc32(crc, static_cast<const Bytef*>(bytes), uInt(count)));
    };
    while (n > 4) {
        const quint32 word = ReadLong();
        char b[8];
        qToLittleEndian(word, b);
        feed(b, 4);
        qint64 length;
        if (word & 0x80000000u) {
            const quint64 value = ReadLongLong();
            qToLittleEndian(value, b);
            feed(b, 8);
            length = qint64(value);
            n -= 12;
        } else {
            const quint32 value = ReadLong();
            qToLittleEndian(value, b);
            feed(b, 4);
            length = qint64(value);
            n -= 8;
        }
        // Offsets are not stored but summed from the lengths: 100, 40 and 7 give 0, 100 and 140.
        // Blocks must therefore lie in table order without gaps.
        table.push_back({word & 0xFFFFFFu, offset, length});
        offset = qint64(quint64(offset) + quint64(length));
    }
    if (ReadLong() != crc) ThrowError("CRC error!");
    return table;
}

// The base is the position just after the header fields of this window. The new window keeps a
// pointer to this one, which must outlive it.
std::unique_ptr<BlockFileStruct> BlockFileStruct::Open(qint64 base, const TableElement& entry)
{
    return std::make_unique<BlockFileStruct>(this, quint64(base) + quint64(entry.offset),
                                             quint64(entry.length));
}

const BlockFileStruct::TableElement* FindTag(const BlockFileStruct::Table& table, quint32 tag, int nth)
{
    for (const auto& entry : table)
        if (entry.id == tag && nth-- == 0) return &entry;
    return nullptr;
}

int CountTag(const BlockFileStruct::Table& table, quint32 tag)
{
    return int(std::count_if(table.begin(), table.end(),
                             [tag](const BlockFileStruct::TableElement& e) { return e.id == tag; }));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
