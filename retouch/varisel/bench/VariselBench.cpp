// The Varisel blend of a 512 x 512 fragment into a 24-megapixel RGB image
// against OpenCV's Poisson blending (seamlessClone, normal clone) on the same
// data: the time of each, and the largest difference between the two results
// inside the fragment in 8-bit units (reported as counters).
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/LarkfenVarisel.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::Filters::LarkfenVarisel;

namespace {

bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && std::strcmp(s, "1") == 0;
}

struct Data
{
    int w, h, side;
    cv::Rect source, target; // the fragment's source and where it lands
    cv::Mat image;           // 8-bit BGR-ordered as OpenCV keeps it; channel k is our channel Red + k
    PixelPlane pasted;       // the image with the fragment pasted at target
    DataChannel brushMask;

    Data()
    {
        const bool small = smoke();
        w = small ? 1024 : 6000;
        h = small ? 768 : 4000;
        side = small ? 128 : 512;
        source = cv::Rect(w / 8, h / 6, side, side);
        target = cv::Rect(w / 2, h / 2 - side / 3, side, side);
        image.create(h, w, CV_8UC3);
        for (int y = 0; y < h; ++y) {
            unsigned char* row = image.ptr<unsigned char>(y);
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    // Smooth shading, a slow wave and fine texture.
                    const double v = 40 + 120.0 * x / w + 60.0 * y / h +
                                     25 * std::sin(x / (37.0 + 9 * k)) * std::cos(y / 53.0) +
                                     6 * ((x * 7 + y * 13 + k * 5) % 5);
                    row[x * 3 + k] = static_cast<unsigned char>(std::min(255.0, std::max(0.0, v)));
                }
        }
        const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
        pasted = PixelPlane(rgb, ChannelTypeUInt8, SizeT<int>(w, h));
        for (int k = 0; k < 3; ++k) {
            DataChannel* c = pasted.channelReadWrite(ChannelRed + k);
            for (int t = 0; t < c->tileCount(); ++t) {
                DataChannel::TileReadWrite tile(c, t);
                const RectT<int> r = c->tileRect(t);
                for (int y = r.top; y < std::min(r.bottom, h); ++y)
                    for (int x = r.left; x < std::min(r.right, w); ++x) {
                        const bool in = target.contains(cv::Point(x, y));
                        const int sx = in ? x - target.x + source.x : x,
                                  sy = in ? y - target.y + source.y : y;
                        tile.data()[(y - r.top) * 64 + (x - r.left)] =
                            image.ptr<unsigned char>(sy)[sx * 3 + k];
                    }
            }
        }
        brushMask = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        const unsigned char full = 255;
        brushMask.fillRect(RectT<int>(target.x, target.y, target.x + side, target.y + side), &full);
    }

    // Sets the filter up for one solve of the pasted block.
    void setUp(LarkfenVarisel& f) const
    {
        f.workingChannels = ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
        f.cloneData = pasted;
        f.brushMask = brushMask;
        f.paintedRegion.Include(RectT<int>(target.x, target.y, target.x + side, target.y + side));
        f.jobKind = LarkfenVarisel::JobVariselSolve;
    }

    // OpenCV: the source block with a one-pixel rim, fully masked; its rim
    // becomes the boundary taken from the destination.
    void opencv(cv::Mat& out) const
    {
        const cv::Rect withRim(source.x - 1, source.y - 1, side + 2, side + 2);
        const cv::Mat src = image(withRim).clone();
        const cv::Mat mask(side + 2, side + 2, CV_8UC1, cv::Scalar(255));
        cv::seamlessClone(src, image, mask,
                          cv::Point(target.x - 1 + (side + 2) / 2, target.y - 1 + (side + 2) / 2), out,
                          cv::NORMAL_CLONE);
    }
};

const Data& data()
{
    static const Data d;
    return d;
}

void BM_Varisel(benchmark::State& state)
{
    const Data& d = data();
    LarkfenVarisel f;
    d.setUp(f);
    for (auto _ : state) {
        state.PauseTiming();
        f.cloneData = d.pasted;
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.variselRun());
    }
    // The largest difference to OpenCV's result inside the fragment, in 8-bit units.
    cv::Mat reference;
    d.opencv(reference);
    int worst = 0;
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const DataChannel* c = f.cloneData.channelReadOnly(ChannelRed + k);
        for (int y = d.target.y; y < d.target.y + d.side; ++y)
            for (int x = d.target.x; x < d.target.x + d.side; ++x) {
                const int diff = std::abs(int(c->getElementT<unsigned char>(PointT<int>(x, y))) -
                                          int(reference.ptr<unsigned char>(y)[x * 3 + k]));
                worst = std::max(worst, diff);
                sum += diff;
            }
    }
    state.counters["max_diff_8bit"] = worst;
    state.counters["mean_diff_8bit"] = sum / (3.0 * d.side * d.side);
}
BENCHMARK(BM_Varisel)->Unit(benchmark::kMillisecond);

void BM_OpenCVSeamlessClone(benchmark::State& state)
{
    const Data& d = data();
    cv::Mat out;
    for (auto _ : state)
        d.opencv(out);
    benchmark::DoNotOptimize(out.data);
}
BENCHMARK(BM_OpenCVSeamlessClone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
