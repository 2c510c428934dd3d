// Group nodes: children matched against the previous tree, dirt gathered from
// the children, and the isolated and pass-through builds.
#include "document/compositing/cGroupLayerSG.h"

#include "blend/normal/DataProcessing_blend.h"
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

// Composites a group's children and blends the outcome into the picture beneath. InitCache takes
// over the plane and pending dirt of the matching node in the previous tree, EvalDirty gathers the
// children's dirt in localDirty and passes it up, and BuildResult uses that dirt and resets it, so
// they run in this order. An ordinary group keeps its children's composite in cache and redraws
// only localDirty; with passThroughMask the cache is filled anew from the backdrop over the dirty
// area whenever there is something to mix.
cGroupLayerSG::~cGroupLayerSG()
{
    children.clear();
}

cBaseNodeSG* cGroupLayerSG::LayerNode(unsigned id) const
{
    if (cBaseNodeSG* self = cBaseNodeSG::LayerNode(id)) return self;
    for (const NodePtr& child : children)
        if (cBaseNodeSG* hit = child->LayerNode(id)) return hit;
    return nullptr;
}

void cGroupLayerSG::UpdateInitLayerPtr()
{
    cBaseNodeSG::UpdateInitLayerPtr();
    for (const NodePtr& child : children)
        child->UpdateInitLayerPtr();
}

// A null old starts from nothing, old equal to this refreshes the node in place, and any other old
// is the same layer's node in the previous tree, whose plane is taken over. The cast to
// cGroupLayerSG relies on callers passing an old node of the same kind.
void cGroupLayerSG::InitCache(const PixelPlane& templ, cBaseNodeSG* old, int)
{
    if (!old) {
        // The plane has to exist before the children start, because they take it as their
        // template.
        CreateCache(templ);
        InitEffects(templ, nullptr);
        for (const NodePtr& child : children)
            child->InitCache(cache, nullptr, 0);
        return;
    }
    bool changed = false;
    cGroupLayerSG* oldGroup = static_cast<cGroupLayerSG*>(old);
    if (old != this) {
        size = old->size;
        cache.swap(old->cache);
        changed = children.size() != oldGroup->children.size();
    }
    // The cache takes its new shape before the children see it as their
    // template, so that a new profile reaches the caches inside the group too.
    const bool samePlane = matchesTemplate(cache, templ);
    // Must be read before setProfile below makes the two profiles equal. A new profile alone keeps
    // the plane but still leads to a full rebuild.
    const bool sameProfile = samePlane && cache.profile() == templ.profile();
    if (!samePlane) {
        cache = newPlaneLike(templ);
        size = templ.size();
    } else if (!sameProfile) {
        cache.setProfile(templ.profile());
    }
    if (old == this) {
        for (const NodePtr& child : children)
            child->InitCache(cache, child.get(), 0);
    } else {
        for (size_t i = 0; i < children.size(); ++i) {
            cBaseNodeSG* match = nullptr;
            size_t j = 0;
            for (; j < oldGroup->children.size(); ++j) {
                if (oldGroup->children[j]->layerId == children[i]->layerId) {
                    match = oldGroup->children[j].get();
                    break;
                }
            }
            // A layer that changed its kind starts afresh, since the old node's type would not fit
            // the new one.
            if (match && match->kind == children[i]->kind) {
                // The shift is the new position minus the old one: a child moved from index 2 to
                // index 0 gets -2. A move also marks the whole group dirty, because stacking order
                // changes the blend.
                children[i]->InitCache(cache, match, int(i) - int(j));
                if (i != j) changed = true;
            } else {
                children[i]->InitCache(cache, nullptr, 0);
            }
        }
    }
    InitEffects(templ, old);
    // The old pixels are reused only while shape, profile, child order and build mode are
    // unchanged and the old node has an initLayer. Then just the carried-over and newly found dirt
    // is redrawn; otherwise everything is.
    if (samePlane && sameProfile && old->initLayer && !changed &&
        passThroughMask == oldGroup->passThroughMask) {
        if (old != this) std::swap(localDirty, old->localDirty);
        RestoreDirty(old, cache.channelSet(7));
        CorrectDirtyDataChannels();
    } else {
        markFullyDirty(cache);
    }
}

