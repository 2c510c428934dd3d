// The main window's action set on a plain window: its menus, texts, roles
// and shortcuts, the busy states and what they save and restore, the Run
// menu item standing for Run or Stop, Quit, the Preferences item, the pages
// opened in the browser and the language switch.
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "app/core/QorvaApplication.h"
#include "app/mainparts/MacMenuStrings.h"
#include "app/mainparts/tests/MarkingTranslator.h"
#include "pixels/identity/AppVars.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using MainWindowTest::UrlCatcher;
using State = TLarkfenActionSet::EMenuState;

// Counts the close events that reach a window, refusing them.
class CloseCounter : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++closes;
        e->ignore();
    }
};

QStringList entries(const QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return names;
}

TEST(LarkfenActionSet, MenusTextsRolesAndShortcuts)
{
    QWidget window;
    TLarkfenActionSet set(&window);
    ASSERT_EQ(set.menuBar()->actions().size(), 3);
    EXPECT_EQ(set.menuBar()->parent(), nullptr);
    EXPECT_EQ(set.fileMenu()->title(), QStringLiteral("File"));
    EXPECT_EQ(set.runMenu()->title(), QStringLiteral("&Run"));
    EXPECT_EQ(set.helpMenu()->title(), QStringLiteral("&Help"));
    // A plain window has no recent-files menu to offer. With no application
    // menu to merge them into, Preferences and Quit end the File menu and
    // About stays in Help; their roles let a platform with one still merge them.
    using Qorva::MacMenuStrings;
    EXPECT_EQ(entries(set.fileMenu()).join('|').toStdString(),
              QStringList({"&Open...", "-", "&Save...", "-", "&Print...", "-", MacMenuStrings::Preferences(),
                           "-", MacMenuStrings::Quit()})
                  .join('|')
                  .toStdString());
    EXPECT_EQ(entries(set.runMenu()), QStringList{"&Run"});
    // The English catalogue words some of them its own way.
    EXPECT_EQ(entries(set.helpMenu()).join('|').toStdString(),
              QStringList({MacMenuStrings::Help_item(), MacMenuStrings::Site(),
                           MacMenuStrings::ProductWebPage(), "-", MacMenuStrings::About()})
                  .join('|')
                  .toStdString());

    EXPECT_EQ(set.showAboutAction()->menuRole(), QAction::AboutRole);
    EXPECT_EQ(set.quitMenuItem()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(set.preferencesMenuItem()->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(set.quitMenuItem()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit))
        EXPECT_TRUE(set.quitMenuItem()->shortcuts().contains(key)) << key.toString().toStdString();
    EXPECT_EQ(set.applyAction(), nullptr);
    EXPECT_EQ(set.stopAction()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(set.runAction()->isCheckable());

    const struct
    {
        QAction* action;
        QList<QKeySequence> keys;
    } shortcuts[] = {
        {set.fileLoadAction(), QKeySequence::keyBindings(QKeySequence::Open)},
        {set.fileSaveAction(), QKeySequence::keyBindings(QKeySequence::Save)},
        {set.printAction(), QKeySequence::keyBindings(QKeySequence::Print)},
        {set.showHelpAction(), QKeySequence::keyBindings(QKeySequence::HelpContents)},
        {set.runAction(), {QKeySequence(QStringLiteral("Ctrl+R"))}},
        {set.stopAction(), {}},
        {set.showAboutAction(), {}},
        {set.showOptionsAction(), {}},
    };
    for (const auto& row : shortcuts) {
        SCOPED_TRACE(row.action->text().toStdString());
        EXPECT_EQ(row.action->shortcuts(), row.keys);
        EXPECT_FALSE(row.action->isIconVisibleInMenu());
    }
}

TEST(LarkfenActionSet, BusyStatesSaveAndRestoreTheActions)
{
    QWidget window;
    TLarkfenActionSet set(&window);
    set.fileSaveAction()->setEnabled(false);

    set.setMenuState(TLarkfenActionSet::MenuBusyStoppable);
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuBusyStoppable);
    for (QAction* action :
         {static_cast<QAction*>(set.fileLoadAction()), static_cast<QAction*>(set.fileSaveAction()),
          static_cast<QAction*>(set.printAction()), static_cast<QAction*>(set.showHelpAction()),
          static_cast<QAction*>(set.visitSiteAction()), static_cast<QAction*>(set.showAboutAction()),
          static_cast<QAction*>(set.showOptionsAction()), static_cast<QAction*>(set.productWebPageAction())})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(set.stopAction()->isEnabled());

    // A change the window makes while busy outlives the restore.
    set.printAction()->setEnabled(false);
    set.setMenuState(TLarkfenActionSet::MenuNormal);
    EXPECT_TRUE(set.fileLoadAction()->isEnabled());
    EXPECT_FALSE(set.fileSaveAction()->isEnabled());
    EXPECT_FALSE(set.printAction()->isEnabled());
    EXPECT_TRUE(set.showHelpAction()->isEnabled());
    EXPECT_TRUE(set.stopAction()->isEnabled());
    EXPECT_EQ(set.fileLoadAction()->savedDisabled, 2);

    // 2 with a request for 1 stays 2 and disables Stop.
    set.setMenuState(TLarkfenActionSet::MenuBusy);
    EXPECT_FALSE(set.stopAction()->isEnabled());
    set.stopAction()->QAction::setEnabled(true);
    set.setMenuState(TLarkfenActionSet::MenuBusyStoppable);
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuBusy);
    EXPECT_FALSE(set.stopAction()->isEnabled());
    set.setMenuState(TLarkfenActionSet::MenuNormal);
    EXPECT_TRUE(set.stopAction()->isEnabled());

    // 1 with a request for 2 stays 1 and puts Stop back as it was saved.
    set.setMenuState(TLarkfenActionSet::MenuBusyStoppable);
    set.stopAction()->QAction::setEnabled(false);
    set.setMenuState(TLarkfenActionSet::MenuBusy);
    EXPECT_EQ(set.menuState(), TLarkfenActionSet::MenuBusyStoppable);
    EXPECT_TRUE(set.stopAction()->isEnabled());
    // The Run action is the window's to switch; the states leave it alone.
    set.runAction()->setEnabled(false);
    set.setMenuState(TLarkfenActionSet::MenuNormal);
    EXPECT_FALSE(set.runAction()->isEnabled());
}

