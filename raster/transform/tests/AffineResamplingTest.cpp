// Affine resampling: source boxes, identity, half-pixel shifts and their edge
// values, range tests, fill and coverage, uniform-source shortcuts (also when
// a magnified tile reads past its box), cancellation, and agreement with
// OpenCV's warpAffine for rotation with scaling.
#include "raster/transform/AffineResampling.h"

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
using R = RectT<int>;
using M = tAffineTransform<double>;
using u8 = std::uint8_t;

namespace {

// Smooth content, so that interpolation differences stay small.
std::vector<u8> smooth(int w, int h)
{
    // Values stay between 7.5 and 247.5, so the conversion to u8 never wraps.
    std::vector<u8> v(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[size_t(y) * w + x] =
                u8(127.5 + 60 * std::sin(x * 0.11) * std::cos(y * 0.07) + 60 * std::sin((x + y) * 0.031));
    return v;
}

DataChannel channel8(int w, int h, const std::vector<u8>& v)
{
    DataChannel c(SizeT<int>(w, h), ChannelTypeUInt8);
    fillChannel(c, v);
    return c;
}

// The three colour channels get the same samples, so a test may check one for the others. Alpha is
// written only when samples for it are given.
PixelPlane rgbPlane(int w, int h, bool alpha, const std::vector<u8>& r, const std::vector<u8>& a = {})
{
    ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, alpha);
    PixelPlane p(set, ChannelTypeUInt8, SizeT<int>(w, h));
    for (int id : {ChannelRed, ChannelGreen, ChannelBlue})
        fillChannel(*p.channelReadWrite(id), r);
    if (alpha && !a.empty()) fillChannel(*p.channelReadWrite(ChannelAlpha), a);
    return p;
}

// The straightforward bilinear value of the frame's sample point, fill outside.
float bilinearAt(const std::vector<u8>& v, int w, int h, double sx, double sy, float fill)
{
    // floor rather than a cast, which would round negative positions towards zero: sx = -0.25
    // gives ix = -1 and fx = 0.75.
    const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
    const float fx = float(sx - std::floor(sx)), fy = float(sy - std::floor(sy));
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h ? float(v[size_t(y) * w + x]) : fill;
    };
    return at(ix, iy) * (1 - fx) * (1 - fy) + at(ix + 1, iy) * fx * (1 - fy) +
           at(ix, iy + 1) * (1 - fx) * fy + at(ix + 1, iy + 1) * fx * fy;
}

} // namespace

TEST(TransformedBounds, IdentityAndHalfPixelTranslations)
{
    EXPECT_EQ(transformedBounds(R(0, 0, 10, 10), M()), R(0, 0, 11, 11));
    EXPECT_EQ(transformedBounds(R(0, 0, 10, 10), M::translation(0.5, 0.5)), R(0, 0, 11, 11));
    EXPECT_EQ(transformedBounds(R(0, 0, 10, 10), M::translation(-0.5, -0.5)), R(0, 0, 10, 10));
}

TEST(Bilinear, IdentityIsExactOverTileEdges)
{
    // With tiles of 64, 130 x 65 leaves strips 2 columns wide and 1 row high, so the loops cross
    // tile edges both ways. The fractions are zero here, so the fill 7 has no weight even at the
    // last column.
    const auto v = noise(130, 65, 1);
    DataChannel src = channel8(130, 65, v), dst(SizeT<int>(130, 65), ChannelTypeUInt8);
    ASSERT_TRUE(bilinearTransform<u8>(src, dst, dst.bounds(), M(), nullptr, u8(7)));
    EXPECT_EQ(readChannel<u8>(dst), v);

    DataChannel c16(SizeT<int>(65, 65), ChannelTypeUInt16), d16(SizeT<int>(65, 65), ChannelTypeUInt16);
    std::vector<std::uint16_t> v16(65 * 65);
    // 977 is odd, so the 4225 values are distinct and a misplaced sample shows. This half runs the
    // bicubic function.
    for (size_t i = 0; i < v16.size(); ++i)
        v16[i] = std::uint16_t(i * 977 % 65536);
    fillChannel(c16, v16);
    ASSERT_TRUE(bicubicTransform<std::uint16_t>(c16, d16, d16.bounds(), M(), nullptr, 0));
    EXPECT_EQ(readChannel<std::uint16_t>(d16), v16);
}

