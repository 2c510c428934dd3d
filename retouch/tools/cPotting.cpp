// The bucket fill's test reads the tile buffer the wave is working on, so a
// point costs one byte read.
#include "retouch/tools/cPotting.h"

#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

cPotting::cPotting(DataChannel* map) : cSeedWave(map) {}

bool cPotting::isCondition(const PointT<int>& point) const
{
    return m_tileData && m_tileData[(point.y & 63) * 64 + (point.x & 63)] == m_seedValue;
}

bool cPotting::isTileMonotone(int tile) const
{
    return getMapChannel()->isTileMonotone(tile);
}

bool cPotting::isTileCondition(int tile) const
{
    unsigned char v = 0;
    getMapChannel()->getTileMonotoneValue(tile, &v);
    return v == m_seedValue;
}

void cPotting::prepareTile(int)
{
    m_tileData = getMapBuff();
}

void cPotting::prepareSeed(const PointT<int>& point)
{
    m_seedValue = getMapChannel()->getElementT<unsigned char>(point);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
