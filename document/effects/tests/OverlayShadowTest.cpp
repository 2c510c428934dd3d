// Color Overlay, Drop Shadow and Inner Shadow on small layers in every
// sample type: where each writes, what coverage it gives and how far a change
// reaches through it.
#include "EffectsTestSupport.h"

#include "color/planes/InterleavedAccess.h"
#include "pixels/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace EffectsTest {
namespace {

const SizeT<int> kSize(160, 100);

class PerType : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, PerType, ::testing::ValuesIn(kTypes));

// The changed pixel (70, 5) lies in the tile with columns 64 to 127 and rows 0 to 63. That whole
// tile is filled, as it lies inside the bounds, and no other tile is touched.
TEST_P(PerType, OverlayFillsWholeTilesAroundTheChangeInsideTheBounds)
{
    const int type = GetParam();
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, type, box(RectT<int>(20, 0, 150, 90))));
    ColorOverlay overlay;
    const RectT<int> bounds(20, 0, 150, 90);
    PixelPlane one = render(overlay, *layer, tRegion<int>(RectT<int>(70, 5, 71, 6)), bounds);
    EXPECT_EQ(coveredBox(one), RectT<int>(64, 0, 128, 64));
    EXPECT_EQ(alphaAt(one, 100, 30), 1.0);
    EXPECT_NEAR(sampleAt(one, ChannelRed, 100, 30), 1.0, 0.002);
    EXPECT_NEAR(sampleAt(one, ChannelGreen, 100, 30), 0.0, 0.002);

    EXPECT_EQ(coveredBox(render(overlay, *layer, tRegion<int>(), bounds)), RectT<int>(0, 0, 0, 0));
    // This change lies below the bounds, which end at row 90. Its tile, rows 64 and on, does
    // overlap them, yet nothing is written, so widening to tiles must not by itself bring a change
    // into the bounds.
    EXPECT_EQ(coveredBox(render(overlay, *layer, tRegion<int>(RectT<int>(0, 92, 10, 99)), bounds)),
              RectT<int>(0, 0, 0, 0));

    overlay.params.color = ColorExchange(QColor::fromRgbF(0, 0, 1, 0.5));
    PixelPlane half = render(overlay, *layer, tRegion<int>(RectT<int>(70, 5, 71, 6)), bounds);
    // The tolerance follows the sample type: with 8 bits it is 2 / 255 + 0.002, about 0.01, and
    // for the finer types hardly more than 0.002.
    EXPECT_NEAR(alphaAt(half, 70, 5), 0.5, 2 * fullStep(type) + 0.002);

    // An overlay pixel depends on its own position only, so a changed region has to come back as
    // it went in, neither grown nor split, with the same channels.
    tRegion<int> unchanged(RectT<int>(1, 2, 3, 4));
    ChannelSet channels = rgba();
    overlay.EvalLayerDirty(RectT<int>(0, 0, 160, 100), unchanged, rgba(), channels);
    EXPECT_EQ(unchanged.rects.size(), 1u);
    EXPECT_EQ(unchanged.BoundsBox(), RectT<int>(1, 2, 3, 4));
    EXPECT_EQ(channels, rgba());
}

TEST_P(PerType, DropShadowDefaultsMoveTheAlphaBySevenAndSeven)
{
    const int type = GetParam();
    // A ramp of alpha so that a wrong offset shows.
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, type, [](int x, int y) {
        // Alpha rises from 0.02 in column 30 to 1 in column 79. Neighbouring columns differ by
        // 0.02, about five steps of an 8-bit sample, so an offset wrong by one column shows in
        // each type.
        return (x >= 30 && x < 80 && y >= 20 && y < 60) ? (x - 29) / 50.0 : 0.0;
    }));
    DropShadow shadow;
    shadow.params.color = ColorExchange(QColor::fromRgbF(0.2, 0.6, 1.0, 0.5));
    PixelPlane result = renderAll(shadow, *layer, RectT<int>(30, 20, 80, 60));
    // The comparison is exact. The default distance of 10 at 45 degrees moves by 7.07, cut to 7,
    // and the default size of 0 adds no blur, so each alpha has to arrive as it was stored.
    for (int y = 10; y < 80; y += 3)
        for (int x = 20; x < 100; x += 3)
            ASSERT_EQ(alphaAt(result, x, y), x >= 7 && y >= 7 ? alphaAt(*layer, x - 7, y - 7) : 0.0)
                << x << "," << y;
    // Only the colour components count, never the colour's alpha.
    EXPECT_NEAR(sampleAt(result, ChannelGreen, 50, 40), 0.6, 0.003);
    shadow.params.color = ColorExchange(QColor::fromRgbF(0.2, 0.6, 1.0, 1.0));
    EXPECT_EQ(comparePlanes(renderAll(shadow, *layer, RectT<int>(30, 20, 80, 60)), result), "");
}

