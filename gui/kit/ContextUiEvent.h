// Turns the keys and the closing of a pop-up panel into one accept-or-cancel
// signal, so that a panel's owner learns exactly once how the panel ended.
#pragma once

#include <QObject>

class QKeyEvent;

namespace Qorva {
namespace GUI {

// Installed as an event filter on the panel (and on the widgets inside it
// that take keys). `done` is public: the owner sets it to false each time it
// shows its panel.
class ContextUiEvent : public QObject
{
    Q_OBJECT

public:
    explicit ContextUiEvent(QObject* parent);

    bool done = false;

signals:
    void accept(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void finish(bool accepted);
};

} // namespace GUI
} // namespace Qorva
