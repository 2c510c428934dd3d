// The point-picking tool.
#include "retouch/filterui/PointTool.h"

#include "raster/qt/QImageHelpers.h"
#include "retouch/filterui/ToolCanvas.h"

#include <QWidget>

namespace Qorva {
namespace Document {
namespace Filters {

// Shows a settable cursor over the canvas widget and reports left presses and releases as image
// pixels through pointSelected. Both mouse handlers filter the button and pass on to report, which
// does the conversion and the bounds check. The cursor is applied on connecting and replaced by
// the arrow on disconnecting.
PointTool::PointTool() : m_cursor(DataStorage::LoadResourceCursor("EyeDrop_32x32.png", 0, 16)) {}

PointTool::~PointTool() = default;

ToolCanvas* PointTool::canvas() const
{
    return canvasOf(ImageWindowMasterViewport());
}

void PointTool::setCursor(const QCursor& cursor)
{
    m_cursor = cursor;
    if (canvas()) UpdateCursor(DataView::CursorShow);
}

void PointTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    ToolCanvas* c = canvas();
    QWidget* widget = c ? c->CanvasWidget() : nullptr;
    if (!widget) return;
    if (mode == DataView::CursorHide)
        widget->setCursor(Qt::ArrowCursor);
    else
        widget->setCursor(m_cursor);
}

void PointTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    // The base class goes first, so that canvas() can find the new viewport.
    AbstractTool::OnConnectImageWindow(window);
    UpdateCursor(DataView::CursorShow);
}

void PointTool::OnDisconnectImageWindow()
{
    // The arrow is put back while the viewport is still attached; afterwards the widget might not
    // be reachable.
    UpdateCursor(DataView::CursorHide);
    AbstractTool::OnDisconnectImageWindow();
}

void PointTool::report(const PointT<int>& p, bool pressed, bool& accepted)
{
    const ToolCanvas* c = canvas();
    if (!c) return;
    const SizeT<int> size = c->BaseImageSize();
    if (size.width < 1 || size.height < 1) return;
    // A click beside a non-empty image is accepted too, but emits nothing. For a width of 100 the
    // valid x runs from 0 to 99.
    accepted = true;
    const PointT<int> image = c->Viewport2Image(p);
    if (image.x >= 0 && image.y >= 0 && image.x < size.width && image.y < size.height)
        emit pointSelected(QPoint(image.x, image.y), pressed);
}

void PointTool::OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                             Qt::MouseButton, bool& accepted, unsigned long, const DataView::TabletInfo*)
{
    if (buttons != Qt::LeftButton) return;
    report(p, true, accepted);
}

void PointTool::OnMouseRelease(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers,
                               Qt::MouseButton button, bool& accepted, unsigned long,
                               const DataView::TabletInfo*)
{
    // On a release the button that changed is tested, because the set of held buttons no longer
    // contains it.
    if (button != Qt::LeftButton) return;
    report(p, false, accepted);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
