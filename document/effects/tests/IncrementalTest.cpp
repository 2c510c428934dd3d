// The property that proves every reach rule: after random pixel edits, moves
// and parameter changes, the composite that the graph keeps up to date
// incrementally equals one rendered from scratch, bit for bit.
#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace EffectsTest {
namespace {

// Changes are found tile by tile (64 x 64): the layer spans three tiles each
// way, and edits cluster at tile edges, where a reach that falls short shows.
const SizeT<int> kDoc(180, 150);
// At its offset of (20, 16) the layer covers document columns 20 to 159 and rows 16 to 135, which
// is tiles 0, 1 and 2 in both directions.
const SizeT<int> kLayer(140, 120);

using Rng = std::mt19937;
using Mutate = std::function<void(LayerEffect*, Rng&)>;

// Both ends are included, and lo must not exceed hi. All the test's randomness comes from the one
// engine passed along, so an extra call anywhere changes each choice made after it.
int pick(Rng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// One effect under test. make hands over a new object that the caller has to own. mutate receives
// the base pointer and casts it down unchecked, so both functions of an entry must agree on the
// class.
struct Kind
{
    const char* name;
    std::function<LayerEffect*()> make;
    Mutate mutate;
};

// One field changes per call, so a mismatch points to a single parameter. The largest values,
// distance 12 and size 14, reach 26 pixels, less than one tile of 64. Zero is included for
// distance, spread and size.
void mutateShadow(ShadowParams& p, Rng& rng)
{
    switch (pick(rng, 0, 3)) {
    case 0:
        p.distance = pick(rng, 0, 12);
        break;
    case 1:
        p.angle = pick(rng, 0, 360);
        break;
    case 2:
        p.spread = pick(rng, 0, 100);
        break;
    default:
        p.size = pick(rng, 0, 14);
        break;
    }
}

// Position takes the bands of all three relief kinds, so an Emboss may go on with the band of a
// Bevel (0) or a Scarf (2). Size starts at 1 and gradientSize at 2, while smooth may drop to 0.
void mutateEmboss(BaseEmboss::EffectParams& p, Rng& rng)
{
    switch (pick(rng, 0, 5)) {
    case 0:
        p.size = pick(rng, 1, 12);
        break;
    case 1:
        p.smooth = pick(rng, 0, 4);
        break;
    case 2:
        p.angle = pick(rng, 0, 360);
        break;
    case 3:
        p.gradientSize = pick(rng, 2, 15);
        break;
    case 4:
        p.position = pick(rng, 0, 2);
        break;
    default:
        p.border = pick(rng, 1, 90);
        break;
    }
}

// The kinds share one random engine in the test, so the order matters: adding an entry or moving
// one gives the entries after it other edits.
std::vector<Kind> kinds()
{
    return {
        {"ColorOverlay",
         [] {
             auto* e = new ColorOverlay;
             e->params.color = ColorExchange(QColor(40, 200, 90, 180));
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             // The alpha may come out as 0, an overlay that covers nothing, as well as 255.
             static_cast<ColorOverlay*>(e)->params.color =
                 ColorExchange(QColor(pick(rng, 0, 255), 30, 200, pick(rng, 0, 255)));
         }},
        {"DropShadow",
         [] {
             auto* e = new DropShadow;
             e->params.size = 5;
             e->params.spread = 20;
             return e;
         },
         [](LayerEffect* e, Rng& rng) { mutateShadow(static_cast<DropShadow*>(e)->params, rng); }},
        {"InnerShadow",
         [] {
             auto* e = new InnerShadow;
             e->params.size = 4;
             e->params.spread = 30;
             e->params.angle = 120;
             return e;
         },
         [](LayerEffect* e, Rng& rng) { mutateShadow(static_cast<InnerShadow*>(e)->params, rng); }},
        {"Satin",
         [] {
             auto* e = new Satin;
             e->params.size = 4;
             e->params.distance = 6;
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             Satin::EffectParams& p = static_cast<Satin*>(e)->params;
             switch (pick(rng, 0, 3)) {
             case 0:
                 p.distance = pick(rng, 0, 12);
                 break;
             case 1:
                 p.angle = pick(rng, 0, 180);
                 break;
             case 2:
                 p.size = pick(rng, 0, 8);
                 break;
             default:
                 // Flipping the flag always changes the picture's parameters, whereas the other
                 // cases may draw the value already set.
                 p.invert = !p.invert;
                 break;
             }
         }},
        {"OuterGlow",
         [] {
             auto* e = new OuterGlow;
             e->params.size = 6;
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             GlowParams& p = static_cast<OuterGlow*>(e)->params;
             // Size and spread are drawn together, so one step can change the reach and the
             // coverage mapping at once.
             p.size = pick(rng, 0, 14);
             p.spread = pick(rng, 0, 100);
         }},
        {"InnerGlow",
         [] {
             auto* e = new InnerGlow;
             e->params.size = 5;
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             GlowParams& p = static_cast<InnerGlow*>(e)->params;
             p.size = pick(rng, 0, 14);
             p.spread = pick(rng, 0, 100);
         }},
        {"ColorStroke",
         [] {
             auto* e = new ColorStroke;
             e->params.size = 5;
             e->params.smooth = 2;
             e->params.border = 40;
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             ColorStroke::EffectParams& p = static_cast<ColorStroke*>(e)->params;
             switch (pick(rng, 0, 3)) {
             case 0:
                 p.size = pick(rng, 1, 9);
                 break;
             case 1:
                 p.smooth = pick(rng, 0, 4);
                 break;
             case 2:
                 p.position = pick(rng, 0, 2);
                 break;
             default:
                 p.border = pick(rng, 1, 99);
                 break;
             }
         }},
        {"PerspectiveShadow",
         [] {
             auto* e = new PerspectiveShadow;
             e->params.smooth = 20;
             return e;
         },
         [](LayerEffect* e, Rng& rng) {
             PerspectiveShadow::EffectParams& p = static_cast<PerspectiveShadow*>(e)->params;
             switch (pick(rng, 0, 3)) {
             case 0:
                 p.angle = pick(rng, 0, 360);
                 break;
             case 1:
                 p.altitude = pick(rng, 0, 90);
                 break;
             case 2:
                 p.damp = pick(rng, 0, 100);
                 break;
             default:
                 p.smooth = pick(rng, 0, 100);
                 break;
             }
         }},
        {"Emboss",
         [] {
             auto* e = new Emboss;
             e->params.size = 6;
             e->params.smooth = 2;
             e->params.gradientSize = 4; // fewer than 12 taps' reach: the gradient's own margin rules
             return e;
         },
         [](LayerEffect* e, Rng& rng) { mutateEmboss(static_cast<BaseEmboss*>(e)->params, rng); }},
        {"Bevel",
         [] {
             auto* e = new Bevel;
             e->params.size = 8;
             e->params.smooth = 3;
             e->params.gradientSize = 9;
             return e;
         },
         [](LayerEffect* e, Rng& rng) { mutateEmboss(static_cast<BaseEmboss*>(e)->params, rng); }},
        {"Scarf",
         [] {
             auto* e = new Scarf;
             e->params.size = 5;
             e->params.smooth = 1;
             e->params.gradientSize = 15;
             return e;
         },
         [](LayerEffect* e, Rng& rng) { mutateEmboss(static_cast<BaseEmboss*>(e)->params, rng); }},
    };
}

shared_ptr<DocumentData> startDocument(int type, LayerEffect* effect)
{
    // The styled layer has id 2, by which step() finds it again, and both functions rely on its
    // being a raster layer.
    RasterLayer* styled = newRaster(2,
                                    layerPlane(kLayer, type,
                                               [](int x, int y) {
                                                   // The shape is a ring around (70.5, 60.5) with radii
                                                   // 20 and 50. It has an outer and an inner contour
                                                   // facing each direction, and it keeps about 10
                                                   // pixels clear of the layer's top and bottom.
                                                   const double dx = x - 70.5, dy = y - 60.5;
                                                   const double d2 = dx * dx + dy * dy;
                                                   return d2 < 50 * 50 && d2 > 20 * 20 ? 1.0 : 0.0;
                                               }),
                                    PointT<int>(20, 16));
    // The shared pointer takes over the object from make(). It becomes the layer's first effect,
    // the entry that step() replaces later.
    styled->AddEffect(shared_ptr<LayerEffect>(effect), 0);
    // The opaque backdrop changes with x in green and with y in blue, so the composite below the
    // effect is not one flat colour.
    RasterLayer* base = newRaster(1, newPlane(kDoc, type, [](int x, int y) {
                                      return Rgba{0.2, x / 96.0, y / 80.0, 1.0};
                                  }));
    return newDocument(kDoc, type, {styled, base});
}

// One random change of the layer. Pixel edits go as the workspace's tools
// make them: the layer taken for writing in place, the painted rectangle
// invalidated, so that the effects re-render only where the change reaches.
// Moves and parameter changes install a new version, which renders the
// effects anew.
shared_ptr<DocumentData> step(TestOwner& owner, const shared_ptr<DocumentData>& doc, const Kind& kind,
                              Rng& rng)
{
    shared_ptr<DocumentData> next = nextVersion(doc);
    RasterLayer* layer = static_cast<RasterLayer*>(writableLayer(next, 2));
    // Of the twelve values, 0 to 8 paint pixels, 9 moves the layer, and 10 and 11 change a
    // parameter. Painting gets nine steps in twelve because it is what makes the graph render in
    // part.
    const int op = pick(rng, 0, 11);
    if (op < 9) {
        // The graph receives the new layer object before anything is painted or invalidated, since
        // the invalidation below names the layer by its id only.
        owner.graph.UpdateLayersPtr(2, layer, true, next, -2);
        // Half of the positions lie from 8 before to 2 after a multiple of 64. For the width of
        // 140 these are 56 to 66 and 120 to 130, for the height of 120 only 56 to 66. The others
        // range from -5 to extent - 2, so edits also meet the layer's borders.
        auto nearEdge = [&](int extent) {
            return pick(rng, 0, 1) ? 64 * pick(rng, 1, extent / 64) + pick(rng, -8, 2)
                                   : pick(rng, -5, extent - 2);
        };
        const int x = nearEdge(kLayer.width), y = nearEdge(kLayer.height);
        // Cutting at the layer keeps the painting inside the plane. A rectangle that starts at -5
        // and is 3 wide ends up empty, which makes a step without any changed pixel.
        const RectT<int> r = RectT<int>(x, y, x + pick(rng, 1, 8), y + pick(rng, 1, 8)) &
                             RectT<int>(0, 0, kLayer.width, kLayer.height);
        const int shape = pick(rng, 0, 2);
        const double level = pick(rng, 0, 255) / 255.0;
        paint(*layer->rwPlane().data(), r, [&](int px, int py) {
            // Shape 0 erases, 1 makes opaque, and 2 draws diagonal stripes whose alpha is 0, level
            // / 2 and level in turn.
            const double a = shape == 0 ? 0.0 : shape == 1 ? 1.0 : level * ((px + py) % 3) / 2.0;
            return Rgba{level, 0.5, 1.0 - level, a};
        });
        // Painting may enlarge or reduce the covered area, so the layer's opacity bounds are
        // marked stale before the graph renders from them.
        layer->SetDirtyOpacityBounds();
        // The rectangle was painted in layer coordinates, while the graph is told in document
        // coordinates: column 60 of a layer at offset 20 is column 80.
        owner.graph.InvalidateLayer(2, rgba(), r.translated(layer->offset().x, layer->offset().y));
    } else if (op < 10) {
        const PointT<int> o = layer->offset();
        layer->SetOffset(PointT<int>(o.x + pick(rng, -4, 4), o.y + pick(rng, -4, 4)));
    } else {
        // The entry is replaced by a changed clone and not edited in place, because the previous
        // document version may still hold the same effect object. effects() gives read access
        // only, hence the cast.
        auto& entry = const_cast<shared_ptr<LayerEffect>&>(layer->effects()[0]);
        LayerEffect* copy = static_cast<LayerEffect*>(entry->Clone());
        kind.mutate(copy, rng);
        entry = shared_ptr<LayerEffect>(copy);
    }
    return next;
}

class Incremental : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Types, Incremental, ::testing::ValuesIn(kTypes));

TEST_P(Incremental, EqualsFromScratchAfterRandomEdits)
{
    const int type = GetParam();
    // The seed depends on the sample type, so the types go through different edits while each run
    // of one type repeats.
    Rng rng(20261218u + unsigned(type));
    for (const Kind& kind : kinds()) {
        // Each kind starts with its own owner and graph, so no cached tile or result passes from
        // one kind to the next.
        TestOwner owner;
        shared_ptr<DocumentData> doc = startDocument(type, kind.make());
        owner.Install(doc);
        owner.graph.Validate();
        // Comparing before the first edit separates a wrong first rendering from a wrong update.
        ASSERT_EQ(comparePlanes(owner.graph.result, freshComposite(doc)), "") << kind.name;
        for (int i = 0; i < 30; ++i) {
            // Each step builds on the version before it: change, install, validate, compare. The
            // graph's result is current only after Validate. Stopping at the first difference
            // matters, because a stale pixel would stay and fail the later steps as well.
            doc = step(owner, doc, kind, rng);
            owner.Install(doc);
            owner.graph.Validate();
            ASSERT_EQ(comparePlanes(owner.graph.result, freshComposite(doc)), "")
                << kind.name << " step " << i << " type " << type;
        }
    }
}

} // namespace
} // namespace EffectsTest
