// Identity, cache shape and dirt of a compositing node: invalidation,
// evaluation into the parent's dirty area and the carry-over of dirt from the
// node of the previous document version.
#include "document/compositing/cBaseNodeSG.h"

#include "document/compositing/NodePixels.h"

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
    // The same object, or null on both sides, is equal without a parameter compare; from here on,
    // a null on just one side counts as different.
    if (a == b) return true;
    return a && b && a->IsEqualParameters(b);
}

const LayerCombinerFilter* activeFilter(const Layer& l)
{
    const LayerCombinerFilter* f = l.combinerFilter().constData();
    return f && f->IsActive() ? f : nullptr;
}

// Filters at their defaults are mapped to null first, so a layer without a filter and one whose
// filter is neutral compare equal and cause no rebuild.
bool sameFilter(const Layer& n, const Layer& p)
{
    const LayerCombinerFilter* a = activeFilter(n);
    const LayerCombinerFilter* b = activeFilter(p);
    if (a == b) return true;
    return a && b && a->IsEqualParameters(b);
}

// Effects are compared index by index, so the same effects in another order count as a change. The
// switch that disables all effects is compared too, because it alters the picture while every
// parameter stays the same.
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

// Returns the one shared hook by reference, so that a test can assign to it. It starts out empty,
// and reportDrive then does nothing.
std::function<void(const cBaseNodeSG&, const tRegion<int>&)>& cBaseNodeSG::DriveHook()
{
    static std::function<void(const cBaseNodeSG&, const tRegion<int>&)> hook;
    return hook;
}

void cBaseNodeSG::reportDrive(const tRegion<int>& region) const
{
    if (DriveHook() && !region.isEmpty()) DriveHook()(*this, region);
}

// A node without a layer answers null even for its own id. The const_cast lets a lookup through a
// const node hand back a node the caller may change.
cBaseNodeSG* cBaseNodeSG::LayerNode(unsigned id) const
{
    return id == layerId && layer ? const_cast<cBaseNodeSG*>(this) : nullptr;
}

// Declares the cache up to date with the current layer. A later RestoreDirty with old == this
// compares against initLayer, so calling this before the changes are carried over would make them
// look like no change.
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

// Starts the node afresh: the new plane's content counts as wholly dirty, and size, which fullRect
// and the clipping of dirt rely on, is taken from the plane just made.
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

// Marks by cause. A negative index leaves the cache valid and only asks for recompositing; an
// effect index dirties that effect's own rendering over the full area. An index past the end or an
// empty slot is ignored.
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
    // Effects of this priority are composited into the cached colours, so the old rendering can
    // only be removed by rebuilding the cache from the layer.
    if (e->Priority() == LayerEffect::PriorityOver) {
        localDirty.region.Include(full);
        localDirty.channels |= channels;
    }
    for (auto& list : effects) {
        for (const auto& node : list) {
            // Nodes are found by effect identity, not by index, because the lists are split by
            // priority and leave out disabled effects. The break ends only the search in the
            // current list.
            if (node->effect.get() != e) continue;
            node->dirty.region.Include(full);
            node->dirty.channels |= channels;
            break;
        }
    }
}

// The cache holds no separate mask, which is multiplied into its alpha, so Mask dirt is replaced
// by Alpha. An active blend-if filter derives alpha from colours, so colour dirt brings Alpha
// along: {Red} becomes {Red, Alpha}. Dirt that already holds Alpha needs nothing more.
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
    // Clipping comes first, since invalidated rectangles may reach beyond the document and would
    // otherwise be passed on to the effects and the parent.
    localDirty.clipTo(size);
    ApplyLocalDirty(parent, first);
}

