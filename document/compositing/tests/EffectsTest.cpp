// Layer effects in the graph: which effect nodes survive a new version, how
// each priority is composited, the dirt an effect's reach adds, and the
// scratch buffers the graph keeps for the effects.
#include "CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CompositingTest {
namespace {

// 140 x 100 crosses tile edges; the layer sits inside with room for shadows.
const SizeT<int> kSize(140, 100);

// The left 35 columns have the given alpha and the right 35 half of it. With the layer at (20, 20)
// the square covers (20, 20) to (90, 70) of the document, and the alpha step falls on x = 55.
PixelPlane* square(double alpha = 1.0)
{
    return newPlane(SizeT<int>(70, 50), -1, [=](int x, int y) {
        return Rgba{0.3, (x % 7) / 7.0, (y % 5) / 5.0, x < 35 ? alpha : alpha / 2};
    });
}

// The layer's list takes ownership through the shared pointer. The returned raw pointer serves for
// setting up the effect and reading its counters, and is valid only as long as something still
// holds the effect.
template <class E> E* addEffect(Layer* layer, E* effect)
{
    layer->AddEffect(shared_ptr<LayerEffect>(effect), int(layer->effects().size()));
    return effect;
}

// Layer 2 (the square at (20, 20)) with the given effects over layer 1.
shared_ptr<DocumentData> document(const std::function<void(Layer*)>& effects)
{
    // The layers are created anew on every call, so two documents from this function never share a
    // layer; they share effects only if the callback adds the same objects.
    RasterLayer* styled = newRaster(2, square(), PointT<int>(20, 20));
    effects(styled);
    RasterLayer* base = newRaster(1, newPlane(kSize, -1, [](int x, int) {
                                      return Rgba{0.1, 0.6, x / 140.0, 1.0};
                                  }));
    return newDocument(kSize, -1, {styled, base});
}

// Collects bare addresses in list order, to compare the identity of nodes before and after an
// installation. They do not keep the nodes alive and must not be dereferenced once the lists have
// changed.
std::vector<const cEffectNodeSG*> nodesOf(const cBaseNodeSG* node, int priority)
{
    std::vector<const cEffectNodeSG*> out;
    for (const auto& e : node->effects[priority])
        out.push_back(e.get());
    return out;
}

TEST(Effects, NullResultCombinerRendersButNeverShows)
{
    ShadowEffect* shadow = nullptr;
    TestOwner owner;
    // The callback runs while the document is being built, so shadow is set before Install and can
    // be used after it.
    owner.Install(document([&](Layer* l) {
        shadow = addEffect(l, new ShadowEffect(6));
        shadow->combiner = shared_ptr<LayerCombiner>();
    }));
    owner.graph.Validate();
    // The counter shows that the effect was really rendered; without this check an effect skipped
    // altogether would pass the comparison below as well.
    EXPECT_GT(shadow->renders, 0);
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(document([](Layer*) {}))), "");
}

// Alters a clone, because the original object is still part of the first version. E has to be
// written out at the call, since it can be deduced neither from the base class pointer nor from a
// lambda.
template <class E>
shared_ptr<LayerEffect> changed(const shared_ptr<LayerEffect>& e, const std::function<void(E*)>& f)
{
    E* copy = static_cast<E*>(e->Clone());
    f(copy);
    return shared_ptr<LayerEffect>(copy);
}

