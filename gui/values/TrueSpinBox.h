// A spin box of int values that reports, through ButtonReleased, the value the
// user ends on after holding an arrow, instead of every step of the auto-repeat.
#pragma once

#include "gui/values/HoldReleaseBox.h"

#include <QSpinBox>

namespace Qorva {
namespace GUI {

class TrueSpinBox : public HoldReleaseBox<QSpinBox>
{
    Q_OBJECT

public:
    explicit TrueSpinBox(QWidget* parent = nullptr) : HoldReleaseBox(parent) {}

signals:
    void ButtonReleased(int value);

protected:
    void reportValue() override { emit ButtonReleased(value()); }
};

} // namespace GUI
} // namespace Qorva
