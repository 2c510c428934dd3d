// The exact and the fast Gaussian blur: constants stay constant, the edge
// rule, path independence (tiled, untiled, whole image), the choice of
// method, clamping, progress and cancellation, the plane form, and agreement
// with OpenCV's separable filter and Gaussian blur.
#include "raster/transform/FastBlur.h"
#include "raster/transform/GaussBlur.h"
#include "raster/transform/GaussKernel.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/tests/ChannelFixtures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <random>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::DataStorage::Testing;
using namespace Qorva::DataStorage::ns_FastBlur;
using R = RectT<int>;
using u8 = std::uint8_t;

namespace {

// Builds a channel and fills it from a vector of w * h values in row order. T and the type code
// are separate arguments that nothing here ties together, so each caller has to pair them: u8 with
// ChannelTypeUInt8, float with ChannelTypeFloat.
template <class T> DataChannel channelOf(int w, int h, int type, const std::vector<T>& v)
{
    DataChannel c(SizeT<int>(w, h), type);
    fillChannel(c, v);
    return c;
}

// Passes 255 as the longest kernel length. Sigma 0.3 yields 3 weights, while sigma 100 runs into
// the limit and yields 255, a reach of 127 pixels to each side.
std::vector<float> kernelFor(float sigma)
{
    std::vector<float> k;
    BuildGaussKernel1D(k, sigma, 255);
    return k;
}

// Copies the pixels of r out of a row-ordered image; w is the width of the full image, not of r.
// The right and bottom bounds are exclusive: R(10, 10, 30, 30) with w = 200 starts at index 2010
// and gives 400 values.
template <class T> std::vector<T> crop(const std::vector<T>& v, int w, const R& r)
{
    std::vector<T> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(v[size_t(y) * w + x]);
    return out;
}

// The recursive filter written out per line on a copy padded far beyond
// both ends with the end samples, so that its start-up no longer matters: what
// the blur's own boundary handling must reproduce.
std::vector<double> recursiveReference(const std::vector<double>& line, double sigma)
{
    // The fit from sigma to q has two branches that meet near 2.5. Sigma 4 takes the linear one
    // and gives about 2.985; sigma 0.5 takes the root and gives about 0.115.
    const double q =
        sigma >= 2.5 ? 0.98711 * sigma - 0.9633 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double a1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
    const double a2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
    const double a3 = 0.422205 * q * q * q / b0;
    // Makes the gain for constant input exactly one: if all earlier outputs equal c, the next one
    // is B * c + (a1 + a2 + a3) * c = c.
    const double B = 1 - (a1 + a2 + a3);
    // The padding grows with sigma because the filter's memory does: 210 samples on each side for
    // sigma 4, 70 for sigma 0.5.
    const int pad = int(40 * sigma) + 50;
    std::vector<double> x(pad, line.front());
    x.insert(x.end(), line.begin(), line.end());
    x.insert(x.end(), size_t(pad), line.back());
    const int n = int(x.size());
    std::vector<double> w(n), y(n);
    // Forward pass. Outputs before the start count as x[0]: the last term supplies a1 + a2 + a3 at
    // i = 0, a2 + a3 at i = 1 and a3 at i = 2. The max calls only keep the index in range there,
    // since the factor beside them is zero.
    for (int i = 0; i < n; ++i)
        w[i] = B * x[i] + a1 * w[std::max(i - 1, 0)] * (i >= 1) + a2 * w[std::max(i - 2, 0)] * (i >= 2) +
               a3 * w[std::max(i - 3, 0)] * (i >= 3) +
               (i < 3 ? (a1 * (i < 1) + a2 * (i < 2) + a3) * x[0] : 0.0);
    // The backward pass filters w, not x, and must run downwards because y[i] needs the three
    // values after it. Past the end, w[n - 1] stands in for them.
    for (int i = n - 1; i >= 0; --i)
        y[i] = B * w[i] + a1 * (i + 1 < n ? y[i + 1] : w[n - 1]) + a2 * (i + 2 < n ? y[i + 2] : w[n - 1]) +
               a3 * (i + 3 < n ? y[i + 3] : w[n - 1]);
    // Cuts the padding off again, so the result lines up sample by sample with the input line.
    return std::vector<double>(y.begin() + pad, y.begin() + pad + int(line.size()));
}

} // namespace

