// The retouching filter's tool table.
#include "retouch/filter/LarkfenToolTable.h"

#include "retouch/tools/LarkfenPens.h"

#include <QtGlobal>

#include <iterator>

namespace Qorva {
namespace Document {
namespace Filters {

// Builds the palette rows as a compile-time array through two small helpers, one for tools and one
// for separators, and returns them as a new vector on each call. The order of the rows is the
// order of the entries, and a list kept in step with it elsewhere has to follow any move. The
// texts are only marked for translation here: QT_TRANSLATE_NOOP yields the plain source string, so
// translating is left to whoever reads the entry.
std::vector<sToolPanelEntry> larkfenToolTable()
{
    // The own flag comes last with a default of true, so only the rows with shared texts have to
    // pass it.
    constexpr auto tool = [](eToolObject object, const char* name, const char* hint, eToolId id,
                             LarkfenPens::eDrawType draw, LarkfenPens::eJobKind job, bool hidden,
                             bool own = true) {
        sToolPanelEntry e;
        e.tool = object;
        e.name = name;
        e.hint = hint;
        // QT_TRANSLATE_NOOP drops its context from the value, so this flag is all a reader has to
        // pick the context by. It must agree with the contexts written in the row: Clone Stamp
        // Tool is marked in UndoRedo and its hint in DocumentTools, hence false.
        e.ownTexts = own;
        e.toolId = id;
        e.drawValue = draw;
        e.jobKind = job;
        e.hiddenInExpress = hidden;
        return e;
    };
    // The tool id keeps its default of 0, which is what isSeparator() tests. The hidden flag has
    // to suit the neighbouring rows: dropping the hidden rows leaves eight tools and one
    // separator, the one before the Hand Tool.
    constexpr auto separator = [](bool hidden) {
        sToolPanelEntry e;
        e.hiddenInExpress = hidden;
        return e;
    };
    // Made at compile time, so that its size can be checked there.
    constexpr sToolPanelEntry kRows[] = {
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Selection Brush"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSelectionBrush"), ToolSelectionBrush,
             LarkfenPens::DrawSelect, LarkfenPens::JobPenStroke, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Exclusion Tool"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnExclusionTool"), ToolExclusion,
             LarkfenPens::DrawExclude, LarkfenPens::JobPenStroke, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Eraser"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnEraserTool"), ToolEraser, LarkfenPens::DrawErase,
             LarkfenPens::JobPenStroke, false),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Selection Bucket"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSelectionBucket"), ToolSelectionBucket,
             LarkfenPens::DrawSelect, LarkfenPens::JobSelectionBucket, false),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Magic Wand"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnMagicWand"), ToolMagicWand, LarkfenPens::DrawSelect,
             LarkfenPens::JobMagicWand, false),
        separator(true),
        tool(ToolObjectLine, QT_TRANSLATE_NOOP("LarkfenTools", "Linear Retouch"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnLinearRetouch"), ToolLinearRetouch,
             LarkfenPens::DrawErase, LarkfenPens::JobLinearRetouch, true),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Local Run"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnLocalRun"), ToolLocalRun, LarkfenPens::DrawErase,
             LarkfenPens::JobLocalRun, true),
        tool(ToolObjectPatch, QT_TRANSLATE_NOOP("LarkfenTools", "Patch Tool"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnPatchTool"), ToolPatch, LarkfenPens::DrawErase,
             LarkfenPens::JobPatchTool, true),
        separator(true),
        tool(ToolObjectPatch, QT_TRANSLATE_NOOP("LarkfenTools", "Spot Remover"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSpotRemover"), ToolSpotRemover,
             LarkfenPens::DrawErase, LarkfenPens::JobSpotRemover, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("UndoRedo", "Clone Stamp Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_CloneStamp"), ToolCloneStamp, LarkfenPens::DrawErase,
             LarkfenPens::JobCloneStampStroke, true, /*own=*/false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("UndoRedo", "Varisel Brush"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_VariselBrush"), ToolVariselBrush,
             LarkfenPens::DrawErase, LarkfenPens::JobVariselStroke, true, /*own=*/false),
        separator(false),
        tool(ToolObjectHand, QT_TRANSLATE_NOOP("UndoRedo", "Hand Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_HandTool"), ToolHand, LarkfenPens::DrawErase,
             LarkfenPens::JobNone, false,
             /*own=*/false),
        tool(ToolObjectZoom, QT_TRANSLATE_NOOP("UndoRedo", "Zoom Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_ZoomTool"), ToolZoom, LarkfenPens::DrawErase,
             LarkfenPens::JobNone, false,
             /*own=*/false),
    };
    // Thirteen tools and three separators give 16. Only the count is checked, so two swapped rows
    // still compile and the icons must then be reordered by hand.
    static_assert(std::size(kRows) == kLarkfenToolTableSize,
                  "kLarkfenToolTableSize and the palette's icons follow the rows of this table");
    // The array is local, so the rows are copied out. The name and hint pointers stay valid after
    // the vector is gone, because they point to string literals.
    return std::vector<sToolPanelEntry>(std::begin(kRows), std::end(kRows));
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
