// Gives the keyboard back to the window a dialog came from when the dialog
// closes. A window manager does that for its windows; without one the X
// server leaves the focus on the root window, and no key reaches the program
// until the user clicks it.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Qorva {
namespace GUI {

// Watches every window of the application as it shows and hides: a window
// that shows remembers the one that was active (or, where none was, the
// window of its parent), and when it hides while it holds the focus, that
// window is activated again. Popups, tool tips and splash screens are left
// to the toolkit. One per application, made by installFocusReturn().
class FocusReturn : public QObject
{
public:
    explicit FocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QWidget* window);
    void hidden(QWidget* window);

    // The window each shown window came from, by window; taken when it hides.
    QHash<QWidget*, QPointer<QWidget>> m_cameFrom;
};

// Installs the application's one FocusReturn; later calls do nothing.
void installFocusReturn();

} // namespace GUI
} // namespace Qorva