TEST_P(PerType, ShadowOffsetsFollowTheAngle)
{
    const int type = GetParam();
    // A single opaque pixel makes the offset readable straight from the covered box. From (50,
    // 40), angle 0 leads to column 60 but 180 to column 41 and 90 to row 49, because those two
    // offsets are cut to 9.
    std::unique_ptr<PixelPlane> layer(layerPlane(kSize, type, box(RectT<int>(50, 40, 51, 41))));
    struct Case
    {
        int angle;
        RectT<int> at;
    };
    for (const Case& c : {Case{45, RectT<int>(57, 47, 58, 48)}, Case{90, RectT<int>(50, 49, 51, 50)},
                          Case{0, RectT<int>(60, 40, 61, 41)}, Case{180, RectT<int>(41, 40, 42, 41)}}) {
        DropShadow shadow;
        shadow.params.angle = c.angle;
        EXPECT_EQ(coveredBox(renderAll(shadow, *layer, RectT<int>(50, 40, 51, 41))), c.at) << c.angle;
        // The inner shadow gets the whole plane as its bounds. With the box of the one opaque
        // pixel the places looked at below would lie outside the bounds.
        InnerShadow inner;
        inner.params.angle = c.angle;
        // Inside the layer the inner shadow is the inverse of the moved alpha.
        PixelPlane in = renderAll(inner, *layer, RectT<int>(0, 0, 160, 100));
        EXPECT_EQ(alphaAt(in, c.at.left, c.at.top), 0.0) << c.angle;
        EXPECT_EQ(alphaAt(in, c.at.left + 1, c.at.top + 1), 1.0) << c.angle;
    }
}

// The expected values fit 0.01 + (a - 0.01) / (1 - percent / 100), capped at 1, with alphas up to
// 0.01 left alone. For 50 percent, 0.3 gives 0.01 + 0.29 * 2 = 0.59, and 0.6 gives 1.19, capped to
// 1. At 100 percent anything above 0.01 becomes 1, so 0.02 does while 0.005 stays.
TEST(ShadowSpread, SpreadAndChokeMapCoverage)
{
    struct Case
    {
        int percent;
        double in, dropOut;
    };
    for (const Case& c : {Case{50, 0.3, 0.59}, Case{50, 0.6, 1.0}, Case{100, 0.02, 1.0}, Case{0, 0.3, 0.3},
                          Case{50, 0.005, 0.005}, Case{100, 0.005, 0.005}}) {
        std::unique_ptr<PixelPlane> layer(
            layerPlane(SizeT<int>(40, 40), ChannelTypeFloat, box(RectT<int>(5, 5, 30, 30), c.in)));
        DropShadow drop;
        drop.params.spread = c.percent;
        // Without an offset the pixel at (10, 10) takes its coverage from its own alpha, so the
        // mapping is all that is measured.
        drop.params.distance = 0;
        PixelPlane d = renderAll(drop, *layer, RectT<int>(5, 5, 30, 30));
        EXPECT_NEAR(alphaAt(d, 10, 10), c.dropOut, 1e-6) << c.percent << " " << c.in;
        // The choke works on the inverse alpha: layer alpha 1 - in.
        std::unique_ptr<PixelPlane> inverse(
            layerPlane(SizeT<int>(40, 40), ChannelTypeFloat, box(RectT<int>(5, 5, 30, 30), 1.0 - c.in)));
        InnerShadow inner;
        inner.params.spread = c.percent;
        inner.params.distance = 0;
        PixelPlane i = renderAll(inner, *inverse, RectT<int>(5, 5, 30, 30));
        // The tolerance is twice that of the drop shadow, as forming the complement in float adds
        // a rounding of its own.
        EXPECT_NEAR(alphaAt(i, 10, 10), c.dropOut, 2e-6) << c.percent << " " << c.in;
    }
}

