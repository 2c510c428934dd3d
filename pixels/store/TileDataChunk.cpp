// Slots and flags of one block of tile memory.
#include "pixels/store/TileDataChunk.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace Qorva {
namespace DataStorage {

namespace {

// Blocks come two to a region of 2 MiB on a 2 MiB boundary, so that a system
// that backs memory with huge pages of its own accord (transparent huge pages
// set to "always") can give a region one. The regions are not advised to be
// huge pages: on a system that grants them only on advice, the faulting thread
// then compacts memory itself to find 2 MiB in one piece, which stalls a
// first touch for milliseconds, far more on a loaded machine, and measured
// slower overall than plain pages: a layered build spent half its time there,
// and the view's pans stuttered on the tiles they uncovered.
//
// A region whose blocks are both free is kept for the next image, up to
// ReserveRegions of them, and goes back to the heap beyond: memory given back
// is cleared again by the system at its next first touch, and unmapping it
// interrupts every core that ran the process, so an image closed and the next
// one opened (a batch, a reload) would pay for its memory twice.
constexpr std::size_t RegionBytes = 2 * std::size_t(TileDataChunk::Bytes);
constexpr std::size_t ReserveRegions = 256; // 512 MiB

struct Region
{
    std::uintptr_t base;
    unsigned used; // bit k: block k is handed out
};

struct Regions
{
    std::mutex lock;
    std::vector<Region> list;
    std::vector<void*> reserve; // wholly free regions kept for reuse
};

Regions& regions()
{
    // Never destroyed: chunks may give their blocks back during exit.
    static Regions* all = new Regions;
    return *all;
}

void* allocateRegion()
{
    return std::aligned_alloc(RegionBytes, RegionBytes);
}

unsigned char* acquireBlock()
{
    Regions& all = regions();
    std::lock_guard<std::mutex> guard(all.lock);
    for (Region& region : all.list) {
        if (region.used != 3) {
            const unsigned k = (region.used & 1) ? 1 : 0;
            region.used |= 1u << k;
            return reinterpret_cast<unsigned char*>(region.base + k * std::size_t(TileDataChunk::Bytes));
        }
    }
    const bool reused = !all.reserve.empty();
    void* base = reused ? all.reserve.back() : allocateRegion();
    if (!base) throw std::bad_alloc();
    try {
        all.list.push_back({reinterpret_cast<std::uintptr_t>(base), 1});
    } catch (...) {
        if (!reused) std::free(base);
        throw;
    }
    if (reused) all.reserve.pop_back();
    return static_cast<unsigned char*>(base);
}

// The offset in the block after its last page that the process has touched:
// a region freshly mapped has none, one kept for reuse or taken from the heap
// again has them all. The system's answer, as no allocator says whether memory
// it hands out was used before; a block it cannot tell about counts as touched.
std::size_t untouchedFrom(unsigned char* block)
{
    static const long page = sysconf(_SC_PAGESIZE);
    unsigned char resident[TileDataChunk::Bytes / 4096];
    if (page < 4096 || TileDataChunk::Bytes % page != 0) return TileDataChunk::Bytes;
    const std::size_t pages = std::size_t(TileDataChunk::Bytes) / std::size_t(page);
    if (mincore(block, TileDataChunk::Bytes, resident) != 0) return TileDataChunk::Bytes;
    std::size_t end = pages;
    while (end > 0 && !(resident[end - 1] & 1))
        --end;
    return end * std::size_t(page);
}

void releaseBlock(unsigned char* block)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t base = address & ~(std::uintptr_t(RegionBytes) - 1);
    const unsigned k = unsigned((address - base) / std::size_t(TileDataChunk::Bytes));
    Regions& all = regions();
    std::lock_guard<std::mutex> guard(all.lock);
    for (std::size_t i = 0; i < all.list.size(); ++i) {
        Region& region = all.list[i];
        if (region.base != base) continue;
        region.used &= ~(1u << k);
        if (region.used == 0) {
            region = all.list.back();
            all.list.pop_back();
            bool kept = false;
            if (all.reserve.size() < ReserveRegions) {
                try {
                    all.reserve.push_back(reinterpret_cast<void*>(base));
                    kept = true;
                } catch (const std::bad_alloc&) {
                }
            }
            if (!kept) std::free(reinterpret_cast<void*>(base));
        }
        return;
    }
}

} // namespace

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
    if (m_memory) return;
    m_memory = acquireBlock();
    m_untouchedFrom = untouchedFrom(m_memory);
}

void TileDataChunk::releaseMemory()
{
    if (m_memory) releaseBlock(m_memory);
    m_memory = nullptr;
}

std::size_t TileDataChunk::returnReserve()
{
    std::vector<void*> kept;
    {
        Regions& all = regions();
        std::lock_guard<std::mutex> guard(all.lock);
        kept.swap(all.reserve);
    }
    for (void* region : kept)
        std::free(region);
    return kept.size() * RegionBytes;
}

std::size_t TileDataChunk::reservedBytes()
{
    Regions& all = regions();
    std::lock_guard<std::mutex> guard(all.lock);
    return all.reserve.size() * RegionBytes;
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

bool TileDataChunk::claimUntouched(int slot)
{
    const std::size_t bytes = std::size_t(elementSize) * 4096;
    const std::size_t begin = std::size_t(slot) * bytes;
    if (begin < m_untouchedFrom) return false;
    m_untouchedFrom = begin + bytes;
    return true;
}

void TileDataChunk::pushSlot(int slot)
{
    nextFree[slot] = freeHead;
    freeHead = static_cast<std::uint16_t>(slot);
    freeCount.fetch_add(1, std::memory_order_relaxed);
}

bool TileDataChunk::clearDirty(int slot)
{
    if (dirty[slot].exchange(0, std::memory_order_relaxed) == 0) return false;
    dirtyCount.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

} // namespace DataStorage
} // namespace Qorva
