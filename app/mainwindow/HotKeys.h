// The application's hot keys: one list of records, filled by the main window,
// applied as actions of the window so that the keys work wherever the focus
// is inside it, and written into the tool tips of their buttons and actions.
#pragma once

#include "app/mainparts/s_actionDef.h"

#include <list>

class QAction;
class QWidget;

// In insertion order; empty until the main window fills it, emptied at
// program end. GUI thread only.
extern std::list<s_actionDef> hotKeyList;

// Gives every record with keys an action on the window carrying them; the
// records' own actions are reused, so a second call duplicates nothing.
void initApplicationHotkeys(QWidget* window);
// Appends " (first key)" to the tool tips of the records' buttons and
// actions, replacing the suffix an earlier call added.
void initTooltipHotkeys();
// The same for one action that a record names as its object; false when no
// record names it or the record has no keys.
bool initTooltipHotkey(QAction* action);
