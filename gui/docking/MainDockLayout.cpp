// The main window's ring layout, its splitter drag and its drop zones.
#include "gui/docking/MainDockLayout.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainWindowItem.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/ToolPalette.h"

#include <QChildEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Qorva {
namespace GUI {

namespace {

// The values index the four per-side lists. Each pair takes two neighbouring numbers, even then
// odd, which opposite, horizontalPair and insertIntoRings depend on; sideOfIndex has to follow the
// same order.
enum SideIndex
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3
};

int sideIndex(int side)
{
    switch (side) {
    case DockAreaLeft:
        return Left;
    case DockAreaRight:
        return Right;
    case DockAreaTop:
        return Top;
    case DockAreaBottom:
        return Bottom;
    default:
        return -1;
    }
}

const eDockArea sideOfIndex[4] = {DockAreaLeft, DockAreaRight, DockAreaTop, DockAreaBottom};

// Flipping the lowest bit swaps the partners of a pair: 0 and 1 for Left and Right, 2 and 3 for
// Top and Bottom.
int opposite(int side)
{
    return side ^ 1;
}

bool horizontalPair(int side)
{
    return side == Left || side == Right;
}

// A QWidgetItem is empty while its widget is explicitly hidden, so a hidden dock gives up its
// space but keeps its ring slot for when it is shown again.
bool occupied(const QLayoutItem* item)
{
    return item && !item->isEmpty();
}

} // namespace

MainDockLayout::MainDockLayout(QorvaMainWindow* window) : QLayout(window), m_window(window)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

MainDockLayout::~MainDockLayout()
{
    for (auto& side : m_lines)
        qDeleteAll(side);
    for (auto& side : m_plain)
        qDeleteAll(side);
    delete m_central;
    delete m_status;
}

// The strips belong to the last setGeometry pass and are dropped with it; until the next pass
// inSplitter finds no strip and gapAfter answers with the plain spacing.
void MainDockLayout::invalidate()
{
    for (auto& map : m_splitters)
        map.clear();
    QLayout::invalidate();
}

void MainDockLayout::addItem(QLayoutItem* item)
{
    if (item && item->widget()) addChildWidget(item->widget());
}

// A null widget is ignored here: the slot is emptied by the ChildRemoved branch of eventFilter
// when the widget leaves the window. Deleting the old item neither hides nor deletes the old
// widget, which stays the caller's concern.
void MainDockLayout::setCentralWidget(QWidget* widget)
{
    if (!widget || (m_central && m_central->widget() == widget)) return;
    delete m_central;
    m_central = new QWidgetItem(widget);
    addItem(m_central);
    invalidate();
}

QWidget* MainDockLayout::centralWidget() const
{
    return m_central ? m_central->widget() : nullptr;
}

void MainDockLayout::setStatusBar(QStatusBar* bar)
{
    if (!bar || (m_status && m_status->widget() == bar)) return;
    delete m_status;
    // The bar keeps its current height; one never sized yet (a parentless
    // widget is 640 x 480 until then) starts at its preferred size.
    if (!bar->testAttribute(Qt::WA_Resized)) bar->resize(bar->sizeHint());
    m_status = new QWidgetItem(bar);
    addItem(m_status);
    invalidate();
}

QStatusBar* MainDockLayout::statusBar() const
{
    return m_status ? qobject_cast<QStatusBar*>(m_status->widget()) : nullptr;
}

QSize MainDockLayout::centralMinimumSize() const
{
    return m_central ? m_central->minimumSize() : QSize(0, 0);
}

// Both bars keep their heights and get the window's width. QRect edges are inclusive: in a window
// 600 high with a menu bar of 24 and a status bar of 20, the status bar starts at 599 - 20 + 1 =
// 580 and the space between runs from 24 to 579.
QRect MainDockLayout::contentsRect()
{
    QRect r = m_window->rect();
    if (QWidget* bar = menuBar()) {
        bar->setGeometry(r.left(), r.top(), r.width(), bar->height());
        r.setTop(r.top() + bar->height());
    }
    if (m_status) {
        QWidget* bar = m_status->widget();
        bar->setGeometry(r.left(), r.bottom() - bar->height() + 1, r.width(), bar->height());
        r.setBottom(r.bottom() - bar->height());
    }
    const QMargins margins = contentsMargins();
    return r.marginsRemoved(margins);
}