TEST(Bilinear, HalfPixelShiftAveragesAndMeetsTheFillAtTheLastColumn)
{
    DataChannel src = channel8(3, 1, {100, 200, 201});
    DataChannel dst(SizeT<int>(3, 1), ChannelTypeUInt8);
    // Pixel x samples at x + 0.5, midway between columns x and x + 1. For x = 2 column 3 lies
    // outside, and the fill 0 takes half the weight.
    ASSERT_TRUE(bilinearTransform<u8>(src, dst, dst.bounds(), M::translation(0.5, 0), nullptr, u8(0)));
    EXPECT_EQ(readChannel<u8>(dst),
              std::vector<u8>({150, 201, 101})); // 200.5 rounds up, 201 / 2 = 100.5 -> 101
}

TEST(BilinearPlane, RangeTestComputesFloorMinusOneOnly)
{
    // sx = x - 1.5: x = 0 has floor -2 (pre-fill, alpha 0), x = 1 has floor -1
    // (half covered); on the right, floor 3 = width - 1 is computed.
    PixelPlane src(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeUInt8, SizeT<int>(4, 3));
    fillChannel(*src.channelReadWrite(ChannelGray), std::vector<u8>(12, 200));
    PixelPlane dst(ChannelSet::standardChannels(ColorSpaceGray, true), ChannelTypeUInt8, SizeT<int>(8, 3));
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, dst, dst.bounds(),
                                                               M::translation(-1.5, 0), nullptr, nullptr)));
    // Row 1 is read because its neighbours above and below are in the source. sx is -0.5 at x = 1
    // and 3.5 at x = 5, each with half its weight inside: 127.5 rounds to 128. At x = 6 floor 4 is
    // past the range and alpha stays 0.
    const auto alpha = readChannel<u8>(*dst.channelReadOnly(ChannelAlpha));
    EXPECT_EQ(std::vector<u8>(alpha.begin() + 8, alpha.begin() + 16),
              std::vector<u8>({0, 128, 255, 255, 255, 128, 0, 0}));
}

TEST(Bilinear, BoxMissingTheSourceFillsAndOutsideRectangleIsANoOp)
{
    DataChannel src = channel8(8, 8, noise(8, 8, 2));
    DataChannel dst = channel8(8, 8, std::vector<u8>(64, 3));
    // The map sends columns 2..5 to 102..105, far beyond the 8-wide source, so the rectangle takes
    // the fill while pixels outside it keep their 3.
    ASSERT_TRUE(bilinearTransform<u8>(src, dst, R(2, 2, 6, 6), M::translation(100, 0), nullptr, u8(50)));
    auto out = readChannel<u8>(dst);
    EXPECT_EQ(out[2 * 8 + 2], 50);
    EXPECT_EQ(out[0], 3);
    ASSERT_TRUE(bilinearTransform<u8>(src, dst, R(20, 20, 30, 30), M(), nullptr, u8(50)));
    EXPECT_EQ(readChannel<u8>(dst), out);
}

