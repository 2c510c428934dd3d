// The labelled parameter control: the scale between the spin box's value and
// the slider's pixel position, and the three kinds of change it reports.
#include "gui/values/Param.h"

#include "gui/values/Exponential.h"
#include "gui/values/GeneralSlider.h"
#include "gui/values/ScaleRounding.h"
#include "gui/values/TrueSpinBox.h"
#include "gui/values/Ui_ParamClass.h"

#include <QSignalBlocker>
#include <QTimerEvent>

namespace Qorva {
namespace GUI {

namespace {
// Keeps a spin box and a pixel-based slider in step through a replaceable scale object, and
// reports changes at three speeds. A change in either widget arrives in its own slot, which
// converts it with m_scale and writes the other widget with signals blocked, so the change does
// not echo back. During a drag in deferred mode, a timer counts ticks since the last move and
// reports once the slider rests. A new range replaces the whole scale, while a resize only updates
// its width.
constexpr int deferredTick = 32;
constexpr int deferredTicks = 4;
} // namespace

Param::DrawingScaleBase::DrawingScaleBase(int width, int min, int max)
    : m_width(width), m_range(max - min), m_minimum(min)
{
}

void Param::DrawingScaleBase::setSliderWidth(int width)
{
    m_width = width;
}

void Param::DrawingScaleBase::setSliderRange(int min, int max)
{
    m_minimum = min;
    m_range = max - min;
}

int Param::DrawingScaleBase::toSliderValue(int value) const
{
    // An empty range or a control without width has nowhere to go but 0.
    if (m_range <= 0 || m_width <= 0) return 0;
    // With a width of 200 and the range 0 to 100, one pixel is worth 0.5, so the value 25 gives
    // 50.5 and lands at position 50.
    return roundedPosition((double(value) - m_minimum) / (double(m_range) / m_width) + 0.5);
}

int Param::DrawingScaleBase::fromSliderValue(int position) const
{
    if (m_width <= 0) return m_minimum;
    // The minimum is added after rounding, so a negative minimum does not disturb the truncation.
    // With a width of 200 and the range 10 to 110, position 50 gives 25.5, then 25, then 35.
    return roundedPosition(position * (double(m_range) / m_width) + 0.5) + m_minimum;
}

Param::Param(QWidget* parent)
    : QWidget(parent), m_form(new Ui_ParamClass), m_scale(std::make_unique<DrawingScaleBase>())
{
    m_form->setupUi(this);
    // Digits being typed stay inside the box until the edit is finished, so half-typed numbers do
    // not move the slider.
    m_form->spinBox->setKeyboardTracking(false);
    connect(m_form->spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &Param::OnSpinBoxChanged);
    connect(m_form->spinBox, &TrueSpinBox::ButtonReleased, this, &Param::finalizedValue);
    connect(m_form->spinBox, &QSpinBox::editingFinished, this, &Param::OnSpinBoxEditingFinished);
    connect(m_form->slider, &QSlider::valueChanged, this, &Param::OnSliderChanged);
    connect(m_form->slider, &GeneralSlider::finalizedValue, this, &Param::OnSliderFinalized);
}

Param::~Param()
{
    // Hiding the control in QWidget's destructor takes the focus from the
    // spin box, whose editingFinished must not reach this half-destroyed object.
    disconnect(m_form->spinBox, nullptr, this, nullptr);
    disconnect(m_form->slider, nullptr, this, nullptr);
    stopDeferredTimer();
    delete m_form;
}

TrueSpinBox* Param::spinBox() const
{
    return m_form->spinBox;
}
GeneralSlider* Param::slider() const
{
    return m_form->slider;
}

void Param::replaceScale(std::unique_ptr<DrawingScaleBase> scale)
{
    // The new scale must be in place before the spin box gets its range, as clamping can call
    // OnSpinBoxChanged at once and that slot converts with m_scale.
    m_scale = std::move(scale);
    // The spin box clamps its value into the new range; the slider then
    // follows through OnSpinBoxChanged.
    m_form->spinBox->setRange(m_scale->minimum(), m_scale->minimum() + m_scale->range());
    // An unclamped value keeps the spin box quiet; its position on the new
    // scale is placed silently, as a resize does.
    const QSignalBlocker blocker(m_form->slider);
    m_form->slider->setValue(m_scale->toSliderValue(m_form->spinBox->value()));
}

void Param::setRange(int min, int max)
{
    replaceScale(std::make_unique<DrawingScaleBase>(width(), min, max));
}

void Param::setRange(int min, int max, int mid)
{
    // For the range 0 to 100 with mid 25, the exponent is log(0.5) / log(0.25) = 0.5, and the
    // centre position maps back to 0.5 squared times 100, which is 25.
    replaceScale(std::make_unique<Exponential>(width(), min, max, mid));
}

void Param::setValue(int value)
{
    m_form->spinBox->setValue(value);
}
int Param::value() const
{
    return m_form->spinBox->value();
}
int Param::minimum() const
{
    return m_form->spinBox->minimum();
}
int Param::maximum() const
{
    return m_form->spinBox->maximum();
}
void Param::setText(const QString& text)
{
    m_form->label->setText(text);
}

void Param::setColor(const QColor& color)
{
    m_form->slider->setColor(color);
}
void Param::set2Colors(const QColor& first, const QColor& second)
{
    m_form->slider->set2Colors(first, second);
}
void Param::set3Colors(const QColor& first, const QColor& second, const QColor& third)
{
    m_form->slider->set3Colors(first, second, third);
}
void Param::setColors(const QColor* colors, int count)
{
    m_form->slider->setColors(colors, count);
}

void Param::setUsedDefferedValueChanged(bool used)
{
    m_deferred = used;
}
bool Param::Captured() const
{
    return m_form->slider->isDragging();
}

void Param::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scale needs the new width before the position is computed from it below.
    m_scale->setSliderWidth(width());
    // Changing the slider's range can clamp its position. Unblocked, that would run
    // OnSliderChanged and overwrite the spin box's value with one rounded from a pixel.
    const QSignalBlocker blocker(m_form->slider);
    m_form->slider->setRange(0, width());
    m_form->slider->setValue(m_scale->toSliderValue(m_form->spinBox->value()));
}

void Param::OnSpinBoxChanged(int value)
{
    const int position = m_scale->toSliderValue(value);
    if (position == m_form->slider->value()) return;
    {
        const QSignalBlocker blocker(m_form->slider);
        m_form->slider->setValue(position);
    }
    if (m_form->slider->isDragging()) return;
    emit valueChanged(value);
    if (m_deferred) {
        // Spin box changes are not held back for the slider to rest; the deferred report follows
        // at once if the value differs from the last one.
        m_ticks = 0;
        if (value != m_lastDeferred) {
            m_lastDeferred = value;
            emit defferedValueChanged(value);
        }
    }
}

void Param::OnSliderChanged(int position)
{
    const int value = m_scale->fromSliderValue(position);
    {
        const QSignalBlocker blocker(m_form->spinBox);
        m_form->spinBox->setValue(value);
    }
    if (m_form->slider->isDragging() && m_deferred) {
        // A move resets the count but leaves a running timer alone, so the fourth tick comes
        // roughly 96 to 128 ms after the last move.
        m_ticks = 0;
        if (!m_timerId) m_timerId = startTimer(deferredTick);
    }
    emit valueChanged(value);
}

void Param::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || !m_timerId) return;
    if (++m_ticks < deferredTicks) return;
    m_ticks = 0;
    const int value = m_form->spinBox->value();
    // The timer keeps running after a report; this comparison keeps it quiet until the value
    // differs.
    if (value != m_lastDeferred) {
        m_lastDeferred = value;
        emit defferedValueChanged(value);
    }
}

void Param::OnSliderFinalized(int position)
{
    // Converts the position instead of reading the spin box: for a change outside a drag, the
    // slider emits finalizedValue from its own earlier connection, before OnSliderChanged has
    // updated the box.
    emit finalizedValue(m_scale->fromSliderValue(position));
}

void Param::stopDeferredTimer()
{
    if (m_timerId) killTimer(m_timerId);
    // Zero marks the timer as stopped and lets the next drag start a new one.
    m_timerId = 0;
}

void Param::OnSpinBoxEditingFinished()
{
    const int value = m_form->spinBox->value();
    if (m_deferred) {
        // Finishing an edit replaces the wait: the timer is stopped and a differing value goes out
        // here.
        stopDeferredTimer();
        if (value != m_lastDeferred) emit defferedValueChanged(value);
    }
    emit finalizedValue(value);
}

} // namespace GUI
} // namespace Qorva
