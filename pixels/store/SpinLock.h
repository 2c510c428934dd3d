// Locks for tables that are held for a few pointer operations: a waiter
// spins first and sleeps only when the holder is slow to let go.
#pragma once

#include <atomic>
#include <cstdint>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <thread>
#endif

namespace Qorva {
namespace DataStorage {

// Not recursive. Holders never wait for I/O, memory or another lock of the
// store's upper layers while they hold it.
class SpinLock
{
public:
    void lock() noexcept
    {
        int expected = 0;
        if (!m_word.compare_exchange_strong(expected, Held, std::memory_order_acquire,
                                            std::memory_order_relaxed))
            wait();
        // Only the holder writes the count: no read-modify-write.
        m_taken.store(m_taken.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void unlock() noexcept
    {
        if (m_word.exchange(0, std::memory_order_release) == Waited) wake();
    }
    // How often the lock has been taken (for tests and statistics).
    std::uint64_t taken() const noexcept { return m_taken.load(std::memory_order_relaxed); }

private:
    // The word: 0 free, Held taken, Waited taken with a waiter perhaps asleep.
    static constexpr int Held = 1, Waited = 2;
    // Spins before a waiter sleeps: a few times the few pointer operations a
    // holder does. A holder that lost its processor keeps the lock for a
    // time slice, which spinners would burn on every other core.
    static constexpr int Spins = 64;

    void wait() noexcept
    {
        for (int k = 0; k < Spins; ++k) {
            relax();
            int expected = 0;
            if (m_word.load(std::memory_order_relaxed) == 0 &&
                m_word.compare_exchange_weak(expected, Held, std::memory_order_acquire,
                                             std::memory_order_relaxed))
                return;
        }
        // Taken as waited: the holder that finds the mark wakes a sleeper.
        while (m_word.exchange(Waited, std::memory_order_acquire) != 0)
            sleep();
    }

    void sleep() noexcept
    {
#if defined(__linux__)
        syscall(SYS_futex, reinterpret_cast<int*>(&m_word), FUTEX_WAIT_PRIVATE, Waited, nullptr, nullptr, 0);
#else
        std::this_thread::yield();
#endif
    }

    void wake() noexcept
    {
#if defined(__linux__)
        syscall(SYS_futex, reinterpret_cast<int*>(&m_word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#endif
    }

    static void relax() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<int> m_word{0};
    static_assert(sizeof(std::atomic<int>) == sizeof(int), "the futex waits on the word itself");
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