TEST(Bilinear, UniformSourceFillsInOneStep)
{
    DataChannel src = channel8(300, 300, std::vector<u8>(300 * 300, 77));
    DataChannel dst(SizeT<int>(128, 128), ChannelTypeUInt8);
    CountingProgress progress;
    // Sample points run from 50.25 to 177.25 across and from 60.5 to 187.5 down, wholly inside the
    // 300 x 300 source. The fill has no part in the result and the whole rectangle can take one
    // value.
    ASSERT_TRUE(bilinearTransform<u8>(src, dst, dst.bounds(), M::translation(50.25, 60.5), &progress, u8(0)));
    // One step is expected for a rectangle of four tiles, which shows that the shortcut covers the
    // rectangle at once.
    EXPECT_EQ(progress.lastEstimate, 1);
    EXPECT_EQ(progress.counted, 1);
    EXPECT_TRUE(tileIsConstant<u8>(dst, 0, 77));
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(Bilinear, MagnifiedTileReadsPastItsUniformBox)
{
    // Four times magnified: the tile at x 64..127 has the box of columns 16..32,
    // which is uniform, but its first pixels interpolate with column 15.
    const int w = 64, h = 64;
    std::vector<u8> v(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[y * w + x] = x < 16 ? 0 : 100;
    DataChannel src = channel8(w, h, v);
    const M m = M::scaling(0.25, 0.25);
    DataChannel lin(SizeT<int>(192, 192), ChannelTypeUInt8), cub(SizeT<int>(192, 192), ChannelTypeUInt8);
    // Pixel 64 samples at 64.5 x 0.25 - 0.5 = 15.625, between a 0 and a 100. Filling the tile from
    // its uniform box alone would give 100 there.
    ASSERT_TRUE(bilinearTransform<u8>(src, lin, lin.bounds(), m, nullptr, u8(0)));
    ASSERT_TRUE(bicubicTransform<u8>(src, cub, cub.bounds(), m, nullptr, u8(0)));
    const auto l = readChannel<u8>(lin), c = readChannel<u8>(cub);
    const int y = 100;
    EXPECT_EQ(l[y * 192 + 64], 63); // 0.375 x 0 + 0.625 x 100 = 62.5
    EXPECT_LT(c[y * 192 + 63], 100);
    EXPECT_NE(c[y * 192 + 64], 100); // still within the cubic's reach of column 15
    EXPECT_EQ(l[y * 192 + 70], 100);
}

TEST(Bilinear, StopFlagEndsAfterTheFirstComputedTile)
{
    DataChannel src = channel8(200, 200, noise(200, 200, 3));
    DataChannel dst(SizeT<int>(200, 200), ChannelTypeUInt8);
    CountingProgress progress;
    // The flag is up from the start, yet the first tile is still computed: (10, 10) lies in it and
    // (150, 150) in a later one.
    progress.stop = true;
    EXPECT_FALSE(bilinearTransform<u8>(src, dst, dst.bounds(), M::translation(0.3, 0.3), &progress, u8(0)));
    const auto out = readChannel<u8>(dst);
    EXPECT_NE(out[10 * 200 + 10], 0);
    EXPECT_EQ(out[150 * 200 + 150], 0); // never reached: pre-fill
    // The cancelled call must close its progress range as well.
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST(BilinearPlane, HalfCoveredEdgePixelGetsHalfAlphaOrBlendsWithTheFill)
{
    const std::vector<u8> v(4, 200);
    PixelPlane src = rgbPlane(4, 1, false, v);
    PixelPlane withAlpha(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                         SizeT<int>(4, 1));
    // Pixel 3 samples at 3.5: half its weight falls outside the 4 columns, so alpha is 127.5,
    // rounded to 128. The colour is expected to stay at 200 rather than being halved, since alpha
    // already carries the loss.
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, withAlpha, withAlpha.bounds(),
                                                               M::translation(0.5, 0), nullptr, nullptr)));
    EXPECT_EQ(readChannel<u8>(*withAlpha.channelReadOnly(ChannelAlpha)),
              std::vector<u8>({255, 255, 255, 128}));
    EXPECT_EQ(readChannel<u8>(*withAlpha.channelReadOnly(ChannelRed))[3], 200);

    PixelPlane opaque(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(4, 1));
    // Without destination alpha the uncovered half takes the fill instead: red 100 + 0, green 100
    // + 50.
    const u8 fill[3] = {0, 100, 255};
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, opaque, opaque.bounds(),
                                                               M::translation(0.5, 0), nullptr, fill)));
    EXPECT_EQ(readChannel<u8>(*opaque.channelReadOnly(ChannelRed))[3], 100);
    EXPECT_EQ(readChannel<u8>(*opaque.channelReadOnly(ChannelGreen))[3], 150);
    EXPECT_EQ(readChannel<u8>(*opaque.channelReadOnly(ChannelBlue))[3], 228); // 127.5 + 100 = 227.5
}

