// Copy-on-write access to parts of the current document: only the objects on
// the path to the written part are copied, and the scene graph is re-pointed
// at the copies; plus the invalidation family that follows a write.
#include "document/workspace/WorkSpace.h"

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerCombinerFilter.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {

template <class T> T& WorkSpace::emptyRef()
{
    // Handed out for "none"; callers test it and never assign through it.
    static T empty;
    return empty;
}

template <class T> const shared_ptr<T>& cast_layer_ptr_ref(const shared_ptr<Layer>& layer)
{
    static const shared_ptr<T> empty;
    if (layer && qobject_cast<const T*>(layer.get()))
        // shared_ptr<T> adds nothing to its untyped base: the same holder.
        return reinterpret_cast<const shared_ptr<T>&>(layer);
    return empty;
}

template const shared_ptr<TextLayer>& cast_layer_ptr_ref<TextLayer>(const shared_ptr<Layer>&);
template const shared_ptr<ArtisticLayer>& cast_layer_ptr_ref<ArtisticLayer>(const shared_ptr<Layer>&);
template const shared_ptr<AdjustLayer>& cast_layer_ptr_ref<AdjustLayer>(const shared_ptr<Layer>&);
template const shared_ptr<LayerGroup>& cast_layer_ptr_ref<LayerGroup>(const shared_ptr<Layer>&);
template const shared_ptr<RasterLayer>& cast_layer_ptr_ref<RasterLayer>(const shared_ptr<Layer>&);

void WorkSpace::UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const DocumentPtr& doc,
                                int hint)
{
    m_sceneGraph->UpdateLayersPtr(id, layer, changed, doc, hint);
}

namespace {

// The scene graph keeps counted references to the layers, the root and the
// selection it renders, so that nothing it reads can be freed under it. Those
// references are no sharing between versions: while the objects on a path
// are made exclusive they are let go, and afterwards given back to the very
// objects they held (UpdateLayersPtr then re-points them at any copies).
class GraphHolds
{
public:
    GraphHolds(Detail::cSceneGraph* graph, const DocumentData* doc) : m_graph(graph), m_doc(doc) {}
    ~GraphHolds()
    {
        for (auto& held : m_layers)
            *held.first = shared_ptr<Layer>(const_cast<Layer*>(held.second));
        if (m_root) m_graph->rootTag = shared_ptr<LayerGroup>(const_cast<LayerGroup*>(m_root));
        if (m_selection)
            m_graph->activeSelection = shared_ptr<Selection>(const_cast<Selection*>(m_selection));
    }
    GraphHolds(const GraphHolds&) = delete;
    GraphHolds& operator=(const GraphHolds&) = delete;

    void releaseRoot()
    {
        if (!m_root && m_graph->rootTag && m_graph->rootTag.get() == m_doc->root().get()) {
            m_root = m_graph->rootTag.get();
            // The old root stays alive: a version still holds it.
            m_graph->rootTag.reset();
        }
    }
    // The layer and every group above it.
    void releasePath(unsigned id)
    {
        releaseRoot();
        std::vector<unsigned> path;
        m_doc->GetPathToLayer(id, path, /*innermostFirst=*/true);
        path.push_back(id);
        for (unsigned layerId : path) {
            const Layer* object = m_doc->GetLayer(layerId).get();
            if (!object) continue;
            if (Detail::cBaseNodeSG* node = m_graph->LayerNode(layerId)) {
                release(node->layer, object);
                release(node->initLayer, object);
            }
            if (m_graph->activeLayerId == layerId) release(m_graph->activeLayer, object);
        }
    }
    void releaseSelection(const Selection* selection)
    {
        if (!m_selection && selection && m_graph->activeSelection.get() == selection) {
            m_selection = selection;
            m_graph->activeSelection.reset();
        }
    }

private:
    void release(shared_ptr<Layer>& slot, const Layer* object)
    {
        if (slot.get() != object) return;
        m_layers.emplace_back(&slot, object);
        slot.reset();
    }

    Detail::cSceneGraph* m_graph;
    const DocumentData* m_doc;
    std::vector<std::pair<shared_ptr<Layer>*, const Layer*>> m_layers;
    const LayerGroup* m_root = nullptr;
    const Selection* m_selection = nullptr;
};

} // namespace

