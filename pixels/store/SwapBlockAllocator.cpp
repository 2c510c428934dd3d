// Chains of swap-file blocks and the free list.
#include "pixels/store/SwapBlockAllocator.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace DataStorage {

// Entry 0 exists from the start, so the first block ever reserved is number 1.
SwapBlockAllocator::SwapBlockAllocator() : m_blockLinks(1, 0) {}

int SwapBlockAllocator::allocateBlocks(unsigned int size)
{
    if (size == 0) return 0;
    const unsigned int count = blocksFor(size);
    const int first = addBlock(0);
    int previous = first;
    for (unsigned int i = 1; i < count; ++i)
        previous = addBlock(previous);
    return first;
}

int SwapBlockAllocator::addBlock(int previous)
{
    const int b = allocBlock();
    if (previous != 0) m_blockLinks[previous] = b;
    // Overwrites the free-list link the block still carries; without this the chain would run on
    // into free blocks.
    m_blockLinks[b] = -1;
    return b;
}

int SwapBlockAllocator::allocBlock()
{
    // On a fresh table this adds blocks 1 to 16 and makes 1 the head.
    if (m_freeHead < 1) reserveBlocks(16);
    const int b = m_freeHead;
    m_freeHead = m_blockLinks[b];
    return b;
}

int SwapBlockAllocator::reserveBlocks(unsigned int n)
{
    const int m = static_cast<int>(m_blockLinks.size());
    if (n == 0) return m;
    m_blockLinks.resize(m_blockLinks.size() + n, 0);
    for (int k = m; k < m + static_cast<int>(n) - 1; ++k)
        m_blockLinks[k] = k + 1;
    // The last new block links to the old head, so blocks already free stay reachable behind the
    // new ones.
    m_blockLinks[m + n - 1] = m_freeHead;
    m_freeHead = m;
    return m;
}

int SwapBlockAllocator::nextBlock(int b) const
{
    // An end mark or a number outside the table gives -1, which ends a walk.
    if (b < 0 || static_cast<std::size_t>(b) >= m_blockLinks.size()) return -1;
    return m_blockLinks[b];
}

int SwapBlockAllocator::chainLength(int first) const
{
    int n = 0;
    for (int b = first; b > 0; b = nextBlock(b))
        ++n;
    return n;
}

// Collects the blocks before rewriting any link, since chains and free list share one table.
// Dropping the chain 7, 3, 5 with head 9 leaves the free list 3, 5, 7, 9.
void SwapBlockAllocator::dropChain(int first, unsigned int size)
{
    if (first == 0 && size == 0) return;
    std::vector<int> blocks;
    blocks.reserve(blocksFor(size));
    // A broken chain must not hand block 0 or a foreign entry to the free list.
    for (int b = first; b > 0 && blocks.size() < blocksFor(size); b = m_blockLinks[b]) {
        if (static_cast<std::size_t>(b) >= m_blockLinks.size()) break;
        blocks.push_back(b);
    }
    if (blocks.empty()) return;
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
        m_blockLinks[blocks[i]] = blocks[i + 1];
    m_blockLinks[blocks.back()] = m_freeHead;
    m_freeHead = blocks.front();
}

} // namespace DataStorage
} // namespace Qorva