QSize MainDockLayout::sizeHint() const
{
    return QSize(1, 1);
}

// Works from the inside out: starts with the central widget's minimum and lets each ring add to
// it, innermost line ring first, outermost plain ring last. Hidden and missing items count as 0 x
// 0.
QSize MainDockLayout::minimumSize() const
{
    QSize size = m_central ? m_central->minimumSize() : QSize(0, 0);
    auto minimumOf = [](const QLayoutItem* item) {
        return occupied(item) ? item->minimumSize() : QSize(0, 0);
    };
    auto walk = [&](auto& rings) {
        for (int j = rings[0].size() - 1; j >= 0; --j) {
            const QSize l = minimumOf(rings[Left][j]), r = minimumOf(rings[Right][j]);
            const QSize t = minimumOf(rings[Top][j]), b = minimumOf(rings[Bottom][j]);
            // Left and right items add to the width and share the height; top and bottom items do
            // the reverse. A central minimum of 200 x 100 with a left line of 50 x 120 gives 200 +
            // 50 = 250 by max(100, 120) = 120.
            const int width = std::max(size.width(), std::max(t.width(), b.width())) + l.width() + r.width();
            const int height =
                std::max(size.height(), std::max(l.height(), r.height())) + t.height() + b.height();
            size = QSize(std::min(width, DockMaxSize), std::min(height, DockMaxSize));
        }
    };
    walk(m_lines);
    walk(m_plain);
    if (m_status) size.rheight() += m_status->widget()->height();
    return size;
}

// Works from the outside in. L, T, R and B are the inclusive edges of the space still free, and
// each placed item moves one of them inwards, so outer rings take their room first. The area comes
// from the window's own rectangle, not from rect.
void MainDockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect contents = contentsRect();
    int L = contents.left(), T = contents.top(), R = contents.right(), B = contents.bottom();
    const int space = spacing();
    const int gap =
        std::max(space, m_window->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, m_window));

    for (int j = 0; j < plainRingCount(); ++j) {
        for (int side = 0; side < 4; ++side) {
            QWidgetItem* item = m_plain[side][j];
            if (!occupied(item)) continue;
            const QSize current = item->widget()->size();
            const QSize maximum = item->maximumSize();
            if (horizontalPair(side)) {
                const int height = std::min(B - T + 1, maximum.height());
                const int x = side == Left ? L : R - current.width() + 1;
                item->setGeometry(QRect(x, T, current.width(), height));
                if (side == Left)
                    L += current.width() + space;
                else
                    R -= current.width() + space;
            } else {
                const int width = std::min(R - L + 1, maximum.width());
                const int y = side == Top ? T : B - current.height() + 1;
                item->setGeometry(QRect(L, y, width, current.height()));
                if (side == Top)
                    T += current.height() + space;
                else
                    B -= current.height() + space;
            }
        }
    }
    // Taken between the two loops: this is the area the line rings share, and its edges carry the
    // outermost drop bands of inSideDock.
    m_lineArea = QRect(QPoint(L, T), QPoint(R, B));

    for (auto& map : m_splitters)
        map.clear();
    for (int j = 0; j < ringCount(); ++j) {
        for (int side = 0; side < 4; ++side) {
            QLayoutItem* item = m_lines[side][j];
            if (!occupied(item)) continue;
            // During a splitter drag the lines of the dragged side keep the size that onMouseMove
            // has just given them; with the size hint instead, the pass that follows each step
            // could undo it.
            const bool keepCurrent = m_dragging && m_dragSide == sideOfIndex[side];
            const QSize minimum = item->minimumSize(), maximum = item->maximumSize();
            if (horizontalPair(side)) {
                const int width = keepCurrent ? item->geometry().width() : item->sizeHint().width();
                const int height = std::min(B - T + 1, maximum.height());
                // With minimum, maximum and width all at 80 both tests fail, so a line of fixed
                // width gets no strip and is followed by the plain spacing.
                const bool splitter = width < maximum.width() || width > minimum.width();
                if (side == Left) {
                    item->setGeometry(QRect(L, T, width, height));
                    // The strip lies on the line's inner side and is stored under its ring number.
                    // With L = 0, a width of 200 and a gap of 5 it covers x 200 to 204 and the
                    // next item starts at 205.
                    if (splitter) m_splitters[side][j].rect = QRect(L + width, T, gap, height);
                    L += width + (splitter ? gap : space);
                } else {
                    item->setGeometry(QRect(R - width + 1, T, width, height));
                    if (splitter) m_splitters[side][j].rect = QRect(R - width - gap + 1, T, gap, height);
                    R -= width + (splitter ? gap : space);
                }
            } else {
                const int height = keepCurrent ? item->geometry().height() : item->sizeHint().height();
                const int width = std::min(R - L + 1, maximum.width());
                const bool splitter = height < maximum.height() || height > minimum.height();
                if (side == Top) {
                    item->setGeometry(QRect(L, T, width, height));
                    if (splitter) m_splitters[side][j].rect = QRect(L, T + height, width, gap);
                    T += height + (splitter ? gap : space);
                } else {
                    item->setGeometry(QRect(L, B - height + 1, width, height));
                    if (splitter) m_splitters[side][j].rect = QRect(L, B - height - gap + 1, width, gap);
                    B -= height + (splitter ? gap : space);
                }
            }
        }
    }
    m_freeSpace = QRect(QPoint(L, T), QPoint(R, B));
    if (m_central) m_central->setGeometry(m_freeSpace);
}

