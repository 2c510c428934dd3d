// Raster, text and artistic nodes: cache initialisation against the previous
// version, the tile-exact carry-over of dirt, and the build that prepares the
// cache (alpha, mask, Dissolve, blend-if) and composites the layer.
#include "document/compositing/cBaseRasterLayerSG.h"

#include "color/planes/ContainerCopy.h"
#include "document/compositing/NodePixels.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

cRasterLayerSG::~cRasterLayerSG() = default;
cTextLayerSG::~cTextLayerSG() = default;
cArtisticLayerSG::~cArtisticLayerSG() = default;

namespace {

// The parts of region outside rect.
tRegion<int> outsideOf(const tRegion<int>& region, const RectT<int>& rect)
{
    tRegion<int> out;
    for (const RectT<int>& r : region.rects) {
        const RectT<int> cut = r & rect;
        if (cut.isEmpty()) {
            out.Include(r);
            continue;
        }
        RectT<int> pieces[4];
        const int n = region.localSubstract(cut, r, pieces);
        for (int i = 0; i < n; ++i)
            out.Include(pieces[i]);
    }
    return out;
}

bool underlyingRangeSet(const Layer& layer)
{
    const LayerCombinerFilter* f = layer.combinerFilter().constData();
    return f && !f->underlyingLayer.IsNeutral();
}

} // namespace

bool cBaseRasterLayerSG::NeedsCache(const SizeT<int>& document) const
{
    if (!layer) return false;
    return layer->EnabledEffectsCount(LayerEffect::PriorityAll) > 0 || filterActive() ||
           (layer->mask() && (!maskApplies() || maskCover(document) == MaskShapes)) ||
           (layer->combiner() && layer->combiner()->Mode() == LayerCombiner::Dissolve);
}

cBaseRasterLayerSG::MaskCover cBaseRasterLayerSG::maskCover(const SizeT<int>& document) const
{
    if (!maskApplies()) return MaskRevealsAll;
    const DataChannel& mask = *layer->mask().constData();
    const PixelPlane& plane = layer->RasterPlane();
    const PointT<int> o = layer->offset();
    const PointT<int> m = layer->maskOffset();
    // The layer's pixels on the document, in the mask's coordinates: only
    // these does the mask weigh.
    const RectT<int> shown = RectT<int>(o.x, o.y, o.x + plane.width(), o.y + plane.height()) &
                             RectT<int>(0, 0, document.width, document.height);
    if (shown.isEmpty()) return MaskRevealsAll;
    const RectT<int> area = shown.translated(-m.x, -m.y);
    if (!mask.bounds().contains(area)) return MaskShapes;
    union {
        std::uint8_t u8;
        std::uint16_t u16;
        float f;
        double d;
        unsigned char bytes[16];
    } value{};
    if (!mask.isMonotone(area, &value)) return MaskShapes;
    bool full = false, zero = false;
    switch (mask.type()) {
    case ChannelTypeUInt8:
        full = value.u8 == 255, zero = value.u8 == 0;
        break;
    case ChannelTypeUInt16:
        full = value.u16 == 65535, zero = value.u16 == 0;
        break;
    case ChannelTypeFloat:
        full = value.f >= 1.0f, zero = value.f <= 0.0f;
        break;
    default:
        break;
    }
    return full ? MaskRevealsAll : zero ? MaskHidesAll : MaskShapes;
}

void cBaseRasterLayerSG::InitCache(const PixelPlane& templ, cBaseNodeSG* old, int)
{
    const ChannelSet all = templ.channelSet(7);
    if (old) {
        if (old != this) {
            size = old->size;
            cache.swap(old->cache);
        }
        InitEffects(templ, old);
        if (NeedsCache(templ.size())) {
            if (matchesTemplate(cache, templ) && cache.profile() == templ.profile()) {
                RestoreDirty(old, all);
            } else if (matchesTemplate(cache, templ)) {
                cache.setProfile(templ.profile());
                markFullyDirty(templ);
            } else {
                cache = newPlaneLike(templ);
                size = templ.size();
                markFullyDirty(templ);
            }
        } else if (cache.channelCount() > 0) {
            cache = PixelPlane();
            markFullyDirty(templ);
        } else {
            RestoreDirty(old, all);
        }
        return;
    }
    if (!NeedsCache(templ.size()))
        cache = PixelPlane();
    else if (!matchesTemplate(cache, templ))
        cache = newPlaneLike(templ);
    else if (cache.profile() != templ.profile())
        cache.setProfile(templ.profile());
    size = templ.size();
    markFullyDirty(templ);
    initLayer = layer;
    InitEffects(templ, nullptr);
}

