/*
 * Tallies the layers met on a walk through a document, with a second count for those that are not
 * raster.
 */
#include "app/mainparts/EnumerateLayers.h"

EnumerateLayers::EnumerateLayers() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}

void EnumerateLayers::VisitLayerGroup(const Qorva::Document::LayerGroup*) {}

void EnumerateLayers::VisitRasterLayer(const Qorva::Document::RasterLayer*)
{
    ++layerCount;
}

void EnumerateLayers::UnhandledVisit(const Qorva::Document::Layer*)
{
    ++layerCount;
    ++otherCount;
}
