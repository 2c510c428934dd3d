/*
 * Keeps a one-shot record of an action's enabled and visible state, and lends the action to a tool
 * button without changing the button's look.
 */
#include "app/mainparts/ActionWrapper.h"

#include <QIcon>
#include <QToolButton>

namespace Qorva {

ActionWrapper::ActionWrapper(const QString& text, QObject* parent) : QAction(text, parent) {}

void ActionWrapper::setEnabled(bool enabled)
{
    savedDisabled = 2;
    QAction::setEnabled(enabled);
}

void ActionWrapper::setVisible(bool visible)
{
    savedHidden = 2;
    if (isVisible() != visible) QAction::setVisible(visible);
}

void ActionWrapper::SaveState()
{
    savedHidden = isVisible() ? 0 : 1;
    savedDisabled = isEnabled() ? 0 : 1;
}

void ActionWrapper::Restore()
{
    // Goes through the wrapper's own setter, which resets the record to 2, so a second Restore
    // does nothing.
    if (savedDisabled != 2) setEnabled(savedDisabled == 0);
    if (savedHidden != 2) setVisible(savedHidden == 0);
}

void ActionWrapper::becomeDefaultFor(QToolButton* button)
{
    connect(button, nullptr, nullptr);
}

void ActionWrapper::connect(QToolButton* button, QObject* receiver, const char* member)
{
    // Read before setDefaultAction, which overwrites them with the action's; setting them on the
    // action afterwards passes them back to the button.
    const QIcon icon = button->icon();
    const QString toolTip = button->toolTip();
    const QString statusTip = button->statusTip();
    button->setDefaultAction(this);
    if (receiver && member) QObject::connect(this, SIGNAL(triggered()), receiver, member);
    setIcon(icon);
    setToolTip(toolTip);
    setStatusTip(statusTip);
}

} // namespace Qorva
