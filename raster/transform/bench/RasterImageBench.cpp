// Resampling, affine resampling and blur of 8-bit channels against OpenCV on
// one thread (our operations start no threads): bicubic and box resize of a
// large image, rotation with scaling, and the blur at sigma 1, 3, 10 and 50.
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "raster/transform/AffineResampling.h"
#include "raster/transform/FastBlur.h"
#include "raster/transform/ScaleDataBoxed.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using M = tAffineTransform<double>;

namespace {

// True when the variable is set and starts with 1; an unset variable gives null, which is checked
// first.
bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && *s == '1';
}
int side()
{
    return smoke() ? 256 : 4096;
}
int blurSide()
{
    return smoke() ? 256 : 2048;
}

// A repeatable pattern of waves plus fine texture. The values run from 67.5 to 227.5 at most, so
// the conversion to 8 bits needs no clamp.
cv::Mat image(int n)
{
    cv::Mat m(n, n, CV_8U);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            m.at<std::uint8_t>(y, x) =
                std::uint8_t(127.5 + 60 * std::sin(x * 0.05) * std::cos(y * 0.03) + ((x * 7 + y * 13) % 41));
    return m;
}

DataChannel channelOf(const cv::Mat& m)
{
    DataChannel c(SizeT<int>(m.cols, m.rows), ChannelTypeUInt8);
    setData(c, c.bounds(), m.data, static_cast<unsigned int>(m.step));
    return c;
}

// Destination-to-source map about the image centre: shift the centre to the origin, turn, shift
// back. Dividing cosine and sine by s = 0.9 makes the source steps longer, so the picture comes
// out at 0.9 of its size.
M rotation(int n)
{
    const double a = 0.3, s = 0.9, h = n / 2.0;
    return M::translation(-h, -h) * M::rotation(std::cos(a) / s, std::sin(a) / s) * M::translation(h, h);
}

// OpenCV takes whole indices as pixel centres, while our map works on x + 0.5, so 0.5 is added
// before mapping and taken off afterwards. Row and column indices swap because m is in row-vector
// form. For scaling by 0.25 the offset is 0.125 - 0.5 = -0.375.
cv::Mat openCvMatrix(const M& m)
{
    cv::Mat k(2, 3, CV_64F);
    k.at<double>(0, 0) = m[0];
    k.at<double>(0, 1) = m[3];
    k.at<double>(0, 2) = m[6] + 0.5 * m[0] + 0.5 * m[3] - 0.5;
    k.at<double>(1, 0) = m[1];
    k.at<double>(1, 1) = m[4];
    k.at<double>(1, 2) = m[7] + 0.5 * m[1] + 0.5 * m[4] - 0.5;
    return k;
}

// Rates compare only between runs that pass the same count: the bicubic resize pair counts
// destination pixels, the box pair source pixels.
void pixels(benchmark::State& state, long long n)
{
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ResizeBicubic(benchmark::State& state)
{
    const int n = side();
    DataChannel src = channelOf(image(n));
    for (auto _ : state) {
        // n / 2 + 1 is 2049 for 4096, which keeps the ratio off a whole 2. The channel is created
        // inside the loop, so its creation is timed.
        DataChannel dst(SizeT<int>(n / 2 + 1, n / 2 + 1), ChannelTypeUInt8);
        benchmark::DoNotOptimize(scaleData(Bicubic, &dst, &src, dst.bounds(), src.bounds()));
    }
    pixels(state, (long long)(n / 2 + 1) * (n / 2 + 1));
}

void BM_ResizeBicubicOpenCv(benchmark::State& state)
{
    const int n = side();
    const cv::Mat src = image(n);
    cv::Mat dst;
    for (auto _ : state)
        cv::resize(src, dst, cv::Size(n / 2 + 1, n / 2 + 1), 0, 0, cv::INTER_CUBIC);
    pixels(state, (long long)(n / 2 + 1) * (n / 2 + 1));
}

void BM_ResizeBox(benchmark::State& state)
{
    const int n = side();
    DataChannel src = channelOf(image(n));
    for (auto _ : state) {
        // 4096 onto 1024 gives exactly 4 x 4 boxes, and the items counted are the source pixels
        // read.
        DataChannel dst(SizeT<int>(n / 4, n / 4), ChannelTypeUInt8);
        benchmark::DoNotOptimize(scaleData(Box, &dst, &src, dst.bounds(), src.bounds()));
    }
    pixels(state, (long long)n * n);
}

void BM_ResizeBoxOpenCv(benchmark::State& state)
{
    const int n = side();
    const cv::Mat src = image(n);
    cv::Mat dst;
    for (auto _ : state)
        cv::resize(src, dst, cv::Size(n / 4, n / 4), 0, 0, cv::INTER_AREA);
    pixels(state, (long long)n * n);
}

void BM_Affine(benchmark::State& state)
{
    const int n = side();
    // Argument 0 runs bilinear and 1 bicubic; the label shows which.
    const bool cubic = state.range(0) != 0;
    DataChannel src = channelOf(image(n));
    const M m = rotation(n);
    for (auto _ : state) {
        DataChannel dst(SizeT<int>(n, n), ChannelTypeUInt8);
        if (cubic)
            benchmark::DoNotOptimize(bicubicTransform<std::uint8_t>(src, dst, dst.bounds(), m, nullptr, 0));
        else
            benchmark::DoNotOptimize(bilinearTransform<std::uint8_t>(src, dst, dst.bounds(), m, nullptr, 0));
    }
    state.SetLabel(cubic ? "bicubic" : "bilinear");
    pixels(state, (long long)n * n);
}

void BM_AffineOpenCv(benchmark::State& state)
{
    const int n = side();
    const bool cubic = state.range(0) != 0;
    const cv::Mat src = image(n);
    const cv::Mat k = openCvMatrix(rotation(n));
    cv::Mat dst;
    // WARP_INVERSE_MAP makes OpenCV take k as destination to source, as our functions do;
    // otherwise it would invert k first. The zero border matches our fill of 0.
    for (auto _ : state)
        cv::warpAffine(src, dst, k, src.size(),
                       (cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT, cv::Scalar(0));
    state.SetLabel(cubic ? "bicubic" : "bilinear");
    pixels(state, (long long)n * n);
}

void BM_Blur(benchmark::State& state)
{
    const int n = blurSide();
    const float sigma = float(state.range(0));
    DataChannel src = channelOf(image(n));
    // dst lives outside the loop, so the blur is timed without its creation, unlike in the resize
    // runs.
    DataChannel dst(src.size(), ChannelTypeUInt8);
    for (auto _ : state)
        Bluring_fast(src, dst, sigma, dst.bounds(), nullptr, true);
    pixels(state, (long long)n * n);
}

void BM_BlurOpenCv(benchmark::State& state)
{
    const int n = blurSide();
    const double sigma = double(state.range(0));
    const cv::Mat src = image(n);
    cv::Mat dst;
    // The empty size makes OpenCV derive the kernel's length from sigma.
    for (auto _ : state)
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    pixels(state, (long long)n * n);
}

} // namespace

BENCHMARK(BM_ResizeBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeBicubicOpenCv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeBoxOpenCv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Affine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AffineOpenCv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(1)->Arg(3)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurOpenCv)->Arg(1)->Arg(3)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the benchmarks run, or OpenCV could spread its work over several threads.
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
