// Reduction of a 6000 x 4000 RGBA image to upload sizes by rescaleBicubic,
// beside libvips' cubic reduction and its resize (cubic kernel, one thread)
// and OpenCV's resize (area and cubic) on the same data in the same run. LARKFEN_BENCH_SMOKE
// shrinks every size by ten.

// Before any Qt header: glib names a member "signals", which Qt defines as a macro.
#include <vips/vips.h>

#include "publish/core/Rescale.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <random>
#include <vector>

using namespace Qorva::DataStorage;
using Qorva::Detail::SizeT;

namespace {

int scaled(int n)
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? n / 10 : n;
}

const int Channels[] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha};

template <class T> struct Source
{
    int w = scaled(6000), h = scaled(4000);
    std::vector<T> interleaved;
    PixelPlane plane;

    Source()
        : interleaved(size_t(w) * h * 4),
          plane(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha),
                sizeof(T) == 1 ? ChannelTypeUInt8 : ChannelTypeUInt16, SizeT<int>(w, h))
    {
        std::mt19937 rng(7);
        for (auto& v : interleaved)
            v = T(rng());
        std::vector<T> channel(size_t(w) * h);
        for (int c = 0; c < 4; ++c) {
            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = interleaved[i * 4 + c];
            setData(*plane.channelWriteOnly(Channels[c]), plane.bounds(), channel.data(),
                    unsigned(w * sizeof(T)));
        }
    }
};

template <class T> const Source<T>& source()
{
    static const Source<T> s;
    return s;
}

template <class T> void BM_RescaleBicubic(benchmark::State& state)
{
    const Source<T>& s = source<T>();
    const int dw = scaled(int(state.range(0))), dh = scaled(int(state.range(1)));
    for (auto _ : state) {
        PixelPlane out(s.plane.channelSet(7), s.plane.commonType(), SizeT<int>(dw, dh));
        rescaleBicubic<T, PixelPlane, PixelPlane>(&s.plane, &out, nullptr, false);
        benchmark::DoNotOptimize(out.channelReadOnly(ChannelRed));
    }
}

// One libvips operation from the source in memory to a materialised result,
// as the other two produce, on one worker and without the operation cache.
template <class T, class Operation> void vipsRun(benchmark::State& state, const Operation& operation)
{
    const Source<T>& s = source<T>();
    const int dw = scaled(int(state.range(0))), dh = scaled(int(state.range(1)));
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    for (auto _ : state) {
        VipsImage* in =
            vips_image_new_from_memory(s.interleaved.data(), s.interleaved.size() * sizeof(T), s.w, s.h, 4,
                                       sizeof(T) == 1 ? VIPS_FORMAT_UCHAR : VIPS_FORMAT_USHORT);
        VipsImage* out = nullptr;
        if (operation(in, &out, double(s.w) / dw, double(s.h) / dh) == 0) {
            VipsImage* memory = vips_image_new_memory();
            if (vips_image_write(out, memory) != 0) state.SkipWithError(vips_error_buffer());
            benchmark::DoNotOptimize(VIPS_IMAGE_ADDR(memory, 0, 0));
            g_object_unref(memory);
            g_object_unref(out);
        } else {
            state.SkipWithError(vips_error_buffer());
        }
        g_object_unref(in);
    }
}

// vips_resize's own choice: a box shrink by an integer factor, then the cubic reduction.
template <class T> void BM_VipsResizeCubic(benchmark::State& state)
{
    vipsRun<T>(state, [](VipsImage* in, VipsImage** out, double hshrink, double vshrink) {
        return vips_resize(in, out, 1.0 / hshrink, "vscale", 1.0 / vshrink, "kernel", VIPS_KERNEL_CUBIC,
                           nullptr);
    });
}

// The cubic reduction alone, as rescaleBicubic works: libvips' resize takes a
// much slower path at some sizes (the 1024 wide result), so this is the
// reference the ratios are taken against.
template <class T> void BM_VipsReduceCubic(benchmark::State& state)
{
    vipsRun<T>(state, [](VipsImage* in, VipsImage** out, double hshrink, double vshrink) {
        return vips_reduce(in, out, hshrink, vshrink, "kernel", VIPS_KERNEL_CUBIC, nullptr);
    });
}

template <class T, int Interpolation> void BM_OpenCvResize(benchmark::State& state)
{
    const Source<T>& s = source<T>();
    const int dw = scaled(int(state.range(0))), dh = scaled(int(state.range(1)));
    cv::setNumThreads(1);
    const cv::Mat in(s.h, s.w, sizeof(T) == 1 ? CV_8UC4 : CV_16UC4, const_cast<T*>(s.interleaved.data()));
    for (auto _ : state) {
        cv::Mat out;
        cv::resize(in, out, cv::Size(dw, dh), 0, 0, Interpolation);
        benchmark::DoNotOptimize(out.data);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    // Wall time: libvips works on a thread of its own even with one worker.
    b->Args({1024, 682})->Args({2048, 1365})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_TEMPLATE(BM_RescaleBicubic, unsigned char)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_VipsResizeCubic, unsigned char)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_VipsReduceCubic, unsigned char)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_OpenCvResize, unsigned char, cv::INTER_AREA)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_OpenCvResize, unsigned char, cv::INTER_CUBIC)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RescaleBicubic, unsigned short)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_VipsResizeCubic, unsigned short)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_VipsReduceCubic, unsigned short)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_OpenCvResize, unsigned short, cv::INTER_AREA)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_OpenCvResize, unsigned short, cv::INTER_CUBIC)->Apply(sizes);

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0])) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    vips_shutdown();
    return 0;
}
