// The header of one 64 x 64 tile: its reference count, the pins that keep its
// data in memory, where the data live (a slot of tile memory and/or a chain in
// the swap file) and what is known about all its elements holding one value.
// A descriptor and the tile memory (TileDataAllocator) are one unit: the
// allocator places descriptors' data and evicts it, and a descriptor reports
// every pin, unpin and change back to it, so each side includes the other.
#pragma once

#include "pixels/base/Geometry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Qorva {
namespace DataStorage {

class TileDataChunk;
class TileDataAllocator;
class TileDescriptorChunk;

// Descriptors come from TileDescriptorPool, not from the general heap. They
// are held through SmartPtr; a descriptor is destroyed by whichever goes last:
// its last reference or its last pin.
//
// `m_counts` carries both in one atomic word (references in the low half, pins
// and short keep-alives in the high half), so that exactly one thread sees it
// reach zero even when the last reference and the last pin go at the same
// moment. `m_swapBlock` and the slot binding are guarded by the mutex of the
// tile-memory chunk that holds the data; the monotone fields are atomics that
// writers holding a write pin, settling readers and the channel code store to.
// `m_chunk` and `m_resident` are also read without that mutex by the pin of a
// resident tile (TileDataAllocator::tileLocked).
class TileDescriptor
{
public:
    enum TileLock
    {
        LockRead = 0,
        LockWrite = 1
    };
    enum MonotoneState
    {
        NotMonotone = 0,
        Monotone = 1,
        Unknown = 2,
        FoundMonotone = 3 // answer of monotoneState(): found monotone just now
    };

    static constexpr int TileSide = 64;
    static constexpr int TileElements = TileSide * TileSide;

