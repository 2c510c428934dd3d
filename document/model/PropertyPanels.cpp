/*
 * Keeps two maker functions in file-local pointers and calls them on request, giving null for a
 * null layer too.
 */
#include "document/model/PropertyPanels.h"

namespace Qorva {
namespace Document {

namespace {
PropertyPanels::ArtisticMaker g_artistic = nullptr;
PropertyPanels::CombinerMaker g_combiner = nullptr;
} // namespace

void PropertyPanels::Register(ArtisticMaker artistic, CombinerMaker combiner)
{
    // Both pointers are replaced together, so a null argument withdraws that panel even if it was
    // registered earlier.
    g_artistic = artistic;
    g_combiner = combiner;
}

QWidget* PropertyPanels::MakeArtistic(const ArtisticLayer* layer)
{
    return g_artistic && layer ? g_artistic(layer) : nullptr;
}

QWidget* PropertyPanels::MakeCombiner(const Layer* layer)
{
    return g_combiner && layer ? g_combiner(layer) : nullptr;
}

} // namespace Document
} // namespace Qorva
