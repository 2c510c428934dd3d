// Printing a 24-megapixel RGB document onto a PDF printer: the manager's tiled
// painting against Qt drawing the same image as one QImage on the same
// printer. Reports the peak resident growth of each (peak reset before each run).
#include "app/print/PrintMgr.h"

#include "color/planes/DataPyramid.h"
#include "color/planes/PixelPlane.h"
#include "pixels/testsupport/ResidentMemory.h"
#include "raster/qt/QImageBridge.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace Qorva::DataStorage;
using Qorva::GUI::PrintMgr;
using Qorva::TestSupport::currentKiB;
using Qorva::TestSupport::peakKiB;
using Qorva::TestSupport::resetPeak;

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform keeps its screen past the application's end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libQt5Gui.so\n";
}
#endif

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

QSize documentSize()
{
    return smoke() ? QSize(600, 400) : QSize(6000, 4000);
}

QImage makePhoto()
{
    const QSize size = documentSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    return image;
}

void setUpPrinter(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

void BM_PrintTiled(benchmark::State& state)
{
    QTemporaryDir dir;
    DataPyramid pyramid;
    {
        PixelPlane plane;
        QImage2DataStorage(plane, makePhoto(), false, false);
        pyramid = DataPyramid(plane);
    }
    PrintMgr mgr(pyramid);
    setUpPrinter(*mgr.printer(), dir.filePath("tiled.pdf"));
    mgr.setFractions(1.0, 0, 0);
    long growth = 0;
    for (auto _ : state) {
        const long before = currentKiB();
        resetPeak();
        benchmark::DoNotOptimize(mgr.Print());
        growth = std::max(growth, peakKiB() - before);
    }
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}
BENCHMARK(BM_PrintTiled)->Unit(benchmark::kMillisecond)->Iterations(smoke() ? 1 : 3);

void BM_PrintWholeQImage(benchmark::State& state)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, dir.filePath("whole.pdf"));
    // The one-piece draw converts the whole document into a QImage first, as
    // the manager's tiles are converted, so both sides pay for the conversion.
    DataPyramid pyramid;
    {
        PixelPlane plane;
        QImage2DataStorage(plane, makePhoto(), false, false);
        pyramid = DataPyramid(plane);
    }
    long growth = 0;
    for (auto _ : state) {
        const long before = currentKiB();
        resetPeak();
        QImage image;
        DataStorage2QImage(image, pyramid.level(0), false);
        QPainter painter(&printer);
        const QRect vp = painter.viewport();
        painter.setViewport(PrintMgr::targetRect(vp, image.width(), image.height(), 1.0, 0, 0));
        painter.setWindow(image.rect());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(0, 0, image);
        painter.end();
        growth = std::max(growth, peakKiB() - before);
    }
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}
BENCHMARK(BM_PrintWholeQImage)->Unit(benchmark::kMillisecond)->Iterations(smoke() ? 1 : 3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
