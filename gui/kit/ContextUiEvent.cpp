// The accept-or-cancel rules of pop-up panels: Control+period and Escape
// cancel, Return and Enter accept, and a panel that simply closes (a click
// elsewhere, another window taking the focus) accepts what it shows.
#include "gui/kit/ContextUiEvent.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace Qorva {
namespace GUI {

ContextUiEvent::ContextUiEvent(QObject* parent) : QObject(parent) {}

void ContextUiEvent::finish(bool accepted)
{
    done = true;
    emit accept(accepted);
}

bool ContextUiEvent::keyPress(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // The platform's "cancel" chord; Control stands for the Command key here.
    if (mods == Qt::ControlModifier && key == Qt::Key_Period) {
        finish(false);
        return true;
    }
    if (mods != Qt::NoModifier) {
        if ((mods & Qt::KeypadModifier) && key == Qt::Key_Enter) {
            finish(true);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        finish(key != Qt::Key_Escape);
        return true;
    }
    return false;
}

bool ContextUiEvent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::Paint:
        if (watched->isWidgetType()) {
            // Drawn before the widget paints itself, so the panel's own
            // drawing lies over the menu frame.
            auto* widget = static_cast<QWidget*>(watched);
            QStyleOption option;
            option.initFrom(widget);
            QPainter painter(widget);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, widget);
        }
        break;
    case QEvent::Hide:
        if (!done) finish(true);
        break;
    case QEvent::WindowDeactivate:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isVisible()) {
            // A window opened by the panel itself (a drop-down list, a colour
            // dialog) does not end the panel.
            QWidget* active = QApplication::activeWindow();
            QWidget* owner = active ? active->parentWidget() : nullptr;
            const bool ownWindow = owner && owner->window() == watched;
            if (!ownWindow) finish(true);
        }
        break;
    case QEvent::StatusTip:
        if (parent() && parent() != watched && parent()->isWidgetType())
            QCoreApplication::sendEvent(parent(), event);
        break;
    default:
        break;
    }
    return false;
}

} // namespace GUI
} // namespace Qorva
