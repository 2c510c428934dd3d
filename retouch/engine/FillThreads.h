// The fill's share of the process's worker pool: bands of rows, or of any
// numbered items, run side by side. Every band computes its own items from
// inputs no band writes, so the bytes never depend on how many threads ran.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// The threads a fill may use: all of the pool for 0 or less, else at most `wanted`.
int fillThreads(int wanted);

// Runs body(begin, end) over bands that cover [0, count) once, on at most
// `threads` threads, and returns when all have ended. itemCost is the rough
// work of one item (pixels it visits): small jobs run on the calling thread
// alone, where waking workers would cost more than they save.
// While a stop flag is in scope on the calling thread (FillStopScope) and
// set, the bands not yet begun are skipped: the caller checks the flag after
// the step and drops what it made.
// While the machine has more threads ready to run than cores, the bands run
// alone too: each step would wait for the band of a thread the system set
// aside, and a fill on many threads would be slower than on one.
void forBands(int threads, int count, long long itemCost,
              const std::function<void(int begin, int end)>& body);
// Whether forBands runs alone on an oversubscribed machine (so by default);
// tests turn it off so as to run the bands side by side on any machine.
void setBandsAloneWhenOversubscribed(bool alone);
// Whether forBands would now run every step alone for that reason.
bool bandsAloneNow();

// Threads that fill areas side by side and, when idle, take bands of the
// steps the others run (forBands, while a Scope is alive on the calling
// thread): the pool's workers are all theirs, so a step cannot go to it.
// m_lock guards the posted steps and their counts.
class BandHelpers
{
public:
    // wake is called after a step was posted, to rouse the idle threads.
    explicit BandHelpers(std::function<void()> wake);
    BandHelpers(const BandHelpers&) = delete;
    BandHelpers& operator=(const BandHelpers&) = delete;

    // Runs one band of a posted step; false when none is left to take.
    bool helpOnce();
    // A band of a posted step waits to be taken.
    bool pending() const;
    // Runs body(0) ... body(bands - 1) each once, with whichever threads
    // help, and returns when all have ended; the first exception a band
    // throws comes out here.
    void run(int bands, const std::function<void(int band)>& body);

    // Makes helpers the calling thread's for forBands while it lives.
    class Scope
    {
    public:
        explicit Scope(BandHelpers& helpers);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BandHelpers* m_previous;
    };

private:
    struct Step
    {
        const std::function<void(int)>* body;
        int bands;
        int next = 0;
        int done = 0;
        std::exception_ptr failure;
    };
    void runBand(Step& step, int band);

    const std::function<void()> m_wake;
    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    std::vector<Step*> m_steps;
};

// Makes stop the calling thread's fill stop flag for forBands while it lives.
class FillStopScope
{
public:
    explicit FillStopScope(const std::atomic<bool>& stop);
    ~FillStopScope();
    FillStopScope(const FillStopScope&) = delete;
    FillStopScope& operator=(const FillStopScope&) = delete;

private:
    const std::atomic<bool>* m_previous;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
