/*
 * Builds the two panels' widgets in code, fills them from the effect being edited and turns each
 * control's change into an edit of one parameter. A panel's constructor runs setupUi first, then
 * setUpColorControls, which yields the effect, and then gives each number its range, start value
 * and handler. The handlers hold no state: they pass a pointer to a params member and the new
 * value to editNumber. Control names, translation contexts and grid rows are plain literals, so
 * the form, the constructor and code that looks controls up by name have to agree on them.
 */
#include "app/layerstyles/StrokeShadowPanels.h"

#include "app/layerstyles/EffectForm.h"

#include "document/model/Layer.h"
#include "gui/controls/FormNames.h"
#include "gui/values/ColorWidget.h"
#include "gui/values/Param.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Qorva {
namespace Document {

// The frame comes first because the later calls need its group box and grid. Rows 4 to 6 hold the
// numbers across three columns, row 7 the position label and box, and row 8 the spacer.
// retranslateUi has to come last, as it dereferences the controls made here.
void Ui_ColorStrokeUIClass::setupUi(QWidget* form)
{
    gridLayout_2 = newEffectFrame(form, "ColorStrokeUIClass", QSize(252, 165), "groupBox_ColorStroke",
                                  verticalLayout, groupBox_ColorStroke);
    // The string becomes the swatch's object name, which lookups by name depend on, so it has to
    // change together with them.
    addColorRows(groupBox_ColorStroke, gridLayout_2, "satinColor", label, cbBlendMode, satinColor, slOpacity);
    slSize = GUI::placed(gridLayout_2, new GUI::Param(groupBox_ColorStroke), "slSize", 4, 0, 1, 3);
    slSmooth = GUI::placed(gridLayout_2, new GUI::Param(groupBox_ColorStroke), "slSmooth", 5, 0, 1, 3);
    slBorder = GUI::placed(gridLayout_2, new GUI::Param(groupBox_ColorStroke), "slBorder", 6, 0, 1, 3);
    label_2 = GUI::placed(gridLayout_2, new QLabel(groupBox_ColorStroke), "label_2", 7, 0, 1, 1);
    cbPosition = GUI::placed(gridLayout_2, new QComboBox(groupBox_ColorStroke), "cbPosition", 7, 1, 1, 1);
    // The expanding spacer takes the spare height below the controls, so the rows above stay
    // together at the top.
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 1);
    retranslateUi(form);
}

// The form argument is not used. Where no catalogue translates a text, translate returns the
// source string, so the tooltip then shows the key HINT_ComponentCurrentColor itself. The entries
// of cbPosition are not set here but in the ColorStrokeUI constructor, so calling this again
// leaves them in their old language.
void Ui_ColorStrokeUIClass::retranslateUi(QWidget*)
{
    groupBox_ColorStroke->setTitle(QCoreApplication::translate("ColorStrokeUIClass", "Color Stroke"));
    label->setText(QCoreApplication::translate("ColorStrokeUIClass", "Blend Mode"));
    satinColor->setToolTip(QCoreApplication::translate("ColorStrokeUIClass", "HINT_ComponentCurrentColor"));
    slOpacity->setText(QCoreApplication::translate("ColorStrokeUIClass", "Opacity"));
    slSize->setText(QCoreApplication::translate("ColorStrokeUIClass", "Size"));
    slSmooth->setText(QCoreApplication::translate("ColorStrokeUIClass", "Smooth"));
    slBorder->setText(QCoreApplication::translate("ColorStrokeUIClass", "Border"));
    label_2->setText(QCoreApplication::translate("ColorStrokeUIClass", "Position"));
}

ColorStrokeUI::ColorStrokeUI(const EffectPanelData& data, QWidget* parent) : ColorPanelOf(data, parent)
{
    ui->setupUi(this);
    const ColorStroke* effect = setUpColorControls(ui->satinColor);
    // Without an effect the form stays built, but the numbers get no range here and the position
    // box stays empty.
    if (!effect) return;
    const ColorStroke::EffectParams& p = effect->params;
    // Deferred mode on, yet every step re-renders: the handler follows valueChanged.
    ui->slOpacity->setUsedDefferedValueChanged(true);
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &ColorStrokeUI::OnOpacityChanged);
    // The limits given here are the ones the handlers rely on; they pass the value on without a
    // check of their own.
    setUpNumber(ui->slSize, 1, 200, p.size, &ColorStrokeUI::OnSizeChanged);
    setUpNumber(ui->slSmooth, 0, 50, p.smooth, &ColorStrokeUI::OnSmoothChanged);
    setUpNumber(ui->slBorder, 1, 99, p.border, &ColorStrokeUI::OnBorderChanged);
    // Adding the first item to an empty combo box makes it current and would emit
    // currentIndexChanged, so signals are held back while the list is filled.
    ui->cbPosition->blockSignals(true);
    ui->cbPosition->clear();
    ui->cbPosition->addItem(QCoreApplication::translate("ColorStrokeUIClass", "Inner"), 0);
    ui->cbPosition->addItem(QCoreApplication::translate("ColorStrokeUIClass", "Center"), 1);
    ui->cbPosition->addItem(QCoreApplication::translate("ColorStrokeUIClass", "Outer"), 2);
    ui->cbPosition->blockSignals(false);
    // Position serves directly as the row, which works because the items stand in the order of
    // their data 0, 1, 2. A position of 2 selects Outer, and a negative one falls back to Inner.
    ui->cbPosition->setCurrentIndex(p.position < 0 ? 0 : p.position);
    // Connected after the start row is chosen, so that choice does not come back as an edit.
    connect(ui->cbPosition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColorStrokeUI::OnPositionChanged);
}

void ColorStrokeUI::OnSizeChanged(int value)
{
    editNumber<ColorStroke>(&ColorStroke::EffectParams::size, value);
}

