// The seed wave: per-tile pending seeds, the span fill inside one tile, tiles
// settled whole and the reset of rejected marks.
#include "raster/select/cSeedWave.h"

#include "pixels/store/DataChannel.h"
#include "raster/select/TileGridRect.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qorva {
namespace DataStorage {

namespace {

// The seeds a tile has received and not yet worked: the points handed over
// across each of its four edges, one bit per element along the edge (bit 0 at
// the left or top), and the wave's own seed when it lies in the tile.
struct TileSeeds
{
    std::uint64_t top = 0;
    std::uint64_t bottom = 0;
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    bool hasPoint = false;
    bool queued = false;
    PointT<int> point;
};

inline unsigned int tilePos(int x, int y)
{
    return static_cast<unsigned int>(((y & 63) << 6) | (x & 63));
}

inline std::uint64_t lowBits(int count)
{
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}

// The runs of allowed that hold a bit of seeds, by doubling shifts in both
// directions: six steps each way cover a 64-bit row.
inline std::uint64_t spanFill(std::uint64_t seeds, std::uint64_t allowed)
{
    std::uint64_t up = seeds, upPath = allowed;
    std::uint64_t down = seeds, downPath = allowed;
    for (int shift = 1; shift < 64; shift <<= 1) {
        up |= upPath & (up << shift);
        upPath &= upPath << shift;
        down |= downPath & (down >> shift);
        downPath &= downPath >> shift;
    }
    return up | down;
}

// Bit i set where row[i] == value, for the 64 elements of a tile row.
inline std::uint64_t equalBits(const unsigned char* row, unsigned char value)
{
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * k));
        bits |= std::uint64_t(static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, v)))) << (16 * k);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= std::uint64_t(row[i] == value) << i;
    return bits;
#endif
}

// Writes value into row[i] for every bit i of bits.
inline void writeBits(unsigned char* row, std::uint64_t bits, unsigned char value)
{
    if (bits == ~std::uint64_t(0)) {
        std::memset(row, value, 64);
        return;
    }
    while (bits) {
        const int i = __builtin_ctzll(bits);
        // Runs are the common case: find where this one ends and write it at once.
        const std::uint64_t rest = ~(bits >> i);
        const int length = rest ? __builtin_ctzll(rest) : 64 - i;
        std::memset(row + i, value, static_cast<std::size_t>(length));
        bits &= length + i >= 64 ? 0 : ~std::uint64_t(0) << (i + length);
    }
}

} // namespace

// Owns the write cursor on the map and the per-tile seeds with the queue of
// tiles that hold some; the map itself is borrowed.
class cSeedWavePrivate
{
public:
    cSeedWavePrivate(cSeedWave* owner, DataChannel* map)
        : q(owner), map(map), cursor(map, -1, DataChannel::TileReadWrite::LazyMonotone),
          mapRect(map->bounds()), tileRect(0, 0, map->tilesAcross(), map->tilesDown())
    {
    }

    void startSeeds()
    {
        seeds.assign(static_cast<std::size_t>(tileRect.right) * static_cast<std::size_t>(tileRect.bottom),
                     TileSeeds());
        queue.clear();
    }
    void releaseSeeds()
    {
        seeds = std::vector<TileSeeds>();
        queue = std::vector<int>();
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
    void enqueue(int i)
    {
        if (!seeds[i].queued) {
            seeds[i].queued = true;
            queue.push_back(i);
        }
    }
    void startWave(const PointT<int>& seed)
    {
        const int i = tileIndex(seed.x >> 6, seed.y >> 6);
        seeds[i].hasPoint = true;
        seeds[i].point = seed;
        enqueue(i);
        q->m_bounds = RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1);
        q->prepareSeed(seed);
        run();
        cursor.switchTo(-1);
        buffer = nullptr;
    }

    void run();
    void fillTile(int tx, int ty, const TileSeeds& s);
    void updateTile(int tx, int ty);
    void resetRejected(const RectT<int>& bounds);