TEST(Effects, ListsSurviveNewVersionsOnlyWhereTheirEffectsRenderAlike)
{
    // Version 1: shadows s0 (reach 4) and s1 (reach 4, or 7 when distinct),
    // a tint and an edge; version 2 is a new layer 2 over the effects the
    // case lists, sharing the unchanged effect objects.
    using Effects = std::vector<shared_ptr<LayerEffect>>;
    // next turns the effects of version 1 into those of version 2. kept is indexed by priority: 0
    // for the shadows, 1 for the tint, 2 for the edge.
    struct Case
    {
        const char* name;
        bool distinct;
        std::function<Effects(const Effects&)> next;
        bool allDisabled;
        bool kept[3];
    };
    const Case cases[] = {
        {"one shadow disabled",
         false,
         [](const Effects& e) {
             // The shadows share one list that survives or falls as a whole: disabling s0 also
             // costs the unchanged s1 its node, while tint and edge keep theirs.
             return Effects{changed<ShadowEffect>(e[0], [](ShadowEffect* s) { s->SetDisabled(true); }), e[1],
                            e[2], e[3]};
         },
         false,
         {false, true, true}},
        {"all effects disabled", false, [](const Effects& e) { return e; }, true, {false, false, false}},
        {"tint level changed",
         false,
         [](const Effects& e) {
             // A changed tint level costs only the list of priority 1; the shadows and the edge
             // are the same objects as before.
             return Effects{e[0], e[1], changed<TintEffect>(e[2], [](TintEffect* t) { t->level = 0.5; }),
                            e[3]};
         },
         false,
         {true, false, true}},
        {"alike shadows swapped",
         false,
         [](const Effects& e) {
             // Both shadows have reach 4, so after the swap each position still renders the same
             // picture and the nodes stay, although they now stand for other effect objects.
             return Effects{e[1], e[0], e[2], e[3]};
         },
         false,
         {true, true, true}},
        {"different shadows swapped",
         true,
         [](const Effects& e) {
             // With reaches 4 and 7 the swap changes what each position renders, so the existing
             // nodes no longer fit.
             return Effects{e[1], e[0], e[2], e[3]};
         },
         false,
         {false, true, true}},
    };
    for (const Case& c : cases) {
        const Effects first{shared_ptr<LayerEffect>(new ShadowEffect(4)),
                            shared_ptr<LayerEffect>(new ShadowEffect(c.distinct ? 7 : 4)),
                            shared_ptr<LayerEffect>(new TintEffect), shared_ptr<LayerEffect>(new EdgeEffect)};
        TestOwner owner;
        owner.Install(document([&](Layer* l) {
            for (const shared_ptr<LayerEffect>& e : first)
                l->AddEffect(e, -1);
        }));
        owner.graph.Validate();
        // The addresses are taken after the first Validate and before the next Install, which is
        // the step that decides between keeping and rebuilding.
        std::vector<const cEffectNodeSG*> before[3];
        for (int p = 0; p < 3; ++p)
            before[p] = nodesOf(owner.graph.LayerNode(2), p);
        // Layer 2 is a new object here, so a surviving node cannot owe its survival to an
        // unchanged layer pointer; it must come from comparing the effects.
        const shared_ptr<DocumentData> next = document([&](Layer* l) {
            for (const shared_ptr<LayerEffect>& e : c.next(first))
                l->AddEffect(e, -1);
            l->SetAllEffectsDisabled(c.allDisabled);
        });
        owner.Install(next);
        const cBaseNodeSG* node = owner.graph.LayerNode(2);
        for (int p = 0; p < 3; ++p) {
            const std::vector<const cEffectNodeSG*> after = nodesOf(node, p);
            // Counts the enabled effects of the new layer, so a disabled shadow must have no node:
            // in the first case one remains out of two.
            EXPECT_EQ(int(after.size()), next->GetLayer(2)->EnabledEffectsCount(LayerEffect::ePriority(p)))
                << c.name << " priority " << p;
            if (c.kept[p]) {
                EXPECT_EQ(after, before[p]) << c.name << " priority " << p;
                continue;
            }
            // In a list that was not kept, not a single earlier node may turn up again, not even
            // for an effect that is unchanged.
            for (const cEffectNodeSG* e : after)
                EXPECT_EQ(std::count(before[p].begin(), before[p].end(), e), 0)
                    << c.name << " priority " << p;
        }
        owner.graph.Validate();
        // Keeping a node is right only if its stored rendering still fits, so the updated result
        // must equal a composite built from nothing.
        EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(next)), "") << c.name;
    }
}

TEST(Effects, ClearingTheAllDisabledFlagBuildsNewNodes)
{
    TestOwner owner;
    owner.Install(document([](Layer* l) {
        addEffect(l, new ShadowEffect(4));
        l->SetAllEffectsDisabled(true);
    }));
    owner.graph.Validate();
    EXPECT_TRUE(owner.graph.LayerNode(2)->effects[0].empty());
    // The shared pointer holds the effect beyond the replacement of its document. The next version
    // uses the same object, so the flag is the only difference in the layer's effects.
    const shared_ptr<LayerEffect> kept = owner.current->GetLayer(2)->effects()[0];
    const shared_ptr<DocumentData> next = document([&](Layer* l) { l->AddEffect(kept, -1); });
    owner.Install(next);
    ASSERT_EQ(owner.graph.LayerNode(2)->effects[0].size(), 1u);
    owner.graph.Validate();
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(next)), "");
}

