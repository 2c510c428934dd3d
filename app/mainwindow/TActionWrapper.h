// The main window's menu action: the shared action wrapper under the names
// the main window's action set uses for recording and restoring its state.
#pragma once

#include "app/mainparts/ActionWrapper.h"

// Both records start at 2 (nothing saved). The wrapper's own setEnabled and
// setVisible discard a record, so a change the window makes while the menu
// is busy survives the later restore; QAction's setters keep it.
class TActionWrapper : public Qorva::ActionWrapper
{
public:
    TActionWrapper(const QString& text, QObject* parent);

    void saveState() { SaveState(); }
    void restore();
};
