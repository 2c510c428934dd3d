// The integer slider with an optional double range.
#include "gui/values/SkinnedSlider.h"

#include <cmath>
#include <limits>

namespace Qorva {
namespace GUI {

namespace {

// floor(y + 0.5) held inside int.
int roundHalfUp(double y)
{
    const double r = std::floor(y + 0.5);
    if (std::isnan(r)) return 0;
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

} // namespace

SkinnedSlider::SkinnedSlider(QWidget* parent) : QSlider(parent) {}

SkinnedSlider::SkinnedSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

double SkinnedSlider::convertIntToDouble(int value) const
{
    if (maximum() == minimum() || !hasDoubleRange()) return value;
    return dMinimum + (double(value) - minimum()) * (dMaximum - dMinimum) / (double(maximum()) - minimum());
}

int SkinnedSlider::convertDoubleToInt(double value) const
{
    if (maximum() == minimum() || !hasDoubleRange()) return roundHalfUp(value);
    return minimum() +
           roundHalfUp((double(maximum()) - minimum()) * (value - dMinimum) / (dMaximum - dMinimum));
}

void SkinnedSlider::setValue(int value)
{
    if (value == this->value()) return;
    QAbstractSlider::setValue(value);
    if (hasDoubleRange()) emit valueDoubleChanged(convertIntToDouble(this->value()));
}

void SkinnedSlider::setDoubleValue(double value)
{
    if (!hasDoubleRange()) return;
    const int i = convertDoubleToInt(value);
    if (i == this->value()) return;
    QAbstractSlider::setValue(i);
    emit valueDoubleChanged(convertIntToDouble(this->value()));
}

void SkinnedSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change != SliderRangeChange)
        emit valueDoubleChanged(hasDoubleRange() ? convertIntToDouble(value()) : 0.0);
}

} // namespace GUI
} // namespace Qorva
