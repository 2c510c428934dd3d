// An editor for a tone curve: a square area with a grid and the identity
// diagonal, a curve drawn through control points by the spline, and mouse
// handling to add, drag and remove points.
#pragma once

#include "pixels/base/Geometry.h"

#include <QFrame>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QRegion>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace GUI {

// Points are normalised to 0 .. 1 with y upward; the drawn curve holds one
// value per horizontal pixel of the curve area (0 .. its height). A left press
// near the curve picks up a point or adds one; a right press removes a point
// other than the two ends; an inner point dragged out of the area goes.
class ToneCurve : public QFrame
{
    Q_OBJECT

public:
    using Point = Detail::PointT<float>;

    explicit ToneCurve(QWidget* parent = nullptr);
    ~ToneCurve() override;

    // Each coordinate is held in 0 .. 1.
    void SetPoints(const std::vector<Point>& points);
    void GetPoints(std::vector<Point>& points) const;
    // Swaps in a table of the curve area's width (the caller gets the old
    // one); false and no change for any other length.
    bool SetCurve(std::vector<unsigned int>& curve);
    void GetCurve(std::vector<float>& curve, unsigned n);
    void GetCurve(std::vector<unsigned short>& curve, unsigned n);
    void GetCurve(std::vector<unsigned char>& curve, unsigned n);
    const std::vector<unsigned int>& curveTable() const { return m_curveTable; }

    void SetBackgroundImage(const QImage& image);
    void setSizeHint(const QSize& size);
    QSize sizeHint() const override;
    // 0 none, 1 a 4 x 4 ellipse, 2 a 4 x 4 rectangle, 3 a cross.
    void setPointStyle(int style);
    int pointStyle() const { return m_pointStyle; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    int curveWidth() const { return m_curveWidth; }
    int curveHeight() const { return m_curveHeight; }

    void rebuildCurve();

signals:
    void MousePosChanged(QPoint newMousePos);
    void ChangedByMouse();
    void Resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void NormalizePoints();
    // The points with strictly increasing x, as the spline requires: a point
    // that does not lie right of the one before it is left out.
    std::vector<Point> splinePoints() const;
    void GetPos(const QMouseEvent* event);
    bool IsInside() const;
    bool IsNearCurve() const;
    bool IsNearPoint();
    bool CapturePoint();
    void setLimits(std::size_t index);
    void removePoint(std::size_t index);
    void setCursorShape(Qt::CursorShape shape);
    void restoreCursor();
    void finishChange();

    std::vector<unsigned int> m_curveTable;
    std::vector<Point> m_points;
    std::size_t m_capturedPoint = 0;
    int m_captureMinX = 0;
    int m_captureMaxX = 0;
    bool m_capturing = false;
    bool m_changedByMouse = false;
    int m_curveWidth = 256;
    int m_curveHeight = 256;
    bool m_nearCurve = false;
    QRegion m_clipRegion;
    QPen m_curvePen;
    QPen m_gridPen;
    int m_gridColumns = 4;
    int m_gridRows = 4;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_editable = true;
    QPixmap m_backgroundPixmap;
    QImage m_backgroundImage;
    int m_pointStyle = 0;
    bool m_overrideCursorSet = false;
    QSize m_preferredSize{256, 256};
};

} // namespace GUI
} // namespace Qorva
