// What the brush, line and patch tools share: the two shapes they draw over
// the image instead of the system cursor (the shape at the pointer and the
// tool's second shape: the clone source marker, the polyline or the patch
// preview), their connection to the master viewport while the tool is on a
// window, and the system cursor hidden while the pointer shape shows.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "document/viewapi/AbstractTool.h"

#include <QObject>

#include <functional>
#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

class ToolCanvas;

// A whole turn for the shapes' circles: 2 pi at float precision.
inline constexpr double kFullCircle = 6.2831854820251465;

// GUI thread only.
class CanvasTool : public QObject, public DataView::AbstractTool
{
    Q_OBJECT

public:
    ~CanvasTool() override;

    // The shape at the pointer.
    const GPU::Decoration& cursorShape() const { return m_cursorShape; }

    // Puts both shapes over the viewport; with the pointer inside it they
    // stand at the pointer and show, otherwise they hide.
    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    // Takes both shapes off the viewport and gives the viewport its arrow back.
    void OnDisconnectImageWindow() override;
    // The shapes move to the pointer and show.
    void OnEnterEvent(const PointT<int>& p) override;
    void OnLeaveEvent(const PointT<int>& p) override;

protected:
    CanvasTool();

    // The three segments of a crosshair of arm length around (0, 0), as
    // point pairs for the shapes' lines.
    static std::vector<PointT<double>> crosshair(int arm);
    // Builds shape anew as a contrast shape of the items draw adds; the shape
    // keeps its place and stays hidden until the tool shows it.
    static void rebuildShape(GPU::Decoration& shape, const std::function<void(GPU::Decoration&)>& draw);

    // The master viewport's canvas; null without a window or a GL viewport.
    ToolCanvas* canvas() const;
    // A canvas showing an image of at least one pixel.
    bool hasImage() const;
    // Puts both shapes over the viewport.
    void connectShapes(ToolCanvas& canvas);
    // Moves the shapes to the pointer at viewport point p.
    virtual void placeShapes(const PointT<int>& p) = 0;
    // The viewport's system cursor: blank while the pointer shape stands in
    // for it, else the arrow.
    void hideSystemCursor(bool hide);

    // Viewport pixels, placed by its transform.
    GPU::Decoration m_cursorShape;
    GPU::Decoration m_markShape;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
