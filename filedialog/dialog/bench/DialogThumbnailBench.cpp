// Thumbnails of a folder of JPEG files with stored 160 x 120 thumbnails: the
// dialog's thumbnail view (first paint showing rows, every thumbnail, the
// visible ones first, the GUI kept responsive) against a list view in icon
// mode over Qt's file-system model and one thread loading every thumbnail;
// and what a folder of every file of the fuzz corpora, and one of small
// JPEGs declaring huge pictures, cost the thumbnail view and keep.
#include "filedialog/dialog/FileDialogViews.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "filedialog/dialog/QorvaFileDialogForm.h"
#include "filedialog/dialog/tests/CraftedFolder.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/bench/BenchSupport.h"
#include "filedialog/places/HeaderWidget.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/manager/FileFormatManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QListView>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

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

// One folder per count: copies of a 1024 x 768 JPEG whose EXIF block holds a
// 160 x 120 thumbnail written by exiftool. Empty when exiftool is missing.
QString folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[count];
    if (!dir) {
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) return QString();
        dir.reset(new QTemporaryDir);
        QImage image(1024, 768, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        QImage thumb(160, 120, QImage::Format_RGB888);
        thumb.fill(Qt::darkRed);
        const QString thumbPath = dir->filePath("thumb.jpeg");
        const QString first = dir->filePath("img000000.jpg");
        image.save(first, "JPEG");
        thumb.save(thumbPath, "JPEG");
        const int rc =
            QProcess::execute(QStringLiteral("exiftool"),
                              {"-q", "-overwrite_original", "-ThumbnailImage<=" + thumbPath, first});
        QFile::remove(thumbPath);
        if (rc != 0) return QString();
        for (int i = 1; i < count; ++i)
            QFile::copy(first, dir->filePath(QStringLiteral("img%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
    }
    return dir->path();
}

void BM_DialogThumbnails(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    if (path.isEmpty()) {
        state.SkipWithError("exiftool is missing");
        return;
    }
    double firstPaintMs = 0, allMs = 0, gap = 0, othersBeforeVisible = 0, updatesPerFile = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The dialog reopens the folder it last showed: without its saved
        // state every iteration opens the folder for the first time.
        QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString())
            .remove(QStringLiteral("FileDialog"));
        QorvaFileDialog dialog(nullptr);
        dialog.setViewMode(QorvaFileDialog::Thumbnails);
        dialog.header()->SetValue(96);
        dialog.resize(778, 466);
        dialog.show();
        QCoreApplication::processEvents();
        QStringList visible;
        QSet<QString> done;
        int others = 0;
        int updates = 0;
        bool visibleDone = false;
        qint64 firstPaint = -1;
        QElapsedTimer clock;
        const QMetaObject::Connection paintSeen = QObject::connect(
            dialog.form()->thumbView, &FileDialogThumbView::SendFileList, [&](const QStringList& paths) {
                // The folder shown before may still paint its own files.
                if (firstPaint < 0 && !paths.isEmpty() && QFileInfo(paths.first()).absolutePath() == path) {
                    firstPaint = clock.elapsed();
                    visible = paths;
                }
            });
        const QMetaObject::Connection updateSeen = QObject::connect(
            &dialog.thumbnailProvider(), &FileIconProvider::UpdateThumbnail, [&](const QString& file) {
                done.insert(file);
                ++updates;
                if (visibleDone) return;
                if (!visible.contains(file)) ++others;
                visibleDone =
                    !visible.isEmpty() && std::all_of(visible.begin(), visible.end(),
                                                      [&](const QString& v) { return done.contains(v); });
            });
        state.ResumeTiming();
        GapMeter meter;
        clock.start();
        // Waits in an event loop that sleeps between events, as the
        // application's does: a polling loop would take half of a single
        // core from the loaders.
        QEventLoop loop;
        QObject::connect(&dialog.thumbnailProvider(), &FileIconProvider::UpdateThumbnail, &loop, [&] {
            if (done.size() >= count) loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        dialog.setDirectory(path);
        if (done.size() < count) loop.exec();
        allMs = clock.elapsed();
        firstPaintMs = firstPaint;
        gap = meter.longest;
        othersBeforeVisible = others;
        updatesPerFile = double(updates) / count;
        if (done.size() < count) state.SkipWithError("not every thumbnail arrived");
        // Larger sizes are still loading: their reports must not reach the
        // counters of this iteration, which go before the dialog does.
        QObject::disconnect(paintSeen);
        QObject::disconnect(updateSeen);
    }
    state.counters["files"] = count;
    state.counters["first_paint_ms"] = firstPaintMs;
    state.counters["all_thumbnails_ms"] = allMs;
    state.counters["others_before_visible"] = othersBeforeVisible;
    state.counters["longest_gui_gap_ms"] = gap;
    state.counters["updates_per_file"] = updatesPerFile;
}

void BM_QtIconViewFirstPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    if (path.isEmpty()) {
        state.SkipWithError("exiftool is missing");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QFileSystemModel model;
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setIconSize(QSize(96, 96));
        view.setGridSize(QSize(116, 116));
        view.setModel(&model);
        view.resize(600, 400);
        view.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bool loaded = false;
        QObject::connect(&model, &QFileSystemModel::directoryLoaded,
                         [&](const QString& p) { loaded |= p == path; });
        QEventLoop loop;
        const auto check = [&] {
            if (loaded && model.rowCount(view.rootIndex()) > 0) loop.quit();
        };
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, check);
        QObject::connect(&model, &QFileSystemModel::rowsInserted, &loop, check);
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        view.setRootIndex(model.setRootPath(path));
        check();
        if (!loaded || model.rowCount(view.rootIndex()) == 0) loop.exec();
        view.viewport()->repaint();
    }
    state.counters["files"] = count;
}

