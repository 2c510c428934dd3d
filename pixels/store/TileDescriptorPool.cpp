// The descriptor pool: picking a chunk with room, making and releasing chunks.
#include "pixels/store/TileDescriptorPool.h"

#include "pixels/store/TileDescriptorChunk.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Qorva {
namespace DataStorage {

// Hands out and takes back raw descriptor memory from a small table of chunks. Taking and
// returning hold the pool lock shared and then one chunk's lock, so threads meet only when they
// use the same chunk. Adding or removing a chunk holds the pool lock exclusively, which stops
// every scan meanwhile. A chunk's free count is first read without its lock as a hint, and decides
// nothing until it is read again under that lock.
TileDescriptorPool::~TileDescriptorPool()
{
    std::unique_lock<std::shared_mutex> guard(m_poolLock);
    for (unsigned int i = 0; i < m_chunkCount; ++i)
        delete m_chunks[i];
    m_chunkCount = 0;
}

TileDescriptorPool& TileDescriptorPool::instance()
{
    static TileDescriptorPool* pool = new TileDescriptorPool;
    return *pool;
}

void* TileDescriptorPool::takeFromChunks()
{
    for (unsigned int i = 0; i < m_chunkCount; ++i) {
        TileDescriptorChunk* c = m_chunks[i];
        // A stale count does no harm here: a wrong non-zero is caught by the second read under the
        // lock, and a wrong zero only makes this scan pass the chunk over.
        if (c->freeCount.load(std::memory_order_relaxed) == 0) continue;
        std::lock_guard<std::mutex> chunkGuard(c->chunkLock);
        if (c->freeCount.load(std::memory_order_relaxed) > 0) return c->allocateElement();
    }
    return nullptr;
}

void* TileDescriptorPool::newTileDescriptor()
{
    {
        // The pool lock stays held while the element is taken, so that the
        // chunk cannot be released in between.
        std::shared_lock<std::shared_mutex> guard(m_poolLock);
        if (void* p = takeFromChunks()) return p;
    }
    // A shared hold cannot be upgraded, so it ends with the block above and the exclusive one
    // starts anew. Others can run in that gap.
    std::unique_lock<std::shared_mutex> guard(m_poolLock);
    // Another thread may have freed a descriptor or added a chunk meanwhile.
    if (void* p = takeFromChunks()) return p;
    if (m_chunkCount == MaxChunks) throw std::logic_error("TileDescriptor limit reached");
    TileDescriptorChunk* c = new TileDescriptorChunk;
    m_chunks[m_chunkCount++] = c;
    // The new chunk has all its descriptors free, so no count is tested; the lock is taken because
    // allocateElement requires it.
    std::lock_guard<std::mutex> chunkGuard(c->chunkLock);
    return c->allocateElement();
}

void TileDescriptorPool::newTileDescriptors(void** out, int count)
{
    int taken = 0;
    try {
        while (taken < count) {
            {
                // This hold must end before newTileDescriptor is called, since that locks the same
                // non-recursive mutex. With 3 and 5 descriptors free and a count of 10, one pass
                // takes 8, the single form adds a chunk and takes the ninth, and a second pass
                // takes the tenth.
                std::shared_lock<std::shared_mutex> guard(m_poolLock);
                for (unsigned int i = 0; i < m_chunkCount && taken < count; ++i) {
                    TileDescriptorChunk* c = m_chunks[i];
                    if (c->freeCount.load(std::memory_order_relaxed) == 0) continue;
                    std::lock_guard<std::mutex> chunkGuard(c->chunkLock);
                    while (taken < count && c->freeCount.load(std::memory_order_relaxed) > 0)
                        out[taken++] = c->allocateElement();
                }
            }
            // Every chunk full: the single form adds one, or throws at the limit.
            if (taken < count) out[taken++] = newTileDescriptor();
        }
    } catch (...) {
        // A throwing newTileDescriptor leaves `taken` unchanged, because the right side of an
        // assignment is evaluated first. So exactly the filled entries are returned.
        while (taken > 0)
            deleteTileDescriptor(out[--taken]);
        throw;
    }
}

// The result stays valid while the caller keeps that descriptor taken; a chunk that becomes wholly
// free may be deleted once the lock is dropped.
TileDescriptorChunk* TileDescriptorPool::findChunk(const void* descriptor) const
{
    std::shared_lock<std::shared_mutex> guard(m_poolLock);
    for (unsigned int i = 0; i < m_chunkCount; ++i) {
        if (m_chunks[i]->contains(descriptor)) return m_chunks[i];
    }
    return nullptr;
}

void TileDescriptorPool::deleteTileDescriptor(void* descriptor)
{
    deleteTileDescriptors(&descriptor, 1);
}

void TileDescriptorPool::deleteTileDescriptors(void* const* descriptors, int count)
{
    // Chunks left wholly free are released after the shared hold: that
    // needs the pool lock exclusively.
    TileDescriptorChunk* freed[MaxChunks];
    unsigned int freedCount = 0;
    {
        std::shared_lock<std::shared_mutex> guard(m_poolLock);
        int k = 0;
        while (k < count) {
            TileDescriptorChunk* c = nullptr;
            for (unsigned int i = 0; i < m_chunkCount && !c; ++i) {
                if (m_chunks[i]->contains(descriptors[k])) c = m_chunks[i];
            }
            // A pointer that lies in no chunk, null included, is skipped.
            if (!c) {
                ++k;
                continue;
            }
            bool whollyFree;
            {
                std::lock_guard<std::mutex> chunkGuard(c->chunkLock);
                do {
                    c->freeElement(descriptors[k++]);
                } while (k < count && c->contains(descriptors[k]));
                whollyFree = c->freeCount.load(std::memory_order_relaxed) == TileDescriptorChunk::Capacity;
            }
            // A chunk can empty, be drawn on by another thread and empty again within one call.
            // Listing it once keeps `freed` within MaxChunks entries.
            if (whollyFree && std::find(freed, freed + freedCount, c) == freed + freedCount)
                freed[freedCount++] = c;
        }
    }
    for (unsigned int k = 0; k < freedCount; ++k)
        releaseIfFree(freed[k]);
}

void TileDescriptorPool::releaseIfFree(TileDescriptorChunk* c)
{
    std::unique_lock<std::shared_mutex> guard(m_poolLock);
    for (unsigned int i = 0; i < m_chunkCount; ++i) {
        // Compared by address only: another thread may have deleted c already, so it is not
        // dereferenced until found in the table.
        if (m_chunks[i] != c) continue;
        {
            // Another thread may have taken a descriptor from it meanwhile.
            std::lock_guard<std::mutex> chunkGuard(c->chunkLock);
            if (c->freeCount.load(std::memory_order_relaxed) != TileDescriptorChunk::Capacity) return;
        }
        for (unsigned int k = i + 1; k < m_chunkCount; ++k)
            m_chunks[k - 1] = m_chunks[k];
        m_chunks[--m_chunkCount] = nullptr;
        // The chunk's mutex dies with it, so the guard above had to end first; the exclusive pool
        // lock keeps other threads from reaching the chunk in between.
        delete c;
        return;
    }
}

unsigned int TileDescriptorPool::chunkCount() const
{
    std::shared_lock<std::shared_mutex> guard(m_poolLock);
    return m_chunkCount;
}

} // namespace DataStorage
} // namespace Qorva