// The glows are shadows that stay in place, with their own defaults
// (spread or choke 50, size 10) and their own clearing rules.
TEST(Glows, SpreadAndChokeMapCoverageAndRangeRendersNothing)
{
    // One layer alpha with the coverage expected from each glow. For layer 0.6 at 50 percent the
    // outer glow gives 0.01 + 0.59 * 2, capped to 1, and the inner one starts from 0.4 and gives
    // 0.01 + 0.39 * 2 = 0.79.
    struct Case
    {
        int percent;
        double layer, outer, inner;
    };
    // Inner Glow works on the complement: layer alpha 0.7 is 0.3 before the choke.
    for (const Case& c : {Case{50, 0.3, 0.59, 1.0}, Case{50, 0.6, 1.0, 0.79}, Case{50, 0.005, 0.005, 1.0},
                          Case{50, 0.7, 1.0, 0.59}, Case{50, 0.995, 1.0, 0.005}, Case{100, 0.02, 1.0, 1.0},
                          Case{0, 0.3, 0.3, 0.7}, Case{100, 0.99, 1.0, 0.01}}) {
        std::unique_ptr<PixelPlane> layer(
            layerPlane(SizeT<int>(40, 40), ChannelTypeFloat, box(RectT<int>(5, 5, 30, 30), c.layer)));
        OuterGlow outer;
        // Size 0 turns the blur off. The default of 10 would mix in the empty area outside the
        // box, whose edge is only 5 pixels from the sample at (10, 10).
        outer.params.size = 0;
        outer.params.spread = c.percent;
        InnerGlow inner;
        inner.params.size = 0;
        inner.params.spread = c.percent;
        EXPECT_NEAR(alphaAt(renderAll(outer, *layer, RectT<int>(5, 5, 30, 30)), 10, 10), c.outer, 2e-6)
            << c.percent << " " << c.layer;
        EXPECT_NEAR(alphaAt(renderAll(inner, *layer, RectT<int>(5, 5, 30, 30)), 10, 10), c.inner, 2e-6)
            << c.percent << " " << c.layer;
    }
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(60, 50), ChannelTypeUInt8, box(RectT<int>(15, 15, 40, 35))));
    OuterGlow glow, ranged;
    // A changed range makes the two effects unequal and still leaves each rendered pixel the same.
    ranged.params.range = 80;
    EXPECT_FALSE(glow.IsEqualParameters(&ranged));
    EXPECT_EQ(comparePlanes(renderAll(glow, *layer, RectT<int>(15, 15, 40, 35)),
                            renderAll(ranged, *layer, RectT<int>(15, 15, 40, 35))),
              "");
    // The colour's alpha is not used.
    OuterGlow half;
    half.params.color = ColorExchange(QColor::fromRgbF(1, 0, 0, 0.5));
    EXPECT_EQ(comparePlanes(renderAll(glow, *layer, RectT<int>(15, 15, 40, 35)),
                            renderAll(half, *layer, RectT<int>(15, 15, 40, 35))),
              "");
}

