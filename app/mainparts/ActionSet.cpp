/*
 * Builds the standard menu actions of a host window, switches them between a normal and a busy
 * state, and carries out help, about, site, quit and preferences. Setup runs in two steps:
 * initActions makes the wrappers and the menu bar, then createBaseMenu fills the Help menu from
 * them. setRunMode and setMenuEnabled both end in setMenuState, where the wrappers themselves keep
 * the state to return to. A language change rewrites the texts in place through translateMenu.
 */
#include "app/mainparts/ActionSet.h"

#include "app/core/QorvaApplication.h"
#include "app/mainparts/ActionWrapper.h"
#include "app/mainparts/MacMenuStrings.h"
#include "app/mainparts/OpenExternalUrl.h"
#include "pixels/identity/AppVars.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace Qorva {

namespace {

// Sheets exist only where the platform attaches dialogs to their window;
// none is ever made here, so this answers false in practice.
bool sheetIsActive()
{
    const QWidget* active = QApplication::activeWindow();
    return active && active->windowType() == Qt::Sheet;
}

ActionWrapper* newWrapper(const QString& text, QObject* parent)
{
    auto* action = new ActionWrapper(text, parent);
    action->setIconVisibleInMenu(false);
    return action;
}

} // namespace

ActionSet::ActionSet(QWidget* window_, bool pluginMode_) : pluginMode(pluginMode_), window(window_)
{
    // With another application class, or no application object, the cast gives null and no
    // language change reaches the set by this route.
    if (auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QorvaApplication::languageChanged, this, &ActionSet::OnLanguageChanged);
}

ActionSet::~ActionSet()
{
    // A derived set may have handed a wrapper to another parent; those stay.
    for (ActionWrapper* action : {openAction, saveAction, printAction, applyAction, runAction, cancelAction,
                                  helpAction, siteAction, aboutAction, preferencesAction, runPlaceholder})
        if (action && !action->parent()) delete action;
    if (extraObject && !extraObject->parent()) delete extraObject;
    // The bar has no parent to delete it; the Help menu and its Preferences entry go with it.
    delete menuBar;
}

void ActionSet::setMenuEnabled(bool enabled)
{
    setMenuState(/*busy=*/!enabled, /*wholeMenu=*/true);
}

QString ActionSet::resourcesPath()
{
    // cleanPath resolves the ".." and leaves no trailing slash, so one is added: a program in
    // "/opt/x/bin" gives "/opt/x/share/larkfen/".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/larkfen")) +
           QLatin1Char('/');
}

