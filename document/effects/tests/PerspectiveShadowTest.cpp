// Perspective Shadow in every sample type: the projection from the foot row
// along the angle, its length, fading and blur, and the cases that cast none.
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace EffectsTest {
namespace {

class PerspectivePerType : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, PerspectivePerType, ::testing::ValuesIn(kTypes));

// A figure standing on row 199, ten columns wide, a hundred and one rows tall.
const RectT<int> kFigure(100, 100, 110, 200);

std::unique_ptr<PixelPlane> figure(int type, const RectT<int>& shape = kFigure)
{
    return std::unique_ptr<PixelPlane>(layerPlane(SizeT<int>(300, 320), type, box(shape)));
}

PerspectiveShadow sharp(int angle = 135, int damp = 0)
{
    PerspectiveShadow s;
    s.params.smooth = 0;
    s.params.damp = damp;
    s.params.angle = angle;
    return s;
}

TEST_P(PerspectivePerType, DefaultShadowLeansRightAndUp)
{
    const int type = GetParam();
    const double q = 1.5 * fullStep(type);
    auto layer = figure(type);
    PixelPlane result = renderAll(sharp(), *layer, kFigure);
    // The foot row is b = 199, the head 100: L = 99 x cos 45 x tan 45 = 70 rows
    // up. A row h above the foot comes from h x sqrt 2 rows up the figure,
    // shifted right by as much as it rises.
    EXPECT_NEAR(alphaAt(result, 105, 199), 1.0, q);
    EXPECT_NEAR(alphaAt(result, 105 + 40, 159), 1.0, q);
    EXPECT_EQ(alphaAt(result, 105, 159), 0.0);
    EXPECT_NEAR(alphaAt(result, 105 + 69, 130), 1.0, q);
    // Beyond the far end and below the foot: nothing.
    EXPECT_EQ(alphaAt(result, 105 + 73, 126), 0.0);
    EXPECT_EQ(alphaAt(result, 105, 230), 0.0);
    EXPECT_EQ(coveredBox(result).bottom, 200);
    EXPECT_NEAR(coveredBox(result).top, 199 - 70, 1);
}

TEST_P(PerspectivePerType, AngleSetsTheDirection)
{
    const int type = GetParam();
    auto layer = figure(type);
    // 0 falls straight down from the foot, 180 rises straight up.
    PixelPlane down = renderAll(sharp(0), *layer, kFigure);
    EXPECT_GT(alphaAt(down, 105, 250), 0.9);
    EXPECT_EQ(alphaAt(down, 105, 150), 0.0);
    EXPECT_EQ(alphaAt(down, 125, 250), 0.0);
    PixelPlane up = renderAll(sharp(180), *layer, kFigure);
    EXPECT_GT(alphaAt(up, 105, 150), 0.9);
    EXPECT_EQ(alphaAt(up, 105, 250), 0.0);
    // Sideways casts nothing, nor do altitudes 0 and 90 (its cosine is
    // rounding noise), nor a figure of one row, nor an empty layer.
    for (int angle : {90, 270}) {
        PixelPlane none = renderAll(sharp(angle), *layer, kFigure);
        EXPECT_EQ(coveredBox(none).width(), 0) << angle;
    }
    for (int altitude : {0, 90}) {
        PerspectiveShadow s = sharp();
        s.params.altitude = altitude;
        EXPECT_EQ(coveredBox(renderAll(s, *layer, kFigure)).width(), 0) << altitude;
    }
    auto flat = figure(type, RectT<int>(50, 150, 200, 151));
    EXPECT_EQ(coveredBox(renderAll(sharp(), *flat, kFigure)).width(), 0);
    auto empty = figure(type, RectT<int>(0, 0, 0, 0));
    EXPECT_EQ(coveredBox(renderAll(sharp(), *empty, kFigure)).width(), 0);
    // A plane too small for the blur casts nothing either.
    std::unique_ptr<PixelPlane> thin(layerPlane(SizeT<int>(2, 40), type, box(RectT<int>(0, 5, 2, 30))));
    EXPECT_EQ(coveredBox(renderAll(PerspectiveShadow(), *thin, thin->bounds())).width(), 0);
}

TEST_P(PerspectivePerType, DampFadesTowardsTheFarEnd)
{
    const int type = GetParam();
    const double q = 1.5 * fullStep(type);
    auto layer = figure(type);
    PixelPlane kept = renderAll(sharp(135, 0), *layer, kFigure);
    PixelPlane faded = renderAll(sharp(135, 100), *layer, kFigure);
    PixelPlane half = renderAll(sharp(135, 50), *layer, kFigure);
    EXPECT_NEAR(alphaAt(kept, 174, 130), 1.0, q);
    // 69 of 70 rows towards the far end: 1 - 69 / 70.
    EXPECT_NEAR(alphaAt(faded, 174, 130), 1.0 - 69.0 / 70.0, 0.01);
    EXPECT_NEAR(alphaAt(half, 174, 130), 1.0 - 0.5 * 69.0 / 70.0, 0.01);
    EXPECT_NEAR(alphaAt(faded, 105, 199), 1.0, q);
}

TEST_P(PerspectivePerType, BlurSpreadAndChangedRegion)
{
    const int type = GetParam();
    auto layer = figure(type);
    PerspectiveShadow soft;
    PixelPlane blurred = renderAll(soft, *layer, kFigure);
    // The far end is blurred wider than the foot.
    EXPECT_GT(alphaAt(blurred, 105 + 69 + 12, 130), 0.0);
    EXPECT_LT(alphaAt(blurred, 105 + 69, 130), 0.5);
    EXPECT_EQ(alphaAt(renderAll(sharp(), *layer, kFigure), 105 + 69 + 12, 130), 0.0);
    // `spread` is kept, not rendered; the changed region is not read.
    PerspectiveShadow spread;
    spread.params.spread = 80;
    EXPECT_EQ(comparePlanes(renderAll(spread, *layer, kFigure), blurred), "");
    PixelPlane onePixel = render(soft, *layer, tRegion<int>(RectT<int>(3, 3, 4, 4)), kFigure);
    EXPECT_EQ(comparePlanes(onePixel, blurred), "");
    tRegion<int> dirty(RectT<int>(3, 3, 4, 4));
    ChannelSet channels;
    soft.EvalLayerDirty(RectT<int>(0, 0, 300, 320), dirty, rgba(), channels);
    EXPECT_EQ(dirty.BoundsBox(), RectT<int>(0, 0, 300, 320));
}

TEST(PerspectiveShadow, AnisotropicBlurKeepsAConstantImage)
{
    const int w = 37, h = 23;
    std::vector<float> image(size_t(w) * h, 0.37f), work(size_t(w) * h), line(size_t(w) * h);
    struct Case
    {
        float vertical, top, bottom;
    };
    // Small, middle and large deviations, and a negative one at the bottom.
    for (const Case& c : {Case{0.3f, 0.2f, 1.0f}, Case{2.5f, 0.5f, 25.0f}, Case{12.0f, 30.0f, -6.0f}}) {
        std::vector<float> out(image.size());
        Bluring_fast_anisotropic<float, float>(w, h, image.data(), out.data(), c.vertical, c.top, c.bottom,
                                               work.data(), line.data(), false);
        for (float v : out)
            ASSERT_NEAR(v, 0.37f, 1e-4f) << c.vertical << " " << c.top << " " << c.bottom;
    }
    // Zero deviations leave an image as it is.
    std::vector<float> ramp(size_t(w) * h);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i % 7) * 0.1f;
    std::vector<float> same(ramp.size());
    Bluring_fast_anisotropic<float, float>(w, h, ramp.data(), same.data(), 0.0f, 0.0f, 0.0f, work.data(),
                                           line.data(), true);
    EXPECT_EQ(same, ramp);
}

