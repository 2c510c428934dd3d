/*
 * Tallies visited layers into two running counters that no visit resets, so a second walk adds to
 * the first.
 */
#include "formats/core/LayersCountVisitor.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

void LayersCountVisitor::VisitLayerGroup(const LayerGroup*) {}

void LayersCountVisitor::VisitArtisticLayer(const ArtisticLayer*)
{
    ++layers;
    ++artisticLayers;
}

void LayersCountVisitor::UnhandledVisit(const Layer*)
{
    ++layers;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
