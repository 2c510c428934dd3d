// What the canvas tools need of the viewport they draw on: the image and view
// coordinate maps, the zoom and image size, the widget whose mouse cursor they
// set, and the connection of their decorations. The workspace's viewport
// interface carries none of this, since it is free of widgets; the tools reach
// it through this interface, answered by the GL viewport (or by any viewport
// link that implements it itself).
#pragma once

#include "pixels/base/Geometry.h"

class QWidget;

namespace Qorva {
namespace DataView {
class ViewportLink;
}
namespace GPU {
class Decoration;
}
namespace Document {
namespace Filters {

// GUI thread only.
class ToolCanvas
{
public:
    virtual ~ToolCanvas();

    virtual QWidget* CanvasWidget() const = 0;
    virtual double ImageZoom() const = 0;
    virtual SizeT<int> BaseImageSize() const = 0;
    virtual PointT<double> Viewport2Image(const PointT<double>& p) const = 0;
    virtual PointT<int> Viewport2Image(const PointT<int>& p) const = 0;
    virtual PointT<double> Image2Viewport(const PointT<double>& p) const = 0;
    virtual PointT<int> Image2Viewport(const PointT<int>& p) const = 0;
    // Over everything, after the decorations of the same priority.
    virtual void ConnectDecoration(GPU::Decoration* decoration) = 0;
    virtual void DisconnectDecoration(GPU::Decoration* decoration) = 0;
    virtual bool IsDecorationConnected(const GPU::Decoration* decoration) const = 0;

    // The cursor position in the widget's coordinates, and whether it lies
    // inside the widget.
    PointT<int> CursorPos() const;
    bool CursorInside() const;
};

// The canvas of a viewport link: the link itself when it implements the
// interface, else the GL viewport behind it; null for anything else.
ToolCanvas* canvasOf(DataView::ViewportLink* link);

} // namespace Filters
} // namespace Document
} // namespace Qorva
