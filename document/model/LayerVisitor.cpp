/*
 * Supplies the default behaviour of a tree walk: the visit methods for the layer kinds forward to
 * UnhandledVisit, which does nothing. Enter and exit test groupsFirst in opposite ways, so one of
 * the two calls VisitLayerGroup.
 */
#include "document/model/LayerVisitor.h"

#include "document/model/AdjustLayer.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "document/model/VectorLayer.h"

namespace Qorva {
namespace Document {

void LayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    if (groupsFirst) VisitLayerGroup(group);
}

void LayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (!groupsFirst) VisitLayerGroup(group);
}

void LayerVisitor::VisitLayerGroup(const LayerGroup* group)
{
    // Passing the group as a Layer needs its full class definition, hence the includes of the
    // concrete layer headers above.
    UnhandledVisit(group);
}

void LayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    UnhandledVisit(layer);
}

void LayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    UnhandledVisit(layer);
}

void LayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    UnhandledVisit(layer);
}

void LayerVisitor::VisitVectorLayer(const VectorLayer* layer)
{
    UnhandledVisit(layer);
}

void LayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    UnhandledVisit(layer);
}

void LayerVisitor::UnhandledVisit(const Layer*) {}

} // namespace Document
} // namespace Qorva
