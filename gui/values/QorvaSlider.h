// The slider of the labelled value slider: it says when the value is to be
// calculated (on release, and after the wheel has rested).
#pragma once

#include "gui/values/SkinnedSlider.h"

#include <QTimer>

class QorvaSlider : public Qorva::GUI::SkinnedSlider
{
    Q_OBJECT

public:
    explicit QorvaSlider(QWidget* parent = nullptr);
    QorvaSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void calculateNowSignal();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUp();

    // Single shot, 500 ms after the last wheel step.
    QTimer m_calculateTimer;
};