// Null slots are skipped but hidden lines are counted, so valid indexes run from 0 to count() - 1.
// The order has to stay the same as in takeAt, because an item found here is taken out there by
// the same index.
QLayoutItem* MainDockLayout::itemAt(int index) const
{
    static const int order[4] = {Top, Left, Right, Bottom};
    int seen = 0;
    for (int j = 0; j < ringCount(); ++j)
        for (int side : order)
            if (QLayoutItem* item = m_lines[side][j]) {
                if (seen == index) return item;
                ++seen;
            }
    return nullptr;
}

QLayoutItem* MainDockLayout::takeAt(int index)
{
    static const int order[4] = {Top, Left, Right, Bottom};
    int seen = 0;
    for (int j = 0; j < ringCount(); ++j)
        for (int side : order)
            if (QLayoutItem* item = m_lines[side][j]) {
                if (seen++ != index) continue;
                // The slot is cleared first, since removeRingIfEmpty looks only at the opposite
                // one. The item now belongs to the caller.
                m_lines[side][j] = nullptr;
                removeRingIfEmpty(j, side);
                invalidate();
                return item;
            }
    return nullptr;
}

int MainDockLayout::count() const
{
    int n = 0;
    for (const auto& side : m_lines)
        n += static_cast<int>(
            std::count_if(side.begin(), side.end(), [](QLayoutItem* i) { return i != nullptr; }));
    return n;
}

// Expects the slot on the given side to be null already. As a ring holds a single pair, a null
// opposite slot then means that all four are null. The ring leaves every list so that the lists
// keep equal lengths.
void MainDockLayout::removeRingIfEmpty(int ring, int side)
{
    if (m_lines[opposite(side)][ring]) return;
    for (auto& list : m_lines)
        list.removeAt(ring);
}

fDockArea MainDockLayout::widgetArea(const QWidget* widget) const
{
    for (int side = 0; side < 4; ++side)
        for (QLayoutItem* item : m_lines[side])
            if (item && item->widget() == widget) return sideOfIndex[side];
    return DockAreaNone;
}

