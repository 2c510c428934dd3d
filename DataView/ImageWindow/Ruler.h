// One ruler along the top or left edge of the image window's viewports: tick
// marks and numbers in the chosen unit counted from the origin, a marker at
// the pointer, a menu of units, and the start of a guide drag.
#pragma once

#include "pixels/base/Geometry.h"

#include <QPixmap>
#include <QWidget>

class QAction;

namespace Qorva {
namespace DataView {

class ImageWindowWidget;
class WindowAssistant;

// The scale is rendered into a cached pixmap only when the view changed;
// pointer moves repaint the pixmap and one marker line.
class Ruler : public QWidget
{
    Q_OBJECT

public:
    Ruler(Qt::Orientation orientation, WindowAssistant* assistant, QWidget* parent);

    void SetWindow(ImageWindowWidget* window) { m_window = window; }
    Qt::Orientation Orientation() const { return m_orientation; }
    // The global pointer position; (0, 0) for none.
    void SetMouse(const PointT<int>& global);
    // True marks the scale for redrawing (false never clears a pending redraw).
    void UpdateRuler(bool redrawScale);
    void RetranslateActions();
    bool NeedsRedraw() const { return m_needsRedraw; }
    const QPixmap& ScaleCache() const { return m_cache; }
    QAction* UnitAction(int units) const { return m_actions[units]; }

public slots:
    void OnActionSetPixels_triggered();
    void OnActionSetInches_triggered();
    void OnActionSetCentimeters_triggered();
    void OnActionSetMillimeters_triggered();
    void OnActionSetPoints_triggered();
    void OnActionSetPicas_triggered();
    void OnActionSetPercent_triggered();
    void showContextMenu(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void drawScale(double p, double z, double start, int w, int h);

    Qt::Orientation m_orientation;
    PointT<int> m_mouse{0, 0};
    QPixmap m_cache;
    bool m_needsRedraw = true;
    WindowAssistant* m_assistant;
    ImageWindowWidget* m_window = nullptr;
    QAction* m_actions[7] = {};
};

// Posts a copy of a mouse or key event of a ruler or the corner to the
// window's master viewport, mapped from its global position.
void PostToMasterViewport(ImageWindowWidget* window, QEvent* e);

} // namespace DataView
} // namespace Qorva
