// The makers of the document objects' property panels. The panels are
// widgets, which this library must not link: the widget library registers
// its makers at start-up, and until it does the objects offer no panel.
#pragma once

class QWidget;

namespace Qorva {
namespace Document {

class ArtisticLayer;
class Layer;

// GUI thread only: registered once at start-up and read when a panel opens.
class PropertyPanels
{
public:
    using ArtisticMaker = QWidget* (*)(const ArtisticLayer* layer);
    using CombinerMaker = QWidget* (*)(const Layer* layer);

    // Null makers withdraw the panels again.
    static void Register(ArtisticMaker artistic, CombinerMaker combiner);

    // A new panel owned by the caller, or null without a registered maker.
    static QWidget* MakeArtistic(const ArtisticLayer* layer);
    static QWidget* MakeCombiner(const Layer* layer);
};

} // namespace Document
} // namespace Qorva