    cSeedWave* q;
    DataChannel* map;
    DataChannel::TileReadWrite cursor;
    unsigned char* buffer = nullptr;
    RectT<int> mapRect;
    RectT<int> tileRect;
    unsigned char unvisited = 0;
    unsigned char filled = 1;
    unsigned char rejected = 2;
    std::vector<TileSeeds> seeds;
    std::vector<int> queue;
};

void cSeedWavePrivate::run()
{
    // The fill is the connected area whatever order the tiles are worked in;
    // first in, first out keeps the wave's front together.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        const TileSeeds s = seeds[i];
        seeds[i] = TileSeeds();
        const int tx = i % tileRect.right, ty = i / tileRect.right;
        if (q->isTileMonotone(i))
            updateTile(tx, ty);
        else
            fillTile(tx, ty, s);
    }
    queue.clear();
}

void cSeedWavePrivate::fillTile(int tx, int ty, const TileSeeds& s)
{
    const int i = tileIndex(tx, ty);
    const int left = tx * 64, top = ty * 64;
    const int w = std::min(64, mapRect.right - left), h = std::min(64, mapRect.bottom - top);
    const std::uint64_t columns = lowBits(w);
    cursor.switchTo(i);
    buffer = cursor.data();
    q->prepareTile(i);

    // Row by row: allowed holds the unvisited elements that meet the condition
    // (asked for a row only when the fill first reaches it), fill what this
    // visit has filled, pending the seeds a row has still to take. Marks are
    // written once the tile is done, so the condition sees the map as it was.
    std::uint64_t allowed[64], fill[64] = {}, pending[64] = {};
    std::uint64_t known = 0, dirty = 0;
    auto seedRow = [&](int y, std::uint64_t bits) {
        if (bits) {
            pending[y] |= bits;
            dirty |= std::uint64_t(1) << y;
        }
    };
    seedRow(0, s.top & columns);
    seedRow(h - 1, s.bottom & columns);
    for (std::uint64_t b = s.left & lowBits(h); b; b &= b - 1)
        seedRow(__builtin_ctzll(b), 1);
    for (std::uint64_t b = s.right & lowBits(h); b; b &= b - 1)
        seedRow(__builtin_ctzll(b), std::uint64_t(1) << (w - 1));
    if (s.hasPoint) seedRow(s.point.y & 63, std::uint64_t(1) << (s.point.x & 63));

    while (dirty) {
        const int y = __builtin_ctzll(dirty);
        dirty &= dirty - 1;
        if (!((known >> y) & 1)) {
            known |= std::uint64_t(1) << y;
            const std::uint64_t candidates = equalBits(buffer + y * 64, unvisited) & columns;
            allowed[y] =
                candidates ? q->rowCondition(PointT<int>(left, top + y), candidates) & candidates : 0;
        }
        const std::uint64_t start = pending[y] & allowed[y] & ~fill[y];
        pending[y] = 0;
        if (!start) continue;
        const std::uint64_t fresh = spanFill(start, allowed[y]) & ~fill[y];
        fill[y] |= fresh;
        if (y > 0) seedRow(y - 1, fresh & ~fill[y - 1]);
        if (y + 1 < h) seedRow(y + 1, fresh & ~fill[y + 1]);
    }

    std::uint64_t any = 0, leftColumn = 0, rightColumn = 0;
    int firstRow = -1, lastRow = -1;
    for (int y = 0; y < h; ++y) {
        if (!fill[y]) continue;
        writeBits(buffer + y * 64, fill[y], filled);
        any |= fill[y];
        if (firstRow < 0) firstRow = y;
        lastRow = y;
        leftColumn |= (fill[y] & 1) << y;
        rightColumn |= ((fill[y] >> 63) & 1) << y;
    }
    if (!any) return;
    include(left + __builtin_ctzll(any), top + firstRow);
    include(left + 63 - __builtin_clzll(any), top + lastRow);

    // Hand the filled edge elements to the neighbours as seeds; the right and
    // bottom edges have neighbours only when the tile is whole.
    if (ty > 0 && fill[0]) {
        seeds[i - tileRect.right].bottom |= fill[0];
        enqueue(i - tileRect.right);
    }
    if (ty + 1 < tileRect.bottom && fill[63]) {
        seeds[i + tileRect.right].top |= fill[63];
        enqueue(i + tileRect.right);
    }
    if (tx > 0 && leftColumn) {
        seeds[i - 1].right |= leftColumn;
        enqueue(i - 1);
    }
    if (tx + 1 < tileRect.right && rightColumn) {
        seeds[i + 1].left |= rightColumn;
        enqueue(i + 1);
    }
}

