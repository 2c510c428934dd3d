// The panels whose form holds a blend-mode box `cbBlendMode`, an opacity
// `slOpacity` and one swatch for the effect's `color`: their three handlers
// and the setting up of those controls, written once for all of them.
#pragma once

#include "app/layerstyles/EffectPanel.h"

namespace Qorva {
namespace Document {

// The handlers live here, in a class without template parameters, because
// moc cannot see slots declared in a template; the typed parts come from
// ColorPanelOf below.
class ColorEffectPanel : public EffectPanel
{
    Q_OBJECT

public:
    using EffectPanel::EffectPanel;

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Qorva::DataStorage::ColorExchange color);

protected:
    virtual QComboBox* blendModeBox() const = 0;
    virtual GUI::Param* opacityParam() const = 0;
    // Writes the colour into the effect under the edit rule.
    virtual void editEffectColor(const DataStorage::ColorExchange& color) = 0;
};

// A panel on effect E with the form Ui, which it owns from construction on.
template <class E, class Ui> class ColorPanelOf : public ColorEffectPanel
{
public:
    ~ColorPanelOf() override { delete ui; }

protected:
    ColorPanelOf(const EffectPanelData& data, QWidget* parent) : ColorEffectPanel(data, parent), ui(new Ui) {}

    // The effect, with the blend mode, the swatch and the opacity set up and
    // the first two connected; null, setting nothing up, without an effect.
    const E* setUpColorControls(GUI::ColorWidget* swatch)
    {
        const E* effect = current<E>();
        if (!effect) return nullptr;
        setUpBlendMode(ui->cbBlendMode, *effect, &ColorPanelOf::OnBlendModeChanged);
        setUpSwatch(swatch, effect->params.color, &ColorPanelOf::OnColorChanged);
        setUpOpacity(ui->slOpacity, *effect);
        return effect;
    }

    QComboBox* blendModeBox() const override { return ui->cbBlendMode; }
    GUI::Param* opacityParam() const override { return ui->slOpacity; }
    void editEffectColor(const DataStorage::ColorExchange& color) override { editColor<E>(color); }

    Ui* ui;
};

} // namespace Document
} // namespace Qorva
