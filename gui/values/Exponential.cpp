// The exponential scale of the parameter control.
#include "gui/values/Exponential.h"

#include "gui/values/ScaleRounding.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace GUI {

Exponential::Exponential(int width, int min, int max, int mid) : DrawingScaleBase(width, min, max)
{
    const double share = m_range > 0 ? double(mid - min) / m_range : 0.0;
    // Only a middle value strictly inside the range gives a finite positive
    // exponent; at or beyond the ends the scale stays linear.
    if (mid - min > 0 && share < 1.0) m_exponent = std::log(0.5) / std::log(share);
}

int Exponential::toSliderValue(int value) const
{
    if (m_range <= 0 || m_width <= 0) return 0;
    const double t =
        std::min(double(std::max(value, m_minimum)) - double(m_minimum), double(m_range)) / double(m_range);
    return roundedPosition(std::pow(t, m_exponent) * m_width + 0.5);
}

int Exponential::fromSliderValue(int position) const
{
    if (m_width <= 0) return m_minimum;
    const double share = std::max(0.0, double(position) / double(m_width));
    return roundedPosition(std::pow(share, 1.0 / m_exponent) * m_range + 0.5) + m_minimum;
}

} // namespace GUI
} // namespace Qorva
