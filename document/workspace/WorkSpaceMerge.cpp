// The edits that replace or copy whole layers: merging several layers into
// one raster layer, rasterising a text, vector or artistic layer, and
// duplicating layers of this or another document.
#include "document/workspace/LayerNameVisitors.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkspaceVisitors.h"

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/LayerGroup.h"
#include "pixels/store/DataChannel.h"

#include <QImage>

#include <algorithm>

namespace Qorva {
namespace Document {

namespace {

// Gives write access through a pointer to const without making a private copy. Pass only groups
// obtained from the rwGet calls; writing to any other would change a group that further document
// versions may share.
template <class T> T* writable(const shared_ptr<T>& p)
{
    return const_cast<T*>(p.get());
}

// Looks at direct children only; -1 when the id is not among them, even if it sits deeper in the
// tree.
int indexOfChild(const LayerGroup* group, unsigned id)
{
    const LayerGroup::ChildList& children = group->children();
    for (size_t k = 0; k < children.size(); ++k)
        if (children[k]->id() == id) return int(k);
    return -1;
}

// The composite of the listed layers alone, the first listed uppermost: a
// copy of the document over a root holding only them (shared, not copied),
// composited by a throw-away workspace that queues no previews.
RasterLayer::PlanePtr compositeOf(const DocumentData& current, const QList<unsigned>& ids)
{
    shared_ptr<DocumentData> copy(new DocumentData(current));
    // The new root starts with the children of the current one; unlinking them here leaves the
    // group of the real document as it was.
    LayerGroup* root = new LayerGroup(*current.root());
    while (!root->children().empty())
        root->UnlinkChild(root->children().front()->id());
    unsigned above = 0;
    // Runs from the last id to the first and puts each layer before the one added previously,
    // which keeps the listed order: for 5, 3, 8 it adds 8, then 3 before 8, then 5 before 3.
    // Hidden or unknown ids are skipped and leave the insertion point alone.
    for (int k = ids.size() - 1; k >= 0; --k) {
        const shared_ptr<Layer>& layer = current.GetLayer(ids[k]);
        if (!layer || !layer->IsVisible()) continue;
        root->AddChild(layer, above, InsertBefore);
        above = layer->id();
    }
    copy.data()->rwRoot() = shared_ptr<LayerGroup>(root);

    WorkSpace temporary;
    // Has to precede SetDocuments, or the throw-away workspace could queue previews for the
    // document it is given.
    temporary.SetGenerateThumbnail(false);
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(copy, QString()));
    versions.activeIndex = 0;
    temporary.SetDocuments(versions, QString(), true);
    // The plane is copied because the temporary workspace, and its pyramid with it, ends with this
    // function.
    return RasterLayer::PlanePtr(new DataStorage::PixelPlane(*temporary.SG_DataPyramid()));
}

} // namespace

// Works in one of three ways. A partial selection is composited separately and replaces its
// representative; otherwise the current composite of the document is taken, and either the visible
// top-level layers are replaced and the hidden ones kept, or the whole root is emptied. The common
// tail unlinks the members, then adds and activates the merged layer.
void WorkSpace::MergeLayer(const ActiveLayers& active, bool activeOnly, bool visibleOnly)
{
    DocumentPtr& doc = rwDocument();
    ActiveLayers list = active;
    doc->NormalizeActiveLayers(list, 0);
    if (list.layerIds.isEmpty()) return;

    if (m_sceneGraph->drawMode != Detail::cSceneGraph::DrawColor) SetWorkingChannels(doc->channelSet());

    shared_ptr<RasterLayer> merged(new RasterLayer);
    RasterLayer* r = merged.data();
    r->SetBlendChannels(doc->channelSet());
    r->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    RasterLayer::PlanePtr plane;

    const LayerGroup::ChildList& top = doc->root()->children();
    // True only when the list equals the top level in content and order: with 4, 7, 9 at the top,
    // the list 4, 7, 9 qualifies, but 4, 9 or 9, 7, 4 does not. The existing composite then serves
    // and no temporary workspace is needed.
    bool wholeRoot = activeOnly && int(top.size()) == list.layerIds.size();
    for (size_t k = 0; wholeRoot && k < top.size(); ++k)
        wholeRoot = top[k]->id() == list.layerIds[int(k)];

    std::vector<unsigned> removed;
    unsigned parentId = 0;
    unsigned reference = 0;
    eInsertMode mode = InsertBefore;

    if (activeOnly && !wholeRoot) {
        plane = compositeOf(*doc, list.layerIds);
        removed.assign(list.layerIds.begin(), list.layerIds.end());

        // The representative: the shallowest member, the later one on a tie.
        unsigned representative = 0;
        size_t bestDepth = 0;
        std::vector<const LayerGroup*> parents;
        for (unsigned id : list.layerIds) {
            // An id the document does not hold has no place to give; it is
            // only reported when the members are removed.
            if (!doc->GetLayer(id)) continue;
            doc->GetParentsToLayer(id, parents, /*innermostFirst=*/true);
            // The smaller or equal depth wins: with layer 5 two parents deep and layers 8 and 9
            // one deep, the choice goes from 5 to 8 and ends at 9. The test for 0 lets the first
            // known id in, whatever its depth.
            if (representative == 0 || parents.size() <= bestDepth) {
                representative = id;
                bestDepth = parents.size();
            }
        }
        // None of the ids is in the document, so the merge stops before a layer is removed.
        if (representative == 0) return;
        const shared_ptr<Layer>& rep = doc->GetLayer(representative);
        // The merged layer takes over the id of a layer that is still in the tree, so the members
        // must be unlinked before it is added.
        r->SetId(rep->id());
        r->SetName(rep->name());
        const LayerGroup* parent = doc->GetParentGroup(representative);
        parentId = parent ? parent->id() : 0;
        if (parent) {
            // The reference has to be a sibling that survives, since the members are gone by the
            // time of the insertion. The nearest survivor above the representative is preferred:
            // among 1, 2, 3, 4, merging 2 and 3 inserts after 1. With none above, the nearest one
            // below is used: merging 1 and 2 inserts before 3.
            const LayerGroup::ChildList& siblings = parent->children();
            const int at = indexOfChild(parent, representative);
            auto merging = [&list](unsigned id) { return list.ExistLayer(id); };
            bool found = false;
            for (int k = 0; k < at; ++k)
                if (!merging(siblings[k]->id()))
                    reference = siblings[k]->id(), mode = InsertAfter, found = true;
            if (!found && at > 0) {
                for (size_t k = at + 1; k < siblings.size() && !found; ++k)
                    if (!merging(siblings[k]->id()))
                        reference = siblings[k]->id(), mode = InsertBefore, found = true;
                if (!found) reference = 0, mode = InsertBefore;
            }
        }
    } else {
        // Copied before the tree changes and before the scene graph is cleared below, as both
        // would take the merged picture away.
        plane = RasterLayer::PlanePtr(new DataStorage::PixelPlane(*SG_DataPyramid()));
        if (visibleOnly) {
            // Index of the uppermost visible top-level layer; -1 while none has been found.
            int topmost = -1;
            for (size_t k = 0; k < top.size(); ++k) {
                if (!top[k]->IsVisible()) continue;
                if (topmost < 0) topmost = int(k);
                removed.push_back(top[k]->id());
            }
            if (!removed.empty()) {
                // The lowest visible top-level layer lends its id and name, while the position
                // comes from the uppermost one. With 10 hidden, 11 visible, 12 hidden and 13
                // visible, the result is 10, 13, 12, where 13 is now the merged layer.
                const shared_ptr<Layer>& last = doc->GetLayer(removed.back());
                r->SetId(last->id());
                r->SetName(last->name());
                // The layer just above the uppermost visible one is hidden by definition, so it is
                // still there as a reference when the merged layer is added.
                if (topmost > 0) reference = top[topmost - 1]->id(), mode = InsertAfter;
            }
            // Hidden layers survive the merge: those inside merged groups
            // become top-level layers below the merged layer, in tree order.
            Helpers::CollectHiddenLayers hidden;
            doc->root()->Accept(&hidden);
            // Starts at the same reference that the merged layer uses. As that layer is added
            // last, directly after the reference, it ends up above the layers moved here.
            unsigned previous = reference;
            for (unsigned id : hidden.ids) {
                const LayerGroup* parent = doc->GetParentGroup(id);
                // A parent with id 0 is the root: such a layer is at the top level already and
                // stays in place.
                if (parent && parent->id() != 0) {
                    shared_ptr<LayerGroup>& group = rwGetParentGroup(doc, id, -4);
                    shared_ptr<Layer> moved = writable(group)->UnlinkChild(id);
                    writable(rwGetRoot(doc, -4))->AddChild(moved, previous, InsertAfter);
                }
                // Also advanced for layers that did not move, so the next rescued layer follows
                // its predecessor in tree order.
                previous = id;
            }
        } else {
            // Counts down with the test before the decrement, so an empty list does not wrap the
            // unsigned index. The lowest visible layer gives id and name.
            for (size_t k = top.size(); k-- > 0;)
                if (top[k]->IsVisible()) {
                    r->SetId(top[k]->id());
                    r->SetName(top[k]->name());
                    break;
                }
            // Everything goes here, hidden layers included, so the list of removed ids stays empty
            // and the removal loop below has nothing to do.
            LayerGroup* root = writable(rwGetRoot(doc, 0));
            while (!root->children().empty())
                root->UnlinkChild(root->children().front()->id());
        }
        m_sceneGraph->Clear();
        parentId = 0;
    }

    for (unsigned id : removed) {
        shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, -4);
        // Reached for a listed id that the document does not hold; the other members are still
        // removed.
        if (!parent) {
            qCritical("Can't find parent group for LayerId(%d)\n", int(id));
            continue;
        }
        writable(parent)->UnlinkChild(id);
    }
    // Id 0 means that no layer lent its identity, as when nothing at the top level was visible.
    // The name is chosen after the removal, so numbers of removed layers no longer count.
    if (r->id() == 0) {
        r->SetId(doc->MakeLayerId());
        r->SetName(NextLayerName(LayerTypeRaster));
    }
    r->SetPlane(plane);
    shared_ptr<Layer> added(merged);
    internalAddLayer(added, /*activate=*/true, parentId, reference, mode);
    const int flags = m_sceneGraph->SetActiveLayer(added.get(), m_activeLayers.maskActivated, false);
    SendWorkSpaceChanges(flags | WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty);
}

