// Edits of what a layer adds to the composite besides its pixels: its effect
// list, its mask, its blend mode and opacity, its blend-if ranges and its
// blend channels. Besides keeping the cached edit target in step, each tells
// the compositing graph how much of its work is stale: the layer in some
// channels (an invalidation), its caches (flag 2) or its tree (flag 1).
#include "document/workspace/WorkSpace.h"

#include "document/compositing/cSceneGraph.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/store/DataChannel.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {

namespace {

template <class T> T* writable(const shared_ptr<T>& p)
{
    return const_cast<T*>(p.get());
}

// The effect list of a layer that an accessor made exclusive.
Layer::EffectList& effectsOf(const shared_ptr<Layer>& layer)
{
    return const_cast<Layer::EffectList&>(layer->effects());
}

unsigned singleId(const ActiveLayers& list)
{
    return list.layerIds.size() == 1 ? list.layerIds.front() : 0;
}

// A group composites its children straight into its parent when it has no
// combiner or one in Pass Through; then its mask changes the graph's tree.
bool isPassThroughGroup(const Layer* layer)
{
    if (layer->LayerType() != LayerTypeGroup) return false;
    const LayerCombiner* combiner = layer->combiner().get();
    return !combiner || combiner->Mode() == LayerCombiner::PassThrough;
}

DataStorage::ChannelSet fromIds(std::vector<int> ids)
{
    ids.push_back(DataStorage::ChannelListEnd);
    return DataStorage::ChannelSet(ids.data());
}

DataStorage::ChannelSet withChannel(const DataStorage::ChannelSet& set, int id, bool present)
{
    std::vector<int> ids;
    for (DataStorage::Channel c : set)
        if (int(c) != id) ids.push_back(int(c));
    if (present) ids.push_back(id);
    return fromIds(ids);
}

// The channels in exactly one of the two sets.
DataStorage::ChannelSet symmetricDifference(const DataStorage::ChannelSet& a,
                                            const DataStorage::ChannelSet& b)
{
    std::vector<int> ids;
    for (int id = 0; id < DataStorage::ChannelIdCount; ++id)
        if (bool(a.flags[id]) != bool(b.flags[id])) ids.push_back(id);
    return fromIds(ids);
}

bool rangesActive(const LayerCombinerFilter* ranges)
{
    return ranges && ranges->IsActive();
}

} // namespace

int WorkSpace::AddLayerEffect(unsigned id, const shared_ptr<LayerEffect>& effect, int position)
{
    DocumentPtr& doc = rwDocument();
    const shared_ptr<Layer>& current = doc->GetLayer(id);
    if (!current || !effect || current->LayerType() == LayerTypeAdjust) return -1;
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    const int index = writable(layer)->AddEffect(effect, position);
    m_activeLayers.SetActiveEffect(id, index);
    const bool shown = !effect->IsDisabled() && m_sceneGraph->LayerNode(id);
    SendWorkSpaceChanges(shown ? WSC_LayerCaches | WSC_LayerList : WSC_LayerList);
    return index;
}

void WorkSpace::ChangeLayerEffect(unsigned id, int index, const shared_ptr<LayerEffect>& effect)
{
    if (!effect) {
        // Only a named effect is removed; an index outside the list names none.
        const shared_ptr<Layer>& current = rwDocument()->GetLayer(id);
        if (!current || index < 0 || index >= int(current->effects().size())) return;
        ActiveLayers list;
        list.SetActiveEffect(id, index);
        RemoveLayerEffects(list);
        return;
    }
    DocumentPtr& doc = rwDocument();
    const shared_ptr<Layer>& current = doc->GetLayer(id);
    // An index outside the list names no effect to replace.
    if (!current || current->LayerType() == LayerTypeAdjust || index < 0 ||
        index >= int(current->effects().size()))
        return;
    const shared_ptr<LayerEffect>& old = current->effects()[size_t(index)];
    if (old && old->IsEqualParameters(effect.get())) return;
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    const bool node = m_sceneGraph->LayerNode(id) != nullptr;
    effectsOf(layer)[size_t(index)] = effect;
    if (!node) InvalidateLayer(id, false);
    SendWorkSpaceChanges(propertyFlag(id) | (node ? WSC_LayerCaches : 0));
}

