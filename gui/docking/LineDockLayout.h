// The layout of a line dock: one row or column of docked widgets with
// splitters between resizable ones, ends that stay pinned while the middle
// scrolls, and a scroll bar when the contents are longer than the line.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QLayout>
#include <QList>

#include <map>
#include <vector>

namespace Qorva {
namespace GUI {

class LineDockLayoutItem;
class LineDockScrollBar;

// Owns its items and the scroll bar (a child of the line widget). Records and
// splitters are rebuilt lazily after `invalidate`; `placing` keeps a
// placement's own geometry changes from invalidating it again.
class LineDockLayout : public QLayout
{
    Q_OBJECT

public:
    struct LayoutStruct
    {
        QSize hint;
        QSize maximum;
        QSize minimum;
        bool pinned = false;
        bool canGrow = false;
        bool canShrink = false;
    };
    struct Splitter
    {
        QRect rect;
    };

    LineDockLayout(fDockArea side, QWidget* parent);
    ~LineDockLayout() override;

    fDockArea myDockArea() const { return area; }
    fDockType myDockType() const { return dockType; }
    Qt::Orientation orientation() const;

    void insertWidget(int index, QWidget* widget, bool show);
    void insertItem(int index, LineDockLayoutItem* item, bool show);
    int indexOf(QWidget* widget) const { return QLayout::indexOf(widget); }
    int visibleCount() const;
    fDockArea allowedAreas() const;
    void setDockSideOptions(DockSideOptions& options) { sideOptions = options; }
    const DockSideOptions& dockSideOptions() const { return sideOptions; }
    void setSizeHint(const QSize& size) { preferredSize = size; }
    // The preferred size before the scroll bar and the side limits apply.
    QSize preferredLineSize() const
    {
        setupGeom();
        return preferredSize;
    }
    void setResizeType(fResizeByMouseType flags);
    void setDirty();
    void setStartFirst(bool value) { startFirst = value; }
    bool isStartFirst() const { return startFirst; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* takeAt(int index) override;
    QLayoutItem* itemAt(int index) const override;
    int count() const override { return items.size(); }
    void invalidate() override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QSize minSizeOriented(Qt::Orientation orientation) const;
    void setGeometry(const QRect& rect) override;
    void setupGeom() const;

    bool inSplitter(const QPoint& globalPos);
    bool onHoverEnter(const QPoint& globalPos);
    bool onHoverMove(const QPoint& globalPos);
    bool onHoverLeave(const QPoint& globalPos);
    bool onMousePress(const QPoint& globalPos);
    bool onMouseMove(const QPoint& globalPos);
    bool onMouseRelease();

    // Rebuilds the records unpinned between the first and the last unpinned
    // one: pinned items stay only at the two ends of a line.
    static void unpinMiddle(std::vector<LayoutStruct>& records);

    // What the last placement computed.
    const std::map<int, Splitter>& splitterRects() const { return splitters; }
    const std::vector<LayoutStruct>& records() const { return layoutStructs; }
    int lastOverflow() const { return overflow; }
    int currentScrollOffset() const { return scrollOffset; }
    LineDockScrollBar* lineScrollBar() const { return scrollBar; }
    bool isDirty() const { return dirty; }

signals:
    void FloatingDockAdjustSize();

public slots:
    void onValueChanged(int value);
    void onShowScrollBar();

private:
    int lengthOf(const QSize& size) const;
    int thicknessOf(const QSize& size) const;
    void setLength(QSize& size, int value) const;
    void setThickness(QSize& size, int value) const;
    int gap() const;
    bool isFloatingLine() const;
    bool onHover(const QPoint& globalPos);

    QList<LineDockLayoutItem*> items;
    mutable std::map<int, Splitter> splitters;
    fDockArea area;
    fDockType dockType = DockTypeTakesBoth;
    LineDockScrollBar* scrollBar;
    mutable bool dirty = true;
    int overflow = 0;
    int scrollOffset = 0;
    bool splitterPressed = false;
    int dragIndex = -1;
    QPoint dragPos;
    mutable std::vector<LayoutStruct> layoutStructs;
    // List index of each record's item.
    mutable std::vector<int> recordItems;
    mutable QSize preferredSize{-1, -1};
    mutable QSize minimumSizeValue{-1, -1};
    mutable QSize maximumSizeValue{-1, -1};
    mutable QSize otherMinimumSize{-1, -1};
    fResizeByMouseType resizeType;
    bool hoverOnSplitter = false;
    bool placing = false;
    DockSideOptions sideOptions;
    bool startFirst = false;
};

} // namespace GUI
} // namespace Qorva
