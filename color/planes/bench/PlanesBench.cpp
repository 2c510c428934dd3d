// Speed of the planes and pyramids against the flat loops they replace:
// building a pyramid level against a flat 2 x 2 box reduction, interleaved
// access against a flat interleaving loop, and assignment of an unchanged
// image against one atomic increment per tile.
#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

// Full sizes are the default: smoke mode needs the variable to be exactly "1", so "true" or an
// empty value does not turn it on. The null test comes first because getenv returns null for an
// unset variable, and strcmp must not be given that.
bool smoke()
{
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

// In smoke mode the argument is ignored: side(8192) and side(4096) both give 512. Benchmarks meant
// to be compared pass the same argument, so they still work on equal sizes.
int side(int full)
{
    return smoke() ? 512 : full;
}

const ChannelSet RGB(3, ChannelRed, ChannelGreen, ChannelBlue);
const ChannelSet RGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);

// A non-uniform pattern written in strips of 64 rows through interleaved access.
void fillPattern(PixelPlane& p, const ChannelSet& set)
{
    const PixelFormat format(set, ChannelTypeUInt8);
    // Holds 64 whole rows, and each pass hands over a rectangle of 64 rows. The sides used here
    // (512, 4096, 8192) are multiples of 64, so the last strip ends exactly at the plane's bottom.
    std::vector<std::uint8_t> strip(std::size_t(p.width()) * 64 * format.pixelSize);
    for (int top = 0; top < p.height(); top += 64) {
        // k * 31 alone repeats every 256 bytes, which would make all rows of a strip equal, as a
        // row is a multiple of 512 bytes long. The k >> 9 term shifts the values every 512 bytes.
        // For top 64 and k 512 the sum is 15872 + 448 + 1 = 16321, stored as 193.
        for (std::size_t k = 0; k < strip.size(); ++k)
            strip[k] = std::uint8_t(k * 31 + top * 7 + (k >> 9));
        setData(p, RectT<int>(0, top, p.width(), top + 64), strip.data(),
                unsigned(p.width() * format.pixelSize), format);
    }
}

void BM_FlatBoxReduction(benchmark::State& state)
{
    // n is even, so each output pixel has a full 2 x 2 block and the loops need no border case.
    const int n = side(8192), h = n / 2;
    std::vector<std::vector<std::uint8_t>> src(3, std::vector<std::uint8_t>(std::size_t(n) * n));
    for (auto& plane : src)
        for (std::size_t k = 0; k < plane.size(); ++k)
            plane[k] = std::uint8_t(k * 31 + (k >> 13));
    std::vector<std::vector<std::uint8_t>> dst(3, std::vector<std::uint8_t>(std::size_t(h) * h));
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t* s = src[c].data();
            std::uint8_t* d = dst[c].data();
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* a = s + std::size_t(2 * y) * n;
                const std::uint8_t* b = a + n;
                std::uint8_t* o = d + std::size_t(y) * h;
                // The four bytes are added as int, at most 1020, so nothing wraps before the
                // shift. The shift rounds down: 1, 2, 2, 2 add up to 7 and give 1.
                for (int x = 0; x < h; ++x)
                    o[x] = std::uint8_t((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) >> 2);
            }
        }
        benchmark::DoNotOptimize(dst[0].data());
    }
}
BENCHMARK(BM_FlatBoxReduction)->Unit(benchmark::kMillisecond);

// Level 1 is built once before the loop, so the timed passes are rebuilds of a level that already
// exists.
void BM_PyramidLevelOne(benchmark::State& state)
{
    const int n = side(8192);
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(n, n));
    fillPattern(plane, RGB);
    DataPyramid pyramid(plane);
    // Lets go of the channels this plane shares with the pyramid, so the writes in the loop do not
    // meet a second owner.
    plane = PixelPlane();
    pyramid.internalValidateLevel(1);
    for (auto _ : state) {
        // Marking the tiles stale is kept out of the measurement; only the rebuild is timed.
        state.PauseTiming();
        for (Channel id : RGB)
            pyramid.channelWriteOnly(id); // invalidates every derived tile
        state.ResumeTiming();
        pyramid.internalValidateLevel(1);
        benchmark::DoNotOptimize(pyramid.level(1).validTiles().data());
    }
}
BENCHMARK(BM_PyramidLevelOne)->Unit(benchmark::kMillisecond);

