// Tile by tile through read and write cursors, so that a gray plane of any
// sample type is read and written without an intermediate copy.
#include "retouch/engine/GrayWorkBuffer.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"
#include "raster/select/TileGridRect.h"
#include "retouch/engine/WorkSample.h"

#include <algorithm>
#include <cstdint>

namespace Qorva {
namespace Document {
namespace Filters {

using DataStorage::DataChannel;

namespace {

// A tile's edge in pixels and also its row stride: readTile and writeTile step Side samples per
// row inside a tile.
constexpr int Side = DataChannel::TileSide;

// piece must lie inside both one tile and rect, at plane coordinates of zero or more, so that the
// remainders by Side give the place within the tile.
template <class T>
void readTile(const unsigned char* data, const RectT<int>& piece, const RectT<int>& rect, int rowLength,
              std::vector<unsigned char>& buffer)
{
    const T* tile = reinterpret_cast<const T*>(data);
    for (int y = piece.top; y < piece.bottom; ++y) {
        const T* s = tile + (y % Side) * Side + piece.left % Side;
        // Offsets count from rect, not from the plane. With rect at left 10, top 5 and a rowLength
        // of 4, pixel (12, 6) starts at byte 3 * (1 * 4 + 2) = 18. The cast comes before the
        // multiplication, so a large buffer's offset does not overflow int.
        unsigned char* d =
            buffer.data() + 3 * (std::size_t(y - rect.top) * rowLength + (piece.left - rect.left));
        for (int x = piece.left; x < piece.right; ++x, ++s, d += 3)
            d[0] = d[1] = d[2] = toWorkByte<T>(*s);
    }
}

template <class T>
void writeTile(unsigned char* data, const RectT<int>& piece, const RectT<int>& bufferRect, int rowLength,
               const std::vector<unsigned char>& buffer)
{
    T* tile = reinterpret_cast<T*>(data);
    for (int y = piece.top; y < piece.bottom; ++y) {
        T* d = tile + (y % Side) * Side + piece.left % Side;
        // The layout is that of the whole buffer, even where piece was cut from a smaller
        // rectangle to write.
        const unsigned char* s = buffer.data() + 3 * (std::size_t(y - bufferRect.top) * rowLength +
                                                      (piece.left - bufferRect.left));
        for (int x = piece.left; x < piece.right; ++x, ++d, s += 3)
            *d = fromWorkByte<T>(s[0]);
    }
}

// Hands f each tile's index and the part of r inside it. r must already be cut to the plane: a
// column past the last tile would give an index in the next row of tiles.
template <class F> void forEachTile(const RectT<int>& r, const DataChannel& ch, F&& f)
{
    const RectT<int> grid = DataStorage::tileGridRect(r);
    for (int ty = grid.top; ty < grid.bottom; ++ty)
        for (int tx = grid.left; tx < grid.right; ++tx)
            f(ty * ch.tilesAcross() + tx,
              RectT<int>(tx * Side, ty * Side, tx * Side + Side, ty * Side + Side) & r);
}

} // namespace

void getGray(const DataStorage::PixelPlane& plane, RectT<int> rect, std::vector<unsigned char>& buffer)
{
    const DataChannel* ch = plane.channelReadOnly(DataStorage::ChannelGray);
    const int rowLength = rect.right - rect.left;
    // The sides are tested before the casts, since a negative one would wrap to a huge unsigned
    // value. A 4 x 3 rect needs 36 bytes.
    if (!ch || rowLength <= 0 || rect.bottom <= rect.top ||
        buffer.size() < 3 * std::size_t(rowLength) * std::size_t(rect.bottom - rect.top))
        return;
    const RectT<int> r = rect & RectT<int>(0, 0, plane.width(), plane.height());
    if (r.isEmpty()) return;
    const int type = ch->type();
    // Ruling out other types here lets the last branch of the loop below take float for granted.
    if (type != DataStorage::ChannelTypeUInt8 && type != DataStorage::ChannelTypeUInt16 &&
        type != DataStorage::ChannelTypeFloat)
        return;
    forEachTile(r, *ch, [&](int index, const RectT<int>& piece) {
        DataChannel::TileReadOnly tile(ch, index);
        // Leaves this tile only: its pixels keep their old bytes in the buffer and the next tile
        // follows.
        if (!tile.data()) return;
        if (type == DataStorage::ChannelTypeUInt8)
            readTile<std::uint8_t>(tile.data(), piece, rect, rowLength, buffer);
        else if (type == DataStorage::ChannelTypeUInt16)
            readTile<std::uint16_t>(tile.data(), piece, rect, rowLength, buffer);
        else
            readTile<float>(tile.data(), piece, rect, rowLength, buffer);
    });
}

// Each sample written comes from a single byte, so 16-bit and float samples in writeRect drop to
// at most 256 levels; keep writeRect to the pixels meant to change.
void setGray(DataStorage::PixelPlane& plane, RectT<int> bufferRect, const std::vector<unsigned char>& buffer,
             RectT<int> writeRect)
{
    const int rowLength = bufferRect.right - bufferRect.left;
    const RectT<int> r = writeRect & bufferRect & RectT<int>(0, 0, plane.width(), plane.height());
    // r lies within bufferRect, so once it is not empty the height cast below is positive.
    if (rowLength <= 0 || r.isEmpty() ||
        buffer.size() < 3 * std::size_t(rowLength) * std::size_t(bufferRect.bottom - bufferRect.top))
        return;
    // Presence and type are settled before write access is requested, so a plane that cannot be
    // handled returns without it.
    if (!plane.hasChannel(DataStorage::ChannelGray)) return;
    const int type = plane.channelType(DataStorage::ChannelGray);
    if (type != DataStorage::ChannelTypeUInt8 && type != DataStorage::ChannelTypeUInt16 &&
        type != DataStorage::ChannelTypeFloat)
        return;
    DataChannel* ch = plane.channelReadWrite(DataStorage::ChannelGray);
    if (!ch) return;
    forEachTile(r, *ch, [&](int index, const RectT<int>& piece) {
        DataChannel::TileReadWrite tile(ch, index);
        unsigned char* data = tile.prepareForWrite();
        if (!data) return;
        if (type == DataStorage::ChannelTypeUInt8)
            writeTile<std::uint8_t>(data, piece, bufferRect, rowLength, buffer);
        else if (type == DataStorage::ChannelTypeUInt16)
            writeTile<std::uint16_t>(data, piece, bufferRect, rowLength, buffer);
        else
            writeTile<float>(data, piece, bufferRect, rowLength, buffer);
    });
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
