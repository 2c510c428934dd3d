// The common base of the interactive tools that move, scale, rotate and
// shear a layer or a selection on the image window: a frame with eight
// handles and a pivot marker drawn over the master viewport, the choice of
// operation and cursor from what lies under the mouse, the drag steps with
// snapping to guides, grid, image bounds and layer rectangles, commands,
// auto-scrolling, an adaptive refresh of the result, and undo items.
#pragma once

#include "DataView/GPU/Viewport/Decoration.h"
#include "DataView/XForm/XFormTypes.h"
#include "DataView/XForm/XFormUndoItem.h"
#include "document/core/shared_ptr.h"
#include "document/viewapi/ViewTypes.h"
#include "raster/transform/tAffineTransform.h"

#include <QBasicTimer>
#include <QCursor>
#include <QObject>
#include <QPixmap>

#include <vector>

namespace Qorva {
namespace DataView {
class ImageWindowWidget;
}
namespace GPU {
class FastViewport;
}

namespace Document {

class DocumentData;
class WorkSpace;

namespace XFormUtils {

// GUI thread only. Owns its decorations, cursors and the pending undo item;
// the workspace, the document pointer and the window are the caller's. While
// attached the decorations are connected to the window's master viewport and
// the tool filters that viewport's events.
class Transform : public QObject
{
    Q_OBJECT

public:
    // Screen pixels within which a handle is hit, and the pivot marker.
    static constexpr double HandleHitDistance = 5.384615384615384;
    static constexpr double PivotHitDistance = 5.5;
    // Screen pixels within which a side of the frame is hit.
    static constexpr double EdgeHitDistance = 3.5;
    // Milliseconds between refreshes of the result at first.
    static constexpr int InitialUpdateInterval = 32;

    Transform(WorkSpace* workspace, shared_ptr<DocumentData>& document, const sXFromLParam& parameters,
              bool cornerMarks);
    ~Transform() override;

    // Attaches to the window (connecting decorations, cursor and event
    // filter) or, with null, detaches.
    virtual void InitContentViewport(DataView::ImageWindowWidget* window);
    virtual void Cleanup(bool) {}
    virtual void ChangeRestrictMode(eXFormMode mode);
    // Picks the mode and the cursor for the mouse at a screen point.
    virtual void UpdateTransformModeByMouse(const PointT<int>& screen);
    void UpdateTransformModeByMouse();
    void TransformModeCursor(const PointT<int>& screen);
    virtual void UpdateDecorations();
    virtual void UpdatePivotDecorations();
    // Whether a move at the point would cut the contents out; no here.
    virtual bool CanCutMode(const PointT<int>& screen) const;

    void UpdateContentRect(const RectT<double>& rect);
    void ResetPivot();
    void RunCommand(const sXFromLParam& command, bool);
    void UpdateShape(const PointT<double>& value);
    // Hands a copy of the pending item to PushUndoItem when it records a change.
    void LocalCommit();
    void SetUpdateXFormTimer(bool on);
    void SetAutoScrollTimer(bool on);

    // The drag step from the press state and position to the mouse.
    void UpdateShapeByMouse(const PointT<int>& screen);
    void UpdateShapeByMouse();
    void ForceRefreshPressPos();

    // Snapping through the window's assistant, less the user's nudge.
    PointT<double> SnapToGuides(const PointT<double>& p) const;
    PointT<double> SnapToGuides(const std::vector<PointT<double>>& points) const;
    PointT<double> SnapToGuides(const RectT<double>& rect) const;
    void BeginSnapping();
    void ResetSnapShift();
    void EndSnapping();
    // One wheel step (120) moves the nudge by a pixel on the axis that snapped.
    void CreateSnapShift(int wheelDelta, bool horizontal);
    void SetSnapPoints(const std::vector<PointT<double>>& points);
    void HandlesToSnapPoints();
    virtual bool CanSnap() const;
    virtual DataView::eSnapMode GetSnapMode() const;

    // Applies the edited state to the result; final after a command.
    virtual void UpdateResult(bool final) = 0;
    virtual void ApplyUndoItem(XFormUndoItem* item, bool) = 0;
    // Takes an item made on the heap.
    virtual void PushUndoItem(XFormUndoItem* item) = 0;
    virtual void PrepareCommand(bool) = 0;

    // The refresh interval after one refresh that took elapsed milliseconds.
    void AdaptUpdateInterval(qint64 elapsedMs);

