// Adjustment nodes: the cache follows the backdrop wherever something below
// changed and the adjustment effect runs over it in place.
#include "document/compositing/cAdjustLayerSG.h"

#include "color/planes/ContainerCopy.h"
#include "document/compositing/NodePixels.h"
#include "document/model/AdjustLayer.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

cAdjustLayerSG::~cAdjustLayerSG() = default;

namespace {

const LayerEffect* adjustEffectOf(const Layer* layer)
{
    // The cast is unchecked: it relies on the tree builder creating this node kind for adjustment
    // layers only. A null layer gives a null effect.
    return layer ? static_cast<const AdjustLayer*>(layer)->adjustEffect().get() : nullptr;
}

} // namespace

void cAdjustLayerSG::InitCache(const PixelPlane& templ, cBaseNodeSG* old, int shift)
{
    if (!old) {
        CreateCache(templ);
        return;
    }
    // Swapping hands over the old node's pixels without copying them.
    if (old != this) {
        size = old->size;
        cache.swap(old->cache);
    }
    // Size and format are tested before the profile, because a cache that does not fit must be
    // replaced, whereas a differing profile keeps the storage and only redoes its content.
    if (!matchesTemplate(cache, templ)) {
        cache = newPlaneLike(templ);
        size = templ.size();
        markFullyDirty(cache);
        return;
    }
    if (cache.profile() != templ.profile()) {
        cache.setProfile(templ.profile());
        markFullyDirty(cache);
        return;
    }
    if (!old->initLayer || !old->layer || shift != 0) {
        markFullyDirty(cache);
        return;
    }
    // When the node is its own predecessor, layer may already name the new layer, so initLayer
    // stands for the one the cache was computed from.
    const Layer* previous = old == this ? initLayer.get() : old->layer.get();
    if (layer.get() == previous) return;
    const LayerEffect* now = adjustEffectOf(layer.get());
    const LayerEffect* before = adjustEffectOf(previous);
    // The pointer test also covers two null effects; a single null one counts as a change.
    if (now == before || (now && before && now->IsEqualParameters(before))) {
        std::swap(localDirty, old->localDirty);
        RestoreDirty(old, cache.channelSet(7));
        CorrectDirtyDataChannels();
    } else {
        markFullyDirty(cache);
    }
}

// What changed below joins this node's own pending area, and the clipped sum is passed on through
// parent, so the nodes above redo the same area.
void cAdjustLayerSG::EvalDirty(cDirtySG& parent, bool) const
{
    localDirty.add(parent);
    localDirty.clipTo(size);
    parent = localDirty;
}

void cAdjustLayerSG::BuildResult(PixelPlane& target, const cDirtySG& dirty, bool,
                                 LayerEffect::sBufferMgr& buffers) const
{
    // On entry target holds the backdrop. The order matters: backdrop into the cache, then the
    // mask, then the effect, which reads and writes the same cache.
    if (localDirty.isSet()) {
        // Every channel: an adjustment may mix channels, so it never runs on
        // a cache whose other channels hold an older backdrop.
        const ChannelSet channels = cache.channelSet(7);
        reportDrive(localDirty.region);
        copy(cache, target, channels, localDirty.region, PointT<int>(0, 0));
        if (maskApplies() && cache.hasChannel(ChannelAlpha))
            multiplyByMask(*cache.channelReadWrite(ChannelAlpha), localDirty.region,
                           *layer->mask().constData(), layer->maskOffset());
        if (const LayerEffect* effect = adjustEffectOf(layer.get())) {
            RectT<int> bounds = fullRect();
            effect->Apply(localDirty.region, channels, cache, cache, bounds, buffers);
        }
        // Cleared only after the cache is up to date, so the next pass does not recompute the same
        // area.
        ResetDirty();
    }
    // The requested area may differ from the recomputed one; a clean cache is still copied out to
    // target.
    if (!dirty.region.isEmpty()) {
        reportDrive(dirty.region);
        copy(target, cache, dirty.channels, dirty.region, PointT<int>(0, 0));
    }
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
