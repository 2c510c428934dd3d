// The coarse side of a coarsening point processor: the fine tile (x, y)
// writes one quadrant of the coarse tile (x / 2, y / 2), and a fine odd cell
// of tile index i lands on coarse index quadrant + (i / 2 with bit 5 cleared).
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"

namespace Qorva {
namespace DataStorage {

// Holds the write view of the coarse channel, the neighbourhood read view of
// the fine channel and the quadrant offset of the current fine tile.
class CoarseningNoT
{
public:
    CoarseningNoT(DataChannel* coarse, const DataChannel* fine) : m_coarse(coarse), m_fine(fine) {}

    // Prepares the coarse write view and returns the quadrant offset.
    int prepareForProcessing(const PointT<int>& fineTile)
    {
        m_coarse.prepare(PointT<int>(fineTile.x / 2, fineTile.y / 2));
        m_quadrant = (fineTile.y % 2) * 2048 + (fineTile.x % 2) * 32;
        return m_quadrant;
    }

    static unsigned int coarseIndex(unsigned int finePos) { return (finePos / 2) & ~32u; }

    RWDataChannelPositionHolder m_coarse;
    RODataChannelPosHolderWithNeighbors m_fine;
    int m_quadrant = 0;
};

} // namespace DataStorage
} // namespace Qorva
