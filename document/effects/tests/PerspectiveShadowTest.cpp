// Perspective Shadow in every sample type: the projection from the foot row
// along the angle, its length, fading and blur, and the cases that cast none.
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace EffectsTest