    // Binds the new tile to a slot of tile memory; the data are uninitialised.
    // Element sizes are 1 to 127 (std::invalid_argument otherwise).
    explicit TileDescriptor(int elementSize);
    // `count` new tiles of one element size into out, each with no reference
    // yet, their memory taken and bound in bulk: one visit to the descriptor
    // pool and to the tile memory per chunk instead of one per tile, which is
    // what lets many threads fill a new image at once. All or nothing: when
    // it throws, none is left.
    static void createMany(int elementSize, int count, TileDescriptor** out);
    // Frees the data slot and the swap-file chain.
    ~TileDescriptor();
    TileDescriptor(const TileDescriptor&) = delete;
    TileDescriptor& operator=(const TileDescriptor&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    void addRef() noexcept { m_counts.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept
    {
        if (m_counts.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // Bulk forms for callers that move many references to one tile at once.
    void addRefs(std::uint32_t n) noexcept { m_counts.fetch_add(n, std::memory_order_relaxed); }
    void releaseRefs(std::uint32_t n) noexcept
    {
        if (n != 0 && m_counts.fetch_sub(n, std::memory_order_acq_rel) == n) delete this;
    }
    // The bulk release for callers that drop many tiles at once: true when
    // these were its last references and no pin is left, the descriptor then
    // being the caller's to hand to destroyMany.
    [[nodiscard]] bool dropRefs(std::uint32_t n) noexcept
    {
        return n != 0 && m_counts.fetch_sub(n, std::memory_order_acq_rel) == n;
    }
    // Destroys `count` descriptors that dropRefs gave the caller, their data
    // slots and their memory given back a chunk at a time.
    static void destroyMany(TileDescriptor* const* d, int count);
    // Keeps the descriptor alive without counting as a reference, so that a
    // tile can be pinned after its table lock is released without looking shared.
    void retain() noexcept { m_counts.fetch_add(PinUnit, std::memory_order_relaxed); }
    void unretain() noexcept
    {
        if (m_counts.fetch_sub(PinUnit, std::memory_order_acq_rel) == PinUnit) delete this;
    }

    int refCount() const noexcept
    {
        return static_cast<int>(static_cast<std::uint32_t>(m_counts.load(std::memory_order_relaxed)));
    }
    int readPins() const noexcept { return m_readPins.load(std::memory_order_relaxed); }
    int writePins() const noexcept { return m_writePins.load(std::memory_order_relaxed); }

    // The first element; valid only while the caller holds a pin.
    unsigned char* data() const noexcept;
    int elementSize() const noexcept { return m_elementSize; }
    int swapBlock() const noexcept { return m_swapBlock; }
    TileDataChunk* chunk() const noexcept { return m_chunk.load(std::memory_order_acquire); }
    int slot() const noexcept { return m_slot; }
    // Whether the tile memory it was given had never been written: its pages
    // are then faulted in by the first write, each cleared into the cache on
    // the way, so that plain stores beat stores that bypass the cache. Tells
    // nothing about writes to the tile since.
    bool memoryUntouched() const noexcept { return m_untouched.load(std::memory_order_relaxed) != 0; }

    // Pins the data in memory, reading them back from the swap file when evicted.
    void lock(TileLock kind);
    // The same for a descriptor the caller holds with retain(): the keep-alive
    // becomes the pin's, which unlock() ends. When it throws the keep-alive
    // is still the caller's.
    void lockRetained(TileLock kind);
    // lockRetained for d[pinned] to d[count - 1], advancing pinned as each is
    // pinned, so that after a throw the first pinned hold pins and the
    // others are still held by their keep-alives only. Tiles of one chunk
    // next to each other in the list count on it in one step.
    static void lockRetainedMany(TileDescriptor* const* d, int count, TileLock kind, int& pinned);
    // unlock for each of `count` descriptors.
    static void unlockMany(TileDescriptor* const* d, int count, TileLock kind);
    // Removes a pin; the last pin of a descriptor without references destroys it.
    void unlock(TileLock kind);

    // The data now differ from any copy in the swap file, and the witness is
    // forgotten. Caller holds a write pin.
    void markAsChanged();

    // An element (its index in the tile, row by row) that differed from the
    // first element when a writer last looked, so that the tile holds more
    // than one value for as long as neither of the two is written again; 0
    // when none is known. Set by the writer that holds the only write pin.
    int witness() const noexcept { return m_witness.load(std::memory_order_relaxed); }
    void setWitness(int element) noexcept
    {
        m_witness.store(static_cast<std::uint16_t>(element), std::memory_order_relaxed);
    }
    // How many write cursors have opened on the tile, counted by each as it
    // opens (wrapping): a cursor that still reads the count it made at its
    // close knows that no other cursor wrote the tile in between. Caller
    // holds a write pin.
    std::uint32_t countWriteOpen() noexcept
    {
        return m_writeOpens.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::uint32_t writeOpens() const noexcept { return m_writeOpens.load(std::memory_order_relaxed); }
    // Elements read by the one-value tests of tiles on the calling thread
    // since it started: what a test counts to see that a writer's checks
    // cost what it wrote, not a tile per row.
    static std::uint64_t checkedElements() noexcept;
    static void countChecked(std::size_t elements) noexcept;

    // true: monotone, its value taken from the data (caller holds a pin); false: not monotone.
    void setMonotone(bool monotone);
    // The same as the descriptor's 4-byte word: the first 4 bytes of a
    // monotone tile's data, which begin with its value.
    bool knownMonotoneWord(std::uint32_t& word) const noexcept
    {
        if (m_elementSize > 4 || m_monoState.load(std::memory_order_acquire) != Monotone) return false;
        word = m_monoValue.load(std::memory_order_relaxed);
        return true;
    }
    // Whether knownMonotoneValue would give exactly these elementSize bytes.
    bool hasKnownMonotoneValue(const void* value) const noexcept
    {
        if (m_elementSize > 4 || m_monoState.load(std::memory_order_acquire) != Monotone) return false;
        const std::uint32_t v = m_monoValue.load(std::memory_order_relaxed);
        switch (m_elementSize) {
        case 1: {
            std::uint8_t x;
            std::memcpy(&x, &v, 1);
            return x == *static_cast<const std::uint8_t*>(value);
        }
        case 2: {
            std::uint16_t w, x;
            std::memcpy(&w, value, 2);
            std::memcpy(&x, &v, 2);
            return w == x;
        }
        case 4: {
            std::uint32_t w;
            std::memcpy(&w, value, 4);
            return w == v;
        }
        default:
            return std::memcmp(&v, value, m_elementSize) == 0;
        }
    }
    // Writers that leave the question open for the next reader.
    void setMonotoneUnknown() noexcept { m_monoState.store(Unknown, std::memory_order_relaxed); }
    int rawMonotoneState() const noexcept { return m_monoState.load(std::memory_order_relaxed); }
    // The value of a tile whose state is settled monotone and whose value the
    // descriptor carries (element sizes up to 4), without pinning or touching
    // the data; false otherwise, and out is left alone.
    bool knownMonotoneValue(void* out) const noexcept
    {
        if (m_elementSize > 4 || m_monoState.load(std::memory_order_acquire) != Monotone) return false;
        const std::uint32_t v = m_monoValue.load(std::memory_order_relaxed);
        std::memcpy(out, &v, m_elementSize);
        return true;
    }
    // Full test of an unknown tile; sets the state to monotone on success. Caller holds a pin.
    bool checkMonotone(int elementSize);
    // Whether every element of rect (inside one tile, in channel or tile
    // coordinates) equals its first one. Caller holds a pin; the state is kept.
    bool checkMonotone(int elementSize, const RectT<int>& rect) const;
    void calcMonotone();
    // 0 or 1; an unknown state is settled first, and the answer is 3 when this
    // call found the tile monotone.
    int monotoneState();
    // The value of a monotone tile (elementSize bytes).
    void getMonotoneValue(void* out);

private:
    friend class TileDataAllocator;
    friend class TileDescriptorChunk;

    static constexpr std::uint64_t PinUnit = std::uint64_t(1) << 32;

    // Not yet bound to tile memory: createMany binds many at once.
    struct Unbound
    {
    };
    TileDescriptor(int elementSize, Unbound) noexcept : m_elementSize(static_cast<std::uint8_t>(elementSize))
    {
    }

    // Whether all 4096 elements are byte-equal to the first.
    bool allElementsEqual() const;
    void storeMonoValue();

    std::atomic<std::uint64_t> m_counts{0};
    std::atomic<TileDataChunk*> m_chunk{nullptr};
    std::atomic<std::int32_t> m_readPins{0};
    std::atomic<std::int32_t> m_writePins{0};
    std::int32_t m_swapBlock = 0;
    std::atomic<std::uint32_t> m_monoValue{0};
    std::atomic<std::int32_t> m_monoState{NotMonotone};
    std::uint16_t m_slot = 0xFFFF;
    std::uint8_t m_elementSize = 0;
    // Set once the data are in place in the slot `m_chunk` names, cleared
    // before an eviction unbinds the tile: a pin taken without the chunk's
    // mutex counts only when it finds the tile resident in that chunk.
    std::atomic<std::uint8_t> m_resident{0};
    // Set as the tile is bound to a slot (under the chunk's mutex).
    std::atomic<std::uint8_t> m_untouched{0};
    std::atomic<std::uint16_t> m_witness{0};
    std::atomic<std::uint32_t> m_writeOpens{0};
};

} // namespace DataStorage
} // namespace Qorva
