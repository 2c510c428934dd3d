// The seed wave: per-tile pending lists, the wave inside one tile, tiles
// settled whole and the reset of rejected marks.
#include "raster/select/cSeedWave.h"

#include "pixels/store/DataChannel.h"
#include "raster/select/TileGridRect.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace DataStorage {

namespace {

struct PointNode
{
    PointNode* next;
    PointT<int> point;
};

// The list nodes of one wave: blocks of 10240 nodes with a free list, given
// back to the system only by release(). A fill allocates and frees nodes at a
// high rate, which the general heap would serve far more slowly. The pool
// belongs to one wave rather than to the process, so two fills on two threads
// never share it.
class NodePool
{
public:
    static constexpr int BlockNodes = 10240;

    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() { release(); }

    PointNode* alloc()
    {
        if (!m_free)
            grow();
        PointNode* n = m_free;
        m_free = n->next;
        return n;
    }
    // Gives back a chain of nodes linked through next, from head to tail.
    void freeChain(PointNode* head, PointNode* tail)
    {
        tail->next = m_free;
        m_free = head;
    }
    void release()
    {
        while (m_blocks) {
            Block* b = m_blocks;
            m_blocks = b->previous;
            delete b;
        }
        m_free = nullptr;
    }

private:
    struct Block
    {
        Block* previous;
        PointNode nodes[BlockNodes];
    };

    void grow()
    {
        Block* b = new Block;
        b->previous = m_blocks;
        m_blocks = b;
        for (int i = BlockNodes - 1; i >= 0; --i) {
            b->nodes[i].next = m_free;
            m_free = &b->nodes[i];
        }
    }

    PointNode* m_free = nullptr;
    Block* m_blocks = nullptr;
};

// A list of points in order of appending; its nodes come from a NodePool.
struct PointList
{
    PointNode* head = nullptr;
    PointNode* tail = nullptr;

    bool empty() const { return head == nullptr; }
    void append(NodePool& pool, const PointT<int>& p)
    {
        PointNode* n = pool.alloc();
        n->next = nullptr;
        n->point = p;
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    }
    PointList take()
    {
        PointList l = *this;
        head = tail = nullptr;
        return l;
    }
    void clear(NodePool& pool)
    {
        if (head)
            pool.freeChain(head, tail);
        head = tail = nullptr;
    }
};

inline unsigned int tilePos(int x, int y)
{
    return static_cast<unsigned int>(((y & 63) << 6) | (x & 63));
}

} // namespace

// Owns the write cursor on the map and the per-tile lists with their node
// pool; the map itself is borrowed.
class cSeedWavePrivate
{
public:
    cSeedWavePrivate(cSeedWave* owner, DataChannel* map)
        : q(owner), map(map), cursor(map, -1, DataChannel::TileReadWrite::LazyMonotone), mapRect(map->bounds()),
          tileRect(0, 0, map->tilesAcross(), map->tilesDown())
    {
    }

    ~cSeedWavePrivate() { releaseLists(); }

    void startLists()
    {
        releaseLists();
        lists.assign(static_cast<std::size_t>(tileRect.right) * static_cast<std::size_t>(tileRect.bottom),
                     PointList());
    }
    void releaseLists()
    {
        // Every node lives in the pool: dropping the list heads and the pool frees them all.
        lists.clear();
        pool.release();
    }
    int tileIndex(int tx, int ty) const { return ty * tileRect.right + tx; }
    void include(int x, int y)
    {
        RectT<int>& b = q->m_bounds;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
    }
    void startWave(const PointT<int>& seed)
    {
        lists[tileIndex(seed.x >> 6, seed.y >> 6)].append(pool, seed);
        q->m_bounds = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
        q->prepareSeed(seed);
        runPasses();
        cursor.switchTo(-1);
        buffer = nullptr;
    }

    void runPasses();
    void startWaveInTile(int tx, int ty);
    void updateTile(int tx, int ty);
    void resetRejected(const RectT<int>& bounds);