// Builds a raster layer with the id, name and settings of the source and puts it into the same
// slot of the parent, so the position in the tree does not change.
void WorkSpace::RasterizeLayer(const ActiveLayers& active)
{
    DocumentPtr& doc = rwDocument();
    if (active.layerIds.size() != 1) return;
    const unsigned id = active.layerIds.front();
    // Held by value so that the original outlives any change to the tree made below.
    const shared_ptr<Layer> source = doc->GetLayer(id);
    // Only kinds with content of their own can be rasterised; a raster layer,
    // a group or an adjustment layer would be replaced by an empty plane.
    if (!source || !(source->LayerCaps() & CapsRasterize)) return;

    const bool hadMask = bool(source->mask());
    // Taken from the source before anything changes; the old preview is reused further down only
    // if it still carries this tag.
    const QString tag = genThumbnailTag(doc.get(), source.get());
    RasterLayer::PlanePtr plane(new DataStorage::PixelPlane);
    PointT<int> unused;
    // The second result is ignored because the new layer takes its offset from the source.
    source->Rasterize(*plane, unused);

    shared_ptr<RasterLayer> rasterPtr(new RasterLayer);
    RasterLayer* r = rasterPtr.data();
    r->SetId(id);
    r->SetName(source->name());
    // Clears one bounds flag and sets the other; the remaining state bits carry over.
    r->SetState((source->state() & ~std::uint32_t(StateBoundsDirty)) | StateBoundsInvalid);
    r->SetLayerLocks(source->locks());
    r->SetOffset(source->offset());
    r->SetBlendChannels(source->blendChannels());
    r->SetCombiner(source->combiner());
    for (const shared_ptr<LayerEffect>& effect : source->effects())
        r->AddEffect(effect, -1);
    r->SetPlane(plane);

    // Membership is checked on the read-only tree first, so the method can leave before it asks
    // for a writable parent, and rwGetChild below is sure to find the slot.
    const LayerGroup* oldParent = doc->GetParentGroup(id);
    if (!oldParent || indexOfChild(oldParent, id) < 0) return;
    shared_ptr<LayerGroup>& parent = rwGetParentGroup(doc, id, 1);
    if (!parent) return;
    // The new layer is given no mask, so the mask channel leaves its blend channels and the mask
    // can no longer be the active part. The old preview is not carried over in this case.
    if (hadMask) {
        DataStorage::ChannelSet channels = r->blendChannels();
        channels -= DataStorage::ChannelSet(1, DataStorage::ChannelMask);
        r->SetBlendChannels(channels);
        m_activeLayers.maskActivated = 0;
    } else {
        QImage image;
        if (source->GetThumbnail(image, /*mask=*/false, -1) && source->GetThumbnailTag(false) == tag)
            r->UpdateThumbnail(image, /*mask=*/false, genThumbnailTag(doc.get(), r));
    }
    r->InitValidation(doc.get());
    // Assigns to the existing slot instead of removing and adding, which keeps the order of the
    // siblings.
    writable(parent)->rwGetChild(id) = shared_ptr<Layer>(rasterPtr);

    int flags = singleActiveLayer() == id ? WSC_ActiveLayer | WSC_ActiveLayerProperty : WSC_LayerList;
    // The scene graph must follow the swap, as its node for this id still refers to the replaced
    // layer.
    flags |= m_sceneGraph->ChangeNodeLayerToRasterLayer(id, r);
    QImage stored;
    // A new preview is requested only when none was carried over above.
    if (!r->GetThumbnail(stored, /*mask=*/false, -1)) m_sceneGraph->GenLayersThumbnail(id, -1);
    SendWorkSpaceChanges(flags);
}