// The comparison is exact over the whole image, so a single pixel off by one level at a border or
// a tile seam fails it.
TEST(ExactBlur, ConstantStaysConstantOnBothPathsAndEverywhere)
{
    for (int size : {40, 150}) { // untiled and tiled
        DataChannel c = channelOf<u8>(size, size, ChannelTypeUInt8, std::vector<u8>(size_t(size) * size, 93));
        DataChannel d(c.size(), ChannelTypeUInt8);
        Bluring_classic(c, d, kernelFor(2.f), d.bounds(), nullptr);
        EXPECT_EQ(readChannel<u8>(d), std::vector<u8>(size_t(size) * size, 93)) << size;
        Bluring_fast(c, d, 7.f, d.bounds(), nullptr, true);
        EXPECT_EQ(readChannel<u8>(d), std::vector<u8>(size_t(size) * size, 93)) << size;
    }
}

TEST(ExactBlur, EdgeRenormalisesTheWeightsInside)
{
    const std::vector<float> k = kernelFor(0.3f);
    // Must hold before the expected value is formed, because that names k[1] as the centre weight
    // and k[2] as its right neighbour.
    ASSERT_EQ(k.size(), 3u);
    const float src[4] = {10.f, 50.f, 20.f, 30.f};
    float dst[4];
    Bluring_classic<float, float, 1>(4, 1, src, 4, dst, 4, nullptr, k, nullptr);
    // At the first pixel k[0] falls outside the line, so the other two weights are divided by
    // their own sum. The image is one row high, so vertically only the centre weight lies inside,
    // and dividing it by itself changes nothing.
    EXPECT_FLOAT_EQ(dst[0], (k[1] * 10.f + k[2] * 50.f) / (k[1] + k[2]));
}

