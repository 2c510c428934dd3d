// The share popup: layout, placement, closing and tool tips.
#include "publish/menu/PublishMenu.h"

#include "pixels/settings/ApplicationServices.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

static void initPublishMenuResources()
{
    Q_INIT_RESOURCE(publishmenu);
}

namespace Qorva {
namespace GUI {

PublishMenu::PublishMenu(QObject* parent) : QObject(parent) {}

PublishMenu::~PublishMenu() = default;

void PublishMenu::MakeMenu(QToolButton* shareButton)
{
    initPublishMenuResources();
    m_shareButton = shareButton;
    popup = new QMenu(shareButton);
    Style::setQorvaShape(popup, Style::qorvaShapeTool);

    auto* container = new QWidget(nullptr, Qt::WindowFlags());
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    facebookButton = addButton(container, layout, ":/style/topbar/facebook");
    twitterButton = addButton(container, layout, ":/style/topbar/twitter");
    flickrButton = addButton(container, layout, ":/style/topbar/flickr");
    tumblrButton = addButton(container, layout, ":/style/topbar/tumblr");
    googleButton = addButton(container, layout, ":/style/topbar/google");

    auto* action = new QWidgetAction(shareButton);
    action->setDefaultWidget(container);
    popup->addAction(action);
    shareButton->setMenu(popup);

    // The menu sees one entry, the column, so its own keys would not move
    // between the services: the popup and what holds the focus inside it
    // hand their keys to serviceKey first.
    m_frame = new QFocusFrame(container);
    m_frame->hide();
    popup->installEventFilter(this);
    container->installEventFilter(this);
    for (QAbstractButton* button : services())
        button->installEventFilter(this);
    connect(popup, &QMenu::aboutToShow, this, [this] { choose(m_byKeyboard ? 0 : -1); });

    connect(shareButton, &QToolButton::clicked, this, &PublishMenu::publishMenuExec);
    Retranslate();
    // The application object announces language switches; a plain
    // QApplication (as in tests) has none to announce.
    if (auto* services = ApplicationServices::instance())
        services->onLanguageChanged(this, [this] { Retranslate(); });
    // Translators installed without it reach the menu as a language change event.
    if (qApp) qApp->installEventFilter(this);
}

bool PublishMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::LanguageChange) Retranslate();
    if (event->type() == QEvent::KeyPress && watched != qApp && popup && popup->isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
        if (serviceKey(key->key())) return true;
    }
    return QObject::eventFilter(watched, event);
}

QList<QAbstractButton*> PublishMenu::services() const
{
    QList<QAbstractButton*> list;
    for (QAbstractButton* button : {facebookButton, twitterButton, flickrButton, tumblrButton, googleButton})
        if (button) list.append(button);
    return list;
}

QAbstractButton* PublishMenu::chosenButton() const
{
    const QList<QAbstractButton*> list = services();
    return m_chosen >= 0 && m_chosen < list.size() ? list[m_chosen] : nullptr;
}

bool PublishMenu::serviceKey(int key)
{
    const int count = services().size();
    if (count == 0) return false;
    // Nothing chosen yet: the first key forward starts at the top, the
    // first key back at the bottom. The column wraps round, as menus do.
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Tab:
        choose(m_chosen < 0 ? 0 : (m_chosen + 1) % count);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        choose(m_chosen < 0 ? count - 1 : (m_chosen + count - 1) % count);
        return true;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        choose(0);
        return true;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        choose(count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The click closes the popup (OnPublishClicked) before the main
        // window's queued slot opens the service's dialog.
        if (QAbstractButton* button = chosenButton()) button->click();
        return true;
    default:
        return false;
    }
}

void PublishMenu::choose(int index)
{
    m_chosen = index;
    QAbstractButton* button = chosenButton();
    if (!m_frame) return;
    if (!button) {
        m_frame->setWidget(nullptr);
        m_frame->hide();
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    m_frame->setWidget(button);
    m_frame->show();
    m_frame->raise();
}

QAbstractButton* PublishMenu::addButton(QWidget* parent, QLayout* layout, const char* iconPrefix)
{
    auto* button = new QToolButton(parent);
    layout->addWidget(button);
    Style::setStyleIcon(button, iconPrefix, Style::qorvaShapeNone);
    connect(button, &QToolButton::clicked, this, &PublishMenu::OnPublishClicked);
    return button;
}

void PublishMenu::publishMenuExec()
{
    auto* button = qobject_cast<QWidget*>(sender());
    if (!button || !popup) return;
    const QPoint position = button->mapToGlobal(QPoint(button->width() - 1, 0)) + QPoint(2, 0);
    popup->setVisible(true);
    popup->exec(position);
}

void PublishMenu::popupByKeyboard()
{
    if (!m_shareButton || !m_shareButton->isEnabled() || !m_shareButton->isVisible()) return;
    // The menu announces itself at the start of its own loop, which runs
    // until it closes.
    m_byKeyboard = true;
    m_shareButton->showMenu();
    m_byKeyboard = false;
}

void PublishMenu::OnPublishClicked()
{
    if (popup) popup->hide();
}

void PublishMenu::Retranslate()
{
    const struct
    {
        QAbstractButton* button;
        const char* service;
    } buttons[] = {{facebookButton, "Facebook"},
                   {twitterButton, "Twitter"},
                   {flickrButton, "Flickr"},
                   {tumblrButton, "Tumblr"},
                   {googleButton, "Google+"}};
    for (const auto& entry : buttons)
        if (entry.button)
            entry.button->setToolTip(QCoreApplication::translate("Qorva::Publish", "Share on %1")
                                         .arg(QLatin1String(entry.service)));
}

} // namespace GUI
} // namespace Qorva
