// A small frameless window holding tool palettes and panel groups dragged
// out of the main window: moved by its header strip, resized at its borders
// and dropped back onto a dock through the dock registry.
#pragma once

#include "gui/docking/LineDock.h"

#include <QFlags>
#include <QPoint>

namespace Qorva {
namespace GUI {

// A vertical line in a window of its own; its line layout does the packing.
class FloatingDock : public LineDock
{
    Q_OBJECT

public:
    enum eResizeSide
    {
        ResizeLeft = 1,
        ResizeTop = 2,
        ResizeRight = 4,
        ResizeBottom = 8
    };
    Q_DECLARE_FLAGS(fResizeSides, eResizeSide)

    explicit FloatingDock(QWidget* parent = nullptr);

    fResizeSides inSizingBorder(const QPoint& p) const;
    bool inHeader(const QPoint& p) const;
    bool changeCursorShape(fResizeSides sides);
    void saveState(QSettings& settings) const override;
    void restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                      std::vector<ToolPalette*>& palettes);

    // The kind announced while dragged.
    fDockType dragType() const;

    fResizeSides resizeSides;
    bool dragging = false;
    QPoint lastGlobalPos;
    int frameWidth = 0;
    bool cursorSet = false;

signals:
    void showDockZone(QPoint cusorPos, Qorva::GUI::fDockType dockType, Qorva::GUI::fDockArea areas);
    void takeMe();

public slots:
    void adjustSize();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void HoverEnterEvent(QHoverEvent* event) override;
    void HoverLeaveEvent(QHoverEvent* event) override;
    void HoverMoveEvent(QHoverEvent* event) override;

private:
    // The press tests shared by the window and the filtered first widget:
    // true when a resize or a drag starts.
    bool startPress(const QPoint& pos, const QPoint& globalPos);
};

} // namespace GUI
} // namespace Qorva

Q_DECLARE_OPERATORS_FOR_FLAGS(Qorva::GUI::FloatingDock::fResizeSides)
