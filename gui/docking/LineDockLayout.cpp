// Packing a line dock: records, sizes, distribution of spare or missing room,
// pinned ends, the scroll bar, masks and the splitters between items.
#include "gui/docking/LineDockLayout.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDockLayoutItem.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/ToolPalette.h"
#include "style/core/StyleHelpers.h"

#include <QCursor>
#include <QRegion>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Qorva {
namespace GUI {

namespace {

// Turns the visible items into rectangles in two stages. setupGeom collects hint, minimum and
// maximum sizes into records and sums them, and the size queries answer from those sums.
// setGeometry copies the records, shares spare or missing length among them, decides what stays
// pinned, places the scroll bar and widgets, and leaves splitter rectangles behind. The hover and
// mouse methods look up those rectangles; a drag resizes one item and invalidates, so the next
// placement starts from the new size. Lengths are summed in 64 bits and cut to DockMaxSize before
// they become int.
int capped(long long value)
{
    return static_cast<int>(std::min<long long>(value, DockMaxSize));
}

} // namespace

// The area is set in the initializer list because orientation(), which the scroll bar's
// construction needs, reads it.
LineDockLayout::LineDockLayout(fDockArea side, QWidget* parent) : QLayout(parent), area(side)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    scrollBar = new LineDockScrollBar(orientation(), parent);
    scrollBar->setSingleStep(20);
    Style::setQorvaShape(scrollBar, "ScrollMidi");
    connect(scrollBar, &QScrollBar::valueChanged, this, &LineDockLayout::onValueChanged);
    connect(scrollBar, &LineDockScrollBar::showing, this, &LineDockLayout::onShowScrollBar);
}

LineDockLayout::~LineDockLayout()
{
    // Deleting a QWidgetItem leaves its widget alone, so the docked widgets outlive the layout's
    // items.
    qDeleteAll(items);
}

Qt::Orientation LineDockLayout::orientation() const
{
    // An area of 0 counts as vertical, and so does a mask that holds the left or right bit next to
    // others.
    if (area == 0 || (area & (DockAreaLeft | DockAreaRight))) return Qt::Vertical;
    return Qt::Horizontal;
}

int LineDockLayout::lengthOf(const QSize& size) const
{
    return orientation() == Qt::Horizontal ? size.width() : size.height();
}

// Length runs along the line and thickness across it. The packing code uses these helpers so that
// the same arithmetic serves rows and columns: for 300 x 40, a horizontal line has length 300 and
// thickness 40, a vertical one the reverse.
int LineDockLayout::thicknessOf(const QSize& size) const
{
    return orientation() == Qt::Horizontal ? size.height() : size.width();
}

void LineDockLayout::setLength(QSize& size, int value) const
{
    if (orientation() == Qt::Horizontal)
        size.setWidth(value);
    else
        size.setHeight(value);
}

void LineDockLayout::setThickness(QSize& size, int value) const
{
    if (orientation() == Qt::Horizontal)
        size.setHeight(value);
    else
        size.setWidth(value);
}

// The room left after a resizable item. It is at least the plain spacing, and widens to the
// style's splitter width so that there is something to grab.
int LineDockLayout::gap() const
{
    const QWidget* line = parentWidget();
    const QStyle* style = line ? line->style() : nullptr;
    const int splitter = style ? style->pixelMetric(QStyle::PM_SplitterWidth, nullptr, line) : 0;
    return std::max(spacing(), splitter);
}

bool LineDockLayout::isFloatingLine() const
{
    // A line in a window of its own follows its contents instead of sharing
    // room or scrolling.
    const QWidget* line = parentWidget();
    return line && line->isWindow();
}

void LineDockLayout::insertWidget(int index, QWidget* widget, bool show)
{
    if (!widget) return;
    insertItem(index, new LineDockLayoutItem(widget), show);
}