void cGroupLayerSG::EvalDirty(cDirtySG& parent, bool first) const
{
    localDirty.clipTo(size);
    // The children share one localDirty from the bottom up, so each of them meets the dirt already
    // reported beneath it. The parent hears of it only after the last child.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->EvalDirty(localDirty, i == 0);
    ApplyLocalDirty(parent, first);
}

void cGroupLayerSG::BuildResult(PixelPlane& target, const cDirtySG& dirty, bool first,
                                LayerEffect::sBufferMgr& buffers) const
{
    tRegion<int> area = dirty.region;
    // Narrows only the blend into target; dirty itself stays whole for the effects. An empty
    // bounding box narrows nothing.
    if (maskApplies()) {
        const RectT<int> maskBounds = layer->MaskOpacityBounds().translated(layer->maskOffset());
        if (!maskBounds.isEmpty()) clipRegion(area, maskBounds);
    }
    if (passThroughMask) {
        buildPassThrough(target, dirty, area, first, buffers);
        return;
    }
    const LayerCombinerFilter* filter = filterActive() ? layer->combinerFilter().constData() : nullptr;
    if (filter && !filter->underlyingLayer.IsNeutral() && dirty.isSet()) {
        // The underlying range reads the backdrop, which may have changed
        // under an untouched group.
        cDirtySG backdrop = dirty;
        backdrop.clipTo(size);
        localDirty.add(backdrop.region, cache.channelSet(7));
    }
    if (localDirty.isSet()) {
        // Every channel, as the graph does for its result: the children blend
        // each colour channel against the alpha beneath them, so a channel
        // rebuilt alone over a finished alpha would come out different.
        localDirty.channels |= cache.channelSet(7);
        reportDrive(localDirty.region);
        // The children blend onto whatever the cache holds, so the old pixels must go first. Mask
        // and filter work on the finished alpha and therefore follow the children.
        fillZero(cache, localDirty.channels, localDirty.region);
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->BuildResult(cache, localDirty, i == 0, buffers);
        DataChannel* alpha = cache.hasChannel(ChannelAlpha) ? cache.channelReadWrite(ChannelAlpha) : nullptr;
        if (alpha && maskApplies())
            multiplyByMask(*alpha, localDirty.region, *layer->mask().constData(), layer->maskOffset());
        // Reads target while it still holds only the backdrop, so it has to run before the effects
        // and the combiner write there.
        if (alpha && filter)
            filter->Apply(*alpha, localDirty.region, cache, PointT<int>(0, 0), target, PointT<int>(0, 0));
    }
    RectT<int> box = area.isEmpty() ? RectT<int>(0, 0, 0, 0) : area.BoundsBox();
    // These two priorities go into target before the group's own pixels, the emboss priority after
    // them. All three also run when area is empty, with an all-zero box.
    ApplyEffects(LayerEffect::PriorityBehind, target, dirty, box, buffers);
    ApplyEffects(LayerEffect::PriorityOver, target, dirty, box, buffers);
    if (!area.isEmpty()) {
        ChannelSet k = layer->blendChannels();
        k &= dirty.channels;
        const LayerCombiner* combiner = layer->combiner().get();
        // Without a combiner, at opacity 0 or with no blend channel among the dirty ones, the
        // group's pixels are not drawn, yet its effects are.
        if (combiner && combiner->Opacity() > 0.0f && k.count > 0) {
            SmartPtr<DataChannel> opaque;
            reportDrive(area);
            combiner->Apply(target, area, cache, PointT<int>(0, 0), k, alphaOrOpaque(cache, opaque), true);
        }
    }
    ApplyEffects(LayerEffect::PriorityEmboss, target, dirty, box, buffers);
    ResetDirty();
}

