// Peer programs that thread themselves (an OpenMP build of the raw developer,
// ImageMagick) run on as many threads as the benchmark may: when it is held to
// one core (taskset -c N) their children are told to run one thread, so that a
// one-core figure pins both sides the same way.
#pragma once

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace PeerThreads {

// The cores this process may run on.
inline int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

inline bool OnOneCore()
{
    return UsableCores() == 1;
}

// Sets the thread limits every child started afterwards inherits when this
// process runs on one core; answers whether it did. The OpenMP runtime of
// this process has read its setting already, and follows the affinity itself.
inline bool PassOneCoreToChildren()
{
    if (!OnOneCore()) return false;
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    return true;
}

} // namespace PeerThreads