void LineDockLayout::insertItem(int index, LineDockLayoutItem* item, bool show)
{
    QWidget* widget = item->widget();
    if (widget) {
        // A dock that lands in a line may only be docked on its side.
        if (auto* dock = qobject_cast<BaseDock*>(widget)) dock->setAlloweedArea(area);
        if (auto* palette = qobject_cast<ToolPalette*>(widget)) {
            // The last palette or panel group inserted decides the type; a plain widget leaves it
            // as it was. The side limits in the size queries apply only to the panel group type.
            dockType = DockTypeTakesToolPalettes;
            palette->setOrientation(orientation());
        } else if (qobject_cast<DockPanelGroup*>(widget)) {
            dockType = DockTypeTakesPanelGroups;
        }
        // Reparenting hides a widget in Qt, so the show below has to come after it.
        if (widget->parentWidget() != parentWidget()) widget->setParent(parentWidget());
        if (show) widget->show();
    }
    // A negative index becomes a huge unsigned number, so -1 appends, as does an index past the
    // end.
    const int at = std::min<unsigned>(static_cast<unsigned>(index), static_cast<unsigned>(items.size()));
    items.insert(at, item);
    invalidate();
}

// Takes ownership of the item. A foreign item is replaced by one of the line's own type around the
// same widget, which is why the widget is read before the item is deleted. An item without a
// widget, such as a spacer, is dropped.
void LineDockLayout::addItem(QLayoutItem* item)
{
    if (!item) return;
    auto* lineItem = dynamic_cast<LineDockLayoutItem*>(item);
    if (!lineItem) {
        QWidget* widget = item->widget();
        delete item;
        if (!widget) return;
        lineItem = new LineDockLayoutItem(widget);
    }
    insertItem(-1, lineItem, /*show=*/true);
}

// The caller becomes the owner of the returned item. The widget loses its parent here, which also
// hides it.
QLayoutItem* LineDockLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size()) return nullptr;
    LineDockLayoutItem* item = items.takeAt(index);
    if (QWidget* widget = item->widget()) widget->setParent(nullptr);
    invalidate();
    return item;
}

QLayoutItem* LineDockLayout::itemAt(int index) const
{
    if (index < 0 || index >= items.size()) return nullptr;
    return items.at(index);
}

int LineDockLayout::visibleCount() const
{
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](const LineDockLayoutItem* item) { return !item->isEmpty(); }));
}

fDockArea LineDockLayout::allowedAreas() const
{
    // Plain widgets do not restrict the sides; palettes and panel groups
    // narrow them with their own allowed areas.
    fDockArea areas = DockAreaAll;
    for (LineDockLayoutItem* item : items) {
        if (item->isEmpty()) continue;
        if (auto* palette = qobject_cast<const ToolPalette*>(item->widget()))
            areas &= palette->allowedAreas();
        else if (auto* group = qobject_cast<const DockPanelGroup*>(item->widget()))
            areas &= group->allowedAreas();
    }
    return areas;
}

void LineDockLayout::setResizeType(fResizeByMouseType flags)
{
    // Flags add up over several calls and hold until the next completed placement clears them.
    resizeType |= flags;
    if (resizeType != 0) invalidate();
}

void LineDockLayout::invalidate()
{
    // Returning before setDirty matters: clearing the records or splitters halfway through a
    // placement would lose what it is still building.
    if (placing) return;
    setDirty();
    QLayout::invalidate();
}

void LineDockLayout::setDirty()
{
    layoutStructs.clear();
    recordItems.clear();
    splitters.clear();
    dirty = true;
}

void LineDockLayout::onValueChanged(int value)
{
    // The bar counts forward from 0 while the offset is what gets added to the items' start, so a
    // bar value of 30 moves the middle by -30.
    scrollOffset = -value;
    invalidate();
}

void LineDockLayout::onShowScrollBar()
{
    invalidate();
}

// Pinned, free, pinned, free, pinned becomes pinned, free, free, free, pinned: a pinned record
// between two free ones has no end to hold on to. With no free record, first stays -1 and nothing
// changes.
void LineDockLayout::unpinMiddle(std::vector<LayoutStruct>& records)
{
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (!records[i].pinned) {
            if (first < 0) first = i;
            last = i;
        }
    for (int i = first; first >= 0 && i < last; ++i)
        records[i].pinned = false;
}