    eXFormMode Mode() const { return m_mode; }
    eXFormMode RestrictMode() const { return m_parameters.mode; }
    const sXFromState& EditedState() const { return m_edited; }
    const RectT<double>& ContentRect() const { return m_contentRect; }
    const PointT<double>& PivotOffset() const { return m_pivotOffset; }
    const PointT<double>& Handle(int index) const { return m_handles[index]; }
    const PointT<double>& SnapNudge() const { return m_snapNudge; }
    const PointT<int>& SnapIndicator() const { return m_snapIndicator; }
    int UpdateInterval() const { return m_updateInterval; }
    bool IsUpdateTimerActive() const { return m_updateTimer.isActive(); }
    bool IsAutoScrollActive() const { return m_autoScrollTimer.isActive(); }
    const XFormUndoItem& PendingUndoItem() const { return m_undoItem; }
    int CursorKey() const { return m_cursorKey; }
    // The cursor last given to the viewport.
    const QCursor& CurrentCursor() const { return m_currentCursor; }
    DataView::ImageWindowWidget* Window() const { return m_window; }
    GPU::FastViewport* Viewport() const { return m_viewport; }
    const GPU::Decoration& FrameDecoration() const { return m_frame; }
    const GPU::Decoration& HandleDecoration(int k) const { return m_handleDecorations[k]; }
    const GPU::Decoration& PivotDecoration() const { return m_pivotDecoration; }
    // The transform of the frame decoration: contents to screen.
    const tAffineTransform<double>& ScreenTransform() const { return m_screenTransform; }

    // The handle for a mode's handle bits (8, the pivot marker, for none).
    static int HandleOfMode(eXFormMode mode);
    static int HandleCode(int index);

signals:
    void MenuActionStateChanged(int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override = 0;
    void timerEvent(QTimerEvent* event) override;

    // The cursor for a key; set on the viewport only when the key changes.
    void setCursor(int key, const QCursor& cursor);

    WorkSpace* m_workspace;
    shared_ptr<DocumentData>& m_document;
    sXFromLParam m_parameters;
    DataView::ImageWindowWidget* m_window = nullptr;
    GPU::FastViewport* m_viewport = nullptr;
    bool m_busy = false;
    bool m_pivotEnabled = true;
    bool m_constrainRotation = false;
    bool m_proportional = false;
    eXFormMode m_mode = XFormNone;
    bool m_cornerMarks;
    bool m_frameShown = true;
    RectT<double> m_contentRect{0, 0, 0, 0};
    PointT<double> m_pivotOffset{0, 0};
    sXFromState m_edited;
    int m_updateInterval = 0;
    QBasicTimer m_updateTimer;
    QBasicTimer m_autoScrollTimer;
    PointT<double> m_autoScrollStep{0, 0};
    PointT<int> m_mousePosition{0, 0};
    PointT<int> m_pressImagePosition{0, 0};
    GPU::Decoration m_frame;
    GPU::Decoration m_handleDecorations[8];
    GPU::Decoration m_pivotDecoration;
    sXFromState m_applied;
    sXFromState m_press;
    PointT<int> m_pressPosition{0, 0};
    PointT<int> m_originPosition{0, 0};
    XFormUndoItem m_undoItem;
    PointT<double> m_handles[9];
    int m_cursorKey = -1;
    QCursor m_currentCursor;
    int m_rotateOctant = -1;
    QCursor m_idleCursor;
    QCursor m_moveCursor;
    QCursor m_moveCutCursor;
    QCursor m_movePivotCursor;
    QPixmap m_rotateImage;
    QCursor m_rotateCursor;
    QCursor m_sizeCursors[4];
    QCursor m_skewCursors[4];
    // Both change in the const snaps: the assistant fills the indicator, and
    // the nudge of an axis that did not snap is dropped.
    mutable PointT<double> m_snapNudge{0, 0};
    mutable PointT<int> m_snapIndicator{0, 0};
    tAffineTransform<double> m_screenTransform;

private:
    Q_DISABLE_COPY(Transform)

    template <class Arg> PointT<double> snap(const Arg& arg) const;
    void buildDecorations();
    void loadCursors();
    void updateCornerMarks();
    void dragPivot(const PointT<int>& m);
    void dragMove(const PointT<int>& m);
    void dragRotate(const PointT<int>& m);
    void dragScale(const PointT<int>& m);
    void dragShear(const PointT<int>& m);
    void finishDrag();
};

} // namespace XFormUtils
} // namespace Document
} // namespace Qorva
