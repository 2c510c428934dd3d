// The vector draw passes of a viewport, as decorations call them. The viewport
// implements them with OpenGL; tests record the calls.
#pragma once

#include "pixels/base/Geometry.h"

#include <QColor>

namespace Qorva {
namespace GPU {

class DrawPasses
{
public:
    virtual ~DrawPasses() = default;
    // strip: the points joined in order; otherwise taken in pairs.
    virtual void Draw_LineOverlay(const PointT<float>* points, int count, bool strip, const QColor& color,
                                  int lineStyle, double width) = 0;
    virtual void Draw_LineAnts(const PointT<float>* points, int count, bool strip, const QColor& color) = 0;
    virtual void Draw_LineContrast(const PointT<float>* points, int count, bool strip, int lineStyle,
                                   double width) = 0;
    virtual void Draw_RectOverlay(const PointT<float>* corners, const QColor& color) = 0;
    // A fan from the centre through the arc points.
    virtual void Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* points, int count,
                                 const QColor& color) = 0;
    virtual void Draw_DotsOverlay(const PointT<float>* points, int count, const QColor& color,
                                  double size) = 0;
    virtual void Draw_DotsContrast(const PointT<float>* points, int count, double size) = 0;
};

} // namespace GPU
} // namespace Qorva