// Does nothing while the records are current. It is const because the size queries call it, so the
// fields it fills are mutable.
void LineDockLayout::setupGeom() const
{
    if (!dirty) return;
    const bool horizontal = orientation() == Qt::Horizontal;
    int n = visibleCount();
    // A line with nothing visible hides itself. The dirty flag stays set and the sizes keep their
    // earlier values, so the next call looks at the items again.
    if (n == 0) {
        if (QWidget* line = parentWidget()) line->hide();
        return;
    }
    const int gapValue = gap();
    const int space = spacing();
    long long maxSum = 0, minSum = 0, prefSum = 0, otherLength = 0;
    int otherThickness = 0;
    std::vector<LayoutStruct> records;
    std::vector<int> indexes;
    for (int j = 0; j < items.size(); ++j) {
        const LineDockLayoutItem* item = items.at(j);
        if (item->isEmpty()) continue;
        const QSize h = item->sizeHint(), M = item->maximumSize(), m = item->minimumSize();
        // Maximums may each be as large as DockMaxSize, so the running sum is cut at every step.
        maxSum = capped(maxSum + lengthOf(M));
        minSum += lengthOf(m);
        prefSum += lengthOf(h);
        const bool isPalette =
            qobject_cast<const ToolPalette*>(const_cast<LineDockLayoutItem*>(item)->widget()) != nullptr;
        if (isPalette) {
            // A palette turns with its line.
            otherLength += lengthOf(m);
            otherThickness = std::max(otherThickness, thicknessOf(m));
        } else {
            // A plain item keeps its shape when the line turns.
            otherLength += thicknessOf(m);
            otherThickness = std::max(otherThickness, lengthOf(m));
        }
        LayoutStruct record;
        record.hint = h;
        record.maximum = M;
        record.minimum = m;
        // A panel group says itself whether it is pinned, a palette is pinned by default, and a
        // plain widget scrolls.
        if (auto* group =
                qobject_cast<const DockPanelGroup*>(const_cast<LineDockLayoutItem*>(item)->widget()))
            record.pinned = group->isPinned();
        else
            record.pinned = isPalette;
        // An item takes part in sharing room only if it expands along the line, and then only in a
        // direction where its hint has not reached the limit. Hint 100 with minimum 100 and
        // maximum 300 can grow but not shrink.
        if (item->expandingDirections() & (horizontal ? Qt::Horizontal : Qt::Vertical)) {
            record.canGrow = lengthOf(h) < lengthOf(M);
            record.canShrink = lengthOf(m) < lengthOf(h);
        }
        if (j != items.size() - 1) {
            const int after = lengthOf(h) < lengthOf(M) ? gapValue : space;
            maxSum = capped(maxSum + after);
            minSum += after;
            prefSum += after;
            otherLength += thicknessOf(h) < thicknessOf(M) ? gapValue : space;
        }
        records.push_back(record);
        indexes.push_back(j);
    }
    if (auto* floating = qobject_cast<FloatingDock*>(parentWidget())) {
        // The floating window watches presses on its first visible widget,
        // which covers its header strip.
        bool first = true;
        for (LineDockLayoutItem* item : items) {
            QWidget* widget = item->widget();
            if (!widget || item->isEmpty()) continue;
            // The filter is taken off each visible widget before the first one gets it, so a
            // widget that has moved back from first place is no longer watched.
            widget->removeEventFilter(floating);
            if (first) widget->installEventFilter(floating);
            first = false;
        }
    }
    // This has to precede the copy into layoutStructs, since setGeometry reads the pinned flags
    // from there.
    unpinMiddle(records);
    layoutStructs = records;
    recordItems = indexes;

    int minThickness = 0, maxThickness = 0, hintThickness = 0;
    for (const LayoutStruct& r : records) {
        minThickness = std::max(minThickness, thicknessOf(r.minimum));
        maxThickness = std::max({maxThickness, thicknessOf(r.maximum), thicknessOf(r.minimum)});
        hintThickness = std::max(hintThickness, thicknessOf(r.hint));
    }
    // With several items and no mouse resize pending, the line keeps the thickness it had, read
    // here before preferredSize is overwritten below. A single item, or a mouse resize, lets the
    // largest hint decide. The initial -1 is lifted to the minimum by the clamp that follows.
    const int preferredThickness = (n == 1 || resizeType != 0) ? hintThickness : thicknessOf(preferredSize);

    QSize minimum, maximum, preferred, other;
    setLength(minimum, capped(minSum));
    setThickness(minimum, capped(minThickness));
    // The maximum is raised to the minimum first, so the preferred size is clamped to a range that
    // is not reversed: sums of 100 for the maximum and 120 for the minimum give 120 for both.
    setLength(maximum, std::max(capped(maxSum), lengthOf(minimum)));
    setThickness(maximum, std::max(capped(maxThickness), thicknessOf(minimum)));
    setLength(preferred, std::min(std::max(capped(prefSum), lengthOf(minimum)), lengthOf(maximum)));
    setThickness(preferred,
                 std::min(std::max(preferredThickness, thicknessOf(minimum)), thicknessOf(maximum)));
    // The other orientation's terms: its thickness is this line's length.
    if (horizontal)
        other = QSize(capped(otherThickness), capped(otherLength));
    else
        other = QSize(capped(otherLength), capped(otherThickness));
    minimumSizeValue = minimum;
    maximumSizeValue = maximum;
    preferredSize = preferred;
    otherMinimumSize = other;
    dirty = false;
}

