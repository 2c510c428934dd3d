// Speed of the normal blend: 8-bit RGBA over 8-bit RGBA through the tile
// driver (channel by channel, and all colour channels in one walk with
// pixman's OVER on the same pixels timed in the same benchmark) against
// pixman's OVER on a8r8g8b8, the float blend against a flat loop of the same
// formula, and a uniformly opaque layer settled by the hints against the same
// blend computed per pixel.
#include "blend/normal/BlendKernel.h"
#include "blend/normal/DataProcessing_blend.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

using namespace Qorva::DataStorage;
using Qorva::PointT;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::SmartPtr;
using Qorva::tRegion;

namespace {

int side()
{
    const char* smoke = std::getenv("LARKFEN_BENCH_SMOKE");
    return (smoke && std::strcmp(smoke, "1") == 0) ? 256 : 4096;
}

// Fills every element of a channel with random bytes (any sample type).
void fillRandom(DataChannel& c, std::mt19937& rng)
{
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        unsigned char* d = w.prepareForWrite();
        for (int i = 0; i < 64 * 64 * c.elementSize(); ++i)
            d[i] = static_cast<unsigned char>(rng());
    }
}

// Random floats in [0, 1).
void fillRandomFloat(DataChannel& c, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        auto* d = reinterpret_cast<float*>(w.prepareForWrite());
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = u(rng);
    }
}

DataProcessingArgument arg(const DataChannel& c)
{
    DataProcessingArgument a;
    a.channel = &c;
    return a;
}

void blendChannel(const BaseDataProcessing& p, DataChannel& colour, const DataChannel& alpha,
                  const DataChannel& srcColour, const DataChannel& srcAlpha)
{
    DataProcessingResult r;
    r.channel = &colour;
    r.region.Include(colour.bounds());
    DataProcessing(p, r, arg(colour), arg(alpha), arg(srcColour), arg(srcAlpha), nullptr);
}

void BM_PixmanOver_a8r8g8b8(benchmark::State& state)
{
    const int n = side();
    std::mt19937 rng(1);
    std::vector<std::uint32_t> src(std::size_t(n) * n), dst(std::size_t(n) * n);
    for (auto& v : src) {
        // Premultiplied, as pixman expects.
        const std::uint32_t a = rng() & 255, c = rng();
        v = (a << 24) | ((((c >> 16) & 255) * a / 255) << 16) | ((((c >> 8) & 255) * a / 255) << 8) |
            ((c & 255) * a / 255);
    }
    for (auto& v : dst)
        v = rng();
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, src.data(), n * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, dst.data(), n * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, n, n);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n);
}

// Three colour channels blended in place, then the alpha union, as the
// Normal mode of a layer does.
void BM_BlendDriver_RGBA8(benchmark::State& state)
{
    const int n = side();
    const SizeT<int> size(n, n);
    std::mt19937 rng(2);
    std::vector<std::unique_ptr<DataChannel>> dst, src;
    for (int i = 0; i < 4; ++i) {
        dst.push_back(std::make_unique<DataChannel>(size, -1));
        src.push_back(std::make_unique<DataChannel>(size, -1));
        fillRandom(*dst.back(), rng);
        fillRandom(*src.back(), rng);
    }
    // The union goes to its own channel so that the backdrop alpha stays the
    // same from one iteration to the next.
    DataChannel alphaOut(size, -1);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    DataProcessing_alpha_blend<-1, -1, -1> alphaUnion;
    blend->SetMasterCoeff(0.8f);
    alphaUnion.SetMasterCoeff(0.8f);
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c)
            blendChannel(*blend, *dst[c], *dst[3], *src[c], *src[3]);
        DataProcessingResult r;
        r.channel = &alphaOut;
        r.region.Include(alphaOut.bounds());
        DataProcessing(alphaUnion, r, arg(*dst[3]), arg(*src[3]), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n);
}

void BM_BlendDriver_Float(benchmark::State& state)
{
    const int n = side();
    const SizeT<int> size(n, n);
    std::mt19937 rng(3);
    DataChannel x1(size, -3), a1(size, -3), x2(size, -3), a2(size, -3);
    fillRandomFloat(x1, rng);
    fillRandomFloat(a1, rng);
    fillRandomFloat(x2, rng);
    fillRandomFloat(a2, rng);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-3, -3, -3, -3, -3);
    blend->SetMasterCoeff(0.8f);
    for (auto _ : state)
        blendChannel(*blend, x1, a1, x2, a2);
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n);
}

