/*
 * Hands the three shared slots on to the edit helpers of EffectPanel; ColorPanelOf supplies the
 * controls and the typed colour write.
 */
#include "app/layerstyles/ColorEffectPanel.h"

namespace Qorva {
namespace Document {

void ColorEffectPanel::OnBlendModeChanged(int index)
{
    editBlendMode(blendModeBox(), index);
}

void ColorEffectPanel::OnOpacityChanged(int value)
{
    editOpacity(opacityParam(), value);
}

void ColorEffectPanel::OnColorChanged(DataStorage::ColorExchange color)
{
    editEffectColor(color);
}

} // namespace Document
} // namespace Qorva
