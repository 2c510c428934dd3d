// The layer combiner: its settings, and Apply checked against the processors
// run by hand with the tile drivers, over regions and offsets that cut tiles.
#include "document/model/LayerCombiner.h"

#include "blend/modes/BlendModeFactories.h"
#include "blend/normal/DataProcessing_blend.h"
#include "document/core/shared_ptr.h"
#include "document/model/LayerCombinerModes.h"
#include "document/model/tests/CombinerTestSupport.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace CombinerTest;
using Qorva::Document::LayerCombiner;
namespace CD = Qorva::Document::Detail;

namespace {

// The order of the ids fixes the order in which loops over the set visit the channels.
const ChannelSet kRGBA(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
const ChannelSet kRGB(3, ChannelRed, ChannelGreen, ChannelBlue);

// Backdrop 130 x 70 and source 100 x 80 of varied colour and coverage.
template <int T> struct Scene
{
    // The backdrop spans three tiles by two, with its right column and lower row only partly
    // filled.
    PixelPlane dst{kRGBA, T, SizeT<int>(130, 70)};
    PixelPlane src{kRGBA, T, SizeT<int>(100, 80)};
    // Placed here the source covers x 5 to 104 and y 61 to 140, so within the region only rows 61
    // to 68 overlap, on both sides of the tile edge at 64.
    PointT<int> offset{5, 61};
    tRegion<int> region{RectT<int>(1, 1, 129, 69)};

    Scene()
    {
        for (int id = ChannelRed; id <= ChannelBlue; ++id) {
            // The id enters the pattern so the channels differ, and dividing 0 to 255 by 255
            // reaches both ends of the scale in every sample type.
            fill<T>(dst, id, [id](int x, int y) { return level<T>(((x * 7 + y * 3 * id) % 256) / 255.0); });
            fill<T>(src, id, [id](int x, int y) { return level<T>(((x * 5 * id + y * 11) % 256) / 255.0); });
        }
        fill<T>(dst, ChannelAlpha, [](int x, int y) { return level<T>(((x + y * 9) % 256) / 255.0); });
        fill<T>(src, ChannelAlpha, [](int x, int y) { return level<T>(((x * 13 + y) % 256) / 255.0); });
    }
};

// The combiner's Normal routine written out with the drivers: each colour
// channel against the alpha as it was, then the alpha union.
template <int T>
void normalByHand(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src, PointT<int> offset,
                  const ChannelSet& channels, const DataChannel* srcAlpha, PointT<int> alphaOffset, float c)
{
    const SmartPtr<BaseDataProcessing> p = GetDataProcessing_blend(T, T, T, T, T);
    p->SetMasterCoeff(c);
    // The alpha union writes the destination alpha while reading its old values, so those are held
    // in a separate copy. The colour channels read the same copy and do not depend on when the
    // union runs.
    const DataChannel before(*dst.channelReadOnly(ChannelAlpha));
    for (int id = ChannelRed; id <= ChannelBlue; ++id) {
        // A channel must be both in the set and in the source; a destination channel without a
        // source partner stays as it is.
        if (!channels.flags[id] || !src.hasChannel(id)) continue;
        DataProcessingResult r;
        r.channel = dst.channelReadWrite(id);
        r.region = region;
        // The colour is blended in place: the result channel is also the first argument.
        // Destination arguments sit at the origin, while source colour and source alpha have
        // separate offsets, because the coverage may be given in destination coordinates.
        DataProcessing(*p, r, DataProcessingArgument{r.channel, PointT<int>()},
                       DataProcessingArgument{&before, PointT<int>()},
                       DataProcessingArgument{src.channelReadOnly(id), offset},
                       DataProcessingArgument{srcAlpha, alphaOffset}, nullptr);
    }
    // Without Alpha in the set the colour still blends against the coverage, but the destination
    // alpha is left alone.
    if (channels.flags[ChannelAlpha]) {
        const SmartPtr<BaseDataProcessing> a = GetDataProcessing_alpha_blend(T, T, T);
        a->SetMasterCoeff(c);
        DataProcessingResult r;
        r.channel = dst.channelReadWrite(ChannelAlpha);
        r.region = region;
        DataProcessing(*a, r, DataProcessingArgument{&before, PointT<int>()},
                       DataProcessingArgument{srcAlpha, alphaOffset}, nullptr);
    }
}

template <int T> void expectSamePlanes(const PixelPlane& a, const PixelPlane& b)
{
    // Only the channels of the first plane are visited, so the second must hold at least those.
    for (const Channel id : a.channelSet(7))
        EXPECT_TRUE(sameSamples<T>(*a.channelReadOnly(id), *b.channelReadOnly(id))) << "channel " << int(id);
}

// Typed tests are parameterised by types, not numbers, so the sample code travels inside an
// integral_constant and is unpacked here.
template <class C> struct Code;
template <int T> struct Code<std::integral_constant<int, T>>
{
    static constexpr int value = T;
};

} // namespace

TEST(LayerCombinerSettings, OpacityIsClampedAndNaNCountsAsZero)
{
    struct Case
    {
        float in, stored;
    };
    // NaN needs its own row because it fails both limit comparisons, so a clamp built on them
    // alone could let it through.
    for (const Case c : {Case{-0.25f, 0.0f}, Case{1.5f, 1.0f}, Case{0.4f, 0.4f}, Case{0.0f, 0.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        // A new combiner starts at opacity 1, so a stored 0 must come from the setter and not from
        // the previous case.
        LayerCombiner k;
        k.SetOpacityCoeff(c.in);
        EXPECT_EQ(k.Opacity(), c.stored) << c.in;
    }
}

TEST(LayerCombinerSettings, ModesSelectTheirRoutine)
{
    LayerCombiner k;
    EXPECT_EQ(k.Mode(), LayerCombiner::Normal);
    EXPECT_EQ(k.Opacity(), 1.0f);
    // The routine pointer is kept as the yardstick for the rest of the test: modes are told apart
    // by the address they select.
    const LayerCombiner::BlendFunction normal = k.Function();
    ASSERT_NE(normal, nullptr);

    k.SetMode(LayerCombiner::Normal); // the current mode: nothing changes
    EXPECT_EQ(k.Function(), normal);

    k.SetMode(LayerCombiner::PassThrough);
    EXPECT_EQ(k.Mode(), LayerCombiner::PassThrough);
    // Pass-through has no routine at all, so a caller of Function must be ready for null.
    EXPECT_EQ(k.Function(), nullptr);

    k.SetMode(LayerCombiner::eMode(5)); // outside the table: stored, blends as Normal
    EXPECT_EQ(int(k.Mode()), 5);
    EXPECT_EQ(k.Function(), normal);
    // Negative values need the same fallback as large ones, as they would index before the start
    // of a table.
    k.SetMode(LayerCombiner::eMode(-7));
    EXPECT_EQ(k.Function(), normal);

    k.SetMode(LayerCombiner::Dissolve);
    EXPECT_NE(k.Function(), normal);
    k.SetMode(LayerCombiner::Multiply);
    const LayerCombiner::BlendFunction multiply = k.Function();
    EXPECT_NE(multiply, normal);
    k.SetMode(LayerCombiner::Screen);
    EXPECT_NE(k.Function(), multiply);
}

TEST(LayerCombinerSettings, EqualityComparesModeAndOpacityOnly)
{
    LayerCombiner a, b;
    // The different names must not count in the comparison below.
    a.setObjectName("a");
    b.setObjectName("b");
    a.SetOpacityCoeff(0.5f);
    b.SetOpacityCoeff(0.5f);
    EXPECT_TRUE(a.IsEqualParameters(&b));
    b.SetOpacityCoeff(0.6f);
    EXPECT_FALSE(a.IsEqualParameters(&b));
    // Restoring the opacity leaves the mode as the only difference for the next check.
    b.SetOpacityCoeff(0.5f);
    b.SetMode(LayerCombiner::Dissolve);
    EXPECT_FALSE(a.IsEqualParameters(&b));

    // The swap exchanges the settings and leaves each object's name where it was.
    a.swap(b);
    EXPECT_EQ(a.Mode(), LayerCombiner::Dissolve);
    EXPECT_EQ(b.Mode(), LayerCombiner::Normal);
    EXPECT_EQ(a.objectName(), "a");
}

TEST(LayerCombinerSettings, CloneIsWhatTheCopyOnWritePointerMakes)
{
    // The first pointer takes this object over, so the test does not delete it.
    auto* k = new LayerCombiner;
    k->SetMode(LayerCombiner::Dissolve);
    k->SetOpacityCoeff(0.3f);
    Qorva::Document::shared_ptr<LayerCombiner> first(k);
    Qorva::Document::shared_ptr<LayerCombiner> second(first);
    // Write access through a shared pointer detaches it first: second receives its own clone, and
    // only that clone takes 0.9.
    second.data()->SetOpacityCoeff(0.9f);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Opacity(), 0.3f);
    EXPECT_EQ(second->Mode(), LayerCombiner::Dissolve);
    // The routine has to travel with the mode; a clone that copied only the mode would still blend
    // with the default routine.
    EXPECT_EQ(second->Function(), first->Function());
}

// The fixture holds nothing and only carries the sample type into the tests.
template <class C> class LayerCombinerApply : public ::testing::Test
{
};
using Codes = ::testing::Types<std::integral_constant<int, -1>, std::integral_constant<int, -2>,
                               std::integral_constant<int, -3>>;
// Each test below runs three times: for 8-bit, 16-bit and float samples.
TYPED_TEST_SUITE(LayerCombinerApply, Codes);

TYPED_TEST(LayerCombinerApply, NormalEqualsTheBlendRunByHand)
{
    // Opacity 0.6, source at (5, 61), region inset by one pixel: pieces cut at every tile edge.
    constexpr int T = Code<TypeParam>::value;
    Scene<T> s;
    // Both routines must start from the same pixels, so this copy is made before either writes.
    PixelPlane expected(s.dst);
    normalByHand<T>(expected, s.region, s.src, s.offset, kRGBA, s.src.channelReadOnly(ChannelAlpha), s.offset,
                    0.6f);
    LayerCombiner k;
    k.SetOpacityCoeff(0.6f);
    const PixelPlane before(s.dst);
    // The final true lets the alpha share the source offset, which is why the hand-run version is
    // given the offset twice.
    k.Apply(s.dst, s.region, s.src, s.offset, kRGBA, s.src.channelReadOnly(ChannelAlpha), true);
    expectSamePlanes<T>(s.dst, expected);
    // Without this check the test would also pass if both routines did nothing.
    EXPECT_FALSE(sameSamples<T>(*s.dst.channelReadOnly(ChannelRed), *before.channelReadOnly(ChannelRed)));
    // The copy taken before still holds the old samples: the write unshared.
    expectSamePlanes<T>(before, Scene<T>().dst);
}

TYPED_TEST(LayerCombinerApply, ChannelSetDecidesWhatIsWritten)
{
    constexpr int T = Code<TypeParam>::value;
    // Each block builds its own scene, so the pointer has to be fetched again every time.
    const DataChannel* alpha = nullptr;
    {
        // Without Alpha: colour blends, the destination alpha stays.
        Scene<T> s;
        alpha = s.src.channelReadOnly(ChannelAlpha);
        PixelPlane expected(s.dst);
        normalByHand<T>(expected, s.region, s.src, s.offset, kRGB, alpha, s.offset, 1.0f);
        // A default combiner has opacity 1, matching the coefficient given to the hand-run
        // version.
        LayerCombiner().Apply(s.dst, s.region, s.src, s.offset, kRGB, alpha, true);
        expectSamePlanes<T>(s.dst, expected);
        // The scene is filled by fixed formulas, so a newly built one stands for the state before
        // the blend.
        EXPECT_TRUE(sameSamples<T>(*s.dst.channelReadOnly(ChannelAlpha),
                                   *Scene<T>().dst.channelReadOnly(ChannelAlpha)));
    }
    {
        // Only Alpha: the union alone.
        Scene<T> s;
        alpha = s.src.channelReadOnly(ChannelAlpha);
        PixelPlane expected(s.dst);
        normalByHand<T>(expected, s.region, s.src, s.offset, ChannelSet(1, ChannelAlpha), alpha, s.offset,
                        1.0f);
        const Scene<T> fresh;
        LayerCombiner().Apply(s.dst, s.region, s.src, s.offset, ChannelSet(1, ChannelAlpha), alpha, true);
        expectSamePlanes<T>(s.dst, expected);
        // The colours must stay even though a source colour and coverage are available for them.
        for (int id = ChannelRed; id <= ChannelBlue; ++id)
            EXPECT_TRUE(sameSamples<T>(*s.dst.channelReadOnly(id), *fresh.dst.channelReadOnly(id)));
        // The union must really have changed something, or the comparison with the hand-run result
        // would prove little.
        EXPECT_FALSE(
            sameSamples<T>(*s.dst.channelReadOnly(ChannelAlpha), *fresh.dst.channelReadOnly(ChannelAlpha)));
    }
    {
        // The source lacks Blue and both planes hold Mask, which is in the set:
        // Blue is skipped and Mask never reaches the blend.
        Scene<T> s;
        s.src.dropChannel(ChannelBlue);
        // Both planes receive a Mask with different contents, so it cannot be skipped merely for
        // lack of a partner, and a blend of it would be visible.
        s.src.addChannel(ChannelMask, T);
        s.dst.addChannel(ChannelMask, T);
        fill<T>(s.src, ChannelMask, [](int x, int) { return level<T>((x % 200) / 255.0); });
        fill<T>(s.dst, ChannelMask, [](int, int y) { return level<T>((y % 100) / 255.0); });
        const PixelPlane before(s.dst);
        ChannelSet all(kRGBA);
        // The flags and the count are separate fields and have to be kept in step by hand.
        all.flags[ChannelMask] = 1;
        all.count++;
        alpha = s.src.channelReadOnly(ChannelAlpha);
        PixelPlane expected(s.dst);
        // The hand-run version walks only Red to Blue and skips a channel the source lacks, so the
        // plain set yields the expected result for the wider one.
        normalByHand<T>(expected, s.region, s.src, s.offset, kRGBA, alpha, s.offset, 1.0f);
        LayerCombiner().Apply(s.dst, s.region, s.src, s.offset, all, alpha, true);
        expectSamePlanes<T>(s.dst, expected);
        EXPECT_TRUE(
            sameSamples<T>(*s.dst.channelReadOnly(ChannelBlue), *before.channelReadOnly(ChannelBlue)));
        EXPECT_TRUE(
            sameSamples<T>(*s.dst.channelReadOnly(ChannelMask), *before.channelReadOnly(ChannelMask)));
    }
}

TYPED_TEST(LayerCombinerApply, AlphaAtTheOriginWhenItDoesNotFollowTheSource)
{
    // Coverage given in destination coordinates (a prepared mask), colour at (5, 61).
    constexpr int T = Code<TypeParam>::value;
    Scene<T> s;
    // The mask has the size of the destination, not of the source, since its pixels are addressed
    // by destination position.
    DataChannel coverage(s.dst.size(), T);
    fill<T>(coverage, [](int x, int y) { return level<T>(((x * 3 + y * 5) % 256) / 255.0); });
    PixelPlane expected(s.dst);
    normalByHand<T>(expected, s.region, s.src, s.offset, kRGBA, &coverage, PointT<int>(), 0.8f);
    LayerCombiner k;
    k.SetOpacityCoeff(0.8f);
    // With false the alpha is read at the origin while the colour still uses the offset. Using the
    // source offset for both would shift the coverage by 5, 61.
    k.Apply(s.dst, s.region, s.src, s.offset, kRGBA, &coverage, false);
    expectSamePlanes<T>(s.dst, expected);
}

TYPED_TEST(LayerCombinerApply, DissolveCopiesWhereThePatternIsSetAtAnyOpacity)
{
    constexpr int T = Code<TypeParam>::value;
    Scene<T> s;
    DataChannel pattern(s.src.size(), T);
    // About a third of the pixels are fully set and the rest are zero, so no partial coverage
    // enters the result.
    fill<T>(pattern, [](int x, int y) { return (x * 7 + y) % 3 == 0 ? level<T>(1.0) : level<T>(0.0); });
    // Working on two copies leaves s.dst untouched as the reference for pixels that must stay.
    PixelPlane results[2] = {s.dst, s.dst};
    const float opacities[2] = {0.2f, 0.9f};
    for (int i = 0; i < 2; ++i) {
        LayerCombiner k;
        k.SetMode(LayerCombiner::Dissolve);
        k.SetOpacityCoeff(opacities[i]);
        k.Apply(results[i], s.region, s.src, s.offset, kRGBA, &pattern, true);
    }
    // Opacities of 0.2 and 0.9 must agree, because the dither pattern alone decides which pixels
    // are replaced.
    expectSamePlanes<T>(results[0], results[1]);
    // The region is a single rectangle, so its bounding box contains no pixels outside it.
    const RectT<int> box = s.region.BoundsBox();
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const int sx = x - s.offset.x, sy = y - s.offset.y;
            // Pixels where the source does not reach count as unset and must keep the destination
            // colour.
            const bool inside = sx >= 0 && sy >= 0 && sx < s.src.width() && sy < s.src.height();
            const bool set = inside && at<T>(pattern, sx, sy) != 0;
            const SampleT<T> want =
                set ? at<T>(s.src, ChannelGreen, sx, sy) : at<T>(s.dst, ChannelGreen, x, y);
            ASSERT_EQ(at<T>(results[0], ChannelGreen, x, y), want) << x << ", " << y;
            // With source coverage 1 the union is ab + 1 - ab = 1 for any backdrop alpha. In the
            // integer types the tolerance is below one step, so it demands an exact match.
            if (set) {
                // Full coverage makes the union full (float: up to its rounding).
                ASSERT_NEAR(double(at<T>(results[0], ChannelAlpha, x, y)), double(level<T>(1.0)), 1e-6)
                    << x << ", " << y;
            }
        }
}

TEST(LayerCombinerModes, CmykDestinationsSwapPartnersAndComplement)
{
    struct Case
    {
        // A plain int, so that a number such as 7, which gets the same answer as Normal, fits in
        // the table too.
        int mode;
        CD::BlendFactory other, cmyk;
        bool complementOnCmyk;
    };
    using namespace Qorva::DataStorage;
    // CMYK stores ink, where a higher value is darker, so the same visual effect needs the
    // complementary formula. Multiply on complemented inks 0.2 and 0.7 gives 1 - 0.8 * 0.3 = 0.76,
    // which is Screen on the inks themselves: 0.2 + 0.7 - 0.14. The arithmetic modes at the end
    // keep their processor and ask for the complement through the flag instead.
    const Case cases[] = {
        {LayerCombiner::Normal, &GetDataProcessing_blend, &GetDataProcessing_blend, false},
        {7, &GetDataProcessing_blend, &GetDataProcessing_blend, false},
        {LayerCombiner::Darken, &GetDataProcessing_darken, &GetDataProcessing_lighten, false},
        {LayerCombiner::Lighten, &GetDataProcessing_lighten, &GetDataProcessing_darken, false},
        {LayerCombiner::Multiply, &GetDataProcessing_multiply, &GetDataProcessing_screen, false},
        {LayerCombiner::Screen, &GetDataProcessing_screen, &GetDataProcessing_multiply, false},
        {LayerCombiner::ColorBurn, &GetDataProcessing_color_burn, &GetDataProcessing_color_dodge, false},
        {LayerCombiner::ColorDodge, &GetDataProcessing_color_dodge, &GetDataProcessing_color_burn, false},
        {LayerCombiner::Overlay, &GetDataProcessing_overlay, &GetDataProcessing_overlay, false},
        {LayerCombiner::SoftLight, &GetDataProcessing_soft_light, &GetDataProcessing_soft_light, false},
        {LayerCombiner::HardLight, &GetDataProcessing_hard_light, &GetDataProcessing_hard_light, false},
        {LayerCombiner::LinearDodge, &GetDataProcessing_plus, &GetDataProcessing_plus, true},
        {LayerCombiner::Difference, &GetDataProcessing_difference, &GetDataProcessing_difference, true},
        {LayerCombiner::Exclusion, &GetDataProcessing_exclusion, &GetDataProcessing_exclusion, true},
        {LayerCombiner::Subtract, &GetDataProcessing_subtract, &GetDataProcessing_subtract, true},
        {LayerCombiner::Divide, &GetDataProcessing_divide, &GetDataProcessing_divide, true},
    };
    for (const Case& c : cases) {
        // Factories are compared by address, so no processor needs to be built.
        EXPECT_EQ(CD::ModeFactory(c.mode, false).factory, c.other) << c.mode;
        // The flag must stay off for every mode when the destination is not CMYK.
        EXPECT_FALSE(CD::ModeFactory(c.mode, false).complement) << c.mode;
        EXPECT_EQ(CD::ModeFactory(c.mode, true).factory, c.cmyk) << c.mode;
        EXPECT_EQ(CD::ModeFactory(c.mode, true).complement, c.complementOnCmyk) << c.mode;
    }
}

// A mode's routine written out with the drivers: the processor of the given
// factory over each colour channel of the plane against the alpha as it was,
// then the alpha union.
void modeByHand(CD::BlendFactory factory, PixelPlane& dst, const PixelPlane& src, const ChannelSet& set,
                float c)
{
    const SmartPtr<BaseDataProcessing> p = factory(-1, -1, -1, -1, -1);
    // A fatal assertion leaves only this helper; the calling test carries on and then fails on the
    // planes it compares.
    ASSERT_TRUE(p.get());
    p->SetMasterCoeff(c);
    const DataChannel before(*dst.channelReadOnly(ChannelAlpha));
    const tRegion<int> region(dst.bounds());
    for (const Channel id : set) {
        // Alpha follows a different rule and is written after the loop, from the copy taken above.
        if (id == ChannelAlpha) continue;
        DataProcessingResult r;
        r.channel = dst.channelReadWrite(id);
        r.region = region;
        DataProcessing(*p, r, DataProcessingArgument{r.channel, PointT<int>()},
                       DataProcessingArgument{&before, PointT<int>()},
                       DataProcessingArgument{src.channelReadOnly(id), PointT<int>()},
                       DataProcessingArgument{src.channelReadOnly(ChannelAlpha), PointT<int>()}, nullptr);
    }
    const SmartPtr<BaseDataProcessing> a = GetDataProcessing_alpha_blend(-1, -1, -1);
    a->SetMasterCoeff(c);
    DataProcessingResult r;
    r.channel = dst.channelReadWrite(ChannelAlpha);
    r.region = region;
    DataProcessing(*a, r, DataProcessingArgument{&before, PointT<int>()},
                   DataProcessingArgument{src.channelReadOnly(ChannelAlpha), PointT<int>()}, nullptr);
}

TEST(LayerCombinerModes, SeparableModesBlendWithTheirPartnerOnCmyk)
{
    // Over a CMYK backdrop Darken composites as Lighten does elsewhere, and so on.
    struct Case
    {
        // A mode appears twice, once for each kind of plane, with the factory whose result the
        // combiner must reproduce.
        int mode;
        bool cmykPlane;
        CD::BlendFactory factory;
    };
    using namespace Qorva::DataStorage;
    const ChannelSet cmyka(5, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack, ChannelAlpha);
    for (const Case c : {Case{LayerCombiner::Darken, false, &GetDataProcessing_darken},
                         Case{LayerCombiner::Darken, true, &GetDataProcessing_lighten},
                         Case{LayerCombiner::Lighten, false, &GetDataProcessing_lighten},
                         Case{LayerCombiner::Lighten, true, &GetDataProcessing_darken},
                         Case{LayerCombiner::Multiply, false, &GetDataProcessing_multiply},
                         Case{LayerCombiner::Multiply, true, &GetDataProcessing_screen},
                         Case{LayerCombiner::Screen, false, &GetDataProcessing_screen},
                         Case{LayerCombiner::Screen, true, &GetDataProcessing_multiply},
                         Case{LayerCombiner::ColorBurn, false, &GetDataProcessing_color_burn},
                         Case{LayerCombiner::ColorBurn, true, &GetDataProcessing_color_dodge},
                         Case{LayerCombiner::ColorDodge, false, &GetDataProcessing_color_dodge},
                         Case{LayerCombiner::ColorDodge, true, &GetDataProcessing_color_burn}}) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.cmykPlane ? " CMYK" : " RGB"));
        const ChannelSet& set = c.cmykPlane ? cmyka : kRGBA;
        PixelPlane dst(set, -1, SizeT<int>(70, 70)), src(set, -1, SizeT<int>(70, 70));
        int k = 1;
        for (const Channel id : set) {
            // Every channel gets its own multiplier, starting at 2. Sums above 255 wrap in the
            // conversion to 8 bits, which adds sharp jumps to the pattern.
            ++k;
            fill<-1>(dst, id, [k](int x, int y) { return SampleT<-1>(x * k + y); });
            fill<-1>(src, id, [k](int x, int y) { return SampleT<-1>(3 * x + y * k); });
        }
        // The copy must be made before Apply changes dst, since the hand-run version starts from
        // the same backdrop.
        PixelPlane byHand(dst);
        LayerCombiner combiner;
        combiner.SetMode(LayerCombiner::eMode(c.mode));
        combiner.SetOpacityCoeff(0.8f);
        // The log is opened just before the call, so the check below concerns this blend alone.
        CriticalLog log;
        combiner.Apply(dst, tRegion<int>(dst.bounds()), src, PointT<int>(), set,
                       src.channelReadOnly(ChannelAlpha), true);
        EXPECT_TRUE(log.critical().isEmpty());
        // The factory comes from the table and not from the combiner's own mode lookup, so a wrong
        // choice there cannot hide in both results.
        modeByHand(c.factory, byHand, src, set, 0.8f);
        expectSamePlanes<-1>(dst, byHand);
    }
}

