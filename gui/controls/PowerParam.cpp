/*
 * Keeps a spin box and a slider showing one integer, translating between them with a piecewise
 * linear scale. A change in either control enters its own slot, which writes the other control
 * with signals blocked, so that neither sets off the other, and then reports the move. The ends of
 * an edit meet in one slot, which compares the value with the last one recorded and so announces
 * it once. Both conversions read the box's range and the power offset, which have to be set before
 * the slider is written.
 */
#include "gui/controls/PowerParam.h"

#include "gui/controls/Ui_PowerParamClass.h"

#include <QCursor>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Halves upwards, as the slider positions in the panels' saved layouts expect.
int roundHalfUp(float v)
{
    return int(std::floor(v + 0.5f));
}

} // namespace

PowerParam::PowerParam(QWidget* parent)
    : QFrame(parent), m_form(new Ui_PowerParamClass), m_repeatTimer(new QTimer(this))
{
    m_form->setupUi(this);
    // The power offset is still -1 here, so the slider starts out linear over the box's initial
    // range.
    m_sliderRange = m_form->ParamBox->maximum() - m_form->ParamBox->minimum();
    m_lastValue = m_form->ParamBox->value();
    const bool blocked = m_form->ParamSlider->blockSignals(true);
    m_form->ParamSlider->setRange(0, m_sliderRange);
    m_form->ParamSlider->setValue(sboxToSlider(m_lastValue));
    m_form->ParamSlider->blockSignals(blocked);
    m_repeatTimer->setSingleShot(true);
    m_repeatTimer->setInterval(0);

    connect(m_form->ParamBox, qOverload<int>(&QSpinBox::valueChanged), this, &PowerParam::sboxChanged);
    connect(m_form->ParamSlider, &QSlider::valueChanged, this, &PowerParam::lineChanged);
    connect(m_form->ParamBox, &QSpinBox::editingFinished, this, &PowerParam::ParamBoxEndEditing);
    connect(m_form->ParamSlider, &QSlider::sliderReleased, this, &PowerParam::ParamBoxEndEditing);
    connect(m_repeatTimer, &QTimer::timeout, this, &PowerParam::ParamBoxEndEditing);
}

PowerParam::~PowerParam()
{
    // The widgets and the timer are children of this frame and go with it; only the form object
    // needs deleting.
    delete m_form;
}

int PowerParam::sboxToSlider(int value) const
{
    const int minimum = m_form->ParamBox->minimum();
    const float range = float(m_form->ParamBox->maximum() - minimum);
    const float P = float(m_powerOffset);
    const int d = value - minimum;
    if (m_powerOffset <= 0) return d;
    if (d <= m_powerOffset) return 10 * d;
    // Each pass halves the share c and doubles the end value x, until d lies between x / 2 and x.
    // With range 0 to 100 and power 10, the value 30 ends with c 2.5, e 17.5 and x 40: 10 * (15 +
    // 2.5 * 10 / 20) = 162.5, rounded to 163.
    float c = P, e = P, x = P;
    do {
        c = c / 2;
        e = e + c;
        x = 2 * x;
    } while (float(d) > x);
    const float lowVal = x / 2, lowPos = e - c;
    // The last segment is stretched to end exactly at the slider's end.
    if (x >= range) {
        e = 2 * P;
        x = range;
    }
    return roundHalfUp(10 * (lowPos + (e - lowPos) * (float(d) - lowVal) / (x - lowVal)));
}

int PowerParam::sliderToSbox(int position) const
{
    const int minimum = m_form->ParamBox->minimum();
    const float range = float(m_form->ParamBox->maximum() - minimum);
    const float P = float(m_powerOffset);
    if (m_powerOffset <= 0) return minimum + position;
    // Adding 5 rounds to the nearest value: with minimum 0, positions 25 to 34 give 3.
    if (position <= 10 * m_powerOffset) return minimum + (position + 5) / 10;
    const float u = float(position) / 10;
    float c = P, e = P, x = P;
    if (u > P && range > P) {
        // Searches the segments of sboxToSlider by position. In the example there, position 163
        // gives 20 + 20 * 1.3 / 2.5 = 30.4, hence 30.
        do {
            c = c / 2;
            e = e + c;
            x = 2 * x;
        } while (u > e && range > x);
    }
    const float lowPos = e - c, lowVal = x / 2;
    if (x >= range) {
        e = 2 * P;
        x = range;
    }
    return minimum + roundHalfUp(lowVal + (x - lowVal) * (u - lowPos) / (e - lowPos));
}

