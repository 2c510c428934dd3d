// The palette button's delayed menu: the press timer and the placement of
// the menu by the palette's orientation and the screen's edges.
#include "gui/docking/ToolPaletteButton.h"

#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

#include <algorithm>

namespace Qorva {
namespace GUI {

ToolPaletteButton::ToolPaletteButton(QWidget* parent) : QToolButton(parent)
{
    // Dropping every receiver of pressed() removes the tool button's own
    // delayed-menu handling, which this button replaces.
    QObject::disconnect(this, &QAbstractButton::pressed, nullptr, nullptr);
    // The order matters: disconnecting after this connect would remove onButtonPressed as well.
    connect(this, &QAbstractButton::pressed, this, &ToolPaletteButton::onButtonPressed);
}

bool ToolPaletteButton::hasMenu() const
{
    return defaultAction() && defaultAction()->menu();
}

// Setting the same action again still leaves one connection, because the old menu's is dropped
// before a new one is made. A null action only drops the old one.
void ToolPaletteButton::setDefaultAction(QAction* action)
{
    if (QAction* previous = defaultAction())
        if (QMenu* menu = previous->menu())
            disconnect(menu, &QMenu::triggered, this, &ToolPaletteButton::onMenuTriggered);
    // QToolButton switches a button that gains a menu to the split popup
    // mode; the palette keeps the delayed one.
    const ToolButtonPopupMode mode = popupMode();
    QToolButton::setDefaultAction(action);
    setPopupMode(mode);
    if (action)
        if (QMenu* menu = action->menu())
            connect(menu, &QMenu::triggered, this, &ToolPaletteButton::onMenuTriggered);
}

// Passes a menu entry on as the button's own triggered(), which makeButton connects to the
// palette's actionTriggered.
void ToolPaletteButton::onMenuTriggered(QAction* action)
{
    if (action) emit triggered(action);
}

void ToolPaletteButton::onUpdateButtonDown()
{
    if (isDown()) setDown(false);
}

void ToolPaletteButton::showMenu()
{
    if (hasMenu()) popup();
}

// In delayed mode with a style hint of 600 the press starts a 600 ms timer and timerEvent opens
// the menu. A hint of 0 or instant mode opens it at once. Split mode is handled in
// mousePressEvent.
void ToolPaletteButton::onButtonPressed()
{
    if (!hasMenu() || popupMode() == MenuButtonPopup) return;
    const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
    if (popupMode() == DelayedPopup && m_popupTimer == 0 && delay >= 1)
        m_popupTimer = startTimer(delay);
    else if (delay == 0 || popupMode() == InstantPopup)
        popup();
}

void ToolPaletteButton::timerEvent(QTimerEvent* event)
{
    if (m_popupTimer == 0 || event->timerId() != m_popupTimer) {
        QAbstractButton::timerEvent(event);
        return;
    }
    // A QObject timer repeats, so it is killed on its first tick, and the zeroed id lets a later
    // press start another. A button released before the tick is no longer down and shows no menu.
    killTimer(m_popupTimer);
    m_popupTimer = 0;
    if (isDown()) popup();
}

void ToolPaletteButton::mousePressEvent(QMouseEvent* event)
{
    // In split mode a left press ends here: pressed() is not emitted and the default action is not
    // triggered.
    if (event->button() == Qt::LeftButton && popupMode() == MenuButtonPopup) {
        showMenu();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void ToolPaletteButton::popup()
{
    QMenu* menu = defaultAction() ? defaultAction()->menu() : nullptr;
    if (!menu) return;
    auto* palette = qobject_cast<ToolPalette*>(parentWidget());
    // A parent that is not a palette counts as horizontal.
    const bool horizontal = !(palette && palette->orientation() == Qt::Vertical);
    const QRect r = rect();
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(r.center()));
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize sh = menu->sizeHint();
    QPoint p;
    if (horizontal) {
        const bool below = mapToGlobal(QPoint(0, r.bottom())).y() + sh.height() <= available.height();
        if (layoutDirection() == Qt::LeftToRight) {
            p = below ? mapToGlobal(r.bottomLeft()) : mapToGlobal(QPoint(r.left(), r.top() - sh.height()));
        } else {
            p = below ? mapToGlobal(r.bottomRight()) : mapToGlobal(QPoint(r.right(), r.top() - sh.height()));
            p.rx() -= sh.width();
        }
    } else if (layoutDirection() == Qt::LeftToRight) {
        // With the button's right edge at 60, a menu 150 wide and the area ending at 1919, 210
        // fits and the menu opens to the right; from 1900 it would need 2050 and goes to the left.
        if (mapToGlobal(QPoint(r.right(), 0)).x() + sh.width() <= available.right())
            p = mapToGlobal(r.topRight());
        else
            p = mapToGlobal(QPoint(r.left() - sh.width(), r.top()));
    } else if (mapToGlobal(QPoint(r.left(), 0)).x() - sh.width() <= available.left()) {
        p = mapToGlobal(r.topRight());
    } else {
        p = mapToGlobal(r.topLeft());
        p.rx() -= sh.width();
    }
    // The outer max lets a menu wider than the area start at its left edge.
    p.setX(std::max(available.left(), std::min(p.x(), available.right() - sh.width())));
    p.ry() += 1;
    // exec() blocks until the menu closes. The connection lasts only that long, so repeated popups
    // do not pile up connections, and it raises the button again when the menu hides.
    const QMetaObject::Connection up =
        connect(menu, &QMenu::aboutToHide, this, &ToolPaletteButton::onUpdateButtonDown);
    menu->exec(p);
    disconnect(up);
}

} // namespace GUI
} // namespace Qorva
