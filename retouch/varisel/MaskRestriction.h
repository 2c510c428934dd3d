// Restriction of a level's 8-bit mask to the next coarser level: a coarse
// cell is unknown only when its whole 3 x 3 fine block is unknown, so that
// a coarse correction never moves a known cell.
#pragma once

#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/CoarseningNoT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the coarse mask's write view and the fine mask's read views
// (CoarseningNoT) and the diagonal view.
class MaskRestriction : public PointProcessingWithNeighborsT<MaskRestriction, ProgressOnlyStep>
{
public:
    MaskRestriction(DataChannel* coarseMask, const DataChannel* fineMask)
        : m_coarsening(coarseMask, fineMask), m_diagonal(fineMask)
    {
    }

    void iterate(const RectT<int>& rect) { this->iterateCoarsening(rect); }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        m_q = static_cast<unsigned int>(m_coarsening.prepareForProcessing(tile));
        m_coarsening.m_fine.prepare(tile);
        m_out = m_coarsening.m_coarse.data() + m_q;
        return ProcessAll;
    }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const unsigned char* m[9];
        if (!OnEdge) {
            const unsigned char* c =
                m_coarsening.m_fine.data(RODataChannelPosHolderWithNeighbors::Center) + pos;
            m_out[CoarseningNoT::coarseIndex(pos)] =
                (c[-65] | c[-64] | c[-63] | c[-1] | c[0] | c[1] | c[63] | c[64] | c[65]) ? 1 : 0;
            return;
        }
        poissonBlock3x3(m_coarsening.m_fine, m_diagonal, this->m_tile, pos, flags, this->m_tileBorder, m);
        unsigned char any = 0;
        for (const unsigned char* p : m)
            if (p) any |= *p;
        m_out[CoarseningNoT::coarseIndex(pos)] = any ? 1 : 0;
    }

private:
    CoarseningNoT m_coarsening;
    RODataChannelPositionHolder m_diagonal;
    unsigned int m_q = 0;
    unsigned char* m_out = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
