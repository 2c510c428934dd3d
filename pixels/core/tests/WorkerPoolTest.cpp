// The worker pool: every index of a job runs once whatever the thread count,
// a task's exception comes out of run, and a job started from inside a task
// or beside another thread's job runs on its caller instead of waiting, and
// the process's pool stays usable while the process exits.
#include "pixels/core/WorkerPool.h"

#include "pixels/core/UsableCores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Qorva::DataStorage::moreRunnableThanCores;
using Qorva::DataStorage::WorkerPool;

TEST(WorkerPoolThreads, EveryIndexRunsOnceOnEveryThreadCount)
{
    WorkerPool pool(7);
    for (int threads : {0, 1, 2, 8, 15})
        for (int count : {1, 3, 64, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            for (int job = 0; job < 20; ++job)
                pool.run(threads, count, [&](int i) { runs[std::size_t(i)].fetch_add(1); });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(runs[std::size_t(i)].load(), 20)
                    << threads << " threads, " << count << " tasks, index " << i;
        }
    EXPECT_EQ(pool.busyWorkers(), 0);
}

TEST(WorkerPoolThreads, FirstExceptionComesOutAndThePoolGoesOn)
{
    WorkerPool pool(3);
    EXPECT_THROW(pool.run(4, 100,
                          [](int i) {
                              if (i == 17) throw std::runtime_error("task 17");
                          }),
                 std::runtime_error);
    std::atomic<int> sum{0};
    pool.run(4, 100, [&](int i) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 4950);
}

// Nested: each outer task runs a job of its own; side by side: two threads
// use one pool at once. Neither waits for the other.
TEST(WorkerPoolThreads, NestedAndConcurrentJobsRunOnTheirCallers)
{
    WorkerPool pool(3);
    std::atomic<int> inner{0};
    pool.run(4, 8, [&](int) { pool.run(4, 10, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 80);

    std::atomic<int> total{0};
    auto user = [&] {
        for (int job = 0; job < 200; ++job)
            pool.run(0, 16, [&](int) { total.fetch_add(1); });
    };
    std::thread a(user), b(user);
    a.join();
    b.join();
    EXPECT_EQ(total.load(), 2 * 200 * 16);
}

// The workers a pool starts for its first job take part in it: the job's
// tasks wait for each other, so they end only when all run at once.
TEST(WorkerPoolThreads, FirstJobRunsOnTheWorkersItStarts)
{
    for (int round = 0; round < 20; ++round) {
        WorkerPool pool(3);
        std::atomic<int> arrived{0};
        std::atomic<bool> together{true};
        pool.run(4, 4, [&](int) {
            arrived.fetch_add(1);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (arrived.load() < 4)
                if (std::chrono::steady_clock::now() > end) {
                    together = false;
                    return;
                }
        });
        ASSERT_TRUE(together.load()) << "round " << round << ": a worker missed the first job";
    }
}

// A fill on as many threads as cores keeps its workers running or spinning:
// the system counts them as runnable, and the fill must not take itself for
// other work and go to one thread. The pool counts its awake workers, in a
// job or spinning after it, until they sleep.
TEST(WorkerPoolThreads, AwakeWorkersAreTheProcessesOwnRunnableThreads)
{
    struct Case
    {
        long runnable, own, cores;
        bool crowded;
    };
    // The process alone with its 14 workers and caller on 15 cores, one
    // thread of another process beside them, every core busy elsewhere too.
    for (const Case& c :
         {Case{15, 14, 15, false}, Case{16, 14, 15, false}, Case{31, 14, 15, true}, Case{16, 0, 15, true},
          Case{9, 7, 8, false}, Case{17, 7, 8, true}, Case{4, 0, 0, false}})
        EXPECT_EQ(moreRunnableThanCores(c.runnable, c.own, c.cores), c.crowded)
            << c.runnable << " runnable, " << c.own << " own, " << c.cores << " cores";

    WorkerPool pool(3);
    // Every part counts while all four are held in the job: a worker that
    // left it early could already be asleep when a slower part counts.
    std::atomic<int> arrived{0}, counted{0}, leastAwake{100};
    const auto waitFor = [](std::atomic<int>& n) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (n.load() < 4 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    };
    pool.run(4, 4, [&](int) {
        arrived.fetch_add(1);
        waitFor(arrived);
        const int awake = pool.awakeWorkers();
        int least = leastAwake.load();
        while (awake < least && !leastAwake.compare_exchange_weak(least, awake)) {
        }
        counted.fetch_add(1);
        waitFor(counted);
    });
    EXPECT_EQ(leastAwake.load(), 3);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pool.awakeWorkers() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(pool.awakeWorkers(), 0) << "workers asleep between jobs still counted";
}

// A detached thread runs jobs on the process's pool while the process exits:
// nothing it uses may be destroyed under it (the thread sanitizer reports
// any such race and fails the exit).
TEST(WorkerPoolThreads, SharedPoolServesJobsWhileTheProcessExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> jobs{0};
            std::thread([&jobs] {
                std::atomic<int> sum{0};
                for (;;) {
                    WorkerPool::shared().run(0, 64, [&](int i) { sum.fetch_add(i); });
                    jobs.fetch_add(1);
                }
            }).detach();
            while (jobs.load() < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