void BM_ThumbnailLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString path = folderOf(count);
    if (path.isEmpty()) {
        state.SkipWithError("exiftool is missing");
        return;
    }
    FileFormatManager formats;
    formats.SetSilentMode(true);
    for (auto _ : state) {
        int loaded = 0;
        for (QDirIterator it(path, QDir::Files); it.hasNext();) {
            QImage image;
            loaded += formats.LoadThumbnail(it.next(), image, 160, nullptr) ? 1 : 0;
        }
        if (loaded != count) state.SkipWithError("not every thumbnail was loaded");
    }
    state.counters["files"] = count;
}

// The dialog's thumbnail view of the folder at path, which holds count
// files: the time until every property is read and every thumbnail loaded
// or refused, the CPU it took, the peak and what stays resident once the
// readers' and loaders' work has ended.
void measureThumbnails(benchmark::State& state, const QString& path, int count)
{
    double before = 0, peak = 0, after = 0, wall = 0, cpu = 0, thumbnails = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QSettings(QSettings::UserScope, QStringLiteral("QorvaShared"), QString())
            .remove(QStringLiteral("FileDialog"));
        auto dialog = std::make_unique<QorvaFileDialog>(nullptr);
        dialog->setViewMode(QorvaFileDialog::Thumbnails);
        dialog->header()->SetValue(96);
        dialog->resize(778, 466);
        dialog->show();
        QCoreApplication::processEvents();
        int loaded = 0;
        QObject::connect(&dialog->thumbnailProvider(), &FileIconProvider::UpdateThumbnail,
                         [&](const QString& file) { loaded += file.startsWith(path) ? 1 : 0; });
        resetPeakMemory();
        before = statusMegabytes("VmRSS:");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuSeconds();
        dialog->setDirectory(path);
        QorvaFileSystemModel& model = *dialog->model();
        const QPersistentModelIndex root = model.index(path);
        const auto done = [&] {
            return model.rowCount(root) >= count && !model.gatherer().readsPending() &&
                   !dialog->thumbnailProvider().LoadsPending() && model.gatherer().memoryReturns() > 0 &&
                   dialog->thumbnailProvider().MemoryReturns() > 0;
        };
        serveUntil(done);
        wall = double(clock.elapsed()) / 1000.0;
        cpu = cpuSeconds() - cpuBefore;
        thumbnails = loaded;
        if (!done()) state.SkipWithError("the readers and loaders did not end");
        memoryAfterTheWork(peak, after);
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = count;
    state.counters["thumbnails"] = thumbnails;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    // The dialog shown, before it lists the folder.
    state.counters["resident_before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["resident_after_MB"] = after;
}

// A folder of every file of the fuzz corpora, each under the extension its
// format reads.
void BM_EveryCraftedFileThumbnailsMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    const int count = copyCorporaInto(dir, &error);
    if (count < 0) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    measureThumbnails(state, dir.path(), count);
}

// A folder of small JPEGs that declare huge pictures beside a small valid
// photograph: six progressive files of side x side (97 bytes each, whose
// coefficients libjpeg holds whole, 2 bytes a sample), one flat picture of
// that side whose EXIF thumbnail is such a file, and the valid 640 x 480.
void BM_DeclaredHugeJpegsThumbnailsMemory(benchmark::State& state)
{
    const quint16 side = quint16(state.range(0));
    QTemporaryDir dir;
    const QByteArray progressive = jpegcrafted::progressiveDeclaring(side, side, 0, /*arithmetic=*/true);
    const QByteArray flat = jpegcrafted::declaringSize(
        jpegtest::encode(8, 8, 1, JCS_GRAYSCALE, QByteArray(64, char(200)),
                         [](jpeg_compress_struct& info) { info.arith_code = TRUE; }),
        side);
    std::vector<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < 6; ++i)
        files.emplace_back(QStringLiteral("progressive%1.jpg").arg(i), progressive);
    files.emplace_back(QStringLiteral("thumbnail-of-its-sides.jpg"),
                       jpegcrafted::withExifThumbnail(flat, progressive));
    files.emplace_back(QStringLiteral("valid.jpg"),
                       jpegtest::encode(640, 480, 3, JCS_RGB, jpegtest::pattern(640, 480, 3)));
    for (const auto& file : files) {
        QFile out(dir.filePath(file.first));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()) {
            state.SkipWithError("cannot write the folder");
            return;
        }
    }
    measureThumbnails(state, dir.path(), int(files.size()));
    state.counters["side"] = side;
}

