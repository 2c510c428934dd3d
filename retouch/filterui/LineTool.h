// The polyline tool of Linear Retouch: a drag lays vertices along the path,
// Shift makes straight segments and keeps the line open for further clicks,
// and the end of the line hands it to the filter.
#pragma once

#include "retouch/filterui/CanvasTool.h"

#include <QObject>

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

class ToolCanvas;

// GUI thread only.
class LineTool : public CanvasTool
{
    Q_OBJECT

public:
    // A drag adds vertices only while the list is shorter than this.
    static constexpr std::size_t kMaxDragVertices = 10240;
    // A drag vertex needs a move of at least this many whole pixels.
    static constexpr int kMinStep = 5;

    LineTool();
    ~LineTool() override;

    void MakeLine();
    void SetCursorPos(const PointT<int>& p);
    // The vertices of the open or last line, in whole image pixels.
    const std::vector<PointT<int>>& vertices() const { return m_vertices; }
    bool isDrawing() const { return m_drawing; }
    bool isPressed() const { return m_pressed; }

    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnEnterEvent(const PointT<int>& p) override;
    void OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& accepted, unsigned long time,
                      const DataView::TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& accepted, unsigned long time,
                        const DataView::TabletInfo* tablet) override;
    void OnMouseMove(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     bool& accepted, unsigned long time, const DataView::TabletInfo* tablet) override;
    void OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& accepted,
                      unsigned long time) override;

    const GPU::Decoration& line() const { return m_markShape; }

signals:
    void drawed_on();
    void drawed_off();

private:
    void placeShapes(const PointT<int>& p) override;
    void CreateCursorShape();
    void CreateLine();
    void endLine();

    PointT<double> m_current{0.0, 0.0};
    bool m_pressed = false;
    std::vector<PointT<int>> m_vertices;
    bool m_drawing = false;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
