// Pixel data records: data channels as tile numbers or one uniform value,
// pixel planes as one channel record per channel, the block of shared tiles
// (each tile stored once per file) and the ICC profile record.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"

#include "color/cmm/cProfile.h"
#include "formats/core/ProgressHelper.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"
#include "pixels/planes/PixelPlane.h"
#include "pixels/store/TileDescriptor.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr int TileElements = TileDescriptor::TileElements;

int PackedLength(quint32 value)
{
    int n = 1;
    while (value >= 128) {
        value >>= 7;
        ++n;
    }
    return n;
}

// Opens a nested progress range for the life of a reader.
class Isolation
{
public:
    explicit Isolation(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~Isolation()
    {
        if (m_progress) m_progress->endIsolation();
    }
    void Share(double share)
    {
        if (m_progress) m_progress->setComplexity(share);
    }

private:
    ProgressData* m_progress;
};

} // namespace

quint64 QorvaFileStruct::WriteElement(const void* value, int type)
{
    switch (type) {
    case ChannelTypeUInt8:
        return PutChar(*static_cast<const quint8*>(value));
    case ChannelTypeUInt16: {
        quint16 v;
        std::memcpy(&v, value, 2);
        return WriteWord(v);
    }
    case ChannelTypeFloat: {
        // The sample's own bits, so that every value comes back as it was.
        quint32 v;
        std::memcpy(&v, value, 4);
        return WriteLong(v);
    }
    case ChannelTypeDouble: {
        quint64 v;
        std::memcpy(&v, value, 8);
        return WriteLongLong(v);
    }
    default:
        return quint64(WriteBuffer(static_cast<const quint8*>(value), elementSize(type)));
    }
}

quint32 QorvaFileStruct::TileNumber(TileDescriptor* tile)
{
    const auto found = m_tileNumbers.find(tile);
    if (found != m_tileNumbers.end()) return found->second;
    const quint32 number = quint32(m_tileList.size());
    m_tileNumbers.emplace(tile, number);
    m_tileList.emplace_back(tile);
    return number;
}

quint64 QorvaFileStruct::WriteDataChannel(const DataChannel& channel)
{
    const int count = channel.tileCount();
    if (count == 0) return 0;
    std::vector<quint32> numbers(static_cast<size_t>(count));
    quint64 packed = 0;
    for (int i = 0; i < count; ++i) {
        numbers[size_t(i)] = TileNumber(channel.pointer_by_number(i));
        packed += quint64(PackedLength(numbers[size_t(i)]));
    }
    // A tiled record as long as a uniform one would read back as uniform: one
    // number then takes a longer packed form, which reads the same.
    int widened = -1;
    if (packed == quint64(channel.elementSize())) {
        for (int i = 0; i < count && widened < 0; ++i)
            if (PackedLength(numbers[size_t(i)]) < MaxPackedLongGroups) widened = i;
    }
    quint64 written = WriteLong(quint32(channel.width()));
    written += WriteLong(quint32(channel.height()));
    written += PutChar(quint8(qint8(channel.type())));
    for (int i = 0; i < count; ++i) {
        quint32 value = numbers[size_t(i)];
        if (i != widened) {
            written += WritePackedLong(value);
            continue;
        }
        while (value >= 128) {
            written += PutChar(quint8((value & 0x7F) | 0x80));
            value >>= 7;
        }
        written += PutChar(quint8(value | 0x80));
        written += PutChar(0);
    }
    return written;
}

quint64 QorvaFileStruct::WriteMonotoneDataChannel(const DataChannel& channel)
{
    if (channel.tileCount() == 0) return 0;
    quint64 written = WriteLong(quint32(channel.width()));
    written += WriteLong(quint32(channel.height()));
    written += PutChar(quint8(qint8(channel.type())));
    unsigned char value[128] = {};
    channel.getTileMonotoneValue(0, value);
    written += WriteElement(value, channel.type());
    return written;
}

