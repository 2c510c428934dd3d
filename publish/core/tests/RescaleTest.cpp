// The reduction of images for upload: the weight table, the choice of path,
// the rounding and clamping of results, uniform channels and stopping, and
// agreement with OpenCV's resize away from the borders.
#include "publish/core/Rescale.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace Qorva::DataStorage;
using ns_Bicubic::calcWeights;
using ns_Bicubic::RescaleWeights;
using Qorva::Detail::RectT;
using Qorva::Detail::SizeT;

namespace {

template <class T> constexpr int typeOf()
{
    return std::is_same_v<T, unsigned char>    ? ChannelTypeUInt8
           : std::is_same_v<T, unsigned short> ? ChannelTypeUInt16
                                               : ChannelTypeFloat;
}

template <class T>
PixelPlane makePlane(int w, int h, const std::function<T(int x, int y)>& f, int id = ChannelGray)
{
    PixelPlane plane(ChannelSet(1, id), typeOf<T>(), SizeT<int>(w, h));
    std::vector<T> data(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[size_t(y) * w + x] = f(x, y);
    setData(*plane.channelWriteOnly(id), plane.bounds(), data.data(), unsigned(w * sizeof(T)));
    return plane;
}

template <class T> std::vector<T> samples(const PixelPlane& plane, int id = ChannelGray)
{
    std::vector<T> data(size_t(plane.width()) * plane.height());
    getData(*plane.channelReadOnly(id), plane.bounds(), data.data(), unsigned(plane.width() * sizeof(T)));
    return data;
}

template <class T>
std::vector<T> rescaled(const PixelPlane& source, int dw, int dh, bool clamp = false,
                        ProgressData* progress = nullptr)
{
    PixelPlane destination(source.channelSet(7), typeOf<T>(), SizeT<int>(dw, dh));
    rescaleBicubic<T, PixelPlane, PixelPlane>(&source, &destination, progress, clamp);
    return samples<T>(destination);
}

std::vector<unsigned char> noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(size_t(w) * h);
    for (auto& s : v)
        s = static_cast<unsigned char>(rng() & 0xff);
    return v;
}

} // namespace

TEST(CalcWeights, TenToSevenBasesAndBorderFlags)
{
    std::vector<RescaleWeights> w;
    calcWeights(w, 10, 7);
    ASSERT_EQ(w.size(), 7u);
    const int bases[] = {0, 1, 3, 4, 5, 7, 8};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(w[j].base, bases[j]) << j;
        EXPECT_EQ(w[j].border, j == 0 || j == 6) << j;
    }
    // Entry 3 sits at position 4.5: base 4, t = 0.5.
    EXPECT_FLOAT_EQ(w[3].w[0], -0.09375f);
    EXPECT_FLOAT_EQ(w[3].w[1], 0.59375f);
}

TEST(CalcWeights, KernelValuesAtHalfAndQuarter)
{
    struct Case
    {
        int s, d;
        float expected[4];
    };
    // 10 -> 7 entry 3 has t = 0.5; 3 -> 2 entry 0 has t = 0.25.
    const Case cases[] = {{10, 7, {-0.09375f, 0.59375f, 0.59375f, -0.09375f}},
                          {3, 2, {-0.10546875f, 0.87890625f, 0.26171875f, -0.03515625f}}};
    for (const Case& c : cases) {
        std::vector<RescaleWeights> w;
        calcWeights(w, c.s, c.d);
        const RescaleWeights& e = c.s == 10 ? w[3] : w[0];
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(e.w[k], c.expected[k], 1e-6f) << c.s << "->" << c.d << " tap " << k;
            sum += e.w[k];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }
}

TEST(CalcWeights, EnlargingClampsPositionsBelowZeroAndNarrowSourcesAreAllBorder)
{
    std::vector<RescaleWeights> w;
    calcWeights(w, 4, 16);
    // p = (0.5 x 4) / 16 - 0.5 < 0: base 0, t = 0, a pure copy of sample 0.
    EXPECT_EQ(w[0].base, 0);
    EXPECT_FLOAT_EQ(w[0].w[0], 0.0f);
    EXPECT_FLOAT_EQ(w[0].w[1], 1.0f);
    EXPECT_FLOAT_EQ(w[0].w[2], 0.0f);
    EXPECT_FLOAT_EQ(w[0].w[3], 0.0f);
    for (int s = 1; s <= 3; ++s) {
        calcWeights(w, s, 9);
        for (const RescaleWeights& e : w)
            EXPECT_TRUE(e.border) << "source size " << s;
    }
}

