// Where tile descriptors come from: up to 32 chunks of preformed descriptors,
// made when needed and returned to the heap as soon as they are wholly free.
#pragma once

#include <shared_mutex>

namespace Qorva {
namespace DataStorage {

class TileDescriptorChunk;

// Owns its chunks. `m_poolLock` guards `m_chunks` and `m_chunkCount`: scans take
// it shared, adding and removing chunks exclusively; it is taken before a
// chunk's own lock.
class TileDescriptorPool
{
public:
    static constexpr unsigned int MaxChunks = 32;

    TileDescriptorPool() = default;
    ~TileDescriptorPool();
    TileDescriptorPool(const TileDescriptorPool&) = delete;
    TileDescriptorPool& operator=(const TileDescriptorPool&) = delete;

    // The process-wide pool. It lives until the process ends, so that tiles
    // released by late static destructors still have their pool.
    static TileDescriptorPool& instance();

    // Raw memory for one descriptor; std::logic_error "TileDescriptor limit
    // reached" when all 32 chunks are full.
    void* newTileDescriptor();
    // Raw memory for `count` descriptors into out, taken a chunk at a time
    // under one hold of its lock: writers of many tiles at once then do not
    // queue for the lock tile by tile. All or nothing: on the limit's
    // std::logic_error none stays taken.
    void newTileDescriptors(void** out, int count);
    void deleteTileDescriptor(void* descriptor);
    // Returns the memory of `count` descriptors, those of one chunk lying
    // next to each other in the list under one hold of its lock, as a tile
    // table dropped whole lists the tiles made together.
    void deleteTileDescriptors(void* const* descriptors, int count);
    TileDescriptorChunk* findChunk(const void* descriptor) const;

    unsigned int chunkCount() const;

private:
    void* takeFromChunks();
    // Releases c when it is wholly free and still listed.
    void releaseIfFree(TileDescriptorChunk* c);

    mutable std::shared_mutex m_poolLock;
    TileDescriptorChunk* m_chunks[MaxChunks] = {};
    unsigned int m_chunkCount = 0;
};

} // namespace DataStorage
} // namespace Qorva
