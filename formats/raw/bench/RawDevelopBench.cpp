// The development steps on a 24-megapixel 16-bit RGB plane through the tiled
// store, each against the same work as a flat loop over three plain arrays:
// white balance and tone curve against a flat lookup loop, Transform against
// a flat 3 x 3 double loop, Rotate by code 6 against a flat transpose.
// LARKFEN_BENCH_SMOKE shrinks the plane.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/SampleTables.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorva::DataStorage;
using Qorva::SizeT;
using Qorva::Document::FileFormat::CameraSensor;
using Matrix = Qorva::MatrixDynamic<double>;

// Times CameraSensor steps on a PixelPlane and, next to them, plain loops that do comparable work
// on three vectors. Both sides start from the same samples: Sample feeds MakeArrays, whose arrays
// are used directly or written into a plane by MakePlane. Inputs are built before the timed loop.
// Steps that work in place take a new copy in each iteration, and that copying is part of the
// measured time. SetPixels runs after the loop, once the iteration count is final.
constexpr unsigned short kWhiteLevel = 16383;

SizeT<int> PlaneSize()
{
    // Only the presence of the variable is tested, so setting it to 0 also selects the small
    // plane.
    return std::getenv("LARKFEN_BENCH_SMOKE") ? SizeT<int>(300, 200) : SizeT<int>(6000, 4000);
}

unsigned short Sample(int x, int y, int c)
{
    // The modulus keeps samples in 0..16383, which the unchecked table lookups rely on. For x =
    // 5999, y = 3999, c = 2 the sum is 95980, which wraps to 14060.
    return (unsigned short)((x * 7 + y * 13 + c * 1000) % (kWhiteLevel + 1));
}

std::vector<std::vector<unsigned short>> MakeArrays()
{
    const SizeT<int> size = PlaneSize();
    std::vector<std::vector<unsigned short>> arrays(
        3, std::vector<unsigned short>(std::size_t(size.width) * size.height));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                arrays[std::size_t(c)][std::size_t(y) * size.width + x] = Sample(x, y, c);
    return arrays;
}

PixelPlane MakePlane()
{
    const SizeT<int> size = PlaneSize();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16, size);
    const auto arrays = MakeArrays();
    int c = 0;
    // Arrays are paired with channels by iteration order, so the colour filter must yield no more
    // than the three channels that MakeArrays fills. The last argument of setData is the row
    // stride in bytes, 12000 for a 6000-pixel row.
    for (Channel id : plane.channelSet(ChannelFilterColor)) {
        DataChannel* channel = plane.channelWriteOnly(id);
        setData(*channel, channel->bounds(), arrays[std::size_t(c++)].data(), unsigned(size.width) * 2);
    }
    return plane;
}

Matrix CameraMatrix()
{
    Matrix m(3, 3);
    // Row-major: the first three values are the weights that produce the first output.
    // BM_FlatMatrixLoop indexes its product the same way.
    const double v[9] = {0.45, 0.35, 0.15, 0.22, 0.7, 0.08, 0.02, 0.12, 0.66};
    std::copy(v, v + 9, m.data);
    return m;
}

void SetPixels(benchmark::State& state)
{
    const SizeT<int> size = PlaneSize();
    // One item is a pixel, not a sample, so the rates of all benchmarks compare directly. Widening
    // before the multiplication keeps the total out of int range limits.
    state.SetItemsProcessed(state.iterations() * std::int64_t(size.width) * size.height);
}

