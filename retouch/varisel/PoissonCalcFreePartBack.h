// The right-hand side with mixed gradients: for each pair of unknown
// neighbours the larger of the data's difference and the difference of a
// second image (back) is imposed, so that texture of either survives.
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

#include <cmath>

namespace Qorva {
namespace DataStorage {

// Holds read views of values, mask and back (with neighbours), a write view
// of the free part and the selector view of the mask.
template <class T>
class PoissonCalcFreePartBack
    : public PointProcessingWithNeighborsT<PoissonCalcFreePartBack<T>, ProgressOnlyStep>
{
public:
    PoissonCalcFreePartBack(DataChannel* freePart, const DataChannel* values, const DataChannel* mask,
                            const DataChannel* back)
        : m_freePart(freePart), m_values(values), m_mask(mask), m_back(back), m_selector(mask)
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_values.prepare(tile);
        m_mask.prepare(tile);
        m_back.prepare(tile);
        m_freePart.prepare(tile);
        m_v = reinterpret_cast<const T*>(m_values.data(RODataChannelPosHolderWithNeighbors::Center));
        m_m = m_mask.data(RODataChannelPosHolderWithNeighbors::Center);
        m_B = reinterpret_cast<const T*>(m_back.data(RODataChannelPosHolderWithNeighbors::Center));
        m_b = reinterpret_cast<T*>(m_freePart.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const T* nv[4];
        const unsigned char* nm[4];
        const T* nB[4];
        if (!OnEdge) {
            const unsigned int n[4] = {pos - 64, pos - 1, pos + 1, pos + 64};
            for (int k = 0; k < 4; ++k) {
                nv[k] = m_v + n[k];
                nm[k] = m_m + n[k];
                nB[k] = m_B + n[k];
            }
        } else {
            poissonNeighbours(m_v, m_values, pos, flags, this->m_tileBorder, nv);
            poissonNeighbours(m_m, m_mask, pos, flags, this->m_tileBorder, nm);
            poissonNeighbours(m_B, m_back, pos, flags, this->m_tileBorder, nB);
        }
        const T v = m_v[pos], B = m_B[pos];
        T b = T(0);
        for (int k = 0; k < 4; ++k) {
            if (!nv[k] || *nm[k] != 0) continue;
            const T dv = v - *nv[k], dB = B - *nB[k];
            b += std::fabs(dB) < std::fabs(dv) ? dv : dB;
        }
        m_b[pos] = b;
    }

private:
    RWDataChannelPositionHolder m_freePart;
    RODataChannelPosHolderWithNeighbors m_values;
    RODataChannelPosHolderWithNeighbors m_mask;
    RODataChannelPosHolderWithNeighbors m_back;
    RODataChannelPositionHolder m_selector;
    const T* m_v = nullptr;
    const unsigned char* m_m = nullptr;
    const T* m_B = nullptr;
    T* m_b = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
