// The retouching filter's tool table.
#include "retouch/filter/LarkfenToolTable.h"

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace Filters {

std::vector<sToolPanelEntry> larkfenToolTable()
{
    auto tool = [](eToolObject object, const char* name, const char* hint, int id, int draw, int job,
                   bool hidden, bool own = true) {
        sToolPanelEntry e;
        e.tool = object;
        e.name = name;
        e.hint = hint;
        e.ownTexts = own;
        e.toolId = id;
        e.drawValue = draw;
        e.jobKind = job;
        e.hiddenInExpress = hidden;
        return e;
    };
    auto separator = [](bool hidden) {
        sToolPanelEntry e;
        e.hiddenInExpress = hidden;
        return e;
    };
    return {
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Selection Brush"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSelectionBrush"), 1, 1, 2, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Exclusion Tool"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnExclusionTool"), 2, 2, 2, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("LarkfenTools", "Eraser"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnEraserTool"), 3, 0, 2, false),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Selection Bucket"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSelectionBucket"), 4, 1, 3, false),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Magic Wand"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnMagicWand"), 5, 1, 4, false),
        separator(true),
        tool(ToolObjectLine, QT_TRANSLATE_NOOP("LarkfenTools", "Linear Retouch"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnLinearRetouch"), 6, 0, 5, true),
        tool(ToolObjectPoint, QT_TRANSLATE_NOOP("LarkfenTools", "Local Run"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnLocalRun"), 7, 0, 6, true),
        tool(ToolObjectPatch, QT_TRANSLATE_NOOP("LarkfenTools", "Patch Tool"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnPatchTool"), 8, 0, 7, true),
        separator(true),
        tool(ToolObjectPatch, QT_TRANSLATE_NOOP("LarkfenTools", "Spot Remover"),
             QT_TRANSLATE_NOOP("LarkfenTools", "HINT_btnSpotRemover"), 9, 0, 8, false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("UndoRedo", "Clone Stamp Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_CloneStamp"), 10, 0, 11, true, /*own=*/false),
        tool(ToolObjectPen, QT_TRANSLATE_NOOP("UndoRedo", "Varisel Brush"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_VariselBrush"), 11, 0, 9, true, /*own=*/false),
        separator(false),
        tool(ToolObjectHand, QT_TRANSLATE_NOOP("UndoRedo", "Hand Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_HandTool"), 12, 0, 0, false, /*own=*/false),
        tool(ToolObjectZoom, QT_TRANSLATE_NOOP("UndoRedo", "Zoom Tool"),
             QT_TRANSLATE_NOOP("DocumentTools", "HINT_ZoomTool"), 13, 0, 0, false, /*own=*/false),
    };
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
