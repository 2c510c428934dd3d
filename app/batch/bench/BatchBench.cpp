// The batch's costs on real photographs (Debian's mate-backgrounds, made into
// test files by ImageMagick): load and save of a 24-megapixel mosaic through
// the format manager as JPEG (quality 90) and as TIFF against libjpeg-turbo's
// and libtiff's own bare loops in the same run, with djpeg, cjpeg and tiffcp
// as a cross-check; a batch of 50 photographs in PNG mode against the same
// per-file work in a plain loop ("overhead_ms" per image); and the scan of
// 10,000 files. LARKFEN_BENCH_SMOKE shrinks every size.
#include "app/batch/BatchRetouchThread.h"
#include "app/batch/tests/BatchTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/bench/PeerThreads.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::FileFormat::FileFormatManager;
using Qorva::Document::FileFormat::FileSaveOptionsJpeg;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}

const QString kBackgrounds = QStringLiteral("/usr/share/backgrounds/mate/nature/");

// Held to one core, ImageMagick runs one thread too (its children inherit
// the limits set here).
[[maybe_unused]] const bool kPeersOnOneCore = PeerThreads::PassOneCoreToChildren();

bool Magick(const QStringList& arguments)
{
    QStringList limited;
    if (PeerThreads::OnOneCore())
        limited << "-limit"
                << "thread"
                << "1";
    QProcess convert;
    convert.start(QStringLiteral("convert"), limited + arguments);
    return convert.waitForFinished(300000) && convert.exitCode() == 0;
}

// The mosaic and its TIFF, made once per run.
struct Mosaic
{
    QTemporaryDir dir;
    QString jpeg, tiff;
    bool ok = false;

    Mosaic()
    {
        jpeg = dir.filePath("mosaic.jpg");
        tiff = dir.filePath("mosaic.tif");
        const QString size = Smoke() ? "600x400+0+0" : "6000x4000+0+0";
        QStringList args;
        // The smoke run decodes the backgrounds near a tenth of their size.
        if (Smoke())
            args << "-define"
                 << "jpeg:size=320x200";
        const char* const rows[3][3] = {{"Garden", "Aqua", "LadyBird"},
                                        {"TwoWings", "YellowFlower", "Wood"},
                                        {"Storm", "Blinds", "RainDrops"}};
        for (const auto& row : rows) {
            args << "(";
            for (const char* name : row)
                args << kBackgrounds + name + ".jpg";
            args << "+append"
                 << ")";
        }
        args << "-append"
             << "-crop" << size << "+repage"
             << "-quality"
             << "90" << jpeg;
        ok = Magick(args) && Magick({jpeg, "-depth", "8", "-compress", "none", tiff});
    }
};

Mosaic& TheMosaic()
{
    static Mosaic mosaic;
    return mosaic;
}

FileFormatManager& Manager()
{
    static FileFormatManager manager;
    manager.SetSilentMode(true);
    return manager;
}

bool LoadThroughManager(const QString& path, PixelPlane& plane)
{
    FileFormatManager::MetaDataPtr metadata(new Document::MetaData);
    return Manager().LoadPlane(path, plane, metadata, nullptr, nullptr);
}

