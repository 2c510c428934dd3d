// The main window's layout: menu bar and status bar, plain widgets and line
// docks in rings along the four sides, the splitter strips after resizable
// lines, and the central widget in whatever space is left.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QRect>

#include <map>

class QStatusBar;
class QWidgetItem;

namespace Qorva {
namespace GUI {

class LineDock;
class QorvaMainWindow;

// Index j of the four per-side lists together is ring j; ring 0 lies at the
// window edge. A ring holds items of the left/right pair or of the top/bottom
// pair, never both. The plain-widget rings lie outside the line rings. Owns
// every item it creates; the docked widgets belong to the window.
class MainDockLayout : public QLayout
{
    Q_OBJECT

public:
    struct Splitter
    {
        QRect rect;
    };

    explicit MainDockLayout(QorvaMainWindow* window);
    ~MainDockLayout() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void invalidate() override;
    // Only reparents the item's widget to the window; the item is not kept.
    void addItem(QLayoutItem* item) override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    // The occupied line slots, ring by ring, top, left, right, bottom.
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;

    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const;
    void setStatusBar(QStatusBar* bar);
    QStatusBar* statusBar() const;
    // Places the menu bar and the status bar and returns what lies between.
    QRect contentsRect();
    QRect getFreeSpace() const { return m_freeSpace; }
    // The central item's minimum size, 0 x 0 without a central widget.
    QSize centralMinimumSize() const;
    QRect getLineArea() const { return m_lineArea; }
    fDockArea widgetArea(const QWidget* widget) const;

    void insertLineDock(int index, eDockArea side, LineDock* line);
    void removeLineDock(LineDock* line);
    void insertWidget(int index, eDockArea side, QWidget* widget);
    void insertWidget(eDockArea side, QWidget* widget, int line, int pos);
    void addWidgetInNewLine(eDockArea side, QWidget* widget);
    void removeWidget(QWidget* widget);

    DockSideOptions& sideOptions(eDockArea side);
    int ringCount() const { return m_lines[0].size(); }
    int plainRingCount() const { return m_plain[0].size(); }
    QLayoutItem* lineItem(eDockArea side, int ring) const;
    QWidgetItem* plainItem(eDockArea side, int ring) const;
    const std::map<int, Splitter>& splitters(eDockArea side) const;
    bool isDragging() const { return m_dragging; }

    eDockArea inSplitter(const QPoint& globalPos);
    bool onHoverEnter(const QPoint& globalPos);
    bool onHoverMove(const QPoint& globalPos);
    bool onHoverLeave(const QPoint& globalPos);
    bool onMousePress(const QPoint& globalPos);
    bool onMouseMove(const QPoint& globalPos);
    bool onMouseRelease();
    bool inLeftDock(const QPoint& windowPos, QRect& zone, int& line) const;
    bool inRightDock(const QPoint& windowPos, QRect& zone, int& line) const;
    bool inTopDock(const QPoint& windowPos, QRect& zone, int& line) const;
    bool inBottomDock(const QPoint& windowPos, QRect& zone, int& line) const;

private:
    template <class Item> void insertIntoRings(QList<Item*> (&rings)[4], int index, int side, Item* item);
    void removeRingIfEmpty(int ring, int side);
    bool inSideDock(int side, const QPoint& windowPos, QRect& zone, int& line) const;
    bool onHover(const QPoint& globalPos);
    int gapAfter(int side, int ring) const;

    QorvaMainWindow* m_window;
    QWidgetItem* m_central = nullptr;
    QWidgetItem* m_status = nullptr;
    QList<QWidgetItem*> m_plain[4];
    QList<QLayoutItem*> m_lines[4];
    std::map<int, Splitter> m_splitters[4];
    bool m_dragging = false;
    int m_dragRing = -1;
    eDockArea m_dragSide = DockAreaNone;
    QPoint m_pressPoint;
    bool m_cursorSet = false;
    QRect m_freeSpace;
    QRect m_lineArea;
    DockSideOptions m_sideOptions[4];
};

} // namespace GUI
} // namespace Qorva
