// The point-picking tool of the Selection Bucket, Magic Wand and Local Run:
// reports left clicks inside the image with the cursor of the current entry.
#pragma once

#include "document/viewapi/AbstractTool.h"

#include <QCursor>
#include <QObject>
#include <QPoint>

namespace Qorva {
namespace Document {
namespace Filters {

class ToolCanvas;

// GUI thread only.
class PointTool : public QObject, public DataView::AbstractTool
{
    Q_OBJECT

public:
    PointTool();
    ~PointTool() override;

    // Stores the cursor and shows it when the tool is on a viewport.
    void setCursor(const QCursor& cursor);
    const QCursor& cursor() const { return m_cursor; }

    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;
    void OnMousePress(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool& accepted, unsigned long time,
                      const DataView::TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                        Qt::MouseButton button, bool& accepted, unsigned long time,
                        const DataView::TabletInfo* tablet) override;

signals:
    void pointSelected(QPoint pt, bool pressed);

private:
    ToolCanvas* canvas() const;
    void report(const PointT<int>& p, bool pressed, bool& accepted);

    QCursor m_cursor;
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
