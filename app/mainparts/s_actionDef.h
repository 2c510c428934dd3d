// The record of one hot key in the application's hot-key list: what it
// drives, the action that carries its shortcut, and its keys now and as made.
#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QObject;

// Copied by value into the hot-key list; the two key lists share their data
// until one of them is changed. The pointers are borrowed.
struct s_actionDef
{
    // Filled field by field: the main window's records without an action.
    s_actionDef() = default;
    // keys and defaultKeys both take the action's current shortcuts, in order.
    s_actionDef(QObject* object, const char* name, QAction* action);

    // An action, a button (any QAbstractButton) or another object.
    QObject* object = nullptr;
    // Null until the hot-key set-up creates one for the record.
    QAction* action = nullptr;
    // The identifier, for example "Eraser" or "Zoom".
    const char* name = nullptr;
    QList<QKeySequence> keys;
    QList<QKeySequence> defaultKeys;
    // What an action created for the record invokes: the member, in Qt's
    // encoded form ("1click()" for a button), of the receiver.
    QObject* receiver = nullptr;
    const char* member = nullptr;
};
