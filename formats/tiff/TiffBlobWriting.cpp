// The blob writers of the private layer directory. A channel whose tiles all
// hold one value is written as that value alone, and every uniform tile of
// another channel as one element, so uniform paint maps cost a few bytes.
#include "color/planes/PixelPlane.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/tiff/TiffBlobs.h"

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

constexpr int TileElements = DataChannel::TileSide * DataChannel::TileSide;

// The sample code of a channel type: 0 8-bit, 1 16-bit, 2 float, 3 double;
// -1 for a type that has no record form.
int CodeOf(int type)
{
    switch (type) {
    case ChannelTypeUInt8:
        return 0;
    case ChannelTypeUInt16:
        return 1;
    case ChannelTypeFloat:
        return 2;
    case ChannelTypeDouble:
        return 3;
    default:
        return -1;
    }
}

// One element of the code's width, given as raw bytes in host order.
void WriteElement(BaseReadWrite* stream, int code, const unsigned char* value)
{
    switch (code) {
    case 0:
        stream->PutChar(value[0]);
        break;
    case 1: {
        quint16 v;
        std::memcpy(&v, value, sizeof v);
        stream->WriteWord(v);
        break;
    }
    case 2: {
        float v;
        std::memcpy(&v, value, sizeof v);
        stream->WriteFloat(v);
        break;
    }
    default: {
        double v;
        std::memcpy(&v, value, sizeof v);
        stream->WriteDouble(v);
        break;
    }
    }
}

template <typename T> qint32 Encode(BaseReadWrite* stream, const unsigned char* data)
{
    return stream->WriteEncoded(reinterpret_cast<const T*>(data), quint32(TileElements));
}

// Whether all 4,096 elements of tile i hold one value, given to value. The
// store judges an edge tile by its part inside the channel only; the record
// stands for the whole tile, so the rest is looked at too.
bool TileUniform(const DataChannel& channel, int i, unsigned char* value)
{
    if (!channel.isTileMonotone(i)) return false;
    channel.getTileMonotoneValue(i, value);
    const RectT<int> square = channel.tileRect(i);
    if (square.right <= channel.width() && square.bottom <= channel.height()) return true;
    const int size = channel.elementSize();
    DataChannel::TileReadOnly tile(&channel, i);
    const unsigned char* data = tile.data();
    for (int k = 0; k < TileElements; ++k)
        if (std::memcmp(data + size_t(k) * size_t(size), value, size_t(size)) != 0) return false;
    return true;
}

// Whether every tile of the channel is uniform with one and the same value.
bool AllTilesHold(const DataChannel& channel, unsigned char* value)
{
    const int size = channel.elementSize();
    unsigned char current[16] = {};
    for (int i = 0; i < channel.tileCount(); ++i) {
        if (!TileUniform(channel, i, current)) return false;
        if (i == 0)
            std::memcpy(value, current, size_t(size));
        else if (std::memcmp(value, current, size_t(size)) != 0)
            return false;
    }
    return channel.tileCount() > 0;
}

} // namespace

void WriteTile(BaseReadWrite* stream, const DataChannel::TileReadOnly& tile)
{
    const DataChannel* channel = tile.channel();
    if (!channel || tile.index() < 0) return;
    const int code = CodeOf(channel->type());
    if (code < 0) return;
    unsigned char value[16] = {};
    if (TileUniform(*channel, tile.index(), value)) {
        stream->PutChar(quint8(code + 8));
        WriteElement(stream, code, value);
        return;
    }
    stream->PutChar(quint8(code));
    const qint64 lengthAt = stream->Position();
    stream->WriteWord(0);
    const unsigned char* data = tile.data();
    qint32 length = 0;
    switch (code) {
    case 0:
        length = Encode<quint8>(stream, data);
        break;
    case 1:
        length = Encode<quint16>(stream, data);
        break;
    case 2:
        length = Encode<float>(stream, data);
        break;
    default:
        length = Encode<double>(stream, data);
        break;
    }
    const qint64 end = stream->Position();
    stream->Seek(quint64(lengthAt));
    stream->WriteWord(quint16(length));
    stream->Seek(quint64(end));
}

void WriteDataChannel(BaseReadWrite* stream, const DataChannel& channel)
{
    if (channel.tileCount() == 0) return;
    const int code = CodeOf(channel.type());
    if (code < 0) return;
    unsigned char value[16] = {};
    if (AllTilesHold(channel, value)) {
        stream->PutChar(quint8(0x10 + code + 8));
        stream->WriteLong(quint32(channel.width()));
        stream->WriteLong(quint32(channel.height()));
        stream->PutChar(quint8(code + 8));
        WriteElement(stream, code, value);
        return;
    }
    stream->PutChar(quint8(0x10 + code));
    stream->WriteLong(quint32(channel.width()));
    stream->WriteLong(quint32(channel.height()));
    DataChannel::TileReadOnly cursor(&channel, -1);
    for (int i = 0; i < channel.tileCount(); ++i) {
        cursor.switchTo(i);
        WriteTile(stream, cursor);
    }
}

void WritePixelPlane(BaseReadWrite* stream, const PixelPlane& plane)
{
    const ChannelSet channels = plane.channelSet(ChannelFilterColor | ChannelFilterExtra | ChannelFilterUser);
    if (channels.count == 0) return;
    // One type byte stands for every channel: a plane that mixes types has
    // no record form.
    int type = 0;
    for (Channel id : channels) {
        if (type == 0)
            type = plane.channelType(id);
        else if (type != plane.channelType(id))
            return;
    }
    const int code = type < ChannelTypeDouble ? 3 : CodeOf(type);
    if (code < 0) return;
    quint32 mask = 0;
    for (Channel id : channels)
        mask |= quint32(1) << int(id);
    stream->PutChar(quint8(0x20 + code));
    stream->WriteLong(quint32(plane.width()));
    stream->WriteLong(quint32(plane.height()));
    stream->WriteLong(mask);
    for (Channel id : channels)
        WriteDataChannel(stream, *plane.channelReadOnly(id));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