// Uses ring index if the slot is free there, and otherwise opens a new ring that pushes the later
// ones inwards. With a left line in ring 0, another left line at index 0 becomes ring 0 and the
// old one ring 1, while a right line at index 0 joins the existing ring.
template <class Item>
void MainDockLayout::insertIntoRings(QList<Item*> (&rings)[4], int index, int side, Item* item)
{
    const int rings_ = rings[0].size();
    // The slot must be free and the ring must not hold the other pair.
    auto fits = [&](int j) {
        const int p1 = horizontalPair(side) ? Top : Left;
        return !rings[side][j] && !rings[p1][j] && !rings[p1 + 1][j];
    };
    auto newRing = [&](int at) {
        for (int s = 0; s < 4; ++s)
            rings[s].insert(at, s == side ? item : nullptr);
    };
    // As unsigned a negative index becomes a huge one, so -1 and every index past the end mean the
    // innermost ring: the item shares it if it fits and gets a new ring after it if not.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(rings_)) {
        if (rings_ > 0 && fits(rings_ - 1))
            rings[side][rings_ - 1] = item;
        else
            newRing(rings_);
    } else if (fits(index)) {
        rings[side][index] = item;
    } else {
        newRing(index);
    }
}

void MainDockLayout::insertLineDock(int index, eDockArea side, LineDock* line)
{
    if (!line) return;
    // As every layout does: reparented, and shown soon unless hidden on purpose.
    if (line->parentWidget() != m_window) addChildWidget(line);
    const int s = sideIndex(side);
    if (s < 0) return;
    line->setDockSideOptions(m_sideOptions[s]);
    insertIntoRings(m_lines, index, s, static_cast<QLayoutItem*>(new MainWindowItem(line)));
    invalidate();
}

void MainDockLayout::removeLineDock(LineDock* line)
{
    for (int side = 0; side < 4; ++side)
        for (int j = 0; j < m_lines[side].size(); ++j) {
            QLayoutItem* item = m_lines[side][j];
            if (!item || item->widget() != line) continue;
            m_lines[side][j] = nullptr;
            delete item;
            removeRingIfEmpty(j, side);
            invalidate();
            return;
        }
}

void MainDockLayout::insertWidget(int index, eDockArea side, QWidget* widget)
{
    if (!widget) return;
    if (widget->parentWidget() != m_window) addChildWidget(widget);
    const int s = sideIndex(side);
    if (s < 0) return;
    // A plain widget keeps its current size; one never sized yet starts at
    // its preferred size rather than a parentless widget's default.
    if (!widget->testAttribute(Qt::WA_Resized)) widget->resize(MainWindowItem(widget).sizeHint());
    insertIntoRings(m_plain, index, s, static_cast<QWidgetItem*>(new MainWindowItem(widget)));
    invalidate();
}

// Takes the widget out of its old line before looking for the new place, so that two lines do not
// hold it at once.
void MainDockLayout::insertWidget(eDockArea side, QWidget* widget, int line, int pos)
{
    if (!widget) return;
    if (auto* parentLine = qobject_cast<LineDock*>(widget->parentWidget())) parentLine->removeWidget(widget);
    // Tool palettes and panel groups go into line docks; every other widget
    // is a plain widget of the outer rings.
    if (!qobject_cast<ToolPalette*>(widget) && !qobject_cast<DockPanelGroup*>(widget)) {
        insertWidget(line, side, widget);
        widget->show();
        return;
    }
    const int s = sideIndex(side);
    LineDock* target = nullptr;
    if (s >= 0) {
        int occupied = 0;
        for (QLayoutItem* item : m_lines[s]) {
            if (!item) continue;
            auto* candidate = qobject_cast<LineDock*>(item->widget());
            // The line counted `line`, else the last occupied one.
            if (candidate) target = candidate;
            if (occupied++ == line) break;
        }
    }
    if (target) {
        target->insertWidget(pos, widget, /*show=*/false);
        return;
    }
    // Flags 15 as a top-level line; reparenting into the window clears them.
    auto* newLine = new LineDock(side, nullptr, Qt::WindowFlags(Qt::SplashScreen));
    newLine->insertWidget(pos, widget, /*show=*/false);
    // Reached when no line was found on the side; here the number is taken as a ring index, so -1
    // lets insertIntoRings share the innermost ring or add one.
    insertLineDock(line, side, newLine);
}

