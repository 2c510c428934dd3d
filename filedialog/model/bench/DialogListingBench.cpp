// Listing a folder of JPEG files: the dialog's model against Qt's file-system
// model, and reading every file's image properties against one plain loop;
// and the memory a folder of a crafted file, or of every file of the fuzz
// corpora, costs the listing and keeps.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/bench/BenchSupport.h"
#include "formats/manager/FileFormatManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include <unistd.h>

using namespace Qorva::Document::FileFormat;

using DialogBench::copyCorporaInto;
using DialogBench::cpuSeconds;
using DialogBench::GapMeter;
using DialogBench::memoryAfterTheWork;
using DialogBench::resetPeakMemory;
using DialogBench::serveUntil;
using DialogBench::smokeOr;
using DialogBench::statusMegabytes;

namespace {

const int SmallFolder = smokeOr(5000, 200);
const int LargeFolder = smokeOr(20000, 400);

// One folder per size, made once before any benchmark runs: copies of one
// small JPEG, written back to the disk, so that no benchmark shares the
// machine with the writing of another's folder.
std::map<int, std::unique_ptr<QTemporaryDir>>& folders()
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    return made;
}

void makeFolders(std::initializer_list<int> counts)
{
    for (const int count : counts) {
        auto& dir = folders()[count];
        if (dir) continue;
        dir.reset(new QTemporaryDir);
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkYellow);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        // Written directly: a copy goes through a temporary file and a rename for each.
        for (int i = 0; i < count; ++i) {
            QFile file(dir->filePath(QStringLiteral("img%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
                qFatal("cannot make the folder");
        }
    }
    ::sync();
}

QString folderOf(int count)
{
    return folders().at(count)->path();
}

// Whether the first count rows under root are all there and in ascending
// order of their names. Stops at the first row out of place.
bool allRowsSorted(const QAbstractItemModel& model, const QModelIndex& root, int count)
{
    if (model.rowCount(root) < count) return false;
    QString previous;
    for (int row = 0; row < count; ++row) {
        QString name = model.index(row, 0, root).data().toString();
        if (row > 0 && name < previous) return false;
        previous = std::move(name);
    }
    return true;
}

// Sleeps in an event loop, as the application's does, until done() holds;
// it is asked again after each of the model's changes and each signal of
// sender given. A loop polling without pause would take a core from the
// model's threads.
template <typename Sender = QObject, typename Signal = decltype(&QObject::destroyed)>
void waitUntil(QAbstractItemModel& model, const std::function<bool()>& done, Sender* sender = nullptr,
               Signal signal = &QObject::destroyed)
{
    if (done()) return;
    QEventLoop loop;
    const auto check = [&] {
        if (done()) loop.quit();
    };
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, check);
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, &loop, check);
    QObject::connect(&model, &QAbstractItemModel::modelReset, &loop, check);
    if (sender) QObject::connect(sender, signal, &loop, check);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Both models are made and destroyed with the clock paused: their set-up
// (the format registry, the icon provider) and their teardown (joining the
// work threads, freeing the nodes) are not listing.
void BM_ListingDialogModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    qint64 gap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<QorvaFileSystemModel>();
        state.ResumeTiming();
        GapMeter meter;
        model->setRootPath(path);
        const QPersistentModelIndex root = model->index(path);
        waitUntil(*model, [&] { return allRowsSorted(*model, root, count); });
        gap = std::max(gap, meter.longest);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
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
        auto model = std::make_unique<QFileSystemModel>();
        state.ResumeTiming();
        bool loaded = false;
        QObject::connect(model.get(), &QFileSystemModel::directoryLoaded,
                         [&](const QString& p) { loaded |= p == path; });
        const QPersistentModelIndex root = model->setRootPath(path);
        waitUntil(
            *model, [&] { return loaded && allRowsSorted(*model, root, count); }, model.get(),
            &QFileSystemModel::directoryLoaded);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = count;
}

