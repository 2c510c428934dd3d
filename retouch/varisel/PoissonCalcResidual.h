// The residual of a level: for each unknown cell how far the current values
// miss its equation, b minus the operator applied to the values. It is what
// the next coarser level corrects.
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the selector view of the mask, read views of the values (with
// neighbours) and of the free part, and the write view of the residual.
template <class T>
class PoissonCalcResidual : public PointProcessingWithNeighborsT<PoissonCalcResidual<T>, ProgressOnlyStep>
{
public:
    PoissonCalcResidual(DataChannel* residual, const DataChannel* values, const DataChannel* mask,
                        const DataChannel* freePart)
        : m_residual(residual), m_values(values), m_selector(mask), m_freePart(freePart)
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_values.prepare(tile);
        m_freePart.prepare(tile);
        m_residual.prepare(tile);
        m_m = m_selector.data();
        m_v = reinterpret_cast<const T*>(m_values.data(RODataChannelPosHolderWithNeighbors::Center));
        m_b = reinterpret_cast<const T*>(m_freePart.data());
        m_r = reinterpret_cast<T*>(m_residual.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        const T v = m_v[pos];
        if (!OnEdge) {
            m_r[pos] = m_b[pos] + m_v[pos - 64] + m_v[pos - 1] + m_v[pos + 1] + m_v[pos + 64] - T(4) * v;
            return;
        }
        const T* n[4];
        poissonNeighbours(m_v, m_values, pos, flags, this->m_tileBorder, n);
        T sum = m_b[pos];
        int count = 0;
        for (const T* p : n)
            if (p) {
                sum += *p;
                ++count;
            }
        m_r[pos] = sum - T(count) * v;
    }

private:
    RWDataChannelPositionHolder m_residual;
    RODataChannelPosHolderWithNeighbors m_values;
    RODataChannelPositionHolder m_selector;
    RODataChannelPositionHolder m_freePart;
    const unsigned char* m_m = nullptr;
    const T* m_v = nullptr;
    const T* m_b = nullptr;
    T* m_r = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
