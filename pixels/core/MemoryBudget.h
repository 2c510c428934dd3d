// One memory budget shared by a pool of workers that decode side by side:
// each decode weighs what it will hold before it starts and waits until that
// fits beside what the others hold, or, past the whole budget, until it runs
// alone. Decoders ask through the calling thread's scope, so that a decode
// outside a pool (the window's load) weighs nothing and never waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>

namespace Qorva {
namespace DataStorage {

// `mutex` guards every member but the limit, which is set at construction.
// Grants are served in the order they were asked for: a decode larger than
// the budget waits only for those already running, not for every later one
// that would fit beside them.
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
    // Called under the budget's lock at every grant given by a wait, with
    // the bytes granted and what the other threads held then (for tests).
    using GrantHook = std::function<void(std::uint64_t bytes, std::uint64_t heldBefore)>;
    void setGrantHook(GrantHook hook);

    // A quarter of the machine's memory, at most 1 GiB: the share of it that
    // thumbnails made in the background may take at once.
    static std::uint64_t backgroundShare();

    // Makes the budget the calling thread's for its lifetime: a worker's
    // job. Its waits give up once *stop is raised. Scopes do not nest.
    class Scope
    {
    public:
        Scope(MemoryBudget& budget, const std::atomic<bool>* stop);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // What one decode holds from before it starts to its end, drawn from the
    // calling thread's budget. A thread that already holds a grant is
    // granted at once, whatever the budget: it waits for nobody while it
    // holds memory others may be waiting for.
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
        // False when the scope's stop flag ended the wait: nothing is held.
        bool granted() const { return m_granted; }

    private:
        void release();
        MemoryBudget* m_budget = nullptr;
        std::uint64_t m_bytes = 0;
        bool m_granted = true;
    };

private:
    bool take(std::uint64_t bytes, const std::atomic<bool>* stop);
    void give(std::uint64_t bytes);

    const std::uint64_t m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_held = 0;
    std::uint64_t m_peak = 0;
    std::uint64_t m_nextTicket = 0;
    std::list<std::uint64_t> m_waiting;
    GrantHook m_hook;
};

} // namespace DataStorage
} // namespace Qorva
