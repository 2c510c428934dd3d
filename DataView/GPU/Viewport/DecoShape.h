// The vector shapes of a decoration: each keeps its geometry in the
// decoration's local coordinates, its viewport coordinates computed through
// the decoration's transform, paints itself with the viewport's passes and
// answers hit tests on a local point.
#pragma once

#include "DataView/GPU/Viewport/DrawEffect.h"
#include "DataView/GPU/Viewport/ShapeGeometry.h"

#include "pixels/base/Region.h"

#include <QColor>

#include <vector>

namespace Qorva {
namespace GPU {

class DrawPasses;
class FastViewport;

// The look a shape takes from its decoration's defaults when drawn.
struct sShapeStyle
{
    DataView::DrawEffect effect = DataView::Effect_Overlay;
    float opacity = 1.0f;
    QColor color = Qt::black;
    int lineStyle = 0x1ffff;
    double lineWidth = 1.0;
};

class cDecoShape
{
public:
    enum eKind
    {
        Kind_Dots = 1,
        Kind_Line = 2,
        Kind_Lines = 3,
        Kind_Polyline = 4,
        Kind_Area = 5,
        Kind_Pie = 6,
        Kind_Image = 7,
    };

    cDecoShape(int identifier, bool visible, const sShapeStyle& style)
        : id(identifier), visible(visible), style(style)
    {
    }
    virtual ~cDecoShape() = default;

    virtual int Type() const = 0;
    // Empty when invisible.
    virtual RectT<double> LocalBounds() const = 0;
    // Appends the identifier when hit; only negative identifiers take part.
    virtual void HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const = 0;
    virtual void CalcScreenCoord(const Shape::Transform& t) = 0;
    virtual void Paint(DrawPasses& passes) const = 0;
    // Painting inside a viewport's frame; vector shapes only need the passes.
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& frame);
    // Image shapes: drop colour-converted textures (true when some were),
    // whether GL textures are held, and their release.
    virtual bool MarkFullDirty() { return false; }
    virtual bool IsResourcesGPU() const { return false; }
    virtual void CleanupGPU() {}

    int id;
    bool visible;
    sShapeStyle style;

protected:
    bool Hittable() const { return visible && id < 0; }
    // Effects 2 and 7: the line colour with its alpha times the opacity.
    QColor OverlayColor() const;
    bool IsOverlay() const
    {
        return style.effect == DataView::Effect_Overlay || style.effect == DataView::Effect_OverlayTop;
    }
};

// Dots, a line, line segments in pairs or a polyline: a list of points.
class cShapePoints : public cDecoShape
{
public:
    cShapePoints(eKind kind, const Shape::Points& points, int identifier, bool visible,
                 const sShapeStyle& style);
    int Type() const override { return m_kind; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const override;
    void CalcScreenCoord(const Shape::Transform& t) override;
    void Paint(DrawPasses& passes) const override;
    void SetPoints(const Shape::Points& points);
    const Shape::Points& Points() const { return m_points; }
    const std::vector<PointT<float>>& Screen() const { return m_screen; }

private:
    bool Degenerate() const;

    eKind m_kind;
    Shape::Points m_points;
    std::vector<PointT<float>> m_screen;
};

class cShapeArea : public cDecoShape
{
public:
    // right and bottom exclusive.
    cShapeArea(const RectT<double>& area, bool filled, int identifier, bool visible, const sShapeStyle& style)
        : cDecoShape(identifier, visible, style), area(area), filled(filled)
    {
    }
    int Type() const override { return Kind_Area; }
    RectT<double> LocalBounds() const override { return visible ? area : RectT<double>(); }
    void HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const override;
    void CalcScreenCoord(const Shape::Transform& t) override;
    void Paint(DrawPasses& passes) const override;

    RectT<double> area;
    bool filled;
    std::array<PointT<float>, 5> screen{};
};

class cShapePie : public cDecoShape
{
public:
    cShapePie(const Shape::sPie& pie, int identifier, bool visible, const sShapeStyle& style)
        : cDecoShape(identifier, visible, style), pie(pie)
    {
    }
    int Type() const override { return Kind_Pie; }
    RectT<double> LocalBounds() const override { return visible ? Shape::PieBounds(pie) : RectT<double>(); }
    void HitTest(const PointT<double>& p, int type, std::vector<int>& ids) const override;
    void CalcScreenCoord(const Shape::Transform& t) override;
    void Paint(DrawPasses& passes) const override;

    Shape::sPie pie;
    Shape::sPieScreen screen;
};

} // namespace GPU
} // namespace Qorva
