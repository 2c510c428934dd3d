// A 300-move brush stroke over a photograph-sized image shown in an image
// window: the GUI-thread time of each move event (the record queued and the
// outline moved), and the time from a move until the marks it makes are in
// the selection display the view draws, against the view's 32 ms animation
// period. Goals: at most 1 ms per move, every mark shown within two frames.
#include "../tests/FilterUiSession.h"

#include "pixels/planes/DataPyramid.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace FilterUiTest;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> imageSize()
{
    return smoke() ? SizeT<int>(1200, 800) : SizeT<int>(6000, 4000);
}

constexpr int kMoves = 300;
constexpr double kFrameMs = 32.0;

// Whether the selection display shows a mark at the image point.
bool shown(LarkfenUI& f, int x, int y)
{
    const DataChannel* c = PixelPlane(f.selectionDisplay()).channelReadOnly(ChannelIndexed);
    return c && c->getElementT<unsigned char>(PointT<int>(x, y)) != 0;
}

void BM_BrushStroke(benchmark::State& state)
{
    const SizeT<int> size = imageSize();
    Session s(size, /*recording=*/false);
    s.select(1);
    std::vector<double> moveMs;
    std::vector<double> showMs;
    int stroke = 0;
    for (auto _ : state) {
        const int y = 40 + (stroke++ % 20) * 30;
        QElapsedTimer total;
        total.start();
        s.press(20, y);
        double gui = 0;
        for (int i = 1; i <= kMoves; ++i) {
            const int x = 20 + i * 3;
            QElapsedTimer t;
            t.start();
            s.move(x, y);
            gui += double(t.nsecsElapsed()) / 1e6;
            moveMs.push_back(double(t.nsecsElapsed()) / 1e6);
            // The GUI thread between two moves of a 120 Hz pointer.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (i % 50 == 0) {
                QElapsedTimer seen;
                seen.start();
                while (!shown(s.f(), x, y) && seen.elapsed() < 2000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                showMs.push_back(double(seen.nsecsElapsed()) / 1e6);
            }
        }
        s.release(20 + kMoves * 3, y);
        state.SetIterationTime(gui / 1000.0);
        s.waitIdle();
    }
    std::sort(moveMs.begin(), moveMs.end());
    std::sort(showMs.begin(), showMs.end());
    state.counters["move_ms_median"] = moveMs[moveMs.size() / 2];
    state.counters["move_ms_max"] = moveMs.back();
    state.counters["shown_ms_max"] = showMs.empty() ? 0.0 : showMs.back();
    state.counters["frames_to_show"] = showMs.empty() ? 0.0 : showMs.back() / kFrameMs;
}
BENCHMARK(BM_BrushStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep process-lifetime
// allocations that no code of this project owns.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv)
{
    // Kept to the end of the process: the offscreen screens outlive it.
    new QApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
