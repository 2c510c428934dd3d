// The contiguous magic wand: a seed wave whose condition is that every chosen
// channel of the source lies within the tolerance of the seed's colour.
#pragma once

#include "pixels/store/DataChannel.h"
#include "raster/select/cSeedWave.h"

#include <vector>

namespace Qorva {
namespace DataStorage {

class ChannelSet;

// T is the source's sample type (unsigned char, unsigned short, float), Source
// a PixelPlane or a DataPyramid. The read cursors are on the source's
// channels; the current tile's buffers are cached for isCondition.
template <class T, class Source> class cMagicWand : public cSeedWave
{
public:
    // tolerance is already on the scale of T.
    cMagicWand(DataChannel* map, const Source* source, const ChannelSet& channels, T tolerance);
    ~cMagicWand();

protected:
    bool isCondition(const PointT<int>& p) const override;
    std::uint64_t rowCondition(const PointT<int>& start, std::uint64_t candidates) const override;
    bool isTileMonotone(int tile) const override;
    bool isTileCondition(int tile) const override;
    void prepareTile(int tile) override;
    void prepareSeed(const PointT<int>& seed) override;

private:
    T m_tolerance;
    std::vector<T> m_seedColor;
    std::vector<DataChannel::TileReadOnly> m_cursors;
    std::vector<const T*> m_buffers;
};

} // namespace DataStorage
} // namespace Qorva