TEST(Effects, TintChangesColoursButNotAlpha)
{
    // Half-transparent right half: the tint must keep that coverage.
    TestOwner plain, tinted;
    plain.Install(document([](Layer*) {}));
    tinted.Install(document(
        [](Layer* l) { addEffect(l, new TintEffect)->combiner = newCombiner(LayerCombiner::Normal, 0.5f); }));
    plain.graph.Validate();
    tinted.graph.Validate();
    // Over a transparent backdrop the alpha of the composite is the layer's.
    for (const PointT<int> p : {PointT<int>(25, 25), PointT<int>(80, 60), PointT<int>(10, 10)}) {
        // The three points lie in the opaque half, in the half-transparent half and outside the
        // square.
        EXPECT_EQ(sampleAt(tinted.graph.result, ChannelAlpha, p.x, p.y),
                  sampleAt(plain.graph.result, ChannelAlpha, p.x, p.y));
    }
    // The square is opaque at (25, 25) with red 0.3, so the tinted red has to exceed about 0.5.
    EXPECT_GT(sampleAt(tinted.graph.result, ChannelRed, 25, 25),
              sampleAt(plain.graph.result, ChannelRed, 25, 25) + 0.2);
    // The point (10, 10) is outside the square, where the tint must leave the base layer's red as
    // it is.
    EXPECT_EQ(sampleAt(tinted.graph.result, ChannelRed, 10, 10),
              sampleAt(plain.graph.result, ChannelRed, 10, 10));
}

TEST(Effects, ShadowReachGrowsTheParentDirtButNotItsOwn)
{
    // Shadow of reach 6; an invalidation of {30, 30, 40, 40}.
    TestOwner owner;
    owner.Install(document([](Layer* l) { addEffect(l, new ShadowEffect(6)); }));
    owner.graph.Validate();
    cBaseNodeSG* node = owner.graph.LayerNode(2);
    node->Invalidate(rgba(), RectT<int>(30, 30, 40, 40));
    cDirtySG parent;
    node->EvalDirty(parent, true);
    // The shadow falls to the right and downwards: the right and bottom edges grow from 40 to 46,
    // while left and top stay at 30 because the layer's own dirt is part of the union.
    EXPECT_EQ(parent.region.BoundsBox(), RectT<int>(30, 30, 46, 46));
    // The effect node keeps the area of its source that changed; the reach is added only to what
    // the parent receives.
    EXPECT_EQ(node->effects[0][0]->dirty.region.BoundsBox(), RectT<int>(30, 30, 40, 40));
    node->ResetDirty();
}

TEST(Effects, UnrenderedBehindAndOverEffectsStillCompositeOverTheRequestedArea)
{
    // A paint of the base layer under the shadow and the edge: neither
    // effect renders again, both still show over the rebuilt area.
    ShadowEffect* shadow = nullptr;
    EdgeEffect* edge = nullptr;
    TestOwner owner;
    owner.Install(document([&](Layer* l) {
        shadow = addEffect(l, new ShadowEffect(8));
        edge = addEffect(l, new EdgeEffect);
    }));
    owner.graph.Validate();
    // The counts are taken after the first build, so any later rendering shows up as a difference.
    const int shadowRenders = shadow->renders, edgeRenders = edge->renders;
    shared_ptr<DocumentData> next = nextVersion(owner.current);
    // The paint overlaps the square, which ends at (90, 70), and the shadow, which reaches 8
    // further to (98, 78), so both effects have to be composited again over new pixels.
    paint(*static_cast<RasterLayer*>(writableLayer(next, 1))->rwPlane().data(), RectT<int>(50, 50, 100, 80),
          [](int, int) {
              return Rgba{0.9, 0.9, 0.0, 1.0};
          });
    owner.Install(next);
    owner.graph.Validate();
    // The effects belong to layer 2, which did not change, so the stored renderings must serve for
    // the rebuilt area.
    EXPECT_EQ(shadow->renders, shadowRenders);
    EXPECT_EQ(edge->renders, edgeRenders);
    EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(next)), "");
    // The shadow below and right of the layer, the edge at its half-alpha step.
    PixelPlane* painted = newPlane(kSize, -1, [](int x, int) { return Rgba{0.1, 0.6, x / 140.0, 1.0}; });
    paint(*painted, RectT<int>(50, 50, 100, 80), [](int, int) { return Rgba{0.9, 0.9, 0.0, 1.0}; });
    // The same picture without effects, as the reference against which the shadow and the edge are
    // measured.
    const shared_ptr<DocumentData> plain =
        newDocument(kSize, -1, {newRaster(2, square(), PointT<int>(20, 20)), newRaster(1, painted)});
    const PixelPlane without = freshComposite(plain);
    // The point (95, 75) is beyond the square but within the shadow's reach, on painted ground of
    // green 0.9 that the shadow must darken.
    EXPECT_LT(sampleAt(owner.graph.result, ChannelGreen, 95, 75),
              sampleAt(without, ChannelGreen, 95, 75) - 0.1);
    // The alpha step is at x = 20 + 35 = 55. The point lies above the paint, which starts at y =
    // 50, so it shows that the edge outside the rebuilt area is preserved.
    EXPECT_GT(sampleAt(owner.graph.result, ChannelBlue, 55, 30),
              sampleAt(without, ChannelBlue, 55, 30) + 0.1);
}

