// One memory budget shared by a pool of workers that decode side by side:
// each decode weighs what it will hold before it starts and waits until that
// fits beside what the others hold; a job whose weights together would pass
// the whole budget is refused. The same scope caps the job's CPU time, which
// the decoders poll. Decoders ask through the calling thread's scope, so that
// a decode outside a pool (the window's load) weighs nothing, never waits and
// is never stopped.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <new>

namespace Qorva {
namespace DataStorage {

// `mutex` guards every member but the limit, which is set at construction.
// A job's first grant waits in the order asked: a large one waits only for
// those already running, not for every later one that would fit beside
// them. A later grant of a job that holds memory and does not fit beside
// the others waits for room only in the oldest such job; a younger one is
// not granted (Scope::crowded) and its job gives up, to be tried again, so
// that no two jobs wait for each other.
class MemoryBudget
{
public:
    explicit MemoryBudget(std::uint64_t bytes);
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    std::uint64_t bytes() const { return m_limit; }
    // What the grants held now add up to, and the most they ever did.
    std::uint64_t held() const;
    std::uint64_t peakHeld() const;
    // Called under the budget's lock at every first grant of a job, given by
    // a wait or at once, with the bytes granted and what the other jobs held
    // then (for tests).
    using GrantHook = std::function<void(std::uint64_t bytes, std::uint64_t heldBefore)>;
    void setGrantHook(GrantHook hook);

    // A quarter of the machine's memory, at most 1 GiB: the share of it that
    // thumbnails made in the background may take at once.
    static std::uint64_t backgroundShare();

    // What a decode throws where its weight is not granted: past the whole
    // budget (Scope::refused) or because its job was stopped while it waited.
    class Refused : public std::bad_alloc
    {
    public:
        const char* what() const noexcept override;
    };

    // Makes the budget the calling thread's for its lifetime: one worker's
    // job. Its waits give up once *stop is raised. With a cpuLimit, the
    // job's decodes are stopped (Stopped) once the thread has spent that
    // much CPU time since the scope began: time the thread ran, not time
    // it waited for a busy machine. Scopes do not nest.
    class Scope
    {
    public:
        Scope(MemoryBudget& budget, std::atomic<bool>* stop,
              std::chrono::nanoseconds cpuLimit = std::chrono::nanoseconds::zero());
        // A job that does not wait for its first grant: where that finds no
        // room beside the others at once, it is not granted (crowded), so
        // that a job of unknown cost never queues behind a large one.
        void SetFirstGrantWaits(bool waits);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Whether a poll found the CPU time past the limit, and whether a
        // weight past the whole budget was refused: the job is past what a
        // background job may cost, and trying it again costs as much.
        bool timedOut() const;
        bool refused() const;
        // Whether a later weight found no room beside older jobs: trying
        // the job again once they end may succeed.
        bool crowded() const;
    };

    // Polled by decode loops: whether the calling thread's job is to give up,
    // its stop flag raised or its CPU time past the scope's limit; the first
    // poll past the limit also raises the stop flag, so that loops which
    // watch only that flag end too. False outside a scope. A poll reads the
    // thread's CPU clock: call it per row or per chunk, not per sample.
    static bool Stopped();

    // What one decode holds from before it starts to its end, drawn from the
    // calling thread's budget.
    class Grant
    {
    public:
        Grant() = default;
        // Waits as the class says; without a scope on the thread, takes
        // nothing and is granted.
        explicit Grant(std::uint64_t bytes);
        ~Grant();
        Grant(Grant&& other) noexcept;
        Grant& operator=(Grant&& other) noexcept;
        // False when the job's grants would pass the whole budget, when a
        // younger job found no room (Scope::crowded), or when the scope's
        // stop flag ended the wait: nothing is held then.
        bool granted() const { return m_granted; }
        // Whether it was not granted for being past the whole budget.
        bool refused() const { return m_refused; }

    private:
        void release();
        MemoryBudget* m_budget = nullptr;
        std::uint64_t m_job = 0;
        std::uint64_t m_bytes = 0;
        bool m_granted = true;
        bool m_refused = false;
    };

    // A grant that throws Refused where it is not granted: for decoders
    // whose errors are exceptions.
    static Grant Require(std::uint64_t bytes);

private:
    friend class Scope;
    bool take(std::uint64_t job, std::uint64_t bytes, const std::atomic<bool>* stop, bool& refused);
    void give(std::uint64_t job, std::uint64_t bytes);
    std::uint64_t newJob();

    const std::uint64_t m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_held = 0;
    std::uint64_t m_peak = 0;
    std::uint64_t m_nextJob = 1;
    // The jobs waiting for their first grant, in the order they asked.
    std::list<std::uint64_t> m_waiting;
    // What each job that holds memory holds, oldest job first.
    std::map<std::uint64_t, std::uint64_t> m_jobs;
    GrantHook m_hook;
};

} // namespace DataStorage
} // namespace Qorva
