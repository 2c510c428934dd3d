// The time stamp that tools get with every input event: wall-clock
// milliseconds in 32-bit arithmetic, so the value wraps. Tests replace the
// clock to reproduce the tablet pairing windows.
#pragma once

namespace Qorva {
namespace DataView {

// Seconds times 1000 plus microseconds / 1000, wrapped to 32 bits; 0 when the
// clock cannot be read.
unsigned long EventTime();

// A null function restores the wall clock.
void SetEventClock(unsigned long (*clock)());

} // namespace DataView
} // namespace Qorva