TEST(Glows, OuterClearsBeyondTheGrownBoundsInnerClearsNothing)
{
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(100, 80), ChannelTypeUInt8, box(RectT<int>(40, 30, 50, 40))));
    const RectT<int> bounds(40, 30, 50, 40);
    // The format names the layer's channels as floats, so one vector of ones sets colour and alpha
    // in each pixel. Starting from a full result makes a cleared pixel distinguishable from an
    // untouched one.
    const PixelFormat everything(layer->channelSet(7), ChannelTypeFloat);
    const std::vector<float> white(size_t(everything.count), 1.0f);
    for (bool inner : {false, true}) {
        PixelPlane result(layer->channelSet(7), ChannelTypeUInt8, layer->size());
        fill(result, result.bounds(), white.data(), everything);
        LayerEffect::sBufferMgr pool;
        RectT<int> b = bounds;
        // The change covers the whole plane, so what stays untouched is due to the effect's own
        // clearing rule and not to the limits of the change.
        const tRegion<int> change(RectT<int>(0, 0, 100, 80));
        if (inner) {
            InnerGlow glow;
            glow.Apply(change, rgba(), *layer, result, b, pool);
            // Outside the layer bounds nothing is written.
            EXPECT_EQ(alphaAt(result, 5, 5), 1.0);
            EXPECT_EQ(alphaAt(result, 35, 35), 1.0);
            // Deep inside a small shape the complement is still high at size 10.
            EXPECT_GT(alphaAt(result, 45, 35), 0.3);
        } else {
            // The bounds grown by 10 are {30, 20, 60, 50}, so columns 29 and 60 are the first ones
            // outside on either side. Column 35 lies outside the shape but within reach of the
            // blur, hence its coverage.
            OuterGlow glow;
            glow.Apply(change, rgba(), *layer, result, b, pool);
            // Beyond the bounds grown by 10 every channel is cleared.
            EXPECT_EQ(alphaAt(result, 5, 5), 0.0);
            EXPECT_EQ(sampleAt(result, ChannelRed, 5, 5), 0.0);
            EXPECT_EQ(sampleAt(result, ChannelGreen, 29, 35), 0.0);
            EXPECT_GT(alphaAt(result, 35, 35), 0.0);
            EXPECT_EQ(alphaAt(result, 60, 35), 0.0); // just beyond the grown bounds
        }
    }
    // Near the plane's border the alpha beyond it counts as 0: an opaque plane
    // glows inside along its border only.
    std::unique_ptr<PixelPlane> full(
        layerPlane(SizeT<int>(60, 50), ChannelTypeFloat, [](int, int) { return 1.0; }));
    // At the border about half of the blur's weight falls on the empty outside, and the default
    // choke of 50 maps 0.5 to 0.01 + 0.49 * 2 = 0.99. Column 30 is farther than 10 pixels from
    // each border and sees only opaque samples.
    InnerGlow glow;
    PixelPlane edge = renderAll(glow, *full, RectT<int>(0, 0, 60, 50));
    EXPECT_GT(alphaAt(edge, 0, 25), 0.8);
    EXPECT_GT(alphaAt(edge, 5, 25), 0.0);
    EXPECT_LT(alphaAt(edge, 30, 25), 1e-5);
}

