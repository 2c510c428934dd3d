// Sizes and placement of a tool palette's items and the start of the drag
// that tears the palette off.
#include "gui/docking/ToolPaletteLayout.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockTypes.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteItem.h"

#include <QAction>
#include <QMouseEvent>
#include <QStyle>
#include <QWidgetAction>

#include <algorithm>

namespace Qorva {
namespace GUI {

namespace {

// Together with across and oriented this lets one set of sums serve both directions: a size of 30
// by 20 has length 30 in a horizontal strip and 20 in a vertical one.
int along(const QSize& s, Qt::Orientation o)
{
    return o == Qt::Horizontal ? s.width() : s.height();
}

int across(const QSize& s, Qt::Orientation o)
{
    return o == Qt::Horizontal ? s.height() : s.width();
}

QSize oriented(int alongValue, int acrossValue, Qt::Orientation o)
{
    return o == Qt::Horizontal ? QSize(alongValue, acrossValue) : QSize(acrossValue, alongValue);
}

// Lengths are summed as long long and cut to DockMaxSize here, so several very large hints cannot
// overflow an int.
int capped(long long value)
{
    return static_cast<int>(std::min<long long>(value, DockMaxSize));
}

} // namespace

ToolPaletteLayout::ToolPaletteLayout(ToolPalette* palette) : QLayout(palette)
{
    setContentsMargins(0, 0, 0, 0);
    // Ties the palette's own minimum and maximum size to the values computed in updateGeomArray.
    setSizeConstraint(QLayout::SetMinAndMaxSize);
    setSpacing(2);
    const int m = palette->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, palette);
    m_iconSize = QSize(m, m);
}

ToolPaletteLayout::~ToolPaletteLayout()
{
    // Each item's destructor disposes of its widget or action in its own way.
    while (!m_items.isEmpty())
        delete m_items.takeFirst();
}

// Null while the parent is being destroyed: by the time QWidget's destructor deletes the layout,
// the object is no longer a ToolPalette. Callers therefore check the result.
ToolPalette* ToolPaletteLayout::palette() const
{
    return qobject_cast<ToolPalette*>(parentWidget());
}

// An index outside 0 to size, such as -1, appends.
void ToolPaletteLayout::insertItemAt(int index, QLayoutItem* item)
{
    if (index >= 0 && index <= m_items.size())
        m_items.insert(index, item);
    else
        m_items.append(item);
    invalidate();
}

void ToolPaletteLayout::insertAction(int index, QAction* action)
{
    ToolPalette* owner = palette();
    if (!action || !owner) return;
    QLayoutItem* item;
    // Widget actions are tested first, so one that is also flagged as a separator still shows its
    // widget.
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
        item = new ToolPaletteWidgetItem(owner, widgetAction);
    else if (action->isSeparator())
        item = new ToolPaletteSeparatorItem(owner, action);
    else
        item = new ToolPaletteButtonItem(owner, action);
    insertItemAt(index, item);
}

// The new item creates and owns the action returned here; deleting the item deletes the action
// too.
QAction* ToolPaletteLayout::insertSpacer(int index)
{
    ToolPalette* owner = palette();
    if (!owner) return nullptr;
    auto* item = new ToolPaletteSpacerItem(owner);
    insertItemAt(index, item);
    return item->spacerAction();
}

int ToolPaletteLayout::indexOf(QAction* action) const
{
    // An item whose action was destroyed holds null, so without this check a null argument would
    // match it.
    if (!action) return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* item = dynamic_cast<ToolPaletteItem*>(m_items.at(i));
        if (item && item->action() == action) return i;
    }
    return -1;
}

void ToolPaletteLayout::deleteAllItems()
{
    while (!m_items.isEmpty())
        delete m_items.takeFirst();
    invalidate();
}

QLayoutItem* ToolPaletteLayout::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.at(index);
}

// Removes the item and detaches its widget; the caller owns the returned item and must delete it.
// An index out of range gives null, as QLayout expects.
QLayoutItem* ToolPaletteLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    auto* widgetItem = dynamic_cast<ToolPaletteWidgetItem*>(item);
    auto* paletteItem = dynamic_cast<ToolPaletteItem*>(item);
    // This test must precede the next one, which a widget item would also pass, since its action
    // is a QWidgetAction too. Going through the item's releaseWidget sets its flag, so the
    // destructor does not release a second time.
    if (widgetItem) {
        widgetItem->releaseWidget();
    } else if (paletteItem && qobject_cast<QWidgetAction*>(paletteItem->action())) {
        // A spacer: its own action takes the widget back.
        qobject_cast<QWidgetAction*>(paletteItem->action())->releaseWidget(paletteItem->widget());
    } else if (QWidget* widget = item->widget()) {
        // Deletion waits for the event loop; hiding keeps the widget from staying on screen until
        // then.
        widget->hide();
        widget->deleteLater();
    }
    invalidate();
    return item;
}

