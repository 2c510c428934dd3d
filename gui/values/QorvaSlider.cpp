// The slider that signals when its value is to be calculated.
#include "gui/values/QorvaSlider.h"

#include <QApplication>
#include <QStyle>

QorvaSlider::QorvaSlider(QWidget* parent) : SkinnedSlider(parent)
{
    setUp();
}

QorvaSlider::QorvaSlider(Qt::Orientation orientation, QWidget* parent) : SkinnedSlider(orientation, parent)
{
    setUp();
}

void QorvaSlider::setUp()
{
    m_calculateTimer.setInterval(500);
    m_calculateTimer.setSingleShot(true);
    connect(&m_calculateTimer, &QTimer::timeout, this, &QorvaSlider::calculateNowSignal);
    setSingleStep(1);
    setPageStep(1);
    QApplication::style()->polish(this);
}

void QorvaSlider::wheelEvent(QWheelEvent* event)
{
    QAbstractSlider::wheelEvent(event);
    m_calculateTimer.start();
}

void QorvaSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    emit calculateNowSignal();
}
