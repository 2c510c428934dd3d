// Speed of the layer combiner and the blend-if filter on a 6000 x 4000 image:
// Normal Apply against the bare normal-blend driver on the same planes (the
// combiner should add only its dispatch) and against libvips' OVER composite
// on one thread; blend-if with both ranges ramped against a flat loop that
// computes the same factors.
// Before any Qt header: glib names a field "signals", which Qt defines as a macro.
#include <vips/vips.h>

#include "blend/normal/DataProcessing_blend.h"
#include "color/planes/PixelPlane.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace Qorva::DataStorage;
using Qorva::PointT;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::SmartPtr;
using Qorva::tRegion;
using Qorva::Document::LayerCombiner;
using Qorva::Document::LayerCombinerFilter;

namespace {

bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && std::strcmp(s, "1") == 0;
}

SizeT<int> imageSize()
{
    return smoke() ? SizeT<int>(300, 200) : SizeT<int>(6000, 4000);
}

const ChannelSet kRGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
const ChannelSet kRGB(3, ChannelRed, ChannelGreen, ChannelBlue);

// Random samples in every tile (floats in [0, 1)), so no tile is uniform.
void fillRandom(DataChannel& c, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        unsigned char* d = w.prepareForWrite();
        if (c.type() == ChannelTypeFloat) {
            auto* f = reinterpret_cast<float*>(d);
            for (int i = 0; i < 64 * 64; ++i)
                f[i] = u(rng);
        } else {
            for (int i = 0; i < 64 * 64 * c.elementSize(); ++i)
                d[i] = static_cast<unsigned char>(rng());
        }
    }
}

PixelPlane randomPlane(const ChannelSet& set, int type, std::mt19937& rng)
{
    TileDataAllocator::setLimit(TileDataAllocator::MaxChunks);
    PixelPlane p(set, type, imageSize());
    for (const Channel id : set)
        fillRandom(*p.channelReadWrite(id), rng);
    return p;
}

void BM_CombinerNormal(benchmark::State& state)
{
    const int type = int(state.range(0));
    std::mt19937 rng(1);
    PixelPlane dst = randomPlane(kRGBA, type, rng);
    const PixelPlane src = randomPlane(kRGBA, type, rng);
    const tRegion<int> region(dst.bounds());
    LayerCombiner k;
    k.SetOpacityCoeff(0.7f);
    for (auto _ : state)
        k.Apply(dst, region, src, PointT<int>(), kRGBA, src.channelReadOnly(ChannelAlpha), true);
    state.SetItemsProcessed(state.iterations() * dst.width() * dst.height());
}