quint64 QorvaFileStruct::WritePixelPlane(const PixelPlane& plane)
{
    if (plane.channelCount() == 0) return 0;
    const ChannelSet set = plane.channelSet(7);
    quint64 written = WriteChannelSet(set);
    TagList tags;
    unsigned char value[128];
    for (const Channel id : set) {
        const DataChannel* channel = plane.channelReadOnly(id);
        const quint64 length =
            channel->isMonotone(value) ? WriteMonotoneDataChannel(*channel) : WriteDataChannel(*channel);
        written += length;
        tags.emplace_back(TagChannel, qint64(length));
    }
    written += WriteTagsTable(tags);
    return written;
}

quint64 QorvaFileStruct::WriteTiles(ProgressData* progress)
{
    ProgressHelper helper(progress, int(m_tileList.size()));
    quint64 written = 0;
    unsigned char value[128];
    for (const SmartPtr<TileDescriptor>& tile : m_tileList) {
        const qint64 start = Position();
        const int e = tile->elementSize();
        tile->lock(TileDescriptor::LockRead);
        try {
            written += WriteWord(quint16(e));
            if (tile->monotoneState() != TileDescriptor::NotMonotone) {
                tile->getMonotoneValue(value);
                written += quint64(WriteBuffer(value, e));
            } else {
                const unsigned char* data = tile->data();
                qint32 length;
                switch (e) {
                case 1:
                    length = WriteEncoded(data, TileElements);
                    break;
                case 2:
                    length = WriteEncoded(reinterpret_cast<const quint16*>(data), TileElements);
                    break;
                case 4:
                    length = WriteEncoded(reinterpret_cast<const float*>(data), TileElements);
                    break;
                case 8:
                    length = WriteEncoded(reinterpret_cast<const double*>(data), TileElements);
                    break;
                default:
                    length = WriteEncoded(data, quint32(TileElements * e));
                    break;
                }
                if (length < 0 || length > 0xFFFF || length == e) ThrowError("Write error!");
                const qint64 end = Position();
                if (!Seek(quint64(start))) ThrowError("Write error!");
                WriteWord(quint16(length));
                if (!Seek(quint64(end))) ThrowError("Write error!");
                written += quint64(length);
            }
        } catch (...) {
            tile->unlock(TileDescriptor::LockRead);
            throw;
        }
        tile->unlock(TileDescriptor::LockRead);
        helper.NextStep();
    }
    return written;
}

quint64 QorvaFileStruct::WriteProfile(const SmartPtr<CMM::cProfile>& profile)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!profile->Save(buffer)) return 0;
    }
    quint64 written = WriteLong(quint32(bytes.size()));
    written +=
        quint64(WriteEncoded(reinterpret_cast<const quint8*>(bytes.constData()), quint32(bytes.size())));
    return written;
}

// ---- Reading

void BlockFileStruct::ReadTiles(std::vector<quint64>& positions)
{
    Seek(0);
    for (;;) {
        positions.push_back(quint64(Position()));
        const quint16 length = ReadWord();
        if (!Skip(length)) break;
    }
}

void BlockFileStruct::ReadTile(const std::vector<quint64>& positions, DataChannel::TileReadWrite& tile,
                               quint32 number, int type)
{
    const int e = elementSize(type);
    if (!Seek(positions[number])) ThrowError("Read beyond of file!");
    const quint16 length = ReadWord();
    unsigned char* data = tile.data();
    if (length != e) {
        qint32 delivered = 0;
        qint32 wanted = TileElements;
        try {
            switch (type) {
            case ChannelTypeUInt8:
                delivered = ReadDecoded(data, TileElements);
                break;
            case ChannelTypeUInt16:
                delivered = ReadDecoded(reinterpret_cast<quint16*>(data), TileElements);
                break;
            case ChannelTypeFloat:
                delivered = ReadDecoded(reinterpret_cast<float*>(data), TileElements);
                break;
            case ChannelTypeDouble:
                delivered = ReadDecoded(reinterpret_cast<double*>(data), TileElements);
                break;
            default:
                wanted = TileElements * e;
                delivered = ReadDecoded(data, quint32(wanted));
                break;
            }
        } catch (const FileFormatError&) {
            // A garbled compressed tile: zlib's own text says little to a user.
            ThrowError("Damaged file!");
        }
        if (delivered < wanted) ThrowError("Read error!");
        return;
    }
    unsigned char value[128] = {};
    ReadElement(type, e, value);
    for (int i = 0; i < TileElements; ++i)
        std::memcpy(data + size_t(i) * size_t(e), value, size_t(e));
}