void cBaseRasterLayerSG::RestoreDirty(cBaseNodeSG* old, const ChannelSet& channels)
{
    const RectT<int> full = fullRect();
    if (!old->initLayer || !old->layer) {
        localDirty.set(full, channels);
        return;
    }
    std::swap(localDirty, old->localDirty);
    const Layer* n = layer.get();
    const Layer* p = old == this ? old->initLayer.get() : old->layer.get();
    if (n == p) return;
    cBaseNodeSG::RestoreDirty(old, channels);
    if (localDirty.channels == channels && localDirty.region.rects.size() == 1 &&
        localDirty.region.rects[0] == full)
        return;
    const PixelPlane& np = n->RasterPlane();
    const PixelPlane& pp = p->RasterPlane();
    if (&np != &pp) {
        for (const Channel id : channels) {
            const DataChannel* nc = np.channelReadOnly(id);
            const DataChannel* pc = pp.channelReadOnly(id);
            tRegion<int> diff;
            if (nc && pc) {
                pc->fastAddDifferences(*nc, diff);
                // A plane that shrank leaves its old area to clear as well.
                if (nc->size() != pc->size()) nc->fastAddDifferences(*pc, diff);
            } else if (nc || pc) {
                diff.Include((nc ? nc : pc)->bounds());
            }
            if (diff.isEmpty()) continue;
            includeRegion(localDirty.region, diff.translated(n->offset()));
            localDirty.channels |= ChannelSet(1, id);
        }
    }
    CorrectDirtyDataChannels();
}

void cBaseRasterLayerSG::rebuildCache(const PixelPlane& plane, const PixelPlane& target) const
{
    const PointT<int> o = layer->offset();
    tRegion<int> r2 = buildDirty.region;
    ChannelSet c = buildDirty.channels;
    const LayerCombiner* combiner = layer->combiner().get();
    const bool dissolve = combiner && combiner->Mode() == LayerCombiner::Dissolve;
    if (dissolve && c.count > 0) {
        // The dissolve pattern of a sample depends on the piece of its tile
        // that the driver hands over, so a partial rebuild would draw another
        // pattern than a full one: the cache is rebuilt by whole tiles.
        tRegion<int> tiles;
        for (const RectT<int>& r : r2.rects)
            tiles.Include(RectT<int>(r.left & ~63, r.top & ~63, (r.right + 63) & ~63, (r.bottom + 63) & ~63) &
                          cache.bounds());
        r2 = tiles;
        c |= ChannelSet(1, ChannelAlpha);
    }
    const bool filter = filterActive();
    if (filter && c.count > 0) c |= ChannelSet(1, ChannelAlpha);
    if (r2.isEmpty() || c.count == 0) return;
    reportDrive(r2);
    // The effects composited into the cache follow what was rebuilt, also
    // where the dissolve widened it to whole tiles.
    buildDirty.region = r2;
    buildDirty.channels = c;

    const RectT<int> l(o.x, o.y, o.x + plane.width(), o.y + plane.height());
    DataChannel* alpha = cache.hasChannel(ChannelAlpha) ? cache.channelReadWrite(ChannelAlpha) : nullptr;
    const tRegion<int> outside = outsideOf(r2, l);
    if (alpha && !outside.isEmpty()) fillZero(cache, ChannelSet(1, ChannelAlpha), outside);

    ChannelSet colours = c;
    colours -= ChannelSet(1, ChannelAlpha);
    if (colours.count > 0) copy(cache, r2, plane, colours, o);
    if (!alpha || !c.flags[ChannelAlpha]) return;

    // The alpha is always rebuilt from the layer before the mask, the
    // dissolve pattern and the blend-if ranges go into it, so that none of
    // them is ever applied twice.
    if (plane.hasChannel(ChannelAlpha)) {
        copy(cache, r2, plane, ChannelSet(1, ChannelAlpha), o);
    } else {
        tRegion<int> inside = r2;
        clipRegion(inside, l);
        fillOpaque(*alpha, inside);
    }
    if (maskCover(size) != MaskRevealsAll)
        multiplyByMask(*alpha, r2, *layer->mask().constData(), layer->maskOffset());
    if (dissolve) {
        const DataProcessingPtr dissolve = GetDataProcessing_alpha_dissolve(alpha->type(), alpha->type(), 0);
        if (dissolve) {
            dissolve->SetMasterCoeff(combiner->Opacity());
            DataProcessingResult result;
            result.channel = alpha;
            result.region = r2;
            DataProcessing(*dissolve, result, DataProcessingArgument{alpha, PointT<int>(0, 0)}, nullptr);
        }
    }
    if (filter)
        layer->combinerFilter().constData()->Apply(*alpha, r2, cache, PointT<int>(0, 0), target,
                                                   PointT<int>(0, 0));
}

