// The elementary edits of the layer tree, the active state and the stored
// selections. Each writes through the copy-on-write accessors, keeps the
// workspace's cached active state in step and announces what changed.
#include "document/workspace/WorkSpace.h"

#include "document/compositing/cSceneGraph.h"
#include "pixels/store/DataChannel.h"

#include <QImage>

#include <algorithm>

namespace Qorva {
namespace Document {

unsigned WorkSpace::singleActiveLayer() const
{
    return m_activeLayers.layerIds.size() == 1 ? m_activeLayers.layerIds.front() : 0;
}

WorkSpaceChangeFlags WorkSpace::propertyFlag(unsigned id) const
{
    return id != 0 && id == singleActiveLayer() ? WSC_ActiveLayerProperty : WSC_LayerList;
}

namespace {

// The object behind a pointer that an accessor made exclusive for writing.
template <class T> T* writable(const shared_ptr<T>& p)
{
    return const_cast<T*>(p.get());
}

const Layer* layerOf(const DocumentData* doc, unsigned id)
{
    return doc && id ? doc->GetLayer(id).get() : nullptr;
}

} // namespace

unsigned WorkSpace::internalAddLayer(shared_ptr<Layer>& layer, bool activate, unsigned parentId,
                                     unsigned referenceId, eInsertMode mode)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<LayerGroup>& parent = rwGetGroup(doc, parentId, -4);
    if (!layer || !parent) {
        qCritical("ParentId(%d) isn't LayerGroup\n", int(parentId));
        return 0;
    }
    Layer* added = layer.data();
    if (added->id() == 0) added->SetId(doc->MakeLayerId());
    added->InitValidation(doc.get());
    QImage image;
    if (!added->GetThumbnail(image, /*mask=*/false, -1))
        m_sceneGraph->GenLayersThumbnail(added->id(), added->LayerType() == LayerTypeGroup ? -4 : -1);
    if (added->mask() && !added->GetThumbnail(image, /*mask=*/true, -1))
        m_sceneGraph->GenLayersThumbnail(added->id(), -2);
    const_cast<LayerGroup*>(parent.get())->AddChild(layer, referenceId, mode);
    WorkSpaceChangeFlags flags = WSC_LayerTree | WSC_LayerList;
    if (activate) {
        m_activeLayers.SetSingleActiveLayer(added->id());
        flags = WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty;
    }
    SendWorkSpaceChanges(flags);
    return added->id();
}

void WorkSpace::RemoveLayer(const ActiveLayers& layers)
{
    DocumentPtr& doc = rwDocument();
    ActiveLayers list = layers;
    doc->NormalizeActiveLayers(list, 0);
    const unsigned reference = list.layerIds.isEmpty() ? 0 : list.layerIds.front();

    // The next active layer: below the reference in the root, else above it.
    unsigned chosen = 0;
    bool found = false;
    const LayerGroup::ChildList& top = doc->root()->children();
    for (size_t k = 0; k < top.size(); ++k) {
        if (top[k]->id() != reference) continue;
        for (size_t j = k + 1; j < top.size() && !found; ++j)
            if (!list.ExistLayer(top[j]->id())) chosen = top[j]->id(), found = true;
        for (size_t j = k; j-- > 0 && !found;)
            if (!list.ExistLayer(top[j]->id())) chosen = top[j]->id(), found = true;
        if (!found) found = true, chosen = 0; // the root group itself
        break;
    }

    for (unsigned id : list.layerIds) {
        shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, -4);
        if (!parent) {
            qCritical("Can't find parent group for LayerId(%d)\n", int(id));
            continue;
        }
        const_cast<LayerGroup*>(parent.get())->UnlinkChild(id);
    }
    if (chosen == 0 && !doc->root()->children().empty()) chosen = doc->root()->children().front()->id();
    if (chosen)
        m_activeLayers.SetSingleActiveLayer(chosen);
    else
        m_activeLayers.Clear();
    const int flags =
        m_sceneGraph->SetActiveLayer(layerOf(doc.get(), chosen), m_activeLayers.maskActivated, false);
    SendWorkSpaceChanges(flags | WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty);
}