// The filter written out directly from its definition, one sequence at a
// time, in double precision: what the blur must compute within rounding.
std::vector<double> directBlur(int w, int h, const std::vector<float>& in, float vertical, float top,
                               float bottom)
{
    struct K
    {
        double B, b1, b2, b3;
    };
    auto coefficients = [](float sigma) {
        sigma = std::max(sigma, 0.0f);
        const double q = sigma >= 2.5f   ? 0.98711 * sigma - 0.96330
                         : sigma >= 0.5f ? 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma)
                                         : 0.229541 * sigma;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
        K k;
        k.b1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
        k.b2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
        k.b3 = 0.422205 * q * q * q / b0;
        k.B = 1 - (k.b1 + k.b2 + k.b3);
        return k;
    };
    // Both directions continue the sequence with its end value.
    auto pass = [](std::vector<double> x, const K& k) {
        const int n = int(x.size());
        auto at = [&](const std::vector<double>& s, int i) { return s[size_t(std::clamp(i, 0, n - 1))]; };
        std::vector<double> f(x.size()), g(x.size());
        for (int i = 0; i < n; ++i)
            f[size_t(i)] =
                i == 0 ? x[0]
                       : k.B * x[size_t(i)] + k.b1 * at(f, i - 1) + k.b2 * at(f, i - 2) + k.b3 * at(f, i - 3);
        for (int i = n - 1; i >= 0; --i)
            g[size_t(i)] = i == n - 1 ? f[size_t(i)]
                                      : k.B * f[size_t(i)] + k.b1 * at(g, i + 1) + k.b2 * at(g, i + 2) +
                                            k.b3 * at(g, i + 3);
        return g;
    };
    std::vector<double> rows(in.size());
    for (int y = 0; y < h; ++y) {
        const float sigma = (float(h - 1 - y) * top + float(y) * bottom) / float(h - 1);
        const std::vector<double> row =
            pass(std::vector<double>(in.begin() + y * w, in.begin() + (y + 1) * w), coefficients(sigma));
        std::copy(row.begin(), row.end(), rows.begin() + y * w);
    }
    std::vector<double> out(in.size());
    for (int x = 0; x < w; ++x) {
        std::vector<double> column(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            column[size_t(y)] = rows[size_t(y * w + x)];
        column = pass(column, coefficients(vertical));
        for (int y = 0; y < h; ++y)
            out[size_t(y * w + x)] = column[size_t(y)];
    }
    return out;
}