// B of the arithmetic modes on unpremultiplied colours, in double precision.
double arithmeticBlend(int mode, double b, double s)
{
    switch (mode) {
    case LayerCombiner::LinearDodge:
        return std::min(1.0, b + s);
    case LayerCombiner::Difference:
        return std::fabs(b - s);
    case LayerCombiner::Exclusion:
        return b + s - 2.0 * b * s;
    case LayerCombiner::Subtract:
        return std::max(0.0, b - s);
    default:
        // Testing b >= s first also covers s = 0, so the division never has a zero divisor; 0 over
        // 0 counts as 1.
        return b >= s ? 1.0 : b / s; // Divide
    }
}

// The separable rule for one element, on complemented colours when asked:
// then 1 - Cb and 1 - Cs go in and the result is complemented back.
double arithmeticReference(int mode, bool complement, double cb, double ab, double cs, double as)
{
    const double ar = ab + as - ab * as;
    // With both alphas zero there is nothing to divide by, and the backdrop colour stays as it is.
    if (ar == 0.0) return cb;
    if (complement) {
        // LinearDodge at full coverage shows the difference: 0.5 and 0.25 give 0.75 plain, but
        // complemented 0.5 + 0.75 is cut to 1 and comes back as 0.
        cb = 1.0 - cb;
        cs = 1.0 - cs;
    }
    // The three terms are backdrop alone, source alone and the overlap, where the mode applies.
    // Their weights add up to ar, so two equal colours under a mode that returned the same colour
    // would come out unchanged.
    const double co = (1 - as) * ab * cb + (1 - ab) * as * cs + ab * as * arithmeticBlend(mode, cb, cs);
    // Dividing by the union alpha turns the premultiplied sum back into a plain colour, and the
    // limit absorbs rounding just above 1.
    const double r = std::min(1.0, co / ar);
    return complement ? 1.0 - r : r;
}