TEST(DropShadowArea, BoundsLimitTheShadowAndTheRestOfTheReachIsCleared)
{
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(100, 100), ChannelTypeUInt8, box(RectT<int>(10, 10, 20, 20))));
    DropShadow shadow;
    // Angle 0 gives an offset of exactly (10, 0). The bounds {10, 10, 20, 20} move to {20, 10, 30,
    // 20}, and size 5 grows them to the shadow area named below.
    shadow.params.angle = 0;
    shadow.params.size = 5;
    // A result that is covered everywhere before the rendering.
    PixelPlane result(layer->channelSet(7), ChannelTypeUInt8, layer->size());
    const float one = 1.0f;
    fill(result, result.bounds(), &one, PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeFloat));
    LayerEffect::sBufferMgr pool;
    RectT<int> bounds(10, 10, 20, 20);
    // The change moves to {10, 0, 50, 30} and grows by 5 to {5, -5, 55, 35}. Columns from 55 and
    // rows from 35 are therefore out of reach, and the last two checks of this rendering look just
    // past those limits.
    const tRegion<int> change(RectT<int>(0, 0, 40, 30));
    shadow.Apply(change, rgba(), *layer, result, bounds, pool);
    // The shadow area is {15, 5, 35, 25}; the reach of the change beyond it is empty.
    EXPECT_GT(alphaAt(result, 25, 15), 0.9);
    EXPECT_GT(alphaAt(result, 16, 15), 0.0);
    EXPECT_EQ(alphaAt(result, 14, 15), 0.0);
    EXPECT_EQ(alphaAt(result, 40, 20), 0.0);
    EXPECT_EQ(alphaAt(result, 20, 33), 0.0);
    // Outside the reach (the change moved by 10 and grown by 5) nothing was touched.
    EXPECT_EQ(alphaAt(result, 56, 20), 1.0);
    EXPECT_EQ(alphaAt(result, 20, 36), 1.0);

    // The whole node as one rectangle clears every pixel outside the shadow;
    // the same area as two rectangles clears the change's reach only.
    PixelPlane whole(layer->channelSet(7), ChannelTypeUInt8, layer->size());
    fill(whole, whole.bounds(), &one, PixelFormat(ChannelSet(1, ChannelAlpha), ChannelTypeFloat));
    // The copy is taken before either rendering, so both planes start fully covered and differ
    // later only by the form of the region.
    PixelPlane halves = whole;
    shadow.Apply(tRegion<int>(RectT<int>(0, 0, 100, 100)), rgba(), *layer, whole, bounds, pool);
    tRegion<int> two;
    two.rects = {RectT<int>(0, 0, 100, 50), RectT<int>(0, 50, 100, 100)};
    // The rectangles are assigned directly, so the region has to be told that its cached box no
    // longer fits them. Otherwise code that asks for the box could still get that of the empty
    // region.
    two.boundsStale = true;
    shadow.Apply(two, rgba(), *layer, halves, bounds, pool);
    // Moved by 10 and grown by 5, the two halves reach from column 5 on. Column 2 is therefore
    // kept with two rectangles and cleared with one, while column 60 lies within the reach and
    // outside the shadow, so it is cleared.
    EXPECT_EQ(alphaAt(whole, 2, 50), 0.0);
    EXPECT_EQ(alphaAt(halves, 2, 50), 1.0);
    EXPECT_EQ(alphaAt(halves, 60, 50), 0.0);
}

TEST(ShadowReach, ChangedRegionTakesInItsMovedAndGrownCopy)
{
    const RectT<int> node(0, 0, 100, 100);
    DropShadow drop;
    drop.params.size = 2;
    InnerShadow inner;
    inner.params.size = 2;
    for (LayerEffect* e : std::initializer_list<LayerEffect*>{&drop, &inner}) {
        tRegion<int> region(RectT<int>(0, 0, 10, 10));
        ChannelSet channels = rgba();
        e->EvalLayerDirty(node, region, rgba(), channels);
        // The square moves by (7, 7) to {7, 7, 17, 17} and grows by 2 to {5, 5, 19, 19}, which is
        // 14 x 14. The 5 x 5 pixels it shares with the original count once, giving 271.
        EXPECT_EQ(region.area(), 100 + 14 * 14 - 5 * 5) << qPrintable(e->Name());
        EXPECT_EQ(region.BoundsBox(), RectT<int>(0, 0, 19, 19));
        EXPECT_EQ(channels, rgba());
        // Near the border the moved copy is cut at the node.
        tRegion<int> corner(RectT<int>(90, 90, 100, 100));
        e->EvalLayerDirty(node, corner, rgba(), channels);
        // The copy would be {95, 95, 109, 109}. Cut at 100, it lies wholly inside the original
        // square, so the box does not change.
        EXPECT_EQ(corner.BoundsBox(), RectT<int>(90, 90, 100, 100));
    }
}

TEST(InnerShadowEdges, OpaquePlaneIsShadowedAlongItsLeftAndTopEdges)
{
    for (int type : kTypes) {
        std::unique_ptr<PixelPlane> layer(layerPlane(SizeT<int>(50, 40), type, [](int, int) { return 1.0; }));
        InnerShadow inner;
        // Alpha beyond the plane counts as 0. After the default move of (7, 7) the first seven
        // columns and rows read from outside, where the complement is 1, and the remaining pixels
        // read opaque samples and get 0.
        PixelPlane result = renderAll(inner, *layer, RectT<int>(0, 0, 50, 40));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(alphaAt(result, x, y), (x < 7 || y < 7) ? 1.0 : 0.0)
                    << x << "," << y << " type " << type;
        // A change wholly outside non-empty bounds whose shadow misses them writes nothing.
        std::unique_ptr<PixelPlane> small(
            layerPlane(SizeT<int>(100, 100), type, box(RectT<int>(60, 60, 80, 80))));
        // Moved by the offset, the change becomes {7, 7, 17, 17}, still far from the bounds that
        // start at 60, so the fresh result has to stay empty.
        EXPECT_EQ(coveredBox(render(inner, *small, tRegion<int>(RectT<int>(0, 0, 10, 10)),
                                    RectT<int>(60, 60, 80, 80))),
                  RectT<int>(0, 0, 0, 0));
    }
}

