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

#include <algorithm>

namespace Qorva {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

bool findIn(unsigned id, NodeList* list, NodeList*& found, int& index)
{
    for (size_t i = 0; i < list->size(); ++i) {
        cBaseNodeSG* node = (*list)[i].get();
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

ChannelSet compositeChannels(const ChannelSet& documentChannels)
{
    ChannelSet d = documentChannels.filter(ChannelFilterColor | ChannelFilterExtra);
    d |= ChannelSet(1, ChannelAlpha);
    return d;
}

cSceneGraph::cSceneGraph(QObject* parent) : QObject(parent)
{
    connect(this, &cSceneGraph::DeferredValidate, this, &cSceneGraph::Validate, Qt::QueuedConnection);
}

cSceneGraph::~cSceneGraph()
{
    disconnect(this, nullptr, this, nullptr);
}

void cSceneGraph::markChanged()
{
    if (state == 5) state = 4;
    emit DeferredValidate();
}

int cSceneGraph::BuildTree(const shared_ptr<DocumentData>& document, unsigned selectionId,
                           const ActiveLayers& active)
{
    const unsigned activeId = active.layerIds.size() == 1 ? active.layerIds.front() : 0;
    const shared_ptr<Selection>& selection = document->GetSelection(selectionId, false);
    const bool sameFormat = result.size() == document->size() &&
                            result.commonType() == document->channelType() &&
                            result.channelSet(7) == compositeChannels(document->channelSet()) &&
                            result.profile() == document->profile();
    if (rootTag == document->root() && rootTag && state > 2 && sameFormat) {
        if (selection.get() == activeSelection.get()) return 0;
        int flags = 0;
        bool validate = false;
        if (drawMode == DrawSelection) {
            flags = SetActiveSelection(selection.get(), true);
        } else {
            const shared_ptr<Selection> previous = activeSelection;
            activeSelectionId = selectionId;
            activeSelection = selection;
            flags = InitSelection(document->size(), previous.get());
            validate = flags != 0 || state > 3;
        }
        if (drawMode == DrawLayerExtra && activeId != activeLayerId)
            flags |= SetActiveLayer(activeId ? document->GetLayer(activeId).get() : nullptr, 0, true);
        else if (validate && state > 2)
            emit DeferredValidate();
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
    previous.swap(nodes);
    nodes.reserve(previous.size());
    BuildSceneGraph builder(&nodes);
    document->root()->Accept(&builder);

    if (!nodes.empty() || !previous.empty() || !document->root()->children().empty()) {
        if (state < 3)
            state = 2;
        else if (state == 5)
            state = 4;
        flags |= InitCache(document->channelSet(), document->channelType(), document->size(),
                           document->profile(), &previous);
    } else {
        state = 1;
    }
    previous.clear();
    return flags;
}

int cSceneGraph::InitCache(const shared_ptr<DocumentData>& document, unsigned selectionId,
                           const ActiveLayers& active)
{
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
    return flags | InitCache(document->channelSet(), document->channelType(), document->size(),
                             document->profile(), &nodes);
}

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
            bool moved = nodes.size() != previous->size();
            for (size_t i = 0; i < nodes.size(); ++i) {
                size_t j = 0;
                for (; j < previous->size(); ++j)
                    if ((*previous)[j]->layerId == nodes[i]->layerId) break;
                if (j < previous->size() && (*previous)[j]->kind == nodes[i]->kind) {
                    nodes[i]->InitCache(result, (*previous)[j].get(), int(i) - int(j));
                    if (i != j) moved = true;
                } else {
                    nodes[i]->InitCache(result, nullptr, 0);
                }
            }
            wholeDirty = moved || nodes.empty();
        }
    } else {
        state = 3;
        w = result.channelSet(7) == d ? workingChannels : d;
        result = PixelPlane(d, type, size, profile);
        for (const NodePtr& node : nodes)
            node->InitCache(result, nullptr, 0);
        wholeDirty = true;
    }
    if (wholeDirty) dirty.set(RectT<int>(0, 0, size.width, size.height), d);
    int flags = 0;
    if (w.count > 0 && internalSetWorkingChannels(w)) {
        flags = WorkingChannelsReset;
    } else if (drawMode == DrawSelection) {
        includeRegion(extraDirty, selectionDirty);
    } else if (drawMode == DrawLayerExtra) {
        const cBaseNodeSG* node = LayerNode(activeLayerId);
        if (node &&
            (node->localDirty.channels.flags[ChannelAlpha] || node->localDirty.channels.flags[ChannelMask]))
            includeRegion(extraDirty, node->localDirty.region);
        else if (node)
            extraDirty = tRegion<int>(RectT<int>(0, 0, result.width(), result.height()));
    }
    emit DeferredValidate();
    return flags;
}

void cSceneGraph::Validate()
{
    if (state < 3) return;
    if (state == 5 && !(compositeStale && !skipsComposite())) return;
    if (state != 5) refreshOverlays();
    if (skipsComposite()) {
        // The owner shows an overlay that hides the composite: the dirt
        // waits on the nodes until a validation may composite again.
        compositeStale = true;
        state = 5;
        emit Validated();
        return;
    }
    compositeStale = false;
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->EvalDirty(dirty, i == 0);
    if (result.width() > 0 && result.height() > 0) dirty.clipTo(result.size());
    if (dirty.region.isEmpty()) dirty.channels.clear();
    const bool build = dirty.isSet();
    if (build) {
        dirty.channels |= result.channelSet(7);
        if (state == 4) fillZero(result, dirty.channels, dirty.region);
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->BuildResult(result, dirty, i == 0, bufferMgr);
    }
    if (state == 3 || resultPyramid.profile() != result.profile() || resultPyramid.levelCount() == 0)
        resultPyramid = result;
    else if (build)
        resultPyramid.FastUpdate(result, dirty.region);
    dirty.clear();
    state = 5;
    emit Validated();
}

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
    if (state <= 2 || rect.isEmpty() || channels.count == 0) return;
    cBaseNodeSG* node = LayerNode(id);
    if (node) node->Invalidate(channels, rect);
    const tRegion<int> area(rect);
    const bool extra = drawMode == DrawLayerExtra && id == activeLayerId && extraFilled;
    if (extra) extraFollowsLayer(id, &area);
    if (node || extra) markChanged();
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const tRegion<int>& region)
{
    if (state <= 2 || region.isEmpty() || channels.count == 0) return;
    cBaseNodeSG* node = LayerNode(id);
    if (node) node->Invalidate(channels, region);
    const bool extra = drawMode == DrawLayerExtra && id == activeLayerId && extraFilled;
    if (extra) extraFollowsLayer(id, &region);
    if (node || extra) markChanged();
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels)
{
    if (state < 3 || channels.count == 0) return;
    cBaseNodeSG* node = LayerNode(id);
    if (node) node->Invalidate(channels, node->fullRect());
    const bool extra = drawMode == DrawLayerExtra && id == activeLayerId && extraFilled;
    if (extra) extraFollowsLayer(id, nullptr);
    if (node || extra) markChanged();
}

