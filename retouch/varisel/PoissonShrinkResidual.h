// Restriction of a fine level's residual to the free part of the next coarser
// level: each unknown coarse cell takes the weighted mean of the residual over
// the 3 x 3 fine block around its centre.
#pragma once

#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/CoarseningNoT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the coarse free part's write view and the fine residual's read views
// (CoarseningNoT), the coarse mask's selector view and the diagonal view.
template <class T>
class PoissonShrinkResidual : public PointProcessingWithNeighborsT<PoissonShrinkResidual<T>, ProgressOnlyStep>
{
public:
    PoissonShrinkResidual(DataChannel* coarseFreePart, const DataChannel* fineResidual,
                          const DataChannel* coarseMask)
        : m_coarsening(coarseFreePart, fineResidual), m_coarseMask(coarseMask), m_diagonal(fineResidual)
    {
    }

    void iterate(const RectT<int>& rect) { this->iterateCoarsening(rect); }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_coarseMask, PointT<int>(tile.x / 2, tile.y / 2));
        if (d == SkipTile) return d;
        m_q = static_cast<unsigned int>(m_coarsening.prepareForProcessing(tile));
        m_coarsening.m_fine.prepare(tile);
        m_m = m_coarseMask.data();
        m_r =
            reinterpret_cast<const T*>(m_coarsening.m_fine.data(RODataChannelPosHolderWithNeighbors::Center));
        m_b = reinterpret_cast<T*>(m_coarsening.m_coarse.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[m_q + CoarseningNoT::coarseIndex(pos)] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        T* out = m_b + m_q + CoarseningNoT::coarseIndex(pos);
        if (!OnEdge) {
            const T* r = m_r + pos;
            *out = ((r[-65] + T(2) * r[-64] + r[-63]) + (T(2) * r[-1] + T(4) * r[0] + T(2) * r[1]) +
                    (r[63] + T(2) * r[64] + r[65])) *
                   T(0.0625);
            return;
        }
        const T* p[9];
        poissonBlock3x3(m_coarsening.m_fine, m_diagonal, this->m_tile, pos, flags, this->m_tileBorder, p);
        T sum = T(0), weights = T(0);
        for (int k = 0; k < 9; ++k)
            if (p[k]) {
                sum += T(PoissonBlockWeights[k]) * *p[k];
                weights += T(PoissonBlockWeights[k]);
            }
        *out = sum / weights;
    }

private:
    CoarseningNoT m_coarsening;
    RODataChannelPositionHolder m_coarseMask;
    RODataChannelPositionHolder m_diagonal;
    unsigned int m_q = 0;
    const unsigned char* m_m = nullptr;
    const T* m_r = nullptr;
    T* m_b = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
