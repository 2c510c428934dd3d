// Drop Shadow (size 30), Outer and Inner Glow (size 30) and Bevel on a 6000 x 4000 RGBA 8-bit layer holding
// a large soft-edged shape: a full render and a re-render after a 256 x 256
// change, against libvips' Gaussian blur (sigma 10, one thread) of the same
// alpha channel; Color Stroke (size 10, Outer) against OpenCV's distance
// transform of the thresholded alpha; Perspective Shadow against one pass of
// the project's recursive blur over the plane. Under CTest
// (LARKFEN_BENCH_SMOKE) the layer is 600 x 400.
// glib names a member "signals", which Qt defines as a keyword: vips first.
#include <vips/vips.h>

#include "document/effects/LayerEffects.h"

#include "pixels/store/DataChannel.h"
#include "raster/transform/FastBlur.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

SizeT<int> layerSize()
{
    return smoke() ? SizeT<int>(600, 400) : SizeT<int>(6000, 4000);
}

// The alpha of a disc filling most of the layer with a 40-pixel soft edge.
std::vector<unsigned char> shapeAlpha(const SizeT<int>& size)
{
    std::vector<unsigned char> alpha(size_t(size.width) * size.height);
    const double cx = size.width / 2.0, cy = size.height / 2.0, r = 0.4 * std::min(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double a = std::min(1.0, std::max(0.0, (r - d) / 40.0));
            alpha[size_t(y) * size.width + x] = static_cast<unsigned char>(a * 255 + 0.5);
        }
    return alpha;
}

struct Fixture
{
    SizeT<int> size = layerSize();
    std::vector<unsigned char> alpha = shapeAlpha(size);
    PixelPlane source;
    RectT<int> bounds;
    // A 256 x 256 change across the shape's edge.
    RectT<int> change;

