// Sets the unknown cells of a level's values to 0 and leaves the known ones:
// the start of a finer stage of the full multigrid, before the coarser
// stage's solution is prolonged into it.
#pragma once

#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/PointProcessingWithNeighborsT.h"
#include "retouch/varisel/PoissonNeighbourhood.h"

namespace Qorva {
namespace DataStorage {

// Holds the selector view of the mask and the write view of the values.
template <class T>
class PoissonClearUnknown : public PointProcessingWithNeighborsT<PoissonClearUnknown<T>, ProgressOnlyStep>
{
public:
    PoissonClearUnknown(DataChannel* values, const DataChannel* mask) : m_values(values), m_selector(mask) {}

    TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const TileProcessing d = poissonSelectTile(m_selector, tile);
        if (d == SkipTile) return d;
        m_values.prepare(tile);
        m_m = m_selector.data();
        m_v = reinterpret_cast<T*>(m_values.data());
        return d;
    }

    bool needProcessPoint(unsigned int pos) const { return m_m[pos] == 0; }

    template <bool OnEdge> void processPoint(unsigned int pos, BorderFlags) { m_v[pos] = T(0); }

private:
    RWDataChannelPositionHolder m_values;
    RODataChannelPositionHolder m_selector;
    const unsigned char* m_m = nullptr;
    T* m_v = nullptr;
};

} // namespace DataStorage
} // namespace Qorva
