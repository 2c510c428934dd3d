// Time per operation of the direct retouching tools on a 24-megapixel RGB
// 16-bit photograph-sized image: the spot remover with the default size 30
// with "Fast Processing" on as the filter starts, and the linear retouch
// along a 500-pixel line over a selected scratch with it on (the second
// argument 1: the search at a reduced scale) and off (0: at full scale).
// LARKFEN_BENCH_SMOKE=1 uses a small image.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/tools/LarkfenLine.h"
#include "retouch/tools/LarkfenSpot.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

// Without the variable getenv gives null and the full-size image is used; values other than
// exactly "1" count the same as unset.
bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && std::strcmp(s, "1") == 0;
}

SizeT<int> imageSize()
{
    return smoke() ? SizeT<int>(640, 480) : SizeT<int>(6000, 4000);
}

// Smooth shading plus fine grain, so that source searches see texture.
PixelPlane photograph(SizeT<int> size)
{
    const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
    PixelPlane plane(rgb, ChannelTypeUInt16, size);
    const PixelFormat format(rgb, ChannelTypeUInt16);
    std::vector<unsigned short> row(std::size_t(size.width) * 3);
    // The fixed start value gives the same grain on each run, so timings compare on equal pixels.
    // The unsigned arithmetic wraps by definition.
    unsigned state = 12345u;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < 3; ++c) {
                state = state * 1664525u + 1013904223u;
                const float shade = 20000.0f + 12000.0f * std::sin(float(x) * 0.003f + float(c)) *
                                                   std::cos(float(y) * 0.002f);
                // Shade stays within 8000 to 32000 and the grain, from the state's top byte, adds
                // 0 to 2040. The sum is at most 34040, so the cast to 16 bits can't overflow.
                row[std::size_t(x) * 3 + c] = static_cast<unsigned short>(shade + float(state >> 24) * 8.0f);
            }
        setData(plane, RectT<int>(0, y, size.width, y + 1), row.data(), unsigned(row.size() * 2), format);
    }
    return plane;
}

// The benchmarks share this one instance, built on the first call. Each calls it ahead of its
// timed loop, so making the picture isn't measured, and settings changed by one benchmark stay for
// the next unless put back.
LarkfenEngineData& filter()
{
    static LarkfenEngineData f;
    static bool ready = false;
    if (!ready) {
        f.workPlane = photograph(imageSize());
        f.strokeMap = DataChannel(f.workPlane.size(), ChannelTypeUInt8);
        f.coarsening = true;
        // Set last, so an exception while building leaves the flag false and the next call builds
        // again.
        ready = true;
    }
    return f;
}

void BM_SpotRemover(benchmark::State& state)
{
    LarkfenEngineData& f = filter();
    optSpot = int(state.range(0));
    std::srand(1);
    const SizeT<int> size = f.workPlane.size();
    int k = 0;
    for (auto _ : state) {
        // Strides through the image with a margin of 100 pixels at the borders. At 6000 x 4000, k
        // = 6 gives x = 100 + 5982 % 5800 = 282 and y = 100 + 3678 = 3778.
        const PointT<int> p(100 + (k * 997) % (size.width - 200), 100 + (k * 613) % (size.height - 200));
        ++k;
        benchmark::DoNotOptimize(LarkfenSpot(&f, p));
    }
    f.dirtyRegion.SetEmpty();
}
BENCHMARK(BM_SpotRemover)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LinearRetouch(benchmark::State& state)
{
    LarkfenEngineData& f = filter();
    const int length = int(state.range(0));
    optLine = OptLine{true, 4, 2};
    f.coarsening = state.range(1) != 0;
    const SizeT<int> size = f.workPlane.size();
    // Centres the line: 500 pixels in a width of 6000 run from x = 2750 to 3250 at y = 2000. In
    // the small image they run from 70 to 570.
    const int x0 = (size.width - length) / 2, y = size.height / 2;
    const unsigned char selected = StrokeSelected;
    for (auto _ : state) {
        // Painting the selection is kept out of the measured time.
        state.PauseTiming();
        // A 3-pixel scratch under the line, selected afresh for every run.
        f.strokeMap.fillRect(RectT<int>(x0 + 10, y - 1, x0 + length - 10, y + 2), &selected);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            LarkfenLine(&f, std::vector<PointT<int>>{PointT<int>(x0, y), PointT<int>(x0 + length, y)}));
    }
    f.dirtyRegion.SetEmpty();
    // Back to the value filter() set, since the spot benchmark uses the same data and doesn't set
    // it itself.
    f.coarsening = true;
}
BENCHMARK(BM_LinearRetouch)->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMillisecond);

void BM_LinearRetouchDiagonal(benchmark::State& state)
{
    LarkfenEngineData& f = filter();
    const int length = int(state.range(0));
    optLine = OptLine{true, 4, 2};
    f.coarsening = state.range(1) != 0;
    const SizeT<int> size = f.workPlane.size();
    const int x0 = size.width / 4, y0 = size.height / 4;
    // The step along each axis: 500 / 1.414 gives 353, a line about 499 pixels long. In the small
    // image it ends at (513, 473), still inside 640 x 480.
    const int d = int(float(length) / std::sqrt(2.0f));
    for (auto _ : state) {
        state.PauseTiming();
        const unsigned char selected = StrokeSelected;
        // One three-pixel run per row, moved right by one each time, makes the slanted scratch; it
        // stops short of both line ends.
        for (int i = 5; i < d - 5; ++i)
            f.strokeMap.fillRect(RectT<int>(x0 + i - 1, y0 + i, x0 + i + 2, y0 + i + 1), &selected);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            LarkfenLine(&f, std::vector<PointT<int>>{PointT<int>(x0, y0), PointT<int>(x0 + d, y0 + d)}));
    }
    f.dirtyRegion.SetEmpty();
    f.coarsening = true;
}
BENCHMARK(BM_LinearRetouchDiagonal)->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