TEST(BilinearPlane, MissedSourceLeavesThePreFill)
{
    PixelPlane src = rgbPlane(8, 8, false, noise(8, 8, 4));
    PixelPlane opaque(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8, SizeT<int>(8, 8));
    // A null fill leaves an opaque destination at 255, white in RGB. With alpha, clearing alpha to
    // 0 is enough, and the colour samples keep their 9.
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, opaque, opaque.bounds(),
                                                               M::translation(50, 0), nullptr, nullptr)));
    EXPECT_EQ(readChannel<u8>(*opaque.channelReadOnly(ChannelGreen)), std::vector<u8>(64, 255));
    PixelPlane alpha = rgbPlane(8, 8, true, std::vector<u8>(64, 9), std::vector<u8>(64, 255));
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, alpha, alpha.bounds(),
                                                               M::translation(50, 0), nullptr, nullptr)));
    EXPECT_EQ(readChannel<u8>(*alpha.channelReadOnly(ChannelAlpha)), std::vector<u8>(64, 0));
    EXPECT_EQ(readChannel<u8>(*alpha.channelReadOnly(ChannelRed)), std::vector<u8>(64, 9));
}

TEST(BilinearPlane, OpaqueAlphaCountsAsAbsentAndUniformTransparencyStaysTransparent)
{
    const auto v = noise(70, 70, 5);
    PixelPlane plain = rgbPlane(70, 70, false, v);
    PixelPlane opaque = rgbPlane(70, 70, true, v, std::vector<u8>(70 * 70, 255));
    const M m = M::translation(0.3, -0.6);
    PixelPlane a(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(70, 70));
    PixelPlane b(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(70, 70));
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(plain, a, a.bounds(), m, nullptr, nullptr)));
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(opaque, b, b.bounds(), m, nullptr, nullptr)));
    for (int id : {ChannelRed, ChannelAlpha})
        EXPECT_EQ(readChannel<u8>(*a.channelReadOnly(id)), readChannel<u8>(*b.channelReadOnly(id)));

    std::vector<u8> alpha(200 * 200, 0);
    for (int i = 0; i < 200; ++i)
        alpha[i] = 255; // not uniform over the channel, uniformly 0 below the first row
    PixelPlane clear = rgbPlane(200, 200, true, std::vector<u8>(200 * 200, 50), alpha);
    PixelPlane d = rgbPlane(128, 128, false, std::vector<u8>(128 * 128, 1));
    const u8 fill[3] = {10, 20, 30};
    // The destination reads from row 60 down, clear of the opaque first row. Alpha there is
    // uniformly 0, so nothing of the colour 50 may show and the fill takes over, 30 for blue.
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(clear, d, d.bounds(), M::translation(60, 60),
                                                               nullptr, fill)));
    EXPECT_EQ(readChannel<u8>(*d.channelReadOnly(ChannelBlue)), std::vector<u8>(128 * 128, 30));
}

TEST(BilinearPlane, UniformHalfTransparentSourceBlendsLikeItsComputedNeighbours)
{
    // Alpha 128 everywhere but one pixel far away: shortcut tiles and computed
    // tiles must agree without a destination alpha.
    std::vector<u8> alpha(300 * 300, 128);
    // The odd pixel keeps the alpha channel from being uniform as a whole, so the choice between
    // shortcut and computation has to fall tile by tile.
    alpha[100 * 300 + 100] = 127;
    PixelPlane src = rgbPlane(300, 300, true, std::vector<u8>(300 * 300, 200), alpha);
    PixelPlane dst(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                   SizeT<int>(192, 192));
    const u8 fill[3] = {0, 0, 0};
    ASSERT_TRUE((bilinearTransform<u8, PixelPlane, PixelPlane>(src, dst, dst.bounds(),
                                                               M::translation(10.5, 10.5), nullptr, fill)));
    const auto red = readChannel<u8>(*dst.channelReadOnly(ChannelRed));
    // 200 x 128 / 255 = 100.4 over a black fill; the tolerance of 1 covers rounding on either
    // path.
    for (u8 r : red)
        ASSERT_NEAR(r, 100, 1);
}

TEST(BilinearPlane, FloatResultsAreClampedToUnit)
{
    PixelPlane src(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeFloat, SizeT<int>(4, 1));
    fillChannel<float>(*src.channelReadWrite(ChannelGray), {1.5f, -0.5f, 0.5f, 2e-8f});
    PixelPlane dst(ChannelSet::standardChannels(ColorSpaceGray, false), ChannelTypeFloat, SizeT<int>(4, 1));
    // The map is the identity, so only the limiting acts: 1.5 becomes 1, -0.5 becomes 0, and 2e-8
    // must come out as exactly 0 too.
    ASSERT_TRUE(
        (bilinearTransform<float, PixelPlane, PixelPlane>(src, dst, dst.bounds(), M(), nullptr, nullptr)));
    EXPECT_EQ(readChannel<float>(*dst.channelReadOnly(ChannelGray)),
              std::vector<float>({1.f, 0.f, 0.5f, 0.f}));
}

