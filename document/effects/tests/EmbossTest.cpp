// The relief family on an opaque square: which side is lit, how wide each
// kind's band is, what a plane without contour gives and how far a change
// reaches.
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace EffectsTest {
namespace {

const SizeT<int> kSize(140, 120);
const RectT<int> kSquare(40, 30, 100, 90);

class EmbossPerType : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, EmbossPerType, ::testing::ValuesIn(kTypes));

// Whether the result at (x, y) shows the highlight (white) rather than the shadow (black).
bool lit(const PixelPlane& result, int x, int y)
{
    return alphaAt(result, x, y) > 0 && sampleAt(result, ChannelRed, x, y) > 0.5;
}

bool shaded(const PixelPlane& result, int x, int y)
{
    return alphaAt(result, x, y) > 0 && sampleAt(result, ChannelRed, x, y) < 0.5;
}

TEST_P(EmbossPerType, BevelIsLitFromTheAngle)
{
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, GetParam(), box(kSquare)));
    Bevel bevel;
    bevel.params.angle = 0;
    PixelPlane result = renderAll(bevel, *layer, kSquare);
    // The light points along +x: the left edge faces it.
    EXPECT_TRUE(lit(result, 45, 60));
    EXPECT_TRUE(shaded(result, 95, 60));
    bevel.params.angle = 90;
    PixelPlane down = renderAll(bevel, *layer, kSquare);
    EXPECT_TRUE(lit(down, 70, 35));
    EXPECT_TRUE(shaded(down, 70, 85));
    // Far from the contour inside nothing is drawn.
    EXPECT_EQ(alphaAt(down, 70, 60), 0.0);
}

TEST_P(EmbossPerType, BandWidthsOfTheThreeKinds)
{
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, GetParam(), box(kSquare)));
    struct Case
    {
        int type;
        int first, last; // covered columns along the middle row of the left edge
    };
    for (const Case& c : {Case{EffectEmboss, 29, 49}, Case{EffectBevel, 39, 59}, Case{EffectScarf, 20, 40}}) {
        std::unique_ptr<BaseEmboss> effect(static_cast<BaseEmboss*>(CreateLayerEffect(c.type)));
        effect->params.smooth = 0;
        // Light against the slope of the distance field: the band is clearly above zero.
        effect->params.angle = c.type == EffectScarf ? 180 : 0;
        PixelPlane result = renderAll(*effect, *layer, kSquare);
        int first = -1, last = -1;
        for (int x = 0; x < 70; ++x)
            if (alphaAt(result, x, 60) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, c.first) << qPrintable(effect->Name());
        EXPECT_EQ(last, c.last) << qPrintable(effect->Name());
    }
}

TEST_P(EmbossPerType, PlaneWithoutContourGivesNoCoverage)
{
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(70, 60), GetParam(), [](int, int) { return 1.0; }));
    for (int type : {EffectEmboss, EffectBevel, EffectScarf}) {
        std::unique_ptr<LayerEffect> effect(CreateLayerEffect(type));
        EXPECT_EQ(coveredBox(renderAll(*effect, *layer, RectT<int>(0, 0, 70, 60))), RectT<int>(0, 0, 0, 0));
    }
    // Equal amounts everywhere, and a band position that no kind has, give no coverage either.
    std::unique_ptr<PixelPlane> square(layerPlane(kSize, GetParam(), box(kSquare)));
    Emboss odd(5);
    EXPECT_EQ(coveredBox(renderAll(odd, *square, kSquare)), RectT<int>(0, 0, 0, 0));
}

// Light from straight above onto a flat slope with depth 10 is full strength.
TEST(EmbossLight, FlatBandUnderVerticalLightIsFullHighlight)
{
    // An odd square: its centre pixel lies on the ridge of the distance field,
    // where the gradient vanishes, well inside a band of half-width 31.5.
    const RectT<int> square(41, 31, 100, 90);
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, ChannelTypeFloat, box(square)));
    Emboss emboss;
    emboss.params.altitude = 0;
    emboss.params.depth = 10;
    emboss.params.smooth = 0;
    emboss.params.size = 62;
    PixelPlane result = renderAll(emboss, *layer, square);
    EXPECT_NEAR(alphaAt(result, 70, 60), 1.0, 1e-5);
    EXPECT_GT(sampleAt(result, ChannelRed, 70, 60), 0.99);
}

TEST(EmbossReach, DefaultsGrowAChangeBy55)
{
    Emboss emboss;
    tRegion<int> region(RectT<int>(100, 100, 110, 110));
    ChannelSet channels = rgba();
    emboss.EvalLayerDirty(RectT<int>(0, 0, 200, 190), region, rgba(), channels);
    EXPECT_EQ(region.BoundsBox(), RectT<int>(45, 45, 165, 165));
    EXPECT_EQ(region.rects.size(), 1u);
    tRegion<int> corner(RectT<int>(0, 0, 5, 5));
    emboss.EvalLayerDirty(RectT<int>(0, 0, 200, 190), corner, rgba(), channels);
    EXPECT_EQ(corner.BoundsBox(), RectT<int>(0, 0, 60, 60));
    EXPECT_EQ(channels, rgba());
}

} // namespace
} // namespace EffectsTest
