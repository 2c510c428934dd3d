#include "retouch/engine/FillThreads.h"

#include "pixels/core/UsableCores.h"
#include "pixels/core/WorkerPool.h"

#include <algorithm>
#include <utility>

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

std::atomic<bool> aloneWhenOversubscribed{true};

thread_local const std::atomic<bool>* fillStop = nullptr;
thread_local BandHelpers* bandHelpers = nullptr;

} // namespace

BandHelpers::BandHelpers(std::function<void()> wake) : m_wake(std::move(wake)) {}

BandHelpers::Scope::Scope(BandHelpers& helpers) : m_previous(bandHelpers)
{
    bandHelpers = &helpers;
}

BandHelpers::Scope::~Scope()
{
    bandHelpers = m_previous;
}

void BandHelpers::runBand(Step& step, int band)
{
    std::exception_ptr failure;
    try {
        (*step.body)(band);
    } catch (...) {
        failure = std::current_exception();
    }
    // The step lives until its last band is counted: nothing here touches it after.
    const std::lock_guard<std::mutex> hold(m_lock);
    if (failure && !step.failure) step.failure = failure;
    if (++step.done == step.bands) m_ended.notify_all();
}

bool BandHelpers::helpOnce()
{
    Step* step = nullptr;
    int band = 0;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        for (Step* s : m_steps)
            if (s->next < s->bands) {
                step = s;
                band = s->next++;
                break;
            }
    }
    if (!step) return false;
    runBand(*step, band);
    return true;
}

bool BandHelpers::pending() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    for (const Step* s : m_steps)
        if (s->next < s->bands) return true;
    return false;
}

void BandHelpers::run(int bands, const std::function<void(int band)>& body)
{
    if (bands <= 0) return;
    Step step{&body, bands, 0, 0, nullptr};
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back(&step);
    }
    if (m_wake) m_wake();
    for (;;) {
        int band = 0;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            if (step.next >= step.bands) break;
            band = step.next++;
        }
        runBand(step, band);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    m_steps.erase(std::find(m_steps.begin(), m_steps.end(), &step));
    m_ended.wait(lock, [&] { return step.done == step.bands; });
    if (step.failure) std::rethrow_exception(step.failure);
}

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

void setBandsAloneWhenOversubscribed(bool alone)
{
    aloneWhenOversubscribed.store(alone, std::memory_order_relaxed);
}

bool bandsAloneNow()
{
    return aloneWhenOversubscribed.load(std::memory_order_relaxed) &&
           DataStorage::machineOversubscribed(DataStorage::WorkerPool::shared().awakeWorkers());
}

void forBands(int threads, int count, long long itemCost, const std::function<void(int begin, int end)>& body)
{
    if (count <= 0) return;
    const long long total = std::max(1LL, itemCost) * count;
    const long long most = static_cast<long long>(threads) * kBandsPerThread;
    const int bands = int(std::min<long long>({count, most, total / kBandCost}));
    const std::atomic<bool>* stop = fillStop;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (threads <= 1 || bands <= 1 || bandsAloneNow()) {
        // Alone, in pieces between which a stop is seen.
        const int pieces = stop ? int(std::min<long long>(count, std::max(1LL, total / kStopCost))) : 1;
        const long long n = count;
        for (int k = 0; k < pieces && !stopped(); ++k)
            body(int(n * k / pieces), int(n * (k + 1) / pieces));
        return;
    }
    auto band = [&](int k) {
        if (stopped()) return;
        const long long n = count;
        body(int(n * k / bands), int(n * (k + 1) / bands));
    };
    if (bandHelpers)
        bandHelpers->run(bands, band);
    else
        DataStorage::WorkerPool::shared().run(threads, bands, band);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
