// Turning a 24-megapixel 8-bit RGBA plane 90 degrees clockwise (orientation
// code 6) through the tiled store, against the same turn as a flat per-pixel
// loop over four plain arrays, the floor any tiled form pays on top of.
// LARKFEN_BENCH_SMOKE shrinks the plane.
#include "formats/raw/CameraSensor.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::Document::FileFormat::CameraSensor;

SizeT<int> PlaneSize()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? SizeT<int>(300, 200) : SizeT<int>(6000, 4000);
}

unsigned char Sample(int x, int y, int id)
{
    return (unsigned char)(x * 3 + y * 5 + id);
}

// Colour that varies per pixel and an opaque alpha, as a JPEG reader leaves them.
PixelPlane MakePlane()
{
    const SizeT<int> size = PlaneSize();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size);
    std::vector<unsigned char> row(std::size_t(size.width));
    for (Channel id : plane.channelSet(ChannelFilter(7))) {
        DataChannel* channel = plane.channelWriteOnly(id);
        if (id == ChannelAlpha) {
            const unsigned char opaque = 255;
            channel->fillRect(channel->bounds(), &opaque);
            continue;
        }
        std::vector<unsigned char> values(std::size_t(size.width) * size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                values[std::size_t(y) * size.width + x] = Sample(x, y, id);
        setData(*channel, channel->bounds(), values.data(), unsigned(size.width));
    }
    return plane;
}

void BM_RotateCode6(benchmark::State& state)
{
    const PixelPlane source = MakePlane();
    for (auto _ : state) {
        PixelPlane plane(source);
        CameraSensor::Rotate(plane, 6);
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.width()) * source.height());
}
BENCHMARK(BM_RotateCode6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same turn of four w x h arrays (alpha included, as the plane's alpha is
// turned too), destination (h-1-y, x), written row by row of the destination.
void BM_FlatLoopCode6(benchmark::State& state)
{
    const SizeT<int> size = PlaneSize();
    const int w = size.width, h = size.height;
    std::vector<std::vector<unsigned char>> source(4), target(4);
    for (int c = 0; c < 4; ++c) {
        source[c].resize(std::size_t(w) * h);
        target[c].resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                source[c][std::size_t(y) * w + x] = Sample(x, y, c);
    }
    for (auto _ : state) {
        for (int c = 0; c < 4; ++c) {
            const unsigned char* s = source[c].data();
            unsigned char* t = target[c].data();
            // Destination row x holds source column x, bottom row first; in
            // blocks that stay in the cache, since the naive column walk
            // misses on every read and is no floor.
            constexpr int B = 64;
            for (int bx = 0; bx < w; bx += B)
                for (int by = 0; by < h; by += B)
                    for (int x = bx; x < std::min(bx + B, w); ++x)
                        for (int y = by; y < std::min(by + B, h); ++y)
                            t[std::size_t(x) * h + (h - 1 - y)] = s[std::size_t(y) * w + x];
        }
        benchmark::DoNotOptimize(target[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(w) * h);
}
BENCHMARK(BM_FlatLoopCode6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
