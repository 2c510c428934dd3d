// The compositing graph: tree building and cache carry-over for new document
// versions, invalidation, validation into the result plane and the display
// pyramid, copy-on-write pointer updates and the preview layer.
#include "document/compositing/cSceneGraph.h"

#include "document/compositing/BuildSceneGraph.h"
#include "document/compositing/NodePixels.h"
#include "document/compositing/cBaseRasterLayerSG.h"
#include "document/compositing/cGroupLayerSG.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "pixels/store/DataChannel.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

// Keeps a tree of nodes for the current document version and composites what changed into result
// and resultPyramid. BuildTree makes the nodes and InitCache fits them to the result plane,
// reusing old caches where it can; later changes record dirt and queue Validate, which collects
// it, rebuilds that area and announces it. The number in state steers all of this: below 2 there
// is nothing to composite, 2 is a tree not yet fitted to a result, 3 a newly made result plane, 4
// a result that is out of date and 5 one that is current.
bool findIn(unsigned id, NodeList* list, NodeList*& found, int& index)
{
    for (size_t i = 0; i < list->size(); ++i) {
        cBaseNodeSG* node = (*list)[i].get();
        // A miss leaves found and index untouched. On a hit, found is the list that directly holds
        // the node, so a caller can insert or erase there.
        if (node->layerId == id && node->layer) {
            found = list;
            index = int(i);
            return true;
        }
        if (node->kind == NodeGroup && findIn(id, &static_cast<cGroupLayerSG*>(node)->children, found, index))
            return true;
    }
    return false;
}

} // namespace

// Alpha is added even when the document has none, since the nodes blend by it: a document with
// just three colour channels composites in four.
ChannelSet compositeChannels(const ChannelSet& documentChannels)
{
    ChannelSet d = documentChannels.filter(ChannelFilterColor | ChannelFilterExtra);
    d |= ChannelSet(1, ChannelAlpha);
    return d;
}

cSceneGraph::cSceneGraph(QObject* parent) : QObject(parent)
{
    // The queued connection runs Validate from the event loop, so a burst of changes is composited
    // once: the first call leaves state at 5 and the remaining ones return at once.
    connect(this, &cSceneGraph::DeferredValidate, this, &cSceneGraph::Validate, Qt::QueuedConnection);
}

cSceneGraph::~cSceneGraph()
{
    disconnect(this, nullptr, this, nullptr);
}

void cSceneGraph::markChanged()
{
    // Only a current result becomes outdated. State 3 must survive, because Validate still has to
    // replace the whole pyramid for a new plane.
    if (state == 5) state = 4;
    emit DeferredValidate();
}

// Returns flags telling the caller whether a selection came or went and whether the working
// channels were reset. An unchanged root and format take a short path that keeps the nodes and
// looks only at the selection.
int cSceneGraph::BuildTree(const shared_ptr<DocumentData>& document, unsigned selectionId,
                           const ActiveLayers& active)
{
    // An active layer exists only when exactly one is chosen; with none or several the id is 0.
    const unsigned activeId = active.layerIds.size() == 1 ? active.layerIds.front() : 0;
    const shared_ptr<Selection>& selection = document->GetSelection(selectionId, false);
    const bool sameFormat = result.size() == document->size() &&
                            result.commonType() == document->channelType() &&
                            result.channelSet(7) == compositeChannels(document->channelSet()) &&
                            result.profile() == document->profile();
    if (rootTag == document->root() && rootTag && state > 2 && sameFormat) {
        if (selection.get() == activeSelection.get()) return 0;
        // Keeps the former selection alive past the assignment below, so that InitSelection can
        // compare the two.
        const shared_ptr<Selection> previous = activeSelection;
        activeSelectionId = selectionId;
        activeSelection = selection;
        const int flags = InitSelection(document->size(), previous.get());
        if ((flags != 0 || state > 3) && state > 2) emit DeferredValidate();
        return flags;
    }

    rootTag = document->root();
    activeLayerId = activeId;
    activeLayer = activeId ? document->GetLayer(activeId) : shared_ptr<Layer>();
    const shared_ptr<Selection> previousSelection = activeSelection;
    activeSelectionId = selectionId;
    activeSelection = selection;
    int flags = InitSelection(document->size(), previousSelection.get());

    NodeList previous;
    // The old nodes must outlive the build: InitCache takes caches and pending dirt out of them,
    // and only then are they dropped.
    previous.swap(nodes);
    nodes.reserve(previous.size());
    BuildSceneGraph builder(&nodes);
    document->root()->Accept(&builder);

    if (!nodes.empty() || !previous.empty() || !document->root()->children().empty()) {
        // State 3 is left as it is, because its new plane has not been drawn yet. State 2 is moved
        // on to 3 or 4 by InitCache.
        if (state < 3)
            state = 2;
        else if (state == 5)
            state = 4;
        flags |= InitCache(document->channelSet(), document->channelType(), document->size(),
                           document->profile(), &previous);
    } else {
        // With no nodes now or before and an empty root there is nothing to draw, and Validate
        // ignores this state.
        state = 1;
    }
    previous.clear();
    return flags;
}