// White balance (one table per channel) and the tone curve, as a reader runs them.
void BM_WhiteBalanceAndToneCurve(benchmark::State& state)
{
    const PixelPlane source = MakePlane();
    const float multipliers[4] = {2.0f, 1.0f, 1.5f, 1.0f};
    const std::vector<unsigned short> black{64, 64, 64};
    CameraSensor sensor;
    sensor.whiteLevel = kWhiteLevel;
    sensor.BuildToneCurve();
    for (auto _ : state) {
        // The steps below modify the plane, so reusing one would balance samples that were already
        // balanced.
        PixelPlane plane(source);
        CameraSensor::SetWhiteBalance(plane, black, multipliers, nullptr);
        sensor.SetToneCurve(plane, nullptr);
        benchmark::DoNotOptimize(plane.width());
    }
    SetPixels(state);
}
// Wall time drives the iteration count and the rates, so work done on other threads would be
// counted too.
BENCHMARK(BM_WhiteBalanceAndToneCurve)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two lookups over three plain arrays, tables built per run as well.
void BM_FlatLookups(benchmark::State& state)
{
    const auto source = MakeArrays();
    CameraSensor sensor;
    sensor.whiteLevel = kWhiteLevel;
    // The tone curve is built once, ahead of timing, as in the plane version; the white balance
    // tables are constructed inside the loop.
    sensor.BuildToneCurve();
    const float multipliers[3] = {2.0f, 1.0f, 1.5f};
    for (auto _ : state) {
        auto arrays = source;
        for (int c = 0; c < 3; ++c) {
            const Qorva::Document::FileFormat::ProcessingWhiteBalance<-2> wb(multipliers[c], 64);
            const unsigned short* t = wb.table.data();
            for (unsigned short& v : arrays[std::size_t(c)])
                v = t[v];
            const unsigned short* tone = sensor.toneCurve.data();
            // The clamp limits the index to 16383 whatever the white balance table returned, so
            // toneCurve needs at least 16384 entries.
            for (unsigned short& v : arrays[std::size_t(c)])
                v = tone[std::min<unsigned short>(v, kWhiteLevel)];
        }
        benchmark::DoNotOptimize(arrays[0].data());
    }
    SetPixels(state);
}
BENCHMARK(BM_FlatLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Transform(benchmark::State& state)
{
    const PixelPlane source = MakePlane();
    CameraSensor sensor;
    sensor.whiteLevel = kWhiteLevel;
    // The matrix is set directly, so no white point or calibration has to be worked out first.
    sensor.cameraToXyz = CameraMatrix();
    for (auto _ : state) {
        PixelPlane plane(source);
        sensor.Transform(plane);
        benchmark::DoNotOptimize(plane.width());
    }
    SetPixels(state);
}
BENCHMARK(BM_Transform)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 3 x 3 double product per pixel over three plain arrays, in place.
void BM_FlatMatrixLoop(benchmark::State& state)
{
    const auto source = MakeArrays();
    Matrix srgb(3, 3);
    const double s[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                         0.033454,  0.0719453,  -0.2289914, 1.4052427};
    std::copy(s, s + 9, srgb.data);
    // The right-hand factor applies first: camera to XYZ, then XYZ to sRGB. Multiplying them once
    // here leaves a single 3 x 3 product per pixel.
    const Matrix m = srgb * CameraMatrix();
    for (auto _ : state) {
        auto arrays = source;
        unsigned short *r = arrays[0].data(), *g = arrays[1].data(), *b = arrays[2].data();
        for (std::size_t i = 0; i < arrays[0].size(); ++i) {
            // All three inputs are read before any output is written, because r, g and b are
            // overwritten in place and each output needs the old values.
            const double x0 = std::min(r[i], kWhiteLevel), x1 = std::min(g[i], kWhiteLevel),
                         x2 = std::min(b[i], kWhiteLevel);
            // The product has negative weights: m.data[1] is about -0.094, so a pure green of
            // 16383 gives about -1537 for red. Casting that straight to unsigned short would be
            // undefined, hence the saturating conversion.
            r[i] = Qorva::Document::FileFormat::saturateToUShort(m.data[0] * x0 + m.data[1] * x1 +
                                                                 m.data[2] * x2 + 0.5);
            g[i] = Qorva::Document::FileFormat::saturateToUShort(m.data[3] * x0 + m.data[4] * x1 +
                                                                 m.data[5] * x2 + 0.5);
            b[i] = Qorva::Document::FileFormat::saturateToUShort(m.data[6] * x0 + m.data[7] * x1 +
                                                                 m.data[8] * x2 + 0.5);
        }
        benchmark::DoNotOptimize(r);
    }
    SetPixels(state);
}
BENCHMARK(BM_FlatMatrixLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateCode6(benchmark::State& state)
{
    const PixelPlane source = MakePlane();
    for (auto _ : state) {
        // Without a new copy the second iteration would turn a plane that is already turned, with
        // width and height swapped.
        PixelPlane plane(source);
        CameraSensor::Rotate(plane, 6);
        benchmark::DoNotOptimize(plane.width());
    }
    SetPixels(state);
}
BENCHMARK(BM_RotateCode6)->Unit(benchmark::kMillisecond)->UseRealTime();

// Destination (h-1-y, x) of source (x, y) for three arrays, written row by row.
void BM_FlatTranspose(benchmark::State& state)
{
    const SizeT<int> size = PlaneSize();
    const int w = size.width, h = size.height;
    const auto source = MakeArrays();
    // Source is only read and target is fully overwritten, so both live outside the loop and no
    // copy is timed here.
    std::vector<std::vector<unsigned short>> target(3, std::vector<unsigned short>(std::size_t(w) * h));
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            const unsigned short* in = source[std::size_t(c)].data();
            unsigned short* out = target[std::size_t(c)].data();
            // In blocks that stay in the cache: the naive column walk misses
            // on every read and is no floor.
            constexpr int B = 64;
            // The target is h wide and w high, so by and dy run to w while bx and dx run to h. The
            // std::min bounds cut the last blocks short: 4000 columns leave a block of 32, 6000
            // rows one of 48.
            for (int by = 0; by < w; by += B)
                for (int bx = 0; bx < h; bx += B)
                    for (int dy = by; dy < std::min(by + B, w); ++dy)
                        for (int dx = bx; dx < std::min(bx + B, h); ++dx)
                            out[std::size_t(dy) * h + dx] = in[std::size_t(h - 1 - dx) * w + dy];
        }
        benchmark::DoNotOptimize(target[0].data());
    }
    SetPixels(state);
}
BENCHMARK(BM_FlatTranspose)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
