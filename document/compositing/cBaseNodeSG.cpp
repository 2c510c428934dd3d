// Identity, cache shape and dirt of a compositing node: invalidation,
// evaluation into the parent's dirty area and the carry-over of dirt from the
// node of the previous document version.
#include "document/compositing/cBaseNodeSG.h"

#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

bool sameCombiner(const Layer& n, const Layer& p)
{
    const LayerCombiner* a = n.combiner().get();
    const LayerCombiner* b = p.combiner().get();
    if (a == b) return true;
    return a && b && a->IsEqualParameters(b);
}

const LayerCombinerFilter* activeFilter(const Layer& l)
{
    const LayerCombinerFilter* f = l.combinerFilter().constData();
    return f && f->IsActive() ? f : nullptr;
}

bool sameFilter(const Layer& n, const Layer& p)
{
    const LayerCombinerFilter* a = activeFilter(n);
    const LayerCombinerFilter* b = activeFilter(p);
    if (a == b) return true;
    return a && b && a->IsEqualParameters(b);
}

bool sameEffects(const Layer& n, const Layer& p)
{
    if (n.effects().size() != p.effects().size()) return false;
    if ((n.state() & StateEffectsDisabled) != (p.state() & StateEffectsDisabled)) return false;
    for (size_t i = 0; i < n.effects().size(); ++i) {
        const LayerEffect* a = n.effects()[i].get();
        const LayerEffect* b = p.effects()[i].get();
        if (a == b) continue;
        if (!a || !b || !a->IsEqualParameters(b)) return false;
    }
    return true;
}

// Offset, blend settings, blend-if ranges and effects: what decides how the
// same pixels are composited.
bool equalForCompositing(const Layer& n, const Layer& p)
{
    return n.offset() == p.offset() && sameCombiner(n, p) && sameFilter(n, p) && sameEffects(n, p);
}

} // namespace

cBaseNodeSG::~cBaseNodeSG() = default;

std::function<void(const cBaseNodeSG&, const tRegion<int>&)>& cBaseNodeSG::DriveHook()
{
    static std::function<void(const cBaseNodeSG&, const tRegion<int>&)> hook;
    return hook;
}

void cBaseNodeSG::reportDrive(const tRegion<int>& region) const
{
    if (DriveHook() && !region.isEmpty()) DriveHook()(*this, region);
}

cBaseNodeSG* cBaseNodeSG::LayerNode(unsigned id) const
{
    return id == layerId && layer ? const_cast<cBaseNodeSG*>(this) : nullptr;
}

void cBaseNodeSG::UpdateInitLayerPtr()
{
    if (initLayer != layer) initLayer = layer;
}

bool cBaseNodeSG::maskApplies() const
{
    return layer && layer->mask() && layer->blendChannels().flags[ChannelMask];
}

bool cBaseNodeSG::filterActive() const
{
    return layer && activeFilter(*layer);
}

void cBaseNodeSG::markFullyDirty(const PixelPlane& plane)
{
    localDirty.set(RectT<int>(0, 0, plane.width(), plane.height()), plane.channelSet(7));
}

void cBaseNodeSG::CreateCache(const PixelPlane& templ)
{
    cache = newPlaneLike(templ);
    size = cache.size();
    markFullyDirty(cache);
    initLayer = layer;
}

void cBaseNodeSG::Invalidate(const ChannelSet& channels, const RectT<int>& rect)
{
    localDirty.region.Include(rect);
    localDirty.channels |= channels;
    CorrectDirtyDataChannels();
}

void cBaseNodeSG::Invalidate(const ChannelSet& channels, const tRegion<int>& region)
{
    localDirty.add(region, channels);
    CorrectDirtyDataChannels();
}

void cBaseNodeSG::Invalidate(const ChannelSet& channels, int effectIndex)
{
    const RectT<int> full = fullRect();
    if (effectIndex < 0) {
        resultDirty.region.Include(full);
        resultDirty.channels |= channels;
        return;
    }
    if (!layer || effectIndex >= int(layer->effects().size())) return;
    const LayerEffect* e = layer->effects()[effectIndex].get();
    if (!e) return;
    if (e->Priority() == LayerEffect::PriorityOver) {
        localDirty.region.Include(full);
        localDirty.channels |= channels;
    }
    for (auto& list : effects) {
        for (const auto& node : list) {
            if (node->effect.get() != e) continue;
            node->dirty.region.Include(full);
            node->dirty.channels |= channels;
            break;
        }
    }
}

void cBaseNodeSG::CorrectDirtyDataChannels()
{
    ChannelSet& c = localDirty.channels;
    if (c.flags[ChannelMask]) {
        c -= ChannelSet(1, ChannelMask);
        c |= ChannelSet(1, ChannelAlpha);
        return;
    }
    if (c.flags[ChannelAlpha]) return;
    if (filterActive()) c |= ChannelSet(1, ChannelAlpha);
}

