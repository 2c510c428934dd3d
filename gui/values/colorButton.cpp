// The colour swatch button: the colour, its dialog, empty colours and the
// skinned drawing with the moving selection outline.
#include "gui/values/colorButton.h"

#include "pixels/identity/AppVars.h"
#include "style/core/Skin.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

using Qorva::Style::Skin::getColor;
namespace Skin = Qorva::Style::Skin;

// The tile is two 3-pixel squares each way, so it repeats without a seam when used as a brush: (0,
// 0) is white, (3, 0) grey and (3, 3) white again.
QPixmap makeCheckerboard()
{
    QImage image(6, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, (x / 3) % 2 != (y / 3) % 2 ? qRgb(0xCC, 0xCC, 0xCC) : qRgb(255, 255, 255));
    return QPixmap::fromImage(image);
}

} // namespace

colorButton::colorButton(QWidget* parent)
    : QToolButton(parent), m_color(getColor(Skin::ColorButton1, QColor(192, 220, 192, 255))),
      m_checkerboard(makeCheckerboard())
{
    m_timer.setInterval(100);
    m_dashPen.setDashPattern({3, 3});
    connect(&m_timer, &QTimer::timeout, this, &colorButton::updateAnimate);
    setDialogMode(DialogOnClick);
}

void colorButton::SetButtonColor(const QColor& color)
{
    // An equal colour ends here, so valueChanged reports real changes only and a receiver that
    // sets the same colour back causes no loop.
    if (color == m_color) return;
    m_color = color;
    update();
    emit valueChanged(static_cast<int>(m_color.rgba()));
}

void colorButton::setColor(int rgba)
{
    // Without empty colours the alpha bits are replaced by 255: 0x80FF0000 becomes opaque red and
    // is reported as 0xFFFF0000.
    const QRgb v = static_cast<QRgb>(rgba);
    SetButtonColor(QColor(qRed(v), qGreen(v), qBlue(v), m_emptyAllowed ? qAlpha(v) : 255));
}

void colorButton::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    // The running timer is also what makes paintEvent draw the dashed outline. In the plain style
    // it never starts, and m_selected turns the fill behind the swatch red instead.
    if (Qorva::AppVars::usingQorvaStyle) {
        if (selected)
            m_timer.start();
        else
            m_timer.stop();
    }
    update();
}

void colorButton::setDialogMode(DialogMode mode)
{
    if (mode == m_dialogMode) return;
    m_dialogMode = mode;
    // Only this mode ties clicked to the dialog; the double-click mode is checked in
    // mouseDoubleClickEvent, and the remaining mode leaves showDialog to direct callers.
    if (mode == DialogOnClick)
        connect(this, &QToolButton::clicked, this, &colorButton::showDialog, Qt::UniqueConnection);
    else
        disconnect(this, &QToolButton::clicked, this, &colorButton::showDialog);
}

void colorButton::showDialog()
{
    if (!isEnabled()) return;
    const QColor chosen =
        QColorDialog::getColor(m_color, this, QCoreApplication::translate("ColorDialog", "Select Color"));
    // A cancelled dialog returns an invalid colour, which must not replace the current one.
    if (chosen.isValid()) SetButtonColor(chosen);
}

void colorButton::updateAnimate()
{
    // Six steps match the dash pattern of 3 on and 3 off, so going from phase 5 back to 0
    // continues the movement without a jump.
    m_phase = (m_phase + 1) % 6;
    update();
}

void colorButton::mousePressEvent(QMouseEvent* event)
{
    if (m_emptyAllowed && (event->button() == Qt::RightButton ||
                           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier))))
        SetButtonColor(QColor(0, 0, 0, 0));
    QToolButton::mousePressEvent(event);
}

// The base handler is not called, since QWidget's default would treat the double click as another
// press, with its emptying rule and a second click.
void colorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    emit mouseDblClickEvent();
    if (m_dialogMode == DialogOnDoubleClick) showDialog();
}

void colorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    if (autoFillBackground()) painter.fillRect(r, palette().window());
    const qreal l = r.left(), t = r.top(), W = r.width(), H = r.height();
    const bool enabled = isEnabled();

    if (!Qorva::AppVars::usingQorvaStyle) {
        painter.setPen(enabled ? Qt::black : Qt::gray);
        painter.setBrush(m_selected ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
        // The half-pixel offsets put the centre of the one-pixel pen in the middle of a pixel,
        // which keeps straight edges sharp under antialiasing.
        painter.drawRoundedRect(QRectF(l + 0.5, t + 0.5, W - 1, H - 1), 4, 4);
        const QRect inner = r.adjusted(2, 2, -2, -2);
        painter.setBrush(!enabled          ? QBrush(Qt::transparent)
                         : m_color.alpha() ? QBrush(m_color)
                                           : QBrush(Qt::gray, Qt::DiagCrossPattern));
        painter.drawRoundedRect(
            QRectF(inner.left() + 0.5, inner.top() + 0.5, inner.width() - 1, inner.height() - 1), 4, 4);
        return;
    }

    // Only alpha 0 counts as empty and shows the checkerboard; a half-transparent colour is
    // painted as itself.
    painter.setBrush(!enabled          ? QBrush(Qt::transparent)
                     : m_color.alpha() ? QBrush(m_color)
                                       : QBrush(m_checkerboard));
    painter.setPen(getColor(Skin::ColorButton2, QColor(217, 217, 217)));
    painter.drawRoundedRect(QRectF(l + 0.5, t + 1.5, W - 1, H - 3), 4, 4);

    QLinearGradient gradient(QPointF(l, t), QPointF(l, r.bottom()));
    gradient.setColorAt(0, getColor(Skin::ColorButton3, QColor(119, 119, 119)));
    const QColor middle = getColor(Skin::ColorButton4, QColor(185, 185, 185));
    // The middle shade starts 4 pixels from each end: a height of 20 gives stops at 0.2 and 0.8.
    // Below 4 the stops would leave the 0 to 1 range that QGradient accepts.
    if (H >= 4) {
        gradient.setColorAt(4 / H, middle);
        gradient.setColorAt(1 - 4 / H, middle);
    }
    gradient.setColorAt(1, getColor(Skin::ColorButton5, QColor(255, 255, 255)));
    painter.setPen(QPen(QBrush(gradient), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(l + 0.5, t + 0.5, W - 1, H - 1), 4, 4);

    if (m_timer.isActive()) {
        m_dashPen.setDashOffset(m_phase);
        // Antialiasing would smear the one-pixel dashes over neighbouring pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect outline(QPoint(r.left() + 2, r.top() + 3), QPoint(r.right() - 3, r.bottom() - 4));
        // A solid white rectangle goes first so that the gaps of the dashed one drawn over it show
        // white on any swatch colour.
        painter.setPen(Qt::white);
        painter.drawRect(outline);
        painter.setPen(m_dashPen);
        painter.drawRect(outline);
    }
}