int cSceneGraph::InitCache(const shared_ptr<DocumentData>& document, unsigned selectionId,
                           const ActiveLayers& active)
{
    // Without a tree to refresh, one has to be built first.
    if (state < 2) return BuildTree(document, selectionId, active);
    const bool sameFormat = result.size() == document->size() &&
                            result.commonType() == document->channelType() &&
                            result.channelSet(7) == compositeChannels(document->channelSet()) &&
                            result.profile() == document->profile();
    if (rootTag == document->root() && rootTag && state > 2 && sameFormat)
        return BuildTree(document, selectionId, active); // the quick path, unchanged

    const unsigned activeId = active.layerIds.size() == 1 ? active.layerIds.front() : 0;
    rootTag = document->root();
    activeLayerId = activeId;
    activeLayer = activeId ? document->GetLayer(activeId) : shared_ptr<Layer>();
    const shared_ptr<Selection> previousSelection = activeSelection;
    activeSelectionId = selectionId;
    activeSelection = document->GetSelection(selectionId, false);
    const int flags = InitSelection(document->size(), previousSelection.get());
    // Passing nodes as its own previous list asks for a refresh in place, in which each node is
    // its own predecessor.
    return flags | InitCache(document->channelSet(), document->channelType(), document->size(),
                             document->profile(), &nodes);
}

// Fits the result plane and the nodes to a format. The plane survives if size, channels and type
// match; a different profile is merely set on it. Otherwise a new plane is made and the nodes
// start without old caches.
int cSceneGraph::InitCache(const ChannelSet& channels, ChannelType type, const SizeT<int>& size,
                           const SmartPtr<CMM::cProfile>& profile, NodeList* previous)
{
    if (state < 2) return 0;
    const ChannelSet d = compositeChannels(channels);
    ChannelSet w;
    bool wholeDirty = false;
    if (result.size() == size && result.channelSet(7) == d && result.commonType() == type) {
        w = workingChannels;
        if (state == 5 || state == 2) state = 4;
        result.setProfile(profile);
        if (!previous || previous->empty()) {
            for (const NodePtr& node : nodes)
                node->InitCache(result, nullptr, 0);
            wholeDirty = true;
        } else if (previous == &nodes) {
            for (const NodePtr& node : nodes)
                node->InitCache(result, node.get(), 0);
        } else {
            // A change in count or position dirties the whole document, since stacking affects the
            // blend. Deleting the lowest of three layers, for example, changes the count and moves
            // the other two from 1 and 2 to 0 and 1.
            bool moved = nodes.size() != previous->size();
            for (size_t i = 0; i < nodes.size(); ++i) {
                size_t j = 0;
                for (; j < previous->size(); ++j)
                    if ((*previous)[j]->layerId == nodes[i]->layerId) break;
                if (j < previous->size() && (*previous)[j]->kind == nodes[i]->kind) {
                    // The last argument is how far the node moved: from index 1 to index 3 gives
                    // 2.
                    nodes[i]->InitCache(result, (*previous)[j].get(), int(i) - int(j));
                    if (i != j) moved = true;
                } else {
                    nodes[i]->InitCache(result, nullptr, 0);
                }
            }
            // With no nodes left nobody could report dirt, so the old picture has to be cleared
            // from here.
            wholeDirty = moved || nodes.empty();
        }
    } else {
        state = 3;
        // Has to compare before result is replaced in the next step. Working channels chosen for
        // another channel set would not fit, so they fall back to the full set.
        w = result.channelSet(7) == d ? workingChannels : d;
        result = PixelPlane(d, type, size, profile);
        for (const NodePtr& node : nodes)
            node->InitCache(result, nullptr, 0);
        wholeDirty = true;
    }
    if (wholeDirty) dirty.set(RectT<int>(0, 0, size.width, size.height), d);
    int flags = 0;
    if (w.count > 0 && internalSetWorkingChannels(w)) flags = WorkingChannelsReset;
    emit DeferredValidate();
    return flags;
}

