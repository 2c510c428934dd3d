#include "app/mainparts/s_actionDef.h"

#include <QAction>

s_actionDef::s_actionDef(QObject* object_, const char* name_, QAction* action_)
    : object(object_), action(action_), name(name_)
{
    // A null action is a caller's mistake; it gives a record without keys
    // rather than a crash.
    if (action) keys = action->shortcuts();
    defaultKeys = keys;
}
