// The eviction policy of tile memory: a clock with a second chance over the
// chunks, choosing one none of whose tiles is pinned.
#pragma once

namespace Qorva {
namespace DataStorage {

class TileDataChunk;

// Owns only its cursor (the chunk chosen last); the caller guards it with the
// tile memory's list lock and hands in the chunk table.
class EvictionClock
{
public:
    // Three rounds of a full table.
    static constexpr int MaxSteps = 4608;

    // Starting after the cursor, wrapping around: pinned chunks are skipped,
    // chunks used since the last pass lose their flag and are skipped; the
    // first other chunk is chosen. -1 after MaxSteps positions without a choice.
    int findPrey(TileDataChunk* const* chunks, unsigned int count);

    unsigned int cursor() const { return m_cursor; }
    void setCursor(unsigned int cursor) { m_cursor = cursor; }

private:
    unsigned int m_cursor = 0;
};

} // namespace DataStorage
} // namespace Qorva
