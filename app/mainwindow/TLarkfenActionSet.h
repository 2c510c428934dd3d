// The main window's menu bar and the actions that its menus, top-bar buttons
// and hot keys share: File (open, recent files, save, print, preferences,
// quit), Run and Help (help, web pages, about),
// the busy states of the menu while the window loads, saves or runs the
// filter, the texts of every entry in the current language, and the help
// and web pages opened in the desktop's browser.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TActionWrapper;

// GUI thread only. The actions are children of the set; the menu bar has no
// parent and is deleted by the destructor (it owns the menus). The recent
// files menu belongs to the main window.
class TLarkfenActionSet : public QObject
{
    Q_OBJECT

public:
    // 0 normal; 1 busy with Stop available (the filter works); 2 busy with
    // Stop unavailable (the whole window is disabled).
    enum EMenuState
    {
        MenuNormal = 0,
        MenuBusyStoppable = 1,
        MenuBusy = 2
    };

    explicit TLarkfenActionSet(QWidget* window);
    ~TLarkfenActionSet() override;

    TActionWrapper* fileLoadAction() const { return m_open; }
    TActionWrapper* fileSaveAction() const { return m_save; }
    TActionWrapper* printAction() const { return m_print; }
    // The program has no apply action.
    TActionWrapper* applyAction() const { return m_apply; }
    TActionWrapper* showHelpAction() const { return m_help; }
    TActionWrapper* visitSiteAction() const { return m_site; }
    TActionWrapper* showAboutAction() const { return m_about; }
    TActionWrapper* showOptionsAction() const { return m_options; }
    TActionWrapper* stopAction() const { return m_stop; }
    TActionWrapper* productWebPageAction() const { return m_productPage; }
    QAction* runAction() const { return m_run; }
    EMenuState menuState() const { return m_state; }

    void setMenuState(EMenuState state);

    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* runMenu() const { return m_runMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QAction* runMenuItem() const { return m_runItem; }
    QAction* quitMenuItem() const { return m_quitItem; }
    QAction* preferencesMenuItem() const { return m_preferencesItem; }
    // What the Run menu item stands for since the Run menu last opened.
    QAction* proxiedAction() const { return m_proxied; }
    // The help page that showHelp opens: the one of the interface's language
    // where there is one.
    QString helpPagePath() const;

public slots:
    void showHelp();
    void visitSite();
    void openProductWebPage();
    void OnLanguageChanged(const QString& code);
    void OnQuitTriggered();
    void OnShowOptionsTriggered();
    void OnMenuAboutToShow();
    void OnProxyRunTriggered(bool checked);

private:
    QMenu* windowRecentMenu() const;

    QPointer<QWidget> m_window;
    TActionWrapper* m_open = nullptr;
    TActionWrapper* m_save = nullptr;
    TActionWrapper* m_print = nullptr;
    TActionWrapper* m_apply = nullptr;
    TActionWrapper* m_stop = nullptr;
    TActionWrapper* m_help = nullptr;
    TActionWrapper* m_site = nullptr;
    TActionWrapper* m_about = nullptr;
    TActionWrapper* m_options = nullptr;
    QAction* m_run = nullptr;
    TActionWrapper* m_productPage = nullptr;
    QAction* m_proxied = nullptr;
    QAction* m_runItem = nullptr;
    QAction* m_quitItem = nullptr;
    QAction* m_preferencesItem = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QPointer<QMenu> m_recentMenu;
    QMenu* m_runMenu = nullptr;
    EMenuState m_state = MenuNormal;
};