// The line is new, but not necessarily the ring: with index -1 it joins the innermost ring when
// that has this slot free and holds no items of the other pair.
void MainDockLayout::addWidgetInNewLine(eDockArea side, QWidget* widget)
{
    if (!widget) return;
    if (auto* parentLine = qobject_cast<LineDock*>(widget->parentWidget())) parentLine->removeWidget(widget);
    if (qobject_cast<ToolPalette*>(widget) || qobject_cast<DockPanelGroup*>(widget)) {
        auto* newLine = new LineDock(side, nullptr, Qt::WindowFlags(Qt::SplashScreen));
        newLine->insertWidget(-1, widget, /*show=*/false);
        insertLineDock(-1, side, newLine);
        return;
    }
    insertWidget(-1, side, widget);
    widget->show();
}

void MainDockLayout::removeWidget(QWidget* widget)
{
    auto* line = widget ? qobject_cast<LineDock*>(widget->parentWidget()) : nullptr;
    if (line && widgetArea(line) != DockAreaNone) line->removeWidget(widget);
}

DockSideOptions& MainDockLayout::sideOptions(eDockArea side)
{
    const int s = sideIndex(side);
    return m_sideOptions[s < 0 ? 0 : s];
}

QLayoutItem* MainDockLayout::lineItem(eDockArea side, int ring) const
{
    const int s = sideIndex(side);
    if (s < 0 || ring < 0 || ring >= ringCount()) return nullptr;
    return m_lines[s][ring];
}

QWidgetItem* MainDockLayout::plainItem(eDockArea side, int ring) const
{
    const int s = sideIndex(side);
    if (s < 0 || ring < 0 || ring >= plainRingCount()) return nullptr;
    return m_plain[s][ring];
}

const std::map<int, MainDockLayout::Splitter>& MainDockLayout::splitters(eDockArea side) const
{
    const int s = sideIndex(side);
    return m_splitters[s < 0 ? 0 : s];
}

// Sees the window's events before the window's own handlers do; true swallows the event. A press
// is swallowed only on a splitter strip and a move only when it resizes a line, while releases and
// child removals go on to the window.
bool MainDockLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        return onMouseMove(static_cast<QMouseEvent*>(event)->globalPos());
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && onMousePress(mouse->globalPos());
    }
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && onMouseRelease();
    case QEvent::ChildRemoved: {
        // Only the line slots are layout items Qt knows of; a central widget,
        // status bar or plain widget that goes away must not leave its item
        // behind.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The removed child may already be past its QWidget destructor, so it is only compared by
        // address.
        auto drop = [child](QWidgetItem*& item) {
            if (item && item->widget() == child) {
                delete item;
                item = nullptr;
                return true;
            }
            return false;
        };
        // A single | is used because || would skip the second call after a hit in the first.
        bool changed = drop(m_central) | drop(m_status);
        for (int side = 0; side < 4; ++side)
            for (int j = 0; j < m_plain[side].size(); ++j)
                if (drop(m_plain[side][j])) {
                    changed = true;
                    // The ring goes once its partner slot is empty as well. That shortens the list
                    // the loop runs over, so the loop is left after a hit.
                    if (!m_plain[opposite(side)][j])
                        for (auto& list : m_plain)
                            list.removeAt(j);
                    break;
                }
        if (changed) invalidate();
        return false;
    }
    default:
        return false;
    }
}

// Tests a global point against the strips of the last layout pass. A hit also stores the ring in
// m_dragRing, where onMouseMove picks up the line to resize; a miss leaves the old value.
eDockArea MainDockLayout::inSplitter(const QPoint& globalPos)
{
    const QPoint p = m_window->mapFromGlobal(globalPos);
    for (int side = 0; side < 4; ++side)
        for (const auto& entry : m_splitters[side])
            if (entry.second.rect.contains(p)) {
                m_dragRing = entry.first;
                return sideOfIndex[side];
            }
    return DockAreaNone;
}