TEST(LayerCombinerModes, ArithmeticModesWorkOnComplementedColoursOverCmykOnly)
{
    // 8-bit planes of varied colour and coverage at opacity 0.8 (204 on the
    // 8-bit scale). Over CMYK the reference takes complemented colours; over
    // RGB the plain ones, and the two references lie far apart on many
    // elements, so a complement taken or left out in error shows.
    const ChannelSet cmyka(5, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack, ChannelAlpha);
    const double k = 204.0 / 255.0;
    for (const int mode : {LayerCombiner::LinearDodge, LayerCombiner::Difference, LayerCombiner::Exclusion,
                           LayerCombiner::Subtract, LayerCombiner::Divide})
        for (const bool cmyk : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (cmyk ? " CMYK" : " RGB"));
            const ChannelSet& set = cmyk ? cmyka : kRGBA;
            PixelPlane dst(set, -1, SizeT<int>(70, 70)), src(set, -1, SizeT<int>(70, 70));
            int m = 1;
            for (const Channel id : set) {
                ++m;
                fill<-1>(dst, id, [m](int x, int y) { return SampleT<-1>(x * m + y); });
                fill<-1>(src, id, [m](int x, int y) { return SampleT<-1>(3 * x + y * m); });
            }
            // The reference needs the old colour and the old alpha, both of which the blend
            // overwrites.
            const PixelPlane before(dst);
            LayerCombiner combiner;
            combiner.SetMode(LayerCombiner::eMode(mode));
            combiner.SetOpacityCoeff(0.8f);
            CriticalLog log;
            combiner.Apply(dst, tRegion<int>(dst.bounds()), src, PointT<int>(), set,
                           src.channelReadOnly(ChannelAlpha), true);
            EXPECT_TRUE(log.critical().isEmpty());
            int apart = 0;
            for (const Channel id : set) {
                if (id == ChannelAlpha) continue;
                for (int y = 0; y < 70; ++y)
                    for (int x = 0; x < 70; ++x) {
                        const double cb = at<-1>(before, id, x, y) / 255.0;
                        const double ab = at<-1>(before, ChannelAlpha, x, y) / 255.0;
                        const double cs = at<-1>(src, id, x, y) / 255.0;
                        // Opacity acts by scaling the source coverage, so it enters both the
                        // weights and the union.
                        const double as = k * at<-1>(src, ChannelAlpha, x, y) / 255.0;
                        const double ar = ab + as - ab * as;
                        const double want = 255.0 * arithmeticReference(mode, cmyk, cb, ab, cs, as);
                        // The same element is also computed with the opposite choice of
                        // complement, to measure how well this input separates the two rules.
                        const double other = 255.0 * arithmeticReference(mode, !cmyk, cb, ab, cs, as);
                        if (std::fabs(want - other) > 8.0) ++apart;
                        // Rounded products in the 8-bit working type, magnified by a thin union alpha.
                        const double tol = ar > 0.0 ? 1.51 + 5.0 / ar : 0.0;
                        // The tolerance grows as the union thins, because dividing by ar magnifies
                        // earlier rounding: 6.51 levels at ar = 1 and 51.51 at ar = 0.1. At ar = 0
                        // it is zero, so the colour must be kept exactly.
                        ASSERT_NEAR(at<-1>(dst, id, x, y), want, tol)
                            << "channel " << int(id) << " at " << x << ", " << y;
                    }
            }
            // Each run covers 14700 colour samples on RGB and 19600 on CMYK. More than 1000 of
            // them have to lie over 8 levels apart, or the planes would not show which rule was
            // used.
            EXPECT_GT(apart, 1000);
        }
}

