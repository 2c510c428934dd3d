// Helpers shared by the view tools.
#include "DataView/ImageWindow/ViewToolSupport.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "gui/controls/ImageScale.h"
#include "raster/qt/QImageHelpers.h"

#include <cmath>

// The bundle's registration function lives in the global namespace.
static void initImageWindowCursors()
{
    // Qt registers resources linked in from a static library only when this macro is called.
    Q_INIT_RESOURCE(ImageWindowCursors);
}

namespace Qorva {
namespace DataView {

GPU::FastViewport* FastViewportOf(ViewportLink* link)
{
    // qobject_cast turns a null link into null too, so a window without such a viewport needs no
    // check by the caller.
    auto* fast = qobject_cast<GPU::FastViewportLink*>(link);
    return fast ? fast->Viewport() : nullptr;
}

ImageWindowWidget* WindowWidgetOf(const AbstractTool& tool)
{
    return dynamic_cast<ImageWindowWidget*>(tool.imageWindow);
}

GPU::FastViewport* ActiveFastViewportOf(const AbstractTool& tool)
{
    return FastViewportOf(tool.ImageWindowActiveViewport());
}

GPU::FastViewport* MasterFastViewportOf(const AbstractTool& tool)
{
    return FastViewportOf(tool.ImageWindowMasterViewport());
}

void EmitDefferedUpdateOf(const AbstractTool& tool, bool clickOperation)
{
    if (ImageWindowWidget* w = WindowWidgetOf(tool)) w->EmitDefferedUpdate(clickOperation);
}

ViewCursors LoadViewCursors()
{
    // The static initialiser runs once, on the first call, so the resources are registered before
    // the first cursor is loaded.
    static const bool registered = (initImageWindowCursors(), true);
    (void)registered;
    ViewCursors c;
    c.handOpen = DataStorage::LoadResourceCursor("HandOpen.png", -1, -1);
    c.handClose = DataStorage::LoadResourceCursor("HandClose.png", -1, -1);
    c.zoomIn = DataStorage::LoadResourceCursor("ZoomIn.png", 6, 6);
    c.zoomOut = DataStorage::LoadResourceCursor("ZoomOut.png", 6, 6);
    c.zoomNone = DataStorage::LoadResourceCursor("ZoomNone.png", 6, 6);
    return c;
}

// The result refers into cursors, which must therefore outlive its use. The 1e-6 margin makes a
// zoom that misses the end of the ladder by rounding count as the end.
const QCursor& ZoomCursor(const ViewCursors& cursors, double z, bool zoomIn)
{
    if (zoomIn) return z < ImageScale::MaxZoomIn().factor - 1e-6 ? cursors.zoomIn : cursors.zoomNone;
    return z > ImageScale::MaxZoomOut().factor + 1e-6 ? cursors.zoomOut : cursors.zoomNone;
}

GPU::FastViewport* CursorViewportOf(const AbstractTool& tool, eCursorUpdateMode mode)
{
    // Only a show stops at a hidden tool cursor; a hide goes on, so that the viewport gets its
    // arrow back.
    if (mode == CursorShow && !tool.IsToolCursorVisible()) return nullptr;
    GPU::FastViewport* v = ActiveFastViewportOf(tool);
    if (!v) return nullptr;
    if (mode == CursorHide) {
        v->setCursor(Qt::ArrowCursor);
        return nullptr;
    }
    return v;
}

bool HasImage(const GPU::FastViewport* v)
{
    if (!v) return false;
    const SizeT<int> s = v->BaseImageSize();
    return s.width > 0 && s.height > 0;
}

RectT<int> VisibleRect(const GPU::FastViewport& v)
{
    const RectT<double> r = v.ImageViewRect(nullptr, true);
    // The cast cuts towards zero, 10.7 to 10, so EndPan does not notice a pan that leaves all four
    // whole numbers unchanged.
    return RectT<int>(int(r.left), int(r.top), int(r.right), int(r.bottom));
}

void PanWithPointer(GPU::FastViewport& v, PointT<int>& last, const PointT<int>& pos)
{
    const double z = v.ImageZoom();
    const PointT<double> pivot = v.ImagePivot();
    // The pointer moves in viewport pixels and the pivot in image pixels, hence the division. At
    // zoom 2, a drag from x 100 to 110 moves the pivot by -5, and the image follows the pointer to
    // the right.
    v.SetImagePivot(PointT<double>(pivot.x + (last.x - pos.x) / z, pivot.y + (last.y - pos.y) / z), true);
    last = pos;
}

void EndPan(AbstractTool& tool, RectT<int>& pressRect)
{
    GPU::FastViewport* v = ActiveFastViewportOf(tool);
    if (v && VisibleRect(*v) != pressRect) {
        EmitDefferedUpdateOf(tool, false);
        pressRect = RectT<int>(0, 0, 0, 0);
    }
    tool.UpdateCursor(CursorShow);
}

bool ZoomStepAbout(GPU::FastViewport& v, const PointT<double>& p, bool zoomIn)
{
    const double z = v.ImageZoom();
    const ImageScale current(z);
    const double next = (zoomIn ? current.ZoomIn() : current.ZoomOut()).factor;
    if (std::fabs(next - z) < 1e-6) return false;
    const PointT<double> q = v.Viewport2Image(p);
    const PointT<double> c = v.ImagePivot();
    // Solves (q - pivot) * next = (q - c) * z, so q keeps its distance from the pivot on screen.
    // With q 100, c 60 and a zoom from 1 to 2, the pivot is 80: 40 * 1 equals 20 * 2.
    const PointT<double> pivot(q.x + (c.x - q.x) * z / next, q.y + (c.y - q.y) * z / next);
    v.SetImagePivotZoom(pivot, next, true);
    return true;
}

void ZoomStepOf(AbstractTool& tool, const PointT<double>& p, bool zoomIn, bool clickOperation)
{
    GPU::FastViewport* v = ActiveFastViewportOf(tool);
    if (!v || !ZoomStepAbout(*v, p, zoomIn)) return;
    EmitDefferedUpdateOf(tool, clickOperation);
    // Comes after the step because ZoomCursor depends on the new zoom, which may have reached the
    // end of the ladder.
    tool.UpdateCursor(CursorShow);
}

} // namespace DataView
} // namespace Qorva