QString ActionSet::helpStartPage(const QString& resources)
{
    QString path = resources;
    if (!path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + QStringLiteral("help/index.html");
}

QUrl ActionSet::siteUrl()
{
    QUrl url(AppVars::siteHost());
    // Keeps a slash between host and query, so that a bare host ends in "/?ref=8bf".
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    url.setQuery(QStringLiteral("ref=8bf"));
    return url;
}

void ActionSet::initActions()
{
    // The wrappers of the other mode stay null, which is why later code tests the pointers. Apply
    // takes the Save shortcut, as the two never exist together.
    if (pluginMode) {
        applyAction = newWrapper(MacMenuStrings::Apply(), this);
        applyAction->setShortcut(QKeySequence::Save);
    } else {
        openAction = newWrapper(MacMenuStrings::Open(), this);
        saveAction = newWrapper(MacMenuStrings::Save(), this);
        printAction = newWrapper(MacMenuStrings::Print(), this);
        openAction->setShortcut(QKeySequence::Open);
        saveAction->setShortcut(QKeySequence::Save);
        printAction->setShortcut(QKeySequence::Print);
    }

    runPlaceholder = newWrapper(MacMenuStrings::Run(), this);
    runAction = newWrapper(MacMenuStrings::Run(), this);
    helpAction = newWrapper(MacMenuStrings::Help_item(), this);
    siteAction = newWrapper(MacMenuStrings::Site(), this);
    aboutAction = newWrapper(MacMenuStrings::About(), this);
    preferencesAction = newWrapper(MacMenuStrings::Preferences(), this);
    cancelAction = newWrapper(MacMenuStrings::Cancel(), this);

    helpAction->setShortcut(QKeySequence::HelpContents);
    runAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    runAction->setCheckable(true);

    // Stands in the place of Run while the menu is busy, so it is never enabled here.
    runPlaceholder->setEnabled(false);
    cancelAction->setEnabled(false);
    cancelAction->setVisible(false);

    QObject::connect(helpAction, &QAction::triggered, this, &ActionSet::showHelp);
    QObject::connect(aboutAction, &QAction::triggered, this, &ActionSet::showAbout);
    QObject::connect(siteAction, &QAction::triggered, this, &ActionSet::visitSite);

    menuBar = new QMenuBar(nullptr);

    // Comes last so that the derived set finds the wrappers and the menu bar ready. Being pure
    // virtual in this class, it also rules out calling initActions from the base constructor.
    initExtraActions();
}

void ActionSet::createBaseMenu()
{
    helpMenu = menuBar->addMenu(MacMenuStrings::Help_menu());

    quitAction = new QAction(MacMenuStrings::Quit(), QCoreApplication::instance());
    QObject::connect(quitAction, &QAction::triggered, this, &ActionSet::quitTriggered);
    quitAction->setMenuRole(QAction::QuitRole);
    quitAction->setIconVisibleInMenu(false);

    // A plain action separate from the preferencesAction wrapper. setMenuState does not manage it,
    // so it is not greyed while busy; optionsTriggered checks the wrapper's state instead.
    preferencesEntry = helpMenu->addAction(preferencesAction->text(), this, &ActionSet::optionsTriggered);
    preferencesEntry->setShortcut(QKeySequence());
    preferencesEntry->setMenuRole(QAction::PreferencesRole);
    preferencesEntry->setIconVisibleInMenu(false);

    helpMenu->addAction(helpAction);
    helpMenu->addAction(siteAction);
    helpMenu->addAction(aboutAction);
    aboutAction->setMenuRole(QAction::AboutRole);
}

QList<ActionWrapper*> ActionSet::fileActions() const
{
    return pluginMode ? QList<ActionWrapper*>{applyAction}
                      : QList<ActionWrapper*>{openAction, saveAction, printAction};
}

// Busy and normal calls must alternate: a second busy call would record the already disabled
// state, and the next restore would bring that back. A normal call with nothing recorded changes
// only the visibility set at the end. Example: Run disabled beforehand is recorded as 1, hidden
// while busy, then shown again still disabled.
void ActionSet::setMenuState(bool busy, bool wholeMenu)
{
    QList<ActionWrapper*> managed{helpAction, siteAction, aboutAction, preferencesAction, cancelAction};
    managed += fileActions();
    managed << runAction << runPlaceholder;
    for (ActionWrapper* action : managed) {
        if (!action) continue;
        if (busy)
            action->SaveState();
        else
            action->Restore();
    }

    // Through the plain QAction operations, so that the records stay as
    // they were taken above.
    if (busy) {
        // The placeholder is left out because it is disabled from the start, and Cancel because
        // its state depends on wholeMenu.
        QList<ActionWrapper*> off{helpAction, siteAction, aboutAction, preferencesAction};
        off += fileActions();
        off << runAction;
        for (ActionWrapper* action : off)
            if (action) action->QAction::setEnabled(false);
        if (cancelAction) cancelAction->QAction::setEnabled(!wholeMenu);
    }
    // Runs after the restore and overrides the recorded visibility: exactly one of Run and its
    // placeholder shows, and Cancel shows only while busy.
    if (runAction) runAction->QAction::setVisible(!busy);
    if (runPlaceholder) runPlaceholder->QAction::setVisible(busy);
    if (cancelAction) cancelAction->QAction::setVisible(busy);
}

void ActionSet::translateMenu()
{
    if (helpMenu) helpMenu->setTitle(MacMenuStrings::Help_menu());
    // Tolerates null because the language signal is connected in the constructor, before
    // initActions has made any action.
    const auto setText = [](QAction* action, const QString& text) {
        if (action) action->setText(text);
    };
    if (pluginMode) {
        setText(applyAction, MacMenuStrings::Apply());
    } else {
        setText(openAction, MacMenuStrings::Open());
        setText(saveAction, MacMenuStrings::Save());
        setText(printAction, MacMenuStrings::Print());
    }
    setText(runPlaceholder, MacMenuStrings::Run());
    setText(runAction, MacMenuStrings::Run());
    setText(helpAction, MacMenuStrings::Help_item());
    setText(siteAction, MacMenuStrings::Site());
    setText(aboutAction, MacMenuStrings::About());
    setText(preferencesAction, MacMenuStrings::Preferences());
    setText(cancelAction, MacMenuStrings::Cancel());
}

void ActionSet::setRunMode(bool running)
{
    setMenuState(/*busy=*/running, /*wholeMenu=*/false);
}

void ActionSet::showHelp()
{
    openHelpPage(window, helpStartPage(resourcesPath()));
}

void ActionSet::showAbout()
{
    if (sheetIsActive()) return;
    // The window filters the application's events (its hot keys); a modal
    // box must get its keys without the window in between.
    QCoreApplication* app = QCoreApplication::instance();
    // The box blocks until it is closed, so the filter is off for just that time and must be put
    // back afterwards.
    if (window) app->removeEventFilter(window);
    const QString product = AppVars::companyName() + QLatin1Char(' ') + AppVars::applicationName();
    QMessageBox::about(
        window, product,
        QStringLiteral("<b>%1</b><br>%2")
            .arg(product, QCoreApplication::translate("MacMenu", "Version %1 (build %2)")
                              .arg(AppVars::applicationVersion(), AppVars::applicationBuildRev())));
    if (window) app->installEventFilter(window);
}

void ActionSet::quitTriggered()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isWindow()) continue;
        // Keeps close() from deleting the window, so closing here only hides it and its owner
        // still holds a valid object.
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        widget->close();
    }
}

void ActionSet::visitSite()
{
    openWebPage(window, siteUrl());
}

void ActionSet::optionsTriggered()
{
    if (sheetIsActive()) return;
    // Forwards the menu entry to the wrapper, whose triggered() is what the host listens to; while
    // the wrapper is disabled the click is dropped.
    if (preferencesAction && preferencesAction->isEnabled()) preferencesAction->trigger();
}

void ActionSet::OnLanguageChanged(const QString&)
{
    translateMenu();
}

} // namespace Qorva
