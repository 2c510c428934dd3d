// One 1 MiB block of tile memory cut into equal slots for tiles of one element
// size, with the bookkeeping that eviction needs: which tile sits in which
// slot, which slots differ from their swap copy, how many pins are held.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Qorva {
namespace DataStorage {

class TileDescriptor;

// A link in the chain of a bin of tile memory. A bin head is a bare link whose
// free count is always 0, so that it ends a chain like a full chunk.
struct TileChunkLink
{
    TileChunkLink* next = this;
    TileChunkLink* prev = this;
    // Written under the chunk's mutex; read by the bin logic under the list lock.
    std::atomic<int> freeCount{0};
};

// Owns its 1 MiB block. `mutex` guards the free chain, `slotTiles`, the dirty
// flags and `elementSize`; the bin links belong to the tile memory's list
// lock. `pinCount`, `dirtyCount`, `referenced` and `evicting` are atomics so
// that the eviction scan and the pins of resident tiles work without the mutex.
class TileDataChunk : public TileChunkLink
{
public:
    static constexpr int Bytes = 1 << 20;
    static constexpr int MaxSlots = 256;

    // Allocates the block (std::bad_alloc when that fails) and initialises the chunk.
    explicit TileDataChunk(int elementSize);
    ~TileDataChunk();
    TileDataChunk(const TileDataChunk&) = delete;
    TileDataChunk& operator=(const TileDataChunk&) = delete;

    // Empty chunk: every slot free (in order), nothing pinned or dirty, self-linked.
    void init();
    int slots() const { return MaxSlots / elementSize; }
    unsigned char* memory() const { return m_memory; }
    unsigned char* slotData(int slot) const
    {
        return m_memory + static_cast<std::size_t>(slot) * static_cast<std::size_t>(elementSize) * 4096;
    }
    bool isEmpty() const { return freeCount.load(std::memory_order_relaxed) == slots(); }

    // Free chain operations; the caller holds the mutex.
    int popSlot();
    // Whether the block's memory under the slot was never written since the
    // block came from the system, so that its pages are still to be faulted
    // in (each one then cleared into the cache by the system); it counts as
    // written from now on. The caller holds the mutex and has just popped the
    // slot. The slots never handed out lie after every slot that was, in the
    // order init() gave them, so one boundary tells them.
    bool claimUntouched(int slot);
    void pushSlot(int slot);
    // Clears the slot's dirty flag; answers whether it was set.
    bool clearDirty(int slot);

    // Gives the block back to the system; the header stays usable (its mutex
    // may still be taken by a thread that found a stale pointer to it).
    void releaseMemory();
    // A new block for a recycled header.
    void acquireMemory();
    // Gives the regions kept for the next image back to the system, for the
    // end of a batch of work after which no image may follow for long;
    // answers the bytes given back.
    static std::size_t returnReserve();
    // The bytes of the regions kept now.
    static std::size_t reservedBytes();

    int elementSize;
    std::atomic<int> pinCount{0};
    std::atomic<int> dirtyCount{0};
    std::atomic<bool> referenced{false};
    // Raised by an eviction, under the mutex, before it checks pinCount, and
    // lowered once the chunk's tiles are unbound: a pin that raised pinCount
    // and then finds it clear knows the eviction will see that pin.
    std::atomic<bool> evicting{false};
    std::recursive_mutex mutex;
    std::uint16_t freeHead = 0;
    std::uint16_t nextFree[MaxSlots];
    std::atomic<std::uint8_t> dirty[MaxSlots];
    TileDescriptor* slotTiles[MaxSlots];

private:
    unsigned char* m_memory = nullptr;
    // The block's bytes from this offset were never written; guarded by the mutex.
    std::size_t m_untouchedFrom = 0;
};

} // namespace DataStorage
} // namespace Qorva
