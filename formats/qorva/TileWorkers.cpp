// The ordered producer/consumer run over std::thread workers.
#include "formats/qorva/TileWorkers.h"

#include <QThread>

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

// What the workers and the consumer share; `mutex` guards every field.
// Workers wait on `space` for room in the window, the consumer on `ready`
// for its next job: a wake-up per tile reaches one thread, not all of them.
struct Shared
{
    std::mutex mutex;
    std::condition_variable space;
    std::condition_variable ready;
    // Index of the next job to hand out. Under the lock it stays at or below consumed + window, so
    // at most `window` jobs are taken but not yet consumed.
    std::size_t next = 0;
    std::size_t consumed = 0;
    // One flag per window slot, not per job: set when the slot's job is produced, cleared when the
    // consumer takes it over.
    std::vector<char> done;
    bool stop = false;
    std::exception_ptr error;
};

} // namespace

int TileWorkers::Workers()
{
    // Between 1 and 16. A result of 1 sends Run and ForEach down their serial branches.
    return std::max(1, std::min(QThread::idealThreadCount(), 16));
}

void TileWorkers::Run(std::size_t count, std::size_t window, const Produce& produce, const Consume& consume)
{
    window = std::max<std::size_t>(window, 1);
    // More workers than window slots could never all be busy: with 16 hardware threads and a
    // window of 4, four are started. A window of 0 was raised to 1 above, which leaves one worker
    // and so the serial path.
    const int workers = int(std::min<std::size_t>(std::size_t(Workers()), std::min(count, window)));
    if (count < MinParallelJobs || workers < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            // Serially each job is consumed straight after it is produced, always as worker 0, and
            // exceptions leave directly without passing through Shared.
            produce(i, 0);
            if (consume) consume(i);
        }
        return;
    }

    Shared shared;
    shared.done.assign(window, 0);
    auto work = [&](int worker) {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                // With window 4 and consumed 2, jobs up to index 5 may start. Job 6 shares slot 2
                // with job 2 and is free to go, once consumed reaches 3. Running out of jobs also
                // ends the wait, so idle workers return.
                shared.space.wait(lock, [&] {
                    return shared.stop || shared.next >= count || shared.next < shared.consumed + window;
                });
                if (shared.stop || shared.next >= count) return;
                index = shared.next++;
            }
            try {
                // Runs without the lock, so producers overlap. The exception must be caught here,
                // because one that leaves a thread's function ends the program.
                produce(index, worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(shared.mutex);
                if (!shared.error) shared.error = std::current_exception();
                shared.stop = true;
                shared.space.notify_all();
                shared.ready.notify_all();
                return;
            }
            bool next;
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                shared.done[index % window] = 1;
                // Decided under the lock. If the consumer is still busy with an earlier job no
                // wake-up is sent, and none is lost: it tests the done flag before it sleeps.
                next = index == shared.consumed;
            }
            // Only the job the consumer waits for can wake it.
            if (next) shared.ready.notify_one();
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    // Must run on each way out once threads exist: destroying a joinable std::thread calls
    // std::terminate, and the workers hold references to this frame's locals.
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.stop = true;
        }
        shared.space.notify_all();
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
    };
    try {
        for (int w = 0; w < workers; ++w)
            threads.emplace_back(work, w);
        for (std::size_t i = 0; i < count; ++i) {
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                shared.ready.wait(lock, [&] { return shared.done[i % window] || shared.error; });
                if (shared.error) break;
                // Clearing the flag does not free the slot yet. Only the increment of `consumed`
                // after consume() lets a worker write there again.
                shared.done[i % window] = 0;
            }
            if (consume) consume(i);
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                ++shared.consumed;
            }
            shared.space.notify_one();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Read without the lock, which is fine only because finish() has joined every worker.
    if (shared.error) std::rethrow_exception(shared.error);
}

void TileWorkers::ForEach(std::size_t count, const Produce& produce)
{
    const int workers = int(std::min<std::size_t>(std::size_t(Workers()), count));
    if (count < MinParallelJobs || workers < 2) {
        for (std::size_t i = 0; i < count; ++i)
            produce(i, 0);
        return;
    }
    // The calling thread takes jobs too: on a busy machine a worker that is
    // not scheduled holds up at most the job it took, never the whole run.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::exception_ptr error;
    auto work = [&](int worker) {
        while (!stop.load(std::memory_order_relaxed)) {
            // Each index is handed out once. Indices past the end are drawn too, at most one per
            // worker, and end that worker.
            const std::size_t index = next.fetch_add(1);
            if (index >= count) return;
            try {
                produce(index, worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!error) error = std::current_exception();
                stop.store(true);
                return;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    try {
        // Starts at 1 because the calling thread is worker 0, so worker numbers stay distinct and
        // per-worker scratch is not shared.
        for (int w = 1; w < workers; ++w)
            threads.emplace_back(work, w);
    } catch (...) {
        // Reached when a thread cannot be started. Those already running finish their current job,
        // then see `stop` and can be joined before the exception goes on.
        stop.store(true);
        for (std::thread& thread : threads)
            thread.join();
        throw;
    }
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    if (error) std::rethrow_exception(error);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
