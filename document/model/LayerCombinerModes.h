// The blend-mode table that the combiner owns and the choice of processor
// factory per mode, shared by the combiner, its combo-box helpers and tests.
#pragma once

#include "document/model/LayerCombiner.h"
#include "pixels/base/SmartPtr.h"

#include <QtGlobal>

namespace Qorva {
namespace DataStorage {
class BaseDataProcessing;
}

namespace Document {
namespace Detail {

struct sModeEntry
{
    int mode;
    const char* name; // English; shown translated in the context "Combiners"
};

// In the order of the combo box; Pass Through is offered for groups only.
constexpr sModeEntry kCombinerModes[] = {
    {LayerCombiner::PassThrough, QT_TRANSLATE_NOOP("Combiners", "Pass Through")},
    {LayerCombiner::Normal, QT_TRANSLATE_NOOP("Combiners", "Normal")},
    {LayerCombiner::Dissolve, QT_TRANSLATE_NOOP("Combiners", "Dissolve")},
    {LayerCombiner::Darken, QT_TRANSLATE_NOOP("Combiners", "Darken")},
    {LayerCombiner::Multiply, QT_TRANSLATE_NOOP("Combiners", "Multiply")},
    {LayerCombiner::ColorBurn, QT_TRANSLATE_NOOP("Combiners", "Color Burn")},
    {LayerCombiner::Lighten, QT_TRANSLATE_NOOP("Combiners", "Lighten")},
    {LayerCombiner::Screen, QT_TRANSLATE_NOOP("Combiners", "Screen")},
    {LayerCombiner::ColorDodge, QT_TRANSLATE_NOOP("Combiners", "Color Dodge")},
    {LayerCombiner::LinearDodge, QT_TRANSLATE_NOOP("Combiners", "Linear Dodge")},
    {LayerCombiner::Overlay, QT_TRANSLATE_NOOP("Combiners", "Overlay")},
    {LayerCombiner::SoftLight, QT_TRANSLATE_NOOP("Combiners", "Soft Light")},
    {LayerCombiner::HardLight, QT_TRANSLATE_NOOP("Combiners", "Hard Light")},
    {LayerCombiner::Difference, QT_TRANSLATE_NOOP("Combiners", "Difference")},
    {LayerCombiner::Exclusion, QT_TRANSLATE_NOOP("Combiners", "Exclusion")},
    {LayerCombiner::Subtract, QT_TRANSLATE_NOOP("Combiners", "Subtract")},
    {LayerCombiner::Divide, QT_TRANSLATE_NOOP("Combiners", "Divide")},
};

// A blend-mode factory: type codes of the result, backdrop colour, backdrop
// alpha, source colour and source alpha.
using BlendFactory = SmartPtr<DataStorage::BaseDataProcessing> (*)(int r, int x1, int a1, int x2, int a2);

struct sModeFactory
{
    BlendFactory factory;
    const char* name; // the factory's name, for the log
    bool complement;  // the processor works on complemented colours
};

// The factory that a mode other than Pass Through and Dissolve composites
// with. On a CMYK destination (cmyk) the darkening and lightening modes swap
// with their partners and the arithmetic modes complement their colours,
// because ink values run the other way from light values.
sModeFactory ModeFactory(int mode, bool cmyk);

} // namespace Detail
} // namespace Document
} // namespace Qorva
