// The demosaic routines on a 6000 x 4000 mosaic of a photograph, each against
// the floor of one getData and one setData per row of the plane; the Bayer
// and the 6 x 6 routine also against the reference raw developer's
// interpolation on the same mosaic as DNG (its time with interpolation minus
// its time for the bare raw dump, both writing 16-bit TIFF to a pipe).
// LARKFEN_BENCH_SMOKE shrinks the plane.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/tests/MosaicDng.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::Document::FileFormat::CameraSensor;

// Full scale of the synthetic samples: an 8-bit 255 becomes 16000. The DNG is written with the
// same white level.
constexpr unsigned int kWhite = 16000;
const char* kPhoto = "/usr/share/wallpapers/FallenLeaf/contents/images/2560x1600.jpg";

// The variable's presence decides, whatever its value. It must not change during a run, because
// Photo keeps the size it first saw while ReferenceInterpolation asks again.
SizeT<int> PlaneSize()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? SizeT<int>(300, 200) : SizeT<int>(6000, 4000);
}

// The photograph scaled to the plane, 0 .. kWhite per channel.
const QImage& Photo()
{
    // Loaded and scaled once, so every mosaic comes from the same pixels and the decoding stays
    // out of the timed loops.
    static const QImage photo = [] {
        const SizeT<int> size = PlaneSize();
        QImage image(kPhoto);
        // Without the photograph the benchmarks still run, on a flat grey of the plane's size.
        if (image.isNull()) {
            image = QImage(size.width, size.height, QImage::Format_RGB888);
            image.fill(Qt::gray);
        }
        // Three bytes per pixel is the layout that the x * 3 + colour indexing below relies on.
        return image.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    }();
    return photo;
}

using ColourAt = std::function<int(int x, int y)>;

// One sample per photosite, taken from the colour byte that the pattern function names, which must
// be 0 to 2. A byte of 128 becomes 128 * 16000 / 255 = 8031.
std::vector<unsigned short> Samples(const ColourAt& colour)
{
    const QImage& photo = Photo();
    std::vector<unsigned short> m(std::size_t(photo.width()) * photo.height());
    for (int y = 0; y < photo.height(); ++y) {
        const uchar* line = photo.constScanLine(y);
        for (int x = 0; x < photo.width(); ++x)
            m[std::size_t(y) * photo.width() + x] =
                (unsigned short)(line[x * 3 + colour(x, y)] * kWhite / 255);
    }
    return m;
}

// Spreads the samples over a three-channel plane: each pixel carries a value in its own filter
// colour and zero in the other two, as the demosaic routines are handed it.
PixelPlane Mosaic(const ColourAt& colour)
{
    const QImage& photo = Photo();
    const auto m = Samples(colour);
    std::vector<unsigned short> v(m.size() * 3, 0);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            v[(std::size_t(y) * photo.width() + x) * 3 + colour(x, y)] =
                m[std::size_t(y) * photo.width() + x];
    const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
    PixelPlane plane(rgb, ChannelTypeUInt16, SizeT<int>(photo.width(), photo.height()));
    // The stride is in bytes: three channels of two bytes make 6 per pixel.
    setData(plane, plane.bounds(), v.data(), unsigned(photo.width() * 6),
            PixelFormat(rgb, ChannelTypeUInt16));
    return plane;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

// Six rows of six codes, with 20 greens, 8 reds and 8 blues. The samples, the routine's pattern
// and the DNG are all derived from this table, so they cannot disagree.
const std::vector<int> kSix = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                               1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};