void BM_FlatInterleave(benchmark::State& state)
{
    const int n = side(4096);
    const std::size_t count = std::size_t(n) * n;
    std::vector<std::vector<std::uint8_t>> planes(4, std::vector<std::uint8_t>(count, 7));
    std::vector<std::uint8_t> flat(count * 4);
    for (auto _ : state) {
        // Read: planar to interleaved; write: interleaved to planar.
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                flat[4 * i + c] = planes[c][i];
        benchmark::DoNotOptimize(flat.data());
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                planes[c][i] = flat[4 * i + c];
        benchmark::DoNotOptimize(planes[0].data());
    }
}
BENCHMARK(BM_FlatInterleave)->Unit(benchmark::kMillisecond);

// One iteration is a full round trip, like the two loops of BM_FlatInterleave, so the two times
// compare directly.
void BM_InterleavedGetSetData(benchmark::State& state)
{
    const int n = side(4096);
    PixelPlane plane(RGBA, ChannelTypeUInt8, SizeT<int>(n, n));
    fillPattern(plane, RGBA);
    const PixelFormat format(RGBA, ChannelTypeUInt8);
    std::vector<std::uint8_t> flat(std::size_t(n) * n * 4);
    const RectT<int> all(0, 0, n, n);
    for (auto _ : state) {
        getData(plane, all, flat.data(), unsigned(n * 4), format);
        benchmark::DoNotOptimize(flat.data());
        setData(plane, all, flat.data(), unsigned(n * 4), format);
    }
}
BENCHMARK(BM_InterleavedGetSetData)->Unit(benchmark::kMillisecond);

void BM_AtomicPerTile(benchmark::State& state)
{
    const int n = side(8192);
    // One counter per tile and channel: a side of 8192 gives 128 * 128 * 3 = 49152, a side of 512
    // gives 192.
    const std::size_t tiles = std::size_t((n + 63) / 64) * ((n + 63) / 64) * 3;
    std::unique_ptr<std::atomic<int>[]> counts(new std::atomic<int>[tiles]);
    // Before C++20 a default-initialised atomic holds no value, so each counter is set before the
    // first increment.
    for (std::size_t i = 0; i < tiles; ++i)
        counts[i].store(0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < tiles; ++i)
            counts[i].fetch_add(1, std::memory_order_relaxed);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AtomicPerTile)->Unit(benchmark::kMicrosecond);

void BM_AssignUnchangedPlane(benchmark::State& state)
{
    const int n = side(8192);
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(n, n));
    fillPattern(plane, RGB);
    DataPyramid pyramid(plane);
    pyramid.internalValidateLevel(0);
    // Two planes of equal content whose channel objects differ but share every
    // tile, as a freshly composited result does: each assignment compares tiles.
    PixelPlane other(plane);
    for (Channel id : RGB)
        other.channelReadWrite(id);
    const PixelPlane* planes[2] = {&plane, &other};
    int turn = 0;
    for (auto _ : state) {
        // The index flips before use, so the first pass assigns other to a pyramid made from
        // plane. Taking turns means each assignment meets channel objects unlike those held;
        // repeating one plane would let equal pointers settle it.
        pyramid = *planes[turn ^= 1];
        benchmark::DoNotOptimize(pyramid.pendingRegion().rects.data());
    }
}
BENCHMARK(BM_AssignUnchangedPlane)->Unit(benchmark::kMicrosecond);

void BM_FastUpdateUnchangedPlane(benchmark::State& state)
{
    const int n = side(8192);
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(n, n));
    fillPattern(plane, RGB);
    DataPyramid pyramid(plane);
    pyramid.internalValidateLevel(0);
    // An empty region tells FastUpdate that no area changed, in contrast to
    // BM_AssignUnchangedPlane, where the assignment has to find that out.
    const tRegion<int> none;
    for (auto _ : state) {
        pyramid.FastUpdate(plane, none);
        benchmark::DoNotOptimize(pyramid.pendingRegion().rects.data());
    }
}
BENCHMARK(BM_FastUpdateUnchangedPlane)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
