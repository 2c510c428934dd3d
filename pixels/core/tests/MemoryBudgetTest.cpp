// The shared decode budget: what concurrent workers hold together, the
// job past the budget that is refused, the order of the waits, the waits a
// stop flag ends, and the CPU cap of a job. Amounts are plain numbers: nothing is allocated.
#include "pixels/core/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Qorva::DataStorage::MemoryBudget;

// Waits up to ten seconds for a condition another thread makes true.
template <class Condition> bool eventually(const Condition& condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// Six workers, each taking a grant per job: sizes from a tenth of the
// budget to three times it, held for a moment. Every grant a wait gives
// fits beside what the others hold; one past the whole budget is refused
// at once, holding nothing.
TEST(MemoryBudgetThreads, ConcurrentWorkersStayWithinTheBudgetAndAJobPastItIsRefused)
{
    MemoryBudget budget(1000);
    std::mutex seen;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> grants;
    budget.setGrantHook([&](std::uint64_t bytes, std::uint64_t before) {
        std::lock_guard<std::mutex> lock(seen);
        grants.emplace_back(bytes, before);
    });
    std::atomic<bool> stop{false};
    std::atomic<int> running{0}, mostRunning{0}, refused{0}, wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            std::mt19937 random{unsigned(w)};
            for (int job = 0; job < 40; ++job) {
                MemoryBudget::Scope scope(budget, &stop);
                const bool past = job % 13 == 5;
                const std::uint64_t bytes = past ? 3000 : 100 + random() % 500;
                MemoryBudget::Grant grant(bytes);
                if (grant.granted() == past || scope.refused() != past) ++wrong;
                if (past) {
                    ++refused;
                    continue;
                }
                const int now = ++running;
                int most = mostRunning.load();
                while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --running;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(refused.load(), 6 * 3);
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(grants.size(), 240u - 18u);
    for (const auto& grant : grants)
        EXPECT_LE(grant.second + grant.first, budget.bytes())
            << grant.first << " granted beside " << grant.second;
    // The budget let several run at once: it is a budget, not a lock.
    EXPECT_GT(mostRunning.load(), 1);
    EXPECT_LE(budget.peakHeld(), budget.bytes());
}

// Two jobs that each hold memory and ask for more than fits beside the
// other: the younger is not granted and gives up (crowded), the oldest
// waits for it, and neither waits for ever; what they hold never passes the
// budget.
TEST(MemoryBudgetThreads, JobsGrowingSideBySideNeverWaitForEachOther)
{
    MemoryBudget budget(10);
    std::atomic<bool> stop{false};
    std::atomic<int> holding{0};
    std::atomic<int> olderGranted{-1}, youngerGranted{-1}, youngerCrowded{-1};
    std::atomic<std::uint64_t> olderSawHeld{0};
    std::thread older([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant first(4);
        ++holding;
        eventually([&] { return holding.load() == 2; });
        MemoryBudget::Grant more(5);
        olderGranted = more.granted() ? 1 : 0;
        olderSawHeld = budget.held();
    });
    ASSERT_TRUE(eventually([&] { return holding.load() == 1; }));
    std::thread younger([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant first(4);
        ++holding;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MemoryBudget::Grant more(5);
        youngerGranted = more.granted() ? 1 : 0;
        youngerCrowded = scope.crowded() ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    older.join();
    younger.join();
    EXPECT_EQ(olderGranted.load(), 1);
    EXPECT_EQ(youngerGranted.load(), 0);
    EXPECT_EQ(youngerCrowded.load(), 1);
    // The oldest grew only once the younger had let go.
    EXPECT_EQ(olderSawHeld.load(), 9u);
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_LE(budget.peakHeld(), budget.bytes());
}

// The CPU cap counts the time the thread ran: a job that sleeps past it is
// not stopped, one that computes past it is, and its first poll past the cap
// raises the job's stop flag for loops that watch only that.
TEST(MemoryBudget, TheCpuCapStopsAJobThatComputesNotOneThatWaits)
{
    MemoryBudget budget(10);
    std::atomic<bool> stop{false};
    {
        MemoryBudget::Scope scope(budget, &stop, std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FALSE(MemoryBudget::Stopped());
        EXPECT_FALSE(scope.timedOut());
        volatile unsigned long long sink = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!MemoryBudget::Stopped()) {
            for (int i = 0; i < 100000; ++i)
                sink = sink + unsigned(i);
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        }
        EXPECT_TRUE(scope.timedOut());
        EXPECT_TRUE(stop.load());
    }
    EXPECT_FALSE(MemoryBudget::Stopped()) << "outside a scope nothing stops";
}

// Held 6 of 10: a grant of 8 waits, and one of 3 asked after it waits
// behind it though it would fit now; each comes in the order asked.
TEST(MemoryBudgetThreads, GrantsAreServedInTheOrderAsked)
{
    MemoryBudget budget(10);
    std::mutex seen;
    std::vector<std::uint64_t> order;
    budget.setGrantHook([&](std::uint64_t bytes, std::uint64_t) {
        std::lock_guard<std::mutex> lock(seen);
        order.push_back(bytes);
    });
    std::atomic<bool> stop{false};
    std::atomic<bool> releaseFirst{false}, releaseBig{false};
    std::thread first([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant grant(6);
        eventually([&] { return releaseFirst.load(); });
    });
    ASSERT_TRUE(eventually([&] { return budget.held() == 6; }));
    std::thread big([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant grant(8);
        eventually([&] { return releaseBig.load(); });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread small([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant grant(3);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(budget.held(), 6u) << "a later grant went before the one waiting";
    releaseFirst = true;
    first.join();
    ASSERT_TRUE(eventually([&] { return budget.held() == 8; }));
    releaseBig = true;
    big.join();
    small.join();
    EXPECT_EQ(order, (std::vector<std::uint64_t>{6, 8, 3}));
    EXPECT_EQ(budget.held(), 0u);
}

// A wait ends without a grant when its job is stopped, and the grants
// behind it go on.
TEST(MemoryBudgetThreads, AStoppedWaitHoldsNothingAndLetsTheNextIn)
{
    MemoryBudget budget(10);
    std::atomic<bool> keepStop{false}, waitStop{false}, release{false};
    std::thread holder([&] {
        MemoryBudget::Scope scope(budget, &keepStop);
        MemoryBudget::Grant grant(9);
        eventually([&] { return release.load(); });
    });
    ASSERT_TRUE(eventually([&] { return budget.held() == 9; }));
    std::atomic<int> stopped{-1};
    std::thread waiter([&] {
        MemoryBudget::Scope scope(budget, &waitStop);
        MemoryBudget::Grant grant(5);
        stopped = grant.granted() ? 0 : 1;
    });
    std::atomic<bool> nextGranted{false};
    std::thread next([&] {
        MemoryBudget::Scope scope(budget, &keepStop);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MemoryBudget::Grant grant(1);
        nextGranted = grant.granted();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stopped.load(), -1);
    waitStop = true;
    waiter.join();
    EXPECT_EQ(stopped.load(), 1);
    next.join();
    EXPECT_TRUE(nextGranted.load());
    release = true;
    holder.join();
    EXPECT_EQ(budget.held(), 0u);
}

// A job that does not wait for its first grant takes room only where it is
// free at once: beside a holder of 9 of 10, a first grant of 5 is not given
// (crowded, not refused) and holds nothing, one of 1 is, ahead of a job in
// line for 5; the job's later grants are weighed as any job's.
TEST(MemoryBudgetThreads, AJobThatDoesNotWaitTakesOnlyTheRoomFreeAtOnce)
{
    MemoryBudget budget(10);
    std::atomic<bool> stop{false}, release{false};
    std::thread holder([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant grant(9);
        eventually([&] { return release.load(); });
    });
    ASSERT_TRUE(eventually([&] { return budget.held() == 9; }));
    std::atomic<bool> waitGranted{false};
    std::thread waiter([&] {
        MemoryBudget::Scope scope(budget, &stop);
        MemoryBudget::Grant grant(5);
        waitGranted = grant.granted();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        MemoryBudget::Scope scope(budget, &stop);
        scope.SetFirstGrantWaits(false);
        MemoryBudget::Grant large(5);
        EXPECT_FALSE(large.granted());
        EXPECT_TRUE(scope.crowded());
        EXPECT_FALSE(scope.refused());
        EXPECT_EQ(budget.held(), 9u);
    }
    {
        MemoryBudget::Scope scope(budget, &stop);
        scope.SetFirstGrantWaits(false);
        MemoryBudget::Grant small(1);
        EXPECT_TRUE(small.granted());
        EXPECT_FALSE(scope.crowded());
        EXPECT_EQ(budget.held(), 10u);
    }
    EXPECT_FALSE(waitGranted.load());
    release = true;
    holder.join();
    waiter.join();
    EXPECT_TRUE(waitGranted.load());
    EXPECT_EQ(budget.held(), 0u);
}

// Outside a worker's scope nothing is weighed; inside one, a job's grants
// add up, and the one that would take the job past the whole budget is
// refused, holding nothing.
TEST(MemoryBudget, OutsideAScopeNothingIsWeighedAndAJobHoldsAtMostTheBudget)
{
    MemoryBudget budget(10);
    {
        MemoryBudget::Grant free(1000);
        EXPECT_TRUE(free.granted());
        EXPECT_EQ(budget.held(), 0u);
    }
    MemoryBudget::Scope scope(budget, nullptr);
    MemoryBudget::Grant outer(6);
    MemoryBudget::Grant inner(4);
    EXPECT_TRUE(inner.granted());
    EXPECT_EQ(budget.held(), 10u);
    EXPECT_FALSE(scope.refused());
    MemoryBudget::Grant past(1);
    EXPECT_FALSE(past.granted());
    EXPECT_TRUE(scope.refused());
    EXPECT_THROW(MemoryBudget::Require(1), MemoryBudget::Refused);
    EXPECT_EQ(budget.held(), 10u);
    MemoryBudget::Grant moved(std::move(inner));
    EXPECT_EQ(budget.held(), 10u);
    moved = MemoryBudget::Grant();
    EXPECT_EQ(budget.held(), 6u);
}

} // namespace
