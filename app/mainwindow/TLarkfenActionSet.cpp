#include "app/mainwindow/TLarkfenActionSet.h"

#include "app/core/QorvaApplication.h"
#include "app/mainparts/ActionSet.h"
#include "app/mainparts/MacMenuStrings.h"
#include "app/mainparts/OpenExternalUrl.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/resources/AppResources.h"
#include "pixels/identity/AppVars.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

using Qorva::MacMenuStrings;

namespace {

TActionWrapper* newAction(const QString& text, QObject* parent)
{
    auto* action = new TActionWrapper(text, parent);
    action->setIconVisibleInMenu(false);
    return action;
}

// The installed data folder beside the program, or in a build tree, where
// nothing is installed, the page in the sources.
QString helpPage()
{
    // The page in the interface's language, which names the controls as
    // the window does.
    const auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    const QString found = Qorva::helpIndexPath(app ? app->currentLanguage() : QString());
    if (!found.isEmpty()) return found;
    return Qorva::ActionSet::helpStartPage(Qorva::ActionSet::resourcesPath());
}

} // namespace

TLarkfenActionSet::TLarkfenActionSet(QWidget* window) : QObject(window), m_window(window)
{
    m_save = newAction(MacMenuStrings::Save(), this);
    m_save->setShortcuts(QKeySequence::Save);
    m_print = newAction(MacMenuStrings::Print(), this);
    m_print->setShortcuts(QKeySequence::Print);
    m_open = newAction(MacMenuStrings::Open(), this);
    m_open->setShortcuts(QKeySequence::Open);
    m_help = newAction(MacMenuStrings::Help_item(), this);
    m_help->setShortcuts(QKeySequence::HelpContents);
    connect(m_help, &QAction::triggered, this, &TLarkfenActionSet::showHelp);
    m_site = newAction(MacMenuStrings::Site(), this);
    connect(m_site, &QAction::triggered, this, &TLarkfenActionSet::visitSite);
    m_about = newAction(MacMenuStrings::About(), this);
    m_about->setMenuRole(QAction::AboutRole);
    m_options = newAction(MacMenuStrings::Preferences(), this);
    m_stop = newAction(MacMenuStrings::Cancel(), this);
    auto* run = newAction(MacMenuStrings::Run(), this);
    run->setCheckable(true);
    run->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    m_run = run;
    m_productPage = newAction(MacMenuStrings::ProductWebPage(), this);
    connect(m_productPage, &QAction::triggered, this, &TLarkfenActionSet::openProductWebPage);
    m_state = MenuNormal;

    m_menuBar = new QMenuBar(nullptr);

    m_fileMenu = m_menuBar->addMenu(MacMenuStrings::File());
    m_fileMenu->addAction(m_open);
    m_recentMenu = windowRecentMenu();
    if (m_recentMenu) {
        m_recentMenu->setTitle(MacMenuStrings::OpenRecent());
        m_fileMenu->addMenu(m_recentMenu);
    }
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TLarkfenActionSet::OnMenuAboutToShow);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_save);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_print);
    // Where no platform merges them into an application menu, Preferences and
    // Quit end the File menu as on this desktop's other applications; the
    // roles let a platform with such a menu still take them there.
    m_fileMenu->addSeparator();
    m_preferencesItem = m_fileMenu->addAction(m_options->text());
    m_preferencesItem->setMenuRole(QAction::PreferencesRole);
    m_preferencesItem->setIconVisibleInMenu(false);
    connect(m_preferencesItem, &QAction::triggered, this, &TLarkfenActionSet::OnShowOptionsTriggered);
    // The platform's key where it has one, as with Quit below.
    QList<QKeySequence> preferencesKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
    if (preferencesKeys.isEmpty()) preferencesKeys << QKeySequence(Qt::CTRL + Qt::Key_Comma);
    m_preferencesItem->setShortcuts(preferencesKeys);
    m_fileMenu->addSeparator();
    m_quitItem = m_fileMenu->addAction(MacMenuStrings::Quit());
    m_quitItem->setMenuRole(QAction::QuitRole);
    // Windows' key scheme (also that of the offscreen platform) has no
    // standard quit key; Ctrl+Q, as elsewhere, rather than none.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) quitKeys << QKeySequence(Qt::CTRL + Qt::Key_Q);
    m_quitItem->setShortcuts(quitKeys);
    connect(m_quitItem, &QAction::triggered, this, &TLarkfenActionSet::OnQuitTriggered);

    m_runMenu = m_menuBar->addMenu(MacMenuStrings::Run());
    connect(m_runMenu, &QMenu::aboutToShow, this, &TLarkfenActionSet::OnMenuAboutToShow);
    m_runItem = m_runMenu->addAction(MacMenuStrings::Run());
    // The item shows the key of the command it stands for; the key acts only
    // while the menu is open, so that the window's own stays unambiguous.
    m_runItem->setShortcutContext(Qt::WidgetShortcut);
    m_runItem->setShortcut(m_run->shortcut());
    connect(m_runItem, &QAction::triggered, this, &TLarkfenActionSet::OnProxyRunTriggered);

    m_helpMenu = m_menuBar->addMenu(MacMenuStrings::Help_menu());
    m_helpMenu->addAction(m_help);
    m_helpMenu->addAction(m_site);
    m_helpMenu->addAction(m_productPage);
    m_helpMenu->addSeparator();
    connect(m_helpMenu, &QMenu::aboutToShow, this, &TLarkfenActionSet::OnMenuAboutToShow);
    m_helpMenu->addAction(m_about);

    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance()))
        connect(app, &QorvaApplication::languageChanged, this, &TLarkfenActionSet::OnLanguageChanged);
}

