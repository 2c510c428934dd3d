#include "gui/kit/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace Qorva {
namespace GUI {

namespace {

bool returnsFocus(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return !window->testAttribute(Qt::WA_ShowWithoutActivating);
    }
}

} // namespace

// Found by its name: the class has no meta-object of its own to be told
// apart by.
const char* const kName = "larkfen-focus-return";

FocusReturn::FocusReturn(QObject* parent) : QObject(parent)
{
    setObjectName(QLatin1String(kName));
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A window minimised or put on another desktop hides spontaneously: only
    // one the program closes counts.
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !returnsFocus(window)) return false;
    if (type == QEvent::Show)
        shown(window);
    else
        hidden(window);
    return false;
}

void FocusReturn::shown(QWidget* window)
{
    QWidget* from = QApplication::activeWindow();
    if (!from || from == window) from = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (from)
        m_cameFrom.insert(window, from);
    else
        m_cameFrom.remove(window);
}

void FocusReturn::hidden(QWidget* window)
{
    QPointer<QWidget> from = m_cameFrom.take(window);
    if (!from && window->parentWidget()) from = window->parentWidget()->window();
    // A window closed in the background leaves the focus where it is.
    QWidget* active = QApplication::activeWindow();
    if (!from || from == window || (active && active != window)) return;
    // After the dialog's own loop has ended and whatever its closing opened
    // has shown: a dialog that another one follows keeps the keys.
    QTimer::singleShot(0, from, [from] {
        QWidget* target = QApplication::activeModalWidget();
        if (!target || !target->isVisible()) target = from;
        if (!target->isVisible() || target->isMinimized()) return;
        const QWidget* now = QApplication::activeWindow();
        if (now && now != target && now->isVisible()) return;
        target->activateWindow();
    });
}

void installFocusReturn()
{
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new FocusReturn(app));
}

} // namespace GUI
} // namespace Qorva
