// The spin box that reports where the user lets go.
#include "gui/values/TrueSpinBoxDbl.h"

#include <QTimerEvent>

namespace Qorva {
namespace GUI {

namespace {
constexpr int releaseDelay = 300;
}

TrueSpinBoxDbl::TrueSpinBoxDbl(QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TrueSpinBoxDbl::onValueChanged);
}

void TrueSpinBoxDbl::onValueChanged(double value)
{
    // With no button held, as when typing or turning the wheel, a change is reported at once;
    // during a hold timerEvent reports instead.
    if (!m_pressed) emit ButtonReleased(value);
}

void TrueSpinBoxDbl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    // A second press within 300 ms replaces the pending timer, so both presses end in one report.
    if (m_releaseTimer) killTimer(m_releaseTimer);
    m_releaseTimer = startTimer(releaseDelay);
    QDoubleSpinBox::mousePressEvent(event);
}

void TrueSpinBoxDbl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QDoubleSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBoxDbl::timerEvent(QTimerEvent* event)
{
    if (m_releaseTimer && event->timerId() == m_releaseTimer) {
        killTimer(m_releaseTimer);
        m_releaseTimer = 0;
        if (m_pressed)
            m_releaseTimer = startTimer(releaseDelay);
        else
            emit ButtonReleased(value());
    }
    // The base class steps a held arrow from timers of its own, so their events must reach it or
    // the auto-repeat would stop.
    QDoubleSpinBox::timerEvent(event);
}

} // namespace GUI
} // namespace Qorva