namespace {

// Moves a private copy (and its mask) by the duplication offset.
void translateCopy(Layer* layer, const PointT<int>& offset, const SizeT<int>& documentSize)
{
    if (offset.x == 0 && offset.y == 0) return;
    layer->Translate(offset, documentSize, eXFormStrategy());
    // The mask is moved separately by the same offset, so that it stays aligned with the content.
    if (layer->mask()) layer->TranslateMask(offset, documentSize, eXFormStrategy());
}

} // namespace

// Clones the listed layers of the source into this document, next to the first active layer, and
// makes the copies the new active layers. Each clone is adapted by adoptCopy before it is linked
// into the tree.
void WorkSpace::Duplicate(const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
                          const PointT<int>& offset)
{
    DocumentPtr& doc = rwDocument();
    if (!source) return;
    // Decides by identity, not by content: an equal document held in another object counts as
    // foreign, and its layers are renumbered instead of being named as duplicates.
    const bool sameDocument = source.get() == doc.get();
    ActiveLayers list = layers;
    source->NormalizeActiveLayers(list, 0);
    // Seven entries because FillMaxLayerNameId clears that many. They are needed only for layers
    // of another document.
    int counters[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!sameDocument) FillMaxLayerNameId(counters);

    unsigned destinationId = 0;
    unsigned reference = 0;
    const unsigned first = m_activeLayers.layerIds.isEmpty() ? 0 : m_activeLayers.layerIds.front();
    if (first && doc->GetLayer(first)) {
        std::uint32_t inherited = 0;
        std::uint32_t own = 0;
        doc->DetailLayerLocks(first, inherited, own);
        // Only a full lock inherited from an enclosing group matters, as the copies would land
        // inside that group; they then go to the root with no reference. A lock on the active
        // layer itself does not prevent this place.
        if (!(inherited & LockAll)) {
            const LayerGroup* parent = doc->GetParentGroup(first);
            destinationId = parent ? parent->id() : 0;
            reference = first;
        }
    }
    shared_ptr<LayerGroup>& destination = rwGetGroup(doc, destinationId, -4);
    if (!destination) {
        qCritical("ParentId(%d) isn't LayerGroup\n", int(destinationId));
        return;
    }

    FnMaxLayerId maxId;
    doc->root()->Accept(&maxId);
    // One scan gives the highest id, and nextId then counts on through all copies and their
    // children. With 12 as the highest, a group with two children gets 13, 14 and 15, and the next
    // copy gets 16.
    unsigned nextId = maxId.maxId + 1;
    QList<unsigned> created;
    // Backwards, each copy before the previous one, so the order of the list is kept. Copying 3
    // and 5 next to active layer 5 puts copy 13 before 5, then copy 14 before 13; created holds
    // 14, 13.
    for (int k = list.layerIds.size() - 1; k >= 0; --k) {
        const shared_ptr<Layer>& original = source->GetLayer(list.layerIds[k]);
        if (!original) continue;
        shared_ptr<Layer> copy(static_cast<Layer*>(original->Clone()));
        Layer* c = copy.data();
        adoptCopy(c, source, sameDocument, nextId, counters, offset);
        writable(destination)->AddChild(copy, reference, InsertBefore);
        reference = c->id();
        created.prepend(c->id());
    }

    m_activeLayers.Clear();
    m_activeLayers.layerIds = created;
    // With several copies or none there is no single active layer, and the scene graph is given
    // null.
    const Layer* single = created.size() == 1 ? doc->GetLayer(created.front()).get() : nullptr;
    const int flags = m_sceneGraph->SetActiveLayer(single, m_activeLayers.maskActivated, true);
    SendWorkSpaceChanges(flags | WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty);
}

