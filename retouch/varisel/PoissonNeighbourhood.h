// Where the neighbours of a cell of a Poisson level lie: in the cell's own
// tile, in one of the four adjacent tiles, in the diagonal tile, or outside
// the level. The point processors of the multigrid solver compute cells away
// from tile edges with plain index arithmetic and ask these helpers only for
// the cells that carry border flags.
#pragma once

#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "raster/select/BasePointProcessingT.h"

namespace Qorva {
namespace DataStorage {

// The 4-neighbours of the cell at pos in the order up, left, right, down;
// null for a neighbour outside the area. centre is the data of the cell's own
// tile (the write view for a processor that works in place); the adjacent
// tiles come from view. A flagged side leaves the tile; the tile's border
// flags say whether the area continues there.
template <class T>
inline void poissonNeighbours(const T* centre, const RODataChannelPosHolderWithNeighbors& view,
                              unsigned int pos, BorderFlags cell, BorderFlags tile, const T* out[4])
{
    using W = RODataChannelPosHolderWithNeighbors;
    if (!cell.testFlag(PositionOnBorder::Top))
        out[0] = centre + pos - 64;
    else
        out[0] = tile.testFlag(PositionOnBorder::Top)
                     ? nullptr
                     : reinterpret_cast<const T*>(view.data(W::Above)) + pos + 4032;
    if (!cell.testFlag(PositionOnBorder::Left))
        out[1] = centre + pos - 1;
    else
        out[1] = tile.testFlag(PositionOnBorder::Left)
                     ? nullptr
                     : reinterpret_cast<const T*>(view.data(W::Left)) + pos + 63;
    if (!cell.testFlag(PositionOnBorder::Right))
        out[2] = centre + pos + 1;
    else
        out[2] = tile.testFlag(PositionOnBorder::Right)
                     ? nullptr
                     : reinterpret_cast<const T*>(view.data(W::Right)) + pos - 63;
    if (!cell.testFlag(PositionOnBorder::Bottom))
        out[3] = centre + pos + 64;
    else
        out[3] = tile.testFlag(PositionOnBorder::Bottom)
                     ? nullptr
                     : reinterpret_cast<const T*>(view.data(W::Below)) + pos - 4032;
}

// The 3 x 3 fine block around the odd cell at pos of the coarsening walk, row
// by row from the upper left; null for cells outside the level. The upper and
// left neighbours of an odd cell always lie in its own tile; the lower-right
// one is read through diagonal, opened on the tile down and to the right only
// for the one corner cell that needs it.
template <class T>
inline void poissonBlock3x3(const RODataChannelPosHolderWithNeighbors& view,
                            RODataChannelPositionHolder& diagonal, const PointT<int>& tilePos,
                            unsigned int pos, BorderFlags cell, BorderFlags tile, const T* out[9])
{
    using W = RODataChannelPosHolderWithNeighbors;
    const T* c = reinterpret_cast<const T*>(view.data(W::Center));
    const bool rightIn = !cell.testFlag(PositionOnBorder::Right);
    const bool downIn = !cell.testFlag(PositionOnBorder::Bottom);
    const bool rightExists = rightIn || !tile.testFlag(PositionOnBorder::Right);
    const bool downExists = downIn || !tile.testFlag(PositionOnBorder::Bottom);
    const T* r = rightIn ? nullptr : reinterpret_cast<const T*>(view.data(W::Right));
    const T* b = downIn ? nullptr : reinterpret_cast<const T*>(view.data(W::Below));
    out[0] = c + pos - 65;
    out[1] = c + pos - 64;
    out[3] = c + pos - 1;
    out[4] = c + pos;
    out[2] = rightIn ? c + pos - 63 : (rightExists ? r + pos - 127 : nullptr);
    out[5] = rightIn ? c + pos + 1 : (rightExists ? r + pos - 63 : nullptr);
    out[6] = downIn ? c + pos + 63 : (downExists ? b + pos - 4033 : nullptr);
    out[7] = downIn ? c + pos + 64 : (downExists ? b + pos - 4032 : nullptr);
    if (rightIn && downIn)
        out[8] = c + pos + 65;
    else if (rightIn)
        out[8] = downExists ? b + pos - 4031 : nullptr;
    else if (downIn)
        out[8] = rightExists ? r + pos + 1 : nullptr;
    else if (rightExists && downExists) {
        diagonal.prepare(PointT<int>(tilePos.x + 1, tilePos.y + 1));
        out[8] = reinterpret_cast<const T*>(diagonal.data());
    } else
        out[8] = nullptr;
}

// The weights of the 3 x 3 block in the order of poissonBlock3x3.
constexpr float PoissonBlockWeights[9] = {1.f, 2.f, 1.f, 2.f, 4.f, 2.f, 1.f, 2.f, 1.f};

// The selection of a tile by its selector (mask) channel: a tile held as
// uniform non-zero is passed over, a uniform 0 one is computed without a test
// per cell, any other cell by cell.
inline TileProcessing poissonSelectTile(RODataChannelPositionHolder& selector, const PointT<int>& tile)
{
    selector.prepare(tile);
    if (!selector.valid()) return SkipTile;
    if (selector.isMonotone()) {
        unsigned char value = 0;
        selector.getMonotoneValue(&value);
        return value ? SkipTile : ProcessAll;
    }
    return ProcessNeeded;
}

} // namespace DataStorage
} // namespace Qorva
