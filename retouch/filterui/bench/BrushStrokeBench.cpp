// A 300-move brush stroke over a photograph-sized image shown in the image
// window on a display: the GUI-thread time of each move event as the window
// routes it to the brush (the record queued and the outline moved), and the
// time from a move until the marks it makes are in the selection display the
// view draws, against the view's 32 ms animation period. Goals: at most 1 ms
// per move, every mark shown within two frames. A smaller image, a shorter
// stroke and one of them with LARKFEN_BENCH_SMOKE.
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "color/planes/DataPyramid.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

using namespace WorkspaceTest;
using Qorva::Document::Filters::LarkfenUI;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> imageSize()
{
    // 24 megapixels, as a camera gives.
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

const int kMoves = smoke() ? 50 : 300;
constexpr double kFrameMs = 32.0;

// Whether the selection display shows a mark at the image point.
bool shown(LarkfenUI& f, const PointT<int>& p)
{
    std::uint8_t value = 0;
    const DataChannel* c = PixelPlane(f.selectionDisplay()).channelReadOnly(ChannelIndexed);
    return c && c->isMonotone(RectT<int>(p.x, p.y, p.x + 1, p.y + 1), &value) && value != 0;
}

bool waitIdle(LarkfenUI& f, WorkSpace& ws)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!f.JobInProcessing() && !f.transactionOpen() && !ws.InTransaction()) return true;
    }
    return false;
}

void send(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

void BM_BrushStroke(benchmark::State& state)
{
    const SizeT<int> size = imageSize();
    WorkSpace ws;
    open(ws, newDocument(size, {newRaster(1, size, 128)}));
    ws.SetSingleActiveLayer(1);
    Qorva::DataView::ImageWindowWidget window;
    window.resize(1000, 700);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    ws.SetImageWindow(&window);
    SmartPtr<LarkfenUI> filter(new LarkfenUI);
    filter->setModeControl(LarkfenUI::ModeStandalone);
    filter->MakeToolPalette();
    ws.SetFilter(SmartPtr<WorkSpaceFilter>(filter.get()));
    filter->actionOf(1)->trigger();
    Qorva::GPU::FastViewport* v = window.MasterFastViewport();
    v->SetImagePivotZoom(Qorva::GPU::DPoint(size.width / 2.0, size.height / 2.0), 1.0, false);
    QTest::qWait(50);
    // Strokes start inside the image also when it is smaller than the view.
    const PointT<double> corner = v->Image2Viewport(PointT<double>(0, 0));
    const QPoint origin(std::max(0, int(corner.x)), std::max(0, int(corner.y)));

    std::vector<double> moveMs;
    std::vector<double> showMs;
    int stroke = 0;
    for (auto _ : state) {
        const int y = origin.y() + 40 + (stroke++ % 10) * 25;
        send(v, QEvent::MouseButtonPress, QPoint(origin.x() + 20, y), Qt::LeftButton);
        double gui = 0;
        for (int i = 1; i <= kMoves; ++i) {
            const QPoint at(origin.x() + 20 + i * 3, y);
            QElapsedTimer t;
            t.start();
            send(v, QEvent::MouseMove, at, Qt::LeftButton);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            gui += ms;
            moveMs.push_back(ms);
            // The GUI thread between two moves of a 120 Hz pointer.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (i % 50 == 0) {
                const PointT<double> p = v->Viewport2Image(PointT<double>(at.x() + 0.5, at.y() + 0.5));
                const PointT<int> image(int(p.x), int(p.y));
                QElapsedTimer seen;
                seen.start();
                while (!shown(*filter, image) && seen.elapsed() < 2000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                showMs.push_back(double(seen.nsecsElapsed()) / 1e6);
            }
        }
        send(v, QEvent::MouseButtonRelease, QPoint(origin.x() + 20 + kMoves * 3, y), Qt::NoButton);
        state.SetIterationTime(gui / 1000.0);
        waitIdle(*filter, ws);
    }
    ws.SetFilter(SmartPtr<WorkSpaceFilter>());
    ws.SetImageWindow(nullptr);
    std::sort(moveMs.begin(), moveMs.end());
    std::sort(showMs.begin(), showMs.end());
    state.counters["move_ms_median"] = moveMs[moveMs.size() / 2];
    state.counters["move_ms_p99"] = moveMs[moveMs.size() * 99 / 100];
    state.counters["move_ms_max"] = moveMs.back();
    state.counters["shown_ms_max"] = showMs.empty() ? 0.0 : showMs.back();
    state.counters["frames_to_show"] = showMs.empty() ? 0.0 : showMs.back() / kFrameMs;
}
BENCHMARK(BM_BrushStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(smoke() ? 1 : 5);

} // namespace

int main(int argc, char** argv)
{
    // Mesa unloads its driver at exit while its type tables still hold
    // allocations, which the leak checker would then blame on nobody.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
