// Tile descriptors: pins, monotone tests and the hand-over to the pool.
#include "pixels/store/TileDescriptor.h"

#include "pixels/store/TileDataAllocator.h"
#include "pixels/store/TileDataChunk.h"
#include "pixels/store/TileDescriptorPool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace Qorva {
namespace DataStorage {

TileDescriptor::TileDescriptor(int elementSize)
{
    if (elementSize < 1 || elementSize > TileDataAllocator::MaxElementSize)
        throw std::invalid_argument("TileDescriptor element size out of range");
    m_elementSize = static_cast<std::uint8_t>(elementSize);
    TileDataAllocator::allocateTileData(this);
}

void TileDescriptor::createMany(int elementSize, int count, TileDescriptor** out)
{
    if (count <= 0) return;
    if (elementSize < 1 || elementSize > TileDataAllocator::MaxElementSize)
        throw std::invalid_argument("TileDescriptor element size out of range");
    std::vector<void*> memory(static_cast<std::size_t>(count));
    TileDescriptorPool::instance().newTileDescriptors(memory.data(), count);
    for (int i = 0; i < count; ++i)
        out[i] = ::new (memory[static_cast<std::size_t>(i)]) TileDescriptor(elementSize, Unbound{});
    try {
        TileDataAllocator::allocateTileData(out, count);
    } catch (...) {
        // Those already bound give their slots back as they go.
        for (int i = 0; i < count; ++i)
            delete out[i];
        throw;
    }
}

void TileDescriptor::destroyMany(TileDescriptor* const* d, int count)
{
    constexpr int Batch = 64;
    void* memory[Batch];
    for (int done = 0; done < count; done += Batch) {
        const int n = std::min(Batch, count - done);
        TileDataAllocator::tilesDropped(d + done, n);
        for (int k = 0; k < n; ++k) {
            // Slot and swap chain are given back already; the destructor finds nothing left.
            d[done + k]->~TileDescriptor();
            memory[k] = d[done + k];
        }
        TileDescriptorPool::instance().deleteTileDescriptors(memory, n);
    }
}

TileDescriptor::~TileDescriptor()
{
    TileDataAllocator::tileDropped(this);
}

void* TileDescriptor::operator new(std::size_t)
{
    return TileDescriptorPool::instance().newTileDescriptor();
}

void TileDescriptor::operator delete(void* p, std::size_t)
{
    TileDescriptorPool::instance().deleteTileDescriptor(p);
}

unsigned char* TileDescriptor::data() const noexcept
{
    const TileDataChunk* c = m_chunk.load(std::memory_order_acquire);
    return c->memory() + static_cast<std::size_t>(m_slot) * m_elementSize * TileElements;
}

void TileDescriptor::lock(TileLock kind)
{
    // The pin keeps the descriptor alive from here on, even while it waits
    // for its data to come back from the swap file.
    m_counts.fetch_add(PinUnit, std::memory_order_relaxed);
    try {
        TileDataAllocator::tileLocked(this, kind);
    } catch (...) {
        m_counts.fetch_sub(PinUnit, std::memory_order_relaxed);
        throw;
    }
}

void TileDescriptor::lockRetained(TileLock kind)
{
    TileDataAllocator::tileLocked(this, kind);
}

void TileDescriptor::lockRetainedMany(TileDescriptor* const* d, int count, TileLock kind, int& pinned)
{
    TileDataAllocator::tilesLocked(d, count, kind, pinned);
}

void TileDescriptor::unlockMany(TileDescriptor* const* d, int count, TileLock kind)
{
    TileDataAllocator::tilesUnlocked(d, count, kind);
    for (int k = 0; k < count; ++k) {
        if (d[k]->m_counts.fetch_sub(PinUnit, std::memory_order_acq_rel) == PinUnit) delete d[k];
    }
}

void TileDescriptor::unlock(TileLock kind)
{
    TileDataAllocator::tileUnlocked(this, kind);
    if (m_counts.fetch_sub(PinUnit, std::memory_order_acq_rel) == PinUnit) delete this;
}

void TileDescriptor::markAsChanged()
{
    m_witness.store(0, std::memory_order_relaxed);
    TileDataAllocator::tileChanged(this);
}

namespace {
// One count per thread, so that the tests' counting costs the many threads
// of a load no shared cache line.
thread_local std::uint64_t checked = 0;

// One element against another: the common sizes without a call, which a
// column of one element would pay once a row.
inline bool sameElement(const unsigned char* a, const unsigned char* b, std::size_t size)
{
    switch (size) {
    case 1:
        return *a == *b;
    case 2: {
        std::uint16_t x, y;
        std::memcpy(&x, a, 2);
        std::memcpy(&y, b, 2);
        return x == y;
    }
    case 4: {
        std::uint32_t x, y;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        return x == y;
    }
    default:
        return std::memcmp(a, b, size) == 0;
    }
}
} // namespace

std::uint64_t TileDescriptor::checkedElements() noexcept
{
    return checked;
}

void TileDescriptor::countChecked(std::size_t elements) noexcept
{
    checked += elements;
}

void TileDescriptor::storeMonoValue()
{
    if (m_elementSize <= 4) {
        std::uint32_t v;
        std::memcpy(&v, data(), 4);
        m_monoValue.store(v, std::memory_order_relaxed);
    }
}

void TileDescriptor::setMonotone(bool monotone)
{
    if (monotone) {
        storeMonoValue();
        m_monoState.store(Monotone, std::memory_order_release);
    } else {
        m_monoState.store(NotMonotone, std::memory_order_relaxed);
    }
}

bool TileDescriptor::allElementsEqual() const
{
    // Every element equals its predecessor exactly when the data equal
    // themselves shifted by one element: one overlapping comparison.
    const unsigned char* d = data();
    const std::size_t bytes = static_cast<std::size_t>(m_elementSize) * TileElements;
    countChecked(TileElements);
    return std::memcmp(d + m_elementSize, d, bytes - m_elementSize) == 0;
}

bool TileDescriptor::checkMonotone(int)
{
    const int state = m_monoState.load(std::memory_order_acquire);
    if (state != Unknown) return state == Monotone;
    if (!allElementsEqual()) return false;
    setMonotone(true);
    return true;
}

bool TileDescriptor::checkMonotone(int elementSize, const RectT<int>& rect) const
{
    if (m_monoState.load(std::memory_order_acquire) == Monotone) return true;
    if (rect.isEmpty()) return true;
    const std::size_t s = static_cast<std::size_t>(elementSize);
    const std::size_t rowStride = s * TileSide;
    const int width = rect.right - rect.left;
    const unsigned char* first = data() + static_cast<std::size_t>(rect.top & (TileSide - 1)) * rowStride +
                                 (rect.left & (TileSide - 1)) * s;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * s;
    // Counted once a call, not once a row: the count is a thread's own, and
    // a tile of one column would pay for it more than for its elements.
    std::size_t counted = 0;
    bool same = true;
    for (int y = 0; y < rect.bottom - rect.top && same; ++y) {
        const unsigned char* row = first + y * rowStride;
        counted += static_cast<std::size_t>(width);
        same = (y == 0 || sameElement(row, first, s)) &&
               (rowBytes == s || std::memcmp(row + s, row, rowBytes - s) == 0);
    }
    countChecked(counted);
    return same;
}

void TileDescriptor::calcMonotone()
{
    if (m_monoState.load(std::memory_order_acquire) == Monotone) return;
    m_monoState.store(Unknown, std::memory_order_relaxed);
    monotoneState();
}

int TileDescriptor::monotoneState()
{
    int state = m_monoState.load(std::memory_order_acquire);
    if (state != Unknown) return state;
    lock(LockRead);
    const bool monotone = allElementsEqual();
    if (monotone) storeMonoValue();
    // Two readers may settle the same tile at once: both compute the same
    // answer, and only the one that makes the change reports it as new.
    int expected = Unknown;
    if (m_monoState.compare_exchange_strong(expected, monotone ? Monotone : NotMonotone,
                                            std::memory_order_acq_rel)) {
        state = monotone ? FoundMonotone : NotMonotone;
    } else {
        state = expected == Monotone ? Monotone : NotMonotone;
    }
    unlock(LockRead);
    return state;
}

void TileDescriptor::getMonotoneValue(void* out)
{
    if (m_elementSize <= 4) {
        const std::uint32_t v = m_monoValue.load(std::memory_order_relaxed);
        std::memcpy(out, &v, m_elementSize);
        return;
    }
    lock(LockRead);
    std::memcpy(out, data(), m_elementSize);
    unlock(LockRead);
}

} // namespace DataStorage
} // namespace Qorva
