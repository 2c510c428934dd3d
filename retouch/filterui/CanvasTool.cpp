/*
 * Attaches two decorations to the master viewport's canvas while a tool is on a window, and swaps
 * the system cursor for them. Connecting sets the shapes' place and visibility before attaching
 * them; enter and leave events then go through placeShapes and UpdateCursor, and disconnecting
 * detaches both and restores the arrow. The canvas is looked up anew on each use, so every caller
 * here copes with a null one.
 */
#include "retouch/filterui/CanvasTool.h"

#include "retouch/filterui/ToolCanvas.h"

#include <QWidget>

namespace Qorva {
namespace Document {
namespace Filters {

CanvasTool::CanvasTool() = default;

CanvasTool::~CanvasTool() = default;

std::vector<PointT<double>> CanvasTool::crosshair(int arm)
{
    // With arm 5 the horizontal runs from -5 to 0 and from 1 to 6, leaving x 0 to 1 to the
    // vertical, which runs unbroken from -5 to 6.
    return {PointT<double>(-arm, 0),    PointT<double>(0, 0),    PointT<double>(1, 0),
            PointT<double>(arm + 1, 0), PointT<double>(0, -arm), PointT<double>(0, arm + 1)};
}

void CanvasTool::rebuildShape(GPU::Decoration& shape, const std::function<void(GPU::Decoration&)>& draw)
{
    // A copy, not a reference, so the place survives whatever the rebuild does to the shape's
    // transform.
    const tAffineTransform<double> kept = shape.Transform();
    shape.BeginConstruct(DataView::Effect_Contrast, 1.0f, true, 4);
    draw(shape);
    shape.EndConstruct();
    shape.SetTransform(kept);
    shape.SetVisible(false);
}

ToolCanvas* CanvasTool::canvas() const
{
    return canvasOf(ImageWindowMasterViewport());
}

bool CanvasTool::hasImage() const
{
    const ToolCanvas* c = canvas();
    if (!c) return false;
    const SizeT<int> size = c->BaseImageSize();
    return size.width > 0 && size.height > 0;
}

void CanvasTool::connectShapes(ToolCanvas& c)
{
    c.ConnectDecoration(&m_cursorShape);
    c.ConnectDecoration(&m_markShape);
}

void CanvasTool::hideSystemCursor(bool hide)
{
    const ToolCanvas* c = canvas();
    if (QWidget* w = c ? c->CanvasWidget() : nullptr) w->setCursor(hide ? Qt::BlankCursor : Qt::ArrowCursor);
}

void CanvasTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    ToolCanvas* c = canvas();
    if (!c) return;
    // A pointer already inside sends no new enter event, so connecting does that event's work
    // here.
    if (c->CursorInside()) {
        placeShapes(c->CursorPos());
        UpdateCursor(DataView::CursorShow);
    } else {
        UpdateCursor(DataView::CursorHide);
    }
    connectShapes(*c);
}

void CanvasTool::OnDisconnectImageWindow()
{
    if (ToolCanvas* c = canvas()) {
        for (GPU::Decoration* shape : {&m_cursorShape, &m_markShape})
            if (c->IsDecorationConnected(shape)) c->DisconnectDecoration(shape);
        hideSystemCursor(false);
    }
    // Outside the canvas check, so the shapes end up hidden even when the canvas is already gone.
    m_cursorShape.SetVisible(false);
    m_markShape.SetVisible(false);
    AbstractTool::OnDisconnectImageWindow();
}

void CanvasTool::OnEnterEvent(const PointT<int>& p)
{
    placeShapes(p);
    UpdateCursor(DataView::CursorShow);
}

void CanvasTool::OnLeaveEvent(const PointT<int>&)
{
    UpdateCursor(DataView::CursorHide);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
