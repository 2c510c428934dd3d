// The canvas of the GL viewport.
#include "retouch/filterui/ToolCanvas.h"

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/GPU/Viewport/FastViewportLink.h"

#include <QCursor>
#include <QObject>

namespace Qorva {
namespace Document {
namespace Filters {

// Gives the tools one interface to a viewport: its widget, zoom, coordinate conversion and
// decorations. The cursor queries are built on CanvasWidget, and the rest is forwarded to the GL
// viewport by an adapter. canvasOf finds or creates that adapter for a link.
ToolCanvas::~ToolCanvas() = default;

PointT<int> ToolCanvas::CursorPos() const
{
    const QWidget* widget = CanvasWidget();
    if (!widget) return PointT<int>(0, 0);
    const QPoint p = widget->mapFromGlobal(QCursor::pos());
    // The position is relative to the widget and may be negative or beyond its size. Without a
    // widget it is (0, 0), which looks the same as a real corner position, so use CursorInside to
    // tell whether the cursor is over the canvas.
    return PointT<int>(p.x(), p.y());
}

bool ToolCanvas::CursorInside() const
{
    const QWidget* widget = CanvasWidget();
    if (!widget) return false;
    return widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

namespace {

// Lives as a child of the viewport's link, so that it goes with the viewport.
class FastViewportCanvas : public QObject, public ToolCanvas
{
public:
    FastViewportCanvas(GPU::FastViewportLink* link, GPU::FastViewport* viewport)
        : QObject(link), m_viewport(viewport)
    {
        setObjectName(QStringLiteral("LarkfenToolCanvas"));
    }

    QWidget* CanvasWidget() const override { return m_viewport; }
    double ImageZoom() const override { return m_viewport->ImageZoom(); }
    SizeT<int> BaseImageSize() const override { return m_viewport->BaseImageSize(); }
    PointT<double> Viewport2Image(const PointT<double>& p) const override
    {
        return m_viewport->Viewport2Image(p);
    }
    PointT<int> Viewport2Image(const PointT<int>& p) const override { return m_viewport->Viewport2Image(p); }
    PointT<double> Image2Viewport(const PointT<double>& p) const override
    {
        return m_viewport->Image2Viewport(p);
    }
    PointT<int> Image2Viewport(const PointT<int>& p) const override { return m_viewport->Image2Viewport(p); }
    void ConnectDecoration(GPU::Decoration* decoration) override
    {
        m_viewport->Connect(decoration, GPU::InsertAfter, nullptr);
    }
    void DisconnectDecoration(GPU::Decoration* decoration) override { m_viewport->Disconnect(decoration); }
    bool IsDecorationConnected(const GPU::Decoration* decoration) const override
    {
        return m_viewport->IsConnected(decoration);
    }

private:
    // Not owned, and not null, since canvasOf checks it before creating the adapter.
    GPU::FastViewport* m_viewport;
};

} // namespace

ToolCanvas* canvasOf(DataView::ViewportLink* link)
{
    if (!link) return nullptr;
    // A link that implements the interface itself is used directly, without an adapter.
    if (ToolCanvas* own = dynamic_cast<ToolCanvas*>(link)) return own;
    auto* fast = qobject_cast<GPU::FastViewportLink*>(link);
    if (!fast || !fast->Viewport()) return nullptr;
    // Reuses the adapter from an earlier call, so repeated calls don't pile up children. The class
    // has no Q_OBJECT macro, hence dynamic_cast and not qobject_cast.
    for (QObject* child : fast->children())
        if (auto* canvas = dynamic_cast<FastViewportCanvas*>(child)) return canvas;
    // The link becomes the parent and deletes the adapter, so callers must not delete the result
    // or keep it longer than the link.
    return new FastViewportCanvas(fast, fast->Viewport());
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
