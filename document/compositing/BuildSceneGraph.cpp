// Tree building of the compositing graph.
#include "document/compositing/BuildSceneGraph.h"

#include "document/compositing/cAdjustLayerSG.h"
#include "document/compositing/cBaseRasterLayerSG.h"
#include "document/compositing/cGroupLayerSG.h"
#include "document/model/AdjustLayer.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"

namespace Qorva {
namespace Document {
namespace Detail {

// The visitor starts in the top-level list. While a group node is open, target points into that
// node's children, and m_topLevel keeps the place to return to once the outermost group closes.
BuildSceneGraph::BuildSceneGraph(NodeList* topLevel)
    : LayerVisitor(false, false), target(topLevel), m_topLevel(topLevel)
{
}

BuildSceneGraph::~BuildSceneGraph() = default;

void BuildSceneGraph::append(cBaseNodeSG* node, int kind, const Layer* layer)
{
    // Callers may hold the same raw node in a smart pointer of their own, so the reference count
    // has to live in the node itself.
    NodePtr owned(node);
    node->kind = kind;
    // Zero marks a top-level node; the root group, whose id is 0, gets no node.
    node->parentId = currentGroup ? currentGroup->layerId : 0;
    node->layerId = layer->id();
    node->layer = holdLayer(layer);
    node->initLayer = node->layer;
    target->push_back(owned);
}

void BuildSceneGraph::EnterLayerGroup(const LayerGroup* group)
{
    if (group->id() == 0) return;
    if (!group->IsVisible()) {
        // The flag stays set until the next exit from a non-root group, which clears it and leaves
        // groupStack alone because nothing was pushed here.
        stop = true;
        return;
    }
    const LayerCombiner* combiner = group->combiner().get();
    const bool passThrough = !combiner || combiner->Mode() == LayerCombiner::PassThrough;
    const bool maskApplies = group->mask() && group->blendChannels().flags[DataStorage::ChannelMask];
    // Such a group gets no node, so its children land in the enclosing list with the enclosing
    // group as parent.
    if (passThrough && !maskApplies) return;
    SmartPtr<cGroupLayerSG> node(new cGroupLayerSG);
    node->passThroughMask = passThrough;
    append(node.get(), NodeGroup, group);
    // This follows append, which still needs the enclosing group and list. The pushed pointer is
    // null for a top-level group.
    groupStack.push_back(currentGroup);
    currentGroup = node;
    target = &node->children;
}

void BuildSceneGraph::ExitLayerGroup(const LayerGroup* group)
{
    if (group->id() == 0) return;
    if (stop) {
        stop = false;
        return;
    }
    // Groups that got no node also arrive here; the id comparison keeps them from closing the
    // enclosing group.
    if (!currentGroup || currentGroup->layerId != group->id()) return;
    const bool empty = currentGroup->children.empty();
    currentGroup = groupStack.back();
    groupStack.pop_back();
    target = currentGroup ? &currentGroup->children : m_topLevel;
    // The children went to the node's own list, so the node is still the last entry of the
    // enclosing one.
    if (empty) target->pop_back();
}

void BuildSceneGraph::visitRasterLike(cBaseNodeSG* node, int kind, const Layer* layer)
{
    // This reference frees the node when the layer is skipped.
    NodePtr owned(node);
    if (layer->IsVisible() && layer->combiner()) append(node, kind, layer);
}

void BuildSceneGraph::VisitRasterLayer(const RasterLayer* layer)
{
    visitRasterLike(new cRasterLayerSG, NodeRaster, layer);
}

void BuildSceneGraph::VisitTextLayer(const TextLayer* layer)
{
    visitRasterLike(new cTextLayerSG, NodeText, layer);
}

void BuildSceneGraph::VisitArtisticLayer(const ArtisticLayer* layer)
{
    visitRasterLike(new cArtisticLayerSG, NodeArtistic, layer);
}

void BuildSceneGraph::VisitAdjustLayer(const AdjustLayer* layer)
{
    // The node is created only after the test, so a skipped layer leaves nothing to free.
    if (layer->IsVisible() && layer->adjustEffect()) append(new cAdjustLayerSG, NodeAdjust, layer);
}

void BuildSceneGraph::VisitVectorLayer(const VectorLayer*) {}

} // namespace Detail
} // namespace Document
} // namespace Qorva