TEST(RescaleBicubic, SameSizeIsIdentity)
{
    // 640 x 480 into 640 x 480: t = 0 everywhere, weights 0, 1, 0, 0.
    const auto src = noise(640, 480, 1);
    PixelPlane plane =
        makePlane<unsigned char>(640, 480, [&](int x, int y) { return src[size_t(y) * 640 + x]; });
    EXPECT_EQ(rescaled<unsigned char>(plane, 640, 480), src);
}

TEST(RescaleBicubic, BoxPathRoundsHalfUp)
{
    // 1000 x 800 into 500 x 400: factors 2 x 2; block 10, 20, 30, 41 gives (101 + 2) / 4 = 25.
    PixelPlane a = makePlane<unsigned char>(1000, 800, [](int x, int y) {
        static const unsigned char block[2][2] = {{10, 20}, {30, 41}};
        return block[y % 2][x % 2];
    });
    const auto out = rescaled<unsigned char>(a, 500, 400);
    EXPECT_EQ(out[0], 25);
    EXPECT_EQ(out[size_t(399) * 500 + 499], 25);

    // 3 x 3 into 1 x 1: factors 3 x 3, (sum + 4) / 9 with sum 1 + 2 + ... + 9 = 45 + 8 extra = 53.
    PixelPlane b = makePlane<unsigned short>(
        3, 3, [](int x, int y) { return (unsigned short)(1 + x + 3 * y + (x == 2 && y == 2 ? 8 : 0)); });
    EXPECT_EQ(rescaled<unsigned short>(b, 1, 1)[0], (53 + 4) / 9);
}

TEST(RescaleBicubic, SummingPathSpreadsColumnsByOverlap)
{
    // 4 x 8 into 3 x 4: column 0 = 0.75 c0 + 0.25 c1, column 1 = (c1 + c2) / 2,
    // column 2 = 0.25 c2 + 0.75 c3; each row averages two source rows.
    PixelPlane plane = makePlane<float>(4, 8, [](int x, int y) {
        const float cols[] = {1.0f, 2.0f, 4.0f, 8.0f};
        return cols[x] * (y % 2 ? 3.0f : 1.0f);
    });
    const auto out = rescaled<float>(plane, 3, 4);
    const float expected[] = {0.75f * 1 + 0.25f * 2, 0.5f * 2 + 0.5f * 4, 0.25f * 4 + 0.75f * 8};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(out[size_t(y) * 3 + x], expected[x] * 2.0f, 1e-5f) << x << "," << y;
}

// The 8-bit summing converts its samples sixteen columns at a time and the
// float instance one at a time; with the same samples both must give the
// same sums, so the 8-bit result is the float result rounded. 203 x 150
// into 50 x 37 and 17 x 150 into 5 x 60: several tiles, a source band of
// odd width, and a narrow one below sixteen columns per tile.
TEST(RescaleBicubic, EightBitSummingIsTheFloatSummingRounded)
{
    const int sizes[][4] = {{203, 150, 50, 37}, {17, 150, 5, 60}, {1300, 70, 130, 7}};
    for (const auto& size : sizes) {
        const auto bytes = noise(size[0], size[1], 5);
        auto at = [&](int x, int y) { return bytes[size_t(y) * size[0] + x]; };
        const PixelPlane eight = makePlane<unsigned char>(size[0], size[1], at);
        const PixelPlane wide =
            makePlane<float>(size[0], size[1], [&](int x, int y) { return float(at(x, y)); });
        PixelPlane eightOut(eight.channelSet(7), ChannelTypeUInt8, SizeT<int>(size[2], size[3]));
        PixelPlane wideOut(wide.channelSet(7), ChannelTypeFloat, SizeT<int>(size[2], size[3]));
        rescaleSumming<unsigned char, PixelPlane, PixelPlane>(eight, eightOut, nullptr, false);
        rescaleSumming<float, PixelPlane, PixelPlane>(wide, wideOut, nullptr, false);
        const auto got = samples<unsigned char>(eightOut);
        const auto sums = samples<float>(wideOut);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], (unsigned char)std::clamp(std::trunc(sums[i] + 0.5f), 0.0f, 255.0f))
                << size[0] << " x " << size[1] << " sample " << i;
    }
}

