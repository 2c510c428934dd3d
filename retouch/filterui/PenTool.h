// The brush of the retouching filter's five brush entries: draws the brush
// outline instead of the system cursor, turns left-button strokes into the
// filter's stroke records, and for the two brushes that copy image data lets
// the user pick the source with Alt and marks the source while painting.
#pragma once

#include "retouch/filter/Larkfen.h"
#include "retouch/filterui/CanvasTool.h"

#include <QObject>

namespace Qorva {
namespace Document {
namespace Filters {

class LarkfenUI;
class ToolCanvas;

// GUI thread only. Shapes of both decorations are in viewport pixels around
// (0, 0); a translation to the cursor places them.
class PenTool : public CanvasTool
{
    Q_OBJECT

public:
    PenTool();
    ~PenTool() override;

    // The receiver of the records; set once by the filter.
    void setData(LarkfenUI* filter) { m_filter = filter; }
    // Limited to 1..1000; rebuilds the outline; returns the size.
    int setPenSize(int size);
    int penSize() const { return m_size; }
    // Sizes the outline for the size, hardness and zoom.
    void MakeCursor();
    // The source cursor as a crosshair of the arm length, with the circle of
    // that radius when asked.
    void makePointCursor(int arm, bool circle);
    void SetCursorPos(const PointT<int>& p);

    void OnDisconnectImageWindow() override;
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
    void OnKeyPress(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& accepted,
                    unsigned long time) override;
    void OnKeyRelease(unsigned key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& accepted,
                      unsigned long time) override;

    const GPU::Decoration& outline() const { return m_cursorShape; }
    // The clone source marker.
    const GPU::Decoration& sourceCursor() const { return m_markShape; }
    bool isPenDown() const { return m_penDown; }
    bool isPicking() const { return m_picking; }

    // Written by the filter, which calls MakeCursor afterwards.
    float hardness = 0.f;
    // The brush copies image data (Varisel Brush, Clone Stamp).
    bool sourceMode = false;
    // The outline shows the hard core as a second circle (Clone Stamp).
    bool innerCircle = false;

private:
    void placeShapes(const PointT<int>& p) override;
    void CreateCursor();
    void CreatePointCursor();
    void send(Larkfen::eNodePhase phase, const PointT<double>& at, const PointT<double>& from);

    LarkfenUI* m_filter = nullptr;
    PointT<double> m_previous{0.0, 0.0};
    PointT<double> m_lastStrokeEnd{0.0, 0.0};
    bool m_hasStrokeEnd = false;
    bool m_penDown = false;
    int m_size = 10;
    bool m_picking = false;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
