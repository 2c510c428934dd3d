// A spin box of double values that reports, through ButtonReleased, the value the
// user ends on after holding an arrow, instead of every step of the auto-repeat.
#pragma once

#include "gui/values/HoldReleaseBox.h"

#include <QDoubleSpinBox>

namespace Qorva {
namespace GUI {

class TrueSpinBoxDbl : public HoldReleaseBox<QDoubleSpinBox>
{
    Q_OBJECT

public:
    explicit TrueSpinBoxDbl(QWidget* parent = nullptr) : HoldReleaseBox(parent) {}

signals:
    void ButtonReleased(double value);

protected:
    void reportValue() override { emit ButtonReleased(value()); }
};

} // namespace GUI
} // namespace Qorva
