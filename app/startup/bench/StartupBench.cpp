// Start-up and opening of the whole program, each beside a yardstick
// measured in the same run:
// - from the start-up call to the first painted frame without an image,
//   beside a bare Qt Widgets program with one QOpenGLWidget (goal: within 3x),
//   and the shutdown after it (goal: under 0.5 s). The bare program stops at
//   its widget's first paintGL, which comes before the window's first composed
//   frame; a second run of it waits, as the program's case does, for the
//   exposed window and a repaint, so that the same end point is compared too;
// - from a file-open event for a large JPEG to the first complete frame,
//   beside djpeg decoding the same file (goal: under 2 s for 24 megapixels).
// Needs a display: CTest runs it on the virtual X server with small sizes.
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/mainwindow/PluginUI.h"
#include "app/startup/LarkfenStartup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QImage>
#include <QOpenGLWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// A private home, so that the program's settings and logs stay out of the user's.
QTemporaryDir& home()
{
    static QTemporaryDir folder;
    static bool set = [] {
        qputenv("HOME", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (folder.path() + QStringLiteral("/cache")).toLocal8Bit());
        return true;
    }();
    (void)set;
    return folder;
}

class FirstFrameWidget : public QOpenGLWidget
{
public:
    bool painted = false;

protected:
    void paintGL() override { painted = true; }
};

// The bare program, run in a process of its own: a QApplication made after
// the program's own in the same process cannot start the X connection
// again, so the repetitions could not be interleaved. It prints the seconds
// from its start-up call to its widget's first paintGL or, with
// untilExposed, to the repaint after the window was exposed.
int bareFirstFrame(bool untilExposed)
{
    QElapsedTimer timer;
    timer.start();
    int argc = 1;
    char name[] = "bare";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FirstFrameWidget widget;
    widget.resize(790, 600);
    widget.show();
    if (!QTest::qWaitFor([&] { return widget.painted; }, 60000)) return 1;
    if (untilExposed) {
        if (!QTest::qWaitForWindowExposed(&widget, 60000)) return 1;
        widget.repaint();
    }
    std::printf("%.9f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}

constexpr char kBareArgument[] = "--bare-first-frame";
constexpr char kBareExposedArgument[] = "--bare-exposed-frame";

void runBareProgram(benchmark::State& state, const char* argument)
{
    for (auto _ : state) {
        QProcess bare;
        bare.start(QStringLiteral("/proc/self/exe"), {QString::fromLatin1(argument)});
        if (!bare.waitForFinished(120000) || bare.exitStatus() != QProcess::NormalExit ||
            bare.exitCode() != 0)
            return state.SkipWithError("the bare program never painted a frame");
        bool ok = false;
        const double seconds = bare.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok) return state.SkipWithError("the bare program printed no time");
        state.SetIterationTime(seconds);
    }
}

void BM_BareOpenGLWidgetProgram(benchmark::State& state)
{
    runBareProgram(state, kBareArgument);
}

void BM_BareOpenGLWidgetProgramExposed(benchmark::State& state)
{
    runBareProgram(state, kBareExposedArgument);
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    home();
    double shutdown = 0;
    for (auto _ : state) {
        QElapsedTimer timer, closing;
        timer.start();
        int argc = 1;
        char name[] = "larkfen";
        char* argv[] = {name, nullptr};
        double shown = 0;
        const char* failed = nullptr;
        Qorva::runLarkfen(argc, argv, [&](PluginUI& w) {
            if (QTest::qWaitForWindowExposed(&w, 60000)) {
                w.repaint();
                shown = timer.nsecsElapsed() / 1e9;
            } else {
                failed = "the main window was never shown";
            }
            closing.start();
            w.close();
        });
        if (failed) return state.SkipWithError(failed);
        shutdown += closing.nsecsElapsed() / 1e9;
        state.SetIterationTime(shown);
    }
    state.counters["shutdown_s"] = benchmark::Counter(shutdown / double(state.iterations()));
}

QString largeJpeg()
{
    const int width = smoke() ? 600 : 6000, height = smoke() ? 400 : 4000;
    const QString path = home().path() + QStringLiteral("/large_%1x%2.jpg").arg(width).arg(height);
    if (QFileInfo::exists(path)) return path;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3) & 255);
    }
    image.save(path, "JPEG", 90);
    return path;
}

void BM_DjpegDecode(benchmark::State& state)
{
    const QString file = largeJpeg();
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("djpeg (libjpeg-turbo-progs) is not installed");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(djpeg, {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// Sends the shown window a file-open event and waits for the first complete
// frame, the seconds of which go to opened. Returns the step that timed out,
// or nullptr.
const char* openToCompleteFrame(PluginUI& w, const QString& file, const QString& name, double& opened)
{
    if (!QTest::qWaitForWindowExposed(&w, 60000)) return "the main window was never shown";
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::postEvent(&w, new QFileOpenEvent(file));
    if (!QTest::qWaitFor([&] { return w.windowTitle().contains(name) && !PluginUI::isLoading(); }, 600000))
        return "the JPEG never finished opening";
    Qorva::GPU::FastViewport* viewport = w.imageWindow()->MasterFastViewport();
    // Complete: the textures of the view are all loaded.
    if (!QTest::qWaitFor([&] { return viewport->Scheduler().Pending() == 0; }, 600000))
        return "the view's textures never all loaded";
    viewport->grabFramebuffer();
    opened = timer.nsecsElapsed() / 1e9;
    return nullptr;
}

void BM_OpenEventToCompleteFrame(benchmark::State& state)
{
    home();
    const QString file = largeJpeg();
    const QString name = QFileInfo(file).fileName();
    for (auto _ : state) {
        int argc = 1;
        char program[] = "larkfen";
        char* argv[] = {program, nullptr};
        double opened = 0;
        const char* failed = nullptr;
        Qorva::runLarkfen(argc, argv, [&](PluginUI& w) {
            failed = openToCompleteFrame(w, file, name, opened);
            w.workSpace().ClearChangedStatus(w.workSpace().Title());
            w.close();
        });
        if (failed) return state.SkipWithError(failed);
        state.SetIterationTime(opened);
    }
}

} // namespace

BENCHMARK(BM_BareOpenGLWidgetProgram)
    ->UseManualTime()
    ->Iterations(smoke() ? 1 : 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpenGLWidgetProgramExposed)
    ->UseManualTime()
    ->Iterations(smoke() ? 1 : 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstFrame)
    ->UseManualTime()
    ->Iterations(smoke() ? 1 : 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DjpegDecode)->UseManualTime()->Iterations(smoke() ? 1 : 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEventToCompleteFrame)
    ->UseManualTime()
    ->Iterations(smoke() ? 1 : 3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kBareArgument) == 0) return bareFirstFrame(/*untilExposed=*/false);
    if (argc == 2 && std::strcmp(argv[1], kBareExposedArgument) == 0)
        return bareFirstFrame(/*untilExposed=*/true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
