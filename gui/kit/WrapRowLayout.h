// A row of a panel that keeps each control at the width its text needs in
// the font it is given: its items stand side by side when they fit, and one
// under the other, each at its own width, when the row is narrower than
// they are together. A panel in a column of fixed width thus grows a line
// where a language's words or a desktop's font are wider, instead of being
// cut off at the column's edge.
#pragma once

#include <QLayout>
#include <QList>

namespace Qorva {
namespace GUI {

// Owns its items. Hidden widgets take no room. The spacing, horizontal
// between the items of the row and vertical between the stacked items,
// is the layout's spacing, or the style's when it is -1.
class WrapRowLayout : public QLayout
{
public:
    // Where the room left over in a row goes.
    enum eLastItem
    {
        LastAtRightEnd, // the last item stands at the right end, after a gap
        LastStretched,  // the last item takes the rest of the row
    };

    explicit WrapRowLayout(QWidget* parent, eLastItem last = LastAtRightEnd);
    ~WrapRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Whether the items stand side by side at the width, margins included.
    bool fitsInRow(int width) const;

private:
    QList<QLayoutItem*> shownItems() const;
    int horizontalSpace() const;
    int verticalSpace() const;
    // The size of the items side by side, or one under the other, margins included.
    QSize rowSize() const;
    QSize stackSize() const;

    QList<QLayoutItem*> m_items;
    eLastItem m_last;
};

} // namespace GUI
} // namespace Qorva