// The float source-over as a plain loop over flat arrays.
void BM_FlatLoop_Float(benchmark::State& state)
{
    const int n = side();
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x1(count), a1(count), x2(count), a2(count);
    for (std::size_t i = 0; i < count; ++i) {
        x1[i] = u(rng);
        a1[i] = u(rng);
        x2[i] = u(rng);
        a2[i] = u(rng);
    }
    const float k = 0.8f;
    for (auto _ : state) {
        float* d = x1.data();
        for (std::size_t i = 0; i < count; ++i) {
            const float s = k * a2[i];
            const float ar = (a1[i] + s) - (a1[i] * s);
            const float r = ((x2[i] * s) + ((1.0f - s) * (d[i] * a1[i]))) / ar;
            d[i] = ar == 0.0f ? d[i] : r + 0.0f;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}

// A layer whose alpha is uniformly opaque (one shared tile) at full opacity
// over a backdrop with per-pixel alpha: every tile is settled by the hint.
void BM_UniformAlpha_Hints(benchmark::State& state)
{
    const int n = side();
    const SizeT<int> size(n, n);
    std::mt19937 rng(4);
    DataChannel x1(size, -1), a1(size, -1), x2(size, -1), a2(size, -1);
    fillRandom(x1, rng);
    fillRandom(a1, rng);
    fillRandom(x2, rng);
    const unsigned char opaque = 255;
    a2.fillRect(a2.bounds(), &opaque);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    for (auto _ : state) {
        DataChannel result(x1);
        blendChannel(*blend, result, a1, x2, a2);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * n);
}

// The same blend computed for every pixel, on flat arrays.
void BM_UniformAlpha_PerPixel(benchmark::State& state)
{
    const int n = side();
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(4);
    std::vector<std::uint8_t> x1(count), a1(count), x2(count), a2(count, 255), d(count);
    for (std::size_t i = 0; i < count; ++i) {
        x1[i] = static_cast<std::uint8_t>(rng());
        a1[i] = static_cast<std::uint8_t>(rng());
        x2[i] = static_cast<std::uint8_t>(rng());
    }
    for (auto _ : state) {
        for (std::size_t off = 0; off < count; off += 4096)
            BlendKernel<-1, -1, -1, -1>::run(static_cast<int>(BlendPath::General), 255, d.data() + off,
                                             x1.data() + off, a1.data() + off, x2.data() + off,
                                             a2.data() + off, SizeT<int>(4096, 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}

} // namespace

// Processor time of this thread: the ratio below stays meaningful on a
// machine busy with other work.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The Normal mode of an 8-bit RGBA layer as a compositing step runs it: the
// three colour channels in one walk of the multi-channel entry, then the
// alpha union. Each iteration also runs pixman's OVER on the same pixels
// (premultiplied, as pixman wants them); the benchmark's time is the
// driver's, and speed_vs_pixman is pixman's time over the driver's
// (processor times of this thread; pixman runs on this thread too).
void BM_BlendChannels_RGBA8_VsPixman(benchmark::State& state)
{
    const int n = side();
    const SizeT<int> size(n, n);
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(5);
    std::vector<std::uint8_t> planes[8];
    for (auto& p : planes) {
        p.resize(count);
        for (auto& v : p)
            v = static_cast<std::uint8_t>(rng());
    }
    // Planes 0 to 3 the backdrop's R, G, B, A; 4 to 7 the layer's.
    std::vector<std::unique_ptr<DataChannel>> ch;
    for (int i = 0; i < 8; ++i) {
        ch.push_back(std::make_unique<DataChannel>(size, -1));
        setData(*ch.back(), ch.back()->bounds(), planes[i].data(), static_cast<unsigned int>(n));
    }
    std::vector<std::uint32_t> src(count), dst(count), dstStart(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t sa = planes[7][i], da = planes[3][i];
        src[i] = (sa << 24) | ((planes[4][i] * sa / 255) << 16) | ((planes[5][i] * sa / 255) << 8) |
                 (planes[6][i] * sa / 255);
        dstStart[i] = (da << 24) | ((planes[0][i] * da / 255) << 16) | ((planes[1][i] * da / 255) << 8) |
                      (planes[2][i] * da / 255);
    }
    pixman_image_t* ps = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, src.data(), n * 4);
    pixman_image_t* pd = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, dst.data(), n * 4);

    DataChannel alphaOut(size, -1);
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    DataProcessing_alpha_blend<-1, -1, -1> alphaUnion;
    blend->SetMasterCoeff(0.8f);
    alphaUnion.SetMasterCoeff(0.8f);
    const tRegion<int> region(RectT<int>(0, 0, n, n));
    double driverSeconds = 0, pixmanSeconds = 0;
    // Every iteration blends the same backdrop, as pixman's run does, into
    // result channels whose tiles are private after the first run.
    DataChannel colour[3] = {DataChannel(size, -1), DataChannel(size, -1), DataChannel(size, -1)};
    DataProcessingColourChannel channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = {&colour[c], arg(*ch[c]), arg(*ch[4 + c])};
    auto composite = [&] {
        DataProcessingChannels(*blend, region, channels, 3, arg(*ch[3]), arg(*ch[7]), nullptr);
        DataProcessingResult r;
        r.channel = &alphaOut;
        r.region = region;
        DataProcessing(alphaUnion, r, arg(*ch[3]), arg(*ch[7]), nullptr);
    };
    composite();
    for (auto _ : state) {
        std::memcpy(dst.data(), dstStart.data(), count * 4);
        const double t0 = threadSeconds();
        composite();
        const double t1 = threadSeconds();
        pixman_image_composite32(PIXMAN_OP_OVER, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, n, n);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        pixmanSeconds += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
    state.counters["pixman_ms"] = 1000.0 * pixmanSeconds / double(state.iterations());
    state.counters["speed_vs_pixman"] = driverSeconds > 0 ? pixmanSeconds / driverSeconds : 0.0;
}

BENCHMARK(BM_PixmanOver_a8r8g8b8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendChannels_RGBA8_VsPixman)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendDriver_RGBA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendDriver_Float)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatLoop_Float)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformAlpha_Hints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniformAlpha_PerPixel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
