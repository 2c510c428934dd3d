// Marked-area labelling and the contiguous magic wand on large maps, against
// OpenCV's connected components (4-connectivity) and flood fill on the same
// data held flat in memory; and a uniform map against a mixed one. The wand
// runs on blobs in noise, on a random map and on a photograph (a fixture
// picture mirrored out to 4096 x 4096), each with its flood fill of the same
// tolerance timed in the same run: the counter vs_floodFill is the wand's
// speed over the flood fill's.
#include "raster/select/MagicWand.h"
#include "raster/select/MarkedArea.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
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
        if ((rng() & 15) == 0) marked = cv::countNonZero(m);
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
                m.at<unsigned char>(y, x) =
                    b.at<unsigned char>(y, x) ? 200 : static_cast<unsigned char>(100 + rng() % 20);
        return m;
    }();
    return img;
}

cv::Point wandSeed()
{
    const cv::Mat& b = blobs();
    for (int y = 0;; ++y)
        for (int x = 0; x < b.cols; ++x)
            if (!b.at<unsigned char>(y, x)) return cv::Point(x, y);
}

// Uniform random samples 0..255: with tolerance 100 about four pixels in
// five match the seed's 128, just above the share at which a 4-connected
// area spans the map, so the selection is one huge ragged area full of holes.
const cv::Mat& randomMap()
{
    static const cv::Mat img = [] {
        cv::Mat m(side(), side(), CV_8U);
        std::mt19937 rng(5);
        for (int y = 0; y < m.rows; ++y)
            for (int x = 0; x < m.cols; ++x)
                m.at<unsigned char>(y, x) = static_cast<unsigned char>(rng() & 255);
        m.at<unsigned char>(m.rows / 2, m.cols / 2) = 128;
        return m;
    }();
    return img;
}

// The fixture photograph (a street, 374 x 499) mirrored out to side x side,
// RGB; empty when the fixture is missing.
const cv::Mat& photo()
{
    static const cv::Mat img = [] {
        const cv::Mat bgr =
            cv::imread(LARKFEN_FIXTURES_DIR "/tiff-rs/images/planar-rgb-u8.tif", cv::IMREAD_COLOR);
        if (bgr.empty()) return cv::Mat();
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        cv::Mat m(side(), side(), CV_8UC3);
        for (int y = 0; y < m.rows; ++y) {
            // Mirrored: the picture and its reflection alternate, so no seam appears.
            const int py = (y / rgb.rows) % 2 ? rgb.rows - 1 - y % rgb.rows : y % rgb.rows;
            for (int x = 0; x < m.cols; ++x) {
                const int px = (x / rgb.cols) % 2 ? rgb.cols - 1 - x % rgb.cols : x % rgb.cols;
                m.at<cv::Vec3b>(y, x) = rgb.at<cv::Vec3b>(py, px);
            }
        }
        return m;
    }();
    return img;
}

// A plane holding the image's channels (gray or RGB).
PixelPlane planeOf(const cv::Mat& img)
{
    const bool rgb = img.channels() == 3;
    const ChannelSet set =
        rgb ? ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue) : ChannelSet(1, ChannelGray);
    PixelPlane plane(set, ChannelTypeUInt8, SizeT<int>(img.cols, img.rows));
    std::vector<cv::Mat> planes;
    cv::split(img, planes);
    const Channel ids[3] = {rgb ? ChannelRed : ChannelGray, ChannelGreen, ChannelBlue};
    for (std::size_t c = 0; c < planes.size(); ++c)
        toChannel(planes[c], *plane.channelReadWrite(ids[c]));
    return plane;
}

// Milliseconds of OpenCV's flood fill with the wand's rule (4-connected, every
// channel within tol of the seed), the best of three; count gets the area.
double floodFillMs(const cv::Mat& img, cv::Point seed, int tol, int& count)
{
    cv::Mat mask(img.rows + 2, img.cols + 2, CV_8U);
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        mask.setTo(0);
        const auto t0 = std::chrono::steady_clock::now();
        count = cv::floodFill(img, mask, seed, cv::Scalar::all(255), nullptr, cv::Scalar::all(tol),
                              cv::Scalar::all(tol),
                              4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        best = std::min(
            best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The contiguous wand on img from seed, with the flood fill's time and area
// taken in the same run for the counters.
void runWand(benchmark::State& state, const cv::Mat& img, cv::Point seed, int tol)
{
    if (img.empty()) {
        state.SkipWithError("fixture photograph missing");
        return;
    }
    const PixelPlane plane = planeOf(img);
    int area = 0;
    const double cvMs = floodFillMs(img, seed, tol, area);
    DataChannel map;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const RectT<int> r =
            magicWandMap(map, plane, PointT<int>(seed.x, seed.y), tol, /*contiguous=*/true, false, 0);
        best = std::min(
            best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(r);
    }
    long selected = 0;
    for (int tile = 0; tile < map.tileCount(); ++tile) {
        const RectT<int> r = map.tileRect(tile) & map.bounds();
        DataChannel::TileReadOnly reader(&map, tile);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                selected += reader.data()[(y & 63) * 64 + (x & 63)] == 255;
    }
    state.counters["vs_floodFill"] = cvMs / best;
    state.counters["floodFill_ms"] = cvMs;
    state.counters["same_area"] = selected == area;
    state.counters["area_share"] = double(area) / (double(img.rows) * img.cols);
}

void BM_MagicWandVsFloodFill_Blobs(benchmark::State& state)
{
    runWand(state, wandImage(), wandSeed(), 20);
}
void BM_MagicWandVsFloodFill_Random(benchmark::State& state)
{
    runWand(state, randomMap(), cv::Point(side() / 2, side() / 2), 100);
}
// Seeds in the picture's own coordinates (its first copy), on the sunlit
// plaster of the left wall: tolerance 48 spreads through the mirrored copies
// over 46% of the map, tolerance 32 keeps to a patch of plaster (0.2%).
void BM_MagicWandVsFloodFill_PhotoLarge(benchmark::State& state)
{
    runWand(state, photo(), cv::Point(60, 150), 48);
}
void BM_MagicWandVsFloodFill_PhotoSmall(benchmark::State& state)
{
    runWand(state, photo(), cv::Point(60, 150), 32);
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
BENCHMARK(BM_MagicWandVsFloodFill_Blobs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWandVsFloodFill_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWandVsFloodFill_PhotoLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagicWandVsFloodFill_PhotoSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_Blobs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV_ConnectedComponentsWithStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_UniformUnmarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkAreas_UniformMarked)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
