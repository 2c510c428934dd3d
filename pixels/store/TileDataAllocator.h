// Tile memory: the process-wide owner of the memory that holds the elements of
// every tile, kept within a fixed number of 1 MiB chunks by evicting whole
// chunks of unpinned tiles to the swap file and reading tiles back on demand.
#pragma once

#include "pixels/store/TileDescriptor.h"

#include <cstddef>

namespace Qorva {
namespace DataStorage {

class TileDataChunk;

// All members are static; the state lives for the whole process. The list
// lock guards the chunk table, the bins (one chain of chunks per element
// size, chunks with a free slot first) and the eviction clock; it is held
// from the choice of a chunk until a tile is bound to it. Each chunk's mutex
// guards its slots; lock order: list lock, chunk mutex, swap file. Pinning a
// resident tile takes no lock at all (pinResident); pinning an evicted one
// takes the chunk's mutex.
class TileDataAllocator
{
public:
    static constexpr int MaxElementSize = 127;
    static constexpr unsigned int MinChunks = 32;
    static constexpr unsigned int MaxChunks = 1536;

    // Binds the descriptor to a free slot of its element size, making a chunk
    // or reclaiming one when needed; std::logic_error "findPrey() failed" when
    // every chunk holds a pinned tile.
    static void allocateTileData(TileDescriptor* d);
    // The same for `count` descriptors of one element size, as many as a
    // chunk has room for under one hold of the list lock. When it throws,
    // those bound so far stay bound.
    static void allocateTileData(TileDescriptor* const* d, int count);
    static void deallocateTileData(TileDescriptor* d);
    // The same for `count` descriptors, those of one chunk lying next to
    // each other in the list (tiles made together) under one hold of its mutex.
    static void deallocateTileData(TileDescriptor* const* d, int count);
    // Binds an evicted tile to a slot, pins it and reads its data back. False
    // when another thread brought it back first (nothing pinned then).
    static bool restoreTileData(TileDescriptor* d, TileDescriptor::TileLock kind);
    static void tileLocked(TileDescriptor* d, TileDescriptor::TileLock kind);
    // Answers whether any pin of either kind remains.
    static bool tileUnlocked(TileDescriptor* d, TileDescriptor::TileLock kind);
    // Pins d[pinned] to d[count - 1], advancing pinned as each is pinned, so
    // that after a throw the first pinned hold their pins and the others none.
    // Resident tiles of one chunk lying next to each other in the list count
    // on their chunk in one step.
    static void tilesLocked(TileDescriptor* const* d, int count, TileDescriptor::TileLock kind, int& pinned);
    // Removes a pin from each, those of one chunk next to each other in one step on the chunk.
    static void tilesUnlocked(TileDescriptor* const* d, int count, TileDescriptor::TileLock kind);
    static void tileChanged(TileDescriptor* d);
    static void tileDropped(TileDescriptor* d);
    static void tilesDropped(TileDescriptor* const* d, int count);

    // Clamps n to 32 ... 1536, frees chunks down to it where possible, then sets the limit.
    static void setLimit(unsigned int n);
    // Frees one chunk (never below 32), evicting its tiles; whether one was freed.
    static bool shrinkTileData();

    // Gives the free memory the store keeps for the next image back to the
    // system (TileDataChunk::returnReserve); answers the bytes given back.
    static std::size_t returnReserve();
    // The bytes of that memory kept now.
    static std::size_t reservedBytes();

    static unsigned int chunkCount();
    static unsigned int chunkLimit();
    // Evicts every chunk none of whose tiles is pinned and frees it; answers how
    // many were freed. Lets tests force a swap without filling the limit.
    static int evictUnpinned();

private:
    struct State;
    static State& state();
    // The pin of a resident tile, without the chunk's mutex; false leaves
    // nothing pinned (the tile is evicted, being evicted or being read back).
    static bool pinResident(TileDescriptor* d, TileDescriptor::TileLock kind);
    static TileDataChunk* placeTile(State& st, TileDescriptor* d, bool restoring);
    static TileDataChunk* fastPath(State& st, int size);
    static TileDataChunk* makeChunk(State& st, int size);
    static void bindTileToChunk(State& st, TileDescriptor* d, TileDataChunk* c);
    static int findPrey(State& st);
    static bool makeChunkFree(State& st, int i);
    static bool saveDirties(TileDataChunk* c);
    static bool dumpToSwap(TileDescriptor* d);
    static bool dropChunk(State& st, int i);
    static bool shrinkLocked(State& st);
    // Takes d out of its slot of c; the caller holds c's mutex and has seen d bound there.
    static void unbindTile(TileDataChunk* c, TileDescriptor* d);
    // After slots of c were freed: drops c when it is empty, or moves it in
    // front of its bin's full chunks when it was full before.
    static void settleAfterFree(State& st, TileDataChunk* c, bool wasFull);
    static int chunkNo(const State& st, const TileDataChunk* c);
};

} // namespace DataStorage
} // namespace Qorva
