// The image window filters every event of the application: what that costs
// an event of an unrelated object, and what routing a mouse move over the
// viewport to the current tool costs, against the same events without a
// window. Fewer events with LARKFEN_BENCH_SMOKE.
#include "DataView/ImageWindow/ImageWindowWidget.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Qorva;
using namespace Qorva::DataView;

const bool kSmoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
const int kEvents = kSmoke ? 2000 : 1000000;

class CountingTool : public AbstractTool
{
public:
    void UpdateCursor(eCursorUpdateMode) override {}
    void OnMouseMove(const PointT<int>&, Qt::MouseButtons, Qt::KeyboardModifiers, bool& handled,
                     unsigned long, const TabletInfo*) override
    {
        ++moves;
        handled = true;
    }
    long moves = 0;
};

// Sends kEvents user events to a plain object, with or without a window filtering them.
void BM_UnrelatedEvent(benchmark::State& state)
{
    std::unique_ptr<ImageWindowWidget> window;
    if (state.range(0)) window.reset(new ImageWindowWidget);
    QObject target;
    for (auto _ : state)
        for (int i = 0; i < kEvents; ++i) {
            QEvent e(QEvent::User);
            QCoreApplication::sendEvent(&target, &e);
        }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_UnrelatedEvent)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Mouse moves over the master viewport, taken by the tool.
void BM_ViewportMouseMove(benchmark::State& state)
{
    ImageWindowWidget window;
    CountingTool tool;
    window.SetTool(&tool);
    QWidget* viewport = window.MasterFastViewport();
    for (auto _ : state)
        for (int i = 0; i < kEvents; ++i) {
            // With its global position given: the short constructor asks the
            // display server where the pointer is, which would dominate here.
            const QPointF local(i & 255, 40);
            QMouseEvent e(QEvent::MouseMove, local, local, local, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &e);
        }
    window.SetTool(nullptr);
    if (tool.moves != long(state.iterations()) * kEvents) state.SkipWithError("moves were lost");
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ViewportMouseMove)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