void WorkSpace::RemoveLayer(unsigned id, bool withContents)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<LayerGroup>& parentRef = rwGetParentGroup(doc, id, -4);
    if (!parentRef) {
        qCritical("Can't find parent group for LayerId(%d)\n", int(id));
        return;
    }
    LayerGroup* parent = const_cast<LayerGroup*>(parentRef.get());
    bool chosen = false;
    unsigned next = 0;
    unsigned reference = 0;
    int mode = InsertBefore;
    if (m_activeLayers.ExistLayer(id)) {
        chosen = true;
        const LayerGroup::ChildList& children = parent->children();
        for (size_t k = 0; k < children.size(); ++k) {
            if (children[k]->id() != id) continue;
            if (k + 1 < children.size()) {
                next = reference = children[k + 1]->id();
                mode = InsertBefore;
            } else if (k > 0) {
                next = reference = children[k - 1]->id();
                mode = InsertAfter;
            } else {
                next = parent->id();
            }
            break;
        }
    }
    shared_ptr<Layer> removed = parent->UnlinkChild(id);
    if (removed && !withContents && removed->LayerType() == LayerTypeGroup) {
        // The children take the group's place in their order; the group
        // itself leaves the document with no further change.
        const LayerGroup::ChildList children = static_cast<const LayerGroup*>(removed.get())->children();
        for (const shared_ptr<Layer>& child : children) {
            parent->AddChild(child, reference, mode);
            reference = child->id();
            mode = InsertAfter;
        }
    }
    int flags = WSC_LayerTree | WSC_LayerList;
    if (chosen) {
        if (next == 0 && !doc->root()->children().empty()) next = doc->root()->children().front()->id();
        if (next)
            m_activeLayers.SetSingleActiveLayer(next);
        else
            m_activeLayers.Clear();
        flags = m_sceneGraph->SetActiveLayer(layerOf(doc.get(), next), m_activeLayers.maskActivated, false) |
                WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty;
    }
    SendWorkSpaceChanges(flags);
}

namespace {

// Whether target is id itself or lies inside the layer id.
bool isSelfOrInside(const DocumentData* doc, unsigned id, unsigned target)
{
    if (id == 0 || target == 0) return false;
    if (id == target) return true;
    std::vector<unsigned> path;
    doc->GetPathToLayer(target, path, /*innermostFirst=*/true);
    return std::find(path.begin(), path.end(), id) != path.end();
}

} // namespace

bool WorkSpace::relinkLayer(DocumentPtr& doc, unsigned id, unsigned newParentId, unsigned referenceId,
                            eInsertMode mode)
{
    shared_ptr<LayerGroup>& from = rwGetParentGroup(doc, id, -4);
    if (!from) {
        qCritical("Can't find parent group for LayerId(%d)\n", int(id));
        return false;
    }
    shared_ptr<Layer> moved = writable(from)->UnlinkChild(id);
    // The new parent may have been copied on the way to the old one.
    writable(rwGetGroup(doc, newParentId, -4))->AddChild(moved, referenceId, mode);
    return true;
}

void WorkSpace::MoveLayer(const ActiveLayers& layers, unsigned newParentId, unsigned referenceId,
                          eInsertMode mode)
{
    DocumentPtr& doc = rwDocument();
    ActiveLayers list = layers;
    doc->NormalizeActiveLayers(list, newParentId);
    for (unsigned id : list.layerIds) {
        if (isSelfOrInside(doc.get(), id, newParentId)) {
            // Moving a group into itself would cut it out of the tree.
            qCritical("MoveLayer: LayerId(%d) can't be moved into NewParentId(%d)\n", int(id),
                      int(newParentId));
            return;
        }
    }
    shared_ptr<LayerGroup>& parentRef = rwGetGroup(doc, newParentId, -4);
    if (!parentRef) {
        qCritical("NewParentId(%d) isn't LayerGroup\n", int(newParentId));
        return;
    }
    eInsertMode insertMode = mode;
    unsigned reference = referenceId;
    for (unsigned id : list.layerIds) {
        if (!relinkLayer(doc, id, newParentId, reference, insertMode)) continue;
        reference = id;
        insertMode = InsertAfter;
    }
    SendWorkSpaceChanges(WSC_LayerTree | WSC_LayerList);
}