// The folder of the provider's test: four valid files beside every crafted
// kind that once cost the loaders minutes and gigabytes (range 0), or one of
// its files alone in a folder (range 1 + its place in the folder).
void BM_CraftedFolderThumbnails(benchmark::State& state)
{
    QTemporaryDir made;
    std::vector<CraftedFolder::File> files;
    if (!CraftedFolder::write(QDir(made.path()), files)) {
        state.SkipWithError("cannot write the folder");
        return;
    }
    const int which = int(state.range(0));
    if (which == 0) {
        measureThumbnails(state, made.path(), int(files.size()));
        return;
    }
    if (which > int(files.size())) {
        state.SkipWithError("no such file");
        return;
    }
    QTemporaryDir alone;
    const QString name = files[std::size_t(which - 1)].name;
    QFile::copy(made.filePath(name), alone.filePath(name));
    state.SetLabel(name.toStdString());
    measureThumbnails(state, alone.path(), 1);
}

// Files just under both caps listed before ordinary photographs, as a
// folder of crafted files beside a shoot: 50 progressive arithmetic JPEGs
// of 1,186 bytes declaring 18,000² (100 empty scans) before 15 photographs
// of 4000 x 3000, on four loaders. The seconds until every photograph has
// its thumbnail, and until the folder is done.
void BM_CostlyFilesBeforePhotographs(benchmark::State& state)
{
    QTemporaryDir dir;
    const int costly = int(state.range(0)), photographs = 15;
    const QByteArray crafted = jpegcrafted::progressiveDeclaring(18000, 18000, 100, /*arithmetic=*/true);
    const QByteArray photograph = jpegtest::encode(4000, 3000, 3, JCS_RGB, jpegtest::pattern(4000, 3000, 3));
    QStringList names;
    for (int i = 0; i < costly + photographs; ++i) {
        names.append(i < costly ? QStringLiteral("a-%1.jpg").arg(i, 3, 10, QLatin1Char('0'))
                                : QStringLiteral("b-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile out(dir.filePath(names.back()));
        const QByteArray& bytes = i < costly ? crafted : photograph;
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the folder");
            return;
        }
    }
    double photographsAt = 0, doneAt = 0, pastCost = 0, thumbnails = 0;
    for (auto _ : state) {
        FileIconProvider provider(nullptr, nullptr, 4);
        QList<QIcon> icons;
        for (const QString& name : names)
            icons.append(provider.icon(QFileInfo(dir.filePath(name))));
        int shown = 0;
        QElapsedTimer clock;
        QObject::connect(&provider, &FileIconProvider::UpdateThumbnail, [&](const QString& file) {
            ++thumbnails;
            if (QFileInfo(file).fileName().startsWith('b') && ++shown == photographs)
                photographsAt = double(clock.elapsed()) / 1000.0;
        });
        clock.start();
        provider.OnGetPaths(QStringList());
        serveUntil([&] { return !provider.LoadsPending() && provider.MemoryReturns() > 0; });
        doneAt = double(clock.elapsed()) / 1000.0;
        pastCost = provider.FilesPastTheirCost();
        if (shown < photographs) state.SkipWithError("a photograph kept its icon");
    }
    state.counters["photographs_s"] = photographsAt;
    state.counters["folder_s"] = doneAt;
    state.counters["thumbnails"] = thumbnails;
    state.counters["past_cost"] = pastCost;
}

} // namespace

BENCHMARK(BM_CraftedFolderThumbnails)
    ->DenseRange(0, smokeOr(12, 0))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_EveryCraftedFileThumbnailsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CostlyFilesBeforePhotographs)->Arg(smokeOr(50, 2))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeclaredHugeJpegsThumbnailsMemory)
    ->Arg(smokeOr(16384, 1024))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DialogThumbnails)->Arg(smokeOr(5000, 100))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtIconViewFirstPaint)->Arg(smokeOr(5000, 100))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThumbnailLoop)->Arg(smokeOr(5000, 100))->Unit(benchmark::kMillisecond)->Iterations(1);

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
    // The dialog keeps its state in the user's settings: a private folder.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
