// The base of a filter host window's action set: the standard actions (open,
// save, print or apply, run, cancel, help, site, about, preferences, quit),
// the Help menu, the switch between the normal and the busy menu, and the
// opening of the help and web pages.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QUrl;
class QMenu;
class QMenuBar;
class QWidget;

namespace Qorva {

class ActionWrapper;

// GUI thread only. The wrappers are children of the set; the menu bar is the
// set's own (created without a parent) and owns the Help menu and its
// Preferences entry; the Quit action belongs to the application object and
// outlives the set. A derived set's constructor calls initActions and then
// createBaseMenu, and supplies initExtraActions.
class ActionSet : public QObject
{
    Q_OBJECT

public:
    ActionSet(QWidget* window, bool pluginMode);
    ~ActionSet() override;

    // busy = !enabled with the whole menu; not a slot.
    void setMenuEnabled(bool enabled);

    // The folder the help pages are installed in: the data folder beside the
    // program ("<program's folder>/../share/larkfen/").
    static QString resourcesPath();
    // The help start page under a resources folder: exactly one separator
    // before "help/index.html" (none added after a "/" or a backslash).
    static QString helpStartPage(const QString& resources);
    // The maker's home page with the query "ref=8bf".
    static QUrl siteUrl();

    bool pluginMode;
    QWidget* window;
    QHash<QAction*, bool> actionFlags;
    ActionWrapper* openAction = nullptr;
    ActionWrapper* saveAction = nullptr;
    ActionWrapper* printAction = nullptr;
    ActionWrapper* applyAction = nullptr;
    ActionWrapper* runAction = nullptr;
    ActionWrapper* cancelAction = nullptr;
    ActionWrapper* helpAction = nullptr;
    ActionWrapper* siteAction = nullptr;
    ActionWrapper* aboutAction = nullptr;
    ActionWrapper* preferencesAction = nullptr;
    QObject* extraObject = nullptr;
    ActionWrapper* runPlaceholder = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* quitAction = nullptr;
    QAction* preferencesEntry = nullptr;
    QMenuBar* menuBar = nullptr;

    virtual void initActions();
    virtual void createBaseMenu();
    virtual void initExtraActions() = 0;
    // busy: record the managed actions and disable them; otherwise restore
    // them. wholeMenu tells the whole menu switched off (Cancel stays
    // disabled) from a running operation (Cancel enabled).
    virtual void setMenuState(bool busy, bool wholeMenu);
    // Quit and the Preferences entry keep their texts.
    virtual void translateMenu();

public slots:
    void setRunMode(bool running);
    void showHelp();
    virtual void showAbout();
    void quitTriggered();
    void visitSite();
    void optionsTriggered();
    void OnLanguageChanged(const QString& code);

private:
    // The file actions of the mode: Apply, or Open, Save and Print.
    QList<ActionWrapper*> fileActions() const;
};

} // namespace Qorva
