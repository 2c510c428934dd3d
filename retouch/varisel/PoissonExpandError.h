// Prolongation: the correction computed on the next coarser level is
// interpolated bilinearly onto the fine level and added to its unknown cells.
// A fine cell at an odd position coincides with a coarse cell; one at an even
// position lies between two coarse cells (in each axis).
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the fine mask's selector view, the fine values' write view, the
// coarse values' neighbourhood view (prepared at the coarse tile that holds
// the fine tile's quadrant) and a view of the coarse tile up and to the left.
template <class T>
class PoissonExpandError : public PointProcessingWithNeighborsT<PoissonExpandError<T>, ProgressOnlyStep>
{
public:
    PoissonExpandError(DataChannel* fineValues, const DataChannel* fineMask, const DataChannel* coarseValues)
        : m_fine(fineValues), m_selector(fineMask), m_coarse(coarseValues), m_diagonal(coarseValues),
          m_coarseSize(coarseValues->size())
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_coarseTile = PointT<int>(tile.x / 2, tile.y / 2);
        m_q = static_cast<unsigned int>((tile.y % 2) * 2048 + (tile.x % 2) * 32);
        m_coarse.prepare(m_coarseTile);
        m_fine.prepare(tile);
        m_m = m_selector.data();
        m_v = reinterpret_cast<T*>(m_fine.data());
        m_c = reinterpret_cast<const T*>(m_coarse.data(RODataChannelPosHolderWithNeighbors::Center));
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags)
    {
        const unsigned int col = pos & 63u, row = pos >> 6;
        if (!OnEdge) {
            // All coarse cells named lie in the coarse tile and in the level.
            const T* c = m_c + m_q + (row >> 1) * 64 + (col >> 1);
            T e;
            if (col & 1)
                e = (row & 1) ? c[0] : (c[-64] + c[0]) * T(0.5);
            else
                e = (row & 1) ? (c[-1] + c[0]) * T(0.5) : (c[-65] + c[-64] + c[-1] + c[0]) * T(0.25);
            m_v[pos] += e;
            return;
        }
        const int x = this->m_tile.x * 64 + int(col), y = this->m_tile.y * 64 + int(row);
        int xs[2], ys[2], nx = 0, ny = 0;
        if (x & 1)
            xs[nx++] = (x - 1) / 2;
        else {
            if (x / 2 - 1 >= 0) xs[nx++] = x / 2 - 1;
            if (x / 2 < m_coarseSize.width) xs[nx++] = x / 2;
        }
        if (y & 1)
            ys[ny++] = (y - 1) / 2;
        else {
            if (y / 2 - 1 >= 0) ys[ny++] = y / 2 - 1;
            if (y / 2 < m_coarseSize.height) ys[ny++] = y / 2;
        }
        T sum = T(0);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                sum += coarseAt(xs[i], ys[j]);
        const int count = nx * ny;
        if (count == 4)
            m_v[pos] += sum * T(0.25);
        else if (count == 2)
            m_v[pos] += sum * T(0.5);
        else if (count == 1)
            m_v[pos] += sum;
    }

private:
    // A coarse cell of the current coarse tile or of the tiles to its left
    // and above it.
    T coarseAt(int cx, int cy)
    {
        using W = RODataChannelPosHolderWithNeighbors;
        const int lc = cx - m_coarseTile.x * 64, lr = cy - m_coarseTile.y * 64;
        if (lc >= 0 && lr >= 0) return reinterpret_cast<const T*>(m_coarse.data(W::Center))[lr * 64 + lc];
        if (lr >= 0) return reinterpret_cast<const T*>(m_coarse.data(W::Left))[lr * 64 + 63];
        if (lc >= 0) return reinterpret_cast<const T*>(m_coarse.data(W::Above))[4032 + lc];
        m_diagonal.prepare(PointT<int>(m_coarseTile.x - 1, m_coarseTile.y - 1));
        return reinterpret_cast<const T*>(m_diagonal.data())[4095];
    }

    RWDataChannelPositionHolder m_fine;
    RODataChannelPositionHolder m_selector;
    RODataChannelPosHolderWithNeighbors m_coarse;
    RODataChannelPositionHolder m_diagonal;
    SizeT<int> m_coarseSize;
    PointT<int> m_coarseTile;
    unsigned int m_q = 0;
    const unsigned char* m_m = nullptr;
    T* m_v = nullptr;
    const T* m_c = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
