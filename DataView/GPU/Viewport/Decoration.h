// The vector overlay of the image view: a list of shapes drawn over a
// viewport's image with one transform, one priority and one visibility. Its
// owner builds the shapes once, changes them by identifier, and sets the
// transform; the Repaint signal tells the viewport to paint it again.
#pragma once

#include "DataView/GPU/Viewport/DecoShape.h"
#include "DataView/GPU/Viewport/DrawItem.h"
#include "pixels/base/Region.h"

#include <QObject>

#include <memory>
#include <vector>

namespace Qorva {
namespace DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace DataStorage
namespace GPU {

class DrawPasses;
class ClipperItem;

// Owns its shapes; GUI thread only.
class Decoration : public QObject, public DrawItemGPU
{
    Q_OBJECT

public:
    using ePriority = int;

    explicit Decoration(QObject* parent = nullptr);
    ~Decoration() override;

    void BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority);
    // A null array or a count of 0 gives a shape without points.
    void DrawDots(const PointT<double>* points, unsigned long count, bool visible, int id);
    void DrawPolyline(const PointT<double>* points, unsigned long count, bool visible, int id);
    void DrawLines(const PointT<double>* points, unsigned long count, bool visible, int id);
    void DrawLine(double x0, double y0, double x1, double y1, bool visible, int id);
    // right and bottom inclusive.
    void DrawArea(double left, double top, double right, double bottom, bool filled, bool visible, int id);
    void DrawPie(const PointT<double>& centre, double radius, double aspect, double startAngle,
                 double endAngle, bool filled, bool visible, int id);
    // A source rectangle placed so that the source point at the anchor lies
    // at the local origin.
    void DrawImage(const DataStorage::PixelPlane& source, const RectT<int>& rect,
                   const PointT<double>& anchor, bool visible, int id);
    void DrawImage(const DataStorage::DataPyramid& source, const RectT<int>& rect,
                   const PointT<double>& anchor, bool visible, int id);
    void EndConstruct();

    void BeginUpdate();
    void UpdateDots(int id, const PointT<double>* points, unsigned long count);
    void UpdateLines(int id, const PointT<double>* points, unsigned long count);
    void UpdatePolyline(int id, const PointT<double>* points, unsigned long count);
    void UpdateLine(int id, double x0, double y0, double x1, double y1);
    void UpdateArea(int id, double left, double top, double right, double bottom, bool filled);
    void UpdatePie(int id, const PointT<double>& centre, double radius, double aspect, double startAngle,
                   double endAngle, bool filled);
    void UpdateImage(int id, const DataStorage::PixelPlane& source, const RectT<int>& rect,
                     const PointT<double>& anchor);
    void UpdateImage(int id, const DataStorage::DataPyramid& source, const RectT<int>& rect,
                     const PointT<double>& anchor);
    void UpdateVisible(int id, bool visible);
    void UpdateLineWidth(int id, double width);
    void UpdateLineStyle(int id, int style);
    void UpdateLineColor(int id, const QColor& color);
    void UpdateOpacity(int id, float opacity);
    void UpdateDrawEffect(int id, DataView::DrawEffect effect);
    void EndUpdate();

    // Defaults for shapes drawn afterwards.
    void SetDrawEffect(DataView::DrawEffect effect) { m_defaults.effect = effect; }
    void SetOpacity(float opacity) { m_defaults.opacity = opacity; }
    void SetLineStyle(int style) { m_defaults.lineStyle = style; }
    void SetLineColor(const QColor& color) { m_defaults.color = color; }
    void SetLineWidth(double width) { m_defaults.lineWidth = width > 0 ? width : 1.0; }
    void SetMagnificationFiltering(bool on) { m_magnification = on; }
    bool IsMagnificationFiltering() const { return m_magnification; }

    // Of the first shape with the identifier; the defaults when there is none.
    bool IsVisible(int id) const;
    float Opacity(int id) const;
    int LineStyle(int id) const;
    double LineWidth(int id) const;
    QColor LineColor(int id) const;
    DataView::DrawEffect DrawEffect(int id) const;

    void SetVisible(bool visible);
    bool IsVisible() const { return m_flags & Flag_Visible; }
    bool IsActuallyVisible() const { return m_flags & Flag_ActuallyVisible; }
    const Shape::Transform& Transform() const { return m_transform; }
    ePriority Priority() const { return m_priority; }
    RectT<double> LocalBounds() const { return m_localBounds; }
    RectT<double> ScreenBounds();
    // The identifiers of the shapes hit at a viewport point, in shape order.
    std::vector<int> HitTest(const PointT<double>& point, int type);

    void SetConnected(bool connected);
    bool IsConnected() const { return m_flags & Flag_Connected; }

    // The frame contract: where the decoration was and now is, cut to view,
    // with one pending repaint per marching-ants shape.
    bool AddDirtyBackground(Detail::tRegion<int>& dirty, const RectT<int>& view, int& pending,
                            FastViewport* viewport = nullptr);
    bool CanPaint(const Detail::tRegion<int>& frame);
    void Paint(DrawPasses& passes) const;
    // After the GL resources are gone nothing counts as painted.
    void CleanupGPU() { m_painted = RectT<int>(); }

    // The painting contract as the viewport drives it.
    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty, const RectT<int>& view,
                               bool animationStep, int& pending) override;
    bool CanPaintGPU(const Detail::tRegion<int>& frame) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame) override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport*) override;
    ClipperItem* GetClipperItem() const override { return m_clipper; }
    // Colour-converted textures of image shapes dropped; false when none were.
    bool MarkFullDirty();

    // Links a clip item (or none); its destruction while linked is fatal.
    void SetClipperItem(ClipperItem* clipper);
    RectT<int> PaintedRect() const { return m_painted; }
    const std::vector<std::unique_ptr<cDecoShape>>& Shapes() const { return m_shapes; }

public slots:
    void SetTransform(const Qorva::tAffineTransform<double>& transform);
    void ClipperDestroyed(QObject* pObject);
    void ClipperItemUpdated();

signals:
    void Repaint(bool full);

private:
    enum
    {
        Flag_Connected = 0x01,
        Flag_Constructing = 0x02,
        Flag_Updating = 0x04,
        Flag_Visible = 0x08,
        Flag_ActuallyVisible = 0x10,
        Flag_BoundsStale = 0x20,
        Flag_CoordsStale = 0x40,
    };

    void DrawPoints(cDecoShape::eKind kind, const PointT<double>* points, unsigned long count, bool visible,
                    int id);
    void UpdatePoints(cDecoShape::eKind kind, int id, const PointT<double>* points, unsigned long count);
    cDecoShape* Find(int id, int kind = 0) const;
    void Stale() { m_flags |= Flag_BoundsStale | Flag_CoordsStale; }
    void RecomputeVisibility();
    void RecomputeLocalBounds();

    int m_flags = Flag_Visible | Flag_BoundsStale | Flag_CoordsStale;
    ePriority m_priority = 0;
    RectT<double> m_localBounds;
    RectT<double> m_screenBounds;
    Shape::Transform m_transform;
    std::vector<std::unique_ptr<cDecoShape>> m_shapes;
    sShapeStyle m_defaults;
    bool m_magnification = false;
    RectT<int> m_painted;
    ClipperItem* m_clipper = nullptr;
};

} // namespace GPU
} // namespace Qorva
