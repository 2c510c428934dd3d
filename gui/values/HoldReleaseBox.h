// The press-and-hold bookkeeping of the spin boxes that report the value the
// user ends on after holding an arrow, instead of every step of the auto-repeat.
#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QTimerEvent>

#include <utility>

namespace Qorva {
namespace GUI {

// Box is the Qt spin box (integer or double) underneath. Changes made while
// no mouse button is down on the box (typing, keys, the wheel, code) are
// reported at once; a press arms a 300 ms timer that re-arms itself while the
// button stays down and reports the value when it is up. No meta-object of
// its own: the signal is the subclass's, since a template cannot declare one.
template <class Box> class HoldReleaseBox : public Box
{
public:
    using Value = decltype(std::declval<const Box&>().value());

    explicit HoldReleaseBox(QWidget* parent) : Box(parent)
    {
        QObject::connect(this, QOverload<Value>::of(&Box::valueChanged), this, [this](Value) {
            if (!m_pressed) reportValue();
        });
    }

protected:
    // Tells the listeners the value the box holds now.
    virtual void reportValue() = 0;

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = true;
        if (m_releaseTimer) this->killTimer(m_releaseTimer);
        m_releaseTimer = this->startTimer(releaseDelay);
        Box::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_pressed = false;
        Box::mouseReleaseEvent(event);
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (m_releaseTimer && event->timerId() == m_releaseTimer) {
            this->killTimer(m_releaseTimer);
            m_releaseTimer = 0;
            if (m_pressed)
                m_releaseTimer = this->startTimer(releaseDelay);
            else
                reportValue();
        }
        Box::timerEvent(event);
    }

private:
    static constexpr int releaseDelay = 300;
    int m_releaseTimer = 0;
    bool m_pressed = false;
};

} // namespace GUI
} // namespace Qorva
