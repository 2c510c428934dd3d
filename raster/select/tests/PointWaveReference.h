// The seed wave as it was before the span fill, kept for the tests as the
// reference the span fill must match bit for bit: one element at a time,
// each of its four neighbours tested through a virtual call, points that
// cross a tile edge queued on the neighbouring tile, passes over the tile
// grid in raster order until no tile holds a point.
#pragma once

#include "pixels/store/DataChannel.h"
#include "raster/select/TileGridRect.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace Testing {

// The same contract and marks as cSeedWave.
class PointWaveReference
{
public:
    // The map is not owned and must outlive this object. Its bounds and tile counts are read once
    // here, so its size must not change afterwards. The cursor starts on -1, which holds no tile.
    explicit PointWaveReference(DataChannel* map)
        : m_map(map), m_cursor(map, -1, DataChannel::TileReadWrite::LazyMonotone), m_mapRect(map->bounds()),
          m_tileRect(0, 0, map->tilesAcross(), map->tilesDown())
    {
    }
    virtual ~PointWaveReference() = default;

    // The three marks must differ. With unvisited equal to filled, elements would be queued again
    // without end; with filled equal to rejected, resetRejected would wipe the fill itself.
    void setMarks(unsigned char unvisited, unsigned char filled, unsigned char rejected)
    {
        m_unvisited = unvisited;
        m_filled = filled;
        m_rejected = rejected;
    }

    void processSeed(PointT<int> seed)
    {
        if (!m_mapRect.contains(seed.x, seed.y)) {
            m_bounds = RectT<int>();
            return;
        }
        startLists();
        startWave(seed);
        m_lists.clear();
        resetRejected(m_bounds);
    }

    // An empty vector leaves m_bounds as it was, and seeds outside the map are skipped. One
    // startLists call serves all the seeds because a wave ends only when every list is empty.
    void processSeed(const std::vector<PointT<int>>& seeds)
    {
        if (seeds.empty()) return;
        startLists();
        bool any = false;
        RectT<int> all;
        for (const PointT<int>& seed : seeds) {
            if (!m_mapRect.contains(seed.x, seed.y)) continue;
            startWave(seed);
            all = any ? (all | m_bounds) : m_bounds;
            any = true;
            // The cleanup runs between seeds because an element rejected against one seed's value
            // may match the next one's. It needs the bounds of this wave alone, so the union is
            // gathered in a local and stored after the loop.
            resetRejected(m_bounds);
        }
        m_bounds = all;
        m_lists.clear();
    }

    DataChannel* getMapChannel() const { return m_map; }
    unsigned char* getMapBuff() const { return m_buffer; }

    // Half-open: right and bottom lie one past the last element. It covers the seed's own pixel
    // even when the wave fills nothing.
    RectT<int> m_bounds;

protected:
    // Asked only about elements of the tile last passed to prepareTile, so an override may read
    // from buffers opened there.
    virtual bool isCondition(const PointT<int>& p) const = 0;
    virtual bool isTileMonotone(int tile) const = 0;
    // Asked only after isTileMonotone has returned true for the same tile.
    virtual bool isTileCondition(int tile) const = 0;
    virtual void prepareTile(int tile) = 0;
    virtual void prepareSeed(const PointT<int>&) {}

private:
    using PointList = std::deque<PointT<int>>;

    // Row-major position inside a 64 x 64 tile: (65, 2) gives 2 * 64 + 1 = 129.
    static unsigned int tilePos(int x, int y)
    {
        return static_cast<unsigned int>(((y & 63) << 6) | (x & 63));
    }
    int tileIndex(int tx, int ty) const { return ty * m_tileRect.right + tx; }
    void startLists() { m_lists.assign(size_t(m_tileRect.right) * size_t(m_tileRect.bottom), PointList()); }
    void include(int x, int y)
    {
        m_bounds.left = std::min(m_bounds.left, x);
        m_bounds.top = std::min(m_bounds.top, y);
        m_bounds.right = std::max(m_bounds.right, x + 1);
        m_bounds.bottom = std::max(m_bounds.bottom, y + 1);
    }
    // pos must belong to the tile that m_buffer shows. The element is marked before it is queued,
    // so it enters the list once, and the rejected mark spares a second isCondition call when
    // another neighbour reaches it.
    void testPoint(const PointT<int>& p, unsigned int pos, PointList& list)
    {
        if (m_buffer[pos] != m_unvisited) return;
        if (isCondition(p)) {
            m_buffer[pos] = m_filled;
            list.push_back(p);
            include(p.x, p.y);
        } else {
            m_buffer[pos] = m_rejected;
        }
    }

    void startWave(const PointT<int>& seed)
    {
        m_lists[tileIndex(seed.x >> 6, seed.y >> 6)].push_back(seed);
        m_bounds = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
        prepareSeed(seed);
        bool work = true;
        // Points queued on a tile to the right or below are handled in the same pass, those to the
        // left or above in the next one. The loop ends because an element leaves the unvisited
        // state once and later points on it are dropped.
        while (work) {
            work = false;
            for (int ty = 0; ty < m_tileRect.bottom; ++ty)
                for (int tx = 0; tx < m_tileRect.right; ++tx) {
                    const int i = tileIndex(tx, ty);
                    if (m_lists[i].empty()) continue;
                    work = true;
                    if (isTileMonotone(i)) {
                        updateTile(tx, ty);
                    } else {
                        m_cursor.switchTo(i);
                        m_buffer = m_cursor.data();
                        waveInTile(tx, ty);
                    }
                }
        }
        // The cursor lets go of its tile before resetRejected opens writers of its own on the same
        // tiles.
        m_cursor.switchTo(-1);
        m_buffer = nullptr;
    }

