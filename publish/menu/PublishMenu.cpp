// The share popup: layout, placement, closing and tool tips.
#include "publish/menu/PublishMenu.h"

#include "pixels/settings/ApplicationServices.h"
#include "style/core/StyleHelpers.h"

#include <QApplication>
#include <QEvent>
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
    return QObject::eventFilter(watched, event);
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
