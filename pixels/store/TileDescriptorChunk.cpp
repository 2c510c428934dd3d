// Free-list handling of one block of tile descriptors.
#include "pixels/store/TileDescriptorChunk.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

namespace {

// Free descriptors are linked through their first word.
void* linkOf(const void* element)
{
    void* next;
    std::memcpy(&next, element, sizeof next);
    return next;
}

void setLink(void* element, void* next)
{
    std::memcpy(element, &next, sizeof next);
}

} // namespace

// Lets the size byte be read from raw storage, whether or not a descriptor currently lives there.
std::size_t TileDescriptorChunk::elementSizeOffset()
{
    static_assert(std::is_standard_layout<TileDescriptor>::value, "the element size byte is found by offset");
    return offsetof(TileDescriptor, m_elementSize);
}

TileDescriptorChunk::TileDescriptorChunk()
{
    std::lock_guard<std::mutex> guard(chunkLock);
    std::memset(m_storage, 0, sizeof(m_storage));
    // The loop stops one short, so the last element keeps the null link from the memset, which
    // ends the chain.
    for (int k = 0; k + 1 < Capacity; ++k)
        setLink(m_storage + k * sizeof(TileDescriptor), m_storage + (k + 1) * sizeof(TileDescriptor));
    freeHead = m_storage;
}

void* TileDescriptorChunk::allocateElement()
{
    // Precondition: the chain is not empty, because linkOf reads through freeHead without a null
    // test.
    void* element = freeHead;
    freeHead = linkOf(element);
    freeCount.fetch_sub(1, std::memory_order_relaxed);
    return element;
}

void TileDescriptorChunk::freeElement(void* element)
{
    // Live descriptors have sizes 1 to 127, so 0 marks a free element. The link written next
    // covers only the first word, where m_counts lay, and leaves this mark intact.
    static_cast<unsigned char*>(element)[elementSizeOffset()] = 0;
    setLink(element, freeHead);
    freeHead = element;
    freeCount.fetch_add(1, std::memory_order_relaxed);
}

int TileDescriptorChunk::elementSizeOf(const void* element)
{
    return static_cast<const unsigned char*>(element)[elementSizeOffset()];
}

} // namespace DataStorage
} // namespace Qorva
