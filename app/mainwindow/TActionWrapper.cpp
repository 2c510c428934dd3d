#include "app/mainwindow/TActionWrapper.h"

TActionWrapper::TActionWrapper(const QString& text, QObject* parent) : Qorva::ActionWrapper(text, parent) {}

void TActionWrapper::restore()
{
    Restore();
    // A record that was saved is spent once it has been applied.
    savedDisabled = 2;
    savedHidden = 2;
}