QSize LineDockLayout::sizeHint() const
{
    setupGeom();
    QSize size = preferredSize;
    // isHidden reports the explicit state, so a bar that was shown still counts while the line
    // itself is not on screen. The bar needs its own thickness beside the thinnest contents:
    // minimum 60, bar 12 and preferred 65 give 72.
    if (!scrollBar->isHidden()) {
        const int tb = thicknessOf(scrollBar->sizeHint());
        setThickness(size, std::max(thicknessOf(size), thicknessOf(minimumSizeValue) + tb));
    }
    // A limit of 0 means none. The maximum is applied last, so it wins over both the side's
    // minimum and the room for the bar.
    if (dockType == DockTypeTakesPanelGroups) {
        if (sideOptions.minimum() != 0)
            setThickness(size, std::max(thicknessOf(size), sideOptions.minimum()));
        if (sideOptions.maximum() != 0)
            setThickness(size, std::min(thicknessOf(size), sideOptions.maximum()));
    }
    return size;
}

QSize LineDockLayout::minimumSize() const
{
    setupGeom();
    QSize size = minimumSizeValue;
    if (!scrollBar->isHidden()) setThickness(size, thicknessOf(size) + thicknessOf(scrollBar->sizeHint()));
    // The side's minimum replaces the computed one, bar included, instead of being combined with
    // it.
    if (dockType == DockTypeTakesPanelGroups && sideOptions.minimum() != 0)
        setThickness(size, sideOptions.minimum());
    return size;
}

QSize LineDockLayout::maximumSize() const
{
    setupGeom();
    QSize size = maximumSizeValue;
    if (!scrollBar->isHidden()) {
        const int least = thicknessOf(minimumSizeValue) + thicknessOf(scrollBar->sizeHint());
        setThickness(size, capped(std::max(thicknessOf(size), least)));
    }
    if (dockType == DockTypeTakesPanelGroups && sideOptions.maximum() != 0)
        setThickness(size, sideOptions.maximum());
    return size;
}

// For the other orientation this gives the minimum the line would have if it were turned, as
// summed in setupGeom, without scroll bar or side limits.
QSize LineDockLayout::minSizeOriented(Qt::Orientation o) const
{
    if (o != orientation()) {
        setupGeom();
        return otherMinimumSize;
    }
    return minimumSize();
}

