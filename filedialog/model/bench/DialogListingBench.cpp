// Listing a folder of JPEG files: the dialog's model against Qt's file-system
// model, and reading every file's image properties against one plain loop.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/bench/BenchSupport.h"
#include "formats/manager/FileFormatManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qorva::Document::FileFormat;

using DialogBench::GapMeter;
using DialogBench::smokeOr;

namespace {

// One folder per size, made once: copies of one small JPEG.
QString folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[count];
    if (!dir) {
        dir.reset(new QTemporaryDir);
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkYellow);
        const QString first = dir->filePath("img000000.jpg");
        image.save(first, "JPEG");
        for (int i = 1; i < count; ++i) QFile::copy(first, dir->filePath(QStringLiteral("img%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
    }
    return dir->path();
}


void BM_ListingDialogModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    qint64 gap = 0;
    for (auto _ : state) {
        // Timed from setRootPath: the model's own set-up (its format registry) is not listing.
        state.PauseTiming();
        QorvaFileSystemModel model;
        state.ResumeTiming();
        GapMeter meter;
        model.setRootPath(path);
        while (model.rowCount(model.index(path)) < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        gap = std::max(gap, meter.longest);
    }
    state.counters["files"] = count;
    state.counters["longest_gui_gap_ms"] = double(gap);
}

void BM_ListingQtModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        QFileSystemModel model;
        state.ResumeTiming();
        bool loaded = false;
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, [&](const QString& p) { loaded |= p == path; });
        const QModelIndex root = model.setRootPath(path);
        while (!loaded || model.rowCount(root) < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["files"] = count;
}

void BM_PropertiesDialogModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        QorvaFileSystemModel model;
        state.ResumeTiming();
        int read = 0;
        QObject::connect(&model, &QorvaFileSystemModel::UpdateIndex, [&] { ++read; });
        model.setRootPath(path);
        while (read < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void BM_PropertiesPlainLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    FileFormatManager formats;
    formats.SetSilentMode(true);
    for (auto _ : state) {
        int read = 0;
        for (QDirIterator it(path, QDir::Files); it.hasNext();) {
            ImageInfoStruct info{};
            read += formats.GetImageInfo(it.next(), info) ? 1 : 0;
        }
        if (read != count) state.SkipWithError("not every file was read");
    }
}

} // namespace

BENCHMARK(BM_ListingDialogModel)->Arg(smokeOr(5000, 200))->Arg(smokeOr(20000, 400))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingQtModel)->Arg(smokeOr(5000, 200))->Arg(smokeOr(20000, 400))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PropertiesDialogModel)->Arg(smokeOr(5000, 200))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PropertiesPlainLoop)->Arg(smokeOr(5000, 200))->Unit(benchmark::kMillisecond)->Iterations(1);

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
