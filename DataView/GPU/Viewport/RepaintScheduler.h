// When a viewport repaints: at once while another application is active (no
// animation timer would fire in time for it then), otherwise coalesced through
// an animation timer whose 32 ms steps also drive the marching ants.
#pragma once

#include <functional>

namespace Qorva {
namespace GPU {

// The viewport hands in its timer and invalidation; GUI thread only.
class RepaintScheduler
{
public:
    struct sHooks
    {
        // Starts a Qt timer with the interval and answers its id.
        std::function<int(int intervalMS)> startTimer;
        std::function<void(int id)> killTimer;
        // Repaints the widget at the next event-loop turn.
        std::function<void()> invalidate;
        std::function<bool()> contextValid;
        // Whether the widget is shown: a hidden one gets no frame.
        std::function<bool()> visible;
        // Whether this application has an active window.
        std::function<bool()> applicationActive;
        // Milliseconds since the given clock start; a test drives it by hand.
        std::function<long long()> elapsed;
        std::function<void()> restartClock;
        std::function<void(long long ms)> advanceClock;
    };

    static constexpr int TickMS = 32;

    explicit RepaintScheduler(sHooks hooks);

    // Texture offset of the marching-ants stripes after the given ticks: one
    // pattern width every 4 seconds, back at 0 after 125 ticks. The product is
    // 32-bit unsigned, as the stripes have always wrapped.
    static float AntsPhase(int ticks);

    void Repaint(int deferMS);
    void StartAnimationTimer(int deferMS);
    void StopAnimationTimer();
    // The viewport's own timer fired. A viewport that cannot paint (hidden,
    // or its context not made yet) stops the timer instead: only a frame
    // would end it, and it would fire idly until then. The repaints stay
    // pending; showing the viewport asks for one again.
    void TimerEvent(int id);
    // At the end of every frame.
    void TestAndRunAnimations();
    // At the start of every frame.
    void SyncAnimationTicks() { m_pending = 0; }
    // Draw items that animate ask for more frames while collecting their areas.
    void AddPending(int count) { m_pending += count; }
    // Steps the animation clock by whole ticks at once (tests).
    void AddTicks(int ticks)
    {
        m_ticks += ticks;
        m_step = true;
    }

    int Pending() const { return m_pending; }
    int Period() const { return m_period; }
    int TimerId() const { return m_timerId; }
    int Ticks() const { return m_ticks; }
    bool AnimationStep() const { return m_step; }

private:
    sHooks m_hooks;
    int m_pending = 0;
    int m_period = TickMS;
    int m_timerId = 0;
    int m_ticks = 0;
    bool m_step = false;
};

} // namespace GPU
} // namespace Qorva