TEST(ExactBlur, FlagFalseCopiesAndCountsAllSteps)
{
    const u8 src[6] = {1, 2, 3, 4, 5, 6};
    u8 dst[6] = {};
    const bool flags[1] = {false};
    CountingProgress progress;
    Bluring_classic<u8, u8, 1>(3, 2, src, 3, dst, 3, flags, nullptr, kernelFor(1.f), &progress);
    EXPECT_EQ(std::vector<u8>(dst, dst + 6), std::vector<u8>(src, src + 6));
    // A copied channel still counts its full share, 2 rows plus 3 columns, so that a progress
    // total covering it adds up.
    EXPECT_EQ(progress.counted, 5);
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(ExactBlur, TargetResultDoesNotDependOnThePath)
{
    const int w = 200, h = 180;
    const auto v = noise(w, h, 1);
    DataChannel src = channelOf(w, h, ChannelTypeUInt8, v);
    const auto k = kernelFor(1.3f);
    DataChannel whole(src.size(), ChannelTypeUInt8);
    Bluring_classic(src, whole, k, whole.bounds(), nullptr);
    const auto all = readChannel<u8>(whole);
    // The targets vary in size and position; the last is a strip two columns wide that straddles
    // column 64.
    for (const R& target : {R(0, 0, 100, 100), R(101, 63, 200, 180), R(10, 10, 30, 30), R(63, 1, 65, 179)}) {
        DataChannel part(src.size(), ChannelTypeUInt8);
        Bluring_classic(src, part, k, target, nullptr);
        const auto out = readChannel<u8>(part);
        EXPECT_EQ(crop(out, w, target), crop(all, w, target));
        // None of the four targets contains (0, 179), so this pixel must still be zero. The check
        // relies on a new DataChannel reading as zero.
        EXPECT_EQ(out[size_t(h - 1) * w + 0] == 0 || R(target).contains(0, h - 1), true);
    }
}

TEST(ExactBlur, MatchesOpenCvSeparableFilterInTheInterior)
{
    // Float data: the same kernel in single precision; only the summation order differs.
    const int w = 120, h = 90;
    std::vector<float> v(size_t(w) * h);
    std::mt19937 rng(2);
    for (auto& e : v)
        e = float(rng() % 1000) / 1000.f;
    DataChannel src = channelOf(w, h, ChannelTypeFloat, v), dst(src.size(), ChannelTypeFloat);
    const auto k = kernelFor(2.f);
    Bluring_classic(src, dst, k, dst.bounds(), nullptr);
    cv::Mat ref;
    cv::sepFilter2D(cv::Mat(h, w, CV_32F, v.data()), ref, CV_32F, cv::Mat(k), cv::Mat(k), cv::Point(-1, -1),
                    0, cv::BORDER_REPLICATE);
    const auto out = readChannel<float>(dst);
    // The comparison keeps one kernel reach away from every border. Nearer than that the two
    // differ by design: OpenCV is told to repeat the edge pixel, while the exact blur divides by
    // the weights that lie inside.
    const int r = int(k.size()) / 2;
    for (int y = r; y < h - r; ++y)
        for (int x = r; x < w - r; ++x)
            ASSERT_NEAR(out[size_t(y) * w + x], ref.at<float>(y, x), 1e-5f) << x << "," << y;
}

TEST(FastBlur, ChoosesTheExactKernelForSmallSigmaOrNarrowAreas)
{
    const int w = 70, h = 70;
    DataChannel src = channelOf(w, h, ChannelTypeUInt8, noise(w, h, 3));
    // Both values lie just below 0.5, the sigma from which a 10 x 10 image takes the recursive
    // path. Byte equality with Bluring_classic shows that the exact kernel was used.
    for (float sigma : {0.4f, 0.49f}) {
        DataChannel fast(src.size(), ChannelTypeUInt8), exact(src.size(), ChannelTypeUInt8);
        Bluring_fast(src, fast, sigma, fast.bounds(), nullptr, true);
        Bluring_classic(src, exact, kernelFor(sigma), exact.bounds(), nullptr);
        EXPECT_EQ(readChannel<u8>(fast), readChannel<u8>(exact)) << sigma;
    }
    // 3 x 100 with sigma 100: the exact path with the longest kernel.
    DataChannel thin = channelOf(3, 100, ChannelTypeUInt8, noise(3, 100, 4));
    DataChannel fast(thin.size(), ChannelTypeUInt8), exact(thin.size(), ChannelTypeUInt8);
    Bluring_fast(thin, fast, 100.f, thin.bounds(), nullptr, true);
    const auto k = kernelFor(100.f);
    EXPECT_EQ(k.size(), 255u);
    Bluring_classic(thin, exact, k, thin.bounds(), nullptr);
    EXPECT_EQ(readChannel<u8>(fast), readChannel<u8>(exact));
}

TEST(FastBlur, RecursivePathMatchesTheFilterOnLinesExtendedByTheirEnds)
{
    // sigma 0.5 on 10 x 10 already takes the recursive path; sigma 4 crosses tile edges.
    for (auto [w, h, sigma] : {std::tuple<int, int, float>{10, 10, 0.5f}, {130, 70, 4.f}}) {
        std::vector<float> v(size_t(w) * h);
        std::mt19937 rng(5);
        for (auto& e : v)
            e = float(rng() % 1000) / 1000.f;
        DataChannel src = channelOf(w, h, ChannelTypeFloat, v), dst(SizeT<int>(w, h), ChannelTypeFloat);
        Bluring_fast(src, dst, sigma, dst.bounds(), nullptr, false);
        // The reference filters the rows first and then the columns of that result. It stays in
        // double so that its own rounding is negligible against the tolerance of 1e-6.
        std::vector<double> rows(v.size());
        for (int y = 0; y < h; ++y) {
            const auto line =
                recursiveReference(std::vector<double>(v.begin() + y * w, v.begin() + (y + 1) * w), sigma);
            std::copy(line.begin(), line.end(), rows.begin() + y * w);
        }
        const auto out = readChannel<float>(dst);
        for (int x = 0; x < w; ++x) {
            std::vector<double> col(h);
            for (int y = 0; y < h; ++y)
                col[y] = rows[size_t(y) * w + x];
            const auto line = recursiveReference(col, sigma);
            for (int y = 0; y < h; ++y)
                ASSERT_NEAR(out[size_t(y) * w + x], line[y], 1e-6) << x << "," << y << " sigma " << sigma;
        }
    }
}

TEST(FastBlur, ClampsPerTypeAndOnRequest)
{
    DataChannel two = channelOf(80, 80, ChannelTypeFloat, std::vector<float>(6400, 2.f));
    DataChannel d(two.size(), ChannelTypeFloat);
    // With the last argument true, float results are limited to 0..1: 2 becomes 1 here, and -0.5
    // becomes 0 below. With false, the 2 comes through unchanged.
    Bluring_fast(two, d, 3.f, d.bounds(), nullptr, true);
    EXPECT_EQ(readChannel<float>(d), std::vector<float>(6400, 1.f));
    Bluring_fast(two, d, 3.f, d.bounds(), nullptr, false);
    EXPECT_EQ(readChannel<float>(d), std::vector<float>(6400, 2.f));
    DataChannel neg = channelOf(80, 80, ChannelTypeFloat, std::vector<float>(6400, -0.5f));
    Bluring_fast(neg, d, 3.f, d.bounds(), nullptr, true);
    EXPECT_EQ(readChannel<float>(d), std::vector<float>(6400, 0.f));

    // A sharp 8-bit step overshoots in neither direction.
    std::vector<u8> step(80 * 80);
    for (int i = 0; i < 6400; ++i)
        step[i] = (i % 80) < 40 ? 0 : 255;
    DataChannel s8 = channelOf(80, 80, ChannelTypeUInt8, step), d8(s8.size(), ChannelTypeUInt8);
    Bluring_fast(s8, d8, 2.f, d8.bounds(), nullptr, true);
    const auto o = readChannel<u8>(d8);
    // Row 40, outermost columns. The step lies about 20 sigma away, so both ends must read exactly
    // 0 and 255; a value slightly out of range that wrapped around in 8 bits would show up here.
    EXPECT_EQ(o[40 * 80 + 0], 0);
    EXPECT_EQ(o[40 * 80 + 79], 255);
}

TEST(FastBlur, NothingOutsideTheTargetChangesAndZeroSigmaCopies)
{
    const int w = 200, h = 150;
    const auto v = noise(w, h, 6);
    DataChannel src = channelOf(w, h, ChannelTypeUInt8, v);
    // Filled with 1 so that a write outside the target can be noticed.
    DataChannel d = channelOf(w, h, ChannelTypeUInt8, std::vector<u8>(size_t(w) * h, 1));
    const R target(70, 40, 130, 100);
    Bluring_fast(src, d, 10.f, target, nullptr, true);
    const auto out = readChannel<u8>(d);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!target.contains(x, y)) {
                ASSERT_EQ(out[size_t(y) * w + x], 1);
            }
    // Work area 40..160 x 10..130: the target sees the same as a whole-image blur.
    DataChannel whole(src.size(), ChannelTypeUInt8);
    Bluring_fast(src, whole, 10.f, whole.bounds(), nullptr, true);
    const auto all = readChannel<u8>(whole);
    int worst = 0;
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x)
            worst = std::max(worst, std::abs(int(out[size_t(y) * w + x]) - int(all[size_t(y) * w + x])));
    EXPECT_LE(worst, 1); // the work area's own border sits 3 sigma away

    // For sigma zero or below, the target area is copied, the pixel at (0, 0) outside it keeps its
    // 1, and no progress step is counted.
    for (float sigma : {0.f, -1.f}) {
        DataChannel c = channelOf(w, h, ChannelTypeUInt8, std::vector<u8>(size_t(w) * h, 1));
        CountingProgress progress;
        Bluring_fast(src, c, sigma, target, &progress, true);
        const auto copied = readChannel<u8>(c);
        EXPECT_EQ(crop(copied, w, target), crop(v, w, target));
        EXPECT_EQ(copied[0], 1);
        EXPECT_EQ(progress.counted, 0);
    }
}