void ToolPaletteLayout::addItem(QLayoutItem*)
{
    // Items come only from insertAction and insertSpacer.
}

Qt::Orientations ToolPaletteLayout::expandingDirections() const
{
    return m_orientation;
}

void ToolPaletteLayout::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    // The new value is stored and the cached sizes are dropped before the signal, so a receiver
    // that asks for a size gets one for the new direction.
    invalidate();
    if (ToolPalette* owner = palette()) emit owner->orientationChanged(orientation);
}

void ToolPaletteLayout::setIconSize(const QSize& size)
{
    // Negative sizes are ignored, while zero is accepted.
    if (size.width() < 0 || size.height() < 0 || size == m_iconSize) return;
    m_iconSize = size;
    if (ToolPalette* owner = palette()) emit owner->iconSizeChanged(size);
    // Comes after the signal, during which the buttons take the new size; sizes cached before that
    // would be out of date.
    invalidate();
}

// Both the palette's own flag and the global switch must be on. movableChanged reports only the
// own flag.
bool ToolPaletteLayout::isMovable() const
{
    return m_movable && Docking::isGlobalMovable();
}

void ToolPaletteLayout::setMovable(bool movable)
{
    if (movable == m_movable) return;
    m_movable = movable;
    invalidate();
    if (ToolPalette* owner = palette()) emit owner->movableChanged(movable);
}

int ToolPaletteLayout::handleExtent() const
{
    if (!isMovable()) return 0;
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, owner) : 0;
}

// m_dirty guards the size cache and also makes setGeometry lay out again for an unchanged
// rectangle, so any change to items or settings has to come through here.
void ToolPaletteLayout::invalidate()
{
    m_dirty = true;
    QLayout::invalidate();
}

// Rebuilds the cached sizes and m_geom from the visible items. Example: a horizontal strip without
// margins, a handle of 10, spacing 2 and three items hinted 24, 6 and 24 long. The left margin
// becomes 12, the items with their gaps take 58, and the hinted length is 70.
void ToolPaletteLayout::updateGeomArray() const
{
    if (!m_dirty) return;
    const Qt::Orientation o = m_orientation;
    const bool horizontal = o == Qt::Horizontal;
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const int handle = handleExtent();
    const int space = spacing();
    if (handle > 0) (horizontal ? left : top) += handle + space;

    long long minAlong = 0, hintAlong = 0;
    int minAcross = 0, hintAcross = 0;
    m_geom.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        const QLayoutItem* item = m_items.at(i);
        // m_geom holds entries for non-empty items only, in item order; setGeometry relies on this
        // to match rectangles to items.
        if (item->isEmpty()) continue;
        const QSize min = item->minimumSize(), hint = item->sizeHint(), max = item->maximumSize();
        minAlong += along(min, o);
        minAcross = std::max(minAcross, across(min, o));
        hintAlong += along(hint, o);
        hintAcross = std::max(hintAcross, across(hint, o));
        // An item takes spare length only if it expands along the strip and its hint is not
        // already both its minimum and its maximum.
        const bool expansive = (item->expandingDirections() & o) &&
                               (along(hint, o) < along(max, o) || along(min, o) < along(hint, o));
        if (i != m_items.size() - 1) {
            minAlong += space;
            hintAlong += space;
        }
        m_geom.push_back({hint, max, min, expansive});
    }
    const int alongMargins = horizontal ? left + right : top + bottom;
    const int acrossMargins = horizontal ? top + bottom : left + right;
    const QSize minimum = oriented(capped(minAlong + alongMargins), minAcross + acrossMargins, o);
    // The maximum starts with no depth beyond the margins and is raised to the minimum, so the
    // depth is fixed: with a minimum of 20 and a hint of 24, the maximum is 20 and the hint below
    // is cut to 20.
    QSize maximum = oriented(capped(static_cast<long long>(DockMaxSize) + alongMargins), acrossMargins, o);
    maximum = maximum.expandedTo(minimum);
    QSize hint = oriented(capped(hintAlong + alongMargins), hintAcross + acrossMargins, o);
    hint = hint.expandedTo(minimum).boundedTo(maximum);
    m_minimumSize = minimum;
    m_maximumSize = maximum;
    m_sizeHint = hint;
    m_dirty = false;
}

QSize ToolPaletteLayout::minimumSize() const
{
    updateGeomArray();
    return m_minimumSize;
}

QSize ToolPaletteLayout::maximumSize() const
{
    updateGeomArray();
    return m_maximumSize;
}

QSize ToolPaletteLayout::sizeHint() const
{
    updateGeomArray();
    return m_sizeHint;
}

