// The bounding box of the stroke-map pixels that hold one value inside a
// rectangle, found tile by tile: a tile that holds one value throughout is
// decided from that value without a scan.
#pragma once

#include "pixels/store/DataChannel.h"
#include "raster/select/SimplePointProcessingT.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

// T is the map's element type. After process(rect) the box is
// (x0, y0, x1, y1) with exclusive right and bottom, or (0, 0, 0, 0).
template <class T>
class seeRectOfMap : public DataStorage::SimplePointProcessingT<seeRectOfMap<T>, DataStorage::ProgressNoOp>
{
public:
    seeRectOfMap(const DataStorage::DataChannel* channel, T value, const RectT<int>& bounds)
        : m_channel(channel), m_value(value), m_bounds(bounds)
    {
    }

    void process(const RectT<int>& rect)
    {
        m_found = RectT<int>(0, 0, 0, 0);
        m_any = false;
        const RectT<int> r = rect & m_bounds;
        if (r.isEmpty()) return;
        this->processRectImpl(r, nullptr);
        m_cursor = DataStorage::DataChannel::TileReadOnly();
    }

    RectT<int> result() const { return m_found; }

    DataStorage::TileProcessing prepareForProcessing(const PointT<int>& tile)
    {
        const int index = tile.y * m_channel->tilesAcross() + tile.x;
        if (m_channel->isTileMonotone(index)) {
            T v;
            m_channel->getTileMonotoneValue(index, &v);
            if (v == m_value) {
                const RectT<int> piece =
                    RectT<int>(tile.x * 64, tile.y * 64, tile.x * 64 + 64, tile.y * 64 + 64) & this->m_rect;
                include(piece);
            }
            return DataStorage::SkipTile;
        }
        m_cursor = DataStorage::DataChannel::TileReadOnly(m_channel, index);
        m_data = reinterpret_cast<const T*>(m_cursor.data());
        return m_data ? DataStorage::ProcessAll : DataStorage::SkipTile;
    }

    void processPoint(unsigned int pos)
    {
        if (m_data[pos] != m_value) return;
        const int x = this->m_tile.x * 64 + int(pos & 63u), y = this->m_tile.y * 64 + int(pos >> 6);
        include(RectT<int>(x, y, x + 1, y + 1));
    }

private:
    void include(const RectT<int>& r)
    {
        m_found = m_any ? (m_found | r) : r;
        m_any = true;
    }

    const DataStorage::DataChannel* m_channel;
    T m_value;
    RectT<int> m_bounds;
    RectT<int> m_found{0, 0, 0, 0};
    bool m_any = false;
    DataStorage::DataChannel::TileReadOnly m_cursor;
    const T* m_data = nullptr;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
