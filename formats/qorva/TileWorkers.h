// Runs the independent per-tile work of a save or a load (each tile's zlib
// stream stands alone) on several threads, while the calling thread keeps
// the file's order.
#pragma once

#include <cstddef>
#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Jobs 0 to count - 1 are produced on worker threads, at most `window` of
// them ahead of the consumer, and consumed on the calling thread in index
// order; the slot of job i (i % window) is the caller's to reuse once job i
// was consumed. Each worker has a number below Workers(), so that it can
// keep scratch state of its own. The first exception of a producer or the
// consumer stops the rest and is thrown to the caller after every thread has
// ended. Plain std::thread workers: their hand-overs are mutexes and joins,
// which the race detector sees.
class TileWorkers
{
public:
    using Produce = std::function<void(std::size_t index, int worker)>;
    using Consume = std::function<void(std::size_t index)>;

    // The threads one run starts at most.
    static int Workers();
    // Below this many jobs the threads would cost more than they save.
    static constexpr std::size_t MinParallelJobs = 16;

    static void Run(std::size_t count, std::size_t window, const Produce& produce, const Consume& consume);
    // Without an order to keep: every job produced, the calling thread one
    // of the workers, nothing consumed.
    static void ForEach(std::size_t count, const Produce& produce);
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