void cSceneGraph::InvalidateLayerEffects(unsigned id, int effectIndex, const ChannelSet& channels)
{
    if (state < 3 || channels.count == 0) return;
    cBaseNodeSG* node = LayerNode(id);
    if (node) node->Invalidate(channels, effectIndex);
    const bool extra = drawMode == DrawLayerExtra && id == activeLayerId && extraFilled;
    if (extra) extraFollowsLayer(id, nullptr);
    if (node || extra) markChanged();
}

void cSceneGraph::PlaceVirtualLayer(unsigned id, const RasterLayer* layer)
{
    NodeList* list = &nodes;
    int index = 0;
    if (!layer || !FindLayerNode(id, list, index)) return;
    const NodePtr found = (*list)[index];
    NodePtr node(new cRasterLayerSG);
    node->kind = NodeRaster;
    node->parentId = found->parentId;
    node->layerId = layer->id();
    node->layer = holdLayer(layer);
    node->initLayer = node->layer;
    list->insert(list->begin() + index + 1, node);
    node->InitCache(result, nullptr, 0);
    if (activeLayerId == found->layerId && activeLayerId != 0) {
        activeLayerId = layer->id();
        activeLayer = node->layer;
        if (drawMode == DrawLayerExtra && extraFilled) extraFollowsLayer(activeLayerId, nullptr);
    }
    markChanged();
}

