// Repaint timing: immediate repaints while another application is active,
// coalescing through the animation timer otherwise, the timer's period rules
// and the 32 ms animation ticks.
#include "DataView/GPU/Viewport/RepaintScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using Qorva::GPU::RepaintScheduler;

namespace {

// A hand-driven clock and timer record behind the scheduler's hooks.
struct Harness
{
    bool contextValid = true;
    bool visible = true;
    bool active = true;
    long long now = 0, clockStart = 0;
    int nextId = 1;
    int invalidations = 0;
    int restarts = 0;
    std::vector<int> intervals; // of every timer started
    std::vector<int> killed;

    RepaintScheduler Make()
    {
        RepaintScheduler::sHooks h;
        h.startTimer = [this](int interval) {
            intervals.push_back(interval);
            return nextId++;
        };
        h.killTimer = [this](int id) { killed.push_back(id); };
        h.invalidate = [this] { ++invalidations; };
        h.contextValid = [this] { return contextValid; };
        h.visible = [this] { return visible; };
        h.applicationActive = [this] { return active; };
        h.elapsed = [this] { return now - clockStart; };
        h.restartClock = [this] {
            ++restarts;
            clockStart = now;
        };
        h.advanceClock = [this](long long ms) { clockStart += ms; };
        return RepaintScheduler(h);
    }
};

} // namespace

TEST(RepaintScheduler, ImmediateOnlyWhileAnotherApplicationIsActive)
{
    struct
    {
        bool contextValid, active;
        int defer;
        bool immediate;
    } cases[] = {
        {true, false, 0, true},   // another application active: at once
        {true, false, 31, true},  //
        {true, false, 32, false}, // a real deferral still waits
        {true, true, 0, false},   // this application active: through the timer
        {false, false, 0, false}, // no context yet
    };
    for (const auto& c : cases) {
        Harness h;
        h.contextValid = c.contextValid;
        h.active = c.active;
        RepaintScheduler s = h.Make();
        s.Repaint(c.defer);
        EXPECT_EQ(h.invalidations, c.immediate ? 1 : 0) << c.active << " " << c.defer;
        EXPECT_EQ(s.Pending(), c.immediate ? 0 : 1);
        EXPECT_EQ(s.TimerId() != 0, !c.immediate);
    }
}

TEST(RepaintScheduler, TimerKeepsAShortEnoughPeriodAndRestartsForAShorterOne)
{
    Harness h;
    RepaintScheduler s = h.Make();
    s.Repaint(500); // navigator-style deferral
    EXPECT_EQ(s.Period(), 500);
    EXPECT_EQ(h.intervals, std::vector<int>({250}));
    EXPECT_EQ(h.restarts, 1);
    s.Repaint(300); // 600 >= 500: the running timer serves it
    EXPECT_EQ(h.intervals.size(), 1u);
    EXPECT_EQ(s.Pending(), 2);
    s.Repaint(1); // shorter: the timer is replaced, the clock keeps running
    EXPECT_EQ(h.killed, std::vector<int>({1}));
    EXPECT_EQ(h.intervals, std::vector<int>({250, 0}));
    EXPECT_EQ(s.Period(), 1);
    EXPECT_EQ(h.restarts, 1);
}

TEST(RepaintScheduler, TicksAdvanceBy32MsStepsAndFramesKeepAnimationsRunning)
{
    Harness h;
    RepaintScheduler s = h.Make();
    s.Repaint(1);
    const int id = s.TimerId();
    s.TimerEvent(id);
    EXPECT_FALSE(s.AnimationStep()) << "the period has not passed";
    h.now = 1;
    s.TimerEvent(id);
    EXPECT_EQ(s.Ticks(), 0);
    EXPECT_TRUE(s.AnimationStep()) << "period 1 reached";
    EXPECT_EQ(h.invalidations, 1);

    // A frame that finds work pending switches to the 32 ms period on a 16 ms timer.
    s.TestAndRunAnimations();
    EXPECT_FALSE(s.AnimationStep());
    EXPECT_EQ(s.Period(), RepaintScheduler::TickMS);
    EXPECT_EQ(h.intervals.back(), 16);
    const int animation = s.TimerId();
    EXPECT_NE(animation, id);

    h.now = 20;
    s.TimerEvent(animation);
    EXPECT_FALSE(s.AnimationStep()) << "not a period yet";
    h.now = 70;
    s.TimerEvent(animation);
    EXPECT_EQ(s.Ticks(), 2);
    EXPECT_EQ(h.clockStart, 64) << "the clock keeps the remainder";
    s.TimerEvent(animation + 100);
    EXPECT_EQ(s.Ticks(), 2) << "a foreign timer is ignored";

    // An inactive application steps the ticks without invalidating.
    h.active = false;
    const int before = h.invalidations;
    h.now = 64 + 32;
    s.TimerEvent(animation);
    EXPECT_EQ(s.Ticks(), 3);
    EXPECT_EQ(h.invalidations, before);

    // A frame with nothing pending stops the timer.
    s.SyncAnimationTicks();
    s.TestAndRunAnimations();
    EXPECT_EQ(s.TimerId(), 0);
    EXPECT_EQ(h.killed.back(), animation);
}

TEST(RepaintScheduler, AViewportThatCannotPaintStopsItsTimer)
{
    // A 0 ms timer (defer 1) for a viewport that gets no frame would fire forever.
    const struct
    {
        bool contextValid, visible;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        Harness h;
        h.contextValid = c.contextValid;
        h.visible = c.visible;
        RepaintScheduler s = h.Make();
        s.Repaint(1);
        const int id = s.TimerId();
        ASSERT_NE(id, 0);
        EXPECT_EQ(h.intervals, std::vector<int>({0}));
        h.now = 5;
        s.TimerEvent(id);
        EXPECT_EQ(s.TimerId(), 0) << c.contextValid << c.visible;
        EXPECT_EQ(h.killed, std::vector<int>({id}));
        EXPECT_EQ(h.invalidations, 0);
        EXPECT_EQ(s.Pending(), 1) << "the repaint stays due";

        // Shown and painted: the next repaint runs through the timer as before.
        h.contextValid = h.visible = true;
        s.Repaint(1);
        h.now = 10;
        s.TimerEvent(s.TimerId());
        EXPECT_EQ(h.invalidations, 1);
        EXPECT_NE(s.TimerId(), 0);
    }
}

TEST(RepaintScheduler, AntsPhaseReturnsToZeroEvery125Ticks)
{
    struct
    {
        int ticks;
        float phase;
    } cases[] = {{0, 0.0f},   {1, -0.008f},   {62, -0.496f},  {124, -0.992f},
                 {125, 0.0f}, {126, -0.008f}, {1 << 27, 0.0f}}; // 32 x 2^27 wraps to 0
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RepaintScheduler::AntsPhase(c.ticks), c.phase) << c.ticks;
}