void cSceneGraph::Validate()
{
    if (state == 5 || state < 3) return;
    // Dirt passes from the bottom node upwards through the one shared dirty area, so a node can
    // react to changes beneath it.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->EvalDirty(dirty, i == 0);
    if (result.width() > 0 && result.height() > 0) dirty.clipTo(result.size());
    if (dirty.region.isEmpty()) dirty.channels.clear();
    const bool build = dirty.isSet();
    if (build) {
        // Colour is blended against the alpha beneath it, so a changed area is redrawn in every
        // channel of the result.
        dirty.channels |= result.channelSet(7);
        // Nodes blend onto what is there, so an outdated area is emptied first. In state 3 the
        // plane was newly made by InitCache and this step is skipped.
        if (state == 4) fillZero(result, dirty.channels, dirty.region);
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->BuildResult(result, dirty, i == 0, bufferMgr);
    }
    // A new plane, another profile or an empty pyramid calls for a full replacement; otherwise
    // only the levels over the dirty area are brought up to date.
    if (state == 3 || resultPyramid.profile() != result.profile() || resultPyramid.levelCount() == 0)
        resultPyramid = result;
    else if (build)
        resultPyramid.FastUpdate(result, dirty.region);
    // Dirt and state are settled before the signal goes out, so a listener that invalidates a
    // layer starts a new round instead of having its change wiped.
    dirty.clear();
    state = 5;
    emit Validated();
}

// The result plane and its pyramid stay. A next document of the same size, type and channels draws
// into that plane, wholly dirty because no previous nodes remain.
void cSceneGraph::Clear()
{
    state = 0;
    rootTag = shared_ptr<LayerGroup>();
    nodes.clear();
    // The references would keep the closed document's objects alive.
    activeLayer = shared_ptr<Layer>();
    activeSelection = shared_ptr<Selection>();
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const RectT<int>& rect)
{
    // Before state 3 there is no fitted result to update, so the request is dropped, as it is for
    // an unknown id.
    if (state <= 2 || rect.isEmpty() || channels.count == 0) return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, rect);
        markChanged();
    }
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const tRegion<int>& region)
{
    if (state <= 2 || region.isEmpty() || channels.count == 0) return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, region);
        markChanged();
    }
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels)
{
    if (state < 3 || channels.count == 0) return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, node->fullRect());
        markChanged();
    }
}

void cSceneGraph::InvalidateLayerEffects(unsigned id, int effectIndex, const ChannelSet& channels)
{
    if (state < 3 || channels.count == 0) return;
    if (cBaseNodeSG* node = LayerNode(id)) {
        node->Invalidate(channels, effectIndex);
        markChanged();
    }
}

// Inserts a preview node directly above the node with the given id, in the same list, so it is
// composited inside the same group. Does nothing for a null layer or an unknown id.
void cSceneGraph::PlaceVirtualLayer(unsigned id, const RasterLayer* layer)
{
    NodeList* list = &nodes;
    int index = 0;
    if (!layer || !FindLayerNode(id, list, index)) return;
    // Holds the node itself, not a reference into the list, because the insertion below moves
    // entries.
    const NodePtr found = (*list)[index];
    NodePtr node(new cRasterLayerSG);
    node->kind = NodeRaster;
    node->parentId = found->parentId;
    node->layerId = layer->id();
    node->layer = holdLayer(layer);
    node->initLayer = node->layer;
    list->insert(list->begin() + index + 1, node);
    node->InitCache(result, nullptr, 0);
    // The preview takes over the active role from the layer it sits on; ClearVirtualLayer hands it
    // back to the node below.
    if (activeLayerId == found->layerId && activeLayerId != 0) {
        activeLayerId = layer->id();
        activeLayer = node->layer;
    }
    markChanged();
}

void cSceneGraph::ClearVirtualLayer(const RasterLayer* layer)
{
    NodeList* list = &nodes;
    int index = 0;
    if (!layer || !FindLayerNode(layer->id(), list, index)) return;
    // Keeps the removed node alive, since its rectangle may still be needed after the erase.
    const NodePtr virtualNode = (*list)[index];
    const NodePtr below = index > 0 ? (*list)[index - 1] : NodePtr();
    if (activeLayerId == layer->id() && below) {
        activeLayerId = below->layerId;
        activeLayer = below->layer;
    }
    list->erase(list->begin() + index);
    const ChannelSet all = result.channelSet(7);
    if (below) {
        // Redrawing the neighbour beneath over its full rectangle also removes the preview's
        // pixels.
        InvalidateLayer(below->layerId, all);
        return;
    }
    // Nothing below in its list: the area the preview covered is rebuilt
    // from what remains.
    if (virtualNode->parentId != 0) {
        if (cBaseNodeSG* group = LayerNode(virtualNode->parentId))
            group->Invalidate(all, virtualNode->fullRect());
    } else {
        dirty.add(tRegion<int>(virtualNode->fullRect()), all);
    }
    if (state > 2) markChanged();
}