void cSeedWavePrivate::updateTile(int tx, int ty)
{
    const int i = tileIndex(tx, ty);
    unsigned char value = 0;
    if (map->isTileMonotone(i)) {
        map->getTileMonotoneValue(i, &value);
        if (value != unvisited) return; // settled before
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
        if (!tileRect.contains(nx, ny)) continue;
        const int n = tileIndex(nx, ny);
        if (q->isTileMonotone(n) && map->isTileMonotone(n)) {
            map->getTileMonotoneValue(n, &value);
            if (value != unvisited) continue;
        }
        TileSeeds& s = seeds[n];
        if (dy[k] < 0)
            s.bottom |= lowBits(r.width());
        else if (dy[k] > 0)
            s.top |= lowBits(r.width());
        else if (dx[k] < 0)
            s.right |= lowBits(r.height());
        else
            s.left |= lowBits(r.height());
        enqueue(n);
    }
}
void cSeedWavePrivate::resetRejected(const RectT<int>& b)
{
    // Only tiles next to filled tiles receive points, so one tile of margin
    // around the filled bounds covers every element the fill can reject.
    const RectT<int> clean = RectT<int>((b.left & ~63) - 64, (b.top & ~63) - 64, ((b.right + 63) & ~63) + 64,
                                        ((b.bottom + 63) & ~63) + 64) &
                             mapRect;
    if (clean.isEmpty()) return;
    const RectT<int> grid = tileGridRect(clean);
    for (int ty = grid.top; ty < grid.bottom; ++ty) {
        for (int tx = grid.left; tx < grid.right; ++tx) {
            const int i = tileIndex(tx, ty);
            unsigned char value = 0;
            if (map->isTileMonotone(i)) {
                map->getTileMonotoneValue(i, &value);
                if (value == rejected) map->tileFill(i, &unvisited);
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
                    found = std::memchr(data + tilePos(block.left, y), rejected,
                                        static_cast<std::size_t>(width)) != nullptr;
            }
            if (!found) continue;
            DataChannel::TileReadWrite writer(map, i, DataChannel::TileReadWrite::LazyMonotone);
            unsigned char* data = writer.data();
            for (int y = block.top; y < block.bottom; ++y) {
                unsigned char* row = data + tilePos(block.left, y);
                for (int x = 0; x < width; ++x)
                    if (row[x] == rejected) row[x] = unvisited;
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

std::uint64_t cSeedWave::rowCondition(const PointT<int>& start, std::uint64_t candidates) const
{
    std::uint64_t bits = 0;
    for (std::uint64_t b = candidates; b; b &= b - 1) {
        const int i = __builtin_ctzll(b);
        if (isCondition(PointT<int>(start.x + i, start.y))) bits |= std::uint64_t(1) << i;
    }
    return bits;
}

void cSeedWave::processSeed(PointT<int> seed)
{
    if (!d->mapRect.contains(seed.x, seed.y)) {
        m_bounds = RectT<int>();
        return;
    }
    d->startSeeds();
    d->startWave(seed);
    d->releaseSeeds();
    d->resetRejected(m_bounds);
}

void cSeedWave::processSeed(const std::vector<PointT<int>>& seeds)
{
    if (seeds.empty()) return;
    d->startSeeds();
    bool any = false;
    RectT<int> all;
    for (const PointT<int>& seed : seeds) {
        if (!d->mapRect.contains(seed.x, seed.y)) continue;
        d->startWave(seed);
        all = any ? (all | m_bounds) : m_bounds;
        any = true;
        d->resetRejected(m_bounds);
    }
    m_bounds = all;
    d->releaseSeeds();
}

} // namespace DataStorage
} // namespace Qorva