void WorkSpace::MoveLayer(unsigned id, unsigned newParentId, unsigned referenceId, eInsertMode mode)
{
    DocumentPtr& doc = rwDocument();
    if (isSelfOrInside(doc.get(), id, newParentId)) {
        qCritical("MoveLayer: LayerId(%d) can't be moved into NewParentId(%d)\n", int(id), int(newParentId));
        return;
    }
    if (!doc->GetLayer(id)) {
        // Checked before anything is taken for writing: a refused move must
        // not leave a copied version behind as an empty undo step.
        qCritical("Can't find parent group for LayerId(%d)\n", int(id));
        return;
    }
    shared_ptr<LayerGroup>& parentRef = rwGetGroup(doc, newParentId, -4);
    if (!parentRef) {
        qCritical("NewParentId(%d) isn't LayerGroup\n", int(newParentId));
        return;
    }
    if (!relinkLayer(doc, id, newParentId, referenceId, mode)) return;
    SendWorkSpaceChanges(WSC_LayerTree | WSC_LayerList);
}

void WorkSpace::SetLayerName(unsigned id, const QString& name)
{
    shared_ptr<Layer>& layer = rwGetLayer(rwDocument(), id, 1);
    if (!layer) return;
    writable(layer)->SetName(name);
    SendWorkSpaceChanges(propertyFlag(id));
}

void WorkSpace::SetLayerLocks(unsigned id, std::uint32_t locks)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 1);
    if (!layer) return;
    const std::uint32_t old = layer->locks();
    writable(layer)->SetLayerLocks(locks);
    WorkSpaceChangeFlags flags = WSC_LayerList;
    const unsigned single = singleActiveLayer();
    if (id == single) {
        flags = WSC_ActiveLayerProperty;
    } else if (single && ((old | locks) & LockAll)) {
        std::vector<unsigned> path;
        doc->GetPathToLayer(single, path, /*innermostFirst=*/true);
        if (std::find(path.begin(), path.end(), id) != path.end())
            flags = WSC_LayerList | WSC_ActiveLayerProperty;
    }
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetLayerCommonVisible(unsigned id, bool visible)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<Layer>& layer = rwGetLayer(doc, id, 0);
    if (!layer) return;
    writable(layer)->SetCommonVisible(visible);
    const unsigned single = singleActiveLayer();
    WorkSpaceChangeFlags flags = WSC_LayerList;
    if (single && id == single) {
        flags = WSC_ActiveLayer;
    } else if (single) {
        std::vector<unsigned> path;
        doc->GetPathToLayer(single, path, /*innermostFirst=*/true);
        if (std::find(path.begin(), path.end(), id) != path.end()) {
            flags = WSC_LayerList | WSC_ActiveLayer;
        } else if (const Layer* active = layerOf(doc.get(), single);
                   active && active->LayerType() == LayerTypeGroup) {
            // A hidden or shown child can switch the active group's effective
            // visibility against the version the transaction started from.
            const Layer* before = layerOf(m_transactionStart.get(), single);
            if (!before || before->IsVisible() != active->IsVisible()) flags |= WSC_ActiveLayer;
        }
    }
    SendWorkSpaceChanges(flags | WSC_LayerTree);
}

