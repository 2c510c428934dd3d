// The monotone tile cache and its process-wide instance.
#include "pixels/store/MonotoneCache.h"

#include "pixels/core/FillBySample.h"

#include <cstring>
#include <mutex>

namespace Qorva {
namespace DataStorage {

namespace {

// Stands for the value with all bits zero, long enough for any element size.
const unsigned char ZeroValue[128] = {};

// Allocated once and never deleted, so a static destructor that calls in during exit still finds a
// live mutex.
std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

// Created on first use and kept until the process ends, so that channels
// released by late static destructors still find it.
cMonotoneCache& cache()
{
    static cMonotoneCache* c = new cMonotoneCache;
    return *c;
}

} // namespace

// Packs the size into the low byte and up to three value bytes above it: size 4 with the hex bytes
// 10 20 30 40 gives 0x30201004. Values of up to three bytes fit completely, longer ones may share
// a key.
std::uint32_t cMonotoneCache::key(int elementSize, const void* value)
{
    const unsigned char* v = static_cast<const unsigned char*>(value);
    std::uint32_t k = static_cast<std::uint32_t>(elementSize) & 0xFFu;
    const int n = elementSize < 3 ? elementSize : 3;
    for (int i = 0; i < n; ++i)
        k |= static_cast<std::uint32_t>(v[i]) << (8 * (i + 1));
    return k;
}

// Answers a plain pointer without taking a reference, so the caller must store it in a SmartPtr
// before the cache mutex is released.
TileDescriptor* cMonotoneCache::find(int elementSize, const void* value) const
{
    const auto range = m_entries.equal_range(key(elementSize, value));
    // The key holds the whole value here, so the first hit is exact and needs no comparison.
    if (elementSize <= 2) return range.first != range.second ? range.first->second.tile.get() : nullptr;
    unsigned char stored[128];
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.elementSize != elementSize) continue;
        // The values 1 2 3 4 and 1 2 3 5 have the same key; only comparing all bytes read back
        // from the tile tells them apart.
        it->second.tile->getMonotoneValue(stored);
        if (std::memcmp(stored, value, static_cast<std::size_t>(elementSize)) == 0)
            return it->second.tile.get();
    }
    return nullptr;
}

void cMonotoneCache::getMonotone(SmartPtr<TileDescriptor>& tile, int elementSize, const void* value)
{
    const void* v = value ? value : ZeroValue;
    if (TileDescriptor* found = find(elementSize, v)) {
        tile = found;
        return;
    }
    SmartPtr<TileDescriptor> fresh(new TileDescriptor(elementSize));
    // The tile is filled and flagged before it enters the map, because later lookups read the
    // value back from it.
    fresh->lock(TileDescriptor::LockWrite);
    fillBySample(fresh->data(), v, elementSize, TileDescriptor::TileElements);
    fresh->markAsChanged();
    fresh->setMonotone(true);
    fresh->unlock(TileDescriptor::LockWrite);
    m_entries.emplace(key(elementSize, v), CacheElement{elementSize, fresh});
    tile = std::move(fresh);
}

void cMonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize)
{
    unsigned char v[128];
    tile->getMonotoneValue(v);
    if (TileDescriptor* found = find(elementSize, v)) {
        tile = found;
        return;
    }
    // Pruning starts once 101 entries exist. Entries in use stay and getMonotone adds without this
    // check, so 100 is no upper limit.
    if (m_entries.size() > 100) dropUnused();
    m_entries.emplace(key(elementSize, v), CacheElement{elementSize, tile});
}

int cMonotoneCache::dropUnused()
{
    // Releasing one tile never changes the count of another, so one walk
    // finds every entry that a walk restarted after each removal would.
    int removed = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Only the map's own reference is left; erase answers the next iterator, so the walk can
        // go on.
        if (it->second.tile->refCount() == 1) {
            it = m_entries.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

bool cMonotoneCache::isExist(const TileDescriptor* tile) const
{
    // Compares addresses, not values: an unregistered tile of equal value is not found.
    for (const auto& entry : m_entries) {
        if (entry.second.tile.get() == tile) return true;
    }
    return false;
}

void MonotoneCache::getMonotone(SmartPtr<TileDescriptor>& tile, int elementSize, const void* value)
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    cache().getMonotone(tile, elementSize, value);
}

void MonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize)
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    cache().cacheMonotone(tile, elementSize);
}

int MonotoneCache::dropUnused()
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    return cache().dropUnused();
}

bool MonotoneCache::isExist(const TileDescriptor* tile)
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    return cache().isExist(tile);
}

std::size_t MonotoneCache::size()
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    return cache().size();
}

} // namespace DataStorage
} // namespace Qorva
