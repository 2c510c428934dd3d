// What the file dialog's benchmarks share: their smoke sizes and the meter of
// the GUI thread's longest gap.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace DialogBench {

// The full size, or the small one of a CTest smoke run.
inline int smokeOr(int full, int smoke)
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? smoke : full;
}

// The longest gap between ticks of a 5 ms GUI-thread timer while it lives.
struct GapMeter
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    GapMeter()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

} // namespace DialogBench