TEST(LarkfenActionSet, RunMenuItemStandsForRunOrStop)
{
    QWidget window;
    TLarkfenActionSet set(&window);
    QSignalSpy runs(set.runAction(), &QAction::triggered);
    QSignalSpy stops(set.stopAction(), &QAction::triggered);

    set.runAction()->setEnabled(false);
    emit set.runMenu()->aboutToShow();
    EXPECT_EQ(set.runMenuItem()->text(), QStringLiteral("&Run"));
    EXPECT_FALSE(set.runMenuItem()->isEnabled());
    set.runAction()->setEnabled(true);
    emit set.runMenu()->aboutToShow();
    EXPECT_TRUE(set.runMenuItem()->isEnabled());
    set.runMenuItem()->trigger();
    EXPECT_EQ(runs.count(), 1);

    set.setMenuState(TLarkfenActionSet::MenuBusyStoppable);
    emit set.runMenu()->aboutToShow();
    EXPECT_EQ(set.runMenuItem()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(set.runMenuItem()->isEnabled());
    // The work ended while the menu was open: the item means nothing now.
    set.setMenuState(TLarkfenActionSet::MenuNormal);
    set.runMenuItem()->trigger();
    EXPECT_EQ(stops.count(), 0);
    EXPECT_EQ(runs.count(), 1);

    set.setMenuState(TLarkfenActionSet::MenuBusyStoppable);
    emit set.runMenu()->aboutToShow();
    set.runMenuItem()->trigger();
    EXPECT_EQ(stops.count(), 1);
}

TEST(LarkfenActionSet, QuitPostsACloseEventAndTheWindowDecides)
{
    CloseCounter window;
    window.show();
    TLarkfenActionSet set(&window);
    set.quitMenuItem()->trigger();
    EXPECT_EQ(window.closes, 0);
    QCoreApplication::sendPostedEvents(&window, QEvent::Close);
    EXPECT_EQ(window.closes, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(LarkfenActionSet, PreferencesItemTriggersOnlyAnEnabledOptionsAction)
{
    QWidget window;
    TLarkfenActionSet set(&window);
    QSignalSpy options(set.showOptionsAction(), &QAction::triggered);
    set.showOptionsAction()->setEnabled(false);
    set.preferencesMenuItem()->trigger();
    EXPECT_EQ(options.count(), 0);
    set.showOptionsAction()->setEnabled(true);
    set.preferencesMenuItem()->trigger();
    EXPECT_EQ(options.count(), 1);
}

TEST(LarkfenActionSet, HelpSiteAndProductPageOpenInTheBrowser)
{
    QWidget window;
    TLarkfenActionSet set(&window);
    UrlCatcher catcher({"file", "http", "https"});
    set.showHelpAction()->trigger();
    set.visitSiteAction()->trigger();
    set.productWebPageAction()->trigger();
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith(QLatin1String("/help/index.html")));
    EXPECT_FALSE(catcher.urls[0].toLocalFile().contains(QLatin1String("//help")));
    EXPECT_EQ(catcher.urls[1], QUrl(Qorva::AppVars::siteHost()));
    EXPECT_EQ(catcher.urls[2], QUrl(Qorva::AppVars::productUrl()));
}

TEST(LarkfenActionSet, LanguageChangeRelabelsMenusAndActions)
{
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    QWidget window;
    TLarkfenActionSet set(&window);
    MainPartsTest::MarkingTranslator switched({"MacMenu", "MacMenuBar"});
    QCoreApplication::installTranslator(&switched);
    emit app->languageChanged(QStringLiteral("de"));
    QCoreApplication::removeTranslator(&switched);

    EXPECT_EQ(set.fileMenu()->title(), QStringLiteral("[MacMenuBar:File]"));
    EXPECT_EQ(set.runMenu()->title(), QStringLiteral("[MacMenu:&Run]"));
    EXPECT_EQ(set.helpMenu()->title(), QStringLiteral("[MacMenu:&Help]"));
    EXPECT_EQ(set.runMenuItem()->text(), QStringLiteral("[MacMenu:&Run]"));
    EXPECT_EQ(set.quitMenuItem()->text(), QStringLiteral("[MacMenu:Quit] QORVA Larkfen"));
    EXPECT_EQ(set.preferencesMenuItem()->text(), QStringLiteral("[MacMenu:Preferences...]"));
    EXPECT_EQ(set.stopAction()->text(), QStringLiteral("[MacMenu:Cancel]"));
    EXPECT_EQ(set.productWebPageAction()->text(),
              QStringLiteral("[MacMenu:%1 home page...]").arg("QORVA Larkfen"));
    emit app->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(set.fileLoadAction()->text(), QStringLiteral("&Open..."));
}

} // namespace
