// Busy-waiting locks for tables that are held for a few pointer operations.
#pragma once

#include <atomic>
#include <cstdint>

namespace Qorva {
namespace DataStorage {

// Not recursive. Holders never wait for I/O, memory or another lock of the
// store's upper layers while they hold it.
class SpinLock
{
public:
    void lock() noexcept
    {
        for (;;) {
            int expected = 0;
            if (m_word.compare_exchange_weak(expected, 1, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
                // Only the holder writes the count: no read-modify-write.
                m_taken.store(m_taken.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
                return;
            }
            while (m_word.load(std::memory_order_relaxed) != 0)
                relax();
        }
    }
    void unlock() noexcept { m_word.store(0, std::memory_order_release); }
    // How often the lock has been taken (for tests and statistics).
    std::uint64_t taken() const noexcept { return m_taken.load(std::memory_order_relaxed); }

private:
    static void relax() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<int> m_word{0};
    std::atomic<std::uint64_t> m_taken{0};
};

// Holds the locks of two tables at once, taken in one fixed order (by
// address) for every pair, so that two threads working on the same pair in
// opposite roles cannot block each other. The same lock twice is taken once.
class SpinLockPair
{
public:
    SpinLockPair(SpinLock& a, SpinLock& b) : m_first(&a < &b ? &a : &b), m_second(&a < &b ? &b : &a)
    {
        m_first->lock();
        if (m_second != m_first) m_second->lock();
    }
    ~SpinLockPair()
    {
        if (m_second != m_first) m_second->unlock();
        m_first->unlock();
    }
    SpinLockPair(const SpinLockPair&) = delete;
    SpinLockPair& operator=(const SpinLockPair&) = delete;

private:
    SpinLock* m_first;
    SpinLock* m_second;
};

} // namespace DataStorage
} // namespace Qorva