TEST(RescaleBicubic, TwoStagePathSumsThenInterpolates)
{
    // 100 x 1000 into 200 x 100: summing into 100 x 100 (gy = 10), then bicubic into 200 x 100.
    PixelPlane plane =
        makePlane<float>(100, 1000, [](int x, int y) { return float(x % 7) * 0.1f + float(y / 10) * 0.01f; });
    PixelPlane intermediate(plane.channelSet(7), ChannelTypeFloat, SizeT<int>(100, 100));
    rescaleSumming<float, PixelPlane, PixelPlane>(plane, intermediate, nullptr, false);
    // Each intermediate row averages ten source rows of one value.
    EXPECT_NEAR(samples<float>(intermediate)[size_t(42) * 100 + 3], 0.3f + 0.42f, 1e-5f);
    PixelPlane expected(plane.channelSet(7), ChannelTypeFloat, SizeT<int>(200, 100));
    rescaleBicubic<float, PixelPlane, PixelPlane>(&intermediate, &expected, nullptr, false);
    const auto out = rescaled<float>(plane, 200, 100);
    const auto ref = samples<float>(expected);
    ASSERT_EQ(out.size(), ref.size());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], ref[i], 1e-6f) << i;
}

TEST(RescaleBicubic, EnlargingRepeatsEdgesOfNarrowSources)
{
    // 2 x 3 into 5 x 7: every tap is clamped; the first destination sample copies the first source sample.
    PixelPlane plane =
        makePlane<unsigned char>(2, 3, [](int x, int y) { return (unsigned char)(100 + 10 * x + 20 * y); });
    const auto out = rescaled<unsigned char>(plane, 5, 7);
    EXPECT_EQ(out[0], 100);
    for (unsigned char v : out) {
        EXPECT_GE(v, 95);
        EXPECT_LE(v, 155);
    }
}

TEST(RescaleBicubic, OvershootIsClampedForIntegersAndOnRequestForFloat)
{
    // A hard step enlarged 3 times: the kernel's negative lobes overshoot on both sides.
    auto step = [](int x, int) { return x < 8 ? 0.0f : 1.0f; };
    PixelPlane f = makePlane<float>(16, 4, step);
    const auto loose = rescaled<float>(f, 48, 4, /*clamp=*/false);
    const auto tight = rescaled<float>(f, 48, 4, /*clamp=*/true);
    EXPECT_LT(*std::min_element(loose.begin(), loose.end()), -0.01f);
    EXPECT_GT(*std::max_element(loose.begin(), loose.end()), 1.01f);
    EXPECT_EQ(*std::min_element(tight.begin(), tight.end()), 0.0f);
    EXPECT_EQ(*std::max_element(tight.begin(), tight.end()), 1.0f);

    PixelPlane b =
        makePlane<unsigned char>(16, 4, [](int x, int) { return (unsigned char)(x < 8 ? 0 : 255); });
    const auto bytes = rescaled<unsigned char>(b, 48, 4);
    EXPECT_EQ(*std::min_element(bytes.begin(), bytes.end()), 0);
    EXPECT_EQ(*std::max_element(bytes.begin(), bytes.end()), 255);
    // Where the float result is within range the byte result is its rounding.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (loose[i] >= 0 && loose[i] <= 1) {
            EXPECT_NEAR(bytes[i], loose[i] * 255, 0.5f + 1e-3f) << i;
        }
}

TEST(RescaleBicubic, HalfwaySumsRoundAwayFromZero)
{
    // 10 x 1 into 7 x 1: destination column 3 has t = 0.5 over source columns
    // 3 to 6, weights -0.09375, 0.59375, 0.59375, -0.09375 (exact in binary).
    struct Case
    {
        unsigned char outerTaps, innerTaps, expected;
    };
    const Case cases[] = {{4, 108, 128}, // 128.25 - 0.75 = 127.5
                          {9, 1, 0}};    // 1.1875 - 1.6875 = -0.5
    for (const Case& c : cases) {
        PixelPlane plane = makePlane<unsigned char>(10, 1, [&](int x, int) {
            return (unsigned char)(x == 3 || x == 6 ? c.outerTaps : x == 4 || x == 5 ? c.innerTaps : 0);
        });
        EXPECT_EQ(rescaled<unsigned char>(plane, 7, 1)[3], c.expected)
            << int(c.outerTaps) << "/" << int(c.innerTaps);
    }
}

