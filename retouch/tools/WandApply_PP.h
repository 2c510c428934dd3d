// Transfers a magic-wand selection into the stroke map tile by tile: a wholly
// selected tile becomes the shared uniform tile of the draw value, and pixel
// memory is touched only in partly selected tiles.
#pragma once

#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "raster/select/SimplePointProcessingT.h"

namespace Qorva {
namespace Document {
namespace Filters {

// T is the element type of both maps.
template <class T>
class WandApply_PP
    : public DataStorage::SimplePointProcessingT<WandApply_PP<T>, DataStorage::ProgressIsolation>
{
public:
    WandApply_PP(DataStorage::DataChannel* strokeMap, const DataStorage::DataChannel* wandMap, T draw)
        : m_stroke(strokeMap), m_wand(wandMap), m_draw(draw)
    {
    }

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        DataStorage::DataChannel* map = m_stroke.channel();
        const int index = tile.y * map->tilesAcross() + tile.x;
        if (m_wand.channel()->isTileMonotone(index)) {
            T v{};
            m_wand.channel()->getTileMonotoneValue(index, &v);
            if (v != T(0)) map->tileFill(index, &m_draw);
            return DataStorage::SkipTile;
        }
        m_wand.prepare(tile);
        m_stroke.prepare(tile);
        m_wandData = reinterpret_cast<const T*>(m_wand.data());
        m_strokeData = reinterpret_cast<T*>(m_stroke.prepareForWrite());
        return m_wandData && m_strokeData ? DataStorage::ProcessAll : DataStorage::SkipTile;
    }

    void processPoint(unsigned int pos)
    {
        if (m_wandData[pos] != T(0)) m_strokeData[pos] = m_draw;
    }

private:
    DataStorage::RWDataChannelPositionHolder m_stroke;
    DataStorage::RODataChannelPositionHolder m_wand;
    T m_draw;
    const T* m_wandData = nullptr;
    T* m_strokeData = nullptr;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