shared_ptr<LayerGroup>& WorkSpace::rwGetRoot(DocumentPtr& doc, int hint)
{
    if (hint <= 0) {
        m_sceneGraph->ResetRootTag();
        m_sceneGraph->GenLayersThumbnail(0, hint);
    }
    DocumentData* d = doc.data();
    {
        GraphHolds holds(m_sceneGraph, d);
        holds.releaseRoot();
        d->rwRoot().ExclusiveData();
    }
    return d->rwRoot();
}

shared_ptr<LayerGroup>& WorkSpace::rwGetGroup(DocumentPtr& doc, unsigned groupId, int hint)
{
    return groupId == 0 ? rwGetRoot(doc, hint) : rwGet<LayerGroup>(doc, groupId, hint);
}

shared_ptr<Layer>& WorkSpace::rwGetLayer(DocumentPtr& doc, unsigned id, int hint)
{
    if (!doc || id == 0 || !doc->GetLayer(id)) return emptyRef<shared_ptr<Layer>>();
    const Scriptable* old = doc->GetLayer(id).constObject();
    shared_ptr<Layer>* entry = nullptr;
    {
        GraphHolds holds(m_sceneGraph, doc.get());
        holds.releasePath(id);
        DocumentData* d = doc.data();
        d->rwRoot().ExclusiveData();
        LayerGroup* root = const_cast<LayerGroup*>(d->root().get());
        entry = &root->rwGetChild(id);
        entry->ExclusiveData();
    }
    UpdateLayersPtr(id, entry->get(), entry->constObject() != old, doc, hint);
    return *entry;
}

template <class T> shared_ptr<T>& WorkSpace::rwGet(DocumentPtr& doc, unsigned id, int hint)
{
    if (!doc || !qobject_cast<const T*>(doc->GetLayer(id).get())) return emptyRef<shared_ptr<T>>();
    return reinterpret_cast<shared_ptr<T>&>(rwGetLayer(doc, id, hint));
}

template shared_ptr<LayerGroup>& WorkSpace::rwGet<LayerGroup>(DocumentPtr&, unsigned, int);
template shared_ptr<RasterLayer>& WorkSpace::rwGet<RasterLayer>(DocumentPtr&, unsigned, int);
template shared_ptr<TextLayer>& WorkSpace::rwGet<TextLayer>(DocumentPtr&, unsigned, int);
template shared_ptr<AdjustLayer>& WorkSpace::rwGet<AdjustLayer>(DocumentPtr&, unsigned, int);
template shared_ptr<ArtisticLayer>& WorkSpace::rwGet<ArtisticLayer>(DocumentPtr&, unsigned, int);

shared_ptr<LayerGroup>& WorkSpace::rwGetParentGroup(DocumentPtr& doc, unsigned id, int hint)
{
    if (!doc || id == 0) return emptyRef<shared_ptr<LayerGroup>>();
    Helpers::FindParentVisitor finder(id);
    doc->root()->Accept(&finder);
    if (!finder.stop) return emptyRef<shared_ptr<LayerGroup>>();
    if (finder.parentId == 0) return rwGetRoot(doc, hint);
    return rwGet<LayerGroup>(doc, finder.parentId, hint);
}

shared_ptr<Selection>& WorkSpace::rwGetSelection(DocumentPtr& doc, unsigned id, int hint)
{
    if (!doc || id == 0 || !doc->GetSelection(id, false)) return emptyRef<shared_ptr<Selection>>();
    DocumentData* d = doc.data();
    // The list belongs to the now exclusive version.
    SelectionList& list = const_cast<SelectionList&>(d->selections());
    for (shared_ptr<Selection>& s : list) {
        if (s->id() != id) continue;
        const Scriptable* old = s.constObject();
        {
            GraphHolds holds(m_sceneGraph, d);
            holds.releaseSelection(s.get());
            s.ExclusiveData();
        }
        m_sceneGraph->UpdateSelectionPtr(id, s.get(), s.constObject() != old, doc, hint);
        return s;
    }
    return emptyRef<shared_ptr<Selection>>();
}

namespace {

// Replaces a shared part by its own copy (its tiles stay shared until written).
template <class Ptr> auto exclusivePart(Ptr& part) -> decltype(part.data())
{
    return part ? part.data() : nullptr;
}

} // namespace

DataStorage::PixelPlane* WorkSpace::rwRasterLayerPlane(unsigned id, int hint)
{
    shared_ptr<RasterLayer>& layer = rwGet<RasterLayer>(rwDocument(), id, hint);
    if (!layer) return nullptr;
    return exclusivePart(const_cast<RasterLayer*>(layer.get())->rwPlane());
}

