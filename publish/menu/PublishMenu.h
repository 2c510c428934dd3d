// The share menu of the main window's top bar: a popup beside the share
// button with one icon button per web photo service. The main window
// connects the buttons to its own slots (queued), so the popup is closed
// before a publish dialog opens. The keyboard reaches the services too: the
// arrow keys, Tab, Home and End choose one, marked by a focus frame, and
// Return, Enter or Space open it as a click does. Opened by the keyboard,
// the popup starts on the first service, as a menu does; opened by the
// mouse, on none.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QFocusFrame;
class QLayout;
class QMenu;
class QToolButton;
class QWidget;

namespace Qorva {
namespace GUI {

class PublishMenu : public QObject
{
    Q_OBJECT

public:
    explicit PublishMenu(QObject* parent);
    ~PublishMenu() override;

    // Builds the popup on the share button; called once, right after construction.
    void MakeMenu(QToolButton* shareButton);
    QAbstractButton* addButton(QWidget* parent, QLayout* layout, const char* iconPrefix);

    QAbstractButton* facebookButton = nullptr;
    QAbstractButton* twitterButton = nullptr;
    QAbstractButton* flickrButton = nullptr;
    QAbstractButton* tumblrButton = nullptr;
    QAbstractButton* googleButton = nullptr;
    QMenu* popup = nullptr;

    // The service the keyboard chose since the popup last opened, or null.
    QAbstractButton* chosenButton() const;

    // Opens the popup from the share button's shortcut, with the first
    // service chosen; does nothing when the button is disabled or hidden.
    void popupByKeyboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void publishMenuExec();
    void OnPublishClicked();
    void Retranslate();

private:
    // The five buttons from top to bottom.
    QList<QAbstractButton*> services() const;
    // Handles a key pressed in the popup; false for keys left to the menu
    // (Escape closes it).
    bool serviceKey(int key);
    void choose(int index);

    int m_chosen = -1;
    // Set while popupByKeyboard opens the popup.
    bool m_byKeyboard = false;
    QPointer<QToolButton> m_shareButton;
    QPointer<QFocusFrame> m_frame;
};

} // namespace GUI
} // namespace Qorva
