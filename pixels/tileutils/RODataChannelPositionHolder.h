// A read cursor addressed by tile coordinates instead of tile indices.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

class RODataChannelPositionHolder : public DataChannel::TileReadOnly
{
public:
    explicit RODataChannelPositionHolder(const DataChannel* channel) : TileReadOnly(channel, -1) {}

    // A new cursor on the channel that holds no tile; the old tile is released.
    void setChannel(const DataChannel* channel) { TileReadOnly::operator=(TileReadOnly(channel, -1)); }
    // Moves to tile (x, y); outside the tile table the cursor holds no tile.
    // The column is not checked against the width of the grid.
    void prepare(const PointT<int>& tile)
    {
        const DataChannel* c = channel();
        const long long index = c ? (long long)tile.y * c->tilesAcross() + tile.x : -1;
        switchTo(index < 0 || !c || index >= c->tileCount() ? -1 : int(index));
    }
};

} // namespace DataStorage
} // namespace Qorva
