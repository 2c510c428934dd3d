// The labelled value slider: step snapping, the calculation burst and the
// repeat timer.
#include "gui/values/QorvaParam.h"

#include "gui/values/QorvaSlider.h"
#include "gui/values/Ui_QorvaParamClass.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// Couples a spin box and a slider so that they show one integer, and announces a settled value in
// a burst of signals. User changes run through the mutual connections made here, while setIntValue
// writes both widgets with their signals blocked. Edits, slider requests and the repeat timer all
// end in ParamBoxEndEditing, which snaps the value to a step, drops it if it equals m_lastValue
// and otherwise calls calculateNowSignal.
QorvaParam::QorvaParam(QWidget* parent) : QFrame(parent), m_form(new Ui_QorvaParamClass)
{
    m_form->setupUi(this);
    m_steps = m_form->ParamSlider->singleStep();
    m_lastValue = m_form->ParamSlider->value();
    // Each start() on a running single-shot timer begins the wait again, so a series of slider
    // moves leads to one timeout after the last.
    m_repeatTimer.setSingleShot(true);
    m_repeatTimer.setInterval(0);
    QSpinBox* box = m_form->ParamBox;
    QorvaSlider* slider = m_form->ParamSlider;
    // The two widgets drive each other; the loop ends because setting a value already held emits
    // nothing.
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), slider, &Qorva::GUI::SkinnedSlider::setValue);
    connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
    connect(box, &QSpinBox::editingFinished, this, &QorvaParam::ParamBoxEndEditing, Qt::DirectConnection);
    connect(slider, &QorvaSlider::calculateNowSignal, this, &QorvaParam::ParamBoxEndEditing);
    // Connected after the slider-to-box link on purpose of order: direct connections run in the
    // order they were made, so the box already holds the new value when this slot goes on to read
    // it through ParamBoxEndEditing.
    connect(slider, &QSlider::valueChanged, this, &QorvaParam::sliderValueChanged);
    connect(&m_repeatTimer, &QTimer::timeout, this, &QorvaParam::ParamBoxEndEditing);
}

QorvaParam::~QorvaParam()
{
    // Hiding the control in QWidget's destructor takes the focus from the
    // spin box, whose editingFinished must not reach this half-destroyed object.
    disconnect(m_form->ParamBox, nullptr, this, nullptr);
    disconnect(m_form->ParamSlider, nullptr, this, nullptr);
    m_repeatTimer.stop();
    delete m_form;
}

void QorvaParam::setText(const QString& text)
{
    m_form->label->setText(text);
}
QString QorvaParam::getText() const
{
    return m_form->label->text();
}

void QorvaParam::setIntRange(int min, int max)
{
    // Read before the ranges change, because both widgets clamp their value to a new range.
    const int current = intValue();
    m_form->ParamBox->setRange(min, max);
    m_form->ParamSlider->setRange(min, max);
    setIntValue(std::min(std::max(current, min), max));
    // One below any reachable value: the next calculation always reports.
    m_lastValue = m_form->ParamSlider->minimum() - 1;
}

void QorvaParam::setDoubleRange(double dmin, double dmax)
{
    m_form->ParamSlider->dMinimum = dmin;
    m_form->ParamSlider->dMaximum = dmax;
    // The same integer can now stand for another double, so the last value is moved out of range
    // and the next calculation reports.
    m_lastValue = m_form->ParamSlider->minimum() - 1;
}

void QorvaParam::setRange(int min, int max, double dmin, double dmax)
{
    setIntRange(min, max);
    if (dmin != 0.0 || dmax != 0.0) setDoubleRange(dmin, dmax);
}

