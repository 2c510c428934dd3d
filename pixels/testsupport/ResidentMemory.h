// The process's resident memory as the benchmarks report it: the current
// and the peak resident set from /proc/self/status, and the reset of the
// peak, so that a run's peak counts only its own growth.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

namespace Qorva {
namespace TestSupport {

// The value in KiB of a field of /proc/self/status such as "VmHWM:"; 0 where
// it cannot be read.
inline long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(length));
    return 0;
}

// Peak resident set in KiB since the last reset.
inline long peakKiB()
{
    return statusKiB("VmHWM:");
}

inline long currentKiB()
{
    return statusKiB("VmRSS:");
}

inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace TestSupport
} // namespace Qorva
