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

} // namespace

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
    if (threads <= 1 || bands <= 1) {
        body(0, count);
        return;
    }
    DataStorage::WorkerPool::shared().run(threads, bands, [&](int band) {
        const long long n = count;
        body(int(n * band / bands), int(n * (band + 1) / bands));
    });
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
