// The right-hand side of a level's equation: for each unknown cell the sum of
// its differences to those 4-neighbours that are unknown too, so that the step
// of the data across the border of the unknown area is not imposed.
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds read views of values and mask (with neighbours), a write view of the
// free part and the selector view of the mask.
template <class T>
class PoissonCalcFreePart : public PointProcessingWithNeighborsT<PoissonCalcFreePart<T>, ProgressOnlyStep>
{
public:
    PoissonCalcFreePart(DataChannel* freePart, const DataChannel* values, const DataChannel* mask)
        : m_freePart(freePart), m_values(values), m_mask(mask), m_selector(mask)
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_allUnknown = d == ProcessAll;
        m_values.prepare(tile);
        m_mask.prepare(tile);
        m_freePart.prepare(tile);
        m_v = reinterpret_cast<const T*>(m_values.data(RODataChannelPosHolderWithNeighbors::Center));
        m_m = m_mask.data(RODataChannelPosHolderWithNeighbors::Center);
        m_b = reinterpret_cast<T*>(m_freePart.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const T v = m_v[pos];
        if (!OnEdge) {
            if (m_allUnknown) {
                m_b[pos] =
                    (v - m_v[pos - 64]) + (v - m_v[pos - 1]) + (v - m_v[pos + 1]) + (v - m_v[pos + 64]);
                return;
            }
            T b = T(0);
            const unsigned int n[4] = {pos - 64, pos - 1, pos + 1, pos + 64};
            for (unsigned int k : n)
                if (m_m[k] == 0) b += v - m_v[k];
            m_b[pos] = b;
            return;
        }
        const T* nv[4];
        const unsigned char* nm[4];
        poissonNeighbours(m_v, m_values, pos, flags, this->m_tileBorder, nv);
        poissonNeighbours(m_m, m_mask, pos, flags, this->m_tileBorder, nm);
        T b = T(0);
        for (int k = 0; k < 4; ++k)
            if (nv[k] && *nm[k] == 0) b += v - *nv[k];
        m_b[pos] = b;
    }

private:
    RWDataChannelPositionHolder m_freePart;
    RODataChannelPosHolderWithNeighbors m_values;
    RODataChannelPosHolderWithNeighbors m_mask;
    RODataChannelPositionHolder m_selector;
    const T* m_v = nullptr;
    const unsigned char* m_m = nullptr;
    T* m_b = nullptr;
    bool m_allUnknown = false;
};

} // namespace DataStorage
} // namespace Qorva
