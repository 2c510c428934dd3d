// The spin box that reports where the user lets go.
#include "gui/values/TrueSpinBox.h"

#include <QTimerEvent>

namespace Qorva {
namespace GUI {

namespace {
// Milliseconds between looks at the button; the value is reported at the first look that finds it
// up. Pressed at 0 and let go at 350, the timer restarts at 300 and reports at 600.
constexpr int releaseDelay = 300;
}

TrueSpinBox::TrueSpinBox(QWidget* parent) : QSpinBox(parent)
{
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &TrueSpinBox::onValueChanged);
}

void TrueSpinBox::onValueChanged(int value)
{
    if (!m_pressed) emit ButtonReleased(value);
}

void TrueSpinBox::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class sees the press, which may step the value at once; onValueChanged
    // must already be silent by then.
    m_pressed = true;
    if (m_releaseTimer) killTimer(m_releaseTimer);
    m_releaseTimer = startTimer(releaseDelay);
    QSpinBox::mousePressEvent(event);
}

void TrueSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBox::timerEvent(QTimerEvent* event)
{
    if (m_releaseTimer && event->timerId() == m_releaseTimer) {
        killTimer(m_releaseTimer);
        m_releaseTimer = 0;
        if (m_pressed)
            m_releaseTimer = startTimer(releaseDelay);
        else
            emit ButtonReleased(value());
    }
    QSpinBox::timerEvent(event);
}

} // namespace GUI
} // namespace Qorva