void BM_PropertiesDialogModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<QorvaFileSystemModel>();
        state.ResumeTiming();
        int read = 0;
        QEventLoop loop;
        QObject::connect(model.get(), &QorvaFileSystemModel::UpdateIndex, &loop, [&] {
            if (++read >= count) loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        model->setRootPath(path);
        if (read < count) loop.exec();
        if (read < count) state.SkipWithError("not every file was read");
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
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

// A CRW file of heaps nested three deep, a hundred entries to a directory,
// all starting where the root heap does, whose innermost records are texts
// naming their whole heap of zero bytes: every byte a string.
QByteArray textRecordsCrw(int size)
{
    const auto word = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto longWord = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const int fanout = 100, directoryBytes = 2 + 10 * fanout + 4;
    QByteArray heap(size - 26 - 4 * directoryBytes, '\0');
    const quint32 innermost = quint32(heap.size() + directoryBytes);
    quint32 inner = innermost;
    for (int level = 0; level < 4; ++level) {
        const quint32 directory = quint32(heap.size());
        heap += word(quint16(fanout));
        for (int i = 0; i < fanout; ++i)
            heap += word(level == 0 ? 0x0900 : quint16(0x3100 + i)) + longWord(inner) + longWord(0);
        heap += longWord(directory);
        inner = quint32(heap.size());
    }
    return QByteArray("II", 2) + longWord(26) + QByteArray("HEAPCCDR", 8) + QByteArray(12, '\0') + heap;
}

// The memory of a listing of a folder of one 16 MB CRW file of text records
// beside two small JPEG files: the peak while its properties are read, and
// what stays resident once the readers' work has ended.
void BM_CraftedFolderMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray crw = textRecordsCrw(smokeOr(16 << 20, 1 << 20));
    QFile file(dir.filePath(QStringLiteral("texts.crw")));
    if (!file.open(QIODevice::WriteOnly) || file.write(crw) != crw.size()) qFatal("cannot write the file");
    file.close();
    const QString jpegs = folderOf(SmallFolder);
    for (const char* name : {"img000000.jpg", "img000001.jpg"})
        QFile::copy(jpegs + QLatin1Char('/') + QLatin1String(name), dir.filePath(QLatin1String(name)));
    double peak = 0, after = 0;
    for (auto _ : state) {
        resetPeakMemory();
        auto model = std::make_unique<QorvaFileSystemModel>();
        const QString path = dir.path();
        model->setRootPath(path);
        serveUntil([&] { return model->gatherer().memoryReturns() > 0; });
        memoryAfterTheWork(peak, after);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["resident_after_MB"] = after;
}

// The listing of a folder of every file of the fuzz corpora, each under the
// extension its format reads: the time until every property is read, the
// CPU it took, the peak and what stays resident once the readers' work has
// ended.
void BM_EveryCraftedFileFolderMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    const int count = copyCorporaInto(dir, &error);
    if (count < 0) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    double peak = 0, after = 0, wall = 0, cpu = 0;
    int read = 0;
    for (auto _ : state) {
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuSeconds();
        auto model = std::make_unique<QorvaFileSystemModel>();
        int readNow = 0;
        QObject::connect(&model->gatherer(), &QorvaFileInfoGatherer::ImageInfosRead,
                         [&](const std::vector<PFileExtInfo>& infos) { readNow += int(infos.size()); });
        const QString path = dir.path();
        model->setRootPath(path);
        const QPersistentModelIndex root = model->index(path);
        // Every file has its node, and so its image job, once its row is
        // there; the readers are done when none waits or is being read.
        serveUntil([&] {
            return model->rowCount(root) >= count && !model->gatherer().readsPending() &&
                   model->gatherer().memoryReturns() > 0;
        });
        wall = double(clock.elapsed()) / 1000.0;
        cpu = cpuSeconds() - cpuBefore;
        read = readNow;
        if (model->rowCount(root) < count || model->gatherer().readsPending())
            state.SkipWithError("the readers did not end");
        memoryAfterTheWork(peak, after);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = count;
    // Those whose properties the formats read; the others were refused.
    state.counters["read"] = read;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["peak_MB"] = peak;
    state.counters["resident_after_MB"] = after;
}

} // namespace

BENCHMARK(BM_EveryCraftedFileFolderMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CraftedFolderMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingDialogModel)
    ->Arg(smokeOr(5000, 200))
    ->Arg(smokeOr(20000, 400))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ListingQtModel)
    ->Arg(smokeOr(5000, 200))
    ->Arg(smokeOr(20000, 400))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PropertiesDialogModel)->Arg(SmallFolder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PropertiesPlainLoop)->Arg(SmallFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    // Each benchmark and its peer take turns, repetition by repetition, so
    // that a change in the machine's load falls on both; a flag given on the
    // command line comes later and wins.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    makeFolders({SmallFolder, LargeFolder});
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
