// A menu action that can record its enabled and visible state and bring it
// back, and that can take over a tool button while keeping the button's look.
#pragma once

#include <QAction>

class QToolButton;

namespace Qorva {

// The record holds 0 (enabled / visible), 1 (disabled / hidden) or 2
// (nothing recorded). setEnabled and setVisible of the wrapper hide those of
// QAction: a change made through the wrapper clears the record, so it wins
// over a later Restore; a change made through the plain QAction does not.
class ActionWrapper : public QAction
{
public:
    ActionWrapper(const QString& text, QObject* parent);

    void setEnabled(bool enabled);
    void setVisible(bool visible);
    void SaveState();
    void Restore();
    // The button keeps its icon and tips while the wrapper's text, enabled
    // state and shortcut now drive it.
    void becomeDefaultFor(QToolButton* button);
    // As becomeDefaultFor, and the wrapper's triggered() goes to the member
    // (in Qt's encoded form, as SLOT() or SIGNAL() gives it) of the receiver.
    void connect(QToolButton* button, QObject* receiver, const char* member);

    int savedHidden = 2;
    int savedDisabled = 2;
};

} // namespace Qorva
