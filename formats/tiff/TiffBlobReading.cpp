// The blob readers of the private layer directory. Every size a record claims
// is checked against what the stream still holds before anything is
// allocated, so a damaged blob costs an error, not memory.
#include "color/planes/PixelPlane.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffBlobs.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr int TileElements = DataChannel::TileSide * DataChannel::TileSide;
// A channel's tiles hold at most 2^32 elements.
constexpr quint64 MaxTiles = (quint64(1) << 32) / TileElements;
// A channel of tile records holds at most 2^32 bytes of tiles: a record of
// a few bytes may stand for a whole tile of eight-byte elements.
constexpr quint64 MaxTileBytes = quint64(1) << 32;

[[noreturn]] void ThrowRead()
{
    throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Read error!"));
}

int ElementSize(int code)
{
    static const int sizes[4] = {1, 2, 4, 8};
    return sizes[code & 3];
}

int ChannelTypeOf(int code)
{
    static const int types[4] = {ChannelTypeUInt8, ChannelTypeUInt16, ChannelTypeFloat, ChannelTypeDouble};
    return types[code & 3];
}

qint64 Remaining(BaseReadWrite* stream)
{
    return stream->Size() - stream->Position();
}

// One element of the given width in the stream's byte order, as raw bytes.
void ReadElement(BaseReadWrite* stream, int code, unsigned char* out)
{
    switch (code & 3) {
    case 0: {
        const quint8 v = stream->GetChar();
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case 1: {
        const quint16 v = stream->ReadWord();
        std::memcpy(out, &v, sizeof v);
        break;
    }
    case 2: {
        const float v = stream->ReadFloat();
        std::memcpy(out, &v, sizeof v);
        break;
    }
    default: {
        const double v = stream->ReadDouble();
        std::memcpy(out, &v, sizeof v);
        break;
    }
    }
}

template <typename T> void FillTile(unsigned char* data, const unsigned char* value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    T* elements = reinterpret_cast<T*>(data);
    for (int i = 0; i < TileElements; ++i)
        elements[i] = v;
}

template <typename T> void Decode(BaseReadWrite* stream, unsigned char* data)
{
    stream->ReadDecoded(reinterpret_cast<T*>(data), quint32(TileElements));
}

// The smallest tile record: the kind byte and one element of a constant
// tile, or the kind byte and the length of a coded one.
qint64 MinTileRecord(int elementSize)
{
    return 1 + std::min(elementSize, 2);
}

// The coded form of a tile record, after its kind byte.
void ReadCodedTile(BaseReadWrite* stream, quint8 kind, DataChannel::TileReadWrite& tile)
{
    const quint16 length = stream->ReadWord();
    const qint64 start = stream->Position();
    if (length > Remaining(stream)) ThrowRead();
    unsigned char* data = tile.prepareForWrite();
    switch (kind & 3) {
    case 0:
        Decode<quint8>(stream, data);
        break;
    case 1:
        Decode<quint16>(stream, data);
        break;
    case 2:
        Decode<float>(stream, data);
        break;
    default:
        Decode<double>(stream, data);
        break;
    }
    // The length, not what the codec consumed, finds the next record.
    if (!stream->Seek(quint64(start + length))) ThrowRead();
}

// A tile record read into tile index of a new channel. A constant record makes
// the tile the shared tile of its value, as the constant channel is, and a
// coded one that decodes to one value (a stream ending at once leaves the
// zeros) is merged into it: records of a few bytes never cost a tile each.
void ReadTileOfChannel(BaseReadWrite* stream, DataChannel& channel, int index, DataChannel::TilePtr& shared)
{
    const quint8 kind = stream->GetChar();
    if (ElementSize(kind) != channel.elementSize()) ThrowRead();
    if (kind & 8) {
        unsigned char value[8];
        ReadElement(stream, kind, value);
        channel.tileFill(index, value, shared);
        return;
    }
    DataChannel::TileReadWrite cursor(&channel, index, DataChannel::TileReadWrite::EagerMonotone);
    ReadCodedTile(stream, kind, cursor);
}

} // namespace

void ReadTile(BaseReadWrite* stream, DataChannel::TileReadWrite& tile)
{
    const quint8 kind = stream->GetChar();
    DataChannel* channel = tile.channel();
    // A record of another width than the channel's elements would run past
    // the tile.
    if (!channel || ElementSize(kind) != channel->elementSize()) ThrowRead();
    if (kind & 8) {
        unsigned char value[8];
        ReadElement(stream, kind, value);
        unsigned char* data = tile.prepareForWrite();
        switch (kind & 3) {
        case 0:
            FillTile<quint8>(data, value);
            break;
        case 1:
            FillTile<quint16>(data, value);
            break;
        case 2:
            FillTile<float>(data, value);
            break;
        default:
            FillTile<double>(data, value);
            break;
        }
        return;
    }
    ReadCodedTile(stream, kind, tile);
}

void ReadDataChannel(BaseReadWrite* stream, DataChannel& channel)
{
    const quint8 header = stream->GetChar();
    const quint32 width = stream->ReadLong();
    const quint32 height = stream->ReadLong();
    const int most = std::numeric_limits<int>::max();
    if (width > quint32(most) || height > quint32(most)) ThrowRead();
    const SizeT<int> size{int(width), int(height)};
    // The bound counts edge tiles whole: a channel one element high but
    // 2^31 wide has 2^31 elements and 2^25 tiles, whose table alone would
    // cost what 32 square channels of 2^32 elements do. A size the store
    // refuses (a side of an empty channel within a tile of the largest int)
    // is damaged like any other, never its exception.
    const quint64 tiles = (quint64(width) + 63) / 64 * ((quint64(height) + 63) / 64);
    if (tiles > MaxTiles || !DataChannel::sizeFits(size)) ThrowRead();

    if (header & 8) {
        const quint8 kind = stream->GetChar();
        // The value fills the channel's own type, so the record must be of it.
        if ((kind & 3) != (header & 3)) ThrowRead();
        unsigned char value[8];
        ReadElement(stream, kind, value);
        // Every tile is the shared tile of the value from the start, so the
        // channel costs its table and no fill.
        DataChannel fresh(size, ChannelTypeOf(header), value);
        channel.swap(fresh);
        return;
    }
    const int elementSize = ElementSize(header);
    if (tiles * TileElements * quint64(elementSize) > MaxTileBytes ||
        tiles * quint64(MinTileRecord(elementSize)) > quint64(Remaining(stream)))
        ThrowRead();
    DataChannel fresh(size, ChannelTypeOf(header));
    DataChannel::TilePtr shared;
    for (int i = 0; i < int(tiles); ++i)
        ReadTileOfChannel(stream, fresh, i, shared);
    channel.swap(fresh);
}

void ReadPixelPlane(BaseReadWrite* stream, PixelPlane& plane)
{
    stream->GetChar();
    stream->ReadLong();
    stream->ReadLong();
    const quint32 mask = stream->ReadLong();
    PixelPlane fresh;
    bool first = true;
    // A channel set holds the ids 0 to 24; higher bits name nothing.
    for (int id = 0; id < ChannelIdCount; ++id) {
        if (!(mask & (quint32(1) << id))) continue;
        DataChannel channel;
        ReadDataChannel(stream, channel);
        // A plane's channels share one size; a record that mixes them is damaged.
        if (!first && channel.size() != fresh.size()) ThrowRead();
        first = false;
        fresh.addChannel(id, channel);
    }
    plane.swap(fresh);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
