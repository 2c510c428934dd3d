// A panel group: a dock that shows its panels as tabs under a common header
// (tab bar, close, minimise and menu buttons) with the current panel's
// widget below. It stands in a line dock or a floating dock and is torn off
// by its header or one of its tabs.
#pragma once

#include "gui/docking/BaseDock.h"

#include <vector>

namespace Qorva {
namespace GUI {

class DockPanel;
class DockPanelGroupLayout;

// Owns nothing beyond its layout; the panels' widgets are its children.
class DockPanelGroup : public BaseDock
{
    Q_OBJECT

public:
    explicit DockPanelGroup(QWidget* parent = nullptr);
    ~DockPanelGroup() override;

    DockPanelGroupLayout* groupLayout() const { return m_layout; }

    void addDockPanel(DockPanel* panel);
    void insertDockPanel(int index, DockPanel* panel);
    DockPanel* removeDockPanel(int index);
    void removeDockPanel(DockPanel* panel);
    void showDockPanel(DockPanel* panel);
    void hideDockPanel(DockPanel* panel);
    void addDockPanelGroup(DockPanelGroup* other);

    int count() const;
    int indexOf(DockPanel* panel) const;
    QWidget* tabWidget(int index) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    void setTabWidget(int index, QWidget* widget);
    int currentIndex() const;
    QWidget* currentWidget() const;
    bool isCurrentTab(const DockPanel* panel) const;
    void SetCurrentTab(int index);
    void SetCurrentTab(DockPanel* panel);
    bool isMinimized() const;
    void setMinimized(bool minimized);
    bool isPinned() const;
    fDockArea allowedAreas() const;

    void detach(const QPoint& globalPos, const QPoint& pressPos);
    void startDrag(const QPoint& globalPos, const QPoint& pressPos, int index);

    fDockType GetDockType() const override;
    void addItem(QObject* dropped, PDockOptions options) override;
    void saveState(QSettings& settings) const override;
    void restoreState(QSettings& settings, std::vector<DockPanel*>& panels);

signals:
    void currentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class DockPanelGroupLayout;
    // Called when the last panel left: out of its line, deleted later.
    void discardWhenEmpty();

    DockPanelGroupLayout* m_layout;
};

} // namespace GUI
} // namespace Qorva
