// The wrapper's record of its enabled and visible state, the base action set
// through a small concrete set (menus, busy and normal states, language
// change, preferences, help and web pages, quitting, destruction), and the
// hot-key record.
#include "app/mainparts/ActionSet.h"
#include "app/mainparts/ActionWrapper.h"
#include "app/mainparts/s_actionDef.h"
#include "app/mainparts/tests/MarkingTranslator.h"

#include "app/core/QorvaApplication.h"
#include "pixels/testsupport/OnModal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Qorva::ActionSet;
using Qorva::ActionWrapper;

// The smallest concrete set: builds the base's actions and menu, and one
// extra menu of its own.
class TestActionSet : public ActionSet
{
public:
    // The two set-up calls are made here and not left to a base constructor, because a virtual
    // call made while the base is being built would not reach the initExtraActions below. By the
    // time this body runs, extraCalls has been set to 0.
    TestActionSet(QWidget* window, bool plugin) : ActionSet(window, plugin)
    {
        initActions();
        createBaseMenu();
    }
    void initExtraActions() override
    {
        ++extraCalls;
        // Made without a parent on purpose: the set takes it over through extraObject, and the
        // destruction test checks that it goes with the set.
        extraObject = new QMenu(QStringLiteral("Extra"));
    }
    int extraCalls = 0;
};

// Records the addresses the desktop is asked to open, per scheme.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // BROWSER is saved in the initialiser list, before the body overwrites it. An unset variable
    // and an empty one both read as an empty byte array, so whether it was set is kept separately.
    explicit UrlCatcher(const QStringList& schemes)
        : m_schemes(schemes), m_browser(qgetenv("BROWSER")),
          m_hadBrowser(qEnvironmentVariableIsSet("BROWSER"))
    {
        // The handler is called by its slot name, which is why open has to be declared under
        // slots.
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
        // The catcher is the desktop's browser while it lives: a program that
        // exists, so that the desktop is seen to have one; it is never run.
        qputenv("BROWSER", QFile::encodeName(QCoreApplication::applicationFilePath()));
    }
    // URL handlers and environment variables apply to the whole process, so both are put back;
    // otherwise later tests would see this catcher's desktop.
    ~UrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        if (m_hadBrowser)
            qputenv("BROWSER", m_browser);
        else
            qunsetenv("BROWSER");
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
    QByteArray m_browser;
    bool m_hadBrowser;
};

