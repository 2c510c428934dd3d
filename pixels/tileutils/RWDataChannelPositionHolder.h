// A write cursor (lazy monotone test) addressed by tile coordinates.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

class RWDataChannelPositionHolder : public DataChannel::TileReadWrite
{
public:
    explicit RWDataChannelPositionHolder(DataChannel* channel) : TileReadWrite(channel, -1, LazyMonotone) {}

    // A new cursor on the channel that holds no tile; the old tile is finished first.
    void setChannel(DataChannel* channel)
    {
        TileReadWrite::operator=(TileReadWrite(channel, -1, LazyMonotone));
    }
    // Moves to tile (x, y), made private and pinned for writing; outside the
    // tile table the cursor holds no tile.
    void prepare(const PointT<int>& tile)
    {
        DataChannel* c = channel();
        const long long index = c ? (long long)tile.y * c->tilesAcross() + tile.x : -1;
        switchTo(index < 0 || !c || index >= c->tileCount() ? -1 : int(index));
    }
};

} // namespace DataStorage
} // namespace Qorva