    void waveInTile(int tx, int ty)
    {
        const int i = tileIndex(tx, ty);
        const RectT<int> r = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & m_mapRect;
        prepareTile(i);
        PointList list;
        PointList pending;
        // Taking the whole list empties the tile's entry. Nothing is added to it during this call,
        // since only points outside the tile are queued on m_lists. The taken points may repeat or
        // be settled already; testPoint drops those.
        pending.swap(m_lists[i]);
        for (const PointT<int>& p : pending)
            testPoint(p, tilePos(p.x, p.y), list);
        static const int dx[4] = {0, -1, 1, 0};
        static const int dy[4] = {-1, 0, 0, 1};
        static const int offset[4] = {-64, -1, 1, 64};
        while (!list.empty()) {
            const PointT<int> p = list.front();
            list.pop_front();
            for (int k = 0; k < 4; ++k) {
                const PointT<int> nb(p.x + dx[k], p.y + dy[k]);
                // The rectangle test must come before the offset is used, as an offset wraps at a
                // tile edge: from (64, 1), position 64, a step left would give 63, which is
                // element (127, 0) of the same tile.
                if (r.contains(nb.x, nb.y))
                    testPoint(nb, tilePos(p.x, p.y) + offset[k], list);
                else if (m_mapRect.contains(nb.x, nb.y))
                    m_lists[tileIndex(tx + dx[k], ty + dy[k])].push_back(nb);
            }
        }
    }

    void updateTile(int tx, int ty)
    {
        const int i = tileIndex(tx, ty);
        m_lists[i].clear();
        unsigned char value = 0;
        // A map tile that holds one value other than unvisited is already settled or a barrier, so
        // the points queued on it are simply dropped.
        if (m_map->isTileMonotone(i)) {
            m_map->getTileMonotoneValue(i, &value);
            if (value != m_unvisited) return;
        }
        // m_buffer must not stay in use across a rewrite of the whole tile.
        if (m_cursor.index() == i) {
            m_cursor.switchTo(-1);
            m_buffer = nullptr;
        }
        if (!isTileCondition(i)) {
            m_map->tileFill(i, &m_rejected);
            return;
        }
        m_map->tileFill(i, &m_filled);
        const RectT<int> r = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & m_mapRect;
        // Two opposite corners are enough to take in the rectangle. The second is the last element
        // inside, because include adds one to the right and bottom.
        include(r.left, r.top);
        include(r.right - 1, r.bottom - 1);
        static const int dx[4] = {0, -1, 1, 0};
        static const int dy[4] = {-1, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            const int nx = tx + dx[k], ny = ty + dy[k];
            if (!m_tileRect.contains(nx, ny)) continue;
            const int n = tileIndex(nx, ny);
            // Saves queuing a full edge of points on a neighbour that would be dropped whole. A
            // neighbour with mixed content still gets them, and testPoint sorts them out one by
            // one.
            if (isTileMonotone(n) && m_map->isTileMonotone(n)) {
                m_map->getTileMonotoneValue(n, &value);
                if (value != m_unvisited) continue;
            }
            PointList& list = m_lists[n];
            if (dy[k] != 0) {
                const int y = dy[k] < 0 ? r.top - 1 : r.bottom;
                for (int x = r.left; x < r.right; ++x)
                    list.emplace_back(x, y);
            } else {
                const int x = dx[k] < 0 ? r.left - 1 : r.right;
                for (int y = r.top; y < r.bottom; ++y)
                    list.emplace_back(x, y);
            }
        }
    }

    // A rejected element touches the fill and a tile rejected whole adjoins a filled one, so one
    // extra tile around the aligned bounds reaches them all. Bounds of 10..20 give -64..128, then
    // clipped to the map. Rejected marks that were inside this rectangle before the fill are reset
    // too.
    void resetRejected(const RectT<int>& b)
    {
        const RectT<int> clean = RectT<int>((b.left & ~63) - 64, (b.top & ~63) - 64,
                                            ((b.right + 63) & ~63) + 64, ((b.bottom + 63) & ~63) + 64) &
                                 m_mapRect;
        if (clean.isEmpty()) return;
        const RectT<int> grid = tileGridRect(clean);
        for (int ty = grid.top; ty < grid.bottom; ++ty)
            for (int tx = grid.left; tx < grid.right; ++tx) {
                const int i = tileIndex(tx, ty);
                unsigned char value = 0;
                // A constant tile is refilled or skipped without opening a writer on it.
                if (m_map->isTileMonotone(i)) {
                    m_map->getTileMonotoneValue(i, &value);
                    if (value == m_rejected) m_map->tileFill(i, &m_unvisited);
                    continue;
                }
                const RectT<int> block = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & clean;
                DataChannel::TileReadWrite writer(m_map, i, DataChannel::TileReadWrite::LazyMonotone);
                unsigned char* data = writer.data();
                for (int y = block.top; y < block.bottom; ++y)
                    for (int x = block.left; x < block.right; ++x)
                        if (data[tilePos(x, y)] == m_rejected) data[tilePos(x, y)] = m_unvisited;
            }
    }

    DataChannel* m_map;
    DataChannel::TileReadWrite m_cursor;
    unsigned char* m_buffer = nullptr;
    RectT<int> m_mapRect;
    RectT<int> m_tileRect;
    unsigned char m_unvisited = 0;
    unsigned char m_filled = 1;
    unsigned char m_rejected = 2;
    // One list per tile, in tileIndex order; a point waits on the list of the tile that contains
    // it.
    std::vector<PointList> m_lists;
};

} // namespace Testing
} // namespace DataStorage
} // namespace Qorva