TEST(FastBlur, SkippedColumnStripsLeaveTheCountTwoBelowTheEstimate)
{
    // sigma 30, margin 90, target columns 100..199: work area 10..289, strips
    // 10-63 and 256-289 miss the target.
    DataChannel src = channelOf(400, 64, ChannelTypeUInt8, noise(400, 64, 7)),
                d(src.size(), ChannelTypeUInt8);
    CountingProgress progress;
    Bluring_fast(src, d, 30.f, R(100, 0, 200, 64), &progress, true);
    // Strips end at multiples of 64, so columns 10..289 split into five: 10-63, 64-127, 128-191,
    // 192-255 and 256-289. The middle three meet the target, which leaves 4 of the 6 estimated
    // steps counted.
    EXPECT_EQ(progress.lastEstimate, 1 + 5);
    EXPECT_EQ(progress.counted, progress.lastEstimate - 2);
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(FastBlur, StopBeforeTheCallLeavesTheDestinationUnchanged)
{
    DataChannel src = channelOf(150, 150, ChannelTypeUInt8, noise(150, 150, 8));
    DataChannel d = channelOf(150, 150, ChannelTypeUInt8, std::vector<u8>(150 * 150, 4));
    CountingProgress progress;
    progress.stop = true;
    Bluring_fast(src, d, 5.f, d.bounds(), &progress, true);
    EXPECT_EQ(readChannel<u8>(d), std::vector<u8>(150 * 150, 4));
    // One step is counted even though the stop was set beforehand, but no pixel of d may be
    // written by then.
    EXPECT_EQ(progress.counted, 1);
    // The stop flag is still set, so the exact blur must leave the same destination alone too.
    Bluring_classic(src, d, kernelFor(2.f), d.bounds(), &progress);
    EXPECT_EQ(readChannel<u8>(d), std::vector<u8>(150 * 150, 4));
}

TEST(FastBlur, RawFormInPlaceAndWithTheFlagCleared)
{
    auto v = noise(40, 30, 9);
    // The caller supplies the scratch buffer, here one float per pixel.
    std::vector<float> work(40 * 30);
    const bool off[1] = {false}, on[1] = {true};
    CountingProgress progress;
    // The blur runs in place on this copy, since v is needed unblurred for the channel version
    // below.
    auto copy = v;
    Bluring_fast<u8, u8, 1>(40, 30, copy.data(), 40, copy.data(), 40, off, work.data(), 2.f, &progress, true);
    EXPECT_EQ(copy, v);
    // The cleared flag counts 30 rows plus 40 columns, as in the exact blur.
    EXPECT_EQ(progress.counted, 70);
    // Its input is again v, because the call before left the buffer as it was.
    Bluring_fast<u8, u8, 1>(40, 30, copy.data(), 40, copy.data(), 40, on, work.data(), 2.f, nullptr, true);
    DataChannel src = channelOf(40, 30, ChannelTypeUInt8, v), d(src.size(), ChannelTypeUInt8);
    Bluring_fast(src, d, 2.f, d.bounds(), nullptr, true);
    const auto viaChannel = readChannel<u8>(d);
    for (size_t i = 0; i < v.size(); ++i) // the raw form keeps its row pass in single precision
        ASSERT_NEAR(copy[i], viaChannel[i], 1) << i;
}

TEST(FastBlur, PlaneSkipsAbsentIdsAndKeepsSharedChannelsOutsideTheTarget)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                     SizeT<int>(130, 100));
    const auto v = noise(130, 100, 10);
    // Both channels are filled before the plane is copied, so that the copy holds v as well.
    fillChannel(*plane.channelReadWrite(ChannelRed), v);
    fillChannel(*plane.channelReadWrite(ChannelGreen), v);
    PixelPlane other(plane); // shares the channels
    const R target(20, 20, 90, 70);
    // Source and destination are the same plane. Red is blurred; alpha is listed but absent, and
    // must be passed over rather than created.
    Bluring_fast(plane, plane, 3.f, target, ChannelSet(2, ChannelRed, ChannelAlpha), nullptr, true);
    EXPECT_FALSE(plane.hasChannel(ChannelAlpha));
    const auto red = readChannel<u8>(*plane.channelReadOnly(ChannelRed));
    // Writing red in one plane must detach it from the shared channel, or the copy would show the
    // blur too.
    EXPECT_EQ(readChannel<u8>(*other.channelReadOnly(ChannelRed)), v);
    EXPECT_EQ(readChannel<u8>(*plane.channelReadOnly(ChannelGreen)), v);
    // Guards against a blur that does nothing, which the checks for unchanged pixels would accept.
    EXPECT_NE(crop(red, 130, target), crop(v, 130, target));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 130; ++x)
            if (!target.contains(x, y)) {
                ASSERT_EQ(red[size_t(y) * 130 + x], v[size_t(y) * 130 + x]);
            }
    DataChannel alone = channelOf(130, 100, ChannelTypeUInt8, v), d(alone.size(), ChannelTypeUInt8);
    Bluring_fast(alone, d, 3.f, target, nullptr, true);
    EXPECT_EQ(crop(red, 130, target), crop(readChannel<u8>(d), 130, target));
}

