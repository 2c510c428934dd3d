#include "document/model/LayerVisitor.h"

#include "document/model/AdjustLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/TextLayer.h"
#include "document/model/VectorLayer.h"

namespace Qorva {
namespace Document {

namespace {

// The artistic kind is declared only: it derives from Layer alone
// (and Layer from Scriptable alone after QObject), so a kind's address is its
// Layer's address.
template <class Kind> const Layer* asLayer(const Kind* layer)
{
    return reinterpret_cast<const Layer*>(layer);
}

} // namespace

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
    UnhandledVisit(asLayer(layer));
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