    // Tests p, whose element at pos holds the unvisited mark, and marks it.
    void testPoint(const PointT<int>& p, unsigned int pos, PointList& list)
    {
        if (buffer[pos] != unvisited)
            return;
        if (q->isCondition(p)) {
            buffer[pos] = filled;
            list.append(pool, p);
            include(p.x, p.y);
        } else {
            buffer[pos] = rejected;
        }
    }

    cSeedWave* q;
    DataChannel* map;
    DataChannel::TileReadWrite cursor;
    unsigned char* buffer = nullptr;
    RectT<int> mapRect;
    RectT<int> tileRect;
    unsigned char unvisited = 0;
    unsigned char filled = 1;
    unsigned char rejected = 2;
    std::vector<PointList> lists;
    NodePool pool;
};

void cSeedWavePrivate::runPasses()
{
    // A tile that receives points from one processed earlier in the pass is
    // processed when the pass reaches it; one before it waits for the next pass.
    bool work = true;
    while (work) {
        work = false;
        for (int ty = 0; ty < tileRect.bottom; ++ty) {
            for (int tx = 0; tx < tileRect.right; ++tx) {
                const int i = tileIndex(tx, ty);
                if (lists[i].empty())
                    continue;
                work = true;
                if (q->isTileMonotone(i)) {
                    updateTile(tx, ty);
                } else {
                    cursor.switchTo(i);
                    buffer = cursor.data();
                    startWaveInTile(tx, ty);
                }
            }
        }
    }
}

void cSeedWavePrivate::startWaveInTile(int tx, int ty)
{
    const int i = tileIndex(tx, ty);
    const RectT<int> r = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & mapRect;
    const RectT<int> inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    q->prepareTile(i);

    PointList& list = lists[i];
    PointList pending = list.take();
    for (PointNode* n = pending.head; n; n = n->next)
        testPoint(n->point, tilePos(n->point.x, n->point.y), list);
    pending.clear(pool);

    static const int dx[4] = {0, -1, 1, 0};
    static const int dy[4] = {-1, 0, 0, 1};
    static const int offset[4] = {-64, -1, 1, 64};
    while (!list.empty()) {
        PointList generation = list.take();
        for (PointNode* n = generation.head; n; n = n->next) {
            const PointT<int> p = n->point;
            const unsigned int pos = tilePos(p.x, p.y);
            if (inner.contains(p.x, p.y)) {
                for (int k = 0; k < 4; ++k)
                    testPoint(PointT<int>(p.x + dx[k], p.y + dy[k]), pos + offset[k], list);
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                const PointT<int> nb(p.x + dx[k], p.y + dy[k]);
                if (r.contains(nb.x, nb.y))
                    testPoint(nb, pos + offset[k], list);
                else if (mapRect.contains(nb.x, nb.y))
                    lists[tileIndex(tx + dx[k], ty + dy[k])].append(pool, nb);
            }
        }
        generation.clear(pool);
    }
}

void cSeedWavePrivate::updateTile(int tx, int ty)
{
    const int i = tileIndex(tx, ty);
    lists[i].clear(pool);
    unsigned char value = 0;
    if (map->isTileMonotone(i)) {
        map->getTileMonotoneValue(i, &value);
        if (value != unvisited)
            return; // settled before
    }
    // The constant tile replaces the table entry; the cursor must not keep
    // writing into the tile it replaces.
    if (cursor.index() == i) {
        cursor.switchTo(-1);
        buffer = nullptr;
    }
    if (!q->isTileCondition(i)) {
        map->tileFill(i, &rejected);
        return;
    }
    map->tileFill(i, &filled);
    const RectT<int> r = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & mapRect;
    include(r.left, r.top);
    include(r.right - 1, r.bottom - 1);

    static const int dx[4] = {0, -1, 1, 0};
    static const int dy[4] = {-1, 0, 0, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = tx + dx[k], ny = ty + dy[k];
        if (!tileRect.contains(nx, ny))
            continue;
        const int n = tileIndex(nx, ny);
        if (q->isTileMonotone(n) && map->isTileMonotone(n)) {
            map->getTileMonotoneValue(n, &value);
            if (value != unvisited)
                continue;
        }
        PointList& list = lists[n];
        if (dy[k] != 0) {
            const int y = dy[k] < 0 ? r.top - 1 : r.bottom;
            for (int x = r.left; x < r.right; ++x)
                list.append(pool, PointT<int>(x, y));
        } else {
            const int x = dx[k] < 0 ? r.left - 1 : r.right;
            for (int y = r.top; y < r.bottom; ++y)
                list.append(pool, PointT<int>(x, y));
        }
    }
}

