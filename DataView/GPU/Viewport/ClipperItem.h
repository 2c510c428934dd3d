// A clip item limits where a draw item paints: a set of rectangles and pies
// in local coordinates with one transform to viewport pixels, painted into
// the depth buffer so that the item draws only inside them (or only outside).
#pragma once

#include "DataView/GPU/Viewport/ShapeGeometry.h"
#include "pixels/base/Region.h"

#include <QObject>

#include <memory>
#include <vector>

namespace Qorva {
namespace GPU {

class FastViewport;
class ClipperItem;

class cClipShape
{
public:
    explicit cClipShape(ClipperItem* owner) : m_owner(owner) {}
    virtual ~cClipShape() = default;
    virtual int Type() const = 0;
    virtual RectT<double> LocalBounds() const = 0;
    virtual void CalcScreenCoord() = 0;
    virtual void PaintGPU(FastViewport* viewport) = 0;

protected:
    ClipperItem* m_owner;
};

class cClipShapeArea : public cClipShape
{
public:
    // right and bottom exclusive.
    cClipShapeArea(ClipperItem* owner, const RectT<double>& area) : cClipShape(owner), area(area) {}
    int Type() const override { return 0; }
    RectT<double> LocalBounds() const override { return area; }
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport) override;

    RectT<double> area;
    PointT<float> screen[5] = {};
};

class cClipShapePie : public cClipShape
{
public:
    cClipShapePie(ClipperItem* owner, const Shape::sPie& pie) : cClipShape(owner), pie(pie) {}
    int Type() const override { return 1; }
    RectT<double> LocalBounds() const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport) override;

    Shape::sPie pie;
    // At most 252 arc points.
    Shape::sPieScreen screen;
};

// GUI thread only.
class ClipperItem : public QObject
{
    Q_OBJECT

public:
    enum
    {
        Flag_Inside = 0x001,
        Flag_Constructing = 0x002,
        Flag_BoundsStale = 0x004,
        Flag_CoordsStale = 0x008,
        Flag_Accumulate = 0x400,
    };

    explicit ClipperItem(QObject* parent = nullptr);
    ~ClipperItem() override;

    void BeginConstruct(bool inside);
    // right and bottom inclusive.
    void SetArea(double left, double top, double right, double bottom);
    void SetPie(const PointT<double>& centre, double radius, double aspect, double startAngle,
                double endAngle);
    void EndConstruct();
    void SetTransform(const tAffineTransform<double>& transform);
    const tAffineTransform<double>& Transform() const { return m_transform; }
    RectT<double> LocalBounds() const { return m_localBounds; }
    RectT<double> ScreenBounds() const;
    int Flags() const { return m_flags; }
    bool IsInside() const { return m_flags & Flag_Inside; }
    bool IsAccumulate() const { return m_flags & Flag_Accumulate; }
    const std::vector<std::unique_ptr<cClipShape>>& Shapes() const { return m_shapes; }

    // The rectangle the item affects, merged into dirty.
    virtual void GetDirtyBackground(RectT<int>& dirty, const RectT<int>& view);
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame);

signals:
    void Invalidate();

protected:
    int m_flags = Flag_BoundsStale | Flag_CoordsStale;
    RectT<double> m_localBounds;
    mutable RectT<double> m_screenBounds;

private:
    tAffineTransform<double> m_transform;
    std::vector<std::unique_ptr<cClipShape>> m_shapes;
};

} // namespace GPU
} // namespace Qorva
