// Opening TIFF files: LoadData of a three-page LZW file (24 megapixels a page,
// 8-bit RGB, with the 256-pixel thumbnail directory the application writes;
// small under LARKFEN_BENCH_SMOKE) against a libtiff loop in this process
// that decodes the same pages strip by strip, and LoadThumbnail of a
// one-page file with a thumbnail directory against LoadPlane of it.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/tiff/FileFormatTiff.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cmath>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
quint32 Width()
{
    return Smoke() ? 192 : 6000;
}
quint32 Height()
{
    return Smoke() ? 128 : 4000;
}

// Smooth shading with fine grain, different per page, like photographs.
void WritePage(TIFF* tiff, quint32 width, quint32 height, quint32 subfileType, int page)
{
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, subfileType);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 20);
    std::vector<quint8> row(size_t(width) * 3);
    quint32 seed = 12345u + quint32(page);
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const double fx = double(x) / width, fy = double(y) / height;
            const double base[3] = {128 + 100 * std::sin(6.0 * fx + 2.0 * fy + page),
                                    128 + 90 * std::cos(4.0 * fy - 3.0 * fx),
                                    128 + 80 * std::sin(9.0 * fx * fy)};
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = quint8(std::min(255, std::max(0, int(base[c]) + grain)));
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFWriteDirectory(tiff);
}

struct Files
{
    Files()
    {
        pages = dir.filePath("pages.tif");
        single = dir.filePath("single.tif");
        TIFF* tiff = TIFFOpen(QFile::encodeName(pages).constData(), "w");
        for (int page = 0; page < 3; ++page)
            WritePage(tiff, Width(), Height(), FILETYPE_PAGE, page);
        WritePage(tiff, 256, 256 * Height() / Width(), FILETYPE_REDUCEDIMAGE, 0);
        TIFFClose(tiff);
        tiff = TIFFOpen(QFile::encodeName(single).constData(), "w");
        WritePage(tiff, Width(), Height(), 0, 0);
        WritePage(tiff, 256, 256 * Height() / Width(), FILETYPE_REDUCEDIMAGE, 0);
        TIFFClose(tiff);
    }
    QTemporaryDir dir;
    QString pages, single;
};

const Files& TestFiles()
{
    static const Files files;
    return files;
}

void BM_LoadData(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        QFile file(TestFiles().pages);
        snapshots_t snapshots;
        if (!format.LoadData(&file, snapshots, nullptr)) state.SkipWithError("LoadData failed");
        benchmark::DoNotOptimize(snapshots.snapshots.size());
    }
}

// The same full-resolution pages decoded by libtiff alone, strip by strip.
void BM_LibtiffPages(benchmark::State& state)
{
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(QFile::encodeName(TestFiles().pages).constData(), "r");
        std::vector<quint8> strip(size_t(TIFFStripSize(tiff)));
        for (int page = 0; page < 3; ++page) {
            TIFFSetDirectory(tiff, tdir_t(page));
            for (tstrip_t s = 0; s < TIFFNumberOfStrips(tiff); ++s)
                TIFFReadEncodedStrip(tiff, s, strip.data(), tmsize_t(-1));
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(strip.data());
    }
}

void BM_LoadThumbnail(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        QFile file(TestFiles().single);
        QImage image;
        if (!format.LoadThumbnail(&file, image, 256, nullptr)) state.SkipWithError("LoadThumbnail failed");
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_LoadPlane(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        QFile file(TestFiles().single);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        if (!format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("LoadPlane failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

int Repetitions()
{
    return Smoke() ? 1 : 5;
}

BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions())->ReportAggregatesOnly(true);
BENCHMARK(BM_LibtiffPages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadThumbnail)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPlane)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
