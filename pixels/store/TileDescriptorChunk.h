// A block of preformed tile descriptors linked into a free list, so that tiles
// do not go through the general heap one by one.
#pragma once

#include "pixels/store/TileDescriptor.h"

#include <atomic>
#include <mutex>

namespace Qorva {
namespace DataStorage {

// Owns the descriptor memory of its array. `chunkLock` guards `freeHead` and
// the free list; `freeCount` is also read without it by the pool's scan.
class TileDescriptorChunk
{
public:
    static constexpr int Capacity = 116508;

    // All descriptors free, zeroed and linked in address order.
    TileDescriptorChunk();
    TileDescriptorChunk(const TileDescriptorChunk&) = delete;
    TileDescriptorChunk& operator=(const TileDescriptorChunk&) = delete;

    // Pops a free descriptor's memory. Caller holds chunkLock and has seen freeCount > 0.
    void* allocateElement();
    // Pushes the memory of a destroyed descriptor; its element size byte reads 0. Caller holds chunkLock.
    void freeElement(void* element);
    bool contains(const void* p) const
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        return b >= m_storage && b < m_storage + sizeof(m_storage);
    }
    // The element size byte of a descriptor slot, 0 while it lies free.
    static int elementSizeOf(const void* element);

    std::atomic<int> freeCount{Capacity};
    void* freeHead = nullptr;
    std::mutex chunkLock;

private:
    static std::size_t elementSizeOffset();

    alignas(TileDescriptor) unsigned char m_storage[sizeof(TileDescriptor) * Capacity];
};

} // namespace DataStorage
} // namespace Qorva