// The parities add up to the colour: row 0 runs 0 1 and row 1 runs 1 2.
int Bayer(int x, int y)
{
    return (x & 1) + (y & 1);
}
int Six(int x, int y)
{
    return kSix[std::size_t((y % 6) * 6 + x % 6)];
}
// Odd columns are green; even ones alternate red and blue along the row and swap on the next. Row
// 0 runs 0 1 2 1 and row 1 runs 2 1 0 1, the pattern BM_FujiDeMosaic passes.
int Fuji(int x, int y)
{
    return (x & 1) ? 1 : (((y + x / 2) & 1) ? 2 : 0);
}
// A 2 x 2 pattern with each column doubled: row 0 runs 0 0 1 1 and row 1 runs 1 1 2 2.
// BM_FujiDeMosaicEXR therefore passes the undoubled codes.
int Exr(int x, int y)
{
    return ((x / 2) & 1) ? ((y & 1) ? 2 : 1) : ((y & 1) ? 1 : 0);
}

// Runs a routine on a fresh copy of the mosaic per iteration.
void RunRoutine(benchmark::State& state, const PixelPlane& mosaic,
                const std::function<void(PixelPlane&)>& routine)
{
    for (auto _ : state) {
        // The routines work in place, so each iteration needs an untouched mosaic; the clock is
        // paused to keep the copy out of the result.
        state.PauseTiming();
        PixelPlane plane(mosaic);
        state.ResumeTiming();
        routine(plane);
        benchmark::ClobberMemory();
    }
    // Items are input pixels, 24 million per iteration at full size, so the rates of the routines
    // and the row floor compare directly.
    state.SetItemsProcessed(state.iterations() * mosaic.width() * mosaic.height());
}

// Each row is written back just as it was read, so one plane serves every iteration and no copy
// has to be excluded from the time.
void BM_RowFloor(benchmark::State& state)
{
    PixelPlane plane = Mosaic(Bayer);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, /*withAlpha=*/false),
                             ChannelTypeUInt16);
    std::vector<unsigned short> row(std::size_t(plane.width()) * 3);
    for (auto _ : state) {
        for (int y = 0; y < plane.height(); ++y) {
            getData(plane, RectT<int>(0, y, plane.width(), y + 1), row.data(), unsigned(plane.width() * 6),
                    format);
            setData(plane, RectT<int>(0, y, plane.width(), y + 1), row.data(), unsigned(plane.width() * 6),
                    format);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * plane.width() * plane.height());
}