void cSeedWavePrivate::resetRejected(const RectT<int>& b)
{
    // Only tiles next to filled tiles receive points, so one tile of margin
    // around the filled bounds covers every element the fill can reject.
    const RectT<int> clean = RectT<int>((b.left & ~63) - 64, (b.top & ~63) - 64, ((b.right + 63) & ~63) + 64,
                                        ((b.bottom + 63) & ~63) + 64) &
                             mapRect;
    if (clean.isEmpty())
        return;
    const RectT<int> grid = tileGridRect(clean);
    for (int ty = grid.top; ty < grid.bottom; ++ty) {
        for (int tx = grid.left; tx < grid.right; ++tx) {
            const int i = tileIndex(tx, ty);
            unsigned char value = 0;
            if (map->isTileMonotone(i)) {
                map->getTileMonotoneValue(i, &value);
                if (value == rejected)
                    map->tileFill(i, &unvisited);
                continue;
            }
            const RectT<int> block = RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & clean;
            const int width = block.width();
            bool found = false;
            {
                // Look first, so that tiles without a rejected mark are not made private.
                DataChannel::TileReadOnly reader(map, i);
                const unsigned char* data = reader.data();
                for (int y = block.top; y < block.bottom && !found; ++y)
                    found = std::memchr(data + tilePos(block.left, y), rejected, static_cast<std::size_t>(width)) != nullptr;
            }
            if (!found)
                continue;
            DataChannel::TileReadWrite writer(map, i, DataChannel::TileReadWrite::LazyMonotone);
            unsigned char* data = writer.data();
            for (int y = block.top; y < block.bottom; ++y) {
                unsigned char* row = data + tilePos(block.left, y);
                for (int x = 0; x < width; ++x)
                    if (row[x] == rejected)
                        row[x] = unvisited;
            }
        }
    }
}

cSeedWave::cSeedWave(DataChannel* map) : d(new cSeedWavePrivate(this, map)) {}

cSeedWave::~cSeedWave() = default;

void cSeedWave::setMarks(unsigned char unvisited, unsigned char filled, unsigned char rejected)
{
    d->unvisited = unvisited;
    d->filled = filled;
    d->rejected = rejected;
}

DataChannel* cSeedWave::getMapChannel() const
{
    return d->map;
}

unsigned char* cSeedWave::getMapBuff() const
{
    return d->buffer;
}

void cSeedWave::prepareSeed(const PointT<int>&) {}

void cSeedWave::processSeed(PointT<int> seed)
{
    if (!d->mapRect.contains(seed.x, seed.y)) {
        m_bounds = RectT<int>();
        return;
    }
    d->startLists();
    d->startWave(seed);
    d->releaseLists();
    d->resetRejected(m_bounds);
}

void cSeedWave::processSeed(const std::vector<PointT<int>>& seeds)
{
    if (seeds.empty())
        return;
    d->startLists();
    bool any = false;
    RectT<int> all;
    for (const PointT<int>& seed : seeds) {
        if (!d->mapRect.contains(seed.x, seed.y))
            continue;
        d->startWave(seed);
        all = any ? (all | m_bounds) : m_bounds;
        any = true;
        d->resetRejected(m_bounds);
    }
    m_bounds = all;
    d->releaseLists();
}

} // namespace DataStorage
} // namespace Qorva
