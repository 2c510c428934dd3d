/*
 * Puts the keys of a shared list of records on a window as shortcuts and writes them into tool
 * tips. initApplicationHotkeys settles which action carries a record's keys and stores the actions
 * it creates in the record, where a later call finds them. The tool tip functions only read the
 * list, so they should run after it if the created actions are to receive their button's tip as
 * well.
 */
#include "app/mainwindow/HotKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {

// As the menus write their keys: with the language's names of the
// modifiers ("Strg" in German).
QString firstKeyText(const s_actionDef& record)
{
    // The key list must not be empty, as first() needs an element; both callers check this
    // beforehand.
    return record.keys.first().toString(QKeySequence::NativeText);
}

} // namespace

void initApplicationHotkeys(QWidget* window)
{
    for (s_actionDef& record : hotKeyList) {
        auto* button = qobject_cast<QAbstractButton*>(record.object);
        auto* objectAction = qobject_cast<QAction*>(record.object);

        if (record.action) {
            // The key is taken off the button or the other action, because Qt treats one key on
            // two objects of a window as ambiguous and would not simply trigger the action.
            if (button)
                button->setShortcut(QKeySequence());
            else if (objectAction && objectAction != record.action)
                objectAction->setShortcuts(QList<QKeySequence>());
            if (record.action->shortcuts() != record.keys) record.action->setShortcuts(record.keys);
            if (!record.keys.isEmpty()) window->addAction(record.action);
            continue;
        }

        // An action that already has shortcuts carries the keys itself, so no second action is
        // made for it.
        if (objectAction && !objectAction->shortcuts().isEmpty()) {
            if (objectAction->shortcuts() != record.keys) objectAction->setShortcuts(record.keys);
            window->addAction(objectAction);
            continue;
        }
        if (button) {
            button->setShortcut(QKeySequence());
            // Without a receiver the key clicks the button, and click() does nothing while the
            // button is disabled.
            if (!record.receiver && !record.member) {
                record.receiver = button;
                record.member = SLOT(click());
            }
        }
        if (!record.keys.isEmpty()) {
            auto* action = new QAction(window);
            // Remembered so that the next call takes the first branch instead of creating another
            // action.
            record.action = action;
            if (record.receiver && record.member)
                QObject::connect(action, SIGNAL(triggered()), record.receiver, record.member);
            window->addAction(action);
            action->setShortcuts(record.keys);
        }
    }
}

void initTooltipHotkeys()
{
    for (const s_actionDef& record : hotKeyList) {
        if (!record.object || record.keys.isEmpty()) continue;
        const QString key = firstKeyText(record);
        if (auto* button = qobject_cast<QAbstractButton*>(record.object)) {
            QString tip = button->toolTip();
            // Cut the key an earlier call appended; a tip that starts with
            // " (" has nothing before it to keep.
            const int at = tip.lastIndexOf(QLatin1String(" ("));
            // For "Open (Ctrl+O)" the search gives 4 and "Open" remains, so repeated calls do not
            // pile up suffixes.
            if (at > 0) tip.truncate(at);
            tip = QStringLiteral("%1 (%2)").arg(tip, key);
            button->setToolTip(tip);
            if (record.action) {
                record.action->setToolTip(tip);
                record.action->setStatusTip(button->statusTip());
            }
        } else if (auto* action = qobject_cast<QAction*>(record.object)) {
            // Built from the action's text and not from its old tip, so there is no earlier suffix
            // to cut.
            action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(), key));
        }
    }
}

bool initTooltipHotkey(QAction* action)
{
    // The first record that names the action decides, even if it has no keys.
    for (const s_actionDef& record : hotKeyList) {
        if (record.object != action) continue;
        if (record.keys.isEmpty()) return false;
        action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(), firstKeyText(record)));
        return true;
    }
    return false;
}
