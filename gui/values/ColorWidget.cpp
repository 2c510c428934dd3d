// The colour-value swatch: conversion for the screen, the dialog, empty
// colours and the square, rounded and sunken borders.
#include "gui/values/ColorWidget.h"

#include "gui/values/ScreenProfile.h"
#include "style/core/Skin.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Qorva {
namespace GUI {

namespace {

using Style::Skin::getColor;
namespace Skin = Style::Skin;

// Signals carry colour values; spies and queued connections need the name.
const int registered = [] {
    return qRegisterMetaType<DataStorage::ColorExchange>("Qorva::DataStorage::ColorExchange");
}();

} // namespace

ColorWidget::ColorWidget(QWidget* parent) : QWidget(parent)
{
    (void)registered;
    setAttribute(Qt::WA_MouseTracking);
}

void ColorWidget::reportChange()
{
    if (m_changeId > 0) emit changed(m_changeId);
}

void ColorWidget::setColor(DataStorage::ColorExchange color)
{
    // An empty swatch always takes the value again, so that it shows.
    if (m_value.IsEqual(color, /*ignoringAlpha=*/true) && m_display.alpha() != 0) return;
    m_value = color;
    m_display = m_value.GetQColor(screenProfile(this));
    update();
    emit colorChanged(m_value);
    reportChange();
}

void ColorWidget::setDefColor(const DataStorage::ColorExchange& color)
{
    if (m_display.alpha() == 0) m_value = color;
}

void ColorWidget::setEmptyColor()
{
    if (m_display.alpha() == 0) return;
    m_display.setAlpha(0);
    update();
    reportChange();
}

void ColorWidget::setStyleOption(const sBorderDef& border)
{
    m_border = border;
    if (m_border.color.alpha() == 0) m_border.width = 0;
    update();
}

void ColorWidget::getStyleOption(sBorderDef& border) const
{
    border = m_border;
}

void ColorWidget::callColorDlg()
{
    const QColor chosen = QColorDialog::getColor(m_value.GetQColor(CMM::cProfile::ptr_t()), this,
                                                 QCoreApplication::translate("ColorDialog", "Select Color"));
    if (!chosen.isValid()) return;
    m_value = DataStorage::ColorExchange(chosen);
    m_display = m_value.GetQColor(screenProfile(this));
    update();
    emit colorSelected(m_value);
    emit colorChanged(m_value);
    reportChange();
}

bool ColorWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && isEnabled() && m_emptyAllowed) return true;
    return QWidget::event(event);
}

void ColorWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (isEnabled()) emit colorHoverEnter(m_value);
}

void ColorWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (isEnabled()) emit colorHoverLeave();
}

void ColorWidget::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled()) return;
    if (event->button() == Qt::LeftButton && m_dialogMode != 0 && m_display.alpha() != 0)
        emit colorSelected(m_value);
}

void ColorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled()) return;
    if (event->button() == Qt::LeftButton && m_dialogMode == 0) {
        QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
    } else if (event->button() == Qt::RightButton && m_emptyAllowed && rect().contains(event->pos())) {
        m_display.setAlpha(0);
        update();
        reportChange();
    }
}

void ColorWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton && m_dialogMode == 1)
        QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
}

void ColorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor c = m_display;
    if (!isEnabled()) {
        const int level = (c.red() * 11 + c.green() * 16 + c.blue() * 5) >> 5;
        c = QColor(level, level, level, c.alpha());
    }
    const int R = m_border.radius, w = m_border.width;
    QRect r = rect();
    if (w == 0) {
        painter.fillRect(r, c);
        return;
    }
    if (R < 0) return;

    if (R == 0) {
        const int e = w / 2;
        if (m_border.sunken) {
            painter.setPen(getColor(Skin::ColorPalette1, QColor(0, 0, 0, 100)));
            painter.drawLine(r.left() + e, r.top() + e, r.right() - e - 1, r.top() + e);
            painter.drawLine(r.left() + e, r.top() + e + 1, r.left() + e, r.bottom() - e - 1);
            painter.setPen(getColor(Skin::ColorPalette2, QColor(255, 255, 255, 155)));
            painter.drawLine(r.right() - e, r.top() + e, r.right() - e, r.bottom() - e);
            painter.drawLine(r.left() + e, r.bottom() - e, r.right() - e - 1, r.bottom() - e);
        } else {
            painter.setPen(QPen(QBrush(m_border.color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRect(QPoint(r.left() + e, r.top() + e), QPoint(r.right() - e - 1, r.bottom() - e - 1)));
        }
        r.adjust(w, w, -w, -w);
        if (m_border.innerFrame) {
            painter.setPen(getColor(Skin::ColorPaletteDelimiter, Qt::white));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
            r.adjust(1, 1, -1, -1);
        }
        if (c.alpha() != 0) painter.fillRect(r, c);
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const qreal l = r.left(), t = r.top(), W = r.width(), H = r.height(), m = w / 2.0;
    QBrush borderBrush(m_border.color);
    if (m_border.sunken) {
        painter.setPen(getColor(Skin::ColorPaletteInnerFrame, QColor(217, 217, 217)));
        painter.setBrush(m_border.innerFrame ? QBrush(Qt::NoBrush) : QBrush(c));
        painter.drawRoundedRect(QRectF(l + w - 0.5, t + w + 0.5, W - 2 * w + 1, H - 2 * w - 1), R, R);
        QLinearGradient gradient(QPointF(l, t), QPointF(l, r.bottom()));
        gradient.setColorAt(0, getColor(Skin::ColorPaletteGradient0, QColor(119, 119, 119)));
        const QColor middle = getColor(Skin::ColorPaletteGradient1, QColor(185, 185, 185));
        if (2 * R <= H) {
            gradient.setColorAt(R / H, middle);
            gradient.setColorAt(1 - R / H, middle);
        }
        gradient.setColorAt(1, getColor(Skin::ColorPaletteGradient2, QColor(255, 255, 255)));
        borderBrush = QBrush(gradient);
    }
    painter.setPen(QPen(borderBrush, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(m_border.innerFrame || m_border.sunken ? QBrush(Qt::NoBrush) : QBrush(c));
    painter.drawRoundedRect(QRectF(l + m, t + m, W - 2 * m, H - 2 * m), R, R);
    r.adjust(w, w, -w, -w);
    if (m_border.sunken) r.adjust(0, 1, 0, -1);
    if (m_border.innerFrame) {
        painter.setBrush(c);
        painter.setPen(getColor(Skin::ColorPaletteDelimiter, Qt::white));
        painter.drawRoundedRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1), R, R);
    }
}

} // namespace GUI
} // namespace Qorva
