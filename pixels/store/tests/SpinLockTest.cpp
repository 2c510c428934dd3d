// The tables' lock: waiters that spin past a slow holder go to sleep, and
// every one of them is woken and takes its turn.
#include "pixels/store/SpinLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

// Holders that now and then keep the lock for a millisecond, so that the
// others are past their spin and asleep when it is let go: a lost wake
// would leave this test waiting for ever, a lost exclusion a wrong count.
TEST(SpinLockThreads, WaitersPastASlowHolderAreAllWokenAndExcluded)
{
    SpinLock lock;
    constexpr int Threads = 8, Rounds = 400;
    long count = 0;
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < Rounds; ++k) {
                std::lock_guard<SpinLock> guard(lock);
                if (++inside != 1) overlapped = true;
                ++count;
                if ((k + t) % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                --inside;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(count, long(Threads) * Rounds);
    EXPECT_EQ(lock.taken(), std::uint64_t(Threads) * Rounds);
}

// Two locks taken as a pair in opposite orders by two threads, with a slow
// holder: the fixed order keeps them from waiting on each other asleep.
TEST(SpinLockThreads, PairsTakenInEitherRoleWhileAsleepDoNotBlock)
{
    SpinLock a, b;
    long count = 0;
    auto work = [&](SpinLock& first, SpinLock& second) {
        for (int k = 0; k < 200; ++k) {
            SpinLockPair pair(first, second);
            ++count;
            if (k % 40 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::thread one(work, std::ref(a), std::ref(b));
    std::thread two(work, std::ref(b), std::ref(a));
    one.join();
    two.join();
    EXPECT_EQ(count, 400);
}

} // namespace
