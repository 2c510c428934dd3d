// The exponential scale of the parameter control: a chosen middle value sits
// at the slider's centre.
#pragma once

#include "gui/values/Param.h"

namespace Qorva {
namespace GUI {

// Positions run as (value share)^e of the width, with e chosen so that the
// centre position maps to the middle value. A middle value outside the open
// range (min, max) keeps e = 1, a linear spread.
class Exponential : public Param::DrawingScaleBase
{
public:
    Exponential(int width, int min, int max, int mid);

    int toSliderValue(int value) const override;
    int fromSliderValue(int position) const override;
    double exponent() const { return m_exponent; }

private:
    double m_exponent = 1.0;
};

} // namespace GUI
} // namespace Qorva
