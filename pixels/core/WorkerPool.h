// A pool of worker threads that runs the numbered tasks of one job at a time
// beside the calling thread: short, frequent jobs (the steps of a fill pass)
// that would spend more on starting threads than on their work.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Qorva {
namespace DataStorage {

// Owns its threads, which live until the pool is destroyed and sleep between
// jobs. m_mutex guards the job fields (m_task, m_count, m_wanted, m_open,
// m_failure), m_quit and every change of m_active; m_generation
// and m_active are also read without it by threads that spin for the next
// job or for the end of one. One job runs at a time: a caller that finds the
// pool busy (another thread's job, or a task that starts a job of its own)
// runs its tasks itself, so a job never waits for another and nothing
// depends on which threads took part.
class WorkerPool
{
public:
    // Runs task(i) for one index of the job.
    using Task = std::function<void(int index)>;

    // `workers` threads beside the caller, started on the first job that wants them.
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: one worker fewer than the usable cores, the caller
    // being the last.
    static WorkerPool& shared();

    // The most threads a job can use, the caller included.
    int threads() const { return m_workers + 1; }

    // Runs task(0) ... task(count - 1), each once, on at most `threads`
    // threads (the caller included; 0 or less: all), and returns when all
    // have finished. The first exception a task throws comes out of run once
    // the other tasks have ended; the tasks not yet started are skipped.
    void run(int threads, int count, const Task& task);

    // Workers taking part in a job at this moment: 0 once every job has returned.
    int busyWorkers() const { return m_active.load(std::memory_order_acquire); }

    // Workers not asleep: in a job, or spinning for the next one. The system
    // counts each as a runnable thread.
    int awakeWorkers() const { return m_awake.load(std::memory_order_relaxed); }

private:
    void start();
    // seen: the last generation before the thread started.
    void workerLoop(int index, unsigned seen);
    // Takes the job's indices until none is left, keeping the first exception.
    void takeTasks(const Task& task, int count);

    const int m_workers;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::unique_ptr<std::condition_variable[]> m_wake; // one per worker
    std::condition_variable m_left;
    std::atomic<bool> m_running{false}; // set by the job that owns the workers
    std::atomic<unsigned> m_generation{0};
    std::atomic<int> m_next{0};
    std::atomic<int> m_active{0};
    std::atomic<int> m_awake{0};
    std::atomic<bool> m_failed{false};
    const Task* m_task = nullptr;
    int m_count = 0;
    int m_wanted = 0; // workers the job takes
    bool m_open = false;
    bool m_quit = false;
    std::exception_ptr m_failure;
};

} // namespace DataStorage
} // namespace Qorva