TEST(Bicubic, IdentityIsExactAndHalfFractionOvershootIsClamped)
{
    const auto v = noise(65, 65, 6);
    DataChannel src = channel8(65, 65, v), dst(SizeT<int>(65, 65), ChannelTypeUInt8);
    ASSERT_TRUE(bicubicTransform<u8>(src, dst, dst.bounds(), M(), nullptr, u8(0)));
    EXPECT_EQ(readChannel<u8>(dst), v);

    // Fraction 0.5 horizontally, whole rows: taps 0 0 255 255 give 127.5,
    // 0 255 255 255 give 278.9 (255) and 255 0 0 0 give -23.9 (0).
    DataChannel step = channel8(8, 1, {255, 0, 0, 0, 255, 255, 255, 255});
    DataChannel out(SizeT<int>(8, 1), ChannelTypeUInt8);
    ASSERT_TRUE(bicubicTransform<u8>(step, out, out.bounds(), M::translation(0.5, 0), nullptr, u8(0)));
    // The taps for pixel x are columns x - 1 to x + 2, with weights -0.09375, 0.59375, 0.59375 and
    // -0.09375. For o[4] the last three give 1.09375 x 255 = 278.9, for o[1] the first alone gives
    // -23.9.
    const auto o = readChannel<u8>(out);
    EXPECT_EQ(o[1], 0);   // taps 255 0 0 0
    EXPECT_EQ(o[3], 128); // taps 0 0 255 255
    EXPECT_EQ(o[4], 255); // taps 0 255 255 255
}

TEST(Bicubic, FloatChannelClampsAndRangeReachesTheSize)
{
    DataChannel src(SizeT<int>(4, 4), ChannelTypeFloat);
    fillChannel(src, std::vector<float>(16, 1.f));
    DataChannel dst(SizeT<int>(8, 4), ChannelTypeFloat);
    // Translation by 0.5: pixel 4 samples at 4.5, whose floor 4 equals the width.
    ASSERT_TRUE(bicubicTransform<float>(src, dst, dst.bounds(), M::translation(0.5, 0), nullptr, 0.5f));
    // Pixel 4 has taps 3 to 6, and just column 3 is inside: -0.09375 x 1 + 1.09375 x 0.5 =
    // 0.453125. Pixel 5 is past the range that gets computed and keeps the plain fill.
    const auto o = readChannel<float>(dst);
    EXPECT_EQ(o[1 * 8 + 1], 1.f);
    EXPECT_FLOAT_EQ(o[1 * 8 + 4], 0.453125f); // floor 4 = width: computed, the fill enters through three taps
    EXPECT_EQ(o[1 * 8 + 5], 0.5f);            // floor 5: pre-fill
}

TEST(BicubicPlane, SamplePointOnTheRightEdgeIsHalfCovered)
{
    PixelPlane src = rgbPlane(8, 8, false, std::vector<u8>(64, 90));
    PixelPlane dst(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(8, 8));
    ASSERT_TRUE((bicubicTransform<u8, PixelPlane, PixelPlane>(src, dst, dst.bounds(), M::translation(0.5, 0),
                                                              nullptr, nullptr)));
    // Pixel 7 samples at 7.5. The taps inside, columns 6 and 7, weigh -0.09375 + 0.59375 = 0.5,
    // giving alpha 128, while the colour must stay at 90.
    EXPECT_EQ(readChannel<u8>(*dst.channelReadOnly(ChannelAlpha))[4 * 8 + 7], 128);
    EXPECT_EQ(readChannel<u8>(*dst.channelReadOnly(ChannelRed))[4 * 8 + 7], 90);
}

