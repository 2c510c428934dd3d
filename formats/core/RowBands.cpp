#include "formats/core/RowBands.h"

#include "formats/core/ProgressHelper.h"

#include "pixels/core/ProgressData.h"
#include "pixels/core/UsableCores.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

constexpr int kTileRows = DataStorage::DataChannel::TileSide;
// Several bands a thread even out threads that the system slows down, while
// a band stays tall enough that its margin rows cost little.
constexpr int kBandsPerThread = 4;
constexpr int kMostThreads = 16;

// What a band's count throws once the run is stopping; never leaves run().
struct Stopping
{
};

} // namespace

RowBands::RowBands(int height, int threads, int unit) : m_height(std::max(height, 0))
{
    if (threads <= 0) threads = DataStorage::usableCores();
    m_threads = std::min(std::max(threads, 1), kMostThreads);
    const int wanted = m_threads * kBandsPerThread;
    // A unit of whole tile rows, no taller than the plane needs.
    const int tileRows = (m_height + kTileRows - 1) / kTileRows;
    const int unitTiles =
        std::min(std::max(1, (std::max(unit, 1) + kTileRows - 1) / kTileRows), std::max(tileRows, 1));
    const int units = (tileRows + unitTiles - 1) / unitTiles;
    m_rows = std::max(1, (units + wanted - 1) / wanted) * unitTiles * kTileRows;
    m_count = std::max(1, (m_height + m_rows - 1) / m_rows);
}

int RowBands::bottom(int band) const
{
    return std::min(m_height, (band + 1) * m_rows);
}

void RowBands::run(DataStorage::ProgressData* progress, const Work& work) const
{
    if (m_height == 0) return;
    const int threads = std::min(m_threads, m_count);
    if (threads == 1) {
        ProgressHelper helper(progress, m_height);
        const RowsDone done = [&helper](int rows) { helper.NextSteps(rows); };
        for (int band = 0; band < m_count; ++band)
            work(top(band), bottom(band), done);
        return;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int rowsDone = 0;
    int running = threads;
    std::exception_ptr failure;

    const RowsDone done = [&](int rows) {
        if (stop.load(std::memory_order_relaxed)) throw Stopping();
        {
            std::lock_guard<std::mutex> lock(mutex);
            rowsDone += rows;
        }
        changed.notify_one();
    };
    auto worker = [&] {
        try {
            for (int band = next++; band < m_count && !stop.load(); band = next++)
                work(top(band), bottom(band), done);
        } catch (const Stopping&) {
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            --running;
        }
        changed.notify_one();
    };

    std::vector<std::thread> pool;
    pool.reserve(std::size_t(threads));
    auto joinAll = [&pool] {
        for (std::thread& t : pool)
            t.join();
    };
    try {
        for (int i = 0; i < threads; ++i)
            pool.emplace_back(worker);
    } catch (...) {
        stop = true;
        joinAll();
        throw;
    }

    // The calling thread keeps the progress object to itself: it counts the
    // rows the bands report and raises the cancellation here.
    try {
        ProgressHelper helper(progress, m_height);
        int counted = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return rowsDone > counted || running == 0; });
            const int now = rowsDone;
            const bool finished = running == 0;
            lock.unlock();
            helper.NextSteps(now - counted);
            counted = now;
            if (finished) break;
            lock.lock();
        }
    } catch (...) {
        stop = true;
        joinAll();
        throw;
    }
    joinAll();
    if (failure) std::rethrow_exception(failure);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