TEST(PerspectiveShadow, AnisotropicBlurMatchesTheFilterRowByRow)
{
    // Heights below, at and across a block of rows filtered together, widths
    // down to the three samples the filter needs; each row has its own deviation.
    struct Case
    {
        int w, h;
        float vertical, top, bottom;
    };
    for (const Case& c : {Case{3, 3, 1.0f, 0.3f, 4.0f}, Case{41, 16, 2.5f, 0.5f, 25.0f},
                          Case{37, 23, 12.0f, 30.0f, -6.0f}, Case{5, 70, 0.7f, 9.0f, 0.0f}}) {
        std::vector<float> image(size_t(c.w) * c.h);
        unsigned seed = 7;
        for (float& v : image) {
            seed = seed * 1103515245u + 12345u;
            v = float((seed >> 16) % 256);
        }
        const std::vector<double> expected = directBlur(c.w, c.h, image, c.vertical, c.top, c.bottom);
        std::vector<float> work(image.size()), line(size_t(std::max(c.w, c.h)));
        // In place, as the effect calls it; single against double precision over
        // samples up to 255.
        Bluring_fast_anisotropic<float, float>(c.w, c.h, image.data(), image.data(), c.vertical, c.top,
                                               c.bottom, work.data(), line.data(), false);
        for (size_t i = 0; i < image.size(); ++i)
            ASSERT_NEAR(image[i], expected[i], 0.02) << c.w << " x " << c.h << " at " << i;
    }
    // The blur's own floating-point settings do not outlive it.
    volatile float tiny = 1e-38f;
    EXPECT_GT(tiny / 16.0f, 0.0f);
}

} // namespace
} // namespace EffectsTest
