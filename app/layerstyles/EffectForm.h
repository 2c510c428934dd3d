// The parts that the effect panels' hand-built forms share: the frame of a
// group box in a vertical layout and the top rows of a colour panel, the
// blend mode, its swatch and the opacity.
#pragma once

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSize;
class QVBoxLayout;
class QWidget;

namespace Qorva {
namespace GUI {
class ColorWidget;
class Param;
} // namespace GUI

namespace Document {

// The form named formName (only when it has no name yet) and sized, holding
// the group box groupName in a vertical layout; the group's grid layout
// gridName, both with spacing and margins of 4.
QGridLayout* newEffectFrame(QWidget* form, const char* formName, const QSize& size, const char* groupName,
                            QVBoxLayout*& vertical, QGroupBox*& group, const char* gridName = "gridLayout_2");
// The label "label" and the box "cbBlendMode" at row 0, the swatch at column
// 2 of it and the opacity "slOpacity" across row 3.
void addColorRows(QGroupBox* group, QGridLayout* grid, const char* swatchName, QLabel*& label,
                  QComboBox*& blendMode, GUI::ColorWidget*& swatch, GUI::Param*& opacity);
// A swatch of at least 40 x 20 under a pointing hand.
GUI::ColorWidget* newSwatch(QWidget* parent, const char* name);

} // namespace Document
} // namespace Qorva
