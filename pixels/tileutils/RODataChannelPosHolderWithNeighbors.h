// A tile of a channel together with its four neighbours, for neighbourhood
// filters that read across tile borders.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace DataStorage {

class RODataChannelPosHolderWithNeighbors
{
public:
    enum Which
    {
        Center = 0,
        Above = 1,
        Left = 2,
        Right = 3,
        Below = 4
    };

    explicit RODataChannelPosHolderWithNeighbors(const DataChannel* channel);

    // Cursors already on the wanted tile stay, so a walk along a row re-pins
    // only the tiles that change.
    void prepare(const PointT<int>& tile);
    void unprepare();

    const DataChannel::TileReadOnly& cursor(Which which) const { return m_cursors[which]; }
    const unsigned char* data(Which which) const { return m_cursors[which].data(); }
    const PointT<int>& position() const { return m_position; }

private:
    DataChannel::TileReadOnly m_cursors[5];
    PointT<int> m_position{-1, -1};
};

} // namespace DataStorage
} // namespace Qorva
