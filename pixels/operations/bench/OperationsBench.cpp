// The mix of two 8-bit planes through an 8-bit mask (the three-input
// interpolation) run by the tile-walking driver over whole channels, against a
// plain loop with the same formula over flat arrays: with coefficient 1 (the
// coefficient-free path) and with coefficient 0.6 (the general path). Then the
// same mix over a mask made of monotone tiles, which the driver settles by
// sharing input tiles, and over a mask of one mid value (one factor per piece).
// Last, a mask with 90% monotone tiles timed in one benchmark with the general
// path and an all-monotone mask, which gives what a monotone tile costs.
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using Ipol8 = DataProcessing_ipol3<-1, -1, -1, -1>;

int side()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 256 : 8192;
}

// Values that change from element to element, so that no tile is monotone.
std::uint8_t patternA(int x, int y)
{
    return static_cast<std::uint8_t>((x * 7 + y * 13 + (x >> 3) * 5) & 255);
}
std::uint8_t patternB(int x, int y)
{
    return static_cast<std::uint8_t>((x * 3 + y * 5 + 100) & 255);
}
std::uint8_t patternMask(int x, int y)
{
    return static_cast<std::uint8_t>((x * 11 + y * 3 + (y >> 2)) & 255);
}

DataChannel patternChannel(int n, std::uint8_t (*f)(int, int))
{
    DataChannel c(SizeT<int>(n, n), -1);
    for (int i = 0; i < c.tileCount(); ++i) {
        const RectT<int> r = c.tileRect(i);
        DataChannel::TileReadWrite w(&c, i);
        std::uint8_t* d = w.data();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                d[y * 64 + x] = f(r.left + x, r.top + y);
    }
    return c;
}

std::vector<std::uint8_t> patternArray(int n, std::uint8_t (*f)(int, int))
{
    std::vector<std::uint8_t> v(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            v[static_cast<size_t>(y) * n + x] = f(x, y);
    return v;
}

// Mask tiles monotone 0 and full in a checkerboard, or all one mid value.
DataChannel monotoneMask(int n, bool checkerboard)
{
    DataChannel c(SizeT<int>(n, n), -1);
    for (int i = 0; i < c.tileCount(); ++i) {
        const std::uint8_t v = !checkerboard ? 128 : ((i + i / c.tilesAcross()) & 1) ? 255 : 0;
        c.fillRect(c.tileRect(i), &v);
    }
    return c;
}

void runDriver(benchmark::State& state, float coeff, const DataChannel& mask)
{
    const int n = side();
    const DataChannel a = patternChannel(n, patternA);
    const DataChannel b = patternChannel(n, patternB);
    DataChannel result(SizeT<int>(n, n), -1);
    DataProcessingResult res;
    res.channel = &result;
    res.region = tRegion<int>(result.bounds());
    Ipol8 proc;
    proc.SetMasterCoeff(coeff);
    const DataProcessingArgument aa{&a, {0, 0}}, ab{&b, {0, 0}}, at{&mask, {0, 0}};
    DataProcessing(proc, res, aa, ab, at, nullptr); // result tiles become private once
    for (auto _ : state) {
        DataProcessing(proc, res, aa, ab, at, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) * n);
}

// Tiles 0 and full in a checkerboard, except every tenth tile, which varies.
DataChannel ninetyPercentMonotoneMask(int n)
{
    DataChannel c = patternChannel(n, patternMask);
    for (int i = 0; i < c.tileCount(); ++i) {
        if (i % 10 == 0) continue;
        const std::uint8_t v = ((i + i / c.tilesAcross()) & 1) ? 255 : 0;
        c.fillRect(c.tileRect(i), &v);
    }
    return c;
}

// Processor time of this thread: the ratios below stay meaningful on a
// machine busy with other work.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The mix at coefficient 1 through three masks in each iteration: every tile
// varying (the general path), 90% of the tiles monotone (the benchmark's
// time), every tile monotone. Each mask runs twice and the second run is
// timed, so that each meets the result tiles its own kind of run leaves
// (private for computed tiles, shared for settled ones). monotone_tile_speedup
// is what a varying tile costs over what a monotone one costs, measured on the
// all-monotone mask; ninety_percent_speedup is the general run's time over
// the 90% run's. Times are processor times of the driver's thread.
void BM_Ipol3NinetyPercentMonotoneMask(benchmark::State& state)
{
    const int n = side();
    const DataChannel a = patternChannel(n, patternA);
    const DataChannel b = patternChannel(n, patternB);
    const DataChannel masks[3] = {patternChannel(n, patternMask), ninetyPercentMonotoneMask(n),
                                  monotoneMask(n, /*checkerboard=*/true)};
    DataChannel result(SizeT<int>(n, n), -1);
    DataProcessingResult res;
    res.channel = &result;
    res.region = tRegion<int>(result.bounds());
    Ipol8 proc;
    proc.SetMasterCoeff(1.0f);
    const DataProcessingArgument aa{&a, {0, 0}}, ab{&b, {0, 0}};
    double seconds[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int m = 0; m < 3; ++m) {
            const DataProcessingArgument at{&masks[m], {0, 0}};
            DataProcessing(proc, res, aa, ab, at, nullptr);
            const double t0 = threadSeconds();
            DataProcessing(proc, res, aa, ab, at, nullptr);
            benchmark::ClobberMemory();
            const double t = threadSeconds() - t0;
            seconds[m] += t;
            if (m == 1) state.SetIterationTime(t);
        }
    }
    const double runs = double(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) * n);
    state.counters["general_ms"] = 1000.0 * seconds[0] / runs;
    state.counters["all_monotone_ms"] = 1000.0 * seconds[2] / runs;
    state.counters["monotone_tile_speedup"] = seconds[2] > 0 ? seconds[0] / seconds[2] : 0.0;
    state.counters["ninety_percent_speedup"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0.0;
}

