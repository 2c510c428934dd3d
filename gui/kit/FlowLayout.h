// A layout that places its items in rows, left to right, and wraps to the
// next row when the width runs out; the shell's top panel and the image
// window's button strips use it.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QStyle>

namespace Qorva {
namespace GUI {

// Owns its items. A spacing of -1 asks the style (of the parent widget, or the
// parent layout's spacing) and, while laying out, the items' own style.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // Places the items in `rect` (only measures when testOnly) and returns the
    // size they use, margins included.
    QSize doLayout(const QRect& rect, bool testOnly) const;

private:
    int smartSpacing(QStyle::PixelMetric pm) const;
    int margin2() const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};

} // namespace GUI
} // namespace Qorva
