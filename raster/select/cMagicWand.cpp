// The contiguous magic wand's condition over the source's tiles.
#include "raster/select/cMagicWand.h"

#include "raster/select/WandSource.h"

namespace Qorva {
namespace DataStorage {

template <class T, class Source>
cMagicWand<T, Source>::cMagicWand(DataChannel* map, const Source* source, const ChannelSet& channels, T tolerance)
    : cSeedWave(map), m_tolerance(tolerance)
{
    const std::vector<const DataChannel*> list = wandChannels(*source, channels, WandSample<T>::type, map->size());
    m_seedColor.assign(list.size(), T());
    m_buffers.assign(list.size(), nullptr);
    m_cursors.reserve(list.size());
    for (const DataChannel* c : list)
        m_cursors.emplace_back(c, -1);
}

template <class T, class Source>
cMagicWand<T, Source>::~cMagicWand() = default;

template <class T, class Source>
bool cMagicWand<T, Source>::isCondition(const PointT<int>& p) const
{
    const unsigned int pos = static_cast<unsigned int>(((p.y & 63) << 6) | (p.x & 63));
    for (std::size_t i = 0; i < m_buffers.size(); ++i)
        if (!WandSample<T>::within(m_buffers[i][pos], m_seedColor[i], m_tolerance))
            return false;
    return true;
}

template <class T, class Source>
bool cMagicWand<T, Source>::isTileMonotone(int tile) const
{
    for (const DataChannel::TileReadOnly& c : m_cursors)
        if (!c.channel()->isTileMonotone(tile))
            return false;
    return true;
}

template <class T, class Source>
bool cMagicWand<T, Source>::isTileCondition(int tile) const
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        T value;
        m_cursors[i].channel()->getTileMonotoneValue(tile, &value);
        if (!WandSample<T>::within(value, m_seedColor[i], m_tolerance))
            return false;
    }
    return true;
}

template <class T, class Source>
void cMagicWand<T, Source>::prepareTile(int tile)
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        m_cursors[i].switchTo(tile);
        m_buffers[i] = reinterpret_cast<const T*>(m_cursors[i].data());
    }
}

template <class T, class Source>
void cMagicWand<T, Source>::prepareSeed(const PointT<int>& seed)
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i)
        m_seedColor[i] = m_cursors[i].channel()->template getElementT<T>(seed);
}

template class cMagicWand<unsigned char, PixelPlane>;
template class cMagicWand<unsigned short, PixelPlane>;
template class cMagicWand<float, PixelPlane>;
template class cMagicWand<unsigned char, DataPyramid>;
template class cMagicWand<unsigned short, DataPyramid>;
template class cMagicWand<float, DataPyramid>;

} // namespace DataStorage
} // namespace Qorva
