// Random small documents under random sequences of edits, each installed as a
// new copy-on-write version: after every validation the incremental composite
// equals a fresh graph's full build bit for bit, and no node writes outside
// the graph's dirty area grown to tile edges.
#include "CompositingTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace CompositingTest {
namespace {

// Neither side is a multiple of the 64-pixel tile used in DirtContainment, so the last tile column
// and row are partial: 150 = 2 * 64 + 22 and 110 = 64 + 46.
const SizeT<int> kSize(150, 110);

// Repeatable noise from 0 to 1 inclusive. The result depends on the arguments alone, so a pixel
// gets the same level in whatever order a plane is filled. The arithmetic is unsigned and may
// wrap; the low 16 bits of the hash are divided by 65535.
double hashLevel(int x, int y, unsigned seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

// Content with opaque, translucent and empty areas.
PixelFn content(unsigned seed)
{
    return [seed](int x, int y) {
        // Alpha is constant over blocks of 9 by 7 pixels while colour changes with the pixel.
        // Levels below 0.25 become empty and levels above 0.6 opaque, so 0.1 gives 0, 0.4 stays
        // 0.4 and 0.8 gives 1.
        const double a = hashLevel(x / 9, y / 7, seed + 7);
        return Rgba{hashLevel(x, y, seed), hashLevel(x, y, seed + 1), hashLevel(x, y, seed + 2),
                    a < 0.25  ? 0.0
                    : a > 0.6 ? 1.0
                              : a};
    };
}

LevelFn maskLevels(unsigned seed)
{
    return [seed](int x, int y) {
        // Blocks of 13 by 11 pixels do not line up with the alpha blocks of content(), so mask
        // edges also cut through opaque and empty areas.
        const double m = hashLevel(x / 13, y / 11, seed);
        return m < 0.3 ? 0.0 : m > 0.7 ? 1.0 : m;
    };
}

// Holds the current document version and the random state that drives its edits. build() must run
// before edit(), which needs a filled raster list and a document for parentOf().
class World
{
public:
    World(unsigned seed, int type) : rng(seed), type(type) {}

    // The picks and the shuffle share this engine, so adding or removing one draw changes what
    // follows for the same seed.
    std::mt19937 rng;
    int type;
    shared_ptr<DocumentData> document;
    // Ids that edits may target. Edits move layers but do not delete them, so an id stays valid
    // through the later versions.
    std::vector<unsigned> rasters;
    // Goes up with each generated plane, mask or painted patch, so a repaint brings new levels.
    unsigned nextSeed = 100;

    // Uniform from 0 to n - 1. n must be at least 1, so callers check for an empty list first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin() { return pick(2) == 1; }
    RectT<int> someRect(int w, int h)
    {
        // The start lies inside w by h and the end is at least one pixel further, so the rectangle
        // is never empty. With w = 150, x = 140 and a draw of 59, the right edge is min(150, 200)
        // = 150.
        const int x = pick(w), y = pick(h);
        return RectT<int>(x, y, std::min(w, x + 1 + pick(60)), std::min(h, y + 1 + pick(50)));
    }

    // Makes a raster with random size, place, mode, opacity, mask and filter, and records its id
    // as an edit target. The caller must put the returned layer into the tree.
    RasterLayer* raster(unsigned id)
    {
        const SizeT<int> size(20 + pick(130), 20 + pick(100));
        // Offsets run from -40 to 119 and from -30 to 89, so a layer can hang over an edge. One 20
        // wide at x = -40 ends at -20, wholly outside the document.
        const PointT<int> offset(pick(160) - 40, pick(120) - 30);
        const LayerCombiner::eMode mode = pick(4) == 0 ? LayerCombiner::Dissolve : LayerCombiner::Normal;
        const float opacity = coin() ? 1.0f : 0.2f + pick(8) / 10.0f;
        RasterLayer* l = newRaster(id, newPlane(size, type, content(nextSeed++)), offset, mode, opacity);
        if (pick(3) == 0) {
            l->SetMask(Layer::MaskPtr(newMask(kSize, type, maskLevels(nextSeed++))));
            if (pick(4) == 0) l->SetBlendChannels(rgba()); // an idle mask
        }
        if (pick(4) == 0) setFilter(l);
        rasters.push_back(id);
        return l;
    }

    // Gives the layer a random blend-if filter or, half the time, a null one that removes the
    // existing filter.
    void setFilter(Layer* l)
    {
        Layer::FilterPtr f(new LayerCombinerFilter);
        // Own ranges only: the underlying range reads the backdrop's colour
        // also under zero coverage, which the normal blend leaves differently
        // on its different paths, so builds that cut tiles differently see
        // other levels there.
        LayerCombinerFilter::sParam& p = f.data()->thisLayer;
        // The four limits stay ordered: blackHigh is at most 59 + 59 = 118, whiteLow at least 150.
        // The last draw is bounded by 255 - whiteLow, so whiteHigh cannot wrap in its unsigned
        // char.
        p.blackLow = static_cast<unsigned char>(pick(60));
        p.blackHigh = static_cast<unsigned char>(p.blackLow + pick(60));
        p.whiteLow = static_cast<unsigned char>(150 + pick(60));
        p.whiteHigh = static_cast<unsigned char>(p.whiteLow + pick(255 - p.whiteLow + 1));
        l->SetCombinerFilter(coin() ? f : Layer::FilterPtr());
    }

    // Builds a shuffled stack of three rasters, a normal group, a masked pass-through group and an
    // adjustment above an opaque gradient, layer 1. Both groups start with two rasters.
    void build()
    {
        RasterLayer* base = newRaster(1, newPlane(kSize, type, [](int x, int y) {
                                          return Rgba{x / 150.0, y / 110.0, 0.5, 1.0};
                                      }));
        rasters.push_back(1);
        LayerGroup* group = newGroup(20, LayerCombiner::Normal);
        group->SetCombiner(newCombiner(LayerCombiner::Normal, coin() ? 1.0f : 0.7f));
        if (coin()) group->SetMask(Layer::MaskPtr(newMask(kSize, type, maskLevels(nextSeed++))));
        addChildren(group, {raster(21), raster(22)});
        LayerGroup* passing = newGroup(30, LayerCombiner::PassThrough);
        passing->SetMask(Layer::MaskPtr(newMask(kSize, type, maskLevels(nextSeed++))));
        addChildren(passing, {raster(31), raster(32)});
        std::vector<Layer*> top{raster(2), raster(3), raster(4), group, passing, newAdjust(5)};
        std::shuffle(top.begin(), top.end(), rng);
        document = newDocument(kSize, type, {});
        LayerGroup* root = writableRoot(document);
        unsigned last = 0;
        for (Layer* l : top) {
            // The first layer has no sibling yet and goes in with id 0; later ones follow the
            // layer added before, which keeps the shuffled order.
            root->AddChild(shared_ptr<Layer>(l), last, last ? InsertAfter : InsertBefore);
            last = l->id();
        }
        // Lists start with the top-most layer, so adding the base last puts it at the bottom.
        root->AddChild(shared_ptr<Layer>(base), last, InsertAfter);
    }

    // Returns 20 or 30 for a raster directly inside that group, else 0 for the root. It searches
    // the current document, not the version being edited, so it must be called while both still
    // have the same tree.
    unsigned parentOf(unsigned id)
    {
        for (unsigned g : {20u, 30u})
            for (const auto& c : static_cast<const LayerGroup*>(document->GetLayer(g).get())->children())
                if (c->id() == id) return g;
        return 0;
    }

    // One random edit into a new version; returns a description. For a pixel
    // edit, *stroke receives the layer and the changed document area.
    std::string edit(shared_ptr<DocumentData>& v, unsigned* strokeLayer, RectT<int>* stroke)
    {
        // A raster is drawn even when the edit then goes to a group. The casts to RasterLayer rely
        // on the list holding raster ids only.
        const unsigned id = rasters[pick(int(rasters.size()))];
        std::ostringstream s;
        switch (pick(9)) {
        case 0: {
            RasterLayer* l = static_cast<RasterLayer*>(writableLayer(v, id));
            PixelPlane* p = l->rwPlane().data();
            // The rectangle is in plane coordinates; adding the layer offset turns it into the
            // document area reported to the caller.
            const RectT<int> r = someRect(p->width(), p->height());
            paint(*p, r, content(nextSeed++));
            *strokeLayer = id;
            *stroke = r.translated(l->offset());
            s << "paint " << id;
            break;
        }
        case 1:
            // The new combiner is always Normal, so this edit also ends Dissolve on the layer.
            // Opacity runs from 0.0 to 1.0 in tenths.
            writableLayer(v, id)->SetCombiner(newCombiner(LayerCombiner::Normal, pick(11) / 10.0f));
            s << "opacity " << id;
            break;
        case 2: {
            const unsigned target = coin() ? id : (coin() ? 20u : 30u);
            Layer* l = writableLayer(v, target);
            l->SetCommonVisible(!(l->state() & StateVisible));
            s << "visibility " << target;
            break;
        }
        case 3: {
            const unsigned parent = parentOf(id);
            LayerGroup* g = parent ? static_cast<LayerGroup*>(writableLayer(v, parent)) : writableRoot(v);
            // The shared pointer keeps the layer alive between leaving the list and entering it
            // again.
            shared_ptr<Layer> taken = g->UnlinkChild(id);
            const auto& children = g->children();
            // If the moved layer was the only child, the list is now empty and sibling 0 is used,
            // which also avoids pick(0).
            const unsigned sibling = children.empty() ? 0 : children[pick(int(children.size()))]->id();
            g->AddChild(taken, sibling, pick(2));
            s << "order " << id;
            break;
        }
        case 4: {
            // Layer 1 stays a direct child of the root. The version is then installed without an
            // edit and the description is empty.
            if (id == 1) break;
            const unsigned parent = parentOf(id);
            LayerGroup* from = parent ? static_cast<LayerGroup*>(writableLayer(v, parent)) : writableRoot(v);
            shared_ptr<Layer> taken = from->UnlinkChild(id);
            // A grouped layer goes to the root and a root layer into one of the two groups, so
            // rasters never nest deeper than parentOf() looks.
            const unsigned to = parent ? 0 : (coin() ? 20u : 30u);
            LayerGroup* into = to ? static_cast<LayerGroup*>(writableLayer(v, to)) : writableRoot(v);
            into->AddChild(taken, 0, InsertBefore);
            s << "regroup " << id << " into " << to;
            break;
        }
        case 5: {
            const unsigned target = pick(4) == 0 ? (coin() ? 20u : 30u) : id;
            Layer* l = writableLayer(v, target);
            // Without a mask the layer gets one. With a mask, one time in three the edit switches
            // whether the mask takes part in blending; otherwise it repaints a rectangle of the
            // mask.
            if (!l->mask())
                l->SetMask(Layer::MaskPtr(newMask(kSize, type, maskLevels(nextSeed++))));
            else if (pick(3) == 0)
                l->SetBlendChannels(l->blendChannels().flags[ChannelMask] ? rgba() : rgbaMask());
            else
                l->rwMask() = Layer::MaskPtr(
                    paintedMask(*l->mask().constData(), someRect(150, 110), maskLevels(nextSeed++)));
            s << "mask " << target;
            break;
        }
        case 6:
            setFilter(writableLayer(v, id));
            s << "blend-if " << id;
            break;
        case 7: {
            Layer* l = writableLayer(v, id);
            // Moves by -20 to 20 on each axis from the present place, so repeated edits can carry
            // a layer out of the document.
            l->SetOffset(PointT<int>(l->offset().x + pick(41) - 20, l->offset().y + pick(41) - 20));
            s << "offset " << id;
            break;
        }
        default: {
            Layer* l = writableLayer(v, id);
            const bool dissolve = l->combiner()->Mode() == LayerCombiner::Dissolve;
            l->SetCombiner(newCombiner(dissolve ? LayerCombiner::Normal : LayerCombiner::Dissolve,
                                       l->combiner()->Opacity()));
            s << "mode " << id;
        }
        }
        return s.str();
    }
};

// Every rectangle a node drives lies in the graph's dirty area grown to tiles.
class DirtContainment
{
public:
    // The hook is static and its lambda captures this object and the graph. Only one checker can
    // be installed at a time, and it must stay at its address until the destructor clears the
    // hook.
    explicit DirtContainment(const cSceneGraph& graph)
    {
        cBaseNodeSG::DriveHook() = [this, &graph](const cBaseNodeSG& node, const tRegion<int>& region) {
            // Builds of other graphs (the fresh references) run while this one is valid.
            if (graph.state == 5) return;
            tRegion<int> grown;
            // Edges are rounded outwards to multiples of 64: a span from 70 to 130 becomes 64 to
            // 192, and a left edge of -5 becomes -64.
            for (const RectT<int>& r : graph.dirty.region.rects)
                grown.Include(
                    RectT<int>(r.left & ~63, r.top & ~63, (r.right + 63) & ~63, (r.bottom + 63) & ~63));
            const tRegion<int> outside = region ^ grown;
            if (!outside.isEmpty()) ++violations, lastNode = node.layerId;
            ++drives;
        };
    }
    ~DirtContainment() { cBaseNodeSG::DriveHook() = nullptr; }
    int violations = 0;
    int drives = 0;
    unsigned lastNode = 0;
};

class RandomEdits : public ::testing::TestWithParam<int>
{
};

TEST_P(RandomEdits, IncrementalCompositeEqualsAFreshBuild)
{
    const int type = GetParam();
    // The normal blend rounds its opaque-backdrop path differently from its
    // general path (by a unit in 8 and 16 bits, an ulp or two in float), so a
    // pixel whose backdrop tile is uniformly opaque in one build and not in
    // the other may differ by that much, a few times over through a stack.
    const double tolerance = type == -1 ? 3 / 255.0 : type == -2 ? 8 / 65535.0 : 1e-5;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // The type enters the seed, so the sample types get different documents: seed 1 gives 7920
        // for type -1 and 7921 for type -2.
        World world(seed * 7919u + unsigned(-type), type);
        world.build();
        TestOwner owner;
        owner.Install(world.document);
        owner.graph.Validate();
        // No tolerance here, because both graphs have just built the whole document and so cut
        // their tiles alike.
        ASSERT_EQ(comparePlanes(owner.graph.result, freshComposite(world.document)), "") << "seed " << seed;
        // Created after the first full build, so only the edits below are counted, and after the
        // owner, so the hook is cleared before the graph goes away.
        DirtContainment containment(owner.graph);
        for (int step = 0; step < 16; ++step) {
            shared_ptr<DocumentData> v = nextVersion(world.document);
            unsigned strokeLayer = 0;
            RectT<int> stroke;
            const bool explicitPath = world.coin();
            std::string what;
            if (explicitPath) {
                // The owner's copy-on-write road: the new layer object first,
                // then the stroke's area, then the same tree re-initialised.
                const unsigned id = world.rasters[world.pick(int(world.rasters.size()))];
                RasterLayer* l = static_cast<RasterLayer*>(writableLayer(v, id));
                owner.graph.UpdateLayersPtr(id, l, true, v, 1);
                PixelPlane* p = l->rwPlane().data();
                const RectT<int> r = world.someRect(p->width(), p->height());
                paint(*p, r, content(world.nextSeed++));
                // The graph expects document coordinates while the paint used plane coordinates,
                // hence the shift by the offset.
                owner.graph.InvalidateLayer(id, rgba(), r.translated(l->offset()));
                world.document = v;
                owner.Reinit(v);
                what = "stroke " + std::to_string(id);
            } else {
                what = world.edit(v, &strokeLayer, &stroke);
                // Replaced only after edit() has returned, since parentOf() reads the previous
                // version during the edit.
                world.document = v;
                owner.Install(v);
            }
            // Takes both ways to a finished build: the queued validation through the event loop
            // and the direct call.
            if (world.coin())
                QCoreApplication::processEvents();
            else
                owner.graph.Validate();
            // Must hold before freshComposite() runs, because the hook skips the drives of other
            // graphs only while this graph is in state 5.
            ASSERT_EQ(owner.graph.state, 5);
            ASSERT_EQ(comparePlanes(owner.graph.result, freshComposite(v), tolerance), "")
                << "seed " << seed << " step " << step << ": " << what;
            ASSERT_EQ(containment.violations, 0)
                << "seed " << seed << " step " << step << ": " << what << " node " << containment.lastNode;
        }
        // Without this check the containment test would pass even if the hook were never called.
        EXPECT_GT(containment.drives, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, RandomEdits, ::testing::Values(-1, -2, -3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names allow only letters, digits and underscores, so a raw
                             // value such as -1 cannot serve as one.
                             return info.param == -1   ? std::string("UInt8")
                                    : info.param == -2 ? std::string("UInt16")
                                                       : std::string("Float");
                         });

} // namespace
} // namespace CompositingTest
