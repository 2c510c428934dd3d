// The layout of a panel group: its panels as items, the shown ones as tabs,
// the header (tab bar and close, minimise and menu buttons), the size limits,
// and the mouse gestures that change tabs, minimise, or tear the group or one
// tab off into a floating dock.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QLayout>
#include <QList>

#include <memory>

class QToolButton;

namespace Qorva {
namespace GUI {

class DockPanel;
class DockPanelGroup;
class DockPanelItem;
class TabBar;

// Owns the items (not the panels); the tab bar and buttons are children of
// the group.
class DockPanelGroupLayout : public QLayout
{
    Q_OBJECT

public:
    explicit DockPanelGroupLayout(DockPanelGroup* group);
    ~DockPanelGroupLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return m_items.size(); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int visibleCount() const { return m_visible.size(); }
    int indexOf(const DockPanel* panel) const;
    int indexOf(QWidget* widget) const override;
    bool isVisibleItem(DockPanelItem* item) const { return m_visible.contains(item); }
    int currentIndex() const { return m_current; }
    QWidget* currentWidget() const;
    bool isCurrentTab(const DockPanel* panel) const;
    QWidget* tabWidget(int index) const;
    QString tabText(int index) const;
    bool isMinimized() const;
    bool isPinned() const;
    fDockArea allowedAreas() const;
    DockPanel* panelAt(int index) const;
    // Visible index of the panel, -1 when it has no tab.
    int visibleIndexOf(const DockPanel* panel) const;

    int insertTab(int index, DockPanel* panel);
    DockPanel* removeTab(int index);
    void removeTab(DockPanel* panel);
    void showTab(DockPanel* panel);
    void hideTab(DockPanel* panel);
    void hideTab(int visibleIndex);
    void setTabText(int index, const QString& text);
    void setTabWidget(int index, QWidget* widget);
    void SetCurrentTab(DockPanel* panel);
    void setMinimized(bool minimized);
    void setResizeType(fResizeByMouseType flags) { m_resizeType |= flags; }

    bool onMousePress(const QPoint& globalPos);
    bool onMouseDoubleClick(const QPoint& globalPos);
    bool onMouseMove(const QPoint& globalPos);
    void onMouseRelease();

    TabBar* tabBar() const { return m_tabBar; }
    QToolButton* closeButton() const { return m_closeButton; }
    QToolButton* minimizeButton() const { return m_minimizeButton; }
    QToolButton* menuButton() const { return m_menuButton; }

signals:
    void currentChanged(int index);

public slots:
    void currentTabChanged(int visibleIndex);
    void tabMoved(int from, int to);
    void onCloseTab(int visibleIndex);
    void buttonCloseClick();
    void buttonMinimizeClick(bool checked);
    void buttonMenuClick();

private:
    DockPanelItem* takeItem(int index);
    void updateTabBarState();
    QRect headerBand() const;
    // Width and height of the shown buttons and the tab bar, from their size
    // hints or their minimum sizes.
    QSize headerSize(bool minimum) const;

    DockPanelGroup* m_group;
    QList<DockPanelItem*> m_items;
    QList<DockPanelItem*> m_visible;
    TabBar* m_tabBar;
    QToolButton* m_closeButton;
    QToolButton* m_minimizeButton;
    QToolButton* m_menuButton;
    int m_current = -1;
    std::unique_ptr<QPoint> m_pressPoint;
    fResizeByMouseType m_resizeType;
};

} // namespace GUI
} // namespace Qorva
