// The shared budget's waits, the thread's scope its decoders ask through, and
// the CPU-time cap its polls watch.
#include "pixels/core/MemoryBudget.h"

#include <algorithm>
#include <chrono>

#include <time.h>
#include <unistd.h>

namespace Qorva {
namespace DataStorage {

namespace {

// The calling thread's scope: its budget, its job, the stop flag its waits
// watch, and the CPU time it began at and may spend.
struct ThreadScope
{
    MemoryBudget* budget = nullptr;
    std::uint64_t job = 0;
    std::atomic<bool>* stop = nullptr;
    std::int64_t cpuStart = 0;
    std::int64_t cpuLimit = 0;
    bool timedOut = false;
    bool refused = false;
    bool crowded = false;
    bool firstGrantWaits = true;
};

thread_local ThreadScope current;

std::int64_t threadCpuNanoseconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

const char* MemoryBudget::Refused::what() const noexcept
{
    return "the decode is past the memory budget of its job";
}

MemoryBudget::MemoryBudget(std::uint64_t bytes) : m_limit(bytes) {}

std::uint64_t MemoryBudget::held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

std::uint64_t MemoryBudget::peakHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

void MemoryBudget::setGrantHook(GrantHook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

std::uint64_t MemoryBudget::backgroundShare()
{
    constexpr std::uint64_t most = std::uint64_t(1) << 30;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return most;
    return std::min(most, std::uint64_t(pages) * std::uint64_t(page) / 4);
}

std::uint64_t MemoryBudget::newJob()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextJob++;
}

bool MemoryBudget::take(std::uint64_t job, std::uint64_t bytes, const std::atomic<bool>* stop, bool& refused)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto mine = m_jobs.find(job);
    const std::uint64_t own = mine == m_jobs.end() ? 0 : mine->second;
    // Past the whole budget no wait helps: the job could not run even alone.
    if (bytes > m_limit || own > m_limit - bytes) {
        refused = true;
        return false;
    }
    // The stop flag is the job's, raised by a thread that knows nothing of
    // this wait: it is looked at every few milliseconds.
    if (own == 0 && !current.firstGrantWaits) {
        // Taken only where it fits beside what is held now; the jobs in
        // line then wait for it as for any that runs.
        if (m_held + bytes > m_limit) {
            current.crowded = true;
            return false;
        }
        if (m_hook) m_hook(bytes, m_held);
    } else if (own == 0) {
        m_waiting.push_back(job);
        while (m_waiting.front() != job || m_held + bytes > m_limit) {
            if (stop && stop->load()) {
                m_waiting.remove(job);
                m_changed.notify_all();
                return false;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
        }
        m_waiting.pop_front();
        if (m_hook) m_hook(bytes, m_held);
        // The next in line may fit beside this one.
        m_changed.notify_all();
    } else if (m_held + bytes > m_limit) {
        // A job that holds memory and wants more than is left: the oldest of
        // them waits for the others, which never wait for it; a younger one
        // gives up what it holds (crowded) and is tried again later. So no
        // two jobs wait for each other and what they hold never passes the
        // budget.
        if (m_jobs.begin()->first != job) {
            current.crowded = true;
            return false;
        }
        while (m_held + bytes > m_limit) {
            if (stop && stop->load()) return false;
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
    m_jobs[job] += bytes;
    return true;
}

void MemoryBudget::give(std::uint64_t job, std::uint64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held -= std::min(m_held, bytes);
        auto mine = m_jobs.find(job);
        if (mine != m_jobs.end()) {
            mine->second -= std::min(mine->second, bytes);
            if (mine->second == 0) m_jobs.erase(mine);
        }
    }
    m_changed.notify_all();
}

MemoryBudget::Scope::Scope(MemoryBudget& budget, std::atomic<bool>* stop, std::chrono::nanoseconds cpuLimit)
{
    current = ThreadScope();
    current.budget = &budget;
    current.job = budget.newJob();
    current.stop = stop;
    current.cpuLimit = std::max<std::int64_t>(0, cpuLimit.count());
    if (current.cpuLimit > 0) current.cpuStart = threadCpuNanoseconds();
}

MemoryBudget::Scope::~Scope()
{
    current = ThreadScope();
}

void MemoryBudget::Scope::SetFirstGrantWaits(bool waits)
{
    current.firstGrantWaits = waits;
}

bool MemoryBudget::Scope::timedOut() const
{
    return current.timedOut;
}

bool MemoryBudget::Scope::refused() const
{
    return current.refused;
}

bool MemoryBudget::Scope::crowded() const
{
    return current.crowded;
}

bool MemoryBudget::Stopped()
{
    if (!current.budget) return false;
    if (current.timedOut) return true;
    if (current.cpuLimit > 0 && threadCpuNanoseconds() - current.cpuStart > current.cpuLimit) {
        current.timedOut = true;
        if (current.stop) current.stop->store(true);
        return true;
    }
    return current.stop && current.stop->load();
}

MemoryBudget::Grant::Grant(std::uint64_t bytes)
{
    if (!current.budget || bytes == 0) return;
    m_granted = current.budget->take(current.job, bytes, current.stop, m_refused);
    if (!m_granted) {
        current.refused = current.refused || m_refused;
        return;
    }
    m_budget = current.budget;
    m_job = current.job;
    m_bytes = bytes;
}

MemoryBudget::Grant::~Grant()
{
    release();
}

MemoryBudget::Grant::Grant(Grant&& other) noexcept
    : m_budget(other.m_budget), m_job(other.m_job), m_bytes(other.m_bytes), m_granted(other.m_granted),
      m_refused(other.m_refused)
{
    other.m_budget = nullptr;
    other.m_bytes = 0;
    other.m_granted = true;
    other.m_refused = false;
}

MemoryBudget::Grant& MemoryBudget::Grant::operator=(Grant&& other) noexcept
{
    if (this == &other) return *this;
    release();
    m_budget = other.m_budget;
    m_job = other.m_job;
    m_bytes = other.m_bytes;
    m_granted = other.m_granted;
    m_refused = other.m_refused;
    other.m_budget = nullptr;
    other.m_bytes = 0;
    other.m_granted = true;
    other.m_refused = false;
    return *this;
}

void MemoryBudget::Grant::release()
{
    // Given back to the job that took it, from whichever thread lets go.
    if (m_budget) m_budget->give(m_job, m_bytes);
    m_budget = nullptr;
    m_bytes = 0;
}

MemoryBudget::Grant MemoryBudget::Require(std::uint64_t bytes)
{
    Grant grant(bytes);
    if (!grant.granted()) throw Refused();
    return grant;
}

} // namespace DataStorage
} // namespace Qorva