// Sets the split cursor once on entering a strip and takes it away once on leaving, with
// m_cursorSet as the memory between calls. Only the call that sets the cursor returns true.
bool MainDockLayout::onHover(const QPoint& globalPos)
{
    if (m_cursorSet) {
        if (inSplitter(globalPos) == DockAreaNone) {
            m_window->unsetCursor();
            m_cursorSet = false;
        }
        return false;
    }
    const eDockArea side = inSplitter(globalPos);
    if (side == DockAreaNone) return false;
    m_window->setCursor(side == DockAreaLeft || side == DockAreaRight ? Qt::SplitHCursor : Qt::SplitVCursor);
    m_cursorSet = true;
    return true;
}

bool MainDockLayout::onHoverEnter(const QPoint& globalPos)
{
    return onHover(globalPos);
}

bool MainDockLayout::onHoverMove(const QPoint& globalPos)
{
    return onHover(globalPos);
}

bool MainDockLayout::onHoverLeave(const QPoint&)
{
    if (m_cursorSet) {
        m_window->unsetCursor();
        m_cursorSet = false;
    }
    return false;
}

bool MainDockLayout::onMousePress(const QPoint& globalPos)
{
    m_pressPoint = globalPos;
    m_dragSide = inSplitter(globalPos);
    if (m_dragSide == DockAreaNone) return false;
    m_dragging = true;
    m_window->activateWindow();
    return true;
}

// Resizes the dragged line step by step. Each accepted step moves the press point to the pointer,
// so distances count from the last step: after a press at x = 400, a move to 403 does nothing, and
// a move to 404 widens a left line from 200 to 204.
bool MainDockLayout::onMouseMove(const QPoint& globalPos)
{
    if (!m_dragging || globalPos == m_pressPoint) return false;
    const int dx = globalPos.x() - m_pressPoint.x(), dy = globalPos.y() - m_pressPoint.y();
    // Without a central widget the free space itself is what can be given.
    QSize freeRoom = m_freeSpace.size();
    if (m_central) {
        const QWidget* central = m_central->widget();
        const QSize minimum = m_central->minimumSize();
        // What the central widget can give up before it reaches its minimum: 500 wide with a
        // minimum of 200 leaves 300.
        freeRoom = QSize(central->width() - minimum.width(), central->height() - minimum.height());
    }
    const bool across = m_dragSide == DockAreaLeft || m_dragSide == DockAreaRight;
    if (across ? std::abs(dx) <= 3 : std::abs(dy) <= 3) return false;
    auto* item = dynamic_cast<MainWindowItem*>(lineItem(m_dragSide, m_dragRing));
    if (!item || item->isEmpty()) return false;
    const QRect current = item->geometry();
    const int old = across ? current.width() : current.height();
    int wanted = old;
    // Moving right or down enlarges a left or top line but shrinks a right or bottom one, hence
    // the signs: dx = 10 turns a right line of 200 into 190.
    switch (m_dragSide) {
    case DockAreaLeft:
        wanted = old + dx;
        break;
    case DockAreaRight:
        wanted = old - dx;
        break;
    case DockAreaTop:
        wanted = old + dy;
        break;
    default:
        wanted = old - dy;
        break;
    }
    const int least = across ? item->minimumSize().width() : item->minimumSize().height();
    // The line may grow to its own maximum or by the free room, whichever ends first: a width of
    // 150 with 300 to spare stops at 450 even if the maximum is 1000.
    const int most = std::min(across ? item->maximumSize().width() : item->maximumSize().height(),
                              old + (across ? freeRoom.width() : freeRoom.height()));
    // Outside the range the press point stays: the pointer has to come back.
    if (wanted < least || wanted > most) return false;
    item->setResizeType(across ? ResizedWidthByMouse : ResizedHeightByMouse);
    // Only the new size counts here. The corner of a right or bottom line is set anew by the
    // setGeometry pass that invalidate requests, which reads this size back because the side is
    // being dragged.
    item->setGeometry(
        QRect(current.topLeft(), across ? QSize(wanted, current.height()) : QSize(current.width(), wanted)));
    m_pressPoint = globalPos;
    invalidate();
    return true;
}