void LineDockLayout::setGeometry(const QRect& r)
{
    if (!dirty && r == geometry()) return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const bool floating = isFloatingLine();
    bool widthChanged = false, heightChanged = false;
    // The old geometry is read before QLayout::setGeometry overwrites it. Changes are noted only
    // while the bar is hidden, so once a line scrolls, making it shorter scrolls further instead
    // of squeezing items, unless a splitter is being dragged.
    const QRect previous = geometry();
    if (scrollBar->isHidden() && previous.isValid()) {
        widthChanged = r.width() != previous.width();
        heightChanged = r.height() != previous.height();
    }
    setupGeom();
    // Placement works on copies because it alters hints and pinned flags, and because the setDirty
    // call below empties the members.
    std::vector<LayoutStruct> L = layoutStructs;
    const std::vector<int> listIndex = recordItems;
    if (L.empty()) return;
    placing = true;
    QLayout::setGeometry(r);

    // The height was set by the mouse: the records absorb it from the end
    // (from the start for a floating dock that asks so).
    if (!splitterPressed && (resizeType & ResizedHeightByMouse)) {
        int delta = r.height() - preferredSize.height();
        const int n = static_cast<int>(L.size());
        // Each record takes as much of the difference as its limits allow and passes the rest on.
        // With 50 to add, a last item of height 100 and maximum 120 takes 20, leaving 30 for the
        // one before it.
        for (int k = 0; k < n && delta != 0; ++k) {
            LayoutStruct& rec = L[startFirst ? k : n - 1 - k];
            const int before = rec.hint.height();
            const int after = std::max(std::min(before + delta, rec.maximum.height()), rec.minimum.height());
            rec.hint.setHeight(after);
            delta -= after - before;
        }
        // Called directly because invalidate is ignored while placing. The adjusted hints live
        // only in L, so the next query must read the items afresh.
        setDirty();
    }
    // The line remembers the thickness the mouse gave it, which stays its
    // preferred thickness once the drag is over.
    const fResizeByMouseType across = horizontal ? ResizedHeightByMouse : ResizedWidthByMouse;
    if (resizeType & across) setThickness(preferredSize, thicknessOf(r.size()));

    const int space = spacing();
    const int gapValue = gap();
    // An item whose minimum, hint and maximum coincide along the line cannot be dragged, so it
    // gets plain spacing and no splitter after it.
    auto fixedLength = [this](const LayoutStruct& rec) {
        return lengthOf(rec.maximum) <= lengthOf(rec.hint) && lengthOf(rec.minimum) >= lengthOf(rec.hint);
    };
    const int n = static_cast<int>(L.size());
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        total += lengthOf(L[i].hint);
        if (i != n - 1) total += fixedLength(L[i]) ? space : gapValue;
    }
    // Positive is missing length, negative is spare: items of 100 and 200 with a gap of 4 in a
    // line of 400 give -96.
    overflow = capped(total) - lengthOf(r.size());

    int count = 0;
    long long room = 0;
    if (!floating) {
        // Items up to and including the dragged one are frozen, so only those behind the splitter
        // make up the difference.
        if (splitterPressed)
            for (int i = 0; i < n; ++i)
                if (listIndex[i] <= dragIndex) L[i].canGrow = L[i].canShrink = false;
        if (overflow < 0) {
            for (const LayoutStruct& rec : L)
                if (rec.canGrow) {
                    ++count;
                    room += lengthOf(rec.maximum) - lengthOf(rec.hint);
                }
            room = std::min<long long>(room, -overflow);
        } else if (overflow > 0 &&
                   ((horizontal && widthChanged) || (!horizontal && heightChanged) || splitterPressed)) {
            // While a splitter is dragged the items after it absorb what the
            // item before it gained, so the line does not start to scroll.
            for (const LayoutStruct& rec : L)
                if (rec.canShrink) {
                    ++count;
                    room += lengthOf(rec.minimum) - lengthOf(rec.hint);
                }
            // Room is negative when shrinking. Missing 50 with only 30 to give yields -30, and the
            // 20 left in overflow makes the line scroll.
            room = std::max<long long>(room, -overflow);
        }
        overflow += static_cast<int>(room);
    }

    const int sl = lengthOf(scrollBar->sizeHint());
    const int rLength = lengthOf(r.size());
    int pinnedStart = 0, middle = 0, pinnedEnd = 0;
    bool seenMiddle = false, unpin = false;
    for (int i = 0; i < n; ++i) {
        LayoutStruct& rec = L[i];
        int len = lengthOf(rec.hint);
        // The share is worked out anew for each item, so what a limit refuses goes to later ones,
        // as does the rounding remainder. With room 100 and three growing items that can take 10,
        // 50 and 50, the shares are 10, then 90 / 2 = 45, then 45.
        if (count > 0 && (rec.canGrow || rec.canShrink)) {
            int d = static_cast<int>(room / count);
            d = std::min(d, lengthOf(rec.maximum) - len);
            d = std::max(d, lengthOf(rec.minimum) - len);
            len += d;
            setLength(rec.hint, len);
            room -= d;
            --count;
        }
        if (i != n - 1) len += fixedLength(rec) ? space : gapValue;
        // If the pinned start leaves too little for this free item, or for the bar's own length,
        // the pinned items after it join the scrolling middle. In a line of 200 with 120 pinned at
        // the start, an item of 100 triggers this.
        if (!rec.pinned && rLength < pinnedStart + pinnedEnd + std::max(len, sl)) unpin = true;
        if (!rec.pinned || unpin) {
            rec.pinned = false;
            middle += len;
            seenMiddle = true;
        } else if (seenMiddle) {
            pinnedEnd += len;
        } else {
            pinnedStart += len;
        }
    }

    const bool overflowing = !floating && overflow > 0;
    // Keeps the offset from running past the end when the overflow shrinks: -80 with an overflow
    // of 50 becomes -50.
    if (overflowing) scrollOffset = std::max(scrollOffset, -overflow);
    bool showBar = overflowing;
    // The option shows a bar without overflow, but only when there are scrolling items for it to
    // sit beside.
    if (sideOptions.SBAllwaysVisible()) showBar = showBar || (!floating && middle > 0);

    const QRect contents = contentsRect();
    QRect scrollArea = contents;
    if (horizontal) {
        scrollArea.setLeft(scrollArea.left() + pinnedStart);
        // Leftover spare room goes behind the pinned end, which stays next to the middle. With
        // contents from 0 to 399, overflow -50 and a pinned end of 60, the scrolling area ends at
        // 289.
        if (pinnedEnd > 0) scrollArea.setRight(scrollArea.right() + std::min(overflow, 0) - pinnedEnd);
    } else {
        scrollArea.setTop(scrollArea.top() + pinnedStart);
        if (pinnedEnd > 0) scrollArea.setBottom(scrollArea.bottom() + std::min(overflow, 0) - pinnedEnd);
    }
    // The bar lies on the edge named by the line's own area and spans just the scrolling part, so
    // pinned items keep the full thickness. QRect's right and bottom are inclusive, hence the
    // ones: bottom 99 and bar height 12 put the bar at 88 and the area's bottom at 87.
    if (showBar) {
        const QSize bar = scrollBar->sizeHint();
        QRect barRect;
        if (horizontal) {
            if (area == DockAreaBottom) {
                barRect = QRect(scrollArea.left(), scrollArea.bottom() - bar.height() + 1, scrollArea.width(),
                                bar.height());
                scrollArea.setBottom(barRect.top() - 1);
            } else {
                barRect = QRect(scrollArea.left(), scrollArea.top(), scrollArea.width(), bar.height());
                scrollArea.setTop(barRect.bottom() + 1);
            }
        } else if (area == DockAreaLeft) {
            barRect = QRect(scrollArea.left(), scrollArea.top(), bar.width(), scrollArea.height());
            scrollArea.setLeft(barRect.right() + 1);
        } else {
            barRect = QRect(scrollArea.right() - bar.width() + 1, scrollArea.top(), bar.width(),
                            scrollArea.height());
            scrollArea.setRight(barRect.left() - 1);
        }
        scrollBar->setGeometry(barRect);
        scrollBar->setPageStep(lengthOf(barRect.size()));
        // Narrowing the range can change the bar's value, which reaches onValueChanged at once and
        // updates scrollOffset before the cursor below reads it. A negative overflow leaves 0 as
        // the one legal value.
        scrollBar->setRange(0, overflow);
        scrollBar->show();
        scrollBar->raise();
    } else {
        scrollBar->hide();
    }

    // Rectangles: the scrolling items run from the scrolling area's start,
    // the pinned ones from the contents' start and, after the middle, from
    // the scrolling area's end.
    std::vector<QRect> rects(n);
    int scrollCursor = (horizontal ? scrollArea.left() : scrollArea.top()) + (overflowing ? scrollOffset : 0);
    int pinnedCursor = horizontal ? contents.left() : contents.top();
    const int areaLength = lengthOf(scrollArea.size());
    // Phase 0 is before the middle, 1 inside it and 2 after it.
    int phase = 0;
    auto alongAxis = [horizontal](int start, int length, const QRect& across) {
        return horizontal ? QRect(start, across.top(), length, across.height())
                          : QRect(across.left(), start, across.width(), length);
    };
    splitters.clear();
    for (int i = 0; i < n; ++i) {
        const LayoutStruct& rec = L[i];
        const int p = lengthOf(rec.hint);
        const bool fixed = fixedLength(rec);
        if (!rec.pinned) {
            if (phase == 0) phase = 1;
            rects[i] = alongAxis(scrollCursor, p, scrollArea);
            if (!fixed) {
                // Clipping to the scrolling area means that a splitter scrolled out of view cannot
                // be grabbed.
                const QRect splitter = alongAxis(scrollCursor + p, gapValue, scrollArea) & scrollArea;
                // The key is the position in items, not in the records, because dragIndex is used
                // to index items.
                if (!splitter.isEmpty()) splitters[listIndex[i]].rect = splitter;
                scrollCursor += p + gapValue;
            } else {
                scrollCursor += p + space;
            }
        } else {
            if (phase == 1) {
                // The cursor stands at the end of the pinned start; jumping once over the
                // scrolling area puts it where the pinned end begins.
                pinnedCursor += areaLength;
                phase = 2;
            }
            rects[i] = alongAxis(pinnedCursor, p, contents);
            if (!fixed) {
                splitters[listIndex[i]].rect = alongAxis(pinnedCursor + p, gapValue, contents);
                pinnedCursor += p + gapValue;
            } else {
                pinnedCursor += p + space;
            }
        }
    }

    const fResizeByMouseType axisFlag = horizontal ? ResizedWidthByMouse : ResizedHeightByMouse;
    for (int i = 0; i < n; ++i) {
        LineDockLayoutItem* item = items.at(listIndex[i]);
        fResizeByMouseType flags = resizeType;
        // The dragged item is told that its size along the line came from the mouse too, which
        // matters to a panel group's layout.
        if (splitterPressed && listIndex[i] == dragIndex) flags |= axisFlag;
        item->setResizeType(flags);
        QWidget* widget = item->widget();
        if (!L[i].pinned) {
            // The mask is in the widget's own coordinates: a widget starting 30 before the area
            // shows from 30 on. An empty region would remove the mask, so a pixel outside the
            // widget stands in for "nothing visible". Hiding the widget instead would make its
            // item empty and drop it from the records.
            const QRegion visible = QRegion(rects[i] & scrollArea).translated(-rects[i].topLeft());
            widget->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible);
            widget->lower();
        } else {
            widget->clearMask();
            widget->raise();
        }
        // Straight on the widget: a scrolled item may start left of (or
        // above) the line, which the widget item's own placement refuses.
        widget->setGeometry(rects[i]);
    }

    const bool resizePending = resizeType != 0;
    // The mouse flags are used up by one placement; the saved copy is still needed for the test
    // below.
    resizeType = {};
    if (floating && (!resizePending || splitterPressed) && contents.isValid() &&
        contents.height() != preferredSize.height())
        emit FloatingDockAdjustSize();
    placing = false;
}

