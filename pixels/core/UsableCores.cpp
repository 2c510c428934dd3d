// The process's usable cores from its affinity mask.
#include "pixels/core/UsableCores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#ifdef __linux__
#include <sched.h>
#include <unistd.h>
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

bool moreRunnableThanCores(long runnable, long ownRunning, long cores)
{
    return cores > 0 && runnable - std::max(0L, ownRunning) > cores;
}

bool machineOversubscribed(int ownRunning)
{
#ifdef __linux__
    static std::atomic<long long> checkedAt{-1};
    static std::atomic<bool> oversubscribed{false};
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    long long last = checkedAt.load(std::memory_order_relaxed);
    if (last >= 0 && now - last < 10) return oversubscribed.load(std::memory_order_relaxed);
    // One thread reads at a time; the others take the last answer.
    if (!checkedAt.compare_exchange_strong(last, now, std::memory_order_relaxed))
        return oversubscribed.load(std::memory_order_relaxed);
    // The fourth field of the load average: runnable threads / all threads.
    // The runnable ones include the process's own, this one among them.
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return false;
    double l1 = 0, l5 = 0, l15 = 0;
    long running = 0, all = 0;
    const bool read = std::fscanf(f, "%lf %lf %lf %ld/%ld", &l1, &l5, &l15, &running, &all) == 5;
    std::fclose(f);
    const bool busy = read && moreRunnableThanCores(running, ownRunning, sysconf(_SC_NPROCESSORS_ONLN));
    oversubscribed.store(busy, std::memory_order_relaxed);
    return busy;
#else
    (void)ownRunning;
    return false;
#endif
}

} // namespace DataStorage
} // namespace Qorva