void cBaseNodeSG::EvalDirty(cDirtySG& parent, bool first) const
{
    localDirty.clipTo(size);
    ApplyLocalDirty(parent, first);
}

void cBaseNodeSG::ApplyLocalDirty(cDirtySG& parent, bool) const
{
    const bool dissolve = layer && layer->combiner() && layer->combiner()->Mode() == LayerCombiner::Dissolve;
    if (resultDirty.isSet() && (dissolve || filterActive())) {
        localDirty.add(resultDirty);
        resultDirty.clear();
    }
    parent.add(localDirty);
    parent.add(resultDirty);
    bool alphaTouched = localDirty.channels.flags[ChannelAlpha] || resultDirty.channels.flags[ChannelAlpha];
    buildDirty = localDirty;

    tRegion<int> running = localDirty.region;
    ChannelSet runningChannels = localDirty.channels;
    const RectT<int> full = fullRect();
    for (int priority = 0; priority < 3; ++priority) {
        bool any = false;
        for (const auto& node : effects[priority]) {
            if (!node->effect) continue;
            node->dirty.add(running, runningChannels);
            node->dirty.clipTo(size);
            cDirtySG grown = node->dirty;
            if (!grown.isSet()) continue;
            node->effect->EvalLayerDirty(full, grown.region, layer->blendChannels(), grown.channels);
            parent.add(grown);
            if (priority == LayerEffect::PriorityOver) {
                any = true;
                running = grown.region;
                runningChannels = grown.channels;
                cDirtySG clipped{running, runningChannels};
                clipped.clipTo(size);
                running = clipped.region;
                runningChannels = clipped.channels;
            }
            if (grown.channels.flags[ChannelAlpha]) alphaTouched = true;
        }
        if (priority == LayerEffect::PriorityOver && any) buildDirty.add(running, runningChannels);
    }
    if (alphaTouched && layer) parent.channels |= layer->blendChannels().filter(ChannelFilterColor);
}

void cBaseNodeSG::ResetDirty() const
{
    localDirty.clear();
    resultDirty.clear();
    buildDirty.clear();
    for (const auto& list : effects)
        for (const auto& node : list)
            node->dirty.clear();
}

void cBaseNodeSG::MarkDirtyAllEffect(const cDirtySG& area) const
{
    for (const auto& list : effects)
        for (const auto& node : list)
            node->dirty = area;
}

void cBaseNodeSG::RestoreDirty(cBaseNodeSG* old, const ChannelSet& channels)
{
    const RectT<int> full = fullRect();
    if (!old->initLayer || !old->layer) {
        localDirty.set(full, channels);
        return;
    }
    const Layer* n = layer.get();
    const Layer* p = old == this ? old->initLayer.get() : old->layer.get();
    if (n == p) return;
    if (!n || !equalForCompositing(*n, *p)) {
        localDirty.set(full, channels);
        return;
    }
    if (n->blendChannels() != p->blendChannels()) {
        localDirty.region.SetEmpty();
        localDirty.region.Include(full);
        for (int id = 0; id < ChannelIdCount; ++id)
            if (n->blendChannels().flags[id] != p->blendChannels().flags[id])
                localDirty.channels |= ChannelSet(1, id);
    }
    const DataChannel* nm = n->mask().constData();
    const DataChannel* pm = p->mask().constData();
    if (nm != pm) {
        if (!nm || !pm || n->maskOffset() != p->maskOffset()) {
            localDirty.region.SetEmpty();
            localDirty.region.Include(full);
            localDirty.channels |= ChannelSet(1, ChannelMask);
        } else {
            tRegion<int> diff;
            pm->fastAddDifferences(*nm, diff);
            if (nm->size() != pm->size()) nm->fastAddDifferences(*pm, diff);
            if (!diff.isEmpty()) {
                includeRegion(localDirty.region, diff.translated(n->maskOffset()));
                localDirty.channels |= ChannelSet(1, ChannelMask);
            }
        }
    }
    MarkDirtyAllEffect(cDirtySG{tRegion<int>(full), channels});
}

bool matchesTemplate(const PixelPlane& plane, const PixelPlane& templ)
{
    return plane.width() == templ.width() && plane.height() == templ.height() &&
           plane.commonType() == templ.commonType() && plane.channelSet(7) == templ.channelSet(7);
}

PixelPlane newPlaneLike(const PixelPlane& templ)
{
    return PixelPlane(templ.channelSet(7), templ.commonType(), templ.size(), templ.profile());
}

shared_ptr<Layer> holdLayer(const Layer* layer)
{
    return shared_ptr<Layer>(const_cast<Layer*>(layer));
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
