// Fill time against the size of the marked area: square holes of side 50 to
// 800 in the middle of a 12-megapixel synthetic photograph (smooth shading,
// stripes and grain), batch mode, default parameters, Fast Processing on.
// LARKFEN_BENCH_SMOKE=1 uses a small image and small holes.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && std::strcmp(s, "1") == 0;
}

struct Scene
{
    int w, h;
    PixelPlane plane;
    DataChannel emptyMap;
};

const Scene& scene()
{
    static const Scene s = [] {
        const int w = smoke() ? 600 : 4000, h = smoke() ? 500 : 3000;
        Scene sc{w, h,
                 PixelPlane(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8,
                            SizeT<int>(w, h)),
                 DataChannel(SizeT<int>(w, h), ChannelTypeUInt8)};
        std::mt19937 rng(1);
        std::vector<unsigned char> row(std::size_t(w) * 3);
        const PixelFormat rgb8(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float shade =
                    110.0f + 60.0f * std::sin(float(x) / 370.0f) * std::cos(float(y) / 530.0f);
                const float stripes = ((x + y / 3) / 23) % 2 ? 25.0f : -25.0f;
                for (int c = 0; c < 3; ++c) {
                    const float v = shade + stripes + float(int(rng() % 21) - 10) + 15.0f * float(c);
                    row[3 * std::size_t(x) + c] =
                        static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, v)));
                }
            }
            setData(sc.plane, RectT<int>(0, y, w, y + 1), row.data(), unsigned(row.size()), rgb8);
        }
        return sc;
    }();
    return s;
}

void BM_FillSquareHole(benchmark::State& state)
{
    const Scene& sc = scene();
    const int side = int(state.range(0));
    const RectT<int> hole((sc.w - side) / 2, (sc.h - side) / 2, (sc.w + side) / 2, (sc.h + side) / 2);
    std::vector<unsigned char> processed(std::size_t(hole.width()) * hole.height(), StrokeProcessed);
    for (auto _ : state) {
        state.PauseTiming();
        LarkfenEngineData filter;
        filter.workPlane = sc.plane; // shares the tiles; the fill copies those it writes
        filter.strokeMap = sc.emptyMap;
        setData(filter.strokeMap, hole, processed.data(), unsigned(hole.width()));
        ProgressData progress;
        RandomSource random(1);
        state.ResumeTiming();
        const bool ok = LarkfenCore(&filter, StrokeProcessed, hole, &progress, random);
        if (!ok) state.SkipWithError("fill failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["marked_px"] = double(hole.width()) * hole.height();
    state.counters["px_per_s"] = benchmark::Counter(double(hole.width()) * hole.height(),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void holeSides(benchmark::internal::Benchmark* b)
{
    if (smoke()) {
        b->Arg(20)->Arg(40);
        return;
    }
    for (int side : {50, 100, 200, 400, 800})
        b->Arg(side);
}

BENCHMARK(BM_FillSquareHole)->Apply(holeSides)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