TLarkfenActionSet::~TLarkfenActionSet()
{
    // The recent-files menu is the window's; it must not go with the menu bar.
    if (m_recentMenu && m_fileMenu) m_fileMenu->removeAction(m_recentMenu->menuAction());
    delete m_menuBar;
}

QMenu* TLarkfenActionSet::windowRecentMenu() const
{
    auto* window = qobject_cast<PluginUI*>(m_window.data());
    return window ? window->recentFilesMenu() : nullptr;
}

void TLarkfenActionSet::setMenuState(EMenuState state)
{
    if (state == MenuBusyStoppable && m_state == MenuBusy) {
        m_stop->saveState();
        m_stop->QAction::setEnabled(false);
        return;
    }
    if (state == MenuBusy && m_state == MenuBusyStoppable) {
        m_stop->restore();
        return;
    }
    if (state == m_state) return;
    m_state = state;

    if (state == MenuNormal) {
        for (TActionWrapper* action :
             {m_save, m_open, m_print, m_stop, m_help, m_site, m_about, m_options, m_productPage})
            action->restore();
        return;
    }
    // Through QAction's own setter, so that the records just taken stay.
    for (TActionWrapper* action : {m_open, m_save, m_print})
        action->saveState();
    for (TActionWrapper* action : {m_save, m_print, m_open})
        action->QAction::setEnabled(false);
    for (TActionWrapper* action : {m_stop, m_help, m_site, m_about, m_options, m_productPage})
        action->saveState();
    m_stop->QAction::setEnabled(state == MenuBusyStoppable);
    for (TActionWrapper* action : {m_help, m_site, m_about, m_options, m_productPage})
        action->QAction::setEnabled(false);
}

void TLarkfenActionSet::OnMenuAboutToShow()
{
    QObject* menu = sender();
    if (menu == m_runMenu) {
        if (m_state == MenuBusyStoppable) {
            m_proxied = m_stop;
            m_runItem->setEnabled(true);
        } else {
            m_proxied = m_run;
            m_runItem->setEnabled(m_run->isVisible() && m_run->isEnabled());
        }
        m_runItem->setText(m_proxied->text());
        m_runItem->setShortcut(m_proxied->shortcut());
    } else if (menu == m_fileMenu) {
        // Asking again lets the window rebuild the menu after a change.
        m_recentMenu = windowRecentMenu();
        if (m_recentMenu && !m_recentMenu->actions().isEmpty()) m_recentMenu->setEnabled(m_open->isEnabled());
    }
}

void TLarkfenActionSet::OnProxyRunTriggered(bool)
{
    if (!m_proxied) return;
    // The menu was shown for one state; when the state changed since, the
    // item no longer means what the user saw.
    const bool busy = m_state == MenuBusyStoppable;
    const bool isStop = m_proxied == m_stop;
    if (busy == isStop) m_proxied->trigger();
}

void TLarkfenActionSet::OnShowOptionsTriggered()
{
    if (m_options->isEnabled()) m_options->trigger();
}

void TLarkfenActionSet::OnQuitTriggered()
{
    // The window decides in its close handling whether it goes.
    if (m_window) QCoreApplication::postEvent(m_window, new QCloseEvent);
}

void TLarkfenActionSet::showHelp()
{
    openHelpPage(m_window, helpPage());
}

QString TLarkfenActionSet::helpPagePath() const
{
    return helpPage();
}

void TLarkfenActionSet::visitSite()
{
    openWebPage(m_window, QUrl(Qorva::AppVars::siteHost()));
}

void TLarkfenActionSet::openProductWebPage()
{
    openWebPage(m_window, QUrl(Qorva::AppVars::productUrl()));
}

void TLarkfenActionSet::OnLanguageChanged(const QString&)
{
    m_helpMenu->setTitle(MacMenuStrings::Help_menu());
    m_fileMenu->setTitle(MacMenuStrings::File());
    if (m_recentMenu) m_recentMenu->setTitle(MacMenuStrings::OpenRecent());
    m_runMenu->setTitle(MacMenuStrings::Run());
    m_open->setText(MacMenuStrings::Open());
    m_save->setText(MacMenuStrings::Save());
    m_print->setText(MacMenuStrings::Print());
    m_stop->setText(MacMenuStrings::Cancel());
    m_run->setText(MacMenuStrings::Run());
    m_runItem->setText(MacMenuStrings::Run());
    m_help->setText(MacMenuStrings::Help_item());
    m_site->setText(MacMenuStrings::Site());
    m_about->setText(MacMenuStrings::About());
    m_options->setText(MacMenuStrings::Preferences());
    m_quitItem->setText(MacMenuStrings::Quit());
    m_preferencesItem->setText(MacMenuStrings::Preferences());
    m_productPage->setText(MacMenuStrings::ProductWebPage());
}