TEST(RescaleBicubic, UniformChannelStaysExactAtEveryRatio)
{
    for (auto size : {std::pair{500, 400}, std::pair{333, 201}, std::pair{2000, 30}, std::pair{999, 799}}) {
        PixelPlane plane(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt16, SizeT<int>(1000, 800));
        const unsigned short alpha = 40000;
        plane.channelWriteOnly(ChannelAlpha)->fillRect(plane.bounds(), &alpha);
        const auto src = noise(1000, 800, 2);
        std::vector<unsigned short> gray(src.begin(), src.end());
        setData(*plane.channelWriteOnly(ChannelGray), plane.bounds(), gray.data(), 2000);
        PixelPlane out(plane.channelSet(7), ChannelTypeUInt16, SizeT<int>(size.first, size.second));
        rescaleBicubic<unsigned short, PixelPlane, PixelPlane>(&plane, &out, nullptr, false);
        for (unsigned short v : samples<unsigned short>(out, ChannelAlpha))
            ASSERT_EQ(v, alpha) << size.first << " x " << size.second;
    }
}

namespace {

// Sets the stop flag once a given number of steps has been counted.
class StopAfter : public ProgressData
{
public:
    explicit StopAfter(int n) : m_left(n) {}
    void incStep() override
    {
        ProgressData::incStep();
        if (--m_left == 0) stop = true;
    }

private:
    int m_left;
};

} // namespace

TEST(RescaleBicubic, StopDuringBicubicKeepsEarlierBandsOnly)
{
    // 1000 x 1000 into 700 x 700 (direct bicubic); stop after row 10 of the second band.
    PixelPlane plane = makePlane<unsigned char>(1000, 1000, [](int, int) { return (unsigned char)200; });
    plane.channelReadWrite(ChannelGray)->fillRect(RectT<int>(0, 0, 1, 1), "\x01");
    StopAfter progress(64 + 10);
    const auto out = rescaled<unsigned char>(plane, 700, 700, false, &progress);
    EXPECT_EQ(out[size_t(63) * 700 + 350], 200);
    EXPECT_EQ(out[size_t(64) * 700 + 350], 0);
    EXPECT_EQ(out[size_t(699) * 700 + 699], 0);
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(RescaleBicubic, AgreesWithOpenCvAwayFromBorders)
{
    struct Case
    {
        int sw, sh, dw, dh, interpolation;
        const char* path;
    };
    const Case cases[] = {
        {1000, 1000, 700, 700, cv::INTER_CUBIC, "bicubic"},
        {300, 200, 701, 433, cv::INTER_CUBIC, "bicubic enlarging"},
        {1000, 800, 500, 400, cv::INTER_AREA, "box"},
        {1001, 1000, 500, 500, cv::INTER_AREA, "summing"},
        {700, 500, 233, 160, cv::INTER_AREA, "summing"},
    };
    for (const Case& c : cases) {
        // Smooth content with noise: the cubic stage interpolates, the area paths average.
        auto src = noise(c.sw, c.sh, 3);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) {
                auto& s = src[size_t(y) * c.sw + x];
                s = (unsigned char)std::clamp(
                    int(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03)) + (s % 31) - 15, 0, 255);
            }
        PixelPlane plane =
            makePlane<unsigned char>(c.sw, c.sh, [&](int x, int y) { return src[size_t(y) * c.sw + x]; });
        const auto out = rescaled<unsigned char>(plane, c.dw, c.dh);
        cv::Mat in(c.sh, c.sw, CV_8UC1, src.data());
        cv::Mat ref;
        cv::resize(in, ref, cv::Size(c.dw, c.dh), 0, 0, c.interpolation);
        int worst = 0;
        for (int y = 2; y < c.dh - 2; ++y)
            for (int x = 2; x < c.dw - 2; ++x)
                worst = std::max(worst,
                                 std::abs(int(out[size_t(y) * c.dw + x]) - int(ref.at<unsigned char>(y, x))));
        EXPECT_LE(worst, 1) << c.path << " " << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}