// OpenCV maps destination pixel centres directly; ours maps (x + 0.5) and
// subtracts 0.5, so the translation column absorbs the difference.
static cv::Mat openCvMatrix(const M& m)
{
    // m is in row-vector form, so its entries go in transposed. For the identity the last column
    // is 0.5 - 0.5 = 0, no shift.
    cv::Mat k(2, 3, CV_64F);
    k.at<double>(0, 0) = m[0];
    k.at<double>(0, 1) = m[3];
    k.at<double>(0, 2) = m[6] + 0.5 * m[0] + 0.5 * m[3] - 0.5;
    k.at<double>(1, 0) = m[1];
    k.at<double>(1, 1) = m[4];
    k.at<double>(1, 2) = m[7] + 0.5 * m[1] + 0.5 * m[4] - 0.5;
    return k;
}

struct WarpCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool cubic;
    int tolerance;
};

class AgainstOpenCv : public testing::TestWithParam<WarpCase>
{
};

TEST_P(AgainstOpenCv, RotationWithScalingAgreesInTheInterior)
{
    // Tolerance: OpenCV interpolates 8-bit data in fixed point with 1/32-pixel
    // coordinates, so one or two levels apart on smooth data.
    const int w = 300, h = 260;
    const auto v = smooth(w, h);
    DataChannel src = channel8(w, h, v), dst(SizeT<int>(w, h), ChannelTypeUInt8);
    const double a = 0.4, s = 0.8;
    // The map turns about (150, 130), the centre of the 300 x 260 image. Dividing by s = 0.8
    // spaces source points 1.25 apart.
    const M m =
        M::translation(-150, -130) * M::rotation(std::cos(a) / s, std::sin(a) / s) * M::translation(150, 130);
    if (GetParam().cubic)
        ASSERT_TRUE(bicubicTransform<u8>(src, dst, dst.bounds(), m, nullptr, u8(0)));
    else
        ASSERT_TRUE(bilinearTransform<u8>(src, dst, dst.bounds(), m, nullptr, u8(0)));
    // Mat wraps the samples without copying them, so v has to outlive in. The cast only satisfies
    // the constructor, as warpAffine reads its input and does not write it.
    const cv::Mat in(h, w, CV_8U, const_cast<u8*>(v.data()));
    cv::Mat ref;
    cv::warpAffine(in, ref, openCvMatrix(m), in.size(),
                   (GetParam().cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    const auto out = readChannel<u8>(dst);
    int compared = 0, worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double sx = m.mapX(x + 0.5, y + 0.5) - 0.5, sy = m.mapY(x + 0.5, y + 0.5) - 0.5;
            // The margin keeps the cubic's four taps inside the source, so border handling has no
            // say in the comparison.
            if (sx < 3 || sy < 3 || sx > w - 4 || sy > h - 4) continue;
            worst = std::max(worst, std::abs(int(out[y * w + x]) - int(ref.at<u8>(y, x))));
            ++compared;
        }
    // Guards against passing with next to nothing compared: more than 26000 of the 78000 pixels
    // must count.
    EXPECT_GT(compared, w * h / 3);
    EXPECT_LE(worst, GetParam().tolerance);
    if (!GetParam().cubic) {
        // And exactly the straightforward formula, away from rounding ties.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) {
                const double sx = m.mapX(x + 0.5, y + 0.5) - 0.5, sy = m.mapY(x + 0.5, y + 0.5) - 0.5;
                // Pixels whose floor lies outside -1 .. size - 1 are not computed but hold the
                // pre-fill, so the formula does not apply to them.
                if (std::floor(sx) < -1 || std::floor(sy) < -1 || std::floor(sx) > w - 1 ||
                    std::floor(sy) > h - 1)
                    continue;
                // Rounding to 8 bits accounts for 0.5 and the last 0.01 leaves room for float
                // error. The fill 0 has to match the one passed to the transform above.
                ASSERT_NEAR(out[y * w + x], bilinearAt(v, w, h, sx, sy, 0.f), 0.51) << x << "," << y;
            }
    }
}

// The lambda names the cases, so a failure shows bilinear or bicubic instead of an index.
INSTANTIATE_TEST_SUITE_P(Interpolations, AgainstOpenCv,
                         testing::Values(WarpCase{"bilinear", false, 1}, WarpCase{"bicubic", true, 2}),
                         [](const testing::TestParamInfo<WarpCase>& i) { return std::string(i.param.name); });