void WorkSpace::SetLayerCommonVisible(const ActiveLayers& layers, bool visible)
{
    if (m_activeLayers.layerIds.size() < 2) {
        if (const unsigned single = singleActiveLayer()) SetLayerCommonVisible(single, visible);
        return;
    }
    DocumentPtr& doc = rwDocument();
    for (unsigned id : layers.layerIds) {
        const Layer* layer = layerOf(doc.get(), id);
        if (!layer || bool(layer->state() & StateVisible) == visible) continue;
        writable(rwGetLayer(doc, id, 0))->SetCommonVisible(visible);
    }
    SendWorkSpaceChanges(WSC_LayerTree | WSC_LayerList);
}

void WorkSpace::SetActiveLayers(const ActiveLayers& active)
{
    if (active == m_activeLayers) return;
    ClearRestoreDocumentState();
    m_activeLayers = active;
    const int flags = m_sceneGraph->SetActiveLayer(layerOf(m_document.get(), singleActiveLayer()),
                                                   m_activeLayers.maskActivated, true);
    SendWorkSpaceChanges(flags | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow);
}

void WorkSpace::SetSingleActiveLayer(unsigned id)
{
    if (id == 0) {
        if (!m_activeLayers.layerIds.isEmpty()) SetActiveLayers(ActiveLayers());
        return;
    }
    if (singleActiveLayer() == id && m_activeLayers.maskActivated == 0) return;
    ClearRestoreDocumentState();
    m_activeLayers.SetSingleActiveLayer(id);
    const int flags = m_sceneGraph->SetActiveLayer(layerOf(m_document.get(), id), 0, true);
    SendWorkSpaceChanges(flags | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow);
}

void WorkSpace::SetMaskActivated(int on)
{
    const unsigned single = singleActiveLayer();
    if (!single || bool(on) == bool(m_activeLayers.maskActivated)) return;
    const Layer* layer = layerOf(m_document.get(), single);
    if (!layer || (on && !layer->mask())) return;
    m_activeLayers.maskActivated = on;
    const DataStorage::ChannelSet& working = m_sceneGraph->workingChannels;
    WorkSpaceChangeFlags flags = WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow;
    if (working.count == 1) {
        const bool backToColour =
            on ? (working.flags[DataStorage::ChannelAlpha] || working.flags[DataStorage::ChannelSelection])
               : bool(working.flags[DataStorage::ChannelMask]);
        if (backToColour && m_document) {
            m_sceneGraph->SetWorkingChannels(m_document->channelSet(), true);
            m_visibleChannels = m_sceneGraph->workingChannels;
            flags = WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow;
        }
    } else if (on) {
        m_sceneGraph->SetActiveLayer(layer, on, false);
        m_sceneGraph->SetWorkingChannels(DataStorage::ChannelSet(1, DataStorage::ChannelMask), true);
        m_visibleChannels = m_sceneGraph->workingChannels;
        flags = WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow;
    }
    SendWorkSpaceChanges(flags);
}

void WorkSpace::SetWorkingChannels(const DataStorage::ChannelSet& channels)
{
    if (!m_sceneGraph->SetWorkingChannels(channels, true)) return;
    const int mask = m_sceneGraph->workingChannels.flags[DataStorage::ChannelMask] ? 1 : 0;
    WorkSpaceChangeFlags flags = WSC_WorkingChannels | WSC_AnnounceNow;
    if (mask != (m_activeLayers.maskActivated ? 1 : 0)) {
        m_activeLayers.maskActivated = mask;
        flags = WSC_WorkingChannels | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_AnnounceNow;
    }
    SendWorkSpaceChanges(flags);
}

// --- Selections -------------------------------------------------------------