void BM_Ipol3FastDriver(benchmark::State& state)
{
    runDriver(state, 1.0f, patternChannel(side(), patternMask));
}

void BM_Ipol3GeneralDriver(benchmark::State& state)
{
    runDriver(state, 0.6f, patternChannel(side(), patternMask));
}

void BM_Ipol3MonotoneMaskDriver(benchmark::State& state)
{
    runDriver(state, 1.0f, monotoneMask(side(), /*checkerboard=*/true));
}

void BM_Ipol3UniformWeightDriver(benchmark::State& state)
{
    runDriver(state, 1.0f, monotoneMask(side(), /*checkerboard=*/false));
}

// The flat loops compute what the processor computes on its two paths.
void runFlat(benchmark::State& state, float coeff)
{
    const int n = side();
    const auto a = patternArray(n, patternA);
    const auto b = patternArray(n, patternB);
    const auto t = patternArray(n, patternMask);
    std::vector<std::uint8_t> r(a.size());
    const std::uint32_t c = workingCoefficient<-1>(coeff);
    for (auto _ : state) {
        const size_t count = a.size();
        if (c == 255) {
            for (size_t i = 0; i < count; ++i)
                r[i] = Ipol3Pixel<-1, -1, -1, -1>(a[i], b[i], t[i]);
        } else {
            for (size_t i = 0; i < count; ++i) {
                const std::uint32_t f = (t[i] * c + 127u) / 255u;
                r[i] = static_cast<std::uint8_t>((a[i] * (255u - f) + b[i] * f + 127u) / 255u);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}

void BM_Ipol3FastFlat(benchmark::State& state)
{
    runFlat(state, 1.0f);
}

void BM_Ipol3GeneralFlat(benchmark::State& state)
{
    runFlat(state, 0.6f);
}

BENCHMARK(BM_Ipol3FastFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3FastDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3GeneralFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3GeneralDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3MonotoneMaskDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3UniformWeightDriver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ipol3NinetyPercentMonotoneMask)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