void cSceneGraph::ClearVirtualLayer(const RasterLayer* layer)
{
    NodeList* list = &nodes;
    int index = 0;
    if (!layer || !FindLayerNode(layer->id(), list, index)) return;
    const NodePtr virtualNode = (*list)[index];
    const NodePtr below = index > 0 ? (*list)[index - 1] : NodePtr();
    if (activeLayerId == layer->id() && below) {
        activeLayerId = below->layerId;
        activeLayer = below->layer;
    }
    list->erase(list->begin() + index);
    const ChannelSet all = result.channelSet(7);
    if (below) {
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
    const bool changed = internalSetWorkingChannels(workingChannels);
    if (state == 5 || state == 2) state = 4;
    emit DeferredValidate();
    return changed ? WorkingChannelsReset : 0;
}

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
                if (node->layer.get() == l) break;
                node->layer = holdLayer(l);
            }
        }
        rootTag = rootTag && thumbnailMode > 0 ? document->root() : shared_ptr<LayerGroup>();
    } else if (thumbnailMode <= 0) {
        rootTag = shared_ptr<LayerGroup>();
    }
    GenLayersThumbnail(id, thumbnailMode);
}

const cSceneGraph::sThumbnailInfo& cSceneGraph::AddThumbnailInfo(eThumbnailType type, unsigned id)
{
    for (const sThumbnailInfo& info : thumbnailRequests)
        if (info.type == type && info.id == id) return info;
    if (type == ThumbnailContent || type == ThumbnailMask) {
        const sThumbnailInfo document{ThumbnailContent, 0};
        auto at = std::find(thumbnailRequests.begin(), thumbnailRequests.end(), document);
        if (at == thumbnailRequests.end()) {
            thumbnailRequests.push_back(document);
            at = thumbnailRequests.end() - 1;
        }
        if (id == 0) return *at;
    }
    thumbnailRequests.push_back(sThumbnailInfo{type, id});
    return thumbnailRequests.back();
}

void cSceneGraph::GenLayersThumbnail(unsigned id, int mode)
{
    if (mode > 0 || !generateThumbnails) return;
    const int n = -mode;
    if ((n & 3) == 0) AddThumbnailInfo(ThumbnailContent, 0);
    if (n & 1) AddThumbnailInfo(ThumbnailContent, id);
    if (n & 2) AddThumbnailInfo(ThumbnailMask, id);
}

void cSceneGraph::GenOthersThumbnail(eThumbnailType, unsigned id)
{
    if (generateThumbnails) AddThumbnailInfo(ThumbnailSelection, id);
}

