// The property panels of Color Stroke and Perspective Shadow.
#pragma once

#include "app/layerstyles/ColorEffectPanel.h"

// Forward declarations are enough for the pointers below; code that calls through them needs the
// Qt headers themselves.
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace Qorva {
namespace Document {

// The controls of the Color Stroke panel, built as a form.
struct Ui_ColorStrokeUIClass
{
    // None of these pointers has an initial value, so they may be read only after setupUi has run.
    QVBoxLayout* verticalLayout;
    QGroupBox* groupBox_ColorStroke;
    QGridLayout* gridLayout_2;
    QLabel* label;
    QComboBox* cbBlendMode;
    GUI::ColorWidget* satinColor;
    GUI::Param* slOpacity;
    GUI::Param* slSize;
    GUI::Param* slSmooth;
    GUI::Param* slBorder;
    QLabel* label_2;
    // Filled by the ColorStrokeUI constructor, with the position value as each item's data.
    QComboBox* cbPosition;

    // Calls retranslateUi itself as its last step.
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// OnOpacityChanged, which the constructor connects, is inherited from the base, as is ui.
class ColorStrokeUI : public ColorPanelOf<ColorStroke, Ui_ColorStrokeUIClass>
{
    Q_OBJECT

public:
    explicit ColorStrokeUI(const EffectPanelData& data, QWidget* parent = nullptr);

    // The const covers the pointers, not the widgets they point to, so a caller can still change a
    // control through it.
    const Ui_ColorStrokeUIClass& form() const { return *ui; }

protected slots:
    void OnSizeChanged(int value);
    // Takes the row of the combo box, not the position value; a negative row is ignored.
    void OnPositionChanged(int index);
    void OnSmoothChanged(int value);
    void OnBorderChanged(int value);
};

// The controls of the Perspective Shadow panel, built as a form.
struct Ui_PerspectiveShadowUIClass
{
    // As in the stroke form, these are unset until setupUi has run.
    QVBoxLayout* verticalLayout;
    QGroupBox* groupBox_PerspectiveShadow;
    QGridLayout* gridLayout_2;
    QLabel* label;
    QComboBox* cbBlendMode;
    GUI::ColorWidget* shadowColor;
    GUI::Param* slOpacity;
    GUI::Param* slDamp;
    GUI::Param* slAngle;
    GUI::Param* slAltitude;
    GUI::Param* slSpread;
    GUI::Param* slSmooth;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// Differs from the stroke panel in having numbers alone below the colour rows, with no combo box
// to fill.
class PerspectiveShadowUI : public ColorPanelOf<PerspectiveShadow, Ui_PerspectiveShadowUIClass>
{
    Q_OBJECT

public:
    explicit PerspectiveShadowUI(const EffectPanelData& data, QWidget* parent = nullptr);

    // Hands out the live controls; changing one runs the handler connected to it.
    const Ui_PerspectiveShadowUIClass& form() const { return *ui; }

protected slots:
    void OnDampChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSmoothChanged(int value);
};

} // namespace Document
} // namespace Qorva