void BM_ManagerLoad(benchmark::State& state, bool tiffFile)
{
    Mosaic& m = TheMosaic();
    if (!m.ok) return state.SkipWithError("ImageMagick could not make the mosaic");
    for (auto _ : state) {
        PixelPlane plane;
        if (!LoadThroughManager(tiffFile ? m.tiff : m.jpeg, plane)) return state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

void BM_ManagerSave(benchmark::State& state, bool tiffFile)
{
    Mosaic& m = TheMosaic();
    PixelPlane plane;
    if (!m.ok || !LoadThroughManager(m.jpeg, plane)) return state.SkipWithError("no mosaic");
    const QString target = m.dir.filePath(tiffFile ? "out.tif" : "out.jpg");
    FileFormatManager::MetaDataPtr metadata(new Document::MetaData);
    for (auto _ : state) {
        const FileFormatManager::OptionsPtr options = Manager().GetNativeSaveOptions(target, plane, metadata);
        if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(options.get())) jpeg->quality = 90;
        if (!options || !Manager().Save(options, nullptr)) return state.SkipWithError("save failed");
    }
}

void BM_LibjpegDecode(benchmark::State& state)
{
    Mosaic& m = TheMosaic();
    if (!m.ok) return state.SkipWithError("no mosaic");
    for (auto _ : state) {
        FILE* file = std::fopen(QFile::encodeName(m.jpeg).constData(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        std::vector<unsigned char> row(size_t(info.output_width) * info.output_components);
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
    }
}

// Encodes the decoded mosaic with the settings the JPEG writer uses (quality,
// full-resolution chroma, optimised Huffman tables); the file is forced to
// disk as the manager's commit forces its temporary file.
void BM_LibjpegEncode(benchmark::State& state)
{
    Mosaic& m = TheMosaic();
    QImage image(m.jpeg);
    if (!m.ok || image.isNull()) return state.SkipWithError("no mosaic");
    image = image.convertToFormat(QImage::Format_RGB888);
    const QByteArray target = QFile::encodeName(m.dir.filePath("bare.jpg"));
    for (auto _ : state) {
        FILE* file = std::fopen(target.constData(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = JDIMENSION(image.width());
        info.image_height = JDIMENSION(image.height());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        info.optimize_coding = TRUE;
        jpeg_set_quality(&info, 90, TRUE);
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<unsigned char*>(image.constScanLine(int(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fflush(file);
        ::fsync(fileno(file));
        std::fclose(file);
    }
}

void BM_LibtiffReadStrips(benchmark::State& state)
{
    Mosaic& m = TheMosaic();
    if (!m.ok) return state.SkipWithError("no mosaic");
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(QFile::encodeName(m.tiff).constData(), "r");
        std::vector<unsigned char> strip(size_t(TIFFStripSize(tif)));
        for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s)
            TIFFReadEncodedStrip(tif, s, strip.data(), tsize_t(-1));
        TIFFClose(tif);
    }
}

void BM_LibtiffWriteStrips(benchmark::State& state)
{
    Mosaic& m = TheMosaic();
    QImage image(m.jpeg);
    if (!m.ok || image.isNull()) return state.SkipWithError("no mosaic");
    image = image.convertToFormat(QImage::Format_RGB888);
    const QByteArray target = QFile::encodeName(m.dir.filePath("bare.tif"));
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(target.constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
        for (int y = 0; y < image.height(); ++y)
            TIFFWriteScanline(tif, const_cast<uchar*>(image.constScanLine(y)), uint32_t(y), 0);
        TIFFFlush(tif);
        ::fsync(TIFFFileno(tif));
        TIFFClose(tif);
    }
}

void BM_Tool(benchmark::State& state, const char* program, bool tiffFile)
{
    Mosaic& m = TheMosaic();
    if (!m.ok) return state.SkipWithError("no mosaic");
    QStringList args;
    const QString out = m.dir.filePath("tool.out");
    if (QString(program) == "djpeg") args << "-outfile" << out << m.jpeg;
    if (QString(program) == "cjpeg")
        args << "-quality"
             << "90"
             << "-outfile" << out << m.dir.filePath("ppm.ppm");
    if (QString(program) == "tiffcp") args << m.tiff << out;
    if (QString(program) == "cjpeg" && !QFile::exists(m.dir.filePath("ppm.ppm")))
        Magick({m.jpeg, m.dir.filePath("ppm.ppm")});
    (void)tiffFile;
    for (auto _ : state) {
        QProcess tool;
        tool.start(program, args);
        if (!tool.waitForFinished(300000) || tool.exitCode() != 0) return state.SkipWithError("tool failed");
    }
}

// 50 photographs of about 2.4 megapixels (smoke: 5 small ones) and a strokes
// file marking a small rectangle.
struct Photos
{
    QTemporaryDir dir;
    QString source, target, strokes;
    int count = Smoke() ? 5 : 50;
    bool ok = false;

    Photos()
    {
        source = dir.filePath("src");
        target = dir.filePath("dst");
        QDir().mkpath(source);
        QDir().mkpath(target);
        strokes = dir.filePath("marks.larkfen");
        const QString size = Smoke() ? "200x125!" : "1920x1200!";
        const char* const names[] = {"Garden", "Aqua", "LadyBird", "TwoWings", "YellowFlower"};
        ok = BatchTest::writeStrokes(strokes, 300, 200, QRect(140, 90, 12, 10));
        for (int i = 0; ok && i < 5; ++i)
            ok = Magick({"-define", "jpeg:size=" + size.chopped(1), kBackgrounds + names[i] + ".jpg",
                         "-resize", size, source + QString("/p%1.jpg").arg(i)});
        for (int i = 5; ok && i < count; ++i)
            ok = QFile::copy(source + QString("/p%1.jpg").arg(i % 5), source + QString("/p%1.jpg").arg(i));
    }
};

Photos& ThePhotos()
{
    static Photos photos;
    return photos;
}

class OpenRetouch : public BatchRetouchThread
{
public:
    using BatchRetouchThread::makeImage;
};

double PlainLoopSeconds(Photos& p)
{
    OpenRetouch job;
    BatchRetouchThread::readMask(p.strokes, job.mask);
    FileFormatManager manager;
    manager.SetSilentMode(true);
    ProgressData progress;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < p.count; ++i) {
        PixelPlane plane;
        FileFormatManager::MetaDataPtr metadata(new Document::MetaData);
        manager.LoadPlane(p.source + QString("/p%1.jpg").arg(i), plane, metadata, nullptr, &progress);
        job.makeImage(plane, progress, job.errorText);
        const auto options =
            manager.GetNativeSaveOptions(p.target + QString("/p%1.png").arg(i), plane, metadata);
        manager.Save(options, &progress);
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_BatchPngMode(benchmark::State& state)
{
    Photos& p = ThePhotos();
    if (!p.ok) return state.SkipWithError("ImageMagick could not make the photographs");
    double batchSeconds = 0, loopSeconds = 0;
    for (auto _ : state) {
        BatchRetouchThread thread;
        BatchRetouchThread::readMask(p.strokes, thread.mask);
        thread.sourceDir = p.source;
        thread.targetDir = p.target;
        thread.saveMode = 5;
        QElapsedTimer timer;
        timer.start();
        thread.start();
        thread.wait();
        batchSeconds += timer.nsecsElapsed() / 1e9;
        if (!thread.result) return state.SkipWithError(qPrintable(thread.errorText));
        state.PauseTiming();
        loopSeconds += PlainLoopSeconds(p);
        state.ResumeTiming();
    }
    state.counters["overhead_ms"] =
        benchmark::Counter((batchSeconds - loopSeconds) * 1000.0 / p.count / double(state.iterations()));
    state.counters["images"] = p.count;
}

// Reads the strokes file at path as the batch reads it, without a photo's
// size, and expects it taken or refused: peak_MB is the most the read held
// above what was resident before it.
void readStrokesWhole(benchmark::State& state, const QString& path, bool taken = true)
{
    long peak = 0;
    for (auto _ : state) {
        TestSupport::resetPeak();
        const long before = TestSupport::currentKiB();
        DataChannel map;
        if (BatchRetouchThread::readMask(path, map) != taken)
            return state.SkipWithError("the strokes file was not taken as expected");
        peak = std::max(peak, TestSupport::peakKiB() - before);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["file_KB"] = double(QFileInfo(path).size()) / 1024.0;
}

// A strokes file whose header claims 46,000 x 46,000 (2.1 GB) with the rows
// of 40,000 of them in its 1.8 MB of deflate, beside a valid 4,000 x 3,000
// map of the same coding; peak_MB is the resident growth of one read.
void BM_ReadStrokes(benchmark::State& state, bool claiming)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(claiming ? "claim.larkfen" : "valid.larkfen");
    if (!QFile::exists(path)) {
        const int side = Smoke() ? 2000 : 46000;
        const QByteArray bytes = claiming ? BatchTest::strokesClaiming(side, side, side / 46 * 40)
                                          : BatchTest::strokesClaiming(4000, 3000, 3000);
        if (!BatchTest::writeText(path, bytes)) return state.SkipWithError("cannot write the strokes file");
    }
    readStrokesWhole(state, path, !claiming);
}

// A strokes file of one row of 4,096 whose stream goes on past the row with
// 1 GB of zeros in 1 MB of deflate (smoke: 16 MB): the toolkit's whole read
// inflates it all to find the stream's end, and so does the read by rows.
void BM_ReadStrokesLongStream(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath("long-stream.larkfen");
    if (!QFile::exists(path) &&
        !BatchTest::writeText(path, BatchTest::strokesClaiming(4096, 1, Smoke() ? 4096 : 262144)))
        return state.SkipWithError("cannot write the strokes file");
    readStrokesWhole(state, path);
}

// A valid flat strokes file of 46,340 x 46,340 (2.15 GB of map in 2 MB of
// deflate), read as the batch reads it, without a photo's size; with
// interlace, whose passes cross every tile seven times. peak_MB as above.
void BM_ReadFlatStrokes(benchmark::State& state, bool interlaced)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(interlaced ? "flat-interlaced.larkfen" : "flat.larkfen");
    const int side = Smoke() ? 2000 : 46340;
    if (!QFile::exists(path) &&
        !BatchTest::writeText(path, BatchTest::flatPng(side, side, 3, 8, 1, interlaced)))
        return state.SkipWithError("cannot write the strokes file");
    readStrokesWhole(state, path);
}

void BM_Scan(benchmark::State& state)
{
    // 100 folders of 100 empty files (smoke: 10 folders), made once.
    static QTemporaryDir dir;
    const int folders = Smoke() ? 10 : 100, files = 100;
    static bool made = false;
    for (int f = 0; !made && f < folders; ++f) {
        const QString folder = dir.filePath(QString("f%1").arg(f));
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i)
            QFile(folder + QString("/img_%1.jpg").arg(i)).open(QIODevice::WriteOnly);
    }
    made = true;
    const QStringList patterns =
        BatchThread::namePatterns(Manager().SupportedExtensions(FileFormatManager::LoadAction));
    for (auto _ : state) {
        std::set<BatchThread::FileId> ids;
        const auto nodes = BatchThread::scanFolders(dir.path(), /*subdirs=*/true, patterns, &ids);
        benchmark::DoNotOptimize(nodes.size());
    }
    state.counters["files"] = folders * files;
}

} // namespace

BENCHMARK_CAPTURE(BM_ManagerLoad, jpeg, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool, djpeg, "djpeg", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ManagerSave, jpeg90, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool, cjpeg, "cjpeg", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ManagerLoad, tiff, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtiffReadStrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ManagerSave, tiff, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtiffWriteStrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Tool, tiffcp, "tiffcp", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchPngMode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStrokes, valid_4000x3000, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStrokes, claiming_46000x46000, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadStrokesLongStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFlatStrokes, flat_46340x46340, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadFlatStrokes, flat_interlaced_46340x46340, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The retouching filter is a QObject of a GUI application.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
