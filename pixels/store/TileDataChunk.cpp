// Slots and flags of one block of tile memory.
#include "pixels/store/TileDataChunk.h"

#include <cstdlib>
#include <new>

namespace Qorva {
namespace DataStorage {

TileDataChunk::TileDataChunk(int size) : elementSize(size)
{
    acquireMemory();
    init();
}

TileDataChunk::~TileDataChunk()
{
    releaseMemory();
}

void TileDataChunk::acquireMemory()
{
    if (m_memory)
        return;
    m_memory = static_cast<unsigned char*>(std::aligned_alloc(64, Bytes));
    if (!m_memory)
        throw std::bad_alloc();
}

void TileDataChunk::releaseMemory()
{
    std::free(m_memory);
    m_memory = nullptr;
}

void TileDataChunk::init()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    // pinCount is left alone: no tile of an empty chunk is pinned, but a pin
    // that read a stale pointer to this chunk may be raising and lowering it
    // right now (TileDataAllocator::tileLocked).
    dirtyCount.store(0, std::memory_order_relaxed);
    referenced.store(false, std::memory_order_relaxed);
    next = prev = this;
    const int n = slots();
    freeCount.store(n, std::memory_order_relaxed);
    for (int k = 0; k < n; ++k)
        nextFree[k] = static_cast<std::uint16_t>(k + 1);
    nextFree[n - 1] = 0xFFFF;
    freeHead = 0;
    for (int k = 0; k < MaxSlots; ++k) {
        dirty[k].store(0, std::memory_order_relaxed);
        slotTiles[k] = nullptr;
    }
}

int TileDataChunk::popSlot()
{
    const int s = freeHead;
    freeHead = nextFree[s];
    freeCount.fetch_sub(1, std::memory_order_relaxed);
    return s;
}

void TileDataChunk::pushSlot(int slot)
{
    nextFree[slot] = freeHead;
    freeHead = static_cast<std::uint16_t>(slot);
    freeCount.fetch_add(1, std::memory_order_relaxed);
}

bool TileDataChunk::clearDirty(int slot)
{
    if (dirty[slot].exchange(0, std::memory_order_relaxed) == 0)
        return false;
    dirtyCount.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

} // namespace DataStorage
} // namespace Qorva
