// The share menu of the main window's top bar: a popup beside the share
// button with one icon button per web photo service. The main window
// connects the buttons to its own slots (queued), so the popup is closed
// before a publish dialog opens.
#pragma once

#include <QObject>

class QAbstractButton;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void publishMenuExec();
    void OnPublishClicked();
    void Retranslate();
};

} // namespace GUI
} // namespace Qorva