void cSceneGraph::UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
                                     const shared_ptr<DocumentData>&, int thumbnailMode)
{
    if (!changed || id != activeSelectionId) return;
    activeSelection = shared_ptr<Selection>(const_cast<Selection*>(selection));
    if (thumbnailMode == 0) GenOthersThumbnail(ThumbnailSelection, id);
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

bool cSceneGraph::FindLayerNode(unsigned id, NodeList*& list, int& index) const
{
    NodeList* start = list ? list : const_cast<NodeList*>(&nodes);
    return findIn(id, start, list, index);
}

void cSceneGraph::SetProfile(const SmartPtr<CMM::cProfile>& profile)
{
    if (state < 2) return;
    if (state == 5 && profile != result.profile()) state = 4;
    result.setProfile(profile);
    if (state > 2) emit DeferredValidate();
}

bool cSceneGraph::SetWorkingChannels(const ChannelSet& channels, bool validateNow)
{
    const ChannelSet w = channels.filter(ChannelFilterColor | ChannelFilterExtra);
    if (w == workingChannels || !internalSetWorkingChannels(w)) return false;
    if (state == 5) state = 4;
    if (validateNow && state > 2) emit DeferredValidate();
    return true;
}

bool cSceneGraph::internalSetWorkingChannels(const ChannelSet& channels)
{
    ChannelSet w = channels.filter(ChannelFilterColor | ChannelFilterExtra);
    const ChannelSet colours = w.filter(ChannelFilterColor);
    const ChannelSet extras = w.filter(ChannelFilterExtra);
    const ChannelSet all = result.channelSet(7);
    eSGDrawMode mode = DrawColor;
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
        if (extras.flags[ChannelSelection]) {
            if (activeSelection && activeSelection->Raster()) mode = DrawSelection;
        } else if (extras.flags[ChannelMask] || extras.flags[ChannelAlpha]) {
            const bool supplied =
                activeLayer && LayerNode(activeLayerId) &&
                (extras.flags[ChannelMask] ? bool(activeLayer->mask()) : (activeLayer->LayerCaps() & 1) != 0);
            if (supplied) mode = DrawLayerExtra;
        }
        // The active object cannot supply the channel: show the document.
        if (mode == DrawColor) w = all;
    }
    const bool changed = w != workingChannels;
    const eSGDrawMode previousMode = drawMode;
    drawMode = mode;
    workingChannels = w;
    if (mode == DrawColor) {
        extraDirty.SetEmpty();
        return changed;
    }
    PrepareExtraPyramid();
    if (mode != previousMode || changed || !extraFilled) extraDirty = tRegion<int>(extraRect());
    return changed;
}

void cSceneGraph::PrepareExtraPyramid()
{
    if (extraPyramid.levelCount() > 0 && extraPyramid.size(true) == result.size() &&
        extraPyramid.level(extraPyramid.baseLevel()).channelSet(7) == ChannelSet(1, ChannelAlpha))
        return;
    extraFilled = false;
    DataPyramid fresh(ChannelSet(1, ChannelAlpha), ChannelTypeUInt8, result.size());
    extraPyramid.swap(fresh);
}

int cSceneGraph::SetActiveLayer(const Layer* layer, int maskActivated, bool validateNow)
{
    const unsigned id = layer ? layer->id() : 0;
    if (id == activeLayerId) {
        activeLayer = layer ? holdLayer(layer) : shared_ptr<Layer>();
        return 0;
    }
    activeLayerId = id;
    activeLayer = layer ? holdLayer(layer) : shared_ptr<Layer>();
    if (drawMode == DrawLayerExtra) {
        const bool lost = !layer || !LayerNode(id) ||
                          (workingChannels.flags[ChannelMask] && (!layer->mask() || maskActivated == 0)) ||
                          (workingChannels.flags[ChannelAlpha] && (layer->LayerCaps() & 1) == 0);
        if (lost && SetWorkingChannels(result.channelSet(7), validateNow)) return WorkingChannelsReset;
        if (drawMode == DrawLayerExtra) extraDirty = tRegion<int>(extraRect());
    }
    if (state == 5) state = 4;
    if (validateNow && state > 2) emit DeferredValidate();
    return 0;
}

