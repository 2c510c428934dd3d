// The block table of the swap file: which 4096-byte blocks of the file form
// which chain and which are free. It does no I/O and takes no lock; the swap
// file guards it with its mutex.
#pragma once

#include <cstdint>
#include <deque>

namespace Qorva {
namespace DataStorage {

// Owns the link table: for a block in use, the next block of its chain (-1 at
// the end); for a free block, the next free block (-1 ends the free list).
// Entry 0 belongs to no chain, so block number 0 can mean "no block".
class SwapBlockAllocator
{
public:
    static constexpr unsigned int BlockSize = 4096;
    // Blocks needed to hold size bytes.
    static unsigned int blocksFor(unsigned int size) { return size / BlockSize + (size % BlockSize != 0); }

    SwapBlockAllocator();

    // A new chain long enough for size bytes; its first block, or 0 for size 0.
    int allocateBlocks(unsigned int size);
    // Takes a free block and appends it to the chain ending at previous (0: a new chain).
    int addBlock(int previous);
    // Pops the free list, growing the table by 16 blocks when it is empty.
    int allocBlock();
    // Appends n blocks to the table in front of the free list; answers the first of them.
    int reserveBlocks(unsigned int n);
    int nextBlock(int b) const;
    int chainLength(int first) const;
    // Returns the blocks of the chain made for size bytes to the free list,
    // lowest first, so that freed blocks are reused before the file grows.
    void dropChain(int first, unsigned int size);

    int freeHead() const { return m_freeHead; }
    // Entries in the table, block 0 included.
    std::size_t size() const { return m_blockLinks.size(); }

private:
    // A deque grows without moving the meaning of block numbers.
    std::deque<std::int32_t> m_blockLinks;
    int m_freeHead = -1;
};

} // namespace DataStorage
} // namespace Qorva