// Swaps the node at its place in the list for a raster node that starts with no old cache. Returns
// WorkingChannelsReset if the working channels changed, otherwise 0.
int cSceneGraph::ChangeNodeLayerToRasterLayer(unsigned id, const RasterLayer* layer)
{
    NodeList* list = &nodes;
    int index = 0;
    if (!layer || !FindLayerNode(id, list, index)) return 0;
    activeLayerId = id;
    if (id != 0) activeLayer = holdLayer(layer);
    const NodePtr old = (*list)[index];
    NodePtr node(new cRasterLayerSG);
    node->kind = NodeRaster;
    node->parentId = old->parentId;
    node->layerId = layer->id();
    node->layer = holdLayer(layer);
    node->initLayer = node->layer;
    (*list)[index] = node;
    node->InitCache(result, nullptr, 0);
    // Even if the set stays the same, accepting it returns the draw mode to DrawColor and empties
    // extraDirty.
    const bool changed = internalSetWorkingChannels(workingChannels);
    if (state == 5 || state == 2) state = 4;
    emit DeferredValidate();
    return changed ? WorkingChannelsReset : 0;
}

// Points the nodes of a changed layer and of its parent groups to their new objects. No dirt is
// recorded here; that is left to the InvalidateLayer calls.
void cSceneGraph::UpdateLayersPtr(unsigned id, const Layer* layer, bool changed,
                                  const shared_ptr<DocumentData>& document, int thumbnailMode)
{
    if (state < 2) return;
    if (changed && layer) {
        std::vector<const Layer*> chain{layer};
        std::vector<const LayerGroup*> parents;
        document->GetParentsToLayer(id, parents, true);
        chain.insert(chain.end(), parents.begin(), parents.end());
        for (const Layer* l : chain) {
            if (activeLayerId != 0 && l->id() == activeLayerId) activeLayer = holdLayer(l);
            if (cBaseNodeSG* node = LayerNode(l->id())) {
                // A node that already holds this object ends the walk, as the rest of the chain is
                // then taken to be up to date.
                if (node->layer.get() == l) break;
                node->layer = holdLayer(l);
            }
        }
        // Following the new root keeps the short path of BuildTree open. An empty tag closes it,
        // so the next BuildTree makes a new tree.
        rootTag = rootTag && thumbnailMode > 0 ? document->root() : shared_ptr<LayerGroup>();
    } else if (thumbnailMode <= 0) {
        rootTag = shared_ptr<LayerGroup>();
    }
}

void cSceneGraph::UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
                                     const shared_ptr<DocumentData>&, int)
{
    if (changed && id == activeSelectionId)
        activeSelection = shared_ptr<Selection>(const_cast<Selection*>(selection));
}

void cSceneGraph::UpdateInitLayerPtr()
{
    for (const NodePtr& node : nodes)
        node->UpdateInitLayerPtr();
}

cBaseNodeSG* cSceneGraph::LayerNode(unsigned id) const
{
    for (const NodePtr& node : nodes)
        if (cBaseNodeSG* hit = node->LayerNode(id)) return hit;
    return nullptr;
}

// A non-null list limits the search to that list and its subgroups; null searches the whole tree.
// On success list is replaced by the one that holds the node.
bool cSceneGraph::FindLayerNode(unsigned id, NodeList*& list, int& index) const
{
    NodeList* start = list ? list : const_cast<NodeList*>(&nodes);
    return findIn(id, start, list, index);
}

void cSceneGraph::SetProfile(const SmartPtr<CMM::cProfile>& profile)
{
    if (state < 2) return;
    // Compared before the new profile is set. Leaving state 5 lets Validate run even without dirt:
    // it then skips the build but replaces the pyramid because the profiles differ.
    if (state == 5 && profile != result.profile()) state = 4;
    result.setProfile(profile);
    if (state > 2) emit DeferredValidate();
}