unsigned WorkSpace::AddSelection(shared_ptr<Selection>& selection, bool activate, unsigned referenceId,
                                 eInsertMode mode)
{
    DocumentPtr& doc = rwDocument();
    Selection* added = selection.data();
    if (added->id() == 0) added->SetId(doc->MakeSelectionId());
    added->InitValidation(doc.get());
    QImage image;
    if (!added->GetThumbnail(image, -1)) m_sceneGraph->GenOthersThumbnail(ThumbnailSelection, added->id());
    doc.data()->AddSelection(selection, referenceId, mode);
    int flags = WSC_SelectionList;
    if (activate) {
        m_activeSelection = added->id();
        m_reselect = 0;
        flags = m_sceneGraph->SetActiveSelection(added, true) | WSC_SelectionList |
                WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty;
    }
    SendWorkSpaceChanges(flags);
    return added->id();
}

void WorkSpace::RemoveSelection(unsigned id)
{
    DocumentPtr& doc = rwDocument();
    doc.data()->UnlinkSelection(id);
    int flags = WSC_SelectionList;
    if (id == m_activeSelection) {
        m_activeSelection = 0;
        flags = m_sceneGraph->SetActiveSelection(nullptr, true) | WSC_SelectionList |
                WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty;
    }
    if (id == m_reselect) m_reselect = 0;
    SendWorkSpaceChanges(flags);
}

void WorkSpace::TranslateSelection(unsigned id, const PointT<int>& offset)
{
    DocumentPtr& doc = rwDocument();
    shared_ptr<Selection>& selection = rwGetSelection(doc, id, 0);
    if (!selection) return;
    writable(selection)->Translate(offset, doc->size(), eXFormStrategy());
    if (id != m_activeSelection) return;
    InvalidateSelection(id, false);
    SendWorkSpaceChanges(WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty);
}

void WorkSpace::SetSelectionRaster(unsigned id, const Selection::RasterPtr& raster)
{
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 0);
    if (!selection) return;
    writable(selection)->SetRaster(raster);
    InvalidateSelection(id, false);
    SendWorkSpaceChanges(id == m_activeSelection ? WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty
                                                 : WSC_SelectionList);
}

void WorkSpace::SetSelectionLocked(unsigned id, bool locked)
{
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 1);
    if (!selection) return;
    writable(selection)->SetLocked(locked);
    SendWorkSpaceChanges(id == m_activeSelection ? WSC_ActiveSelectionProperty : WSC_SelectionList);
}

void WorkSpace::SetSelectionName(unsigned id, const QString& name)
{
    shared_ptr<Selection>& selection = rwGetSelection(rwDocument(), id, 1);
    if (!selection) return;
    writable(selection)->SetName(name);
    SendWorkSpaceChanges(id == m_activeSelection ? WSC_ActiveSelectionProperty : WSC_SelectionList);
}

void WorkSpace::SetActiveSelection(unsigned id)
{
    if (id == m_activeSelection) return;
    m_reselect = id == 0 ? m_activeSelection : 0;
    m_activeSelection = id;
    int flags;
    if (InTransaction()) {
        rwDocument().data()->SetActiveSelection(id);
        flags = WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty;
    } else {
        // The active selection travels with the version without being a
        // change of it: the document counts as changed from here on.
        m_clean = nullptr;
        flags = WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty | WSC_CurrentVersion;
    }
    const Selection* selection = m_document ? m_document->GetSelection(id, false).get() : nullptr;
    flags |= m_sceneGraph->SetActiveSelection(id ? selection : nullptr, true);
    SendWorkSpaceChanges(flags | WSC_AnnounceNow);
}

namespace {

// The active selection (or the one to reselect) when it exists and is not
// locked, else the first unlocked selection of the list; 0 when none.
unsigned unlockedTarget(const DocumentData* doc, unsigned active, unsigned reselect)
{
    const unsigned candidate = active ? active : reselect;
    if (const shared_ptr<Selection>& s = doc->GetSelection(candidate, false); s && !s->isLocked())
        return candidate;
    for (const shared_ptr<Selection>& s : doc->selections())
        if (!s->isLocked()) return s->id();
    return 0;
}

} // namespace

