// The shared decode budget: what concurrent workers hold together, the
// decode past the budget that runs alone, the order of the waits, and the
// waits a stop flag ends. Amounts are plain numbers: nothing is allocated.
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
// fits beside what the others hold, or comes when nothing else is held.
TEST(MemoryBudgetThreads, ConcurrentWorkersStayWithinTheBudgetOrRunAlone)
{
    MemoryBudget budget(1000);
    std::mutex seen;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> grants;
    budget.setGrantHook([&](std::uint64_t bytes, std::uint64_t before) {
        std::lock_guard<std::mutex> lock(seen);
        grants.emplace_back(bytes, before);
    });
    std::atomic<bool> stop{false};
    std::atomic<int> running{0}, mostRunning{0}, alone{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            MemoryBudget::Scope scope(budget, &stop);
            std::mt19937 random{unsigned(w)};
            for (int job = 0; job < 40; ++job) {
                const std::uint64_t bytes = job % 13 == 5 ? 3000 : 100 + random() % 500;
                MemoryBudget::Grant grant(bytes);
                ASSERT_TRUE(grant.granted());
                const int now = ++running;
                if (bytes > budget.bytes() && now > 1) alone.store(-1);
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
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(grants.size(), 240u);
    for (const auto& grant : grants)
        EXPECT_TRUE(grant.second == 0 || grant.second + grant.first <= budget.bytes())
            << grant.first << " granted beside " << grant.second;
    EXPECT_NE(alone.load(), -1) << "a grant past the budget ran beside another";
    // The budget let several run at once: it is a budget, not a lock.
    EXPECT_GT(mostRunning.load(), 1);
    EXPECT_EQ(budget.peakHeld(), 3000u);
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

// Outside a worker's scope nothing is weighed; inside one, a thread that
// holds a grant gets its next at once, past the budget, rather than wait
// for memory it holds itself.
TEST(MemoryBudget, OutsideAScopeNothingIsWeighedAndANestedGrantNeverWaits)
{
    MemoryBudget budget(10);
    {
        MemoryBudget::Grant free(1000);
        EXPECT_TRUE(free.granted());
        EXPECT_EQ(budget.held(), 0u);
    }
    MemoryBudget::Scope scope(budget, nullptr);
    MemoryBudget::Grant outer(8);
    MemoryBudget::Grant inner(8);
    EXPECT_TRUE(inner.granted());
    EXPECT_EQ(budget.held(), 16u);
    MemoryBudget::Grant moved(std::move(inner));
    EXPECT_EQ(budget.held(), 16u);
    moved = MemoryBudget::Grant();
    EXPECT_EQ(budget.held(), 8u);
}

} // namespace