// Also records the splitter found in dragIndex, which onMousePress relies on. During a drag it
// answers true without a lookup, so the pointer may leave the rectangle and the dragged index
// stays put.
bool LineDockLayout::inSplitter(const QPoint& globalPos)
{
    if (splitterPressed) return true;
    const QWidget* line = parentWidget();
    if (!line) return false;
    const QPoint local = line->mapFromGlobal(globalPos);
    for (const auto& entry : splitters)
        if (entry.second.rect.contains(local)) {
            dragIndex = entry.first;
            return true;
        }
    return false;
}

// Returns true only at the moment the pointer enters a splitter. Staying on it or leaving it
// returns false, and the cursor is changed once on each crossing.
bool LineDockLayout::onHover(const QPoint& globalPos)
{
    QWidget* line = parentWidget();
    if (!line) return false;
    if (hoverOnSplitter) {
        if (!inSplitter(globalPos)) {
            line->unsetCursor();
            hoverOnSplitter = false;
        }
        return false;
    }
    if (!inSplitter(globalPos)) return false;
    hoverOnSplitter = true;
    line->setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    return true;
}

bool LineDockLayout::onHoverEnter(const QPoint& globalPos)
{
    return onHover(globalPos);
}

bool LineDockLayout::onHoverMove(const QPoint& globalPos)
{
    return onHover(globalPos);
}