TextLayer::sDataHolder* WorkSpace::rwTextLayerDataHolder(unsigned id, int hint)
{
    shared_ptr<TextLayer>& layer = rwGet<TextLayer>(rwDocument(), id, hint);
    if (!layer) return nullptr;
    return exclusivePart(const_cast<TextLayer*>(layer.get())->rwDataHolder());
}

ArtisticLayer::sDataHolder* WorkSpace::rwArtisticLayerDataHolder(unsigned id, int hint)
{
    shared_ptr<ArtisticLayer>& layer = rwGet<ArtisticLayer>(rwDocument(), id, hint);
    if (!layer) return nullptr;
    return exclusivePart(const_cast<ArtisticLayer*>(layer.get())->rwDataHolder());
}

LayerEffect* WorkSpace::rwAdjustLayerEffect(unsigned id)
{
    shared_ptr<AdjustLayer>& layer = rwGet<AdjustLayer>(rwDocument(), id, 0);
    if (!layer) return nullptr;
    shared_ptr<LayerEffect>& effect = const_cast<AdjustLayer*>(layer.get())->rwAdjustEffect();
    return effect ? effect.data() : nullptr;
}

LayerCombiner* WorkSpace::rwLayerCombiner(unsigned id)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer) return nullptr;
    // The field belongs to the layer, which is exclusive now.
    auto& combiner = const_cast<shared_ptr<LayerCombiner>&>(layer->combiner());
    return combiner ? combiner.data() : nullptr;
}

LayerCombinerFilter* WorkSpace::rwLayerCombinerFilter(unsigned id)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer) return nullptr;
    return exclusivePart(const_cast<Layer::FilterPtr&>(layer->combinerFilter()));
}

DataStorage::DataChannel* WorkSpace::rwLayerMask(unsigned id)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, -2);
    if (!layer || !layer->mask()) return nullptr;
    return exclusivePart(const_cast<Layer*>(layer.get())->rwMask());
}

LayerEffect* WorkSpace::rwLayerEffect(unsigned id, int index)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 0);
    if (!layer || index < 0 || index >= int(layer->effects().size())) return nullptr;
    auto& entry = const_cast<shared_ptr<LayerEffect>&>(layer->effects()[size_t(index)]);
    if (!entry) return nullptr;
    const LayerEffect* old = entry.get();
    entry.ExclusiveData();
    if (entry.get() != old)
        if (Detail::cBaseNodeSG* node = m_sceneGraph->LayerNode(id)) node->UpdateEffectPtr(old, entry.data());
    return entry.data();
}

DataStorage::DataChannel* WorkSpace::rwSelectionRaster(unsigned id)
{
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 0);
    if (!selection) return nullptr;
    return exclusivePart(const_cast<Selection*>(selection.get())->rwRaster());
}

const RasterLayer::PlanePtr& WorkSpace::RasterLayerPlane(unsigned id) const
{
    static const RasterLayer::PlanePtr empty;
    if (!m_document) return empty;
    const auto& layer = cast_layer_ptr_ref<RasterLayer>(m_document->GetLayer(id));
    return layer ? layer->plane() : empty;
}

const TextLayer::HolderPtr& WorkSpace::TextLayerDataHolder(unsigned id) const
{
    static const TextLayer::HolderPtr empty;
    if (!m_document) return empty;
    const auto& layer = cast_layer_ptr_ref<TextLayer>(m_document->GetLayer(id));
    return layer ? layer->dataHolder() : empty;
}

const ArtisticLayer::HolderPtr& WorkSpace::ArtisticLayerDataHolder(unsigned id) const
{
    static const ArtisticLayer::HolderPtr empty;
    if (!m_document) return empty;
    const auto& layer = cast_layer_ptr_ref<ArtisticLayer>(m_document->GetLayer(id));
    return layer ? layer->dataHolder() : empty;
}

const shared_ptr<LayerEffect>& WorkSpace::AdjustLayerEffect(unsigned id) const
{
    static const shared_ptr<LayerEffect> empty;
    if (!m_document) return empty;
    const auto& layer = cast_layer_ptr_ref<AdjustLayer>(m_document->GetLayer(id));
    return layer ? layer->adjustEffect() : empty;
}

void WorkSpace::SetMetaData(const shared_ptr<MetaData>& metaData)
{
    rwDocument().data()->SetMetaData(metaData);
}

