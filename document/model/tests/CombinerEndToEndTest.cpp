// Three layers composited bottom to top as the compositing does it: an opaque
// base, a half-transparent Normal layer at opacity 0.6 whose blend-if range
// first shapes its alpha, and a Dissolve layer with its pattern; the result
// is checked against a double-precision source-over over a region that cuts
// tiles, in every sample type.
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "document/model/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CombinerTest;
using Qorva::Document::LayerCombiner;
using Qorva::Document::LayerCombinerFilter;

namespace {

const ChannelSet kRGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);

template <int T> double real(SampleT<T> v)
{
    return double(v) / double(Sample<T>::full);
}

template <int T> SampleT<T> threshold(unsigned char b)
{
    if constexpr (T == -1)
        return b;
    else if constexpr (T == -2)
        return SampleT<T>(b * 257);
    else
        return float(b) * 0.0039215689f;
}

// The blend-if factor of one range applied to m, as the filter's contract
// defines it per sample type (integer ramps round once).
template <int T> SampleT<T> blendIf(const LayerCombinerFilter::sParam& r, SampleT<T> m, SampleT<T> v)
{
    using S = SampleT<T>;
    const S bl = threshold<T>(r.blackLow), bh = threshold<T>(r.blackHigh);
    const S wl = threshold<T>(r.whiteLow), wh = threshold<T>(r.whiteHigh);
    if (v < bl || v > wh) return S(0);
    const bool rise = bl != bh && v <= bh;
    const bool fall = !rise && wl != wh && v >= wl;
    if constexpr (T == -3) {
        if (rise) return m * ((v - bl) / (bh - bl));
        if (fall) return m + ((v - wl) / (wh - wl)) * (0.0f - m);
    } else {
        const long long full = Sample<T>::full;
        if (rise) return S((full * (v - bl) / (bh - bl) * m + full / 2) / full);
        if (fall) return S((m * (full - full * (v - wl) / (wh - wl)) + full / 2) / full);
    }
    return m;
}

template <int T> SampleT<T> rgbLevel(SampleT<T> r, SampleT<T> g, SampleT<T> b)
{
    if constexpr (T == -3)
        return ((g + r) + b) / 3.0f;
    else
        return SampleT<T>((unsigned(r) + g + b) / 3u);
}

template <class C> class CombinerEndToEnd : public ::testing::Test
{
};
using Codes = ::testing::Types<std::integral_constant<int, -1>, std::integral_constant<int, -2>,
                               std::integral_constant<int, -3>>;
TYPED_TEST_SUITE(CombinerEndToEnd, Codes);

} // namespace

