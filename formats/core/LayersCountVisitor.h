// Counts the layers of a document's tree for the feature collection of a save.
#pragma once

#include "document/model/LayerVisitor.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Groups are never counted; artistic layers count in both counters; every
// other kind reaches UnhandledVisit and counts as a layer.
class LayersCountVisitor : public LayerVisitor
{
public:
    LayersCountVisitor() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}

    void VisitLayerGroup(const LayerGroup* group) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void UnhandledVisit(const Layer* layer) override;

    int layers = 0;
    int artisticLayers = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