shared_ptr<MetaDataSection>& WorkSpace::MetaData_rwGetSection(const char* path)
{
    DocumentData* doc = rwDocument().data();
    shared_ptr<MetaData> meta = doc->metaData();
    // Taken out of the document first, so that our holder is the only one
    // left of the version's tree and data() clones only what others share.
    doc->SetMetaData(shared_ptr<MetaData>());
    if (!meta) meta = shared_ptr<MetaData>(new MetaData);
    // The entry inside the tree itself: a copy of the pointer would be a
    // second holder, and writing through it would clone the section away
    // from the document.
    shared_ptr<MetaDataSection>& section = meta.data()->rwGetSection(path);
    doc->SetMetaData(meta);
    return section;
}

bool WorkSpace::MetaData_DeleteSection(const char* path)
{
    DocumentData* doc = rwDocument().data();
    shared_ptr<MetaData> meta = doc->metaData();
    if (!meta) return false;
    doc->SetMetaData(shared_ptr<MetaData>());
    const bool deleted = meta.data()->DeleteSection(path);
    doc->SetMetaData(meta);
    return deleted;
}

// --- Invalidation -----------------------------------------------------------

namespace {

void markBoundsStale(const DocumentData* doc, unsigned id, const DataStorage::ChannelSet& channels)
{
    if (!doc) return;
    const shared_ptr<Layer>& layer = doc->GetLayer(id);
    if (!layer) return;
    if (channels.flags[DataStorage::ChannelMask]) layer->SetDirtyMaskOpacityBounds();
    if (channels.flags[DataStorage::ChannelAlpha]) layer->SetDirtyOpacityBounds();
}

} // namespace

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels,
                                const tRegion<int>& region, bool dirtyBounds)
{
    if (dirtyBounds) markBoundsStale(m_document.get(), id, channels);
    m_sceneGraph->InvalidateLayer(id, channels, region);
}

void WorkSpace::InvalidateLayer(unsigned id, const tRegion<int>& region, bool dirtyBounds)
{
    InvalidateLayer(id, DataStorage::ChannelSet(m_sceneGraph->workingChannels), region, dirtyBounds);
}

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const RectT<int>& rect,
                                bool dirtyBounds)
{
    if (dirtyBounds) markBoundsStale(m_document.get(), id, channels);
    m_sceneGraph->InvalidateLayer(id, channels, rect);
}

void WorkSpace::InvalidateLayer(unsigned id, const RectT<int>& rect, bool dirtyBounds)
{
    InvalidateLayer(id, DataStorage::ChannelSet(m_sceneGraph->workingChannels), rect, dirtyBounds);
}

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, bool dirtyBounds)
{
    if (dirtyBounds) markBoundsStale(m_document.get(), id, channels);
    m_sceneGraph->InvalidateLayer(id, channels);
}

void WorkSpace::InvalidateLayer(unsigned id, bool dirtyBounds)
{
    InvalidateLayer(id, DataStorage::ChannelSet(m_sceneGraph->workingChannels), dirtyBounds);
}

namespace {

void markSelectionStale(const DocumentData* doc, unsigned id)
{
    if (!doc) return;
    if (const shared_ptr<Selection>& s = doc->GetSelection(id, false)) s->SetDirtyOpacityBounds();
}

} // namespace

void WorkSpace::InvalidateSelection(unsigned id, bool dirtyBounds)
{
    if (dirtyBounds) markSelectionStale(m_document.get(), id);
    m_sceneGraph->InvalidateSelection(id);
}

void WorkSpace::InvalidateSelection(unsigned id, const tRegion<int>& region, bool dirtyBounds)
{
    if (dirtyBounds) markSelectionStale(m_document.get(), id);
    m_sceneGraph->InvalidateSelection(id, region);
}

void WorkSpace::InvalidateSelection(unsigned id, const RectT<int>& rect, bool dirtyBounds)
{
    if (dirtyBounds) markSelectionStale(m_document.get(), id);
    m_sceneGraph->InvalidateSelection(id, rect);
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effectIndex, const DataStorage::ChannelSet& channels)
{
    m_sceneGraph->InvalidateLayerEffects(id, effectIndex, channels);
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effectIndex)
{
    InvalidateLayerEffects(id, effectIndex, DataStorage::ChannelSet(m_sceneGraph->workingChannels));
}

} // namespace Document
} // namespace Qorva
