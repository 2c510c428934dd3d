// A dock panel: one named piece of the interface (content widget, title,
// icon, menu and a few switches) that lives as a tab of a panel group.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QByteArray>
#include <QIcon>
#include <QLayoutItem>
#include <QObject>
#include <QSize>

#include <memory>

class QAction;
class QMenu;
class QSettings;

namespace Qorva {
namespace GUI {

class DockPanelGroup;

// Owns its toggle action and remembered size; the widget belongs to the
// group it stands in, the menu to its creator.
class DockPanel : public QObject
{
    Q_OBJECT

public:
    // A fresh panel sits alone in a new, hidden group whose parent is `parent`.
    DockPanel(const char* id, QWidget* parent = nullptr);
    ~DockPanel() override;

    QString IdString() const;
    QWidget* widget() const { return m_widget; }
    // The previous widget; null when `widget` is the one already set.
    QWidget* setWidget(QWidget* widget);
    QString windowTitle() const;
    void setWindowTitle(const QString& title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon) { m_icon = icon; }
    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }
    QAction* toggleViewAction() const { return m_toggleAction; }

    bool isCloseButtonVisible() const { return m_closeButtonVisible; }
    void setCloseButtonVisible(bool on) { m_closeButtonVisible = on; }
    bool isMenuButtonVisible() const { return m_menuButtonVisible; }
    void setMenuButtonVisible(bool on) { m_menuButtonVisible = on; }
    bool isMinimizingEnabled() const { return m_minimizingEnabled; }
    void setMinimizingEnable(bool on) { m_minimizingEnabled = on; }
    fDockArea allowedAreas() const { return m_allowedAreas; }
    void setAllowedAreas(fDockArea areas) { m_allowedAreas = areas; }

    bool isPinned() const { return m_pinned && m_visible; }
    // Shown means it has a widget and its visible flag is set.
    bool isVisible() const { return m_widget && m_visible; }
    // The visible flag alone, as the workspace stores it.
    bool visibleFlag() const { return m_visible; }

    DockPanelGroup* Group() const { return m_group; }
    bool isActive() const;
    void SetCurrentTab();

    QRect geometry() const;
    void setGeometry(const QRect& rect);
    QSize sizeHint() const;
    QSize minimumSize() const;
    QSize maximumSize() const;
    // A negative component forgets the remembered size.
    void setSizeHint(const QSize& size);
    bool hasSavedSize() const { return m_savedSize != nullptr; }

    virtual void saveState(QSettings& settings);

public slots:
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);
    void setPinned(bool pinned) { m_pinned = pinned; }

private:
    friend class DockPanelGroupLayout;

    QByteArray m_id;
    QWidget* m_widget = nullptr;
    QMenu* m_menu = nullptr;
    QIcon m_icon;
    DockPanelGroup* m_group = nullptr;
    QAction* m_toggleAction;
    bool m_visible = true;
    fDockArea m_allowedAreas = DockAreaAll;
    bool m_pinned = false;
    std::unique_ptr<QSize> m_savedSize;
    bool m_closeButtonVisible = false;
    bool m_menuButtonVisible = true;
    bool m_minimizingEnabled = true;
};

// The group layout's item of one panel; forwards to the panel it holds.
class DockPanelItem : public QLayoutItem
{
public:
    explicit DockPanelItem(DockPanel* panel) : m_panel(panel) {}

    DockPanel* dockPanel() const { return m_panel; }
    QSize sizeHint() const override { return m_panel->sizeHint(); }
    QSize minimumSize() const override { return m_panel->minimumSize(); }
    QSize maximumSize() const override { return m_panel->maximumSize(); }
    Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
    void setGeometry(const QRect& rect) override { m_panel->setGeometry(rect); }
    QRect geometry() const override { return m_panel->geometry(); }
    bool isEmpty() const override { return m_panel->widget() == nullptr; }
    QWidget* widget() override { return m_panel->widget(); }

private:
    DockPanel* m_panel;
};

} // namespace GUI
} // namespace Qorva
