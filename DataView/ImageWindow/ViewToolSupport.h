// What the view tools of this library need beyond the tool interface: the
// GL viewports behind the window's links, the window widget itself, the
// cursors of the hand and zoom tools, the hand's pan and the zoom step about
// a point.
#pragma once

#include "document/viewapi/AbstractTool.h"

#include <QCursor>

namespace Qorva {
namespace GPU {
class FastViewport;
}
namespace DataView {

class ImageWindowWidget;

// The GL viewport behind a link; null for a link of another kind.
GPU::FastViewport* FastViewportOf(ViewportLink* link);
// The tool's window as the widget of this library; null for another window.
ImageWindowWidget* WindowWidgetOf(const AbstractTool& tool);
GPU::FastViewport* ActiveFastViewportOf(const AbstractTool& tool);
GPU::FastViewport* MasterFastViewportOf(const AbstractTool& tool);
// The window's deferred update, when the window is the widget.
void EmitDefferedUpdateOf(const AbstractTool& tool, bool clickOperation);

// The active viewport whose cursor the tool is to set for the update; null when
// there is nothing more to do: no viewport, a show while the tool's cursor is
// hidden, or a hide (the viewport then already shows the arrow).
GPU::FastViewport* CursorViewportOf(const AbstractTool& tool, eCursorUpdateMode mode);
// True when the viewport exists and shows an image of some size.
bool HasImage(const GPU::FastViewport* v);
// The part of the image the viewport shows, in whole image pixels (truncated).
RectT<int> VisibleRect(const GPU::FastViewport& v);

// A step of the hand: moves the image with the pointer from last to pos and
// makes pos the last point.
void PanWithPointer(GPU::FastViewport& v, PointT<int>& last, const PointT<int>& pos);
// The end of the hand's drag: the window's deferred update when the visible
// part is no longer what it was at the press (pressRect is then cleared), and
// the tool's cursor anew.
void EndPan(AbstractTool& tool, RectT<int>& pressRect);

// The five cursors of the hand and zoom tools; each tool loads its own, as
// cursors hold pixmaps that must not outlive the application object.
struct ViewCursors
{
    QCursor handOpen, handClose, zoomIn, zoomOut, zoomNone;
};
ViewCursors LoadViewCursors();
// The zoom cursor for zoom z, or the no-zoom one at the end of the ladder.
const QCursor& ZoomCursor(const ViewCursors& cursors, double z, bool zoomIn);

// One zoom step of viewport v about the viewport point p, keeping the image
// point under p in place. False when the zoom is already at the end of the
// ladder.
bool ZoomStepAbout(GPU::FastViewport& v, const PointT<double>& p, bool zoomIn);
// That step on the tool's active viewport; when it zoomed, the window's
// deferred update and the tool's cursor anew.
void ZoomStepOf(AbstractTool& tool, const PointT<double>& p, bool zoomIn, bool clickOperation);

} // namespace DataView
} // namespace Qorva
