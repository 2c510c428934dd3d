// The jobs of a fill pass last tens of microseconds, about what waking a
// sleeping thread costs: workers and caller spin for a short while before
// they sleep, so that a run of jobs one after another keeps its threads awake.
#include "pixels/core/WorkerPool.h"

#include "pixels/core/UsableCores.h"

#include <algorithm>
#include <chrono>

namespace Qorva {
namespace DataStorage {

namespace {

// How long a thread spins before it sleeps: about the sequential work between
// two jobs of a fill pass (a batch of patches copied one after the other
// between two batches of searches), short enough to cost a busy machine
// little, as every turn yields the core.
constexpr auto kSpin = std::chrono::microseconds(400);

// Spins until done() holds or the spin time has passed; true when it holds.
// Each turn yields the core: on an idle machine the call returns at once,
// but where more threads want to run than there are cores, a spinning
// thread would take the time slice of the very thread it waits for.
template <class Done> bool spinFor(const Done& done)
{
    const auto end = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int k = 0; k < 8; ++k) {
            if (done()) return true;
            std::this_thread::yield();
        }
        if (std::chrono::steady_clock::now() >= end) return done();
    }
}

} // namespace

WorkerPool::WorkerPool(int workers)
    : m_workers(std::max(0, workers)), m_wake(new std::condition_variable[std::size_t(m_workers)])
{
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    for (int k = 0; k < m_workers; ++k)
        m_wake[k].notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

WorkerPool& WorkerPool::shared()
{
    // Never destroyed: a thread the program did not join (a detached job
    // thread, a fill still running when main returns) may use it until the
    // process ends, and its sleeping workers end with the process.
    static WorkerPool* const pool = new WorkerPool(usableCores() - 1);
    return *pool;
}

void WorkerPool::start()
{
    // The generation before the job that starts them: a thread that begins
    // after that job is published still takes part in it.
    const unsigned before = m_generation.load(std::memory_order_relaxed);
    m_threads.reserve(std::size_t(m_workers));
    for (int k = 0; k < m_workers; ++k)
        m_threads.emplace_back([this, k, before] { workerLoop(k, before); });
}

void WorkerPool::takeTasks(const Task& task, int count)
{
    for (;;) {
        const int i = m_next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count) return;
        if (m_failed.load(std::memory_order_relaxed)) continue;
        try {
            task(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_failure) m_failure = std::current_exception();
            m_failed.store(true, std::memory_order_relaxed);
        }
    }
}

void WorkerPool::run(int threads, int count, const Task& task)
{
    if (count <= 0) return;
    const int participants = std::min({threads > 0 ? threads : this->threads(), this->threads(), count});
    bool idle = false;
    if (participants <= 1 || !m_running.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    // Only the owner of m_running starts threads or publishes a job.
    if (m_threads.empty()) start();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_wanted = participants - 1;
        m_open = true;
        m_failure = nullptr;
        m_failed.store(false, std::memory_order_relaxed);
        m_next.store(0, std::memory_order_relaxed);
        m_generation.fetch_add(1, std::memory_order_release);
    }
    // Only the workers the job takes are woken: the others sleep on.
    for (int k = 0; k < participants - 1; ++k)
        m_wake[k].notify_one();
    takeTasks(task, count);
    // Every index is taken; the workers still inside finish theirs. A worker
    // that wakes after the job is closed does not join it.
    spinFor([this] { return m_active.load(std::memory_order_acquire) == 0; });
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_open = false;
        m_left.wait(lock, [this] { return m_active.load(std::memory_order_relaxed) == 0; });
        m_task = nullptr;
        failure = m_failure;
        m_failure = nullptr;
    }
    m_running.store(false, std::memory_order_release);
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::workerLoop(int index, unsigned seen)
{
    bool spin = false; // only after a job, when the next one may follow at once
    m_awake.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        if (spin) spinFor([&] { return m_generation.load(std::memory_order_acquire) != seen; });
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto wanted = [&] {
            return m_quit ||
                   (m_generation.load(std::memory_order_relaxed) != seen && m_open && index < m_wanted);
        };
        if (!wanted()) {
            m_awake.fetch_sub(1, std::memory_order_relaxed);
            m_wake[index].wait(lock, wanted);
            m_awake.fetch_add(1, std::memory_order_relaxed);
        }
        if (m_quit) {
            m_awake.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        seen = m_generation.load(std::memory_order_relaxed);
        m_active.fetch_add(1, std::memory_order_relaxed);
        const Task& task = *m_task;
        const int count = m_count;
        lock.unlock();
        takeTasks(task, count);
        lock.lock();
        if (m_active.fetch_sub(1, std::memory_order_release) == 1) m_left.notify_all();
        spin = true;
    }
}

} // namespace DataStorage
} // namespace Qorva