void WorkSpace::RemoveLayerEffects(const ActiveLayers& list)
{
    const unsigned id = singleId(list);
    DocumentPtr& doc = rwDocument();
    const shared_ptr<Layer>& current = doc->GetLayer(id);
    if (!current || current->LayerType() == LayerTypeAdjust) return;
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    Layer::EffectList& effects = effectsOf(layer);
    const int count = int(effects.size());

    std::vector<int> indexes;
    for (int i : list.activeEffects)
        if (i >= 0 && i < count && std::find(indexes.begin(), indexes.end(), i) == indexes.end())
            indexes.push_back(i);
    if (list.activeEffects.isEmpty() || count == 1 || int(indexes.size()) == count) {
        effects.clear();
    } else {
        std::sort(indexes.begin(), indexes.end());
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            effects.erase(effects.begin() + *it);
    }

    const int left = int(effects.size());
    if (left == 0)
        m_activeLayers.SetSingleActiveLayer(id);
    else
        m_activeLayers.SetActiveEffect(id, std::min(list.activeEffects.value(0, 0), left - 1));
    SendWorkSpaceChanges(propertyFlag(id) | (m_sceneGraph->LayerNode(id) ? WSC_LayerCaches : 0));
}

void WorkSpace::MoveLayerEffects(const ActiveLayers& list, int target)
{
    const unsigned id = singleId(list);
    DocumentPtr& doc = rwDocument();
    const shared_ptr<Layer>& current = doc->GetLayer(id);
    if (!current || current->LayerType() == LayerTypeAdjust || list.activeEffects.isEmpty()) return;
    const int count = current->EffectsCount(LayerEffect::PriorityAll);
    const QList<int>& moved = list.activeEffects;
    for (int k = 0; k < moved.size(); ++k)
        if (moved[k] < 0 || moved[k] >= count || moved.indexOf(moved[k]) != k) return;
    if (target < 0 || target >= count) target = count - 1;
    if (moved.size() == 1 && moved.front() == target) return;
    // The moved block ends at the last position at the latest.
    if (moved.size() > 1) target = std::min(target, count - int(moved.size()));

    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    Layer::EffectList& effects = effectsOf(layer);
    if (moved.size() == 1) {
        const int s = moved.front();
        if (s < target)
            std::rotate(effects.begin() + s, effects.begin() + s + 1, effects.begin() + target + 1);
        else
            std::rotate(effects.begin() + target, effects.begin() + s, effects.begin() + s + 1);
        m_activeLayers.SetActiveEffect(id, target);
    } else {
        Layer::EffectList rest;
        for (int i = 0; i < count; ++i)
            if (!moved.contains(i)) rest.push_back(effects[size_t(i)]);
        Layer::EffectList result;
        result.reserve(size_t(count));
        result.insert(result.end(), rest.begin(), rest.begin() + target);
        for (int i : moved)
            result.push_back(effects[size_t(i)]);
        result.insert(result.end(), rest.begin() + target, rest.end());
        effects.swap(result);
        QList<int> active;
        for (int k = 0; k < moved.size(); ++k)
            active.append(target + k);
        m_activeLayers.SetActiveEffects(id, active);
    }
    const bool rendered =
        m_sceneGraph->LayerNode(id) && layer->EnabledEffectsCount(LayerEffect::PriorityAll) > 0;
    SendWorkSpaceChanges(propertyFlag(id) | (rendered ? WSC_LayerCaches : 0));
}

void WorkSpace::SetLayerEffectDisabled(unsigned id, int index, bool disabled)
{
    LayerEffect* effect = rwLayerEffect(id, index);
    if (!effect) return;
    effect->SetDisabled(disabled);
    SendWorkSpaceChanges(WSC_LayerCaches | WSC_LayerList);
}

void WorkSpace::SetLayerAllEffectsDisabled(unsigned id, bool disabled)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer) return;
    writable(layer)->SetAllEffectsDisabled(disabled);
    SendWorkSpaceChanges(m_sceneGraph->LayerNode(id) ? WSC_LayerCaches | WSC_LayerList : WSC_LayerList);
}

