// Color Stroke in every sample type: the threshold that places the outline,
// the sub-pixel band on each side of it, its reaches, and the combiner that
// puts the stroke's opacity into the layer's alpha.
#include "EffectsTestSupport.h"

#include "color/planes/InterleavedAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace EffectsTest {
namespace {

class StrokePerType : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, StrokePerType, ::testing::ValuesIn(kTypes));

ColorStroke stroke(int size, int position, int border = 50, int smooth = 0)
{
    ColorStroke s;
    s.params.size = size;
    s.params.position = position;
    s.params.border = border;
    s.params.smooth = smooth;
    return s;
}

// An opaque half plane left of column 50, transparent to its right: the
// outline points lie half a pixel right of the opaque column's centres.
TEST_P(StrokePerType, BandAroundAVerticalEdge)
{
    const int type = GetParam();
    const double q = 1.5 * fullStep(type);
    std::unique_ptr<PixelPlane> layer(layerPlane(SizeT<int>(100, 40), type, box(RectT<int>(0, 0, 50, 40))));
    const RectT<int> bounds(0, 0, 50, 40);
    struct Case
    {
        int size, position;
        // Expected alpha of columns 44 to 54 on a middle row.
        double alpha[11];
    };
    const Case cases[] = {
        // Inner: distances 0.5, 1.5, 2.5 within a - 1 are full, 3.5 is on the
        // ramp, and column 50 is the fringe outside the outline.
        {4, 0, {0, 0, 0.5, 1, 1, 1, 0.5, 0, 0, 0, 0}},
        // Outer: the mirror image.
        {4, 2, {0, 0, 0, 0, 0, 0.5, 1, 1, 1, 0.5, 0}},
        // Center: extent (4 + 1) / 2 = 2.5 on both sides, nothing at 2.5 itself.
        {4, 1, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
        // A position of no kind strokes nothing.
        {4, 7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ColorStroke s = stroke(c.size, c.position);
        PixelPlane result = renderAll(s, *layer, bounds);
        for (int i = 0; i < 11; ++i)
            EXPECT_NEAR(alphaAt(result, 44 + i, 20), c.alpha[i], q)
                << "position " << c.position << " column " << 44 + i << " type " << type;
        // The plane's own edges are no outline: the top row carries the band
        // only where the vertical edge meets it.
        EXPECT_EQ(alphaAt(result, 10, 0), 0.0) << c.position;
        EXPECT_EQ(alphaAt(result, 80, 39), 0.0) << c.position;
    }
    // Smoothing softens the band's edges but keeps its middle.
    ColorStroke soft = stroke(4, 0, 50, 3);
    PixelPlane blurred = renderAll(soft, *layer, bounds);
    EXPECT_GT(alphaAt(blurred, 47, 20), 0.7);
    EXPECT_LT(alphaAt(blurred, 47, 20), 1.0 - q);
    EXPECT_GT(alphaAt(blurred, 44, 20), 0.0);
    EXPECT_EQ(alphaAt(blurred, 44 - 4, 20), 0.0);
}

TEST_P(StrokePerType, ThresholdDecidesInsideAndOutside)
{
    const int type = GetParam();
    // Border 50: 128 of 255 lies inside, 127 outside; a value exactly at the
    // threshold (0.5 of a float layer) counts as inside.
    const double inside = type == ChannelTypeFloat ? 0.5 : 128.0 / 255;
    const double outside = type == ChannelTypeFloat ? 0.49 : 127.0 / 255;
    const RectT<int> shape(20, 20, 40, 40);
    for (int position : {0, 1, 2}) {
        std::unique_ptr<PixelPlane> in(layerPlane(SizeT<int>(60, 60), type, box(shape, inside)));
        std::unique_ptr<PixelPlane> out(layerPlane(SizeT<int>(60, 60), type, box(shape, outside)));
        ColorStroke s = stroke(3, position);
        PixelPlane withOutline = renderAll(s, *in, shape);
        PixelPlane without = renderAll(s, *out, shape);
        EXPECT_TRUE(coveredBox(withOutline).width() > 0) << position << " type " << type;
        EXPECT_EQ(coveredBox(without).width(), 0) << position << " type " << type;
    }
}

TEST_P(StrokePerType, OpaquePlaneHasNoOutline)
{
    const int type = GetParam();
    std::unique_ptr<PixelPlane> layer(layerPlane(SizeT<int>(70, 50), type, [](int, int) { return 1.0; }));
    for (int position : {0, 1, 2}) {
        ColorStroke s = stroke(6, position, 10, 2);
        PixelPlane result = renderAll(s, *layer, layer->bounds());
        EXPECT_EQ(coveredBox(result).width(), 0) << position;
    }
}

TEST(ColorStroke, ReachesAndGrownBounds)
{
    struct Case
    {
        int size, position, smooth;
        int reach;
    };
    // Center halves the extent: (10 + 1) / 2 = 5.5, radius 5.
    for (const Case& c : {Case{10, 1, 0, 5}, Case{10, 0, 0, 10}, Case{10, 2, 6, 16}, Case{3, 0, 1, 4}}) {
        ColorStroke s = stroke(c.size, c.position, 50, c.smooth);
        RectT<int> bounds(100, 100, 200, 200);
        std::unique_ptr<PixelPlane> layer(
            layerPlane(SizeT<int>(8, 8), ChannelTypeUInt8, box(RectT<int>(0, 0, 0, 0))));
        LayerEffect::sBufferMgr pool;
        PixelPlane result(layer->channelSet(7), layer->commonType(), layer->size(), layer->profile());
        s.Apply(tRegion<int>(layer->bounds()), layer->channelSet(7), *layer, result, bounds, pool);
        EXPECT_EQ(bounds, RectT<int>(100 - c.reach, 100 - c.reach, 200 + c.reach, 200 + c.reach)) << c.size;
    }
    // The dirty region grows, unclipped, over every pixel that re-rendering
    // reads (the combiner rewrites the cached alpha under the band): the
    // changed band r + 1, the blur's smooth and the outline search's c + 1,
    // here 5 + 1 + 4; and it takes the layer's channels.
    ColorStroke s = stroke(3, 0, 50, 1);
    tRegion<int> region(RectT<int>(10, 10, 20, 20));
    ChannelSet dirty(1, ChannelRed);
    s.EvalLayerDirty(RectT<int>(0, 0, 15, 15), region, rgba(), dirty);
    EXPECT_EQ(region.BoundsBox(), RectT<int>(0, 0, 30, 30));
    EXPECT_EQ(region.rects.size(), 1u);
    EXPECT_TRUE(dirty.hasChannels(ChannelSet(1, ChannelAlpha)));
    EXPECT_TRUE(dirty.hasChannels(ChannelSet(1, ChannelBlue)));
}

TEST(ColorStroke, CopiesKeepTheStrokeCombiner)
{
    ColorStroke s;
    s.rwResultCombiner().data()->SetOpacityCoeff(0.3f);
    s.rwResultCombiner().data()->SetMode(LayerCombiner::Multiply);
    std::unique_ptr<Scriptable> cloned(s.rwResultCombiner()->Clone());
    auto* combiner = dynamic_cast<ColorStroke::StrokeCombiner*>(cloned.get());
    ASSERT_TRUE(combiner);
    EXPECT_EQ(combiner->Opacity(), 0.3f);
    EXPECT_EQ(combiner->Mode(), LayerCombiner::Multiply);
    ColorStroke copy(s);
    EXPECT_TRUE(dynamic_cast<const ColorStroke::StrokeCombiner*>(copy.ResultCombiner().get()));
    EXPECT_NE(copy.ResultCombiner().get(), s.ResultCombiner().get());
    EXPECT_TRUE(copy.IsEqualParameters(&s));
    copy.params.reserved = 3;
    EXPECT_FALSE(copy.IsEqualParameters(&s));
    // The colour's alpha counts in the comparison.
    ColorStroke tinted;
    tinted.params.color = ColorExchange(QColor(0, 0, 0, 128));
    EXPECT_FALSE(tinted.IsEqualParameters(&s));
}

// The combiner under half opacity on an opaque layer: the stroke's colour at
// full strength and the layer's alpha set to the opacity where the mask is
// full; untouched where it is empty.
TEST_P(StrokePerType, CombinerPutsTheOpacityIntoTheAlpha)
{
    const int type = GetParam();
    std::unique_ptr<PixelPlane> layer(newPlane(SizeT<int>(40, 20), type, [](int, int) {
        return Rgba{0.2, 0.6, 0.4, 1.0};
    }));
    std::unique_ptr<PixelPlane> stroked(newPlane(SizeT<int>(40, 20), type, [](int x, int) {
        return Rgba{1.0, 0.0, 0.0, x < 20 ? 0.0 : 1.0};
    }));
    ColorStroke::StrokeCombiner combiner;
    combiner.SetOpacityCoeff(0.5f);
    ChannelSet colours = rgba();
    colours -= ChannelSet(1, ChannelAlpha);
    combiner.Apply(*layer, tRegion<int>(layer->bounds()), *stroked, PointT<int>(0, 0), colours,
                   stroked->channelReadOnly(ChannelAlpha), true);
    const double half = type == ChannelTypeUInt8    ? 127.0 / 255
                        : type == ChannelTypeUInt16 ? 32767.0 / 65535
                                                    : 0.5;
    EXPECT_EQ(alphaAt(*layer, 30, 10), half);
    EXPECT_NEAR(sampleAt(*layer, ChannelRed, 30, 10), 1.0, fullStep(type));
    EXPECT_EQ(alphaAt(*layer, 5, 10), 1.0);
    EXPECT_NEAR(sampleAt(*layer, ChannelRed, 5, 10), 0.2, fullStep(type));
    // A plain combiner instead leaves the layer opaque and half tinted.
    std::unique_ptr<PixelPlane> plainLayer(newPlane(SizeT<int>(40, 20), type, [](int, int) {
        return Rgba{0.2, 0.6, 0.4, 1.0};
    }));
    LayerCombiner plain;
    plain.SetOpacityCoeff(0.5f);
    plain.Apply(*plainLayer, tRegion<int>(plainLayer->bounds()), *stroked, PointT<int>(0, 0), colours,
                stroked->channelReadOnly(ChannelAlpha), true);
    EXPECT_EQ(alphaAt(*plainLayer, 30, 10), 1.0);
    EXPECT_NEAR(sampleAt(*plainLayer, ChannelRed, 30, 10), 0.6, 2 * fullStep(type) + 1e-6);
}

} // namespace
} // namespace EffectsTest