TEST(ShadowBlur, SizeSpreadsTheShapeByItsReachAndKeepsFlatAreas)
{
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(120, 100), ChannelTypeFloat, box(RectT<int>(30, 30, 70, 70))));
    DropShadow shadow;
    shadow.params.distance = 0;
    shadow.params.size = 9;
    PixelPlane result = renderAll(shadow, *layer, RectT<int>(30, 30, 70, 70));
    // The box of 30 to 70 grows by exactly 9 on each side, so even the outermost pixel within the
    // radius gets a coverage above zero, and nothing beyond it does.
    EXPECT_EQ(coveredBox(result), RectT<int>(21, 21, 79, 79));
    EXPECT_NEAR(alphaAt(result, 50, 50), 1.0, 1e-6);
    // Column 29 is the first one outside the square, with its centre half a pixel from the edge,
    // so it gets slightly less than half: about 0.43 for a deviation of 9 / 3 = 3. The centre at
    // (50, 50) is too far from each edge to lose anything.
    EXPECT_NEAR(alphaAt(result, 29, 50), 0.5, 0.1);
    EXPECT_LT(alphaAt(result, 25, 50), alphaAt(result, 29, 50));
}

} // namespace
} // namespace EffectsTest

namespace EffectsTest {
namespace {

// Stored documents may hold values no panel allows: they render without
// overflow or unbounded scratch memory.
TEST(StoredParameters, ValuesBeyondThePanelsRenderSafely)
{
    std::unique_ptr<PixelPlane> layer(
        layerPlane(SizeT<int>(70, 50), ChannelTypeUInt8, box(RectT<int>(20, 10, 50, 40))));
    const RectT<int> bounds(20, 10, 50, 40);
    const int huge = std::numeric_limits<int>::max();
    const int tiny = std::numeric_limits<int>::min();
    // The largest int overflows when anything is added to it, and the smallest cannot be negated
    // within int. The -7 stands for plain negative values, which must not turn a grown rectangle
    // inside out.
    for (int value : {huge, tiny, -7}) {
        DropShadow drop;
        drop.params.distance = value;
        drop.params.size = value;
        drop.params.spread = value;
        tRegion<int> region(RectT<int>(0, 0, 70, 50));
        ChannelSet channels = rgba();
        drop.EvalLayerDirty(RectT<int>(0, 0, 70, 50), region, rgba(), channels);
        // The region starts as the whole node and has to end as the whole node: a huge reach is
        // cut at its borders, and a negative one may not shrink what has changed.
        EXPECT_EQ(region.BoundsBox(), RectT<int>(0, 0, 70, 50));
        // The result is dropped, since completing the rendering is what counts here.
        renderAll(drop, *layer, bounds);
        InnerGlow glow;
        glow.params.size = value;
        glow.params.spread = value;
        renderAll(glow, *layer, bounds);
        Emboss emboss;
        emboss.params.size = value;
        emboss.params.smooth = value;
        emboss.params.gradientSize = value;
        emboss.params.depth = 0;
        emboss.params.highlightOpacity = value;
        PixelPlane result = renderAll(emboss, *layer, bounds);
        // Row 25 runs through the middle of the square, and the columns 0, 7, 14 up to 63 fall on
        // both sides of its left and right edges.
        for (int x = 0; x < 70; x += 7)
            EXPECT_GE(alphaAt(result, x, 25), 0.0);
    }
}

} // namespace
} // namespace EffectsTest
