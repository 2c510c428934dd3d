// The condition of the stroke map's bucket fill: the wave spreads over the
// pixels that hold the value found at the seed, and takes whole uniform
// tiles of that value in one step.
#pragma once

#include "raster/select/cSeedWave.h"

namespace Qorva {
namespace Document {
namespace Filters {

class cPotting : public DataStorage::cSeedWave
{
public:
    explicit cPotting(DataStorage::DataChannel* map);

protected:
    bool isCondition(const PointT<int>& point) const override;
    bool isTileMonotone(int tile) const override;
    bool isTileCondition(int tile) const override;
    void prepareTile(int tile) override;
    void prepareSeed(const PointT<int>& point) override;

private:
    unsigned char m_seedValue = 0;
    const unsigned char* m_tileData = nullptr;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
