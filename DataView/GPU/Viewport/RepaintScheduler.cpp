// The viewport's repaint and animation timing.
#include "DataView/GPU/Viewport/RepaintScheduler.h"

#include <cstdint>
#include <utility>

namespace Qorva {
namespace GPU {

// Counts wanted frames and turns timer events into 32 ms animation ticks. A deferred Repaint
// raises the pending count and starts the timer, TimerEvent advances the ticks and invalidates,
// and the end of a frame keeps the timer only while something is pending.
RepaintScheduler::RepaintScheduler(sHooks hooks) : m_hooks(std::move(hooks)) {}

float RepaintScheduler::AntsPhase(int ticks)
{
    const uint32_t ms = uint32_t(TickMS) * uint32_t(ticks);
    return -(float(ms % 4000u) / 1000.0f * 0.25f);
}

void RepaintScheduler::Repaint(int deferMS)
{
    if (m_hooks.contextValid() && !m_hooks.applicationActive() && deferMS <= 31) {
        m_hooks.invalidate();
        return;
    }
    ++m_pending;
    StartAnimationTimer(deferMS);
}

void RepaintScheduler::StartAnimationTimer(int deferMS)
{
    if (m_timerId) {
        // A running timer gives way only to a request under half its period: 32 replaces 96, but
        // 16 does not replace 32. The clock then runs on.
        if (2 * deferMS >= m_period) return;
        m_hooks.killTimer(m_timerId);
        m_timerId = 0;
    } else {
        m_hooks.restartClock();
    }
    m_period = deferMS;
    m_timerId = m_hooks.startTimer(deferMS / 2);
}

void RepaintScheduler::StopAnimationTimer()
{
    if (!m_timerId) return;
    m_hooks.killTimer(m_timerId);
    m_timerId = 0;
}

void RepaintScheduler::TimerEvent(int id)
{
    if (id == 0 || id != m_timerId) return;
    if (!m_hooks.contextValid() || !m_hooks.visible()) {
        StopAnimationTimer();
        return;
    }
    const long long e = m_hooks.elapsed();
    if (e < m_period) return;
    const long long steps = e / TickMS;
    // Only whole ticks leave the clock: 70 ms gives 2 steps and keeps 6 ms for later.
    m_hooks.advanceClock(steps * TickMS);
    m_ticks += int(steps);
    m_step = true;
    if (m_hooks.contextValid() && m_hooks.applicationActive()) m_hooks.invalidate();
}

void RepaintScheduler::TestAndRunAnimations()
{
    m_step = false;
    if (m_pending == 0) {
        StopAnimationTimer();
        return;
    }
    // An animated sequence runs at a 32 ms period on a 16 ms timer; a shorter
    // period first makes way for it.
    if (m_period <= 31) m_period = 96;
    StartAnimationTimer(TickMS);
}

} // namespace GPU
} // namespace Qorva
