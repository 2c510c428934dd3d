// The layer walks the workspace runs over a version: hidden layers for a
// merge, the validation of a version about to be installed, and the bounds
// of the visible layers that tools snap to.
#pragma once

#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "pixels/base/Geometry.h"

#include <vector>

namespace Qorva {
namespace Document {

namespace Detail {
class cSceneGraph;
} // namespace Detail

namespace Helpers {

// The hidden layers in pre-order from the top; a hidden group is listed
// without its children, the root never.
class CollectHiddenLayers : public LayerVisitor
{
public:
    CollectHiddenLayers() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}
    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    std::vector<unsigned> ids;

private:
    int m_depth = 0;
    const LayerGroup* m_skipped = nullptr;
};

} // namespace Helpers

// Normalises every layer and selection of a version against it and, with a
// graph, queues previews for the objects that have none.
class InitValidations : public LayerVisitor
{
public:
    InitValidations(const DocumentData* document, Detail::cSceneGraph* graph)
        : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true), m_document(document), m_graph(graph)
    {
    }
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

private:
    void validateLayer(const Layer* layer);

    const DocumentData* m_document;
    Detail::cSceneGraph* m_graph;
};

// The document rectangles of the visible layers not in the exclusion list,
// from the top down; hidden or excluded groups are skipped with their children.
class LayersBounds : public LayerVisitor
{
public:
    LayersBounds(bool useRasterSize, bool clipToMask, const ActiveLayers& excluded)
        : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true), m_useRasterSize(useRasterSize),
          m_clipToMask(clipToMask), m_excluded(excluded)
    {
    }
    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;

    std::vector<RectT<double>> bounds;

private:
    void add(const Layer* layer);

    bool m_useRasterSize;
    bool m_clipToMask;
    ActiveLayers m_excluded;
    int m_depth = 0;
    const LayerGroup* m_skipped = nullptr;
};

} // namespace Document
} // namespace Qorva
