// The input time stamp.
#include "DataView/ImageWindow/EventClock.h"

#include <sys/time.h>

#include <cstdint>

namespace Qorva {
namespace DataView {

namespace {

// Supplies the millisecond stamp: EventTime calls the clock stored here, or WallClock while the
// pointer is null.
unsigned long (*s_clock)() = nullptr;

unsigned long WallClock()
{
    timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) return 0;
    // Unsigned 32-bit arithmetic: 4294968 s and 0 us give 704.
    const std::uint32_t ms = std::uint32_t(tv.tv_sec) * 1000u + std::uint32_t(tv.tv_usec / 1000);
    return ms;
}

} // namespace

unsigned long EventTime()
{
    return s_clock ? s_clock() : WallClock();
}

void SetEventClock(unsigned long (*clock)())
{
    s_clock = clock;
}

} // namespace DataView
} // namespace Qorva