// The parameter is the sigma; the fixture holds no state of its own.
class RecursiveAgainstOpenCv : public testing::TestWithParam<float>
{
};

TEST_P(RecursiveAgainstOpenCv, ApproximatesATrueGaussian)
{
    // The recursive filter approximates the Gaussian: next to a sharp step of
    // 190 levels it may be off by up to 7 % of the step (most at small sigma),
    // while the mean difference over the image stays below two levels.
    const float sigma = GetParam();
    const int w = 256, h = 200;
    std::vector<u8> v(size_t(w) * h);
    // A checkerboard of 32-pixel squares with the levels 30 and 220, starting with 30 at the top
    // left.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[size_t(y) * w + x] = u8(((x / 32 + y / 32) % 2) ? 220 : 30);
    DataChannel src = channelOf(w, h, ChannelTypeUInt8, v), d(src.size(), ChannelTypeUInt8);
    Bluring_fast(src, d, sigma, d.bounds(), nullptr, true);
    cv::Mat ref;
    // The empty size lets OpenCV derive the kernel size from sigma. Repeating the edge pixels
    // matches the way the recursive filter extends its lines.
    cv::GaussianBlur(cv::Mat(h, w, CV_8U, v.data()), ref, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    const auto out = readChannel<u8>(d);
    int worst = 0;
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // This d hides the channel d, whose pixels were already read into out.
            const int d = std::abs(int(out[size_t(y) * w + x]) - int(ref.at<u8>(y, x)));
            worst = std::max(worst, d);
            total += d;
        }
    // 7 % of 190 levels is 13.3, rounded up to 14.
    EXPECT_LE(worst, 14);
    EXPECT_LT(total / (w * h), 2.0);
    // Stores the largest difference in the test report, even on success. The checks above are
    // EXPECT, so it is recorded when they fail as well.
    RecordProperty("worst", worst);
}

// Sigma 1 uses the root branch of the q formula in recursiveReference, the others the linear one.
// At 50 the blur is wider than the squares, so the interior flattens to nearly the mean of 125.
INSTANTIATE_TEST_SUITE_P(Sigmas, RecursiveAgainstOpenCv, testing::Values(1.f, 3.f, 10.f, 50.f));
