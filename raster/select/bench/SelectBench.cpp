// Marked-area labelling and the contiguous magic wand on large maps, against
// OpenCV's connected components (4-connectivity) and flood fill on the same
// data held flat in memory; and a uniform map against a mixed one.
#include "raster/select/MagicWand.h"
#include "raster/select/MarkedArea.h"

#include "pixels/store/DataChannel.h"
#include "pixels/planes/PixelPlane.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

int side()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 256 : 4096;
}

// Discs of random radius until 30% of the map is marked (value 1).
cv::Mat blobMap(int n)
{
    cv::Mat m = cv::Mat::zeros(n, n, CV_8U);
    std::mt19937 rng(7);
    const long target = long(n) * n * 3 / 10;
    long marked = 0;
    while (marked < target) {
        const int r = 2 + int(rng() % std::max(3, n / 64));
        cv::circle(m, cv::Point(int(rng() % n), int(rng() % n)), r, cv::Scalar(1), cv::FILLED);
        if ((rng() & 15) == 0)
            marked = cv::countNonZero(m);
    }
    return m;
}

void toChannel(const cv::Mat& m, DataChannel& c)
{
    for (int tile = 0; tile < c.tileCount(); ++tile) {
        const RectT<int> r = c.tileRect(tile) & c.bounds();
        const unsigned char first = m.at<unsigned char>(r.top, r.left);
        bool uniform = true;
        for (int y = r.top; y < r.bottom && uniform; ++y)
            for (int x = r.left; x < r.right && uniform; ++x)
                uniform = m.at<unsigned char>(y, x) == first;
        if (uniform) {
            c.tileFill(tile, &first);
            continue;
        }
        DataChannel::TileReadWrite w(&c, tile, DataChannel::TileReadWrite::EagerMonotone);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(w.data() + (y & 63) * 64, m.ptr<unsigned char>(y) + r.left, size_t(r.right - r.left));
    }
}

const cv::Mat& blobs()
{
    static const cv::Mat m = blobMap(side());
    return m;
}

void BM_MarkAreas(benchmark::State& state, int kind)
{
    const int n = side();
    DataChannel marks(SizeT<int>(n, n), -1);
    if (kind == 0)
        toChannel(blobs(), marks);
    else if (kind == 2) {
        const unsigned char one = 1;
        marks.fillRect(marks.bounds(), &one);
    }
    DataChannel labels;
    std::vector<MarkedArea> areas;
    for (auto _ : state) {
        markAreas(labels, areas, &marks, 1, MarkedArea::Equal, MarkedArea::Bounds);
        benchmark::DoNotOptimize(areas.data());
    }
    state.counters["areas"] = double(areas.size());
}

void BM_MarkAreas_Blobs(benchmark::State& state)
{
    BM_MarkAreas(state, 0);
}
void BM_MarkAreas_UniformUnmarked(benchmark::State& state)
{
    BM_MarkAreas(state, 1);
}
void BM_MarkAreas_UniformMarked(benchmark::State& state)
{
    BM_MarkAreas(state, 2);
}

void BM_OpenCV_ConnectedComponentsWithStats(benchmark::State& state)
{
    const cv::Mat& m = blobs();
    cv::Mat labels, stats, centroids;
    int count = 0;
    for (auto _ : state) {
        count = cv::connectedComponentsWithStats(m, labels, stats, centroids, 4, CV_32S);
        benchmark::DoNotOptimize(labels.data);
    }
    state.counters["areas"] = double(count - 1);
}

// Background noise 100..119 with the blobs at 200: the wand from the
// background with tolerance 20 floods the 70% around the blobs, so nearly
// every tile is mixed.
const cv::Mat& wandImage()
{
    static const cv::Mat img = [] {
        const cv::Mat& b = blobs();
        cv::Mat m(b.size(), CV_8U);
        std::mt19937 rng(3);
        for (int y = 0; y < m.rows; ++y)
            for (int x = 0; x < m.cols; ++x)
                m.at<unsigned char>(y, x) = b.at<unsigned char>(y, x) ? 200 : static_cast<unsigned char>(100 + rng() % 20);
        return m;
    }();
    return img;
}

cv::Point wandSeed()
{
    const cv::Mat& b = blobs();
    for (int y = 0;; ++y)
        for (int x = 0; x < b.cols; ++x)
            if (!b.at<unsigned char>(y, x))
                return cv::Point(x, y);
}

void BM_MagicWand(benchmark::State& state, bool uniform)
{
    const int n = side();
    const ChannelSet gray(1, ChannelGray);
    PixelPlane plane(gray, ChannelTypeUInt8, SizeT<int>(n, n));
    if (uniform) {
        const unsigned char v = 110;
        plane.channelReadWrite(ChannelGray)->fillRect(plane.bounds(), &v);
    } else {
        toChannel(wandImage(), *plane.channelReadWrite(ChannelGray));
    }
    const cv::Point seed = wandSeed();
    DataChannel map;
    RectT<int> r;
    for (auto _ : state) {
        r = magicWandMap(map, plane, PointT<int>(seed.x, seed.y), 20, /*contiguous=*/true, false, 0);
        benchmark::DoNotOptimize(r);
    }
    state.counters["width"] = r.width();
}

void BM_MagicWand_Contiguous(benchmark::State& state)
{
    BM_MagicWand(state, false);
}
void BM_MagicWand_ContiguousUniform(benchmark::State& state)
{
    BM_MagicWand(state, true);
}

void BM_OpenCV_FloodFill(benchmark::State& state)
{
    const cv::Mat& img = wandImage();
    const cv::Point seed = wandSeed();
    cv::Mat mask(img.rows + 2, img.cols + 2, CV_8U);
    cv::Rect r;
    for (auto _ : state) {
        mask.setTo(0);
        cv::floodFill(img, mask, seed, cv::Scalar(255), &r, cv::Scalar(20), cv::Scalar(20),
                      4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        benchmark::DoNotOptimize(mask.data);
    }
    state.counters["width"] = r.width;
}

} // namespace

BENCHMARK(BM_MagicWand_Contiguous)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_FloodFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWand_ContiguousUniform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_Blobs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_ConnectedComponentsWithStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_UniformUnmarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_UniformMarked)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
