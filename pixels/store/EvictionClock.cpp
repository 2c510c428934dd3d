// Second-chance clock over the chunks of tile memory.
#include "pixels/store/EvictionClock.h"

#include "pixels/store/TileDataChunk.h"

namespace Qorva {
namespace DataStorage {

int EvictionClock::findPrey(TileDataChunk* const* chunks, unsigned int count)
{
    if (count == 0) return -1;
    unsigned int i = m_cursor;
    for (int step = 0; step < MaxSteps; ++step) {
        // With count 3, cursor 2 wraps to 0; a cursor at or beyond count also lands on 0, so the
        // index stays inside the table.
        i = i + 1 < count ? i + 1 : 0;
        TileDataChunk* c = chunks[i];
        if (c->pinCount.load(std::memory_order_acquire) > 0) continue;
        // Pins are tested first, so a pinned chunk keeps its flag.
        if (c->referenced.exchange(false, std::memory_order_relaxed)) continue;
        m_cursor = i;
        return static_cast<int>(i);
    }
    m_cursor = i;
    return -1;
}

} // namespace DataStorage
} // namespace Qorva