TEST(LayerCombinerFailures, MissingPiecesWriteNothingAndLogOnce)
{
    // Mixed source colour types, no destination alpha, no source alpha.
    PixelPlane src(kRGBA, -1, SizeT<int>(40, 40));
    PixelPlane mixed(kRGBA, -1, SizeT<int>(40, 40));
    // Green is replaced by a 16-bit channel while Red and Blue stay 8-bit, so one colour channel
    // disagrees with the others.
    mixed.dropChannel(ChannelGreen);
    mixed.addChannel(ChannelGreen, -2);
    const tRegion<int> region(RectT<int>(0, 0, 40, 40));
    struct Case
    {
        const char* what;
        const PixelPlane* source;
        bool destinationAlpha;
        bool sourceAlpha;
        int lines; // the factory's own "unsupported" line comes first for mixed types
        const char* text;
    };
    for (const Case c :
         {Case{"mixed", &mixed, true, true, 2, "no processor from GetDataProcessing_blend"},
          Case{"no destination alpha", &src, false, true, 1, "destination with an Alpha channel"},
          Case{"no source alpha", &src, true, false, 1, "source alpha channel"}}) {
        // The requested set stays RGBA in every case; only the destination itself lacks the alpha.
        PixelPlane dst(c.destinationAlpha ? kRGBA : kRGB, -1, SizeT<int>(40, 40));
        for (const Channel id : dst.channelSet(7))
            fill<-1>(dst, id, [](int x, int y) { return SampleT<-1>(3 * x + y); });
        const PixelPlane before(dst);
        CriticalLog log;
        LayerCombiner().Apply(dst, region, *c.source, PointT<int>(), kRGBA,
                              c.sourceAlpha ? c.source->channelReadOnly(ChannelAlpha) : nullptr, true);
        // This has to be a fatal assertion, since the next line takes the last entry and an empty
        // list has none.
        ASSERT_EQ(log.critical().size(), c.lines) << c.what;
        EXPECT_TRUE(log.critical().back().contains(c.text)) << log.critical().back().toStdString();
        // Unchanged pointers show that no channel was even detached for writing. In the mixed case
        // this includes Red, whose types agree, so a partly blended destination is ruled out.
        for (const Channel id : dst.channelSet(7))
            EXPECT_EQ(dst.channelReadOnly(id), before.channelReadOnly(id)) << c.what;
    }
}