void PowerParam::setRange(int minimum, int maximum, int power)
{
    const int current = m_form->ParamBox->value();
    const int clamped = std::max(minimum, std::min(current, maximum));
    m_powerOffset = power - minimum;
    // Ten positions per value up to the power value fill one half of the slider, and the values
    // above it share the other half: an offset of 10 gives 200 positions.
    m_sliderRange = m_powerOffset > 0 ? 20 * m_powerOffset : std::max(0, maximum - minimum);

    const bool spinBlocked = m_form->ParamBox->blockSignals(true);
    m_form->ParamBox->setRange(minimum, std::max(minimum, maximum));
    if (clamped != current) m_form->ParamBox->setValue(clamped);
    m_form->ParamBox->blockSignals(spinBlocked);

    // A smaller range can move the slider by itself; unblocked, that would reach lineChanged and
    // overwrite the box.
    const bool sliderBlocked = m_form->ParamSlider->blockSignals(true);
    m_form->ParamSlider->setRange(0, m_sliderRange);
    m_form->ParamSlider->blockSignals(sliderBlocked);
    // A new power value maps the same value elsewhere: the slider follows, so
    // that it never shows a stale position.
    writeSlider(sboxToSlider(clamped));

    // Makes the next end of editing report the clamped value even when the
    // user does not touch the control.
    if (clamped != current) m_lastValue = minimum - 1;
}

void PowerParam::getRange(int& minimum, int& maximum, int& power) const
{
    minimum = m_form->ParamBox->minimum();
    maximum = m_form->ParamBox->maximum();
    power = minimum + m_powerOffset;
}

int PowerParam::intValue() const
{
    return m_form->ParamBox->value();
}

QSpinBox* PowerParam::spinBox() const
{
    return m_form->ParamBox;
}

QSlider* PowerParam::sliderBox() const
{
    return m_form->ParamSlider;
}

void PowerParam::setText(const QString& text)
{
    m_form->label->setText(text);
}

QString PowerParam::getText() const
{
    return m_form->label->text();
}

void PowerParam::setFont(const QFont& font)
{
    m_form->label->setFont(font);
}

void PowerParam::setRepeatTime(int milliseconds)
{
    m_repeatTimer->setInterval(milliseconds);
}

void PowerParam::setValue(int value)
{
    const int v = std::max(m_form->ParamBox->minimum(), std::min(value, m_form->ParamBox->maximum()));
    if (v == m_form->ParamBox->value()) return;
    writeSpinBox(v);
    writeSlider(sboxToSlider(v));
    // Recorded as known, so a value set from code emits sliderChanged but no valueChanged at the
    // next end of editing.
    m_lastValue = v;
    if (reports()) reportSliderChange();
}

void PowerParam::ParamBoxEndEditing()
{
    const int value = m_form->ParamBox->value();
    if (value == m_lastValue) return;
    // Recorded even while reporting is off, so a change made then is not announced later.
    m_lastValue = value;
    if (!reports()) return;
    m_repeatTimer->stop();
    emit valueChanged(value);
}

void PowerParam::sboxChanged(int value)
{
    // Large values can share a position, so the slider must not write back: with range 0 to 1000
    // and power 10, 900 maps to position 200, which converts to 1000.
    writeSlider(sboxToSlider(value));
    if (reports()) reportSliderChange();
}

void PowerParam::lineChanged(int position)
{
    writeSpinBox(sliderToSbox(position));
    if (!reports()) return;
    reportSliderChange();
    // Dragging the slider readies the spin box, so that typing a number right
    // after the drag replaces the value.
    QSpinBox* box = m_form->ParamBox;
    QSlider* slider = m_form->ParamSlider;
    if (isVisible() && !box->hasFocus() && slider->rect().contains(slider->mapFromGlobal(QCursor::pos()))) {
        box->setFocus();
        box->selectAll();
    }
}

bool PowerParam::reports() const
{
    return isEnabled() && !signalsBlocked();
}

void PowerParam::reportSliderChange()
{
    // Starting a running timer begins its interval anew, so it fires only once the moves pause.
    if (m_repeatTimer->interval() > 100) m_repeatTimer->start();
    emit sliderChanged(m_form->ParamBox->value());
}

void PowerParam::writeSpinBox(int value)
{
    // Restoring the earlier state, rather than unblocking, preserves a block that was already set.
    const bool blocked = m_form->ParamBox->blockSignals(true);
    m_form->ParamBox->setValue(value);
    m_form->ParamBox->blockSignals(blocked);
}

void PowerParam::writeSlider(int position)
{
    const bool blocked = m_form->ParamSlider->blockSignals(true);
    m_form->ParamSlider->setValue(position);
    m_form->ParamSlider->blockSignals(blocked);
}