bool cSceneGraph::SetWorkingChannels(const ChannelSet& channels, bool validateNow)
{
    const ChannelSet w = channels.filter(ChannelFilterColor | ChannelFilterExtra);
    // False covers both an unchanged and a refused set; either way nothing needs redrawing.
    if (w == workingChannels || !internalSetWorkingChannels(w)) return false;
    if (state == 5) state = 4;
    if (validateNow && state > 2) emit DeferredValidate();
    return true;
}

// Accepts colour channels of the result's colour space, with or without extras, or exactly one
// extra on its own. A refused set leaves the working channels and draw mode as they were. The
// result tells whether the stored set changed.
bool cSceneGraph::internalSetWorkingChannels(const ChannelSet& channels)
{
    ChannelSet w = channels.filter(ChannelFilterColor | ChannelFilterExtra);
    const ChannelSet colours = w.filter(ChannelFilterColor);
    const ChannelSet extras = w.filter(ChannelFilterExtra);
    const ChannelSet all = result.channelSet(7);
    if (colours.count > 0) {
        if (colours.incompleteColorSpace() != all.colorSpace()) {
            qCritical("Set working channels from different color space ( old: %d, new: %d)\n",
                      int(all.colorSpace()), int(colours.incompleteColorSpace()));
            return false;
        }
    } else {
        if (extras.count == 0) {
            qCritical("Set empty working channels\n");
            return false;
        }
        if (extras.count > 1) {
            qCritical("Working extra channels must be one\n");
            return false;
        }
        // A single mask, alpha or selection channel is shown through the
        // extra overlay; until it is drawn, the composite stays on screen.
        w = all;
    }
    const bool changed = w != workingChannels;
    drawMode = DrawColor;
    workingChannels = w;
    extraDirty.SetEmpty();
    return changed;
}

// Prepares the overlay for the current selection and marks what must be redrawn. The flag is
// returned only when a selection comes or goes, not when one replaces another.
int cSceneGraph::InitSelection(const SizeT<int>& size, const Selection* previous)
{
    const RectT<int> whole(0, 0, size.width, size.height);
    if (activeSelection) {
        const Selection* comparison = nullptr;
        if (selectionPyramid.size(true) == size) {
            // Only two versions of the same selection on an overlay of unchanged size are
            // compared; in all other cases comparison stays null and the whole overlay is dirty.
            if (previous && previous->id() == activeSelection->id()) comparison = previous;
        } else {
            DataPyramid fresh(ChannelSet(1, ChannelSelection), ChannelTypeUInt8, size);
            selectionPyramid.swap(fresh);
            selectionFilled = false;
        }
        restoreSelectionDirty(comparison);
        return previous ? 0 : SelectionAppeared;
    }
    if (!previous) return 0;
    // The selection is gone, so the whole overlay must be redrawn without it.
    const SizeT<int> overlay = selectionPyramid.size(true);
    selectionDirty.SetEmpty();
    selectionDirty.Include(RectT<int>(0, 0, overlay.width, overlay.height));
    if (state == 5 || state == 2) state = 4;
    return SelectionAppeared;
}

void cSceneGraph::restoreSelectionDirty(const Selection* previous)
{
    const SizeT<int> overlay = selectionPyramid.size(true);
    const RectT<int> whole(0, 0, overlay.width, overlay.height);
    if (previous && activeSelection) {
        const DataChannel* before = previous->Raster().constData();
        const DataChannel* now = activeSelection->Raster().constData();
        if (before == now) return;
        if (state == 5 || state == 2) state = 4;
        if (before && now && previous->offset() == activeSelection->offset()) {
            tRegion<int> diff;
            before->fastAddDifferences(*now, diff);
            // Differences come in the raster's own coordinates: a rectangle at (10, 10) with
            // offset (100, 50) is marked at (110, 60). With unequal offsets the rasters do not
            // line up, so everything is marked.
            includeRegion(selectionDirty, diff.translated(activeSelection->offset()));
        } else {
            selectionDirty.Include(whole);
        }
        return;
    }
    selectionDirty.Include(whole);
    // An overlay of size zero yields no dirt and leaves the state alone.
    if (!selectionDirty.isEmpty() && (state == 5 || state == 2)) state = 4;
}

int cSceneGraph::DrawExtraMode() const
{
    if (drawMode == DrawLayerExtra) {
        // The mask wins when both mask and alpha are working channels; 4 is the answer when
        // neither is, or in any other draw mode than the two tested.
        if (workingChannels.flags[ChannelMask]) return maskExtraMode;
        if (workingChannels.flags[ChannelAlpha]) return alphaExtraMode;
        return 4;
    }
    if (drawMode == DrawSelection) return selectionExtraMode;
    return 4;
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