bool LineDockLayout::onHoverLeave(const QPoint&)
{
    if (hoverOnSplitter) {
        if (QWidget* line = parentWidget()) line->unsetCursor();
        hoverOnSplitter = false;
    }
    return false;
}

bool LineDockLayout::onMousePress(const QPoint& globalPos)
{
    dragPos = globalPos;
    if (!inSplitter(globalPos)) return false;
    splitterPressed = true;
    return true;
}

bool LineDockLayout::onMouseMove(const QPoint& globalPos)
{
    if (!splitterPressed) return false;
    const bool horizontal = orientation() == Qt::Horizontal;
    const int d = horizontal ? globalPos.x() - dragPos.x() : globalPos.y() - dragPos.y();
    // Movements of up to 3 pixels are not lost: dragPos stays where it was, so they add up until
    // the threshold is passed.
    if (std::abs(d) <= 3) return false;
    if (dragIndex < 0 || dragIndex >= items.size()) return false;
    LineDockLayoutItem* item = items.at(dragIndex);
    if (item->isEmpty()) return false;
    QRect g = item->geometry();
    const int wanted = lengthOf(g.size()) + d;
    const int length =
        std::max(std::min(wanted, lengthOf(item->maximumSize())), lengthOf(item->minimumSize()));
    QPoint corrected = globalPos;
    // Width 100, maximum 130 and a move of 50 give wanted 150 and length 130, so the pointer goes
    // back by 20. The corrected position is stored as dragPos, so the next move is measured from
    // the splitter.
    if (length != wanted) {
        // At a limit the pointer is held on the splitter.
        const int back = length - wanted;
        const QPoint shift = horizontal ? QPoint(back, 0) : QPoint(0, back);
        QCursor::setPos(QCursor::pos() + shift);
        corrected += shift;
    }
    if (length == lengthOf(g.size())) return false;
    if (horizontal)
        g.setWidth(length);
    else
        g.setHeight(length);
    // The flag goes first so that a panel group's layout knows about the mouse before its new size
    // arrives. A plain widget needs no flag, since its current size is its hint when the records
    // are rebuilt.
    item->setResizeType(horizontal ? ResizedWidthByMouse : ResizedHeightByMouse);
    item->setGeometry(g);
    dragPos = corrected;
    invalidate();
    return true;
}

bool LineDockLayout::onMouseRelease()
{
    splitterPressed = false;
    dragIndex = -1;
    return false;
}

} // namespace GUI
} // namespace Qorva
