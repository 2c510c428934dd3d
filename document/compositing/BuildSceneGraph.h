// The visitor that builds a compositing node tree from a document version's
// layer tree: one node per contributing layer, group nodes for the groups
// composited as a unit, lists ordered bottom-most first.
#pragma once

#include "document/compositing/cBaseNodeSG.h"
#include "document/model/LayerVisitor.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Detail {

class cGroupLayerSG;

// Fills `target` (the graph's new top-level list) while the root group
// accepts it; children are visited from the last entry of each child list to
// the first, which puts every list in compositing order.
class BuildSceneGraph : public LayerVisitor
{
public:
    explicit BuildSceneGraph(NodeList* topLevel);
    ~BuildSceneGraph() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitVectorLayer(const VectorLayer* layer) override;

    NodeList* target;
    SmartPtr<cGroupLayerSG> currentGroup;
    std::vector<SmartPtr<cGroupLayerSG>> groupStack;

private:
    NodeList* m_topLevel;
    void append(cBaseNodeSG* node, int kind, const Layer* layer);
    void visitRasterLike(cBaseNodeSG* node, int kind, const Layer* layer);
};

} // namespace Detail
} // namespace Document
} // namespace Qorva