    Fixture() : source(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size)
    {
        const unsigned char grey[3] = {128, 100, 90};
        fill(source, source.bounds(), grey,
             PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8));
        setData(source, source.bounds(), alpha.data(), unsigned(size.width),
                PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeUInt8));
        const int r = int(0.4 * std::min(size.width, size.height));
        bounds = RectT<int>(size.width / 2 - r, size.height / 2 - r, size.width / 2 + r, size.height / 2 + r);
        const int ex = size.width / 2 + r - 128, ey = size.height / 2 - 128;
        change = RectT<int>(ex, ey, ex + 256, ey + 256);
    }
    PixelPlane emptyResult() const { return PixelPlane(source.channelSet(7), ChannelTypeUInt8, size); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void renderFull(benchmark::State& state, const LayerEffect& effect)
{
    Fixture& f = fixture();
    LayerEffect::sBufferMgr pool;
    PixelPlane result = f.emptyResult();
    for (auto _ : state) {
        RectT<int> bounds = f.bounds;
        effect.Apply(tRegion<int>(f.source.bounds()), f.source.channelSet(7), f.source, result, bounds, pool);
    }
    state.counters["s_per_pixel"] =
        benchmark::Counter(double(f.size.width) * f.size.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The change is rendered where it reaches: the grown area's cost per pixel
// is the figure to hold against the full render's.
void renderChange(benchmark::State& state, const LayerEffect& effect)
{
    Fixture& f = fixture();
    LayerEffect::sBufferMgr pool;
    PixelPlane result = f.emptyResult();
    RectT<int> bounds = f.bounds;
    effect.Apply(tRegion<int>(f.source.bounds()), f.source.channelSet(7), f.source, result, bounds, pool);
    tRegion<int> grownArea(f.change);
    ChannelSet channels = f.source.channelSet(7);
    effect.EvalLayerDirty(f.source.bounds(), grownArea, channels, channels);
    for (auto _ : state) {
        bounds = f.bounds;
        effect.Apply(tRegion<int>(f.change), f.source.channelSet(7), f.source, result, bounds, pool);
    }
    state.counters["grown_pixels"] = double(grownArea.area());
    state.counters["s_per_grown_pixel"] =
        benchmark::Counter(double(grownArea.area()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

DropShadow* shadow()
{
    static DropShadow s;
    s.params.size = 30;
    return &s;
}

void BM_DropShadowFull(benchmark::State& state)
{
    renderFull(state, *shadow());
}

void BM_DropShadowChange(benchmark::State& state)
{
    renderChange(state, *shadow());
}

void BM_BevelFull(benchmark::State& state)
{
    Bevel bevel;
    renderFull(state, bevel);
    // Time per outline pixel: the pixels at the contour (alpha crossing 10 %).
    Fixture& f = fixture();
    long long outline = 0;
    for (int y = 1; y < f.size.height - 1; ++y)
        for (int x = 1; x < f.size.width - 1; ++x) {
            const size_t i = size_t(y) * f.size.width + x;
            const bool in = f.alpha[i] >= 26;
            if (in && (f.alpha[i - 1] < 26 || f.alpha[i + 1] < 26 || f.alpha[i - f.size.width] < 26 ||
                       f.alpha[i + f.size.width] < 26))
                ++outline;
        }
    state.counters["outline_pixels"] = double(outline);
    state.counters["s_per_outline_pixel"] = benchmark::Counter(
        double(outline), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BevelChange(benchmark::State& state)
{
    Bevel bevel;
    renderChange(state, bevel);
}

// Outer and Inner Glow of size 30: the same blur without the offset.
void BM_OuterGlowFull(benchmark::State& state)
{
    OuterGlow glow;
    glow.params.size = 30;
    renderFull(state, glow);
}

void BM_InnerGlowFull(benchmark::State& state)
{
    InnerGlow glow;
    glow.params.size = 30;
    renderFull(state, glow);
}

// The reference: libvips' Gaussian blur of the alpha channel alone, sigma 10
// (the standard deviation of size 30), one thread, written to memory.
void BM_VipsGaussblurAlpha(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        VipsImage* in = vips_image_new_from_memory(f.alpha.data(), f.alpha.size(), f.size.width,
                                                   f.size.height, 1, VIPS_FORMAT_UCHAR);
        VipsImage* out = nullptr;
        if (vips_gaussblur(in, &out, 10.0, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            g_object_unref(in);
            break;
        }
        VipsImage* memory = vips_image_new_memory();
        if (vips_image_write(out, memory)) state.SkipWithError(vips_error_buffer());
        g_object_unref(memory);
        g_object_unref(out);
        g_object_unref(in);
    }
    state.counters["s_per_pixel"] =
        benchmark::Counter(double(f.size.width) * f.size.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ColorStrokeFull(benchmark::State& state)
{
    ColorStroke stroke;
    stroke.params.size = 10;
    stroke.params.position = 2;
    renderFull(state, stroke);
}

void BM_ColorStrokeChange(benchmark::State& state)
{
    ColorStroke stroke;
    stroke.params.size = 10;
    stroke.params.position = 2;
    renderChange(state, stroke);
}

// The stroke's reference: the Euclidean distance of every pixel outside the
// shape (alpha below the border of 10 %) to the shape.
void BM_OpenCVDistanceTransform(benchmark::State& state)
{
    Fixture& f = fixture();
    const cv::Mat alpha(f.size.height, f.size.width, CV_8UC1, f.alpha.data());
    cv::Mat mask, distance;
    for (auto _ : state) {
        cv::threshold(alpha, mask, 25.5, 255, cv::THRESH_BINARY_INV);
        cv::distanceTransform(mask, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        benchmark::DoNotOptimize(distance.data);
    }
    state.counters["s_per_pixel"] =
        benchmark::Counter(double(f.size.width) * f.size.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PerspectiveShadowFull(benchmark::State& state)
{
    PerspectiveShadow shadow;
    renderFull(state, shadow);
}

// The perspective shadow's reference: one pass of the project's recursive
// Gaussian over the alpha of the whole plane (deviation 10).
void BM_RecursiveBlurPass(benchmark::State& state)
{
    Fixture& f = fixture();
    const DataChannel& alpha = *f.source.channelReadOnly(ChannelAlpha);
    DataChannel out(f.size, ChannelTypeUInt8);
    for (auto _ : state)
        Bluring_fast(alpha, out, 10.0f, alpha.bounds(), nullptr, false);
    state.counters["s_per_pixel"] =
        benchmark::Counter(double(f.size.width) * f.size.height,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_VipsGaussblurAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCVDistanceTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecursiveBlurPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorStrokeFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorStrokeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveShadowFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropShadowFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropShadowChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuterGlowFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InnerGlowFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BevelFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BevelChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0])) return 1;
    vips_concurrency_set(1);
    // The effects render on one thread; so do the references.
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
