// The layout of the image window: it creates and places every child around
// the viewports (tab buttons, add-on widget, rulers through the assistant,
// scroll bars, info bar, corner joint, progress widget) and carries out
// split-mode changes: creating and hiding the slave viewport, switching
// tabs, aligning titles and re-synchronising the viewports.
#pragma once

#include "DataView/ImageWindow/MultiViewport.h"

#include <QLayout>
#include <QString>

#include <memory>

class QHBoxLayout;
class QPushButton;
class QScrollBar;

namespace Qorva {
namespace GUI {
class QorvaStyledPushBTab;
}
namespace DataView {

class ScrollBarsJoint;
class WindowAssistant;

// Manages no layout items of its own; the child widgets belong to the window.
class ImageWindowLayout : public QLayout
{
    Q_OBJECT

public:
    ImageWindowLayout(QWidget* window, MultiViewport* multi);
    ~ImageWindowLayout() override;

    // QLayout.
    void addItem(QLayoutItem*) override {}
    int count() const override { return 0; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }
    int minimumHeightForWidth(int) const override { return -1; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    void setGeometry(const QRect& rect) override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;

    void SetAssistant(WindowAssistant* assistant) { m_assistant = assistant; }
    // The tab buttons draw with the layout's tab style; the window's
    // destructor takes it off them while both still exist.
    void ReleaseTabStyle();
    // Re-applies the current geometry (the rulers were switched).
    void SetRulers();
    // Paints the window's background and separator lines.
    void OnPaint(QPaintEvent* e);

    void SetAddonWidget(QWidget* widget);
    QWidget* AddonWidget() const { return m_addon; }
    void SetProgressWidget(QWidget* widget);
    QWidget* ProgressWidget() const { return m_progress; }
    void ShowProgressWidget();
    // Places the progress widget at the anchor viewport's top-left across the
    // viewport area; true when its geometry changed.
    bool RefreshProgressPosition();

    void SetSplitMode(eSplitMode mode, eSplitDirection direction);
    void SetSplitDirection(eSplitDirection direction);
    void SetSplitSwapped(bool swapped);
    void SetSplitTabsSwapped(bool swapped);
    void SetSplitTabbedIndex(eSplitIndex index, bool emitSignal);
    void OnTabClicked(eSplitIndex index);
    void SetSlaveScreen(eSplitMode mode, eSplitIndex index);
    void SetVisibleTabs(bool visible);
    void UpdateViewportsAligment();
    void UpdateTitlesAligment();
    void SetSplitTitled(bool titled);
    void SetSplitTitles(eSplitIndex index, const QString& title);
    void RetranslateTabs();
    bool IsNeedTitles() const;
    eSplitIndex SplitTabbedIndex() const { return m_tabbedIndex; }

    QPushButton* TabButton(int i) const { return m_tabButtons[i]; }
    QScrollBar* VerticalScrollBar() const { return m_vscroll; }
    QScrollBar* HorizontalScrollBar() const { return m_hscroll; }
    QHBoxLayout* InfoBar() const { return m_infoBar; }
    ScrollBarsJoint* Joint() const { return m_joint; }
    // The lines painted above the tabs and between split panes (x1, y1, x2, y2).
    QLine TabLine() const { return m_tabLine; }
    QLine SplitLine() const { return m_splitLine; }

public slots:
    // Clicks the other tab and then the current one, so that the current
    // tab's viewport and its context are raised last.
    void refresh_tabs_on_mac();

private:
    QWidget* window() const { return parentWidget(); }
    void emphasise(eSplitIndex index);
    void showRaised(FastViewport* viewport);
    QString translatedTitle(int i) const;
    eSplitMode RealignSplit();

    MultiViewport* m_multi;
    QPushButton* m_tabButtons[2] = {nullptr, nullptr};
    QScrollBar* m_vscroll = nullptr;
    QScrollBar* m_hscroll = nullptr;
    QHBoxLayout* m_infoBar = nullptr;
    ScrollBarsJoint* m_joint = nullptr;
    QWidget* m_addon = nullptr;
    WindowAssistant* m_assistant = nullptr;
    int m_arrangement = 0;
    std::unique_ptr<GUI::QorvaStyledPushBTab> m_tabStyle;
    QWidget* m_progress = nullptr;
    bool m_splitTitled = false;
    QString m_titles[2];
    eSplitIndex m_tabbedIndex = SplitIndexFirst;
    QWidget* m_progressAnchor = nullptr;
    int m_progressWidth = 1;
    QLine m_tabLine;
    QLine m_splitLine;
};

} // namespace DataView
} // namespace Qorva
