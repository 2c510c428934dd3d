// The layout of a tool palette: its items in one line along the palette's
// orientation, without wrapping, sized by the style's metrics; it keeps the
// palette's orientation, icon size and movable flag and notices the drag on
// the handle that tears the palette off.
#pragma once

#include <QLayout>
#include <QList>

#include <memory>
#include <vector>

class QAction;
class QMouseEvent;

namespace Qorva {
namespace GUI {

class ToolPalette;

// Owns its items and the press point. Sizes and the geometry array are
// rebuilt lazily after `invalidate`.
class ToolPaletteLayout : public QLayout
{
public:
    struct LayoutStruct
    {
        QSize hint;
        QSize maximum;
        QSize minimum;
        bool expansive = false;
    };

    explicit ToolPaletteLayout(ToolPalette* palette);
    ~ToolPaletteLayout() override;

    void insertAction(int index, QAction* action);
    // Returns the spacer's own action.
    QAction* insertSpacer(int index);
    int indexOf(QAction* action) const;
    using QLayout::indexOf;
    void deleteAllItems();

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize& size);
    // The flag and the program-wide movable switch together.
    bool isMovable() const;
    void setMovable(bool movable);

    bool onMousePress(QMouseEvent* event);
    bool onMouseMove(QMouseEvent* event);
    // Forgets the press point, so that a later drag that did not start on
    // the handle cannot tear the palette off.
    void onMouseRelease(QMouseEvent* event);
    bool hasPressPoint() const { return m_pressPoint != nullptr; }

    void updateGeomArray() const;
    const std::vector<LayoutStruct>& geometryArray() const { return m_geom; }
    // The handle extent when effectively movable, else 0.
    int handleExtent() const;

    void invalidate() override;
    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_items.size(); }

private:
    ToolPalette* palette() const;
    void insertItemAt(int index, QLayoutItem* item);

    QList<QLayoutItem*> m_items;
    Qt::Orientation m_orientation = Qt::Horizontal;
    bool m_movable = true;
    mutable bool m_dirty = true;
    mutable QSize m_minimumSize{-1, -1};
    mutable QSize m_sizeHint{-1, -1};
    mutable QSize m_maximumSize{-1, -1};
    QSize m_iconSize;
    std::unique_ptr<QPoint> m_pressPoint;
    mutable std::vector<LayoutStruct> m_geom;
};

} // namespace GUI
} // namespace Qorva
