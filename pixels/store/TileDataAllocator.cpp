// Tile memory: slot binding, bins, eviction to the swap file and restore.
#include "pixels/store/TileDataAllocator.h"

#include "pixels/store/EvictionClock.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataChunk.h"

#include <QtGlobal>

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace Qorva {
namespace DataStorage {

struct TileDataAllocator::State
{
    std::mutex listLock;
    TileDataChunk* chunks[MaxChunks] = {};
    // Written under the list lock; read without it to decide whether a new chunk may be made.
    std::atomic<unsigned int> chunkCount{0};
    std::atomic<unsigned int> chunkLimit{MaxChunks};
    TileChunkLink bins[MaxElementSize + 1];
    EvictionClock clock;
    // Headers of freed chunks. They are recycled, never deleted, because a
    // thread that read a tile's chunk pointer just before the tile was evicted
    // may still take that chunk's mutex to find out.
    std::vector<TileDataChunk*> spare;
};

// The state lives until the process ends: tiles may be released by static
// destructors of any other part of the program.
TileDataAllocator::State& TileDataAllocator::state()
{
    static State* s = new State;
    return *s;
}

namespace {

void unlink(TileChunkLink* c)
{
    c->prev->next = c->next;
    c->next->prev = c->prev;
    c->next = c->prev = c;
}

void insertAfter(TileChunkLink* where, TileChunkLink* c)
{
    c->prev = where;
    c->next = where->next;
    where->next->prev = c;
    where->next = c;
}

bool isFull(const TileChunkLink* c)
{
    return c->freeCount.load(std::memory_order_relaxed) == 0;
}

std::size_t tileBytes(const TileDescriptor* d)
{
    return static_cast<std::size_t>(d->elementSize()) * TileDescriptor::TileElements;
}

} // namespace

void TileDataAllocator::bindTileToChunk(State& st, TileDescriptor* d, TileDataChunk* c)
{
    const int slot = c->popSlot();
    c->slotTiles[slot] = d;
    d->m_slot = static_cast<std::uint16_t>(slot);
    d->m_untouched.store(c->claimUntouched(slot), std::memory_order_relaxed);
    d->m_chunk.store(c, std::memory_order_release);
    // Chunks with room stay in front of the full ones.
    if (isFull(c) && !isFull(c->next)) {
        unlink(c);
        insertAfter(st.bins[c->elementSize].prev, c);
    }
}

TileDataChunk* TileDataAllocator::fastPath(State& st, int size)
{
    TileChunkLink* first = st.bins[size].next;
    if (first == &st.bins[size] || isFull(first)) return nullptr;
    TileDataChunk* c = static_cast<TileDataChunk*>(first);
    c->mutex.lock();
    return c;
}

TileDataChunk* TileDataAllocator::makeChunk(State& st, int size)
{
    TileDataChunk* c = nullptr;
    {
        std::lock_guard<std::mutex> list(st.listLock);
        if (!st.spare.empty()) {
            c = st.spare.back();
            st.spare.pop_back();
        }
    }
    try {
        if (c) {
            c->acquireMemory();
            std::lock_guard<std::recursive_mutex> guard(c->mutex);
            c->elementSize = size;
            c->init();
        } else {
            c = new TileDataChunk(size);
        }
        return c;
    } catch (const std::bad_alloc&) {
        // Eviction is used instead, silently.
    } catch (...) {
        qCritical("TileDataAllocator::allocateTileData() : exception catched\n");
    }
    if (c) {
        std::lock_guard<std::mutex> list(st.listLock);
        st.spare.push_back(c);
    }
    return nullptr;
}

int TileDataAllocator::findPrey(State& st)
{
    return st.clock.findPrey(st.chunks, st.chunkCount.load(std::memory_order_relaxed));
}

bool TileDataAllocator::dumpToSwap(TileDescriptor* d)
{
    SwapFile& swap = SwapFile::instance();
    const unsigned int size = static_cast<unsigned int>(tileBytes(d));
    if (d->m_swapBlock == 0) {
        const int first = swap.saveToSwap(d->data(), size);
        if (first <= 0) return false;
        d->m_swapBlock = first;
        return true;
    }
    return swap.saveToSwap(d->m_swapBlock, d->data(), size);
}

bool TileDataAllocator::saveDirties(TileDataChunk* c)
{
    if (c->pinCount.load(std::memory_order_acquire) > 0) return false;
    if (c->dirtyCount.load(std::memory_order_relaxed) == 0) return true;
    const int n = c->slots();
    for (int s = 0; s < n; ++s) {
        if (c->dirty[s].load(std::memory_order_relaxed) == 0 || !c->slotTiles[s]) continue;
        if (!dumpToSwap(c->slotTiles[s])) return false;
        c->clearDirty(s);
    }
    return true;
}

bool TileDataAllocator::makeChunkFree(State& st, int i)
{
    TileDataChunk* c = st.chunks[i];
    if (c->pinCount.load(std::memory_order_acquire) > 0) return false;
    std::lock_guard<std::recursive_mutex> guard(c->mutex);
    if (c->isEmpty()) return true;
    // Pins of resident tiles take no mutex: the flag goes up before the pins
    // are counted, and a pin raised after this check sees it and backs off to
    // the mutex, which is held until the tiles are unbound.
    c->evicting.store(true, std::memory_order_seq_cst);
    // Everything could have happened before we took the mutex, so check again.
    if (c->pinCount.load(std::memory_order_seq_cst) > 0 || !saveDirties(c)) {
        c->evicting.store(false, std::memory_order_release);
        return false;
    }
    const int n = c->slots();
    for (int s = 0; s < n; ++s) {
        TileDescriptor* d = c->slotTiles[s];
        if (!d) continue;
        c->clearDirty(s);
        c->slotTiles[s] = nullptr;
        c->pushSlot(s);
        d->m_resident.store(0, std::memory_order_relaxed);
        d->m_chunk.store(nullptr, std::memory_order_release);
    }
    c->evicting.store(false, std::memory_order_seq_cst);
    return true;
}

bool TileDataAllocator::dropChunk(State& st, int i)
{
    const unsigned int count = st.chunkCount.load(std::memory_order_relaxed);
    if (i < 0 || static_cast<unsigned int>(i) >= count) return false;
    TileDataChunk* c = st.chunks[i];
    {
        std::lock_guard<std::recursive_mutex> guard(c->mutex);
        if (!c->isEmpty()) return false;
        unlink(c);
        c->releaseMemory();
    }
    for (unsigned int k = static_cast<unsigned int>(i) + 1; k < count; ++k)
        st.chunks[k - 1] = st.chunks[k];
    st.chunks[count - 1] = nullptr;
    st.chunkCount.store(count - 1, std::memory_order_relaxed);
    st.spare.push_back(c);
    return true;
}

TileDataChunk* TileDataAllocator::placeTile(State& st, TileDescriptor* d, bool restoring)
{
    const int size = d->elementSize();
    {
        std::lock_guard<std::mutex> list(st.listLock);
        if (restoring && d->chunk()) return nullptr;
        if (TileDataChunk* c = fastPath(st, size)) {
            bindTileToChunk(st, d, c);
            return c;
        }
    }

    if (st.chunkCount.load(std::memory_order_relaxed) < st.chunkLimit.load(std::memory_order_relaxed)) {
        // The 1 MiB block is allocated before the lock is taken.
        if (TileDataChunk* fresh = makeChunk(st, size)) {
            std::lock_guard<std::mutex> list(st.listLock);
            const unsigned int count = st.chunkCount.load(std::memory_order_relaxed);
            if ((!restoring || !d->chunk()) && count < st.chunkLimit.load(std::memory_order_relaxed)) {
                st.chunks[count] = fresh;
                st.chunkCount.store(count + 1, std::memory_order_relaxed);
                insertAfter(&st.bins[size], fresh);
                fresh->mutex.lock();
                bindTileToChunk(st, d, fresh);
                return fresh;
            }
            fresh->releaseMemory();
            st.spare.push_back(fresh);
            if (restoring && d->chunk()) return nullptr;
        }
    }

    std::lock_guard<std::mutex> list(st.listLock);
    if (restoring && d->chunk()) return nullptr;
    // A chunk with room may have appeared while the lock was free.
    if (TileDataChunk* c = fastPath(st, size)) {
        bindTileToChunk(st, d, c);
        return c;
    }
    for (;;) {
        const int i = findPrey(st);
        if (i < 0) {
            qCritical("findPrey() failed\n");
            throw std::logic_error("findPrey() failed");
        }
        // A pin may have appeared on one of its tiles; the clock then moves on.
        if (!makeChunkFree(st, i)) continue;
        TileDataChunk* c = st.chunks[i];
        unlink(c);
        c->mutex.lock();
        c->elementSize = size;
        c->init();
        insertAfter(&st.bins[size], c);
        bindTileToChunk(st, d, c);
        return c;
    }
}

void TileDataAllocator::allocateTileData(TileDescriptor* d)
{
    TileDataChunk* c = placeTile(state(), d, /*restoring=*/false);
    // A new tile has nothing to read back: it is resident once bound.
    d->m_resident.store(1, std::memory_order_release);
    c->mutex.unlock();
}

void TileDataAllocator::allocateTileData(TileDescriptor* const* d, int count)
{
    State& st = state();
    int done = 0;
    while (done < count) {
        {
            std::lock_guard<std::mutex> list(st.listLock);
            if (TileDataChunk* c = fastPath(st, d[done]->elementSize())) {
                do {
                    bindTileToChunk(st, d[done], c);
                    d[done]->m_resident.store(1, std::memory_order_release);
                    ++done;
                } while (done < count && !isFull(c));
                c->mutex.unlock();
                continue;
            }
        }
        // No chunk with room: the single form makes or reclaims one, which
        // the fast path then finds for the tiles after it.
        allocateTileData(d[done]);
        ++done;
    }
}

bool TileDataAllocator::restoreTileData(TileDescriptor* d, TileDescriptor::TileLock kind)
{
    TileDataChunk* c = placeTile(state(), d, /*restoring=*/true);
    if (!c) return false;
    // Pinned before the read, so that no eviction chooses the chunk meanwhile;
    // the chunk's mutex keeps other pinners waiting until the data are in place.
    c->pinCount.fetch_add(1, std::memory_order_relaxed);
    (kind == TileDescriptor::LockWrite ? d->m_writePins : d->m_readPins)
        .fetch_add(1, std::memory_order_relaxed);
    if (d->m_swapBlock > 0 && !SwapFile::instance().restoreFromSwap(d->m_swapBlock, d->data(),
                                                                    static_cast<unsigned int>(tileBytes(d))))
        qCritical("TileDataAllocator::restoreTileData() failed\n");
    d->m_untouched.store(0, std::memory_order_relaxed);
    d->m_resident.store(1, std::memory_order_release);
    c->mutex.unlock();
    return true;
}

bool TileDataAllocator::pinResident(TileDescriptor* d, TileDescriptor::TileLock kind)
{
    TileDataChunk* c = d->m_chunk.load(std::memory_order_acquire);
    if (!c) return false;
    // Pin first, then look for an eviction. The eviction raises its flag
    // before it reads pinCount (both sequentially consistent), so either it
    // sees this pin and leaves the chunk alone, or this pin sees its flag, or
    // the eviction is over and the tile no longer counts as resident in c.
    c->pinCount.fetch_add(1, std::memory_order_seq_cst);
    if (!c->evicting.load(std::memory_order_seq_cst) && d->m_resident.load(std::memory_order_acquire) != 0 &&
        d->m_chunk.load(std::memory_order_acquire) == c) {
        (kind == TileDescriptor::LockWrite ? d->m_writePins : d->m_readPins)
            .fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    // The chunk may be reclaimed the moment this goes: nothing of it is touched after.
    c->pinCount.fetch_sub(1, std::memory_order_release);
    return false;
}

void TileDataAllocator::tileLocked(TileDescriptor* d, TileDescriptor::TileLock kind)
{
    if (pinResident(d, kind)) return;
    // Evicted, being evicted or being read back: the chunk's mutex serialises
    // this pin with the eviction or the read.
    for (;;) {
        TileDataChunk* c = d->m_chunk.load(std::memory_order_acquire);
        if (!c) {
            if (restoreTileData(d, kind)) return;
            continue;
        }
        std::lock_guard<std::recursive_mutex> guard(c->mutex);
        // The tile may have been evicted between the load and the lock.
        if (d->m_chunk.load(std::memory_order_relaxed) == c) {
            c->pinCount.fetch_add(1, std::memory_order_relaxed);
            (kind == TileDescriptor::LockWrite ? d->m_writePins : d->m_readPins)
                .fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}

bool TileDataAllocator::tileUnlocked(TileDescriptor* d, TileDescriptor::TileLock kind)
{
    // A pinned tile cannot be evicted, so its chunk is stable here.
    TileDataChunk* c = d->m_chunk.load(std::memory_order_acquire);
    c->referenced.store(true, std::memory_order_relaxed);
    int same, other;
    if (kind == TileDescriptor::LockWrite) {
        same = d->m_writePins.fetch_sub(1, std::memory_order_acq_rel) - 1;
        other = d->m_readPins.load(std::memory_order_relaxed);
    } else {
        same = d->m_readPins.fetch_sub(1, std::memory_order_acq_rel) - 1;
        other = d->m_writePins.load(std::memory_order_relaxed);
    }
    // The release pairs with the eviction's check, so that everything written
    // under this pin is seen by the thread that saves the chunk.
    c->pinCount.fetch_sub(1, std::memory_order_release);
    return same > 0 || other > 0;
}

void TileDataAllocator::tilesLocked(TileDescriptor* const* d, int count, TileDescriptor::TileLock kind,
                                    int& pinned)
{
    while (pinned < count) {
        TileDataChunk* c = d[pinned]->m_chunk.load(std::memory_order_acquire);
        int run = 1;
        while (c && pinned + run < count && d[pinned + run]->m_chunk.load(std::memory_order_acquire) == c)
            ++run;
        if (run == 1) {
            tileLocked(d[pinned], kind);
            ++pinned;
            continue;
        }
        // As pinResident does for one tile: the run's pins are counted before
        // the look for an eviction, which then either sees them or is over.
        c->pinCount.fetch_add(run, std::memory_order_seq_cst);
        int taken = 0;
        if (!c->evicting.load(std::memory_order_seq_cst)) {
            for (; taken < run; ++taken) {
                TileDescriptor* t = d[pinned + taken];
                if (t->m_resident.load(std::memory_order_acquire) == 0 ||
                    t->m_chunk.load(std::memory_order_acquire) != c)
                    break;
                (kind == TileDescriptor::LockWrite ? t->m_writePins : t->m_readPins)
                    .fetch_add(1, std::memory_order_relaxed);
            }
        }
        // The rest go one at a time, the first of them the long way.
        if (taken < run) c->pinCount.fetch_sub(run - taken, std::memory_order_release);
        pinned += taken;
        if (taken == 0) {
            tileLocked(d[pinned], kind);
            ++pinned;
        }
    }
}

void TileDataAllocator::tilesUnlocked(TileDescriptor* const* d, int count, TileDescriptor::TileLock kind)
{
    int k = 0;
    while (k < count) {
        // Pinned tiles cannot be evicted, so their chunks are stable here.
        TileDataChunk* c = d[k]->m_chunk.load(std::memory_order_acquire);
        c->referenced.store(true, std::memory_order_relaxed);
        int run = 0;
        do {
            TileDescriptor* t = d[k + run];
            (kind == TileDescriptor::LockWrite ? t->m_writePins : t->m_readPins)
                .fetch_sub(1, std::memory_order_acq_rel);
            ++run;
        } while (k + run < count && d[k + run]->m_chunk.load(std::memory_order_acquire) == c);
        c->pinCount.fetch_sub(run, std::memory_order_release);
        k += run;
    }
}

void TileDataAllocator::tileChanged(TileDescriptor* d)
{
    TileDataChunk* c = d->m_chunk.load(std::memory_order_acquire);
    if (c->dirty[d->m_slot].exchange(1, std::memory_order_relaxed) == 0)
        c->dirtyCount.fetch_add(1, std::memory_order_relaxed);
}

void TileDataAllocator::unbindTile(TileDataChunk* c, TileDescriptor* d)
{
    const int s = d->m_slot;
    d->m_resident.store(0, std::memory_order_relaxed);
    d->m_chunk.store(nullptr, std::memory_order_release);
    c->slotTiles[s] = nullptr;
    c->clearDirty(s);
    c->pushSlot(s);
}

void TileDataAllocator::settleAfterFree(State& st, TileDataChunk* c, bool wasFull)
{
    std::lock_guard<std::mutex> list(st.listLock);
    const int i = chunkNo(st, c);
    if (i < 0) return;
    // Memory goes back to the system as soon as a chunk holds no tile.
    if (c->isEmpty() && dropChunk(st, i)) return;
    if (wasFull) {
        std::lock_guard<std::recursive_mutex> guard(c->mutex);
        if (!isFull(c) && isFull(c->prev) && c->prev != &st.bins[c->elementSize]) {
            unlink(c);
            insertAfter(&st.bins[c->elementSize], c);
        }
    }
}

void TileDataAllocator::deallocateTileData(TileDescriptor* d)
{
    deallocateTileData(&d, 1);
}

void TileDataAllocator::deallocateTileData(TileDescriptor* const* d, int count)
{
    State& st = state();
    int k = 0;
    while (k < count) {
        TileDataChunk* c = d[k]->m_chunk.load(std::memory_order_acquire);
        if (!c) {
            ++k;
            continue;
        }
        bool wasFull, nowEmpty;
        {
            std::lock_guard<std::recursive_mutex> guard(c->mutex);
            // The tile may have been evicted between the load and the lock:
            // look again.
            if (d[k]->m_chunk.load(std::memory_order_relaxed) != c) continue;
            wasFull = isFull(c);
            do {
                unbindTile(c, d[k++]);
            } while (k < count && d[k]->m_chunk.load(std::memory_order_relaxed) == c);
            nowEmpty = c->isEmpty();
        }
        if (wasFull || nowEmpty) settleAfterFree(st, c, wasFull);
    }
}

void TileDataAllocator::tileDropped(TileDescriptor* d)
{
    tilesDropped(&d, 1);
}

void TileDataAllocator::tilesDropped(TileDescriptor* const* d, int count)
{
    deallocateTileData(d, count);
    for (int k = 0; k < count; ++k) {
        if (d[k]->m_swapBlock > 0) {
            SwapFile::instance().dropFromSwap(d[k]->m_swapBlock, static_cast<unsigned int>(tileBytes(d[k])));
            d[k]->m_swapBlock = 0;
        }
    }
}

int TileDataAllocator::chunkNo(const State& st, const TileDataChunk* c)
{
    const unsigned int n = st.chunkCount.load(std::memory_order_relaxed);
    for (unsigned int i = 0; i < n; ++i) {
        if (st.chunks[i] == c) return static_cast<int>(i);
    }
    return -1;
}

bool TileDataAllocator::shrinkLocked(State& st)
{
    if (st.chunkCount.load(std::memory_order_relaxed) <= MinChunks) return false;
    for (;;) {
        const int i = findPrey(st);
        if (i < 0) return false;
        if (makeChunkFree(st, i) && dropChunk(st, i)) return true;
    }
}

bool TileDataAllocator::shrinkTileData()
{
    State& st = state();
    std::lock_guard<std::mutex> list(st.listLock);
    return shrinkLocked(st);
}

void TileDataAllocator::setLimit(unsigned int n)
{
    n = std::min(std::max(n, MinChunks), MaxChunks);
    State& st = state();
    std::lock_guard<std::mutex> list(st.listLock);
    while (st.chunkCount.load(std::memory_order_relaxed) > n) {
        if (!shrinkLocked(st)) break;
    }
    st.chunkLimit.store(n, std::memory_order_relaxed);
}

std::size_t TileDataAllocator::returnReserve()
{
    return TileDataChunk::returnReserve();
}

std::size_t TileDataAllocator::reservedBytes()
{
    return TileDataChunk::reservedBytes();
}

unsigned int TileDataAllocator::chunkCount()
{
    return state().chunkCount.load(std::memory_order_relaxed);
}

unsigned int TileDataAllocator::chunkLimit()
{
    return state().chunkLimit.load(std::memory_order_relaxed);
}

int TileDataAllocator::evictUnpinned()
{
    State& st = state();
    std::lock_guard<std::mutex> list(st.listLock);
    int freed = 0;
    for (int i = static_cast<int>(st.chunkCount.load(std::memory_order_relaxed)) - 1; i >= 0; --i) {
        if (makeChunkFree(st, i) && dropChunk(st, i)) ++freed;
    }
    return freed;
}

} // namespace DataStorage
} // namespace Qorva
