// A single-widget style that draws a tool button as its bare icon, with the
// drop-down arrow of a menu button, and no bevel or panel.
#pragma once

#include "gui/kit/ForwardingStyle.h"

namespace Qorva {
namespace GUI {

class QorvaToolButtonStyle : public ForwardingStyle
{
    Q_OBJECT

public:
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
};

} // namespace GUI
} // namespace Qorva
