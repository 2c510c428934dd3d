#include "retouch/engine/FillThreads.h"

#include "pixels/core/WorkerPool.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// About 100 microseconds of work per band: waking a worker, and on a busy
// machine waiting for one, costs tens.
constexpr long long kBandCost = 16384;
// Bands per thread, so that a thread the system slows down holds up little.
constexpr int kBandsPerThread = 16;
// A stop is seen within about this much work on one thread: some
// milliseconds, where a whole step over a work area of megapixels takes a
// tenth of a second or more.
constexpr long long kStopCost = 1 << 20;

thread_local const std::atomic<bool>* fillStop = nullptr;

} // namespace

FillStopScope::FillStopScope(const std::atomic<bool>& stop) : m_previous(fillStop)
{
    fillStop = &stop;
}

FillStopScope::~FillStopScope()
{
    fillStop = m_previous;
}

int fillThreads(int wanted)
{
    const int all = DataStorage::WorkerPool::shared().threads();
    return wanted > 0 ? std::min(wanted, all) : all;
}

void forBands(int threads, int count, long long itemCost, const std::function<void(int begin, int end)>& body)
{
    if (count <= 0) return;
    const long long total = std::max(1LL, itemCost) * count;
    const long long most = static_cast<long long>(threads) * kBandsPerThread;
    const int bands = int(std::min<long long>({count, most, total / kBandCost}));
    const std::atomic<bool>* stop = fillStop;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (threads <= 1 || bands <= 1) {
        // Alone, in pieces between which a stop is seen.
        const int pieces = stop ? int(std::min<long long>(count, std::max(1LL, total / kStopCost))) : 1;
        const long long n = count;
        for (int k = 0; k < pieces && !stopped(); ++k)
            body(int(n * k / pieces), int(n * (k + 1) / pieces));
        return;
    }
    DataStorage::WorkerPool::shared().run(threads, bands, [&](int band) {
        if (stopped()) return;
        const long long n = count;
        body(int(n * band / bands), int(n * (band + 1) / bands));
    });
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
