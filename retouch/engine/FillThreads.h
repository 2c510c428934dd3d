// The fill's share of the process's worker pool: bands of rows, or of any
// numbered items, run side by side. Every band computes its own items from
// inputs no band writes, so the bytes never depend on how many threads ran.
#pragma once

#include <functional>

namespace Qorva {
namespace Document {
namespace Filters {

// The threads a fill may use: all of the pool for 0 or less, else at most `wanted`.
int fillThreads(int wanted);

// Runs body(begin, end) over bands that cover [0, count) once, on at most
// `threads` threads, and returns when all have ended. itemCost is the rough
// work of one item (pixels it visits): small jobs run on the calling thread
// alone, where waking workers would cost more than they save.
void forBands(int threads, int count, long long itemCost,
              const std::function<void(int begin, int end)>& body);

} // namespace Filters
} // namespace Document
} // namespace Qorva