void QorvaParam::setIntValue(int value)
{
    QorvaSlider* slider = m_form->ParamSlider;
    // Clamped by the slider's range up front, so that both widgets receive the same number.
    value = std::min(std::max(value, slider->minimum()), slider->maximum());
    {
        const QSignalBlocker blocker(m_form->ParamBox);
        m_form->ParamBox->setValue(value);
    }
    if (slider->value() == value) return;
    {
        // With the slider blocked, sliderValueChanged does not run, so a value set by code neither
        // takes the keyboard focus nor starts the repeat timer. The sliderChanged signal is
        // therefore emitted by hand below.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    // Counts as already calculated: ending an edit on this value, if it lies on a step, gives no
    // burst.
    m_lastValue = value;
    if (!signalsBlocked()) emit sliderChanged(value);
}

void QorvaParam::setDoubleValue(double value)
{
    setIntValue(m_form->ParamSlider->convertDoubleToInt(value));
}

int QorvaParam::intValue() const
{
    return m_form->ParamSlider->value();
}

double QorvaParam::doubleValue() const
{
    const QorvaSlider* slider = m_form->ParamSlider;
    return slider->hasDoubleRange() ? slider->convertIntToDouble(slider->value()) : 0.0;
}

void QorvaParam::setSteps(int steps)
{
    // A step of 0 or less turns off the snapping in ParamBoxEndEditing.
    m_steps = steps;
    m_form->ParamBox->setSingleStep(steps);
    m_form->ParamSlider->setSingleStep(steps);
}

void QorvaParam::setRepeatTime(int milliseconds)
{
    // The interval also serves as the mode that sliderValueChanged reads back.
    m_repeatTimer.setInterval(milliseconds);
}

QSpinBox* QorvaParam::spinBox() const
{
    return m_form->ParamBox;
}
QorvaSlider* QorvaParam::sliderBox() const
{
    return m_form->ParamSlider;
}
void QorvaParam::setPrefix(const QString& prefix)
{
    m_form->ParamBox->setPrefix(prefix);
}
void QorvaParam::setSuffix(const QString& suffix)
{
    m_form->ParamBox->setSuffix(suffix);
}
void QorvaParam::setSpinBoxFixedWidth(int width)
{
    m_form->ParamBox->setFixedWidth(width);
}

void QorvaParam::setLineEditFixedWidth(int width)
{
    // QAbstractSpinBox keeps lineEdit() protected, so the edit is looked up among the box's
    // children.
    if (QLineEdit* edit = m_form->ParamBox->findChild<QLineEdit*>()) edit->setFixedWidth(width);
}

QFont QorvaParam::font() const
{
    return m_form->label->font();
}
void QorvaParam::setFont(const QFont&) {}

void QorvaParam::sliderValueChanged(int value)
{
    if (!isEnabled() || signalsBlocked()) return;
    emit sliderChanged(value);
    QorvaSlider* slider = m_form->ParamSlider;
    QSpinBox* box = m_form->ParamBox;
    // A slider moved under the mouse hands the keyboard to the spin box, so
    // that typing replaces the value.
    if (isVisible() && !box->hasFocus() && slider->underMouse()) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    const int interval = m_repeatTimer.interval();
    if (interval > 1)
        m_repeatTimer.start();
    else if (interval == 1)
        ParamBoxEndEditing();
}

void QorvaParam::ParamBoxEndEditing()
{
    int value = m_form->ParamBox->value();
    if (m_steps > 0) {
        const float x = float(value) / float(m_steps);
        // Rounds to the nearest multiple of the step, counted from 0 and not from the minimum.
        // With a step of 5, 12 gives floor(2.9) = 2 and so 10, while 13 gives floor(3.1) = 3 and
        // so 15; floor keeps this right for negatives, where -12 becomes -10.
        value = m_steps * static_cast<int>(std::floor(x + 0.5f));
    }
    if (value == m_lastValue) return;
    // Recorded before the slider moves: with a repeat time of 1 that move re-enters this method,
    // and the inner call must find the value already known and return.
    m_lastValue = value;
    m_form->ParamSlider->setValue(value);
    if (signalsBlocked()) m_form->ParamBox->setValue(value);
    calculateNowSignal();
}

void QorvaParam::calculateNowSignal()
{
    // Snapping the slider may just have restarted the timer, which would run the calculation again
    // for the same value.
    if (m_repeatTimer.isActive()) m_repeatTimer.stop();
    if (!isEnabled() || signalsBlocked()) return;
    // Read once, so the int and text signals agree even if a listener to the double signal moves
    // the slider.
    const int i = m_form->ParamSlider->value();
    emit valueChanged(doubleValue());
    emit valueChanged(i);
    emit valueChanged(QString::number(i));
}
