// The patch and spot tool: its outline, the patch preview and the points.
#include "retouch/filterui/PatchTool.h"

#include "color/planes/PixelPlane.h"
#include "retouch/filterui/ToolCanvas.h"

#include <QColor>

namespace Qorva {
namespace Document {
namespace Filters {

namespace {

// Draws the tool's two decorations and turns left-button presses and releases into pointSelected
// signals in image pixels. m_cursorShape holds the outline and m_markShape the patch preview, and
// m_previewShown decides which of them is visible. The constructor builds both hidden, and later
// calls address their parts by the ids below, so an id has to match between drawing and update.
// Mouse moves and zoom changes touch only the shared transform, while a new size or mode goes
// through MakeCursor.
constexpr int kSquareId = 1;
constexpr int kCrossId = 3;
constexpr int kCircleId = 4;
// These ids belong to the second decoration, so the value 1 may repeat without clashing with the
// square.
constexpr int kPreviewFrameId = 1;
constexpr int kPreviewImageId = 2;

} // namespace

PatchTool::PatchTool()
{
    CreateCursor();
}

PatchTool::~PatchTool() = default;

void PatchTool::CreateCursor()
{
    const double s = m_size;
    m_cursorShape.BeginConstruct(DataView::Effect_Contrast, 1.0f, true, 4);
    m_cursorShape.DrawArea(0, 0, s - 1, s - 1, false, true, kSquareId);
    const std::vector<PointT<double>> cross = crosshair(4);
    m_cursorShape.DrawLines(cross.data(), cross.size(), false, kCrossId);
    m_cursorShape.DrawPie(PointT<double>(0, 0), s / 2, 1, 0, kFullCircle, false, false, kCircleId);
    m_cursorShape.EndConstruct();
    m_cursorShape.SetVisible(false);

    m_markShape.BeginConstruct(DataView::Effect_Overlay, 0.7f, true, 2);
    m_markShape.SetLineColor(Qt::white);
    m_markShape.SetLineStyle(0x17777);
    m_markShape.DrawArea(0, 0, s - 1, s - 1, false, true, kPreviewFrameId);
    // The empty plane only reserves the id, so that setPixmap can later swap in a real image with
    // UpdateImage.
    m_markShape.DrawImage(DataStorage::PixelPlane(), RectT<int>(0, 0, 0, 0), PointT<double>(0, 0), true,
                          kPreviewImageId);
    m_markShape.EndConstruct();
    m_markShape.SetVisible(false);
}

void PatchTool::setCursor(bool spot, int size)
{
    // The mode is stored first because MakeCursor picks the visible parts from it.
    m_spot = spot;
    if (size > 0) {
        m_size = size;
        MakeCursor();
    }
}

void PatchTool::MakeCursor()
{
    const int s = m_size;
    m_cursorShape.BeginUpdate();
    if (m_spot) {
        // Sizes here are image pixels, before the zoom. Size 11 shows the cross alone, 30 the
        // circle alone, and 64 the circle with the cross.
        if (s > 11) {
            m_cursorShape.UpdatePie(kCircleId, PointT<double>(0, 0), s * 0.5, 1, 0, kFullCircle, false);
            m_cursorShape.UpdateVisible(kCircleId, true);
            m_cursorShape.UpdateVisible(kCrossId, s >= 64);
        } else {
            m_cursorShape.UpdateVisible(kCircleId, false);
            m_cursorShape.UpdateVisible(kCrossId, true);
        }
        m_cursorShape.UpdateVisible(kSquareId, false);
    } else {
        const double half = s * 0.5;
        // The far corner is one less than the size: size 30 gives corners at -15 and 14, and size
        // 31 gives -15.5 and 14.5.
        m_cursorShape.UpdateArea(kSquareId, -half, -half, s - half - 1, s - half - 1, false);
        m_cursorShape.UpdateVisible(kSquareId, true);
        m_cursorShape.UpdateVisible(kCrossId, false);
        m_cursorShape.UpdateVisible(kCircleId, false);
    }
    m_cursorShape.EndUpdate();
}

void PatchTool::showCurrentShape()
{
    // The two decorations exclude each other, so the outline returns as soon as the preview goes.
    m_cursorShape.SetVisible(!m_previewShown);
    m_markShape.SetVisible(m_previewShown);
}

void PatchTool::setPixmap(const DataStorage::PixelPlane* plane)
{
    m_previewShown = plane != nullptr;
    if (plane) {
        const int w = plane->width();
        const int h = plane->height();
        m_markShape.BeginUpdate();
        m_markShape.UpdateArea(kPreviewFrameId, -w / 2.0, -h / 2.0, w - w / 2.0 - 1, h - h / 2.0 - 1, false);
        m_markShape.UpdateImage(kPreviewImageId, *plane, plane->bounds(), PointT<double>(w / 2.0, h / 2.0));
        m_markShape.EndUpdate();
        // The outline takes over the width of the patch, so it has the matching size when the
        // preview is hidden again. A null plane leaves the size as it was.
        if (w != m_size) {
            m_size = w;
            MakeCursor();
        }
    }
    showCurrentShape();
}

void PatchTool::updateTransform(const PointT<int>& p)
{
    const ToolCanvas* c = canvas();
    const double zoom = c ? c->ImageZoom() : 1.0;
    // The shapes are scaled around their own origin and then moved, which keeps them centred on
    // the cursor. At zoom 2 with the cursor at x = 100, an edge at -15 lands at 70.
    const tAffineTransform<double> t =
        tAffineTransform<double>::scaling(zoom, zoom) * tAffineTransform<double>::translation(p.x, p.y);
    m_cursorShape.SetTransform(t);
    m_markShape.SetTransform(t);
}

// Serves zoom changes, which bring no position, by asking the canvas where the cursor is now.
void PatchTool::updateTransform()
{
    const ToolCanvas* c = canvas();
    if (!c || !hasImage()) return;
    updateTransform(c->CursorPos());
}

void PatchTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    if (!canvas()) return;
    // m_previewShown is left alone here, so the next show brings back the same shape.
    if (mode == DataView::CursorHide) {
        m_cursorShape.SetVisible(false);
        m_markShape.SetVisible(false);
        hideSystemCursor(false);
        return;
    }
    hideSystemCursor(true);
    showCurrentShape();
}

void PatchTool::OnImageZoom(double)
{
    updateTransform();
}

void PatchTool::placeShapes(const PointT<int>& p)
{
    updateTransform(p);
}

void PatchTool::OnMouseMove(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers, bool&,
                            unsigned long, const DataView::TabletInfo*)
{
    updateTransform(p);
}

void PatchTool::OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                             Qt::MouseButton, bool& accepted, unsigned long, const DataView::TabletInfo*)
{
    // The whole button set is compared, so a press while another button is held is ignored.
    if (buttons != Qt::LeftButton || !hasImage()) return;
    accepted = true;
    const ToolCanvas* c = canvas();
    const SizeT<int> size = c->BaseImageSize();
    // Stored even when it lies outside the image, because the release compares against it.
    m_pressPoint = c->Viewport2Image(p);
    if (m_pressPoint.x >= 0 && m_pressPoint.y >= 0 && m_pressPoint.x < size.width &&
        m_pressPoint.y < size.height)
        emit pointSelected(QPoint(m_pressPoint.x, m_pressPoint.y), true);
}

void PatchTool::OnMouseRelease(const PointT<int>& p, Qt::MouseButtons, Qt::KeyboardModifiers,
                               Qt::MouseButton button, bool& accepted, unsigned long,
                               const DataView::TabletInfo*)
{
    if (button != Qt::LeftButton || !hasImage()) return;
    accepted = true;
    const ToolCanvas* c = canvas();
    const SizeT<int> size = c->BaseImageSize();
    const PointT<int> image = c->Viewport2Image(p);
    // The comparison is in image pixels, so when zoomed in a small cursor movement within one
    // pixel still counts as a click. Such a click drops the preview and emits no release signal.
    if (image.x == m_pressPoint.x && image.y == m_pressPoint.y) {
        setPixmap(nullptr);
        return;
    }
    if (image.x >= 0 && image.y >= 0 && image.x < size.width && image.y < size.height)
        emit pointSelected(QPoint(image.x, image.y), false);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