TEST(Effects, MaskEditReportedByInvalidationRecompositesTheEffects)
{
    // Layer 2 masked in bands, with each effect set; the mask painted over
    // (45, 45) to (70, 70) through the owner's copy-on-write access and an
    // invalidation of the mask only, then installed.
    const std::vector<std::function<void(Layer*)>> sets = {
        [](Layer* l) { addEffect(l, new TintEffect); },
        [](Layer* l) {
            addEffect(l, new ShadowEffect(4));
            addEffect(l, new TintEffect);
            addEffect(l, new EdgeEffect);
        },
        [](Layer* l) { addEffect(l, new EdgeEffect); },
    };
    for (size_t i = 0; i < sets.size(); ++i) {
        const shared_ptr<DocumentData> v1 = document([&](Layer* l) {
            // Bands of ten pixels with the values 0, 0.5 and 1 in turn; the mask offset puts them
            // exactly over the square.
            l->SetMask(Layer::MaskPtr(
                newMask(SizeT<int>(70, 50), -1, [](int x, int) { return (x / 10 % 3) / 2.0; })));
            l->SetMaskOffset(PointT<int>(20, 20));
            sets[i](l);
        });
        TestOwner owner;
        owner.Install(v1);
        owner.graph.Validate();
        shared_ptr<DocumentData> v2 = nextVersion(v1);
        Layer* layer = writableLayer(v2, 2);
        // The graph has to know the writable layer before the mask is replaced, so that the
        // invalidation below refers to the layer that carries the new mask.
        owner.graph.UpdateLayersPtr(2, layer, true, v2, -2);
        const RectT<int> painted(45, 45, 70, 70);
        // The mask has its own origin at (20, 20), so the document rectangle (45, 45, 70, 70)
        // becomes (25, 25, 50, 50) in it. The invalidation takes the document rectangle unmoved.
        layer->SetMask(Layer::MaskPtr(
            paintedMask(*layer->mask(), painted.translated(-20, -20), [](int, int) { return 0.25; })));
        owner.graph.InvalidateLayer(2, ChannelSet(1, ChannelMask), painted);
        owner.Install(v2);
        owner.graph.Validate();
        // The updated and the fresh composite may differ by up to three steps of 1/255 because of
        // rounding.
        EXPECT_EQ(comparePlanes(owner.graph.result, freshComposite(v2), 3 / 255.0), "") << "set " << i;
    }
}

TEST(Effects, ScratchBuffersStayInTheGraphsPoolByName)
{
    TestOwner owner;
    owner.Install(document([](Layer* l) { addEffect(l, new EdgeEffect); }));
    owner.graph.Validate();
    // Counted before the lookup by name, so the one buffer is what rendering the edge effect has
    // left in the pool.
    ASSERT_EQ(owner.graph.bufferMgr.MemoryCount(), 1);
    const LayerEffect::sMemBuffer* first = owner.graph.bufferMgr.Memory(QStringLiteral("edge rows")).get();
    // Invalidating all channels of the layer makes the edge render again, which must find its
    // buffer under the same name rather than add a second one.
    owner.graph.InvalidateLayer(2, rgba());
    owner.graph.Validate();
    EXPECT_EQ(owner.graph.bufferMgr.MemoryCount(), 1);
    EXPECT_EQ(owner.graph.bufferMgr.Memory(QStringLiteral("edge rows")).get(), first);
}

TEST(Effects, UpdateEffectPtrKeepsTheRenderingOfACopiedEffect)
{
    TestOwner owner;
    owner.Install(document([](Layer* l) { addEffect(l, new ShadowEffect(4)); }));
    owner.graph.Validate();
    cBaseNodeSG* node = owner.graph.LayerNode(2);
    const cEffectNodeSG* before = node->effects[0][0].get();
    const LayerEffect* old = before->effect.get();
    // The shared pointer owns the clone for the rest of the test; the node is then switched over
    // from the old effect, which is found by its address.
    shared_ptr<LayerEffect> copy(static_cast<LayerEffect*>(old->Clone()));
    node->UpdateEffectPtr(old, copy.data());
    // The node itself stays the same object, and its rendering with it; only the effect it points
    // to is exchanged.
    EXPECT_EQ(node->effects[0][0].get(), before);
    EXPECT_EQ(node->effects[0][0]->effect.get(), copy.get());
}

} // namespace
} // namespace CompositingTest