int cSceneGraph::SetActiveSelection(const Selection* selection, bool validateNow)
{
    const unsigned id = selection ? selection->id() : 0;
    const shared_ptr<Selection> previous = activeSelection;
    if (id == activeSelectionId) {
        if (selection != activeSelection.get()) {
            activeSelection = shared_ptr<Selection>(const_cast<Selection*>(selection));
            RestoreSelectionDirty(previous.get());
        }
        return 0;
    }
    activeSelectionId = id;
    activeSelection = shared_ptr<Selection>(const_cast<Selection*>(selection));
    if (drawMode == DrawSelection && (!selection || !selection->Raster()) &&
        SetWorkingChannels(result.channelSet(7), validateNow))
        return WorkingChannelsReset;
    const int flags = InitSelection(result.size(), previous.get());
    if (drawMode == DrawSelection) extraDirty = tRegion<int>(extraRect());
    if (state == 5) state = 4;
    if (validateNow && state > 2) emit DeferredValidate();
    return flags;
}

int cSceneGraph::InitSelection(const SizeT<int>& size, const Selection* previous)
{
    if (activeSelection) {
        const Selection* comparison = nullptr;
        if (selectionPyramid.levelCount() > 0 && selectionPyramid.size(true) == size) {
            if (previous && previous->id() == activeSelection->id()) comparison = previous;
        } else {
            DataPyramid fresh(ChannelSet(1, ChannelSelection), ChannelTypeUInt8, size);
            selectionPyramid.swap(fresh);
            selectionFilled = false;
        }
        RestoreSelectionDirty(comparison);
        return previous ? 0 : SelectionAppeared;
    }
    if (!previous) return 0;
    selectionDirty = tRegion<int>(selectionRect());
    if (state == 5 || state == 2) state = 4;
    return SelectionAppeared;
}

void cSceneGraph::RestoreSelectionDirty(const Selection* previous)
{
    if (previous && activeSelection) {
        const DataChannel* before = previous->Raster().constData();
        const DataChannel* now = activeSelection->Raster().constData();
        if (before == now) return;
        if (state == 5 || state == 2) state = 4;
        if (before && now && previous->offset() == activeSelection->offset()) {
            tRegion<int> diff;
            before->fastAddDifferences(*now, diff);
            const tRegion<int> moved = diff.translated(activeSelection->offset());
            includeRegion(selectionDirty, moved);
            if (drawMode == DrawSelection) includeRegion(extraDirty, moved);
        } else {
            tRegion<int>& area = selectionOverlayDirty();
            area = tRegion<int>(drawMode == DrawSelection ? extraRect() : selectionRect());
        }
        return;
    }
    tRegion<int>& area = selectionOverlayDirty();
    area = tRegion<int>(drawMode == DrawSelection ? extraRect() : selectionRect());
    if (!selectionDirty.isEmpty() && (state == 5 || state == 2)) state = 4;
}

bool cSceneGraph::setExtraMode(int& field, int code, bool applies)
{
    if (code == field) return false;
    field = code;
    if (!applies) return false;
    PrepareExtraPyramid();
    if (!extraFilled) extraDirty = tRegion<int>(extraRect());
    return true;
}

bool cSceneGraph::SetDrawExtraMode_Mask(int code)
{
    return setExtraMode(maskExtraMode, code,
                        drawMode == DrawLayerExtra && workingChannels.flags[ChannelMask]);
}

bool cSceneGraph::SetDrawExtraMode_Alpha(int code)
{
    return setExtraMode(alphaExtraMode, code,
                        drawMode == DrawLayerExtra && workingChannels.flags[ChannelAlpha]);
}

bool cSceneGraph::SetDrawExtraMode_Selection(int code)
{
    return setExtraMode(selectionExtraMode, code, drawMode == DrawSelection);
}

int cSceneGraph::DrawExtraMode() const
{
    if (drawMode == DrawLayerExtra) {
        if (workingChannels.flags[ChannelMask]) return maskExtraMode;
        if (workingChannels.flags[ChannelAlpha]) return alphaExtraMode;
        return 4;
    }
    if (drawMode == DrawSelection) return selectionExtraMode;
    return 4;
}

