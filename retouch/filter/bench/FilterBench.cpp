// The retouching filter's job machinery on a photograph with 5 % of its
// pixels marked in scattered defects: Run through the filter (grouping,
// marking, commit and refresh included) against the fill driver's group by
// group fill of the same image and marks; the GUI event loop's largest gaps
// during that Run; the GUI-thread time of the Run's begin; undo and redo
// after the Run; and a size-300 brush fed at 120 Hz (AddPoint and each batch
// refresh).
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "pixels/processing/DataProcessing.h"
#include "raster/qt/QImageBridge.h"
#include "raster/select/MarkedArea.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/filter/AreaGroups.h"
#include "retouch/filter/Larkfen.h"
#include "retouch/filter/UpdateMask_DP.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using Qorva::Document::Filters::Larkfen;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// 6000 x 4000 unless LARKFEN_FILTER_BENCH_SIZE gives "WIDTHxHEIGHT".
SizeT<int> imageSize()
{
    if (smoke()) return SizeT<int>(480, 320);
    if (const char* text = std::getenv("LARKFEN_FILTER_BENCH_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64) return SizeT<int>(w, h);
    }
    return SizeT<int>(6000, 4000);
}

QImage photograph()
{
    const SizeT<int> size = imageSize();
    QImage image(QStringLiteral("/usr/share/backgrounds/mate/nature/GreenMeadow.jpg"));
    if (image.isNull()) {
        image = QImage(size.width, size.height, QImage::Format_RGB32);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
        return image;
    }
    return image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

shared_ptr<DocumentData> documentFrom(const QImage& image)
{
    PixelPlane* plane = new PixelPlane;
    QImage2DataStorage(*plane, image, /*intoPlane=*/false, /*addAlpha=*/false);
    RasterLayer* layer = new RasterLayer;
    layer->SetId(1);
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    layer->SetBlendChannels(plane->channelSet(-1));
    shared_ptr<DocumentData> d(new DocumentData);
    d.data()->SetSize(plane->size());
    d.data()->SetChannelType(ChannelTypeUInt8);
    d.data()->SetChannelSet(plane->channelSet(-1));
    d.data()->rwRoot().data()->AddChild(shared_ptr<Layer>(layer), 0, InsertBefore);
    d.data()->rwActiveLayers().SetSingleActiveLayer(1);
    return d;
}

// 5 % of the pixels in scattered 6 x 6 to 20 x 20 defects, value `value`.
DataChannel defects(const SizeT<int>& size, unsigned char value)
{
    DataChannel map(size, ChannelTypeUInt8);
    std::mt19937 random(7);
    long long marked = 0;
    const long long goal = (long long)size.width * size.height / 20;
    while (marked < goal) {
        const int side = 6 + int(random() % 15);
        const int x = int(random() % unsigned(size.width - side));
        const int y = int(random() % unsigned(size.height - side));
        map.fillRect(RectT<int>(x, y, x + side, y + side), &value);
        marked += (long long)side * side;
    }
    return map;
}

// CPU time of the calling thread: on a loaded machine the wall-clock figures
// include the time the threads wait for a core.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times the GUI-thread handling of the begin and of each refresh, and the
// CPU time of the GUI side and of the work thread's jobs.
class TimedLarkfen : public Larkfen
{
public:
    void SignalFromWorkThread(int tag, const void* data) override
    {
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        Larkfen::SignalFromWorkThread(tag, data);
        const qint64 used = threadCpuNs() - cpu;
        guiCpuNs += used;
        handlerMaxCpuNs = std::max(handlerMaxCpuNs, used);
        handlerMaxNs = std::max(handlerMaxNs, t.nsecsElapsed());
        if (tag == SignalBegin) beginNs = t.nsecsElapsed();
    }
    void InvalidateLayer() override
    {
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        Larkfen::InvalidateLayer();
        refreshMaxNs = std::max(refreshMaxNs, t.nsecsElapsed());
        refreshMaxCpuNs = std::max(refreshMaxCpuNs, threadCpuNs() - cpu);
    }
    void EvalJob() override
    {
        const qint64 cpu = threadCpuNs();
        Larkfen::EvalJob();
        workCpuNs += threadCpuNs() - cpu;
    }
    qint64 beginNs = 0;
    qint64 refreshMaxNs = 0;
    qint64 refreshMaxCpuNs = 0;
    std::atomic<qint64> workCpuNs{0};
    qint64 guiCpuNs = 0;
    qint64 handlerMaxNs = 0;
    qint64 handlerMaxCpuNs = 0;
};

struct Session
{
    Session()
    {
        SnapshotInfo info(documentFrom(photograph()), QString());
        snapshots_t list;
        list.snapshots.append(info);
        ws.SetDocuments(list, QStringLiteral("bench"), /*markClean=*/true);
        ws.SetSingleActiveLayer(1);
        // With a window the filter follows undo and redo (penMapInit), as in the application.
        ws.SetImageWindow(&window);
        filter = SmartPtr<TimedLarkfen>(new TimedLarkfen);
        ws.SetFilter(filter);
        filter->switchTool(1);
    }
    ~Session()
    {
        ws.SetFilter(SmartPtr<WorkSpaceFilter>());
        ws.SetImageWindow(nullptr);
    }

    // Runs the event loop until the Run has ended; returns the gaps between
    // the ticks of a 5 ms timer. largestGapCpuMs receives the GUI thread's
    // CPU time within the largest gap: on a loaded machine a gap can be a
    // wait for a core rather than work on the GUI thread.
    std::vector<double> runAndWatch(double* largestGapCpuMs = nullptr)
    {
        std::vector<double> gaps;
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        qint64 lastCpu = threadCpuNs();
        qint64 largest = -1;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            gaps.push_back(double(now - last) / 1e6);
            if (now - last > largest) {
                largest = now - last;
                if (largestGapCpuMs) *largestGapCpuMs = double(cpu - lastCpu) / 1e6;
            }
            last = now;
            lastCpu = cpu;
        });
        tick.start(5);
        filter->OnCalcResult();
        // Sleeps between events as the application's loop does; the tick wakes it.
        while (filter->jobKind != Larkfen::JobPenStroke || filter->JobInProcessing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return gaps;
    }

    WorkspaceTest::FakeImageWindow window;
    WorkSpace ws;
    SmartPtr<TimedLarkfen> filter;
};

void BM_RunThroughFilter(benchmark::State& state)
{
    Session s;
    const DataChannel marks = defects(imageSize(), 1);
    double maxGap = 0;
    double maxGapCpu = 0;
    double p99 = 0;
    double runCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.filter->setStrokeMap(marks);
        state.ResumeTiming();
        s.filter->workCpuNs = 0;
        s.filter->guiCpuNs = 0;
        s.filter->handlerMaxNs = 0;
        s.filter->handlerMaxCpuNs = 0;
        double gapCpu = 0;
        std::vector<double> gaps = s.runAndWatch(&gapCpu);
        runCpuMs = double(s.filter->workCpuNs + s.filter->guiCpuNs) / 1e6;
        state.PauseTiming();
        std::sort(gaps.begin(), gaps.end());
        if (!gaps.empty()) {
            if (gaps.back() > maxGap) maxGapCpu = gapCpu;
            maxGap = std::max(maxGap, gaps.back());
            p99 = std::max(p99, gaps[std::size_t(double(gaps.size() - 1) * 0.99)]);
        }
        s.ws.Undo();
        state.ResumeTiming();
    }
    state.counters["max_gap_ms"] = maxGap;
    state.counters["max_gap_gui_cpu_ms"] = maxGapCpu;
    state.counters["p99_gap_ms"] = p99;
    state.counters["begin_gui_ms"] = double(s.filter->beginNs) / 1e6;
    // Work thread and GUI side together, against the driver's CPU column.
    state.counters["run_cpu_ms"] = runCpuMs;
    // The longest single reaction to the work thread (begin, refresh, commit):
    // what the event loop cannot do meanwhile, apart from waiting for a core.
    state.counters["handler_max_ms"] = double(s.filter->handlerMaxNs) / 1e6;
    state.counters["handler_max_cpu_ms"] = double(s.filter->handlerMaxCpuNs) / 1e6;
}
BENCHMARK(BM_RunThroughFilter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same image and marks filled as the fill driver (larkfen_fill) fills
// them: connected areas labelled and grouped beforehand, then group after
// group marked and filled with a batch progress; only the group loop is timed.
void BM_DriverFill(benchmark::State& state)
{
    Filters::LarkfenEngineData data;
    QImage2DataStorage(data.workPlane, photograph(), /*intoPlane=*/false, /*addAlpha=*/false);
    const DataChannel marks = defects(imageSize(), 1);
    const PixelPlane original = data.workPlane;
    for (auto _ : state) {
        state.PauseTiming();
        data.workPlane = original;
        data.strokeMap = marks;
        DataChannel labels;
        std::vector<MarkedArea> areas;
        markAreas(labels, areas, &data.strokeMap, Filters::StrokeSelected, MarkedArea::Equal,
                  MarkedArea::Bounds);
        long long total = 0;
        const std::vector<Filters::areaGroup_s> groups = Filters::groupAreas(areas, total);
        state.ResumeTiming();
        ProgressData progress;
        for (const Filters::areaGroup_s& g : groups) {
            const RectT<int> r = g.rect & data.strokeMap.bounds();
            Filters::UpdateMask_DP<-1, int> mark(&g.labels, Filters::StrokeProcessed);
            DataProcessingResult result;
            result.channel = &data.strokeMap;
            result.region = tRegion<int>(r);
            DataProcessingArgument first;
            first.channel = &data.strokeMap;
            DataProcessingArgument second;
            second.channel = &labels;
            DataProcessing(mark, result, first, second, nullptr);
            if (!Filters::LarkfenCore(&data, Filters::StrokeProcessed, r, &progress)) {
                state.SkipWithError("fill failed");
                break;
            }
        }
    }
}
BENCHMARK(BM_DriverFill)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_UndoRedoAfterRun(benchmark::State& state)
{
    Session s;
    s.filter->setStrokeMap(defects(imageSize(), 1));
    s.runAndWatch();
    for (auto _ : state) {
        s.ws.Undo();
        s.ws.Redo();
    }
    state.counters["per_step_ms"] =
        benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoAfterRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// A size-300 brush fed at 120 Hz along a long stroke: the time of AddPoint
// itself, and the longest refresh of a batch on the GUI thread.
void BM_BrushAt120Hz(benchmark::State& state)
{
    Session s;
    s.filter->setPenSize(300);
    const SizeT<int> size = imageSize();
    const int points = smoke() ? 20 : 240;
    qint64 addNs = 0;
    qint64 addCpuNs = 0;
    int added = 0;
    for (auto _ : state) {
        QElapsedTimer feed;
        feed.start();
        for (int i = 0; i < points; ++i) {
            Larkfen::NodeInfo node;
            node.phase = i == 0 ? Larkfen::PhaseStrokeStart
                                : (i + 1 == points ? Larkfen::PhaseStrokeEnd : Larkfen::PhaseStrokePoint);
            node.x = double(size.width) * (0.1 + 0.8 * i / points);
            node.y = double(size.height) * 0.5 + 40.0 * ((i % 8) - 4);
            QElapsedTimer t;
            t.start();
            const qint64 cpu = threadCpuNs();
            s.filter->AddPoint(node);
            addNs += t.nsecsElapsed();
            addCpuNs += threadCpuNs() - cpu;
            ++added;
            // 120 Hz: the next point comes 8.3 ms later; the loop runs meanwhile.
            while (feed.nsecsElapsed() < qint64(i + 1) * 8333333)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        while (s.filter->transactionOpen() || s.filter->JobInProcessing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        s.ws.Undo();
        state.ResumeTiming();
    }
    state.counters["addpoint_us"] = added ? double(addNs) / added / 1e3 : 0.0;
    state.counters["addpoint_cpu_us"] = added ? double(addCpuNs) / added / 1e3 : 0.0;
    state.counters["refresh_max_ms"] = double(s.filter->refreshMaxNs) / 1e6;
    state.counters["refresh_max_cpu_ms"] = double(s.filter->refreshMaxCpuNs) / 1e6;
}
BENCHMARK(BM_BrushAt120Hz)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Kept to the end of the process: the offscreen platform's screens
    // outlive the application.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
