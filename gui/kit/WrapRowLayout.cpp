// The row that stacks its items when they do not fit side by side; the
// measure (heightForWidth) and the placing (setGeometry) decide by the same
// test, fitsInRow.
#include "gui/kit/WrapRowLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Qorva {
namespace GUI {

WrapRowLayout::WrapRowLayout(QWidget* parent, eLastItem last) : QLayout(parent), m_last(last)
{
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items only; the widgets they hold stay, since a widget item does not own its
// widget.
WrapRowLayout::~WrapRowLayout()
{
    qDeleteAll(m_items);
}

void WrapRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int WrapRowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* WrapRowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The caller owns the item it gets. An index out of range gives null, which is how the usual loop
// over takeAt(0) ends.
QLayoutItem* WrapRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

// Measure and placing both work on this list, so a hidden widget costs neither width nor a
// spacing. Items without a widget, such as spacers and nested layouts, are kept even when they are
// empty.
QList<QLayoutItem*> WrapRowLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    // Spacers count as empty, yet take their room.
    for (QLayoutItem* item : m_items)
        if (!item->widget() || !item->isEmpty()) shown.append(item);
    return shown;
}

int WrapRowLayout::horizontalSpace() const
{
    if (spacing() >= 0) return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 0;
}

int WrapRowLayout::verticalSpace() const
{
    if (spacing() >= 0) return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, owner) : 0;
}

QSize WrapRowLayout::rowSize() const
{
    const QList<QLayoutItem*> items = shownItems();
    int width = 0, height = 0;
    for (const QLayoutItem* item : items) {
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
    }
    // Gaps stand between items only: 60 and 40 wide with a spacing of 4 make 104. Without the test
    // an empty row would get a gap of minus one spacing.
    if (items.size() > 1) width += horizontalSpace() * (items.size() - 1);
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrapRowLayout::stackSize() const
{
    const QList<QLayoutItem*> items = shownItems();
    int width = 0, height = 0;
    for (const QLayoutItem* item : items) {
        const QSize hint = item->sizeHint();
        width = std::max(width, hint.width());
        height += hint.height();
    }
    if (items.size() > 1) height += verticalSpace() * (items.size() - 1);
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

// Both sides include the margins, so callers must pass the whole width. An exact fit counts as
// fitting.
bool WrapRowLayout::fitsInRow(int width) const
{
    return rowSize().width() <= width;
}

Qt::Orientations WrapRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool WrapRowLayout::hasHeightForWidth() const
{
    return true;
}

int WrapRowLayout::heightForWidth(int width) const
{
    return fitsInRow(width) ? rowSize().height() : stackSize().height();
}

// The height is that of the tallest item, not of the stack; heightForWidth gives what the stack
// needs at a given width.
QSize WrapRowLayout::minimumSize() const
{
    // Stacked, the row is as wide as its widest item must be.
    int width = 0, height = 0;
    for (const QLayoutItem* item : shownItems()) {
        const QSize least = item->minimumSize();
        width = std::max(width, least.width());
        height = std::max(height, least.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrapRowLayout::sizeHint() const
{
    return rowSize();
}

void WrapRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> items = shownItems();
    if (items.isEmpty()) return;
    // The whole rect's width goes in, as in heightForWidth. With the width of area the margins
    // would be subtracted twice, and a row measured as one line could be stacked.
    if (fitsInRow(rect.width())) {
        const int height = area.height();
        int x = area.left();
        for (int i = 0; i < items.size(); ++i) {
            QLayoutItem* item = items[i];
            const QSize hint = item->sizeHint();
            int width = hint.width();
            const bool last = i + 1 == items.size();
            // QRect::right() is the last pixel inside, hence the + 1. In an area 120 wide from 0,
            // after an item of 60 and a spacing of 4, x is 64: a last item 40 wide is stretched to
            // 56, or in the other mode moved to 80. std::max keeps it from shrinking or moving
            // back over its neighbour.
            if (last && m_last == LastStretched) width = std::max(width, area.right() + 1 - x);
            if (last && m_last == LastAtRightEnd && i > 0) x = std::max(x, area.right() + 1 - width);
            const int h = std::min(hint.height(), height);
            item->setGeometry(QRect(x, area.top() + (height - h) / 2, width, h));
            x += width + horizontalSpace();
        }
        return;
    }
    int y = area.top();
    for (QLayoutItem* item : items) {
        const QSize hint = item->sizeHint();
        // An item wider than the area is cut to it, but keeps its hinted height.
        const int width = std::min(hint.width(), area.width());
        item->setGeometry(QRect(area.left(), y, width, hint.height()));
        y += hint.height() + verticalSpace();
    }
}

} // namespace GUI
} // namespace Qorva
