// The property panels of Color Stroke and Perspective Shadow.
#pragma once

#include "app/layerstyles/EffectPanel.h"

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
    QComboBox* cbPosition;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class ColorStrokeUI : public EffectPanel
{
    Q_OBJECT

public:
    explicit ColorStrokeUI(const EffectPanelData& data, QWidget* parent = nullptr);
    ~ColorStrokeUI() override;

    const Ui_ColorStrokeUIClass& form() const { return *ui; }

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Qorva::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnPositionChanged(int index);
    void OnSmoothChanged(int value);
    void OnBorderChanged(int value);

private:
    Ui_ColorStrokeUIClass* ui;
};

// The controls of the Perspective Shadow panel, built as a form.
struct Ui_PerspectiveShadowUIClass
{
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

class PerspectiveShadowUI : public EffectPanel
{
    Q_OBJECT

public:
    explicit PerspectiveShadowUI(const EffectPanelData& data, QWidget* parent = nullptr);
    ~PerspectiveShadowUI() override;

    const Ui_PerspectiveShadowUIClass& form() const { return *ui; }

protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Qorva::DataStorage::ColorExchange color);
    void OnDampChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSmoothChanged(int value);

private:
    Ui_PerspectiveShadowUIClass* ui;
};

} // namespace Document
} // namespace Qorva