TYPED_TEST(CombinerEndToEnd, ThreeLayersMatchTheDoubleReference)
{
    // Destination 200 x 130, region (1, 1, 199, 129); layer 1 of 100 x 70 at
    // (10, 7), layer 2 of 80 x 80 at (40, 30); the base is uniform right of x 128.
    constexpr int T = TypeParam::value;
    const SizeT<int> size(200, 130);
    const tRegion<int> region(RectT<int>(1, 1, 199, 129));

    PixelPlane base(kRGBA, T, size);
    for (int id = ChannelRed; id <= ChannelBlue; ++id)
        fill<T>(base, id, [id](int x, int y) {
            return x >= 128 ? level<T>(0.25 * id) : level<T>(((x * 3 + y * id) % 256) / 255.0);
        });
    fill<T>(base, ChannelAlpha, [](int, int) { return level<T>(1.0); });

    const PointT<int> at1(10, 7);
    PixelPlane layer1(kRGBA, T, SizeT<int>(100, 70));
    for (int id = ChannelRed; id <= ChannelBlue; ++id)
        fill<T>(layer1, id, [id](int x, int y) { return level<T>(((x * 5 * id + y * 3) % 256) / 255.0); });
    fill<T>(layer1, ChannelAlpha, [](int, int) { return level<T>(0.5); });
    LayerCombinerFilter ranges;
    ranges.thisLayer.blackLow = 30;
    ranges.thisLayer.blackHigh = 90;
    ranges.thisLayer.whiteLow = 180;
    ranges.thisLayer.whiteHigh = 240;

    const PointT<int> at2(40, 30);
    PixelPlane layer2(kRGBA, T, SizeT<int>(80, 80));
    for (int id = ChannelRed; id <= ChannelBlue; ++id)
        fill<T>(layer2, id, [id](int x, int y) { return level<T>(((x + y * 9 + id * 40) % 256) / 255.0); });
    DataChannel pattern(layer2.size(), T); // the dissolve pattern the compositing would have made
    fill<T>(pattern, [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? level<T>(1.0) : level<T>(0.0); });

    PixelPlane dst(kRGBA, T, size);

    LayerCombiner normal;
    normal.Apply(dst, region, base, PointT<int>(), kRGBA, base.channelReadOnly(ChannelAlpha), true);

    // The node's own alpha shaped by its blend-if range, then composited.
    DataChannel mask(*layer1.channelReadOnly(ChannelAlpha));
    ranges.Apply(mask, tRegion<int>(mask.bounds()), layer1, PointT<int>(), dst, PointT<int>(-at1.x, -at1.y));
    LayerCombiner translucent;
    translucent.SetOpacityCoeff(0.6f);
    translucent.Apply(dst, region, layer1, at1, kRGBA, &mask, true);

    LayerCombiner dissolve;
    dissolve.SetMode(LayerCombiner::Dissolve);
    dissolve.SetOpacityCoeff(0.3f);
    dissolve.Apply(dst, region, layer2, at2, kRGBA, &pattern, true);

    const double tolerance = T == -3 ? 1e-5 : 1.0 / Sample<T>::full;
    const RectT<int> box = region.BoundsBox();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            double c[3] = {0, 0, 0}, a = 0;
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
                for (int i = 0; i < 3; ++i)
                    c[i] = real<T>(at<T>(base, ChannelRed + i, x, y));
                a = 1.0;
                const int x1 = x - at1.x, y1 = y - at1.y;
                if (x1 >= 0 && y1 >= 0 && x1 < layer1.width() && y1 < layer1.height()) {
                    const SampleT<T> v =
                        rgbLevel<T>(at<T>(layer1, ChannelRed, x1, y1), at<T>(layer1, ChannelGreen, x1, y1),
                                    at<T>(layer1, ChannelBlue, x1, y1));
                    // The blend weighs the source by opacity times alpha rounded to a
                    // sample of the type (as its kernels do for integer samples).
                    double s = 0.6 * real<T>(blendIf<T>(ranges.thisLayer, level<T>(0.5), v));
                    if (T != -3) s = std::round(s * Sample<T>::full) / Sample<T>::full;
                    const double ar = a + s - a * s;
                    for (int i = 0; i < 3; ++i)
                        c[i] =
                            ar > 0
                                ? (c[i] * a * (1 - s) + real<T>(at<T>(layer1, ChannelRed + i, x1, y1)) * s) /
                                      ar
                                : c[i];
                    a = ar;
                }
                const int x2 = x - at2.x, y2 = y - at2.y;
                if (x2 >= 0 && y2 >= 0 && x2 < layer2.width() && y2 < layer2.height()) {
                    const double p = real<T>(at<T>(pattern, x2, y2));
                    if (p > 0)
                        for (int i = 0; i < 3; ++i)
                            c[i] = real<T>(at<T>(layer2, ChannelRed + i, x2, y2));
                    a = a + p - a * p;
                }
            }
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(real<T>(at<T>(dst, ChannelRed + i, x, y)), c[i], tolerance)
                    << "channel " << ChannelRed + i << " at " << x << ", " << y;
            ASSERT_NEAR(real<T>(at<T>(dst, ChannelAlpha, x, y)), a, tolerance)
                << "alpha at " << x << ", " << y;
        }

    // Tile (2, 1) sees only the uniform part of the opaque base: it stays one
    // shared uniform tile in every channel.
    for (const Channel id : kRGBA)
        EXPECT_TRUE(dst.channelReadOnly(id)->isTileMonotone(1 * dst.tilesAcross() + 2))
            << "channel " << int(id);
}
