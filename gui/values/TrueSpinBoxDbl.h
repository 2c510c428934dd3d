// A spin box that reports, through ButtonReleased, the value the user ends on
// after holding an arrow, instead of every step of the auto-repeat.
#pragma once

#include <QDoubleSpinBox>

namespace Qorva {
namespace GUI {

// Changes made while no mouse button is down on the box (typing, keys, the
// wheel, code) are reported at once; a press arms a 300 ms timer that re-arms
// itself while the button stays down and reports the value when it is up.
class TrueSpinBoxDbl : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TrueSpinBoxDbl(QWidget* parent = nullptr);

signals:
    void ButtonReleased(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onValueChanged(double value);

private:
    int m_releaseTimer = 0;
    bool m_pressed = false;
};

} // namespace GUI
} // namespace Qorva
