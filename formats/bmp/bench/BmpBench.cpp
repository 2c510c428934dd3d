// Bitmap loading and saving of a deterministic 24-megapixel 24-bit image
// (small under LARKFEN_BENCH_SMOKE) against reading and writing the same
// bytes with QFile. Medians of 5 runs.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/bmp/FileFormatBMP.h"
#include "formats/options/FileSaveOptionsBMP.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

int Width()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? 192 : 6000;
}
int Height()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE") ? 128 : 4000;
}

const PixelPlane& Plane()
{
    static PixelPlane plane = [] {
        const int W = Width(), H = Height();
        std::vector<quint8> v(size_t(W) * H * 3);
        quint32 seed = 987;
        for (size_t i = 0; i < v.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            v[i] = quint8(128 + 100 * std::sin(double(i % (W * 3)) / 500.0) + (seed >> 29));
        }
        PixelPlane p(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                     Qorva::SizeT<int>(W, H));
        setData(p, p.bounds(), v.data(), unsigned(W * 3),
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
        return p;
    }();
    return plane;
}

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

QString Path()
{
    return Dir().filePath("bench.bmp");
}

bool SaveTo(const QString& path)
{
    FileFormatBMP format;
    Qorva::SmartPtr<FileSaveOptionsBMP> options(
        new FileSaveOptionsBMP(&format, ColorSpaceRGB, ChannelTypeUInt8, CapSave, {}, false));
    options->bitCount = 24;
    options->SetPlane(Plane());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&file);
    return format.Save(FileFormatBase::OptionsPtr(options.get()), nullptr);
}

void Save(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveTo(Path()));
}

void Load(benchmark::State& state)
{
    SaveTo(Path());
    for (auto _ : state) {
        QFile file(Path());
        FileFormatBMP format;
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
        benchmark::DoNotOptimize(plane.width());
    }
}

void QFileRead(benchmark::State& state)
{
    SaveTo(Path());
    for (auto _ : state) {
        QFile file(Path());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
}

void QFileWrite(benchmark::State& state)
{
    SaveTo(Path());
    QFile source(Path());
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        QFile file(Dir().filePath("copy.bmp"));
        file.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(file.write(bytes));
    }
}

} // namespace

BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QFileRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(QFileWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
