// The fill's share of the process's worker pool: bands of rows, or of any
// numbered items, run side by side. Every band computes its own items from
// inputs no band writes, so the bytes never depend on how many threads ran.
#pragma once

#include <atomic>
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
// While a stop flag is in scope on the calling thread (FillStopScope) and
// set, the bands not yet begun are skipped: the caller checks the flag after
// the step and drops what it made.
void forBands(int threads, int count, long long itemCost,
              const std::function<void(int begin, int end)>& body);

// Makes stop the calling thread's fill stop flag for forBands while it lives.
class FillStopScope
{
public:
    explicit FillStopScope(const std::atomic<bool>& stop);
    ~FillStopScope();
    FillStopScope(const FillStopScope&) = delete;
    FillStopScope& operator=(const FillStopScope&) = delete;

private:
    const std::atomic<bool>* m_previous;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
