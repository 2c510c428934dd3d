// The five cursors of a tile neighbourhood.
#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"

namespace Qorva {
namespace DataStorage {

// Keeps five read cursors on one channel, for a tile and its four neighbours. prepare moves them
// together, and a cursor whose tile lies outside the grid holds none; before the first prepare and
// after unprepare, no cursor holds a tile.
RODataChannelPosHolderWithNeighbors::RODataChannelPosHolderWithNeighbors(const DataChannel* channel)
{
    for (DataChannel::TileReadOnly& c : m_cursors)
        c = DataChannel::TileReadOnly(channel, -1);
}

void RODataChannelPosHolderWithNeighbors::prepare(const PointT<int>& tile)
{
    const DataChannel* ch = m_cursors[Center].channel();
    m_position = tile;
    if (!ch) {
        unprepare();
        return;
    }
    const int across = ch->tilesAcross(), down = ch->tilesDown();
    const int x = tile.x, y = tile.y;
    auto at = [&](int cx, int cy) { return cy * across + cx; };
    const bool inRow = y >= 0 && y < down;
    const bool inColumn = x >= 0 && x < across;
    m_cursors[Center].switchTo(inColumn && inRow ? at(x, y) : -1);
    // Each neighbour is tested on its own, so a centre outside the grid can still have one inside:
    // with y equal to down and x in the grid, Above holds the last row.
    m_cursors[Above].switchTo(inColumn && y > 0 && y - 1 < down ? at(x, y - 1) : -1);
    m_cursors[Left].switchTo(x > 0 && x - 1 < across && inRow ? at(x - 1, y) : -1);
    m_cursors[Right].switchTo(x + 1 >= 0 && x + 1 < across && inRow ? at(x + 1, y) : -1);
    m_cursors[Below].switchTo(inColumn && y + 1 >= 0 && y + 1 < down ? at(x, y + 1) : -1);
}

void RODataChannelPosHolderWithNeighbors::unprepare()
{
    for (DataChannel::TileReadOnly& c : m_cursors)
        c.switchTo(-1);
}

} // namespace DataStorage
} // namespace Qorva
