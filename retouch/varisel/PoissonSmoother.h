// One Gauss-Seidel sweep over a level, in place: each unknown cell becomes
// the value that satisfies its equation with its neighbours' current values,
// those visited earlier in the sweep (also across tile edges) already new.
#pragma once

#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the selector view of the mask, the read view of the free part, and a
// write view and a neighbourhood read view of the values. The read view is
// released before the write view moves and prepared again after it, so that
// it shows the tile the write view writes into (a shared tile is copied when
// the write view is prepared).
template <class T>
class PoissonSmoother : public PointProcessingWithNeighborsT<PoissonSmoother<T>, ProgressOnlyStep>
{
public:
    PoissonSmoother(DataChannel* values, const DataChannel* mask, const DataChannel* freePart)
        : m_selector(mask), m_freePart(freePart), m_write(values), m_read(values)
    {
    }

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_freePart.prepare(tile);
        m_read.unprepare();
        m_write.prepare(tile);
        m_read.prepare(tile);
        m_m = m_selector.data();
        m_b = reinterpret_cast<const T*>(m_freePart.data());
        m_v = reinterpret_cast<T*>(m_write.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags flags)
    {
        if (!OnEdge) {
            m_v[pos] = (m_b[pos] + m_v[pos - 64] + m_v[pos - 1] + m_v[pos + 1] + m_v[pos + 64]) * T(0.25);
            return;
        }
        const T* n[4];
        poissonNeighbours<T>(m_v, m_read, pos, flags, this->m_tileBorder, n);
        T sum = m_b[pos];
        int count = 0;
        for (const T* p : n)
            if (p) {
                sum += *p;
                ++count;
            }
        // A cell without any neighbour (a level of one cell) has no equation.
        if (count == 4)
            m_v[pos] = sum * T(0.25);
        else if (count)
            m_v[pos] = sum / T(count);
    }

private:
    RODataChannelPositionHolder m_selector;
    RODataChannelPositionHolder m_freePart;
    RWDataChannelPositionHolder m_write;
    RODataChannelPosHolderWithNeighbors m_read;
    const unsigned char* m_m = nullptr;
    const T* m_b = nullptr;
    T* m_v = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
