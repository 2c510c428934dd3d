// The monotone tile cache: one shared tile per element size and value, so that
// empty masks, flat areas and fresh channels all refer to the same tile.
#pragma once

#include "pixels/base/SmartPtr.h"
#include "pixels/store/TileDescriptor.h"

#include <cstdint>
#include <map>

namespace Qorva {
namespace DataStorage {

// The cache object: an ordered multimap from a key (element size and the first
// three value bytes) to the shared tiles. It holds one reference to each tile;
// a tile whose count is 1 is used by nobody else. Not locked by itself: every
// access goes through MonotoneCache, under its one mutex.
class cMonotoneCache
{
public:
    struct CacheElement
    {
        int elementSize;
        SmartPtr<TileDescriptor> tile;
    };

    static std::uint32_t key(int elementSize, const void* value);

    void getMonotone(SmartPtr<TileDescriptor>& tile, int elementSize, const void* value);
    void cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize);
    int dropUnused();
    bool isExist(const TileDescriptor* tile) const;
    std::size_t size() const { return m_entries.size(); }

private:
    TileDescriptor* find(int elementSize, const void* value) const;

    std::multimap<std::uint32_t, CacheElement> m_entries;
};

// The static face of the process-wide cache; every operation runs under one
// recursive mutex, taken after a channel's table lock and before the locks of
// tile memory.
class MonotoneCache
{
public:
    // tile becomes the shared tile of value (null: all-zero bytes), made when missing.
    static void getMonotone(SmartPtr<TileDescriptor>& tile, int elementSize, const void* value);
    // tile, known to be monotone, becomes the shared tile of its value, or is
    // registered as that tile. With more than 100 entries, entries nobody else
    // uses are removed first.
    static void cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize);
    // Removes every entry used by nobody else; answers how many.
    static int dropUnused();
    static bool isExist(const TileDescriptor* tile);
    static std::size_t size();
};

} // namespace DataStorage
} // namespace Qorva
