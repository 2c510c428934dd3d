/*
 * Two factory functions that build unparented panels, handed to PropertyPanels as function
 * pointers.
 */
#include "document/widgets/DocumentPanels.h"

#include "document/model/PropertyPanels.h"
#include "document/widgets/ArtisticLayerUI.h"
#include "document/widgets/CombinerUI.h"

namespace Qorva {
namespace Document {

namespace {

// A layer without a holder gets no panel, because ArtisticLayerUI reads its starting values from
// one.
QWidget* makeArtistic(const ArtisticLayer* layer)
{
    return layer->dataHolder() ? new ArtisticLayerUI(layer, nullptr) : nullptr;
}

QWidget* makeCombiner(const Layer* layer)
{
    return new CombinerUI(layer, nullptr);
}

} // namespace

void RegisterDocumentPanels()
{
    PropertyPanels::Register(&makeArtistic, &makeCombiner);
}

} // namespace Document
} // namespace Qorva
