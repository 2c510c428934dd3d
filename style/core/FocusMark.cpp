// The ring that shows which control the keyboard reaches.
#include "style/core/FocusMark.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace Qorva {
namespace Style {

FocusMark::FocusMark(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    qApp->installEventFilter(this);
    follow(QApplication::focusWidget());
}

bool FocusMark::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The first key shows where the next ones go, also when the focus
        // came there by the window's opening.
        if (!m_keyboard) {
            m_keyboard = true;
            follow(QApplication::focusWidget());
        }
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason)
            m_keyboard = true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            follow(nullptr);
        }
        break;
    default:
        break;
    }
    return false;
}

FocusMark::~FocusMark()
{
    // Later: a change of style ends the mark while the application still
    // walks its widgets, the frame among them.
    if (m_frame) {
        m_frame->setWidget(nullptr);
        m_frame->deleteLater();
    }
}

QWidget* FocusMark::markedControl(QWidget* focused)
{
    QWidget* control = focused;
    // A spin box or an editable combo box hands its focus to its line edit;
    // the ring belongs around the whole control. A row of buttons hands its
    // focus to one of its buttons too, but takes none itself: the ring stays
    // on the button that Space presses, not around the row.
    while (control && control->parentWidget() && control->parentWidget()->focusProxy() == control &&
           control->parentWidget()->focusPolicy() != Qt::NoFocus)
        control = control->parentWidget();
    if (!control || control->isWindow()) return nullptr;
    // Menus and the lists that pop up show their current entry themselves.
    if (qobject_cast<QMenu*>(control) || qobject_cast<QMenuBar*>(control)) return nullptr;
    if (control->window()->windowType() == Qt::Popup) return nullptr;
    if (!(control->focusPolicy() & Qt::TabFocus) && !(focused->focusPolicy() & Qt::TabFocus)) return nullptr;
    return control;
}

void FocusMark::follow(QWidget* focused)
{
    QWidget* control = m_keyboard ? markedControl(focused) : nullptr;
    if (!control) {
        if (m_frame) m_frame->setWidget(nullptr);
        return;
    }
    // The frame is a child of the control's parent and goes with it; a new
    // one is made where the last went.
    if (!m_frame) m_frame = new QFocusFrame(control);
    m_frame->setWidget(control);
}

} // namespace Style
} // namespace Qorva
