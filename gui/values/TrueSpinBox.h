// A spin box that reports, through ButtonReleased, the value the user ends on
// after holding an arrow, instead of every step of the auto-repeat.
#pragma once

#include <QSpinBox>

namespace Qorva {
namespace GUI {

// Changes made while no mouse button is down on the box (typing, keys, the
// wheel, code) are reported at once; a press arms a 300 ms timer that re-arms
// itself while the button stays down and reports the value when it is up.
class TrueSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TrueSpinBox(QWidget* parent = nullptr);

signals:
    void ButtonReleased(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onValueChanged(int value);

private:
    int m_releaseTimer = 0;
    bool m_pressed = false;
};

} // namespace GUI
} // namespace Qorva