TEST(LayerCombinerFailures, PassThroughDoesNothingEvenWithoutAlpha)
{
    PixelPlane dst(kRGB, -1, SizeT<int>(10, 10)), src(kRGB, -1, SizeT<int>(10, 10));
    const PixelPlane before(dst);
    LayerCombiner k;
    // Both planes lack alpha and the alpha argument is null, which a blending mode would report;
    // here the call has to return before those checks.
    k.SetMode(LayerCombiner::PassThrough);
    CriticalLog log;
    k.Apply(dst, tRegion<int>(dst.bounds()), src, PointT<int>(), kRGB, nullptr, true);
    EXPECT_TRUE(log.critical().isEmpty());
    EXPECT_EQ(dst.channelReadOnly(ChannelRed), before.channelReadOnly(ChannelRed));
}

TEST(LayerCombinerMessages, FactoryContracts)
{
    using namespace Qorva::DataStorage;
    // The third code disagrees with the second. This breaks the factory's contract and ends the
    // process, unlike an unsupported code, which only yields a null processor and a log line.
    EXPECT_DEATH(GetDataProcessing_darken(-1, -1, -2, -1, -1),
                 "Assert x1 channelType same as a1 channelType");
    EXPECT_DEATH(GetDataProcessing_screen(-3, -3, -1, -3, -3),
                 "Assert x1 channelType same as a1 channelType");
    CriticalLog log;
    // The codes agree where the contract demands it, so the call gets past the assertion and fails
    // on the unsupported -4.
    EXPECT_FALSE(GetDataProcessing_overlay(-4, -1, -1, -2, -1));
    // The logged numbers fit the first, second and fourth codes, so the 7 in fifth place is
    // refused without appearing in the message.
    EXPECT_FALSE(GetDataProcessing_divide(-1, -1, -1, -1, 7));
    EXPECT_TRUE(GetDataProcessing_multiply(-1, -1, -1, -1, -1)); // supported codes: no message
    // The size is asserted before the entries are indexed, and it also proves that the supported
    // call logged nothing.
    ASSERT_EQ(log.critical().size(), 2);
    EXPECT_EQ(log.critical()[0], "( -4, -1, -2 ) unsupported parameters type\n");
    EXPECT_EQ(log.critical()[1], "( -1, -1, -1 ) unsupported parameters type\n");
}

TEST(LayerCombinerMessages, DestinationAlphaOfAnotherTypeIsFatal)
{
    // RGB 8-bit with a 16-bit alpha: the blend factory's contract.
    PixelPlane dst(kRGB, -1, SizeT<int>(8, 8));
    // The alpha exists, so the check for a missing channel passes and the mismatch is only met
    // when the factory is asked for a processor.
    dst.addChannel(ChannelAlpha, -2);
    PixelPlane src(kRGBA, -1, SizeT<int>(8, 8));
    // A source of mixed types is logged and skipped, whereas a destination whose colour and alpha
    // types differ ends the process.
    EXPECT_DEATH(LayerCombiner().Apply(dst, tRegion<int>(dst.bounds()), src, PointT<int>(), kRGBA,
                                       src.channelReadOnly(ChannelAlpha), true),
                 "Assert x1 channelType same as a1 channelType");
}