void BM_DeMosaic(benchmark::State& state)
{
    // Eight rows of two codes, row by row, repeating the layout that Bayer gives the samples. The
    // two must change together.
    const QByteArray pattern = Bytes({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
    RunRoutine(state, Mosaic(Bayer), [&](PixelPlane& p) { CameraSensor::DeMosaic(p, pattern, nullptr); });
}

void BM_FujiDeMosaic6x6(benchmark::State& state)
{
    QByteArray pattern;
    for (int c : kSix)
        pattern.append(char(c));
    RunRoutine(state, Mosaic(Six),
               [&](PixelPlane& p) { CameraSensor::FujiDeMosaic6x6(p, pattern, nullptr); });
}

void BM_FujiDeMosaic(benchmark::State& state)
{
    const QByteArray pattern = Bytes({0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1});
    RunRoutine(state, Mosaic(Fuji), [&](PixelPlane& p) { CameraSensor::FujiDeMosaic(p, pattern, nullptr); });
}

void BM_FujiDeMosaicEXR(benchmark::State& state)
{
    const QByteArray pattern = Bytes({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
    RunRoutine(state, Mosaic(Exr),
               [&](PixelPlane& p) { CameraSensor::FujiDeMosaicEXR(p, pattern, nullptr); });
}

void BM_GCMYDeMosaic(benchmark::State& state)
{
    const QImage& photo = Photo();
    const ChannelSet gcmy(4, ChannelGreen, ChannelCyan, ChannelMagenta, ChannelYellow);
    PixelPlane mosaic(gcmy, ChannelTypeUInt16, SizeT<int>(photo.width(), photo.height()));
    std::vector<unsigned short> v(std::size_t(photo.width()) * photo.height() * 4, 0);
    for (int y = 0; y < photo.height(); ++y) {
        const uchar* line = photo.constScanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            // The position in the 2 x 2 cell is the channel index, 0 to 3. The photograph has
            // three colours, so the fourth channel borrows byte 0 through c % 3.
            const int c = (y & 1) * 2 + (x & 1);
            v[(std::size_t(y) * photo.width() + x) * 4 + c] =
                (unsigned short)(line[x * 3 + (c % 3)] * kWhite / 255);
        }
    }
    // Four channels of two bytes make a stride of 8 bytes per pixel.
    setData(mosaic, mosaic.bounds(), v.data(), unsigned(photo.width() * 8),
            PixelFormat(gcmy, ChannelTypeUInt16));
    const QByteArray pattern = Bytes({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3});
    RunRoutine(state, mosaic, [&](PixelPlane& p) { CameraSensor::GCMYDeMosaic(p, pattern, nullptr); });
}

void BM_Turn45(benchmark::State& state)
{
    // The mosaic goes in without being demosaiced, since the resampling does the same arithmetic
    // whatever the samples hold. The routine swaps in a plane of another size, 4243 x 5657 for
    // 6000 x 4000, while the item count stays that of the input.
    RunRoutine(state, Mosaic(Bayer), [](PixelPlane& p) { CameraSensor::Turn45(p, nullptr); });
}

// The reference developer's interpolation time: its full development minus
// its raw dump, both to a pipe; skipped when it is not installed.
void ReferenceInterpolation(benchmark::State& state, const ColourAt& colour, int rows, int cols,
                            const std::vector<int>& codes)
{
    // Removes the DNG when it goes out of scope, so it has to outlive every run below.
    QTemporaryDir dir;
    const QString dng = dir.filePath("mosaic.dng");
    const SizeT<int> size = PlaneSize();
    // Writing happens before the loop and is not timed. The codes must describe the layout of the
    // colour function, or the reference would interpolate the wrong colours.
    if (!writeMosaicDng(dng, size.width, size.height, Samples(colour), rows, cols, codes, kWhite)) {
        state.SkipWithError("cannot write the DNG");
        return;
    }
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start("dcraw", args + QStringList{dng});
        // A program that does not start, crashes, returns an error or takes longer than ten
        // minutes yields -1, which the loop turns into a skipped benchmark.
        const bool ok =
            p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return ok ? double(timer.nsecsElapsed()) * 1e-9 : -1.0;
    };
    for (auto _ : state) {
        // Both runs share process start, reading and 16-bit TIFF output, so the subtraction
        // cancels these: 9.0 s against 1.5 s counts as 7.5 s. Whatever else the full development
        // does beyond the dump stays in the figure.
        const double full = run({"-q", "3", "-4", "-T", "-c"});
        const double dump = run({"-D", "-4", "-T", "-c"});
        if (full < 0 || dump < 0) {
            state.SkipWithError("the reference developer did not run");
            return;
        }
        // Timing noise could make the dump the slower run, above all on the small plane; the floor
        // keeps the reported time positive.
        state.SetIterationTime(std::max(full - dump, 1e-9));
    }
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void BM_ReferenceAHD(benchmark::State& state)
{
    // The 2 x 2 codes are the smallest repeat of the Bayer layout, matching BM_DeMosaic's samples.
    ReferenceInterpolation(state, Bayer, 2, 2, {0, 1, 1, 2});
}

void BM_Reference6x6(benchmark::State& state)
{
    ReferenceInterpolation(state, Six, 6, 6, kSix);
}

} // namespace

BENCHMARK(BM_RowFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeMosaic)->Unit(benchmark::kMillisecond);
// Manual time makes the library report the difference set by SetIterationTime. The fixed count
// limits the benchmark to two iterations, which is four runs of the external program.
BENCHMARK(BM_ReferenceAHD)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_FujiDeMosaic6x6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference6x6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_FujiDeMosaic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FujiDeMosaicEXR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GCMYDeMosaic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn45)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