void cSceneGraph::invalidateSelectionArea(unsigned id, const tRegion<int>& area)
{
    if (id != activeSelectionId || id == 0 || state < 3) return;
    if (!selectionFilled && drawMode != DrawSelection) return;
    includeRegion(selectionDirty, area);
    if (drawMode == DrawSelection && extraFilled) includeRegion(extraDirty, area);
    markChanged();
}

void cSceneGraph::InvalidateSelection(unsigned id, const RectT<int>& rect)
{
    if (rect.isEmpty()) return;
    invalidateSelectionArea(id, tRegion<int>(rect));
}

void cSceneGraph::InvalidateSelection(unsigned id, const tRegion<int>& region)
{
    if (region.isEmpty()) return;
    invalidateSelectionArea(id, region);
}

void cSceneGraph::InvalidateSelection(unsigned id)
{
    invalidateSelectionArea(id, tRegion<int>(RectT<int>(0, 0, result.width(), result.height())));
}

void cSceneGraph::extraFollowsLayer(unsigned, const tRegion<int>* area)
{
    if (area)
        includeRegion(extraDirty, *area);
    else
        extraDirty = tRegion<int>(RectT<int>(0, 0, result.width(), result.height()));
}

RectT<int> cSceneGraph::extraRect() const
{
    if (extraPyramid.levelCount() == 0) return RectT<int>(0, 0, 0, 0);
    const SizeT<int> s = extraPyramid.size(true);
    return RectT<int>(0, 0, s.width, s.height);
}

RectT<int> cSceneGraph::selectionRect() const
{
    if (selectionPyramid.levelCount() == 0) return RectT<int>(0, 0, 0, 0);
    const SizeT<int> s = selectionPyramid.size(true);
    return RectT<int>(0, 0, s.width, s.height);
}

bool cSceneGraph::skipsComposite() const
{
    const int code = DrawExtraMode();
    return drawMode != DrawColor && !generateThumbnails && (code == 4 || code == 5);
}

namespace {

// Clears the area when the overlay already holds content, then copies the
// source (placed at offset) over it: pixels of the area the source does not
// cover end 0, also where an earlier, larger source had content.
void refreshOverlay(DataPyramid& pyramid, int id, bool filled, const tRegion<int>& area,
                    const DataChannel* source, const PointT<int>& offset)
{
    DataChannel* target = pyramid.channelReadWrite(area.BoundsBox(), id);
    if (!target) return;
    const unsigned char zero = 0;
    for (const RectT<int>& r : area.rects) {
        const RectT<int> clipped = r & target->bounds();
        if (clipped.isEmpty()) continue;
        if (filled) target->fillRect(clipped, &zero);
        if (source) target->copy(*source, clipped.translated(-offset.x, -offset.y), clipped.topLeft());
    }
    pyramid.NotifyChanges();
}

} // namespace

void cSceneGraph::refreshOverlays()
{
    if (activeSelection && !selectionDirty.isEmpty() && drawMode != DrawSelection) {
        refreshOverlay(selectionPyramid, ChannelSelection, selectionFilled, selectionDirty,
                       activeSelection->Raster().constData(), activeSelection->offset());
        selectionFilled = true;
        selectionDirty.SetEmpty();
    }
    if (drawMode == DrawColor || extraDirty.isEmpty()) return;
    const DataChannel* source = nullptr;
    PointT<int> offset(0, 0);
    if (drawMode == DrawSelection) {
        if (activeSelection) {
            source = activeSelection->Raster().constData();
            offset = activeSelection->offset();
        }
    } else if (activeLayer && workingChannels.flags[ChannelMask]) {
        source = activeLayer->mask().constData();
        offset = activeLayer->maskOffset();
    } else if (activeLayer) {
        source = activeLayer->RasterPlane().channelReadOnly(ChannelAlpha);
        offset = activeLayer->offset();
    }
    refreshOverlay(extraPyramid, ChannelAlpha, extraFilled, extraDirty, source, offset);
    extraFilled = true;
    extraDirty.SetEmpty();
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