// Places the visible items one after another from the handle on, sharing spare length among the
// expansive ones, then brings each widget's visibility in line with its item.
void ToolPaletteLayout::setGeometry(const QRect& rect)
{
    if (!m_dirty && rect == geometry()) return;
    QLayout::setGeometry(rect);
    updateGeomArray();
    const Qt::Orientation o = m_orientation;
    const bool horizontal = o == Qt::Horizontal;
    const QRect c = contentsRect();
    const int cAlong = horizontal ? c.width() : c.height();
    const int cAcross = horizontal ? c.height() : c.width();
    // On a strip shorter than the hint this is 0 and the items keep their hinted lengths.
    int extra = std::max(0, cAlong - along(m_sizeHint, o));
    int n = 0;
    if (extra > 0)
        n = static_cast<int>(
            std::count_if(m_geom.begin(), m_geom.end(), [](const LayoutStruct& e) { return e.expansive; }));
    const int handle = handleExtent();
    const int space = spacing();
    int cursor = (horizontal ? c.left() : c.top()) + (handle > 0 ? handle + space : 0);
    const int acrossStart = horizontal ? c.top() : c.left();

    std::vector<QRect> rects;
    rects.reserve(m_geom.size());
    for (const LayoutStruct& e : m_geom) {
        int acrossSize, free;
        // A negative hint across, as separators give, means the full depth.
        if (across(e.hint, o) >= 0) {
            acrossSize = across(e.hint, o);
            free = cAcross - acrossSize;
        } else {
            acrossSize = cAcross;
            free = 0;
        }
        int alongSize = along(e.hint, o);
        if (extra > 0 && e.expansive && n > 0) {
            // The share is worked out anew for each item, so what one cannot take passes to the
            // next. With 100 spare and two expansive items, the first gets a share of 50; if it
            // can grow by only 30, the second is offered the remaining 70.
            const int share = extra / n;
            const int grow = std::max(along(e.minimum, o) - along(e.hint, o),
                                      std::min(share, along(e.maximum, o) - along(e.hint, o)));
            alongSize += grow;
            extra -= grow;
            --n;
        }
        // Centres the item across the strip: a depth of 30 and an item of 24 give an offset of 3.
        // An item deeper than the strip starts at the edge.
        const int acrossPos = acrossStart + std::max(free, 0) / 2;
        rects.push_back(horizontal ? QRect(cursor, acrossPos, alongSize, acrossSize)
                                   : QRect(acrossPos, cursor, acrossSize, alongSize));
        cursor += alongSize + space;
    }

    QList<QWidget*> toShow, toHide;
    size_t next = 0;
    for (QLayoutItem* item : m_items) {
        QWidget* widget = item->widget();
        if (!item->isEmpty() && next < rects.size()) {
            item->setGeometry(rects[next++]);
            // isHidden() reports the widget's own state, so this also works while the palette
            // itself is not yet on screen.
            if (widget && widget->isHidden()) toShow.append(widget);
        } else if (widget && !widget->isHidden()) {
            toHide.append(widget);
        }
    }
    // Showing and hiding wait until the rectangles are set, so no widget appears at an old
    // position, and the events they cause do not run inside the loop over m_items.
    for (QWidget* widget : toShow)
        widget->show();
    for (QWidget* widget : toHide)
        widget->hide();
}

// Arms a drag only for a left press on the handle and returns true when it does. The point is kept
// in global coordinates, so it stays comparable if the palette moves.
bool ToolPaletteLayout::onMousePress(QMouseEvent* event)
{
    ToolPalette* owner = palette();
    if (!owner || !isMovable() || event->button() != Qt::LeftButton) return false;
    StyleOptionToolPalette option;
    owner->initStyleOption(&option);
    const QRect handle = owner->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, owner);
    if (!handle.contains(event->pos())) return false;
    if (!m_pressPoint) m_pressPoint.reset(new QPoint);
    *m_pressPoint = event->globalPos();
    return true;
}

bool ToolPaletteLayout::onMouseMove(QMouseEvent* event)
{
    ToolPalette* owner = palette();
    if (!owner || !m_pressPoint || !(event->buttons() & Qt::LeftButton)) return false;
    // The horizontal and vertical distances are added: a move of 15 and 10 makes 25 and is still
    // ignored, 15 and 11 starts the tear-off.
    if ((event->globalPos() - *m_pressPoint).manhattanLength() <= 25) return false;
    const QPoint pressPos = *m_pressPoint;
    // Cleared before detach, so a move event delivered while it runs finds no press point and
    // cannot start a second one.
    m_pressPoint.reset();
    owner->detach(event->globalPos(), pressPos);
    return true;
}

// Letting go of the left button before the threshold cancels the drag; other buttons leave it
// armed.
void ToolPaletteLayout::onMouseRelease(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressPoint.reset();
}

} // namespace GUI
} // namespace Qorva
