// The shared budget's waits, and the thread's scope its decoders ask through.
#include "pixels/core/MemoryBudget.h"

#include <algorithm>
#include <chrono>

#include <unistd.h>

namespace Qorva {
namespace DataStorage {

namespace {

// The calling thread's scope: its budget, the stop flag its waits watch and
// what its grants hold now.
struct ThreadScope
{
    MemoryBudget* budget = nullptr;
    const std::atomic<bool>* stop = nullptr;
    std::uint64_t held = 0;
};

thread_local ThreadScope current;

} // namespace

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

bool MemoryBudget::take(std::uint64_t bytes, const std::atomic<bool>* stop)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (current.held == 0) {
        const std::uint64_t ticket = m_nextTicket++;
        m_waiting.push_back(ticket);
        // The stop flag is the job's, raised by a thread that knows nothing
        // of this wait: it is looked at every few milliseconds.
        while (m_waiting.front() != ticket || (m_held != 0 && m_held + bytes > m_limit)) {
            if (stop && stop->load()) {
                m_waiting.remove(ticket);
                m_changed.notify_all();
                return false;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
        }
        m_waiting.pop_front();
        if (m_hook) m_hook(bytes, m_held);
        // The next in line may fit beside this one.
        m_changed.notify_all();
    }
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
    current.held += bytes;
    return true;
}

void MemoryBudget::give(std::uint64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held -= bytes;
    }
    current.held -= std::min(current.held, bytes);
    m_changed.notify_all();
}

MemoryBudget::Scope::Scope(MemoryBudget& budget, const std::atomic<bool>* stop)
{
    current = ThreadScope{&budget, stop, 0};
}

MemoryBudget::Scope::~Scope()
{
    current = ThreadScope();
}

MemoryBudget::Grant::Grant(std::uint64_t bytes)
{
    if (!current.budget || bytes == 0) return;
    m_granted = current.budget->take(bytes, current.stop);
    if (!m_granted) return;
    m_budget = current.budget;
    m_bytes = bytes;
}

MemoryBudget::Grant::~Grant()
{
    release();
}

MemoryBudget::Grant::Grant(Grant&& other) noexcept
    : m_budget(other.m_budget), m_bytes(other.m_bytes), m_granted(other.m_granted)
{
    other.m_budget = nullptr;
    other.m_bytes = 0;
    other.m_granted = true;
}

MemoryBudget::Grant& MemoryBudget::Grant::operator=(Grant&& other) noexcept
{
    if (this == &other) return *this;
    release();
    m_budget = other.m_budget;
    m_bytes = other.m_bytes;
    m_granted = other.m_granted;
    other.m_budget = nullptr;
    other.m_bytes = 0;
    other.m_granted = true;
    return *this;
}

void MemoryBudget::Grant::release()
{
    if (m_budget) m_budget->give(m_bytes);
    m_budget = nullptr;
    m_bytes = 0;
}

} // namespace DataStorage
} // namespace Qorva