// A change made through the wrapper counts as the newer wish and survives Restore. A change made
// through the plain QAction goes past the record, so Restore undoes it. In the second row the
// action is recorded as disabled, enabled behind the wrapper's back and ends up disabled again.
TEST(ActionWrapper, RestoreBringsBackWhatWasRecordedUnlessTheWrapperChangedItSince)
{
    // A hidden action always reads as disabled in the toolkit, so the
    // visibility cases look at visibility only (enabled -1).
    struct Case
    {
        const char* name;
        // Picks the property under test: true starts the action enabled but hidden, false starts
        // it visible but disabled.
        bool startHidden;
        bool saveState;
        std::function<void(ActionWrapper&)> meanwhile;
        // 1 or 0 is the expected state after Restore; -1 leaves it unchecked.
        int enabled;
        bool visible;
    };
    const Case cases[] = {
        {"wrapper enables", false, true, [](ActionWrapper& a) { a.setEnabled(true); }, 1, true},
        {"plain action enables", false, true, [](ActionWrapper& a) { a.QAction::setEnabled(true); }, 0, true},
        {"no record, plain action enables", false, false,
         [](ActionWrapper& a) { a.QAction::setEnabled(true); }, 1, true},
        {"no record, nothing changes", false, false, [](ActionWrapper&) {}, 0, true},
        {"wrapper shows", true, true, [](ActionWrapper& a) { a.setVisible(true); }, -1, true},
        {"plain action shows", true, true, [](ActionWrapper& a) { a.QAction::setVisible(true); }, -1, false},
        {"no record, plain action shows", true, false, [](ActionWrapper& a) { a.QAction::setVisible(true); },
         -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionWrapper action(QStringLiteral("Open"), nullptr);
        // 2 stands for "nothing recorded"; once saved, the fields hold 1 or 0 for disabled and
        // hidden.
        EXPECT_EQ(action.savedDisabled, 2);
        EXPECT_EQ(action.savedHidden, 2);
        // Exactly one of the two properties starts switched off. With startHidden false this gives
        // setEnabled(false) and setVisible(true).
        action.setEnabled(c.startHidden);
        action.setVisible(!c.startHidden);
        if (c.saveState) {
            action.SaveState();
            // Holds for both kinds of row: the action was either disabled directly, or it is
            // hidden and therefore reads as disabled.
            EXPECT_EQ(action.savedDisabled, 1);
            EXPECT_EQ(action.savedHidden, c.startHidden ? 1 : 0);
        }
        c.meanwhile(action);
        action.Restore();
        if (c.enabled >= 0) {
            EXPECT_EQ(action.isEnabled(), c.enabled == 1);
        }
        EXPECT_EQ(action.isVisible(), c.visible);
        EXPECT_EQ(action.savedDisabled, 2) << "Restore clears the record";
        EXPECT_EQ(action.savedHidden, 2);
    }
}

// Giving a QToolButton a default action normally copies the action's text, icon and tips onto the
// button. Here the button has to keep its own, and its tool tip passes to the action instead.
TEST(ActionWrapper, TakesOverAButtonThatKeepsItsLook)
{
    QToolButton button;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    button.setIcon(QIcon(picture));
    button.setToolTip(QStringLiteral("Open Image"));
    button.setStatusTip(QStringLiteral("BTN_OPEN_HINT"));
    ActionWrapper action(QStringLiteral("&Open..."), nullptr);
    action.setShortcut(QKeySequence::Open);
    QAction receiver;
    QSignalSpy received(&receiver, &QAction::triggered);

    // The wrapper's own connect, which takes a button, a receiver and a slot; it is not the one of
    // QObject.
    action.connect(&button, &receiver, SLOT(trigger()));
    EXPECT_EQ(button.defaultAction(), &action);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Open Image"));
    EXPECT_EQ(button.statusTip(), QStringLiteral("BTN_OPEN_HINT"));
    EXPECT_EQ(action.toolTip(), QStringLiteral("Open Image"));
    EXPECT_FALSE(button.icon().isNull());
    // A non-null icon could still be the wrong one, so a pixel from the middle of the picture is
    // compared as well.
    EXPECT_EQ(button.icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb());

    button.click();
    // Exactly one: the click must not reach the receiver both directly and by way of the action.
    EXPECT_EQ(received.count(), 1);
    action.setEnabled(false);
    EXPECT_FALSE(button.isEnabled()) << "the wrapper's state drives the button";
}

// The managed actions' states after each step: enabled and visible.
struct States
{
    // The constants below fill this struct by position, so a change of order here has to be made
    // there too. One flag stands for a whole group: helpOn for help, site, about and preferences,
    // fileOn for the file actions of the current mode.
    bool helpOn, fileOn, runOn, runShown, placeholderOn, placeholderShown, cancelOn, cancelShown;
};

void expectStates(const ActionSet& set, const States& s)
{
    for (ActionWrapper* a : {set.helpAction, set.siteAction, set.aboutAction, set.preferencesAction})
        EXPECT_EQ(a->isEnabled(), s.helpOn) << qPrintable(a->text());
    // Open, save and print exist only in standalone mode and apply only in plug-in mode. The list
    // is chosen by mode so that no null pointer is followed.
    const QList<ActionWrapper*> files =
        set.pluginMode ? QList<ActionWrapper*>{set.applyAction}
                       : QList<ActionWrapper*>{set.openAction, set.saveAction, set.printAction};
    for (ActionWrapper* a : files)
        EXPECT_EQ(a->isEnabled(), s.fileOn) << qPrintable(a->text());
    EXPECT_EQ(set.runAction->isEnabled(), s.runOn);
    EXPECT_EQ(set.runAction->isVisible(), s.runShown);
    EXPECT_EQ(set.runPlaceholder->isEnabled(), s.placeholderOn);
    EXPECT_EQ(set.runPlaceholder->isVisible(), s.placeholderShown);
    EXPECT_EQ(set.cancelAction->isEnabled(), s.cancelOn);
    EXPECT_EQ(set.cancelAction->isVisible(), s.cancelShown);
}

// The placeholder carries the same text as Run and stands in for it: whenever Run is hidden the
// placeholder is shown, greyed out, so the menu keeps a Run line.
const States kNormal{true, true, true, true, false, false, false, false};
const States kRunning{false, false, false, false, false, true, true, true};
// Differs from the running state in one value only: Cancel is visible but disabled, as there is
// nothing to cancel.
const States kSwitchedOff{false, false, false, false, false, true, false, true};

TEST(ActionSet, BuildsTheStandardActionsAndTheHelpMenu)
{
    for (bool plugin : {false, true}) {
        SCOPED_TRACE(plugin ? "plug-in" : "standalone");
        QWidget window;
        // Declared after the window, so it is destroyed first and never outlives the window it
        // points to.
        TestActionSet set(&window, plugin);
        EXPECT_EQ(set.extraCalls, 1);
        EXPECT_EQ(set.window, &window);
        EXPECT_EQ(bool(set.applyAction), plugin);
        EXPECT_EQ(bool(set.openAction), !plugin);
        if (plugin) {
            EXPECT_EQ(set.applyAction->text(), QStringLiteral("Apply"));
            EXPECT_EQ(set.applyAction->shortcut(), QKeySequence(QKeySequence::Save));
        } else {
            EXPECT_EQ(set.openAction->shortcut(), QKeySequence(QKeySequence::Open));
            EXPECT_EQ(set.saveAction->shortcut(), QKeySequence(QKeySequence::Save));
            EXPECT_EQ(set.printAction->shortcut(), QKeySequence(QKeySequence::Print));
            EXPECT_EQ(set.saveAction->text(), QStringLiteral("&Save..."));
        }
        EXPECT_EQ(set.runAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        EXPECT_TRUE(set.runAction->isCheckable());
        EXPECT_EQ(set.runPlaceholder->text(), QStringLiteral("&Run"));
        EXPECT_EQ(set.helpAction->shortcut(), QKeySequence(QKeySequence::HelpContents));
        EXPECT_FALSE(set.helpAction->isIconVisibleInMenu());
        // Until the first switch only Cancel is hidden; the placeholder is off.
        EXPECT_FALSE(set.runPlaceholder->isEnabled());
        EXPECT_FALSE(set.cancelAction->isVisible());
        EXPECT_TRUE(set.runAction->isEnabled());
        EXPECT_TRUE(set.runAction->isVisible());

        ASSERT_TRUE(set.menuBar);
        // The bar has no parent even though a window was given, so its deletion is up to the set.
        EXPECT_EQ(set.menuBar->parent(), nullptr);
        EXPECT_EQ(set.helpMenu->title(), QStringLiteral("&Help"));
        const QList<QAction*> entries = set.helpMenu->actions();
        // An ASSERT, since the indexed reads below would run past the end of a shorter list.
        ASSERT_EQ(entries.size(), 4);
        EXPECT_EQ(entries[0], set.preferencesEntry);
        EXPECT_EQ(set.preferencesEntry->text(), QStringLiteral("Preferences..."));
        EXPECT_EQ(set.preferencesEntry->menuRole(), QAction::PreferencesRole);
        // The menu entry is an action separate from preferencesAction and carries no shortcut of
        // its own.
        EXPECT_TRUE(set.preferencesEntry->shortcut().isEmpty());
        EXPECT_EQ(entries[1], set.helpAction);
        EXPECT_EQ(entries[2], set.siteAction);
        EXPECT_EQ(entries[3], set.aboutAction);
        EXPECT_EQ(set.aboutAction->menuRole(), QAction::AboutRole);
        EXPECT_EQ(set.quitAction->text(), QStringLiteral("Quit QORVA Larkfen"));
        // Owned by the application, so it lives on when the set is deleted; the destruction test
        // relies on this.
        EXPECT_EQ(set.quitAction->parent(), QCoreApplication::instance());
        EXPECT_EQ(set.quitAction->menuRole(), QAction::QuitRole);
        EXPECT_TRUE(set.quitAction->associatedWidgets().isEmpty()) << "the base puts Quit in no menu";
    }
}

TEST(ActionSet, MetaObjectOffersTheSlotsInOrderAndNoSignal)
{
    TestActionSet set(nullptr, false);
    const QMetaObject* meta = &ActionSet::staticMetaObject;
    EXPECT_STREQ(meta->className(), "Qorva::ActionSet");
    QStringList names;
    // Starting at methodOffset leaves out what QObject declares, so the list holds this class's
    // own methods in their order of declaration. Inserting or reordering a slot changes the method
    // indexes and fails the comparison.
    for (int k = meta->methodOffset(); k < meta->methodCount(); ++k) {
        EXPECT_EQ(meta->method(k).methodType(), QMetaMethod::Slot);
        names << QString::fromLatin1(meta->method(k).methodSignature());
    }
    EXPECT_EQ(names, (QStringList{"setRunMode(bool)", "showHelp()", "showAbout()", "quitTriggered()",
                                  "visitSite()", "optionsTriggered()", "OnLanguageChanged(QString)"}));
    // The cast goes by class name, and the name has to include the namespace.
    EXPECT_EQ(set.qt_metacast("Qorva::ActionSet"), static_cast<void*>(&set));
    EXPECT_EQ(set.qt_metacast("QObject"), static_cast<void*>(&set));
}

// Walks through both pairs of switches one after the other on the same set, so each step also
// proves that the one before left nothing behind.
TEST(ActionSet, BusyAndNormalMenuStates)
{
    for (bool plugin : {false, true}) {
        SCOPED_TRACE(plugin ? "plug-in" : "standalone");
        TestActionSet set(nullptr, plugin);
        set.setRunMode(true);
        expectStates(set, kRunning);
        set.setRunMode(false);
        expectStates(set, kNormal);

        // Cancel stays off while the whole menu is switched off.
        set.setMenuEnabled(false);
        expectStates(set, kSwitchedOff);
        set.setMenuEnabled(true);
        expectStates(set, kNormal);
    }
}

TEST(ActionSet, BusyStatesDoNotNestAndRecordedStatesComeBack)
{
    TestActionSet set(nullptr, false);
    // A state the host set before the run comes back after it.
    set.saveAction->setEnabled(false);
    set.setRunMode(true);
    set.setRunMode(false);
    // The run recorded Save as disabled and Open as enabled, and leaving it brings back each one's
    // own value, not a blanket "enabled".
    EXPECT_FALSE(set.saveAction->isEnabled());
    EXPECT_TRUE(set.openAction->isEnabled());
    set.saveAction->setEnabled(true);

    // Entering twice records the busy state the second time: leaving once
    // brings back the busy values, while visibility follows the state (and
    // a hidden action reads as disabled).
    set.setRunMode(true);
    set.setRunMode(true);
    set.setRunMode(false);
    expectStates(set, States{false, false, false, true, false, false, false, false});
    // Leaving once has used up the record, although the state was entered twice.
    EXPECT_EQ(set.cancelAction->savedDisabled, 2);
    // Shown through the plain QAction, past the wrapper's record. A hidden action reads as
    // disabled, so Cancel's own enabled value can only be seen once it is visible.
    set.cancelAction->QAction::setVisible(true);
    EXPECT_TRUE(set.cancelAction->isEnabled()) << "Cancel came back enabled, as it was while busy";
}

TEST(ActionSet, LanguageChangeRetranslatesAllButQuitAndThePreferencesEntry)
{
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    // The signal belongs to QorvaApplication, so the test program has to run with one; with a
    // plain QApplication the cast gives null and the test stops here.
    ASSERT_TRUE(app);
    for (bool plugin : {false, true}) {
        SCOPED_TRACE(plugin ? "plug-in" : "standalone");
        TestActionSet set(nullptr, plugin);
        const QString quit = set.quitAction->text();
        const QString entry = set.preferencesEntry->text();
        // Puts a mark around each text looked up in the context "MacMenu", so "&Run" becomes
        // "[MacMenu:&Run]". A text that was not looked up again, or was looked up in another
        // context, shows no such mark.
        MainPartsTest::MarkingTranslator switched({"MacMenu"});
        QCoreApplication::installTranslator(&switched);
        emit app->languageChanged(QStringLiteral("de"));

        EXPECT_EQ(set.helpMenu->title(), QStringLiteral("[MacMenu:&Help]"));
        // Only the part in brackets went through the translator. Text outside them, such as the
        // name in front of the help entry, is joined on untranslated.
        QList<QPair<QAction*, QString>> expected{
            {set.runPlaceholder, "[MacMenu:&Run]"},
            {set.runAction, "[MacMenu:&Run]"},
            {set.helpAction, "QORVA Larkfen [MacMenu:&help...]"},
            {set.siteAction, "[MacMenu:QORVA web-site]"},
            {set.aboutAction, "[MacMenu:About QORVA] Larkfen..."},
            {set.preferencesAction, "[MacMenu:Preferences...]"},
            {set.cancelAction, "[MacMenu:Cancel]"},
        };
        if (plugin)
            expected << qMakePair<QAction*, QString>(set.applyAction, "[MacMenu:Apply]");
        else
            expected << qMakePair<QAction*, QString>(set.openAction, "[MacMenu:&Open...]")
                     << qMakePair<QAction*, QString>(set.saveAction, "[MacMenu:&Save...]")
                     << qMakePair<QAction*, QString>(set.printAction, "[MacMenu:&Print...]");
        for (const auto& e : expected)
            EXPECT_EQ(e.first->text(), e.second);
        EXPECT_EQ(set.quitAction->text(), quit);
        EXPECT_EQ(set.preferencesEntry->text(), entry);

        // Taken out before the second signal, so that signal has to bring the source texts back;
        // the language codes themselves are not what changes the texts here.
        QCoreApplication::removeTranslator(&switched);
        emit app->languageChanged(QStringLiteral("en"));
        EXPECT_EQ(set.runAction->text(), QStringLiteral("&Run"));
    }
}

TEST(ActionSet, PreferencesEntryTriggersOnlyAnEnabledPreferencesAction)
{
    TestActionSet set(nullptr, false);
    QSignalSpy options(set.preferencesAction, &QAction::triggered);
    set.preferencesEntry->trigger();
    EXPECT_EQ(options.count(), 1);
    set.preferencesAction->setEnabled(false);
    set.preferencesEntry->trigger();
    set.optionsTriggered();
    // Still one: with the action disabled, neither the menu entry nor a direct call of the slot
    // gets through.
    EXPECT_EQ(options.count(), 1);
}

TEST(ActionSet, HelpPageGetsExactlyOneSeparatorBeforeItsName)
{
    // A trailing slash or backslash counts as the separator, and one slash is added only where
    // neither is present. The third row keeps its backslash and is not given a slash after it.
    const struct
    {
        const char* resources;
        const char* page;
    } cases[] = {
        {"/opt/larkfen/share/larkfen/", "/opt/larkfen/share/larkfen/help/index.html"},
        {"/opt/larkfen/share/larkfen", "/opt/larkfen/share/larkfen/help/index.html"},
        {"C:\\Larkfen\\", "C:\\Larkfen\\help/index.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionSet::helpStartPage(QLatin1String(c.resources)), QLatin1String(c.page)) << c.resources;

    TestActionSet set(nullptr, false);
    // Has to exist before the trigger, or the page would go to the real desktop.
    UrlCatcher desktop({"file"});
    set.helpAction->trigger();
    ASSERT_EQ(desktop.urls.size(), 1);
    // The resources are found relative to the running program: from a program in /a/bin the path
    // goes up to /a and down into share. cleanPath removes the "..", as the address is compared as
    // text.
    const QString expected =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/larkfen") + "/help/index.html";
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(expected));
    EXPECT_FALSE(desktop.urls[0].path().contains("//"));
}

TEST(ActionSet, SiteOpensTheMakersHomePageFromTheSettingsWithItsQuery)
{
    TestActionSet set(nullptr, false);
    // Both schemes are caught, because the built-in address uses https and the one from the
    // settings uses http.
    UrlCatcher desktop({"http", "https"});
    set.siteAction->trigger();
    QSettings settings(QStringLiteral("QORVA"), QStringLiteral("Larkfen"));
    settings.setValue("ProductSiteHost", "http://mirror.example.org");
    // Called on the same set after the setting was written, which shows that the host is read at
    // each visit and not once at construction.
    set.visitSite();
    // Removed before the ASSERT below, since a failing ASSERT leaves the test at once and would
    // keep the value stored for later runs.
    settings.remove("ProductSiteHost");
    ASSERT_EQ(desktop.urls.size(), 2);
    EXPECT_EQ(desktop.urls[0], QUrl(QStringLiteral("https://www.qorva.com/?ref=8bf")));
    EXPECT_EQ(desktop.urls[1], QUrl(QStringLiteral("http://mirror.example.org/?ref=8bf")));
}

TEST(ActionSet, QuitClosesEveryWindowWithoutDeletingIt)
{
    TestActionSet set(nullptr, false);
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    for (QWidget* w : {first.data(), second.data()}) {
        // With this attribute an ordinary close would delete the widget, so the test can tell
        // whether quitting prevents that.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    set.quitAction->trigger();
    // Deletion on close is only queued. Without handling the queue here, the pointers would still
    // be valid even if a deletion were on its way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    delete first;
    delete second;
}

// A host window that filters the application's events, as the main window
// does for its hot keys.
class FilteringWindow : public QWidget
{
public:
    // Counts only the probes of type User and returns false, so each event still reaches its
    // receiver.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::User) ++seen;
        return false;
    }
    int seen = 0;
};

TEST(ActionSet, AboutBoxIsModalOverTheWindowWithoutItsFilterAndTheFilterComesBack)
{
    FilteringWindow window;
    QCoreApplication::instance()->installEventFilter(&window);
    TestActionSet set(&window, false);
    QString shown;
    // Starts at -1 so that a box that never appeared fails the check for 0 below.
    int seenWhileShown = -1;
    bool answered = false;
    Qorva::TestSupport::OnModal<QWidget> modal([&](QWidget* box) {
        // Only the first call does the work; a later one must neither overwrite the result nor
        // send a second probe.
        if (answered) return;
        answered = true;
        // The object name that QMessageBox gives to the label holding its text.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) shown = label->text();
        QEvent probe(QEvent::User);
        QCoreApplication::sendEvent(box, &probe);
        seenWhileShown = window.seen;
        // Ends the modal loop; the trigger below does not return before that.
        box->close();
    });
    set.aboutAction->trigger();
    EXPECT_TRUE(shown.contains(QLatin1String("QORVA Larkfen"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QLatin1String("7.0"))) << qPrintable(shown);
    EXPECT_EQ(seenWhileShown, 0) << "the window filters nothing while the box is up";
    QEvent probe(QEvent::User);
    // The filter sits on the application, so a probe sent to any object of this thread passes
    // through it; the set is merely a handy receiver.
    QCoreApplication::sendEvent(&set, &probe);
    EXPECT_EQ(window.seen, 1) << "and filters again afterwards";
    QCoreApplication::instance()->removeEventFilter(&window);
}

TEST(ActionSet, DeletesWhatItOwnsAndLeavesQuitToTheApplication)
{
    auto* set = new TestActionSet(nullptr, false);
    // A wrapper the derived set took out of the object tree is still the set's.
    set->saveAction->setParent(nullptr);
    // Guarded pointers turn null when their object is deleted, which makes the deletions visible
    // without touching freed memory.
    QPointer<QAction> save = set->saveAction, open = set->openAction, quit = set->quitAction;
    QPointer<QObject> extra = set->extraObject;
    QPointer<QMenuBar> bar = set->menuBar;
    delete set;
    EXPECT_FALSE(save);
    EXPECT_FALSE(open);
    EXPECT_FALSE(extra);
    EXPECT_FALSE(bar);
    ASSERT_TRUE(quit);
    quit->trigger(); // no longer connected to anything
    // The set left it alive and its parent, the application, would keep it until the end, so the
    // test removes it itself.
    delete quit;
}

TEST(HotKeyRecord, TakesEveryShortcutOfTheActionInOrder)
{
    QAction action(QStringLiteral("Brush"), nullptr);
    // Two keys, because reading only the action's primary shortcut would pass with one.
    const QList<QKeySequence> shortcuts{QKeySequence(QStringLiteral("B")),
                                        QKeySequence(QStringLiteral("Ctrl+B"))};
    action.setShortcuts(shortcuts);
    // A plain QObject is enough, as the record only stores the pointer.
    QObject button;
    const s_actionDef record(&button, "Brush", &action);
    EXPECT_EQ(record.object, &button);
    EXPECT_EQ(record.action, &action);
    EXPECT_STREQ(record.name, "Brush");
    EXPECT_EQ(record.keys, shortcuts);
    EXPECT_EQ(record.defaultKeys, shortcuts);
    // The constructor leaves receiver and member null; they are filled in later for records that
    // need an action created.
    EXPECT_EQ(record.receiver, nullptr);
    EXPECT_EQ(record.member, nullptr);

    s_actionDef changed = record;
    // The copy's two lists and those of the original share their data up to this point. Clearing
    // one detaches it, so the other three keep both shortcuts.
    changed.keys.clear();
    EXPECT_EQ(changed.defaultKeys, shortcuts);
    EXPECT_EQ(record.keys, shortcuts) << "a copy's change leaves the original";
}

} // namespace

#include "ActionSetTest.moc"