void WorkSpace::SetLayerCombiner(unsigned id, const shared_ptr<LayerCombiner>& combiner)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer) return;
    const bool had = bool(layer->combiner());
    writable(layer)->SetCombiner(combiner);
    if (layer->LayerType() == LayerTypeAdjust) return;
    int flags = propertyFlag(id);
    if (had != bool(layer->combiner()))
        InvalidateLayer(id, layer->blendChannels(), false);
    else if (layer->LayerType() == LayerTypeGroup)
        // Another combiner may switch the group in or out of Pass Through.
        flags |= WSC_LayerTree;
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetLayerCombinerFilter(unsigned id, const Layer::FilterPtr& ranges)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer) return;
    const bool wasActive = rangesActive(layer->combinerFilter().constData());
    const bool nowActive = rangesActive(ranges.constData());
    writable(layer)->SetCombinerFilter(ranges);
    if (layer->LayerType() == LayerTypeAdjust || !layer->combiner()) return;
    int flags = propertyFlag(id);
    if (wasActive == nowActive)
        InvalidateLayer(id, DataStorage::ChannelSet(1, DataStorage::ChannelAlpha), false);
    else
        flags |= WSC_LayerCaches;
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetLayerBlendChannels(unsigned id, const DataStorage::ChannelSet& channels)
{
    DocumentPtr& doc = rwDocument();
    if (!doc->GetLayer(id)) return;
    const DataStorage::ChannelSet old = doc->GetLayer(id)->blendChannels();
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    writable(layer)->SetBlendChannels(channels);
    const int flags =
        id != 0 && id == singleActiveLayer() ? WSC_ActiveLayer | WSC_ActiveLayerProperty : WSC_LayerList;
    const int mask = DataStorage::ChannelMask;
    if (isPassThroughGroup(layer.get()) &&
        bool(old.flags[mask]) != bool(layer->blendChannels().flags[mask])) {
        SendWorkSpaceChanges(flags | WSC_LayerTree);
        return;
    }
    const DataStorage::ChannelSet changed = symmetricDifference(old, layer->blendChannels());
    if (changed.count) InvalidateLayer(id, changed, false);
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetLayerMask(unsigned id, const Layer::MaskPtr& mask, const PointT<int>& offset,
                             bool activate)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, -2);
    if (!layer) return;
    Layer* l = writable(layer);
    const bool had = bool(l->mask());
    l->SetMask(mask);
    const bool has = bool(l->mask());
    const int channel = DataStorage::ChannelMask;
    if (has) {
        if (!l->blendChannels().flags[channel])
            l->SetBlendChannels(withChannel(l->blendChannels(), channel, true));
        l->SetMaskOffset(offset);
        l->InitValidation(doc.get());
    } else if (l->blendChannels().flags[channel]) {
        l->SetBlendChannels(withChannel(l->blendChannels(), channel, false));
    }

    const unsigned single = singleActiveLayer();
    int flags = id != 0 && id == single ? WSC_ActiveLayer | WSC_ActiveLayerProperty : WSC_LayerList;
    if (had != has)
        flags |= isPassThroughGroup(l) ? WSC_LayerTree : WSC_LayerCaches;
    else if (has)
        InvalidateLayer(id, DataStorage::ChannelSet(1, channel), false);

    // The edit target follows only on the layer it belongs to: marking the
    // mask of another layer as the target would point at a mask that may
    // not exist.
    const bool wanted = has && activate;
    if (single == id && bool(m_activeLayers.maskActivated) != wanted) {
        m_activeLayers.maskActivated = wanted ? 1 : 0;
        flags |= WSC_ActiveLayer | WSC_ActiveLayerProperty;
        if (activate) {
            m_sceneGraph->SetWorkingChannels(DataStorage::ChannelSet(1, channel), true);
            m_visibleChannels = m_sceneGraph->workingChannels;
            flags |= WSC_WorkingChannels;
        }
    }
    SendWorkSpaceChanges(flags);
}

void WorkSpace::ApplyLayerMask(const ActiveLayers& list)
{
    const unsigned id = singleId(list);
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, -1);
    if (!layer) return;
    writable(layer)->ApplyMask();
    SetLayerMask(id, Layer::MaskPtr(), PointT<int>(0, 0), false);
}

void WorkSpace::SetLayerMaskLinked(unsigned id, bool linked)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 1);
    if (!layer) return;
    writable(layer)->SetMaskLinked(linked);
    SendWorkSpaceChanges(propertyFlag(id));
}

} // namespace Document
} // namespace Qorva
