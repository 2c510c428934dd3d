// Counts the layers of a freshly loaded document, so that the main window can
// tell whether it shows the document as loaded or flattens it first.
#pragma once

#include "document/model/LayerVisitor.h"

// Groups are walked through but never counted: a single raster layer inside
// a group still counts as one raster layer.
class EnumerateLayers : public Qorva::Document::LayerVisitor
{
public:
    EnumerateLayers();

    void VisitLayerGroup(const Qorva::Document::LayerGroup* group) override;
    void VisitRasterLayer(const Qorva::Document::RasterLayer* layer) override;
    // Adjustment, artistic, vector and text layers all end here.
    void UnhandledVisit(const Qorva::Document::Layer* layer) override;

    // Layers that are not groups.
    int layerCount = 0;
    // Of those, the ones that are not raster layers.
    int otherCount = 0;
};