// Spreads the node's dirt through its effects and adds everything that may change in the picture
// to the parent. It must run before BuildResult, which relies on the buildDirty and the effect
// dirt settled here.
void cBaseNodeSG::ApplyLocalDirty(cDirtySG& parent, bool) const
{
    const bool dissolve = layer && layer->combiner() && layer->combiner()->Mode() == LayerCombiner::Dissolve;
    // Dissolve and blend-if are baked into the cache's alpha, so a change that normally needs only
    // recompositing, such as opacity under Dissolve, must here rebuild the cache as well.
    if (resultDirty.isSet() && (dissolve || filterActive())) {
        localDirty.add(resultDirty);
        resultDirty.clear();
    }
    parent.add(localDirty);
    parent.add(resultDirty);
    bool alphaTouched = localDirty.channels.flags[ChannelAlpha] || resultDirty.channels.flags[ChannelAlpha];
    // What is left in resultDirty stays out: it recomposites the cache as it is.
    buildDirty = localDirty;

    tRegion<int> running = localDirty.region;
    ChannelSet runningChannels = localDirty.channels;
    const RectT<int> full = fullRect();
    for (int priority = 0; priority < 3; ++priority) {
        bool any = false;
        for (const auto& node : effects[priority]) {
            if (!node->effect) continue;
            // An effect renders again where the layer below it changed, in addition to any dirt it
            // already had from its own parameters.
            node->dirty.add(running, runningChannels);
            node->dirty.clipTo(size);
            cDirtySG grown = node->dirty;
            if (!grown.isSet()) continue;
            // The effect widens a copy, so its node keeps the area to render while the copy tells
            // how far the result reaches, for example past the edge of a changed shape.
            node->effect->EvalLayerDirty(full, grown.region, layer->blendChannels(), grown.channels);
            parent.add(grown);
            if (priority == LayerEffect::PriorityOver) {
                any = true;
                // The next effects start from this one's output, as it is now part of the cache.
                // If dirt (10,10,20,20) grows by 5 in a 22 x 22 document, the parent gets
                // (5,5,25,25) and the following effects (5,5,22,22).
                running = grown.region;
                runningChannels = grown.channels;
                cDirtySG clipped{running, runningChannels};
                clipped.clipTo(size);
                running = clipped.region;
                runningChannels = clipped.channels;
            }
            if (grown.channels.flags[ChannelAlpha]) alphaTouched = true;
        }
        if (priority == LayerEffect::PriorityOver && any) {
            // These effects are composited into the cached colours by the
            // layer's alpha: where only the alpha changed (a mask edit), the
            // colours still carry the effects at the old alpha, so they are
            // rebuilt from the layer and the effects composited again.
            if (runningChannels.flags[ChannelAlpha]) runningChannels |= cache.channelSet(ChannelFilterColor);
            // The cache must be restored from the layer over the whole grown area before these
            // effects are composited again; otherwise they would be laid over their own earlier
            // result.
            buildDirty.add(running, runningChannels);
        }
    }
    // Alpha weighs each blended colour, so a change of alpha alone still alters the colours of the
    // merged picture.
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

// Replaces the dirt of the effect nodes rather than adding to it.
void cBaseNodeSG::MarkDirtyAllEffect(const cDirtySG& area) const
{
    for (const auto& list : effects)
        for (const auto& node : list)
            node->dirty = area;
}

// Compares the layer with the one the cache reflects and marks only what differs. For a reused
// node that is initLayer, since layer already points to the new version; for another node it is
// that node's layer.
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
        // The effects need no marking on this path: ApplyLocalDirty passes the full local dirt on
        // to them.
        localDirty.set(full, channels);
        return;
    }
    // Switching a channel on or off affects the whole area, but only that channel: if just green
    // differs, only green is added to the dirty channels.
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
            // With unequal sizes the comparison also runs the other way round, so that area
            // covered by only one of the two masks is not missed.
            if (nm->size() != pm->size()) nm->fastAddDifferences(*pm, diff);
            if (!diff.isEmpty()) {
                // Differences are in mask coordinates and move to the document by the mask offset:
                // (0,0,64,64) at offset (10,20) marks (10,20,74,84).
                includeRegion(localDirty.region, diff.translated(n->maskOffset()));
                localDirty.channels |= ChannelSet(1, ChannelMask);
            }
        }
    }
    MarkDirtyAllEffect(cDirtySG{tRegion<int>(full), channels});
}

namespace {

// Whether the effects of one priority of layer n render as those of p: the
// k-th effect of that priority in n against the k-th of that priority in p.
bool samePriorityEffects(const Layer& n, const Layer& p, int priority)
{
    if (n.EnabledEffectsCount(LayerEffect::ePriority(priority)) !=
        p.EnabledEffectsCount(LayerEffect::ePriority(priority)))
        return false;
    std::vector<const LayerEffect*> previous;
    for (const shared_ptr<LayerEffect>& e : p.effects())
        if (e && e->Priority() == priority) previous.push_back(e.get());
    size_t j = 0;
    for (const shared_ptr<LayerEffect>& e : n.effects()) {
        // Effects of other priorities are skipped without advancing j, so a change among them does
        // not disturb the pairing here.
        if (!e || e->Priority() != priority) continue;
        if (j >= previous.size()) return false;
        const LayerEffect* other = previous[j++];
        if (other != e.get() && !e->IsEqualParameters(other)) return false;
    }
    return true;
}

} // namespace

