// The tool of the Patch Tool and the Spot Remover: an outline at the cursor in
// image pixels (a square in patch mode, a circle in spot mode), and in patch
// mode the preview of the patch picked at the press, which follows the cursor
// until the release.
#pragma once

#include "retouch/filterui/CanvasTool.h"

#include <QObject>
#include <QPoint>

namespace Qorva {
namespace DataStorage {
class PixelPlane;
}
namespace Document {
namespace Filters {

class ToolCanvas;

// GUI thread only. The shapes are in image pixels around the cursor; the
// decorations' transform scales them by the zoom and moves them to it.
class PatchTool : public CanvasTool
{
    Q_OBJECT

public:
    PatchTool();
    ~PatchTool() override;

    // Spot mode on or off; a positive size also becomes the cursor size.
    void setCursor(bool spot, int size);
    void setCursorSize(int size) { m_size = size; }
    int cursorSize() const { return m_size; }
    bool spotMode() const { return m_spot; }
    void MakeCursor();
    // The preview of the patch (null hides it).
    void setPixmap(const DataStorage::PixelPlane* plane);
    bool previewShown() const { return m_previewShown; }
    const PointT<int>& pressPoint() const { return m_pressPoint; }
    void updateTransform(const PointT<int>& p);
    void updateTransform();

    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& accepted, unsigned long time,
                      const DataView::TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& accepted, unsigned long time,
                        const DataView::TabletInfo* tablet) override;
    void OnMouseMove(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool& accepted, unsigned long time, const DataView::TabletInfo* tablet) override;

    const GPU::Decoration& preview() const { return m_markShape; }

signals:
    void pointSelected(QPoint pt, bool pressed);

private:
    void placeShapes(const PointT<int>& p) override;
    void CreateCursor();
    void showCurrentShape();

    bool m_spot = false;
    PointT<int> m_pressPoint{0, 0};
    int m_size = 30;
    bool m_previewShown = false;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