// Adapts the children of a cloned group; together with adoptCopy it descends through nested groups
// to any depth. The caller must own the group alone.
void WorkSpace::DeepDuplicator(LayerGroup* group, const shared_ptr<DocumentData>& source, bool sameDocument,
                               unsigned& nextId, int* counters, const PointT<int>& offset)
{
    for (size_t k = 0; k < group->children().size(); ++k) {
        // The group is this copy's alone, so its slots may be written directly;
        // data() then gives the child a private copy when it is still shared.
        shared_ptr<Layer>& slot = const_cast<shared_ptr<Layer>&>(group->children()[k]);
        adoptCopy(slot.data(), source, sameDocument, nextId, counters, offset);
    }
}

void WorkSpace::adoptCopy(Layer* c, const shared_ptr<DocumentData>& source, bool sameDocument,
                          unsigned& nextId, int* counters, const PointT<int>& offset)
{
    const DocumentPtr& doc = m_document;
    // The id comes first because the previews below are requested by it, and because a clone
    // starts with the id of its original.
    c->SetId(nextId++);
    translateCopy(c, offset, doc->size());
    if (sameDocument) {
        c->SetName(LayerDuplicateName(c->name()));
    } else {
        // A foreign layer loses its own name and takes the next number from the shared counters:
        // after Layer 4 the copies become Layer 5, Layer 6 and so on.
        c->SetName(NextLayerName(c->LayerType(), counters));
        c->InitValidation(doc.get());
        m_sceneGraph->GenLayersThumbnail(c->id(), c->LayerType() == LayerTypeGroup ? -4 : -1);
        if (c->mask()) m_sceneGraph->GenLayersThumbnail(c->id(), -2);
    }
    // The same nextId and counters go down by reference, so ids and numbers stay unique across the
    // whole subtree.
    if (c->LayerType() == LayerTypeGroup)
        DeepDuplicator(static_cast<LayerGroup*>(c), source, sameDocument, nextId, counters, offset);
}

} // namespace Document
} // namespace Qorva