void BlockFileStruct::ReadElement(int type, int e, unsigned char* value)
{
    switch (type) {
    case ChannelTypeUInt8:
        value[0] = GetChar();
        break;
    case ChannelTypeUInt16: {
        const quint16 v = ReadWord();
        std::memcpy(value, &v, 2);
        break;
    }
    case ChannelTypeFloat: {
        const quint32 v = ReadLong();
        std::memcpy(value, &v, 4);
        break;
    }
    case ChannelTypeDouble: {
        const quint64 v = ReadLongLong();
        std::memcpy(value, &v, 8);
        break;
    }
    default: {
        QByteArray raw = ReadRaw(e);
        if (IsBigEndian()) std::reverse(raw.begin(), raw.end());
        std::memcpy(value, raw.constData(), size_t(e));
        break;
    }
    }
}

TilesDump::TilesDump() = default;

TilesDump::TilesDump(BaseReadWrite* parent, quint64 start, quint64 size)
    : m_window(std::make_unique<BlockFileStruct>(parent, start, size))
{
    m_window->ReadTiles(m_positions);
}

TilesDump::~TilesDump() = default;

void TilesDump::ReadTile(DataChannel& channel, int index, quint32 number)
{
    const auto found = m_loaded.find(number);
    if (found != m_loaded.end()) {
        const DataChannel& holder = *found->second.first;
        // One tile record read as two element sizes would overrun the tile.
        if (holder.elementSize() != channel.elementSize()) ThrowError("Damaged file!");
        channel.tileCopy(index, holder, 0);
        return;
    }
    if (number >= m_positions.size()) ThrowError("Read error!");
    const int type = channel.type();
    const int e = channel.elementSize();
    if (!m_window->Seek(m_positions[number])) ThrowError("Read beyond of file!");
    if (type >= ChannelTypeDouble && type <= ChannelTypeUInt8 && m_window->ReadWord() == e) {
        // A uniform tile becomes the store's shared tile of its value
        // instead of a private copy.
        unsigned char value[8] = {};
        switch (type) {
        case ChannelTypeUInt8:
            value[0] = m_window->GetChar();
            break;
        case ChannelTypeUInt16: {
            const quint16 v = m_window->ReadWord();
            std::memcpy(value, &v, 2);
            break;
        }
        case ChannelTypeFloat: {
            const quint32 v = m_window->ReadLong();
            std::memcpy(value, &v, 4);
            break;
        }
        default: {
            const quint64 v = m_window->ReadLongLong();
            std::memcpy(value, &v, 8);
            break;
        }
        }
        channel.tileFill(index, value);
    } else {
        DataChannel::TileReadWrite tile(&channel, index);
        m_window->ReadTile(m_positions, tile, number, type);
    }
    SmartPtr<DataChannel> holder(new DataChannel(SizeT<int>(64, 64), channel.type()));
    holder->tileCopy(0, channel, index);
    m_loaded.emplace(number, std::make_pair(holder, 0));
}