// The same work without the combiner: the normal blend per colour channel and
// the alpha union, run straight through the drivers.
void BM_DriverNormal(benchmark::State& state)
{
    const int type = int(state.range(0));
    std::mt19937 rng(1);
    PixelPlane dst = randomPlane(kRGBA, type, rng);
    const PixelPlane src = randomPlane(kRGBA, type, rng);
    for (auto _ : state) {
        const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(type, type, type, type, type);
        p->SetMasterCoeff(0.7f);
        DataChannel* alpha = dst.channelReadWrite(ChannelAlpha);
        const DataProcessingArgument a1{alpha, PointT<int>()};
        const DataProcessingArgument a2{src.channelReadOnly(ChannelAlpha), PointT<int>()};
        for (int id = ChannelRed; id <= ChannelBlue; ++id) {
            DataProcessingResult r;
            r.channel = dst.channelReadWrite(id);
            r.region.Include(dst.bounds());
            DataProcessing(*p, r, DataProcessingArgument{r.channel, PointT<int>()}, a1,
                           DataProcessingArgument{src.channelReadOnly(id), PointT<int>()}, a2, nullptr);
        }
        const SmartPtr<BaseDataProcessing> u = GetDataProcessing_alpha_blend(type, type, type);
        u->SetMasterCoeff(0.7f);
        DataProcessingResult r;
        r.channel = alpha;
        r.region.Include(dst.bounds());
        DataProcessing(*u, r, a1, a2, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * dst.width() * dst.height());
}

// libvips' OVER of one interleaved RGBA image onto another, one thread, the
// result written to memory so the whole pipeline runs.
void BM_VipsOver(benchmark::State& state)
{
    const int type = int(state.range(0));
    const SizeT<int> size = imageSize();
    const std::size_t n = std::size_t(size.width) * size.height * 4;
    std::mt19937 rng(1);
    VipsImage* base = nullptr;
    VipsImage* overlay = nullptr;
    std::vector<unsigned char> bytes[2];
    std::vector<float> floats[2];
    for (int i = 0; i < 2; ++i) {
        VipsImage*& img = i == 0 ? base : overlay;
        if (type == ChannelTypeFloat) {
            std::uniform_real_distribution<float> u(0.0f, 1.0f);
            floats[i].resize(n);
            for (float& f : floats[i])
                f = u(rng);
            img = vips_image_new_from_memory(floats[i].data(), n * sizeof(float), size.width, size.height, 4,
                                             VIPS_FORMAT_FLOAT);
        } else {
            bytes[i].resize(n);
            for (unsigned char& b : bytes[i])
                b = static_cast<unsigned char>(rng());
            img =
                vips_image_new_from_memory(bytes[i].data(), n, size.width, size.height, 4, VIPS_FORMAT_UCHAR);
        }
        // Linear float RGB has alpha in [0, 1] as the combiner's float planes
        // do; 8-bit is plain sRGB with alpha up to 255. No conversion runs.
        img->Type = type == ChannelTypeFloat ? VIPS_INTERPRETATION_scRGB : VIPS_INTERPRETATION_sRGB;
    }
    for (auto _ : state) {
        VipsImage* out = nullptr;
        const int failed = vips_composite2(base, overlay, &out, VIPS_BLEND_MODE_OVER, nullptr);
        if (failed) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        std::size_t length = 0;
        void* result = vips_image_write_to_memory(out, &length);
        benchmark::DoNotOptimize(result);
        g_free(result);
        g_object_unref(out);
    }
    g_object_unref(base);
    g_object_unref(overlay);
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

LayerCombinerFilter rampedFilter()
{
    LayerCombinerFilter f;
    f.thisLayer = {30, 90, 170, 230};
    f.underlyingLayer = {10, 60, 200, 250};
    return f;
}

// Puts the original mask samples back before each timed pass, writing every
// tile so the timed pass does no copy-on-write copies.
void resetMask(DataChannel& mask, const std::vector<unsigned char>& tiles)
{
    for (int t = 0; t < mask.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&mask, t);
        std::memcpy(w.prepareForWrite(), tiles.data() + std::size_t(t) * 4096, 4096);
    }
}

void BM_BlendIfRGB8(benchmark::State& state)
{
    std::mt19937 rng(2);
    const PixelPlane own = randomPlane(kRGB, -1, rng);
    const PixelPlane under = randomPlane(kRGB, -1, rng);
    DataChannel mask(own.size(), -1);
    std::vector<unsigned char> tiles(std::size_t(mask.tileCount()) * 4096);
    for (unsigned char& b : tiles)
        b = static_cast<unsigned char>(rng() | 1); // never zero: every piece is computed
    const LayerCombinerFilter f = rampedFilter();
    const tRegion<int> region(mask.bounds());
    for (auto _ : state) {
        state.PauseTiming();
        resetMask(mask, tiles);
        state.ResumeTiming();
        f.Apply(mask, region, own, PointT<int>(), under, PointT<int>());
    }
    state.SetItemsProcessed(state.iterations() * mask.width() * mask.height());
}

// The same two factors over flat planar arrays, one loop per pass.
inline unsigned rampFactor(const LayerCombinerFilter::sParam& r, unsigned m, unsigned v)
{
    if (v < r.blackLow || v > r.whiteHigh) return 0;
    if (r.blackLow != r.blackHigh && v <= r.blackHigh)
        return (255u * (v - r.blackLow) / unsigned(r.blackHigh - r.blackLow) * m + 127u) / 255u;
    if (r.whiteLow != r.whiteHigh && v >= r.whiteLow)
        return (m * (255u - 255u * (v - r.whiteLow) / unsigned(r.whiteHigh - r.whiteLow)) + 127u) / 255u;
    return m;
}

void BM_FlatBlendIfRGB8(benchmark::State& state)
{
    const SizeT<int> size = imageSize();
    const std::size_t n = std::size_t(size.width) * size.height;
    std::mt19937 rng(2);
    std::vector<unsigned char> own[3], under[3], original(n), mask(n);
    for (auto* planes : {own, under})
        for (int c = 0; c < 3; ++c) {
            planes[c].resize(n);
            for (unsigned char& b : planes[c])
                b = static_cast<unsigned char>(rng());
        }
    for (unsigned char& b : original)
        b = static_cast<unsigned char>(rng() | 1);
    const LayerCombinerFilter f = rampedFilter();
    for (auto _ : state) {
        state.PauseTiming();
        mask = original;
        state.ResumeTiming();
        for (const auto& [range, planes] :
             {std::make_pair(f.thisLayer, own), std::make_pair(f.underlyingLayer, under)})
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned v = (unsigned(planes[0][i]) + planes[1][i] + planes[2][i]) / 3u;
                mask[i] = static_cast<unsigned char>(rampFactor(range, mask[i], v));
            }
        benchmark::DoNotOptimize(mask.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_CombinerNormal)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriverNormal)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsOver)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendIfRGB8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlatBlendIfRGB8)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0])) return 1;
    vips_concurrency_set(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
