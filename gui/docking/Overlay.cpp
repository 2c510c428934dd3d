// The drop-zone highlight.
#include "gui/docking/Overlay.h"

#include "style/core/Skin.h"

#include <QPainter>

namespace Qorva {
namespace GUI {

Overlay::Overlay(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    // Mouse events pass through to the widget below, so the overlay does not get in the way of the
    // drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(QRect());
    hide();
}

void Overlay::setRectangle(const QRect& rect)
{
    m_rect = rect;
}

void Overlay::paintEvent(QPaintEvent*)
{
    // A default-built rectangle is invalid, so nothing is drawn until setRectangle has given a
    // real one.
    if (!m_rect.isValid()) return;
    QPainter painter(this);
    painter.fillRect(m_rect,
                     Style::Skin::getColor(Style::Skin::OverlayTransparent, QColor(0, 160, 255, 100)));
    const QPen previous = painter.pen();
    painter.setPen(QPen(Style::Skin::getColor(Style::Skin::OverlayEdge, QColor(0, 160, 255, 255)), 2));
    // A 2-pixel pen strokes one pixel to either side of the outline, so the outline is inset to
    // keep the edge within the fill.
    painter.drawRect(
        QRect(QPoint(m_rect.left() + 1, m_rect.top() + 1), QPoint(m_rect.right() - 2, m_rect.bottom() - 2)));
    painter.setPen(previous);
}

} // namespace GUI
} // namespace Qorva
