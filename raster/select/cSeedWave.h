// A reusable flood fill (a seed wave) over an 8-bit map channel, organised
// tile by tile: pending seeds are kept per 64 x 64 tile as bits along its
// edges, one tile is worked at a time through one write cursor by a span fill
// over 64-bit rows, filled edge elements are handed to the neighbouring tile
// as its seeds, and a tile that is uniform for the fill is settled with one
// decision and one constant-tile write. A subclass supplies
// the condition and says which tiles are uniform; the base runs the wave,
// writes the marks and keeps the bounding rectangle of what it filled.
#pragma once

#include "pixels/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorva {
namespace DataStorage {

class DataChannel;
class cSeedWavePrivate;

// The fill is 4-connected. Marks: the unvisited mark (default 0) is the only
// value tested; a filled element takes the filled mark (default 1); a uniform
// tile that fails the condition takes the rejected mark (default 2), and
// rejected marks are turned back into the unvisited mark at the end of each
// fill. The map's size must not change while the wave exists.
//
// Each wave owns its list-node pool, so fills on different threads (on
// different maps) do not interfere. There is no virtual destructor: a wave is
// destroyed through its own type.
class cSeedWave
{
public:
    explicit cSeedWave(DataChannel* map);
    ~cSeedWave();
    cSeedWave(const cSeedWave&) = delete;
    cSeedWave& operator=(const cSeedWave&) = delete;

    void setMarks(unsigned char unvisited, unsigned char filled, unsigned char rejected);

    // One fill from the seed. A seed outside the map fills nothing and leaves
    // m_bounds empty.
    void processSeed(PointT<int> seed);
    // One fill per seed, each against its own prepareSeed state; m_bounds
    // becomes the union of the waves' bounds. An empty vector does nothing.
    void processSeed(const std::vector<PointT<int>>& seeds);

    DataChannel* getMapChannel() const;
    // The 4096 bytes of the map tile being processed, from prepareTile to the
    // end of that tile's processing.
    unsigned char* getMapBuff() const;

    // The bounding rectangle of the points filled by the last processSeed
    // (empty before the first).
    RectT<int> m_bounds;

protected:
    // Whether p, in the tile last given to prepareTile and holding the unvisited mark, belongs to the fill.
    virtual bool isCondition(const PointT<int>& p) const = 0;
    // The elements of one row of the tile last given to prepareTile that meet
    // the condition: bit i of candidates stands for (start.x + i, start.y),
    // inside the map and holding the unvisited mark; the answer keeps the bits
    // that pass. The default asks isCondition element by element; a subclass
    // that can test a row at once overrides it.
    virtual std::uint64_t rowCondition(const PointT<int>& start, std::uint64_t candidates) const;
    // Whether the condition is the same for every point of the tile.
    virtual bool isTileMonotone(int tile) const = 0;
    // The condition shared by all points of a tile for which isTileMonotone said true.
    virtual bool isTileCondition(int tile) const = 0;
    // Called before the points of a tile are tested; getMapBuff is already on the tile.
    virtual void prepareTile(int tile) = 0;
    // Called once per seed, after m_bounds is set to the seed's pixel.
    virtual void prepareSeed(const PointT<int>& seed);

private:
    friend class cSeedWavePrivate;
    std::unique_ptr<cSeedWavePrivate> d;
};

} // namespace DataStorage
} // namespace Qorva