void cGroupLayerSG::buildPassThrough(PixelPlane& target, const cDirtySG& dirty, const tRegion<int>& area,
                                     bool first, LayerEffect::sBufferMgr& buffers) const
{
    if (area.isEmpty()) {
        ResetDirty();
        return;
    }
    // The children blend over the whole dirty area, not only where the mask
    // shows: the caches they rebuild there (blend-if reads the backdrop) must
    // hold what a full build would, for later builds that reuse them.
    cDirtySG inner = dirty;
    inner.clipTo(size);
    reportDrive(inner.region);
    // Starting from the backdrop instead of a blank plane is what lets the children blend with the
    // picture beneath the group.
    copy(cache, target, dirty.channels, inner.region, PointT<int>(0, 0));
    // The bottom child counts as first only when the group itself is the first thing drawn into
    // target.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->BuildResult(cache, inner, i == 0 && first, buffers);

    SmartPtr<DataChannel> opaqueTarget, opaqueCache;
    const DataChannel* targetAlphaRead = alphaOrOpaque(target, opaqueTarget);
    DataChannel* cacheAlpha = cache.hasChannel(ChannelAlpha) ? cache.channelReadWrite(ChannelAlpha) : nullptr;
    // The masked cache alpha serves as the weight of the mix below, so it must be ready before the
    // colour channels are blended.
    if (cacheAlpha) multiplyByMask(*cacheAlpha, area, *layer->mask().constData(), layer->maskOffset());
    const DataChannel* cacheAlphaRead = cacheAlpha ? cacheAlpha : alphaOrOpaque(cache, opaqueCache);
    // A Pass Through group without a combiner of its own mixes at full strength.
    const float opacity = layer->combiner() ? layer->combiner()->Opacity() : 1.0f;

    const SmartPtr<BaseDataProcessing> blend =
        GetDataProcessing_blend(target.colorChannelType(), target.colorChannelType(), targetAlphaRead->type(),
                                cache.colorChannelType(), cacheAlphaRead->type());
    if (blend) {
        blend->SetMasterCoeff(opacity);
        DataChannel* targetAlpha =
            target.hasChannel(ChannelAlpha) ? target.channelReadWrite(ChannelAlpha) : nullptr;
        // From here on the colour blend reads the same channel object that the alpha step writes,
        // not the pointer fetched before write access was taken.
        if (targetAlpha) targetAlphaRead = targetAlpha;
        for (const Channel id : dirty.channels) {
            // Leaving the loop here counts on the set listing its channels in ascending order.
            if (id > ChannelIndexed) break;
            if (!target.hasChannel(id) || !cache.hasChannel(id)) continue;
            DataChannel* channel = target.channelReadWrite(id);
            DataProcessingResult result;
            result.channel = channel;
            result.region = area;
            DataProcessing(*blend, result, DataProcessingArgument{channel, PointT<int>(0, 0)},
                           DataProcessingArgument{targetAlphaRead, PointT<int>(0, 0)},
                           DataProcessingArgument{cache.channelReadOnly(id), PointT<int>(0, 0)},
                           DataProcessingArgument{cacheAlphaRead, PointT<int>(0, 0)}, nullptr);
        }
        // Alpha comes last, because the colour blends above still need the backdrop's alpha as it
        // was.
        if (targetAlpha) {
            const DataProcessingPtr union_ = GetDataProcessing_alpha_blend(
                targetAlpha->type(), targetAlpha->type(), cacheAlphaRead->type());
            if (union_) {
                union_->SetMasterCoeff(opacity);
                DataProcessingResult result;
                result.channel = targetAlpha;
                result.region = area;
                DataProcessing(*union_, result, DataProcessingArgument{targetAlpha, PointT<int>(0, 0)},
                               DataProcessingArgument{cacheAlphaRead, PointT<int>(0, 0)}, nullptr);
            }
        }
    }
    ResetDirty();
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