// A combo box reports index -1 when it has no current item, for instance after being cleared;
// there is no item data to read then.
void ColorStrokeUI::OnPositionChanged(int index)
{
    if (index < 0) return;
    // The value comes from the item's data and not from its row. The constructor does select by
    // row, so reordering the items means changing the selection there too.
    editNumber<ColorStroke>(&ColorStroke::EffectParams::position,
                            ui->cbPosition->itemData(index, Qt::UserRole).toInt());
}

void ColorStrokeUI::OnSmoothChanged(int value)
{
    editNumber<ColorStroke>(&ColorStroke::EffectParams::smooth, value);
}

void ColorStrokeUI::OnBorderChanged(int value)
{
    editNumber<ColorStroke>(&ColorStroke::EffectParams::border, value);
}

// Same order as the stroke form: frame, colour rows, numbers, spacer, texts. The five numbers fill
// rows 4 to 8; rows 9 and 10 stay empty above the spacer in row 11.
void Ui_PerspectiveShadowUIClass::setupUi(QWidget* form)
{
    gridLayout_2 = newEffectFrame(form, "PerspectiveShadowUIClass", QSize(247, 196),
                                  "groupBox_PerspectiveShadow", verticalLayout, groupBox_PerspectiveShadow);
    // Sets a least width of 220; the 0 puts no lower limit of its own on the height.
    groupBox_PerspectiveShadow->setMinimumSize(QSize(220, 0));
    addColorRows(groupBox_PerspectiveShadow, gridLayout_2, "shadowColor", label, cbBlendMode, shadowColor,
                 slOpacity);
    slDamp = GUI::placed(gridLayout_2, new GUI::Param(groupBox_PerspectiveShadow), "slDamp", 4, 0, 1, 3);
    slAngle = GUI::placed(gridLayout_2, new GUI::Param(groupBox_PerspectiveShadow), "slAngle", 5, 0, 1, 3);
    slAltitude =
        GUI::placed(gridLayout_2, new GUI::Param(groupBox_PerspectiveShadow), "slAltitude", 6, 0, 1, 3);
    slSpread = GUI::placed(gridLayout_2, new GUI::Param(groupBox_PerspectiveShadow), "slSpread", 7, 0, 1, 3);
    slSmooth = GUI::placed(gridLayout_2, new GUI::Param(groupBox_PerspectiveShadow), "slSmooth", 8, 0, 1, 3);
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 11, 0, 1, 1);
    retranslateUi(form);
}

// The context string has to match the one in the catalogue, or the source texts are shown.
void Ui_PerspectiveShadowUIClass::retranslateUi(QWidget*)
{
    groupBox_PerspectiveShadow->setTitle(
        QCoreApplication::translate("PerspectiveShadowUIClass", "Perspective Shadow"));
    label->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Blend Mode"));
    shadowColor->setToolTip(
        QCoreApplication::translate("PerspectiveShadowUIClass", "HINT_ComponentCurrentColor"));
    slOpacity->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Opacity"));
    slDamp->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Damp"));
    slAngle->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Angle"));
    slAltitude->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Altitude"));
    slSpread->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Spread"));
    slSmooth->setText(QCoreApplication::translate("PerspectiveShadowUIClass", "Smooth"));
}

// The form has to exist before setUpColorControls is given its swatch, and the effect has to be
// known before the numbers can take their start values.
PerspectiveShadowUI::PerspectiveShadowUI(const EffectPanelData& data, QWidget* parent)
    : ColorPanelOf(data, parent)
{
    ui->setupUi(this);
    const PerspectiveShadow* effect = setUpColorControls(ui->shadowColor);
    if (!effect) return;
    const PerspectiveShadow::EffectParams& p = effect->params;
    // Follows valueChanged, so opacity is handled at each step; deferred mode is not switched on
    // here, unlike in the stroke panel.
    connect(ui->slOpacity, &GUI::Param::valueChanged, this, &PerspectiveShadowUI::OnOpacityChanged);
    setUpNumber(ui->slDamp, 0, 100, p.damp, &PerspectiveShadowUI::OnDampChanged);
    // Both ends can be reached, and 0 and 360 are handed on as different values without wrapping.
    setUpNumber(ui->slAngle, 0, 360, p.angle, &PerspectiveShadowUI::OnAngleChanged);
    setUpNumber(ui->slAltitude, 0, 90, p.altitude, &PerspectiveShadowUI::OnAltitudeChanged);
    setUpNumber(ui->slSpread, 0, 100, p.spread, &PerspectiveShadowUI::OnSpreadChanged);
    setUpNumber(ui->slSmooth, 0, 100, p.smooth, &PerspectiveShadowUI::OnSmoothChanged);
}

void PerspectiveShadowUI::OnDampChanged(int value)
{
    editNumber<PerspectiveShadow>(&PerspectiveShadow::EffectParams::damp, value);
}

// The value is passed on as it is; a value equal to the effect's own, such as 135 on a new effect,
// leaves the document as it was.
void PerspectiveShadowUI::OnAngleChanged(int value)
{
    editNumber<PerspectiveShadow>(&PerspectiveShadow::EffectParams::angle, value);
}

void PerspectiveShadowUI::OnAltitudeChanged(int value)
{
    editNumber<PerspectiveShadow>(&PerspectiveShadow::EffectParams::altitude, value);
}

void PerspectiveShadowUI::OnSpreadChanged(int value)
{
    editNumber<PerspectiveShadow>(&PerspectiveShadow::EffectParams::spread, value);
}

void PerspectiveShadowUI::OnSmoothChanged(int value)
{
    editNumber<PerspectiveShadow>(&PerspectiveShadow::EffectParams::smooth, value);
}

} // namespace Document
} // namespace Qorva
