// Row-wrapping layout; the measuring pass and the placing pass share doLayout
// so that heightForWidth always matches what setGeometry does.
#include "gui/kit/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace Qorva {
namespace GUI {

// Places the layout's items in rows within the contents margins and answers Qt's size questions
// about the result. Every path to a wrapped size or position ends in doLayout: heightForWidth runs
// it only to measure, while setGeometry measures first and then places. The spacing comes from the
// constructor, else from the parent through smartSpacing, and if that is still -1, from each
// widget's own style inside the loop. The size hints do not wrap: they are computed from the
// items' minimum sizes.
FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : m_hSpace(hSpacing), m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

FlowLayout::~FlowLayout()
{
    // A QWidgetItem does not own its widget, so the widgets outlive this and are left to their
    // parent.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // The null past the end is what stops Qt's loops that raise the index until no item comes
    // back.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    // The item leaves the list, so the destructor no longer deletes it: the caller owns it now.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const
{
    QObject* owner = parent();
    // Without a parent there is nobody to ask; -1 leaves the choice to doLayout.
    if (!owner) return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(pm, nullptr, widget);
    }
    // A layout's parent is a widget or another layout, so the cast holds here.
    return static_cast<QLayout*>(owner)->spacing();
}

int FlowLayout::margin2() const
{
    // Counts the left margin twice, which stands for both sides only while the margins are equal.
    return 2 * contentsMargins().left();
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), /*testOnly=*/true).height();
}

QSize FlowLayout::minimumSize() const
{
    // In each direction the largest item decides, as every item may end up on a row of its own:
    // 80x20 and 30x40 with margins of 5 give 90x50.
    QSize size(-1, -1);
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size + QSize(margin2(), margin2());
}

QSize FlowLayout::maximumSize() const
{
    // The extent of all items in a single row: widths add up, the tallest gives the height.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        const QSize min = item->minimumSize();
        if (min.width() < 0 || min.height() < 0) continue;
        width += min.width();
        height = std::max(height, min.height());
    }
    const int space = horizontalSpacing();
    // One gap is counted per item, the last included: three items 50 wide with spacing 6 and
    // margins 4 give 150 + 18 + 8 = 176.
    if (space > 0) width += space * m_items.size();
    return QSize(width + margin2(), height + margin2());
}

QSize FlowLayout::sizeHint() const
{
    return maximumSize();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Shrinks the rectangle to what the rows use before placing. As long as no row overruns rect,
    // the narrower one breaks at the same items.
    const QSize used = doLayout(rect, /*testOnly=*/true);
    doLayout(QRect(rect.topLeft(), used), /*testOnly=*/false);
}

QSize FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    // QRect::right() is the last pixel inside, hence the -1 in the wrap test. With width 100,
    // margins 5, spacing 6 and three items of 40x20, the limit is 94: two items end at 44 and 90,
    // the third would end at 136 and wraps to y = 31. The result is 96x56.
    const int rightLimit = rect.right() - right;
    int x = rect.x() + left;
    int y = rect.y() + top;
    int lineHeight = 0;
    int usedRight = 0;

    for (QLayoutItem* item : m_items) {
        // Asked anew for each item, because the block below may replace both values with one
        // widget's answer, which must not carry over to the next.
        int spaceX = horizontalSpacing();
        int spaceY = verticalSpacing();
        // With spacing -1 the items must be widgets: their style decides.
        if (QWidget* widget = item->widget()) {
            // The style is asked as if two push buttons met, whatever the widget is.
            if (spaceX == -1)
                spaceX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                        Qt::Horizontal);
            if (spaceY == -1)
                spaceY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                        Qt::Vertical);
        }
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // A lone item wider than the row stays on its row.
        if (x + hint.width() - 1 > rightLimit && lineHeight > 0) {
            y += lineHeight + spaceY;
            x = rect.x() + left;
            nextX = x + hint.width() + spaceX;
            // Zero marks a row with nothing in it yet, which keeps its first item from wrapping.
            lineHeight = 0;
        }
        if (!testOnly) item->setGeometry(QRect(QPoint(x, y), hint));
        lineHeight = std::max(lineHeight, hint.height());
        // The gap after the item is taken off, so that a row's trailing spacing does not widen the
        // result.
        usedRight = std::max(usedRight, nextX - spaceX);
        x = nextX;
    }
    return QSize(usedRight + right - rect.x(), y + lineHeight + bottom - rect.y());
}

} // namespace GUI
} // namespace Qorva
