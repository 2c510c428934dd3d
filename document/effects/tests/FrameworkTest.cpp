// What all effects share: identification, copies and equality, the factory
// behind the add-effect command, the scratch pool and the Gaussian helpers.
#include "EffectsTestSupport.h"

#include "document/effects/EffectSupport.h"

#include <QMetaType>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace EffectsTest {
namespace {

// The table runs through the factory and back: CreateLayerEffect turns an id into an object, and
// layerEffectType has to give the same id for that object. Ids run from 0 to 10 without a gap, so
// -1 and 11, tried further down, are the nearest ids on either side.
TEST(EffectFramework, TypeIdsNamesAndPriorities)
{
    struct Case
    {
        int type;
        const char* name;
        int priority;
    };
    const Case cases[] = {
        {0, "Emboss", 2}, {1, "Color Overlay", 1}, {2, "Drop Shadow", 0},         {3, "Inner Shadow", 1},
        {4, "Satin", 1},  {5, "Outer Glow", 0},    {6, "Inner Glow", 1},          {7, "Color Stroke", 1},
        {8, "Bevel", 2},  {9, "Scarf", 2},         {10, "Perspective Shadow", 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<LayerEffect> effect(CreateLayerEffect(c.type));
        // This one is an ASSERT because the checks below dereference the pointer. It returns from
        // the whole test, so the kinds after a missing one are not reached.
        ASSERT_TRUE(effect) << c.type;
        EXPECT_EQ(layerEffectType(effect.get()), c.type);
        EXPECT_EQ(effect->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(int(effect->Priority()), c.priority) << c.name;
        EXPECT_TRUE(effectIconName(*effect).isEmpty());
        EXPECT_FALSE(effect->IsDisabled());
        ASSERT_TRUE(effect->ResultCombiner());
        EXPECT_EQ(effect->ResultCombiner()->Opacity(), 1.0f);
        EXPECT_EQ(effect->ResultCombiner()->Mode(), LayerCombiner::Normal);
    }
    // Effects of other kinds have no type id here; neither has an unknown one.
    EXPECT_EQ(layerEffectType(nullptr), -1);
    // For an unknown id the factory gives null, not a default kind, so a caller has to test the
    // result before using it.
    EXPECT_EQ(CreateLayerEffect(-1), nullptr);
    EXPECT_EQ(CreateLayerEffect(11), nullptr);
    // The relief kinds differ in their default band only.
    std::unique_ptr<LayerEffect> emboss(CreateLayerEffect(0)), bevel(CreateLayerEffect(8)),
        scarf(CreateLayerEffect(9));
    // The casts to BaseEmboss hold because ids 0, 8 and 9 make Emboss, Bevel and Scarf, which
    // share that base and its params.
    EXPECT_EQ(static_cast<BaseEmboss*>(emboss.get())->params.position, 1);
    EXPECT_EQ(static_cast<BaseEmboss*>(bevel.get())->params.position, 0);
    EXPECT_EQ(static_cast<BaseEmboss*>(scarf.get())->params.position, 2);
}

// The add-effect command makes effects by class name through the meta-type
// system, the relief kinds with their band position as the argument.
TEST(EffectFramework, ClassesAreMadeByNameAsTheAddCommandDoes)
{
    // Registration has to come first. QMetaType finds types by their registered string, and a name
    // it does not know has type id 0, which leads to no meta-object.
    RegisterLayerEffects();
    // Each name spells out the namespace and the star, because the pointer type is what gets
    // looked up. The meta-object that comes back is that of the class pointed to.
    for (const char* name :
         {"Qorva::Document::ColorOverlay*", "Qorva::Document::DropShadow*", "Qorva::Document::InnerShadow*",
          "Qorva::Document::Satin*", "Qorva::Document::OuterGlow*", "Qorva::Document::InnerGlow*",
          "Qorva::Document::Scarf*"}) {
        const QMetaObject* meta = QMetaType::metaObjectForType(QMetaType::type(name));
        ASSERT_TRUE(meta) << name;
    }
    const QMetaObject* bevelMeta = QMetaType::metaObjectForType(QMetaType::type("Qorva::Document::Bevel*"));
    ASSERT_TRUE(bevelMeta);
    // newInstance needs an invokable constructor whose parameters match the arguments, here one
    // int, and returns null if there is none. The caller owns the new object.
    std::unique_ptr<QObject> made(bevelMeta->newInstance(Q_ARG(int, 0)));
    Bevel* bevel = qobject_cast<Bevel*>(made.get());
    // qobject_cast passes null through, so this catches both a failed construction and an object
    // of another class.
    ASSERT_TRUE(bevel);
    EXPECT_EQ(bevel->params.position, 0);
    EXPECT_EQ(bevel->Name(), QStringLiteral("Bevel"));
}

TEST(EffectFramework, CopiesStartEnabledAndOwnTheirCombiner)
{
    DropShadow shadow;
    shadow.SetDisabled(true);
    std::unique_ptr<DropShadow> copy(static_cast<DropShadow*>(shadow.Clone()));
    EXPECT_FALSE(copy->IsDisabled());
    // The disabled flag takes part in equality: the parameters are the same, but the source is
    // disabled and the copy is not. Once the copy is disabled too, the two compare equal.
    EXPECT_FALSE(copy->IsEqualParameters(&shadow));
    copy->SetDisabled(true);
    EXPECT_TRUE(copy->IsEqualParameters(&shadow));

    ColorOverlay overlay;
    std::unique_ptr<ColorOverlay> clone(static_cast<ColorOverlay*>(overlay.Clone()));
    EXPECT_TRUE(clone->IsEqualParameters(&overlay));
    // The mode is changed through the clone's writable combiner. If clone and source shared one
    // combiner, the source would turn to Multiply as well. The last check shows that the
    // combiner's mode counts in equality too.
    clone->rwResultCombiner().data()->SetMode(LayerCombiner::Multiply);
    EXPECT_EQ(overlay.ResultCombiner()->Mode(), LayerCombiner::Normal);
    EXPECT_FALSE(clone->IsEqualParameters(&overlay));
}

TEST(EffectFramework, EqualityComparesEveryParameterAcrossKindsOfOneFamily)
{
    Emboss emboss;
    Bevel bevel;
    // An Emboss starts with position 1 and a Bevel with 0. With the positions level the two
    // compare equal, so within the relief family the parameters decide and the class does not.
    bevel.params.position = 1;
    EXPECT_TRUE(emboss.IsEqualParameters(&bevel));
    EXPECT_TRUE(bevel.IsEqualParameters(&emboss));
    bevel.params.depth = 51;
    EXPECT_FALSE(emboss.IsEqualParameters(&bevel));

    ColorOverlay overlay;
    // Asked in both directions, so that neither kind accepts the other when it is the one doing
    // the comparing.
    EXPECT_FALSE(emboss.IsEqualParameters(&overlay));
    EXPECT_FALSE(overlay.IsEqualParameters(&emboss));

    // Colours that differ in alpha only differ.
    ColorOverlay halfRed;
    // The default overlay colour is opaque red, so this one differs from it in nothing but the
    // alpha, 128 instead of 255.
    halfRed.params.color = ColorExchange(QColor(255, 0, 0, 128));
    EXPECT_FALSE(overlay.IsEqualParameters(&halfRed));

    // Drop and Inner Shadow share their parameter type but not their kind.
    DropShadow drop;
    InnerShadow inner;
    EXPECT_FALSE(drop.IsEqualParameters(&inner));
    DropShadow other;
    // Pointers to members let one loop body serve all four fields. Each pass changes one field by
    // 1 and takes the change back, so the next pass starts from two equal effects and a failure
    // belongs to one field.
    for (int ShadowParams::*field :
         {&ShadowParams::distance, &ShadowParams::angle, &ShadowParams::spread, &ShadowParams::size}) {
        other.params.*field += 1;
        EXPECT_FALSE(drop.IsEqualParameters(&other));
        other.params.*field -= 1;
        EXPECT_TRUE(drop.IsEqualParameters(&other));
    }
}

TEST(EffectFramework, SwapExchangesParametersAndDisabledFlags)
{
    DropShadow a, b;
    b.params.size = 12;
    b.SetDisabled(true);
    // Before the swap a holds the default size 0 and is enabled, while b holds 12 and is disabled.
    // Checking both objects afterwards shows an exchange and not a copy in one direction.
    a.swap(b);
    EXPECT_EQ(a.params.size, 12);
    EXPECT_TRUE(a.IsDisabled());
    EXPECT_EQ(b.params.size, 0);
    EXPECT_FALSE(b.IsDisabled());
}

TEST(EffectFramework, RawBlocksGrowByNameAndKeepTheirContents)
{
    LayerEffect::sBufferMgr pool;
    float* first = poolBlock<float>(pool, QStringLiteral("block"), 10);
    for (int i = 0; i < 10; ++i)
        first[i] = float(i);
    // A smaller request is met by the block already there, at the same address, so asking again
    // never shrinks it.
    EXPECT_EQ(poolBlock<float>(pool, QStringLiteral("block"), 4), first);
    // Growth may move the block, so the old pointer is not used after this call. Twenty floats of
    // 4 bytes make the 80 bytes expected below, and the first ten values have to survive the move.
    float* grown = poolBlock<float>(pool, QStringLiteral("block"), 20);
    EXPECT_EQ(pool.Memory(QStringLiteral("block"))->bytes.size(), 80u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(grown[i], float(i));

    unsigned char* bytes = poolBlock<unsigned char>(pool, QStringLiteral("shared"), 100);
    // Blocks are found by name alone, whatever the element type. Ten floats need 40 bytes, which
    // fit into the 100 already held, so the address stays and the size does not drop. Two users of
    // one name therefore overwrite each other's contents.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(poolBlock<float>(pool, QStringLiteral("shared"), 10)), bytes);
    EXPECT_EQ(pool.Memory(QStringLiteral("shared"))->bytes.size(), 100u);
    EXPECT_EQ(pool.MemoryCount(), 2);
}

TEST(EffectFramework, ScratchPlanesGrowToTheLargerSizeAndKeepTheirChannels)
{
    LayerEffect::sBufferMgr pool;
    const int c10_11[] = {10, 11, ChannelListEnd};
    const int c10[] = {10, ChannelListEnd};
    PixelPlane* plane =
        poolPlane(pool, QStringLiteral("tmp_pp"), ChannelTypeFloat, SizeT<int>(100, 50), ChannelSet(c10_11));
    ASSERT_TRUE(plane);
    // Each dimension grows on its own: 100 x 50 followed by a request for 80 x 70 gives 100 x 70.
    // The plane is grown in place, so the earlier pointer stays valid, and channel 11 stays
    // although only 10 is asked for.
    PixelPlane* again =
        poolPlane(pool, QStringLiteral("tmp_pp"), ChannelTypeFloat, SizeT<int>(80, 70), ChannelSet(c10));
    EXPECT_EQ(again, plane);
    EXPECT_EQ(plane->size(), SizeT<int>(100, 70));
    EXPECT_TRUE(plane->hasChannel(10));
    EXPECT_TRUE(plane->hasChannel(11));
    EXPECT_EQ(plane->channelType(10), ChannelTypeFloat);
    // The sample type is part of what identifies a scratch plane. The same name with 8-bit samples
    // gives a second plane and leaves the float one as it was.
    PixelPlane* bytes =
        poolPlane(pool, QStringLiteral("tmp_pp"), ChannelTypeUInt8, SizeT<int>(10, 10), ChannelSet(c10));
    EXPECT_NE(bytes, plane);
    EXPECT_EQ(bytes->channelType(10), ChannelTypeUInt8);
    EXPECT_EQ(pool.PlaneCount(), 2);
}

TEST(EffectFramework, GaussianHelpers)
{
    // The mean at 0 stays a little below 1, the value that gauss itself has at its peak. gauss is
    // not normalised to unit area: at a distance of one deviation it is exp(-0.5).
    EXPECT_LT(meanGauss(0.0f, 2.0f), 1.0f);
    EXPECT_GT(meanGauss(0.0f, 2.0f), 0.9f);
    EXPECT_FLOAT_EQ(gauss(0.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(gauss(2.0f, 2.0f), std::exp(-0.5f));
    for (float x : {0.5f, 1.0f, 7.0f})
        EXPECT_LT(dGauss(x, 2.0f), 0.0f) << x;
    EXPECT_GT(dGauss(-1.0f, 2.0f), 0.0f);
    // Each expected value is the arctangent of a factor times the third argument. For 3 the factor
    // is -0.5 whatever x is, for 1 at x = 0.25 it is 0.5, for 2 at x = 4 it is 0.25, and for 7 it
    // is 1.
    for (float x : {0.0f, 1.0f, 25.0f})
        EXPECT_FLOAT_EQ(Phi(x, 3, 2.0f), std::atan(-0.5f * 2.0f));
    EXPECT_FLOAT_EQ(Phi(0.25f, 1, 2.0f), std::atan(1.0f));
    EXPECT_FLOAT_EQ(Phi(4.0f, 2, 8.0f), std::atan(2.0f));
    EXPECT_FLOAT_EQ(Phi(4.0f, 7, 0.5f), std::atan(0.5f));
}

// The effects' blur gives a pixel the same value in any target it is
// rendered in (what incremental rendering relies on), keeps within its
// radius, and stays close to the Gaussian of deviation radius / 3 also where
// three boxes stand in for it.
TEST(EffectFramework, BlurIsLocalAndGaussian)
{
    const int w = 160, h = 120;
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<float> noise(size_t(w) * h);
    for (float& v : noise)
        v = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
    for (int radius : {4, EffectDetail::kBoxBlurRadius, 30}) {
        LayerEffect::sBufferMgr pool;
        // The target keeps a margin of one radius on every side, so the samples needed around any
        // target pixel lie inside the buffer. Radius 30 leaves {30, 30, 130, 90}.
        const RectT<int> whole(radius, radius, w - radius, h - radius);
        // The noise lies between 0 and 1, so the -1 in part marks a pixel that was never written
        // and cannot pass for a blurred value.
        std::vector<float> all(noise.size()), part(noise.size(), -1.0f);
        EffectDetail::blurWindow(noise.data(), w, h, whole, radius, all.data(), pool, QStringLiteral("t"));
        const RectT<int> sub(radius + 17, radius + 5, radius + 40, radius + 9);
        EffectDetail::blurWindow(noise.data(), w, h, sub, radius, part.data(), pool, QStringLiteral("t"));
        // Compared exactly, with no tolerance. A sum that carried rounding over from the edge of
        // its target would differ in the last bits here, and those would show as seams between
        // separately rendered areas.
        for (int y = sub.top; y < sub.bottom; ++y)
            for (int x = sub.left; x < sub.right; ++x)
                ASSERT_EQ(part[size_t(y) * w + x], all[size_t(y) * w + x])
                    << radius << " at " << x << ", " << y;
        // A half plane: the edge spreads no farther than the radius and
        // follows the Gaussian's integral.
        std::vector<float> half(noise.size(), 0.0f), edge(noise.size(), 0.0f);
        const int cx = w / 2, cy = h / 2;
        for (int y = 0; y < h; ++y)
            for (int x = cx; x < w; ++x)
                half[size_t(y) * w + x] = 1.0f;
        EffectDetail::blurWindow(half.data(), w, h, whole, radius, edge.data(), pool, QStringLiteral("t"));
        const float* row = edge.data() + size_t(cy) * w;
        // Column cx is the first one holding 1. The pixel radius + 1 to its left sees only zeros,
        // and the one radius to its right sees only ones, so both values have to be exact.
        EXPECT_EQ(row[cx - radius - 1], 0.0f) << radius;
        EXPECT_EQ(row[cx + radius], 1.0f) << radius;
        const double sigma = radius / 3.0;
        for (int d = -radius; d <= radius; ++d) {
            // The edge lies between columns cx - 1 and cx, half a pixel left of the centre of cx,
            // hence d + 0.5. For radius 30 the deviation is 10, and d = 0 gives about 0.52.
            const double expected = 0.5 * std::erfc(-(d + 0.5) / (sigma * std::sqrt(2.0)));
            EXPECT_NEAR(row[cx + d], expected, 0.03) << radius << " at " << d;
        }
    }
}

TEST(EffectFramework, OffsetsTruncateTowardsZero)
{
    struct Case
    {
        int angle, distance, dx, dy;
    };
    // At 45 degrees 10 * 0.7071 = 7.07 becomes 7. At 90, 180, 270 and 360 the computed length
    // falls just short of 10 and is cut to 9, while angle 0 keeps the full 10. Rounding instead
    // would move those shadows by a pixel.
    for (const Case& c : {Case{0, 10, 10, 0}, Case{45, 10, 7, 7}, Case{90, 10, 0, 9}, Case{180, 10, -9, 0},
                          Case{270, 10, 0, -9}, Case{360, 10, 9, 0}}) {
        const PointT<int> d = effectOffset(c.angle, c.distance);
        EXPECT_EQ(d.x, c.dx) << c.angle;
        EXPECT_EQ(d.y, c.dy) << c.angle;
    }
}

// The graph keeps blending an effect's earlier result where it has nothing to render.
TEST(EffectFramework, EmptyDirtyRegionRendersNothingButKeepsTheResult)
{
    PixelPlane* plane = layerPlane(SizeT<int>(64, 64), ChannelTypeUInt8, box(RectT<int>(10, 10, 30, 30)));
    std::unique_ptr<PixelPlane> owned(plane);
    DropShadow shadow;
    // A real rendering comes first, so the result holds a visible shadow that an unwanted clear
    // would wipe out.
    PixelPlane result = renderAll(shadow, *plane, RectT<int>(10, 10, 30, 30));
    const PixelPlane before = result;
    LayerEffect::sBufferMgr pool;
    RectT<int> bounds(10, 10, 30, 30);
    for (LayerEffect* e : std::initializer_list<LayerEffect*>{&shadow}) {
        e->Apply(tRegion<int>(), plane->channelSet(7), *plane, result, bounds, pool);
        EXPECT_EQ(comparePlanes(result, before), "");
    }
    // These effects get the drop shadow's result as their target. Their own output would look
    // different, so a single pixel written for the empty region would show.
    ColorOverlay overlay;
    Bevel bevel;
    InnerShadow inner;
    for (LayerEffect* e : std::initializer_list<LayerEffect*>{&overlay, &bevel, &inner}) {
        e->Apply(tRegion<int>(), plane->channelSet(7), *plane, result, bounds, pool);
        EXPECT_EQ(comparePlanes(result, before), "") << qPrintable(e->Name());
    }
}

} // namespace
} // namespace EffectsTest