void BlockFileStruct::ReadDataChannel(TilesDump& tiles, DataChannel& channel, ProgressData* progress,
                                      qint64* end)
{
    if (end) *end = 0;
    if (Size() == 0) {
        DataChannel empty;
        channel.swap(empty);
        return;
    }
    Seek(0);
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    const int type = qint8(GetChar());
    // Type 0 has no element size; below -4 no sample type.
    if (type < ChannelTypeDouble || type == 0) ThrowError("Damaged file!");
    if (width > quint32(std::numeric_limits<int>::max()) || height > quint32(std::numeric_limits<int>::max()))
        ThrowError("Damaged file!");
    const quint64 tileCount = ((quint64(width) + 63) / 64) * ((quint64(height) + 63) / 64);
    if (tileCount > MaxChannelTiles) ThrowError("Damaged file!");
    const int e = elementSize(type);
    const bool uniform = Size() == 9 + e;
    // Every tile number takes at least one byte.
    if (!uniform && quint64(Size() - 9) < tileCount) ThrowError("Damaged file!");

    DataChannel fresh(SizeT<int>(int(width), int(height)), type);
    if (uniform) {
        ProgressHelper helper(progress, 1);
        unsigned char value[128] = {};
        ReadElement(type, e, value);
        fresh.fillRect(fresh.bounds(), value);
        helper.NextStep();
        if (end) *end = 9 + e;
    } else {
        ProgressHelper helper(progress, int(tileCount));
        qint64 at = Position();
        for (int i = 0; i < int(tileCount); ++i) {
            if (!Seek(quint64(at))) ThrowError("Read beyond of file!");
            const quint32 number = ReadPackedLong();
            at = Position();
            tiles.ReadTile(fresh, i, number);
            helper.NextStep();
        }
        if (end) *end = at;
    }
    channel.swap(fresh);
}

void BlockFileStruct::ReadPixelPlane(TilesDump& tiles, PixelPlane& plane, ProgressData* progress)
{
    const Table table = ReadTable();
    Seek(0);
    const quint32 mask = ReadLong() & 0x1FFFFFFu;
    int count = 0;
    for (int i = 0; i < 25; ++i)
        if (mask & (1u << i)) ++count;
    if (count == 0 || count > 24) ThrowError("Damaged file!");
    const qint64 base = Position();
    Isolation range(progress);
    PixelPlane fresh;
    size_t next = 0;
    bool first = true;
    SizeT<int> size;
    for (int id = 0; id < 25; ++id) {
        if (!(mask & (1u << id))) continue;
        while (next < table.size() && table[next].id != TagChannel)
            ++next;
        if (next >= table.size()) ThrowError("Damaged file!");
        const TableElement entry = table[next++];
        range.Share(1.0 / count);
        DataChannel channel;
        Open(base, entry)->ReadDataChannel(tiles, channel, progress);
        // All channels of a plane have the plane's size.
        if (first) {
            size = channel.size();
            first = false;
        } else if (channel.size() != size) {
            ThrowError("Damaged file!");
        }
        fresh.addChannel(id, channel);
    }
    plane.swap(fresh);
}

SizeT<int> BlockFileStruct::GetPixelPlaneSize()
{
    Seek(0);
    ReadLong();
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    return SizeT<int>(int(width), int(height));
}

bool BlockFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile)
{
    Seek(0);
    const quint32 size = ReadLong();
    const quint64 compressed = quint64(std::max<qint64>(Size() - Position(), 0));
    if (quint64(size) > MaxInflateRatio * compressed) ThrowError("Damaged file!");
    if (size == 0) return false;
    std::vector<quint8> bytes(size);
    qint32 delivered = 0;
    try {
        delivered = ReadDecoded(bytes.data(), size);
    } catch (const FileFormatError&) {
        ThrowError("Damaged file!");
    }
    if (quint32(delivered) != size) return false;
    SmartPtr<CMM::cProfile> loaded(new CMM::cProfile);
    if (!loaded->Load(bytes.data(), size)) {
        profile = SmartPtr<CMM::cProfile>();
        return false;
    }
    profile = loaded;
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