void WorkSpace::Duplicate(const shared_ptr<Selection>& source, const PointT<int>& offset, bool activate)
{
    DocumentPtr& doc = rwDocument();
    const unsigned target = unlockedTarget(doc.get(), m_activeSelection, m_reselect);
    const PointT<int> at(source->offset().x + offset.x, source->offset().y + offset.y);
    if (!target) {
        shared_ptr<Selection> created(new Selection);
        created.data()->SetName(NextSelectionName());
        created.data()->SetOffset(at);
        created.data()->SetRaster(source->Raster());
        AddSelection(created, activate, 0, InsertBefore);
        return;
    }
    shared_ptr<Selection>& selection = rwGetSelection(doc, target, 0);
    Selection* s = writable(selection);
    s->SetOffset(at);
    s->SetRaster(source->Raster());
    s->InitValidation(doc.get());
    m_sceneGraph->GenOthersThumbnail(ThumbnailSelection, target);
    if (target == m_activeSelection) {
        InvalidateSelection(target, false);
        SendWorkSpaceChanges(WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty);
    } else if (activate) {
        m_reselect = 0;
        m_activeSelection = target;
        SendWorkSpaceChanges(m_sceneGraph->SetActiveSelection(s, true) | WSC_ActiveSelectionContent |
                             WSC_ActiveSelectionProperty);
    }
}

DataStorage::DataChannel* WorkSpace::CreateSelectionRaster(Selection*& out, bool activate, bool reuseActive)
{
    DocumentPtr& doc = rwDocument();
    const unsigned candidate = m_activeSelection ? m_activeSelection : m_reselect;
    const shared_ptr<Selection>& candidateSel = doc->GetSelection(candidate, false);
    const bool lockedCandidate = candidateSel && candidateSel->isLocked() && reuseActive && m_activeSelection;
    DataStorage::DataChannel* raster = nullptr;
    auto newRaster = [&doc]() {
        return Selection::RasterPtr(new DataStorage::DataChannel(doc->size(), DataStorage::ChannelTypeUInt8));
    };
    if (lockedCandidate) {
        // A locked active selection is never drawn into: an unlocked copy is.
        shared_ptr<Selection> clone(static_cast<Selection*>(candidateSel->Clone()));
        Selection* c = clone.data();
        c->SetId(0);
        c->SetName(NextSelectionName());
        c->SetLocked(false);
        c->UpdateThumbnail(QImage(), QString());
        c->rwRaster().data();
        AddSelection(clone, activate, 0, InsertBefore);
        out = c;
        raster = c->rwRaster().data();
    } else if (const unsigned target = unlockedTarget(doc.get(), m_activeSelection, m_reselect)) {
        shared_ptr<Selection>& selection = rwGetSelection(doc, target, 0);
        Selection* s = writable(selection);
        out = s;
        if (reuseActive && target == m_activeSelection && s->Raster()) {
            raster = s->rwRaster().data();
            InvalidateSelection(target, false);
            SendWorkSpaceChanges(WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty);
        } else {
            s->SetOffset(PointT<int>(0, 0));
            s->SetRaster(newRaster());
            raster = s->rwRaster().data();
            int flags = 0;
            if (target == m_activeSelection) {
                InvalidateSelection(target, false);
                flags = WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty;
            } else if (activate) {
                m_reselect = 0;
                m_activeSelection = target;
                flags = m_sceneGraph->SetActiveSelection(s, true) | WSC_ActiveSelectionContent |
                        WSC_ActiveSelectionProperty;
                m_sceneGraph->GenOthersThumbnail(ThumbnailSelection, target);
            }
            SendWorkSpaceChanges(flags);
        }
    } else {
        shared_ptr<Selection> created(new Selection);
        Selection* c = created.data();
        c->SetName(NextSelectionName());
        c->SetRaster(newRaster());
        AddSelection(created, activate, 0, InsertBefore);
        out = c;
        raster = c->rwRaster().data();
    }
    if (out) out->SetDirtyOpacityBounds();
    return raster;
}

} // namespace Document
} // namespace Qorva
