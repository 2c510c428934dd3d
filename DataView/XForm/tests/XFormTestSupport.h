// Shared pieces of the transform tool's GL tests: a shown image window with
// a grey image at zoom 1, and a small concrete tool that drags with real
// mouse events on the master viewport and records what the base hands it.
#pragma once

#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/XForm/XFormTransform.h"
#include "color/planes/DataPyramid.h"

#include <functional>
#include <memory>
#include <vector>

namespace XFormTest {

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::XFormUtils;

// A 500 x 400 window showing a 900 x 700 grey image at zoom 1, whole image
// points on whole screen points; snapping off until a test switches it on.
struct Window
{
    Window();
    ~Window();
    GPU::FastViewport& viewport() { return *window.MasterFastViewport(); }
    // Guides only, at these image columns.
    void SnapToVerticalGuides(const std::vector<double>& xs);

    std::unique_ptr<DataStorage::DataPyramid> image;
    DataView::ImageWindowWidget window;
};

// Runs the event loop until done() holds or ms milliseconds passed.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);

// A concrete tool: a left drag on the viewport runs the drag steps, the wheel
// nudges the snap, and the release closes the step.
class TestTool : public Transform
{
public:
    TestTool(WorkSpace* ws, shared_ptr<DocumentData>& doc, const sXFromLParam& p = sXFromLParam(),
             bool cornerMarks = false);
    ~TestTool() override;

    using Transform::m_constrainRotation;
    using Transform::m_edited;
    using Transform::m_frameShown;
    using Transform::m_mode;
    using Transform::m_pivotEnabled;
    using Transform::m_pivotOffset;
    using Transform::m_press;
    using Transform::m_pressPosition;
    using Transform::m_proportional;
    using Transform::m_snapIndicator;
    using Transform::m_snapNudge;
    using Transform::m_undoItem;

    // Contents of that size placed untransformed at the image point, framed whole.
    void Place(const SizeT<int>& size, const PointT<int>& at);
    // A contents point on the screen, rounded to a pixel.
    PointT<int> Screen(const PointT<double>& contents) const;

    // Real input on the master viewport, in its pixels.
    void Press(const PointT<int>& p);
    void MoveTo(const PointT<int>& p);
    void Release(const PointT<int>& p);
    void Wheel(const PointT<int>& p, int delta);
    void Drag(const PointT<int>& from, const PointT<int>& to);

    void UpdateResult(bool final) override;
    void ApplyUndoItem(XFormUndoItem* item, bool) override;
    void PushUndoItem(XFormUndoItem* item) override;
    void PrepareCommand(bool) override { ++prepared; }

    int results = 0;
    bool lastFinal = false;
    int prepared = 0;
    std::vector<std::unique_ptr<XFormUndoItem>> items;
    std::vector<XFormUndoItem*> applied;
    // Called at the end of each drag that changed the form.
    std::function<void(const sDocXForm&)> onDragEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dragging = false;
};

} // namespace XFormTest