// Decides for each priority separately, so changing one effect keeps the finished renderings of
// the other two priorities. The decision for all three is made before any list is touched.
void cBaseNodeSG::InitEffects(const PixelPlane& templ, cBaseNodeSG* old)
{
    bool reuse[3] = {false, false, false};
    const Layer* n = layer.get();
    if (old && n) {
        const Layer* p = old == this ? initLayer.get() : old->layer.get();
        if (p && (n->state() & StateEffectsDisabled) == (p->state() & StateEffectsDisabled))
            for (int priority = 0; priority < 3; ++priority)
                reuse[priority] = samePriorityEffects(*n, *p, priority);
    }
    for (int priority = 0; priority < 3; ++priority) {
        std::vector<SmartPtr<cEffectNodeSG>>& list = effects[priority];
        if (reuse[priority]) {
            // The swap takes the old node's renderings away from it, so the old node must not be
            // built afterwards. A node that is its own predecessor already holds them.
            if (old != this) list.swap(old->effects[priority]);
            continue;
        }
        const int count = n ? n->EnabledEffectsCount(LayerEffect::ePriority(priority)) : 0;
        list.clear();
        if (count == 0) continue;
        list.reserve(size_t(count));
        for (const shared_ptr<LayerEffect>& e : n->effects())
            if (e && !e->IsDisabled() && e->Priority() == priority)
                list.push_back(SmartPtr<cEffectNodeSG>(new cEffectNodeSG(e)));
    }
    SyncEffectsCache(templ);
}

// A plane of the right shape keeps its pixels and at most takes on the new profile; any other is
// replaced and loses its rendering. No dirt is set here.
void cBaseNodeSG::SyncEffectsCache(const PixelPlane& templ)
{
    for (const auto& list : effects) {
        for (const auto& node : list) {
            if (matchesTemplate(node->cache, templ)) {
                if (node->cache.profile() != templ.profile()) node->cache.setProfile(templ.profile());
            } else {
                node->cache = newPlaneLike(templ);
            }
        }
    }
}

// The node's cache must already be rebuilt, as the effects read it. Each effect is rendered and
// composited before the next, so among effects of priority Over a later one sees the earlier ones
// in the cache.
void cBaseNodeSG::ApplyEffects(LayerEffect::ePriority priority, PixelPlane& target, const cDirtySG& dirty,
                               RectT<int>& bounds, LayerEffect::sBufferMgr& buffers) const
{
    if (priority < 0 || priority > 2) return;
    for (const auto& node : effects[priority]) {
        const LayerEffect* effect = node->effect.get();
        if (!effect) continue;
        if (node->dirty.isSet()) {
            reportDrive(node->dirty.region);
            effect->Apply(node->dirty.region, node->dirty.channels, cache, node->cache, bounds, buffers);
        }
        const shared_ptr<LayerCombiner> combiner = effect->ResultCombiner();
        // Without a combiner the effect is rendered but never composited.
        if (!combiner) continue;
        SmartPtr<DataChannel> opaque;
        const DataChannel* alpha = alphaOrOpaque(node->cache, opaque);
        if (priority == LayerEffect::PriorityOver) {
            if (!buildDirty.isSet()) continue;
            ChannelSet colours = buildDirty.channels;
            // The cache's alpha is the layer's own shape, which the final compositing still needs,
            // so only colours are written.
            colours -= ChannelSet(1, ChannelAlpha);
            if (colours.count == 0) continue;
            reportDrive(buildDirty.region);
            combiner->Apply(cache, buildDirty.region, node->cache, PointT<int>(0, 0), colours, alpha, true);
        } else if (dirty.isSet()) {
            reportDrive(dirty.region);
            combiner->Apply(target, dirty.region, node->cache, PointT<int>(0, 0), dirty.channels, alpha,
                            true);
        }
    }
}

// Matches by address and leaves the node's plane and dirt alone, so the copy must render the same
// until it is invalidated.
void cBaseNodeSG::UpdateEffectPtr(const LayerEffect* old, LayerEffect* now)
{
    for (auto& list : effects) {
        for (const auto& node : list) {
            if (node->effect.get() != old) continue;
            if (node->effect.get() != now) node->effect = shared_ptr<LayerEffect>(now);
            break;
        }
    }
}

// The profile is deliberately not part of the shape: callers compare it separately and can then
// keep the plane.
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
    // The cast only satisfies the pointer type; nothing is written to the layer here.
    return shared_ptr<Layer>(const_cast<Layer*>(layer));
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
