// The marking side of the retouching filter: the pens that draw brush
// segments and round footprints into the stroke map (and, for the clone-type
// brushes, into the brush mask), the bucket fill and the magic wand that mark
// whole areas, and the regions through which they report what they changed.
// The filter derives from this class, so the operations are the filter's own.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/Region.h"
#include "pixels/store/DataChannel.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/tools/s_MaskBuild.h"

#include <vector>

namespace Qorva {
namespace Document {
namespace Filters {

// Used on the work thread inside the transaction of the job, and by the GUI
// thread only while no job runs (attaching, detaching); no lock. jobKind is
// the exception: the GUI thread sets it under the work thread's mutex
// (Larkfen::setJobKind), which the work thread holds when it takes a job
// over.
class LarkfenPens : public LarkfenEngineData
{
public:
    // The byte a pen writes into the stroke map.
    enum eDrawType : int
    {
        DrawErase = StrokeFree,
        DrawSelect = StrokeSelected,
        DrawExclude = StrokeExcluded
    };

    // What the filter's next job does. Only the Varisel and Clone Stamp
    // strokes change how the pens draw: any other kind is plain marking.
    enum eJobKind : int
    {
        JobNone = 0, // the Hand and Zoom tools queue no job
        JobRun = 1,
        JobPenStroke = 2, // Selection Brush, Exclusion Tool, Eraser
        JobSelectionBucket = 3,
        JobMagicWand = 4,
        JobLinearRetouch = 5,
        JobLocalRun = 6,
        JobPatchTool = 7,
        JobSpotRemover = 8,
        JobVariselStroke = 9,
        JobVariselSolve = 10,
        JobCloneStampStroke = 11
    };

    LarkfenPens();
    ~LarkfenPens() override;

    // One segment of a stroke; the hardness only travels on when the segment is split.
    void penStroke(PointT<float> p0, PointT<float> p1, float radius, float hardness);
    // One round footprint; the Clone Stamp's soft footprint has the inner radius radius x hardness.
    void penCircle(PointT<float> centre, float radius, float hardness);
    // Bucket fill of the connected area of the point's value with draw; false
    // (nothing changed, regions untouched) when the point already holds draw.
    bool penPotting(DataStorage::DataChannel& map, PointT<int> point, eDrawType draw);
    // Marks with draw the pixels of the working plane that the magic wand
    // selects from the point. Always true.
    bool penWanding(DataStorage::DataChannel& map, PointT<int> point, eDrawType draw, int tolerance,
                    bool contiguous, int expansion);

    eDrawType drawType = DrawSelect;
    eJobKind jobKind = JobNone;
    // The part of the layer inside the document; the pens never touch pixels outside it.
    RectT<int> clampRect;
    // "Keep Selection Area" and "Keep Exclusion Area".
    bool protectSelected = false;
    bool protectExcluded = false;
    // How strongly each pixel was painted in the current clone-type stroke (255 fully).
    DataStorage::DataChannel brushMask;
    // Windows onto the stroke map and the brush mask; they only ever grow.
    std::vector<unsigned char> strokeBuffer;
    std::vector<unsigned char> maskBuffer;
    Tool::s_MaskBuild<unsigned char, DataView::AbstractTool> maskBuild;
    // 64-aligned rectangles still to be turned into clone data.
    tRegion<int> pendingCloneRegion;
    // Exact rectangles painted since the stroke began.
    tRegion<int> paintedRegion;

private:
    void report(const RectT<int>& box, const RectT<int>& touched);
};

} // namespace Filters
} // namespace Document
} // namespace Qorva
