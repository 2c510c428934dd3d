// Satin in every sample type: the two moved copies, their difference, the
// inverted mask and what an opaque plane shows.
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace EffectsTest {
namespace {

// Renders small layers with Satin for each sample type in kTypes and checks the alpha at chosen
// pixels. Where a test needs exact values it sets the size or the distance to 0; otherwise the
// defaults stay and only loose bounds are checked. The tests share no state, since each builds its
// own layer and effect.
class SatinPerType : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, SatinPerType, ::testing::ValuesIn(kTypes));

TEST_P(SatinPerType, CopiesMoveByTheOffsetInBothDirections)
{
    const int type = GetParam();
    // A single covered pixel at (50, 40) makes each moved copy a single pixel too. At angle 45 the
    // offset (7, 7) puts them at (57, 47) and (43, 33).
    std::unique_ptr<PixelPlane> layer(layerPlane(SizeT<int>(100, 80), type, box(RectT<int>(50, 40, 51, 41))));
    const RectT<int> all(0, 0, 100, 80);
    struct Case
    {
        int angle;
        PointT<int> d;
    };
    for (const Case& c :
         {Case{90, PointT<int>(0, 9)}, Case{180, PointT<int>(-9, 0)}, Case{45, PointT<int>(7, 7)}}) {
        Satin satin;
        satin.params.size = 0;
        satin.params.angle = c.angle;
        satin.params.invert = true;
        PixelPlane result = renderAll(satin, *layer, all);
        EXPECT_EQ(alphaAt(result, 50 + c.d.x, 40 + c.d.y), 1.0) << c.angle;
        EXPECT_EQ(alphaAt(result, 50 - c.d.x, 40 - c.d.y), 1.0) << c.angle;
        // Neither copy covers the pixel's old place, so their difference is zero there.
        EXPECT_EQ(alphaAt(result, 50, 40), 0.0) << c.angle;
        // Hard edges at size 0: nothing beside the two copies.
        EXPECT_EQ(alphaAt(result, 51 + c.d.x, 40 + c.d.y), 0.0) << c.angle;
        // Only the inversion changes, so the expected values swap: 0 on a copy, 1 far from both.
        satin.params.invert = false;
        PixelPlane plain = renderAll(satin, *layer, all);
        EXPECT_EQ(alphaAt(plain, 50 + c.d.x, 40 + c.d.y), 0.0) << c.angle;
        EXPECT_EQ(alphaAt(plain, 10, 10), 1.0) << c.angle;
    }
}

TEST_P(SatinPerType, DistanceZeroGivesFullAlphaAndInvertedNone)
{
    const int type = GetParam();
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(90, 70), type, box(RectT<int>(20, 20, 60, 50), 0.7)));
    const RectT<int> bounds(20, 20, 60, 50);
    Satin satin;
    // With no distance the two copies coincide and cancel, whatever the blur. The layer's alpha of
    // 0.7 must not show in the result either.
    satin.params.distance = 0;
    PixelPlane full = renderAll(satin, *layer, bounds);
    Satin inverted;
    inverted.params.distance = 0;
    inverted.params.invert = true;
    PixelPlane none = renderAll(inverted, *layer, bounds);
    for (int y = 20; y < 50; y += 3)
        for (int x = 20; x < 60; x += 3) {
            ASSERT_EQ(alphaAt(full, x, y), 1.0);
            ASSERT_EQ(alphaAt(none, x, y), 0.0);
        }
    // Outside the layer bounds nothing is written.
    EXPECT_EQ(alphaAt(full, 5, 5), 0.0);
    // The colour's own alpha does not count.
    Satin half;
    half.params.distance = 0;
    half.params.color = ColorExchange(QColor::fromRgbF(0, 0, 0, 0.5));
    EXPECT_EQ(comparePlanes(renderAll(half, *layer, bounds), full), "");
}

TEST_P(SatinPerType, OpaquePlaneInvertedShowsOnlyABorderBand)
{
    const int type = GetParam();
    std::unique_ptr<PixelPlane> layer(layerPlane(SizeT<int>(80, 60), type, [](int, int) { return 1.0; }));
    Satin satin;
    satin.params.invert = true;
    PixelPlane result = renderAll(satin, *layer, RectT<int>(0, 0, 80, 60));
    // Far inside, both copies are opaque and cancel. Near an edge one of them has moved away from
    // the border, which leaves a difference.
    EXPECT_EQ(alphaAt(result, 40, 30), 0.0);
    EXPECT_GT(alphaAt(result, 1, 30), 0.1);
    EXPECT_GT(alphaAt(result, 40, 58), 0.1);
}

} // namespace
} // namespace EffectsTest
