// The process's usable cores from its affinity mask.
#include "pixels/core/UsableCores.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace Qorva {
namespace DataStorage {

int usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace DataStorage
} // namespace Qorva
