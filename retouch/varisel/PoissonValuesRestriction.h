// Restriction of a fine level's values to the next coarser level: the
// weighted mean of the known cells of the 3 x 3 fine block when it has any,
// else of its unknown cells, so that known data are not blurred into the
// unknown area.
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/CoarseningNoT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the coarse values' write view and the fine values' read views
// (CoarseningNoT), the fine mask's read views and the two diagonal views.
template <class T>
class PoissonValuesRestriction
    : public PointProcessingWithNeighborsT<PoissonValuesRestriction<T>, ProgressOnlyStep>
{
public:
    PoissonValuesRestriction(DataChannel* coarseValues, const DataChannel* fineValues,
                             const DataChannel* fineMask)
        : m_coarsening(coarseValues, fineValues), m_fineMask(fineMask), m_diagonalValues(fineValues),
          m_diagonalMask(fineMask)
    {
    }

    void iterate(const RectT<int>& rect) { this->iterateCoarsening(rect); }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        m_q = static_cast<unsigned int>(m_coarsening.prepareForProcessing(tile));
        m_coarsening.m_fine.prepare(tile);
        m_fineMask.prepare(tile);
        m_out = reinterpret_cast<T*>(m_coarsening.m_coarse.data()) + m_q;
        return ProcessAll;
    }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const T* v[9];
        const unsigned char* m[9];
        if (!OnEdge) {
            const T* cv = reinterpret_cast<const T*>(
                m_coarsening.m_fine.data(RODataChannelPosHolderWithNeighbors::Center));
            const unsigned char* cm = m_fineMask.data(RODataChannelPosHolderWithNeighbors::Center);
            static constexpr int offsets[9] = {-65, -64, -63, -1, 0, 1, 63, 64, 65};
            for (int k = 0; k < 9; ++k) {
                v[k] = cv + int(pos) + offsets[k];
                m[k] = cm + int(pos) + offsets[k];
            }
        } else {
            poissonBlock3x3(m_coarsening.m_fine, m_diagonalValues, this->m_tile, pos, flags,
                            this->m_tileBorder, v);
            poissonBlock3x3(m_fineMask, m_diagonalMask, this->m_tile, pos, flags, this->m_tileBorder, m);
        }
        T known = T(0), knownWeight = T(0), unknown = T(0), unknownWeight = T(0);
        for (int k = 0; k < 9; ++k) {
            if (!v[k]) continue;
            const T w = T(PoissonBlockWeights[k]);
            if (*m[k]) {
                known += w * *v[k];
                knownWeight += w;
            } else {
                unknown += w * *v[k];
                unknownWeight += w;
            }
        }
        m_out[CoarseningNoT::coarseIndex(pos)] =
            knownWeight > T(0) ? known / knownWeight : unknown / unknownWeight;
    }

private:
    CoarseningNoT m_coarsening;
    RODataChannelPosHolderWithNeighbors m_fineMask;
    RODataChannelPositionHolder m_diagonalValues;
    RODataChannelPositionHolder m_diagonalMask;
    unsigned int m_q = 0;
    T* m_out = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