bool MainDockLayout::onMouseRelease()
{
    m_dragging = false;
    return false;
}

// Has to give the same gap as setGeometry, since inSideDock derives the drop bands between lines
// from it.
int MainDockLayout::gapAfter(int side, int ring) const
{
    const int space = spacing();
    if (m_splitters[side].count(ring) == 0) return space;
    return std::max(space, m_window->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, m_window));
}

// Walks the lines of one side from the edge inwards and looks for p in the band before each line
// and in the one after the last. The zone and the ring index are written only on a hit, so callers
// can try several sides with the same variables.
bool MainDockLayout::inSideDock(int side, const QPoint& p, QRect& zone, int& line) const
{
    if (ringCount() == 0) return false;
    const int L = m_lineArea.left(), T = m_lineArea.top(), R = m_lineArea.right(), B = m_lineArea.bottom();
    auto box = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QRect candidate;
    switch (side) {
    case Left:
        candidate = box(L, T, L + 9, B);
        break;
    case Right:
        candidate = box(R - 10, T, R - 1, B);
        break;
    case Top:
        candidate = box(L, T, R, T + 9);
        break;
    default:
        candidate = box(L, B - 10, R, B - 1);
        break;
    }
    int candidateIndex = 0;
    for (int k = 0; k < ringCount(); ++k) {
        const QLayoutItem* item = m_lines[side][k];
        if (!occupied(item)) continue;
        const QRect g = item->geometry();
        const int gL = g.left(), gT = g.top(), gR = g.right(), gB = g.bottom();
        const int gap = gapAfter(side, k);
        // The band covers the start of this line, and next reaches over its inner edge. A left
        // line from x 0 to 199 with a gap of 5 gives a band of 0 to 9 and a next of 199 - 5 - 8 =
        // 186 to 199 + 7 = 206.
        QRect band, next;
        switch (side) {
        case Left:
            band = box(gL, gT, gL + 9, gB);
            next = box(gR - gap - 8, gT, gR + 7, gB);
            break;
        case Right:
            band = box(gR - 8, gT, gR + 1, gB);
            next = box(gL - gap - 8, gT, gL + 7, gB);
            break;
        case Top:
            band = box(gL, gT, gR, gT + 9);
            next = box(gL, gB - gap - 8, gR, gB + 7);
            break;
        default:
            band = box(gL, gB - 8, gR, gB + 1);
            next = box(gL, gT - gap - 8, gR, gT + 7);
            break;
        }
        // The operator | gives the bounding rectangle, so the end of the previous line, the gap
        // and the start of this one form a single zone.
        const QRect joined = band | candidate;
        if (joined.contains(p)) {
            zone = joined;
            line = candidateIndex;
            return true;
        }
        candidate = next;
        // A drop past ring k asks for index k + 1; if that ring holds top or bottom lines, a left
        // dock gets a new ring in between.
        candidateIndex = k + 1;
    }
    if (candidate.contains(p)) {
        zone = candidate;
        line = candidateIndex;
        return true;
    }
    return false;
}

bool MainDockLayout::inLeftDock(const QPoint& windowPos, QRect& zone, int& line) const
{
    return inSideDock(Left, windowPos, zone, line);
}

bool MainDockLayout::inRightDock(const QPoint& windowPos, QRect& zone, int& line) const
{
    return inSideDock(Right, windowPos, zone, line);
}

bool MainDockLayout::inTopDock(const QPoint& windowPos, QRect& zone, int& line) const
{
    return inSideDock(Top, windowPos, zone, line);
}

bool MainDockLayout::inBottomDock(const QPoint& windowPos, QRect& zone, int& line) const
{
    return inSideDock(Bottom, windowPos, zone, line);
}

} // namespace GUI
} // namespace Qorva
