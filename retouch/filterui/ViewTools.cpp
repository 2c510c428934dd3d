// The hand and zoom tools: until the image window's own view tools are in
// the tree, tools that show the view's cursor for the two palette entries.
#include "retouch/filterui/ViewTools.h"

#include "retouch/filterui/ToolCanvas.h"

#include <QWidget>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

class CursorOnlyTool : public DataView::AbstractTool
{
public:
    explicit CursorOnlyTool(Qt::CursorShape shape) : m_shape(shape) {}
    void UpdateCursor(DataView::eCursorUpdateMode mode) override
    {
        ToolCanvas* c = canvasOf(ImageWindowMasterViewport());
        if (QWidget* w = c ? c->CanvasWidget() : nullptr)
            w->setCursor(mode == DataView::CursorHide ? Qt::ArrowCursor : m_shape);
    }

private:
    Qt::CursorShape m_shape;
};

} // namespace

std::unique_ptr<DataView::AbstractTool> makeHandTool()
{
    return std::unique_ptr<DataView::AbstractTool>(new CursorOnlyTool(Qt::OpenHandCursor));
}

std::unique_ptr<DataView::AbstractTool> makeZoomTool()
{
    return std::unique_ptr<DataView::AbstractTool>(new CursorOnlyTool(Qt::CrossCursor));
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
