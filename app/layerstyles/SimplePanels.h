// The property panels of the effects whose controls are a blend mode, a
// colour, an opacity and a few numbers: Color Overlay, Drop Shadow, Inner
// Shadow, Satin, Outer Glow and Inner Glow.
#pragma once

#include "app/layerstyles/ColorEffectPanel.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace Qorva {
namespace Document {

// The form these panels share: the blend mode, the swatch and the opacity on
// top, the numbers below them, one per row from row 4.
struct Ui_SimpleEffectForm
{
    QVBoxLayout* verticalLayout;
    QGroupBox* group;
    QGridLayout* gridLayout_2;
    QLabel* label;
    QComboBox* cbBlendMode;
    GUI::ColorWidget* swatch;
    GUI::Param* slOpacity;
    std::vector<GUI::Param*> numbers;

    struct Number
    {
        const char* name;
        const char* text;
    };
    // Builds the form; `context` names the translation context and the form.
    void setupUi(QWidget* form, const char* context, const QSize& size, const char* groupName,
                 const char* title, const char* swatchName, const std::vector<Number>& list, int spacerRow);
};

struct Ui_ColorOverlayUIClass : Ui_SimpleEffectForm
{
};
struct Ui_DropShadowUIClass : Ui_SimpleEffectForm
{
};
struct Ui_InnerShadowUIClass : Ui_SimpleEffectForm
{
};
struct Ui_OuterGlowUIClass : Ui_SimpleEffectForm
{
};
struct Ui_SatinUIClass : Ui_SimpleEffectForm
{
    QCheckBox* checkBoxInvert;
};
struct Ui_InnerGlowUIClass : Ui_SimpleEffectForm
{
};

class ColorOverlayUI : public ColorPanelOf<ColorOverlay, Ui_ColorOverlayUIClass>
{
    Q_OBJECT

public:
    explicit ColorOverlayUI(const EffectPanelData& data, QWidget* parent = nullptr);
};

class DropShadowUI : public ColorPanelOf<DropShadow, Ui_DropShadowUIClass>
{
    Q_OBJECT

public:
    explicit DropShadowUI(const EffectPanelData& data, QWidget* parent = nullptr);

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
};

class InnerShadowUI : public ColorPanelOf<InnerShadow, Ui_InnerShadowUIClass>
{
    Q_OBJECT

public:
    explicit InnerShadowUI(const EffectPanelData& data, QWidget* parent = nullptr);

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
};

class SatinUI : public ColorPanelOf<Satin, Ui_SatinUIClass>
{
    Q_OBJECT

public:
    explicit SatinUI(const EffectPanelData& data, QWidget* parent = nullptr);

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSizeChanged(int value);
    // The check state: only fully checked inverts.
    void OnInvertChanged(int state);
};

// The relief family's panel: two colours with their own opacities (effect
// parameters; the combiner keeps its opacity) and the relief's numbers.
struct Ui_EmbossUIClass
{
    QVBoxLayout* verticalLayout;
    QGroupBox* groupBox;
    QGridLayout* gridLayout;
    QLabel* label;
    QComboBox* cbBlendMode;
    GUI::Param* slShadowOpacity;
    GUI::ColorWidget* shadowColor;
    GUI::Param* slHighlightOpacity;
    GUI::ColorWidget* highlightColor;
    GUI::Param* slSmooth;
    GUI::Param* slSize;
    GUI::Param* slAngle;
    GUI::Param* slAltitude;
    GUI::Param* slDepth;
    GUI::Param* slBorder;
    QLabel* label_2;
    QComboBox* cbPosition;

    void setupUi(QWidget* form);
};

class EmbossUI : public EffectPanel
{
    Q_OBJECT

public:
    explicit EmbossUI(const EffectPanelData& data, QWidget* parent = nullptr);
    ~EmbossUI() override;

protected slots:
    void OnBlendModeChanged(int index);
    void OnHlOpacityChanged(int value);
    void OnHlColorChanged(Qorva::DataStorage::ColorExchange color);
    void OnShOpacityChanged(int value);
    void OnShColorChanged(Qorva::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnSmoothChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnDepthChanged(int value);
    void OnBorderChanged(int value);
    void OnPositionChanged(int index);

private:
    Ui_EmbossUIClass* ui;
};

class OuterGlowUI : public ColorPanelOf<OuterGlow, Ui_OuterGlowUIClass>
{
    Q_OBJECT

public:
    explicit OuterGlowUI(const EffectPanelData& data, QWidget* parent = nullptr);

protected slots:
    void OnRangeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
};

class InnerGlowUI : public ColorPanelOf<InnerGlow, Ui_InnerGlowUIClass>
{
    Q_OBJECT

public:
    explicit InnerGlowUI(const EffectPanelData& data, QWidget* parent = nullptr);

protected slots:
    void OnRangeChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
};

} // namespace Document
} // namespace Qorva