void cBaseRasterLayerSG::BuildResult(PixelPlane& target, const cDirtySG& dirty, bool,
                                     LayerEffect::sBufferMgr& buffers) const
{
    if (!layer) return;
    const PixelPlane& plane = layer->RasterPlane();
    if (plane.width() <= 0 || plane.height() <= 0) return;
    const PointT<int> o = layer->offset();

    if ((localDirty.channels.flags[ChannelAlpha] || dirty.channels.flags[ChannelAlpha]) &&
        (layer->state() & (StateBoundsInvalid | StateBoundsDirty))) {
        const RectT<int> box = localDirty.isEmpty() ? RectT<int>(0, 0, 0, 0)
                                                    : localDirty.region.BoundsBox().translated(-o.x, -o.y);
        layer->DoOpacityBounds(&box);
    }
    RectT<int> bounds = layer->OpacityBounds().translated(o);
    const MaskCover cover = maskCover(size);
    if (cover != MaskRevealsAll) bounds = bounds & layer->MaskOpacityBounds().translated(layer->maskOffset());
    // Without a cache, a mask that hides all of the layer leaves nothing to draw.
    if (cover == MaskHidesAll && cache.channelCount() == 0) {
        ResetDirty();
        return;
    }
    const bool masked = cover == MaskShapes;
    // A mask that revealed all when the node was made, painted in place
    // since, needs the cache the node went without: made now, over the
    // whole document, as a new node's would be.
    if (masked && cache.channelCount() == 0) {
        cache = newPlaneLike(target);
        buildDirty.set(fullRect(), cache.channelSet(7));
    }

    const PixelPlane* source = &plane;
    PointT<int> sourceOffset = o;
    bool alphaFollows = true;
    SmartPtr<DataChannel> opaque;
    const DataChannel* sourceAlpha = nullptr;
    if (cache.channelCount() > 0) {
        // Blend-if on the underlying range reads the backdrop, which may have
        // changed under an untouched layer: the cache is rebuilt wherever
        // this build recomposites.
        if (filterActive() && underlyingRangeSet(*layer) && dirty.isSet()) {
            cDirtySG area = dirty;
            area.clipTo(size);
            buildDirty.add(area.region, cache.channelSet(7));
        }
        rebuildCache(plane, target);
        alphaFollows = false;
        sourceAlpha = alphaOrOpaque(cache, opaque);
        if (cache.channelCount() != 1) {
            source = &cache;
            sourceOffset = PointT<int>(0, 0);
            ApplyEffects(LayerEffect::PriorityBehind, target, dirty, bounds, buffers);
            ApplyEffects(LayerEffect::PriorityOver, target, dirty, bounds, buffers);
        }
    } else {
        sourceAlpha = alphaOrOpaque(plane, opaque);
    }

    tRegion<int> r = dirty.region;
    if (!bounds.isEmpty()) clipRegion(r, bounds);
    if (!r.isEmpty()) {
        ChannelSet k = layer->blendChannels();
        k &= dirty.channels;
        const LayerCombiner* combiner = layer->combiner().get();
        if (combiner && combiner->Opacity() > 0.0f && k.count > 0) {
            reportDrive(r);
            combiner->Apply(target, r, *source, sourceOffset, k, sourceAlpha, alphaFollows);
        }
    }
    ApplyEffects(LayerEffect::PriorityEmboss, target, dirty, bounds, buffers);
    ResetDirty();
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
